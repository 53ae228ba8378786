#pragma once

#include "resource/cache/KeyedResourceManager.h"

#include <cstdint>

class CHeap;

// A number-keyed entry holding one validated and prepared file image, the
// caller's memory or an owned copy. Owners create it, Load it, and insert it
// into their own cache; a failed load is destroyed by the owner.
class CKeyedDataResource : public CKeyedResource
{
public:
    ~CKeyedDataResource() override;

    virtual bool Validate(const uint8_t* image, uint32_t size) const = 0;
    virtual bool Prepare(const uint8_t* image, uint32_t size) = 0;

    // False when the entry holds data already, for null data or size 0, when
    // Validate refuses, the copy cannot be had, or Prepare fails.
    bool Load(const void* data, uint32_t size, CHeap* heap, bool copy);

    const uint8_t* GetData() const { return m_data; }
    uint32_t GetSize() const { return m_size; }
    bool OwnsData() const { return m_owns; }

private:
    const uint8_t* m_data = nullptr;
    uint32_t m_size = 0;
    bool m_owns = false;
};

// The check of an effect parameter file, installed by the effect core (which
// sits above this layer) when it makes its parameter cache: true when the
// image is taken. Null: no check.
using SfxParamPrepareHook = bool (*)(const uint8_t* image, uint32_t size);
void SetSfxParamPrepareHook(SfxParamPrepareHook hook);

// An effect parameter file "sfx%04d.bin", checked once by the effect core's
// hook when it is loaded; without the hook every image is refused, so no
// unchecked file is ever read.
class CSfxParamResource final : public CKeyedDataResource
{
public:
    bool Validate(const uint8_t*, uint32_t) const override { return true; }
    bool Prepare(const uint8_t* image, uint32_t size) override;
};

// A state-machine image "com%04d.stm". The image stays as read: Prepare
// checks every count and offset against the image once, and the readers
// below resolve start + offset on access, so the same memory can be
// prepared again without harm.
//   header:  u32 version at 8 (must be 1), u16 state count at 16, u32 state
//            table offset at 20;
//   state (16 bytes): u8 A count at 2, u8 B count at 3, offsets at 4, 8 (A
//            records, 32 bytes each) and 12 (B records, 16 bytes each);
//   A:       u8 C count at 6, offsets at 8, 12 and 16 (C records, 16 bytes);
//   B:       u8 D count at 2, offsets at 4 and 8 (D records, 16 bytes);
//   C and D: offsets at 8 and 12.
// A resolved offset may name the image's end but not beyond.
class CStmDataResource final : public CKeyedDataResource
{
public:
    static constexpr uint32_t kVersion = 1;
    static constexpr uint32_t kHeaderSize = 24;
    static constexpr uint32_t kStateSize = 16;
    static constexpr uint32_t kARecordSize = 32;
    static constexpr uint32_t kBRecordSize = 16;
    static constexpr uint32_t kCRecordSize = 16;
    static constexpr uint32_t kDRecordSize = 16;

    // The word at 8 is 1 (anything shorter is refused).
    bool Validate(const uint8_t* image, uint32_t size) const override;
    // Every table, record array, C/D block and offset lies within the image.
    bool Prepare(const uint8_t* image, uint32_t size) override;

    int32_t GetStateCount() const;
    // Records by index; null outside their counts or before a load.
    const uint8_t* GetState(int32_t state) const;
    int32_t GetACount(int32_t state) const;
    int32_t GetBCount(int32_t state) const;
    const uint8_t* GetA(int32_t state, int32_t a) const;
    const uint8_t* GetB(int32_t state, int32_t b) const;
    int32_t GetCCount(int32_t state, int32_t a) const;
    int32_t GetDCount(int32_t state, int32_t b) const;
    const uint8_t* GetC(int32_t state, int32_t a, int32_t c) const;
    const uint8_t* GetD(int32_t state, int32_t b, int32_t d) const;
    // The address the offset at fieldOffset of a record of this image names
    // (start + offset); null for a record outside the image.
    const uint8_t* Resolve(const uint8_t* record, uint32_t fieldOffset) const;
};
