#pragma once

#include <cstdint>

// Views of a character action file (".ca2"). The image is never changed:
// every block is found as base + offset and read little-endian through these
// value types. CStateTableView::Check proves every count and offset against
// the image size once, when the file is cached; after it the views only
// test for absent blocks and for indices against the counts they read.

// A block whose layout belongs to its reader (an action kind's parameters, a
// condition kind's arguments): its first byte and the bytes up to the end of
// the image. data is null for an absent block.
struct CActionBlock
{
    const uint8_t* data = nullptr;
    uint32_t size = 0;

    bool IsPresent() const { return data != nullptr; }
    // The byte at offset, or fallback past the block's bytes.
    uint8_t GetU8(uint32_t offset, uint8_t fallback = 0) const
    {
        return data != nullptr && offset < size ? data[offset] : fallback;
    }
};

// One state's attribute record (26 bytes, often shared by several states).
class CStateAttributes
{
public:
    static constexpr uint32_t kSize = 26;

    CStateAttributes() = default;
    explicit CStateAttributes(const uint8_t* record) : m_record(record) {}
    bool IsPresent() const { return m_record != nullptr; }

    int8_t GetLoopMode() const { return S8(0); }
    int16_t GetActionNumber() const;
    int16_t GetBlendFrames() const;
    int16_t GetStartFrame() const;
    float GetSpeed() const;
    int8_t GetLock() const { return S8(16); }
    int8_t GetGravity() const { return S8(17); }
    int8_t GetFallSuppress() const { return S8(18); }
    int8_t GetHitReaction() const { return S8(20); }
    int8_t GetAilmentReaction() const { return S8(21); }
    int8_t GetCommandReactionA() const { return S8(22); }
    int8_t GetCommandReactionB() const { return S8(23); }
    int8_t GetCommandReactionC() const { return S8(24); }
    int8_t GetCommandReactionD() const { return S8(25); }

private:
    int8_t S8(uint32_t offset) const { return m_record != nullptr ? int8_t(m_record[offset]) : int8_t(0); }
    const uint8_t* m_record = nullptr;
};

// Where one record of a checked image lies, and the field reads its views
// share; an absent record (null image) answers each read's fallback.
class CActionRecordRef
{
public:
    CActionRecordRef() = default;
    CActionRecordRef(const uint8_t* image, uint32_t size, uint32_t offset)
        : m_image(image), m_size(size), m_offset(offset)
    {
    }
    bool IsPresent() const { return m_image != nullptr; }

protected:
    int16_t S16(uint32_t field, int16_t fallback) const;
    uint16_t U16(uint32_t field) const;
    // The block whose offset the record stores at field.
    CActionBlock Block(uint32_t field) const;
    // Where entry index lies in the list of entrySize-byte entries whose
    // offset the record stores at field; false (nothing written) when the
    // list is absent or the entry passes the image's end. The caller checks
    // index against the list's count.
    bool EntryAt(uint32_t field, int32_t index, uint32_t entrySize, uint32_t* at) const;

    const uint8_t* m_image = nullptr;
    uint32_t m_size = 0;
    uint32_t m_offset = 0;
};

// One condition of a transition (16 bytes).
class CStateConditionRef : public CActionRecordRef
{
public:
    static constexpr uint32_t kSize = 16;

    using CActionRecordRef::CActionRecordRef;

    int16_t GetKind() const;
    // The negate flag's block; a condition without one never passes.
    CActionBlock GetFlags() const;
    CActionBlock GetArguments() const;
};

// One transition of a state (16 bytes).
class CStateTransitionRef : public CActionRecordRef
{
public:
    static constexpr uint32_t kSize = 16;

    using CActionRecordRef::CActionRecordRef;

    int16_t GetTargetState() const;
    int16_t GetConditionCount() const;
    CActionBlock GetExtra() const;
    // False for an index outside 0 .. count - 1.
    bool GetCondition(int32_t index, CStateConditionRef* out) const;
};

// One state record (32 bytes).
class CStateRecordRef : public CActionRecordRef
{
public:
    static constexpr uint32_t kSize = 32;
    static constexpr int16_t kDisabledKind = -2;

    using CActionRecordRef::CActionRecordRef;
    bool operator==(const CStateRecordRef& other) const
    {
        return m_image == other.m_image && m_offset == other.m_offset;
    }

    int16_t GetActionKind() const;
    uint16_t GetTransitionCount() const;
    CStateAttributes GetAttributes() const;
    CActionBlock GetParameters() const;
    int16_t GetMotionId() const;
    // False for an index outside 0 .. count - 1.
    bool GetTransition(int32_t index, CStateTransitionRef* out) const;
};

// The whole image.
class CStateTableView
{
public:
    static constexpr uint16_t kVersion = 104;
    static constexpr uint32_t kHeaderSize = 40;
    static constexpr int32_t kNamedStateCount = 25;

    CStateTableView() = default;
    CStateTableView(const uint8_t* image, uint32_t size) : m_image(image), m_size(size) {}

    // True for an image holding at least the version field, which is 104.
    static bool IsValidImage(const uint8_t* image, uint32_t size);
    // Null when the image may be read through these views; otherwise why not:
    // a version other than 104, a header, named-state list, state record,
    // transition, condition, attribute, parameter, flag, argument or extra
    // block reaching past the image, a negative condition count, or a count
    // above zero without its block.
    static const char* Check(const uint8_t* image, uint32_t size);

    bool IsPresent() const { return m_image != nullptr; }
    const uint8_t* GetImage() const { return m_image; }
    uint32_t GetSize() const { return m_size; }

    // 0 without an image or state records.
    int32_t GetStateCount() const;
    // False without an image or for an index outside the records.
    bool GetState(int32_t index, CStateRecordRef* out) const;
    // Entry n (0 to 24) of the named-state list; -1 without a list or for n
    // outside it.
    int16_t GetNamedState(int32_t n) const;
    uint16_t GetTableBCount() const;

private:
    const uint8_t* m_image = nullptr;
    uint32_t m_size = 0;
};
