#pragma once

#include "sfx/SfxKeyTrack.h"

#include <cstdint>

// The record kinds of effect parameter files: type code, the version the
// loader requires, the bytes the record spans and where its tracks lie.
struct SfxKindLayout
{
    static constexpr int32_t kMaxTracks = 16;

    int16_t typeCode;
    uint16_t version;
    uint16_t size;
    uint8_t trackCount;
    uint16_t trackOffsets[kMaxTracks];
    // Bit i: track i holds u8 values (float otherwise). Tracks nothing
    // reads are checked as u8, the least their values can take.
    uint16_t u8Tracks;
};

// The layout of a type code; null for a code no kind has.
const SfxKindLayout* FindSfxKindLayout(int32_t typeCode);

constexpr int16_t kSfxTypeRoot = -1;
constexpr int16_t kSfxTypeSprite = 0;
constexpr int16_t kSfxTypeModelParticle = 1;
constexpr int16_t kSfxTypeMover = 2;
constexpr int16_t kSfxTypeIconSprite = 3;
constexpr int16_t kSfxTypeScreenFlare = 4;
constexpr int16_t kSfxTypeLocator = 10;
constexpr int16_t kSfxTypeAnimPath = 11;
constexpr int16_t kSfxTypeCameraAnchor = 12;
constexpr int16_t kSfxTypeConeEmitter = 20;
constexpr int16_t kSfxTypeSphereEmitter = 21;
constexpr int16_t kSfxTypeCircleEmitter = 23;
constexpr int16_t kSfxTypeParticleSphere = 50;
constexpr int16_t kSfxTypeParticleCone = 51;
constexpr int16_t kSfxTypeParticleDisc = 55;
constexpr int16_t kSfxTypeOscillator = 60;
constexpr int16_t kSfxTypeOrbit = 61;
constexpr int16_t kSfxTypeSpin = 62;

// One record of an effect parameter file the loader has checked: every
// field of its kind lies inside the file. Fields are read little-endian at
// their offsets from the record's start; a read past the file answers 0.
class SfxRecord
{
public:
    static constexpr uint32_t kHeaderSize = 22;

    SfxRecord() = default;
    SfxRecord(const uint8_t* file, uint32_t fileSize, uint32_t offset)
        : m_file(file), m_fileSize(fileSize), m_offset(offset)
    {
    }

    bool IsValid() const { return m_file != nullptr; }
    const uint8_t* GetFile() const { return m_file; }
    uint32_t GetFileSize() const { return m_fileSize; }
    uint32_t GetOffset() const { return m_offset; }

    int8_t S8(uint32_t at) const;
    uint8_t U8(uint32_t at) const;
    int16_t S16(uint32_t at) const;
    uint16_t U16(uint32_t at) const;
    int32_t S32(uint32_t at) const;
    float F32(uint32_t at) const;
    SfxKeyTrack Track(uint32_t at) const { return SfxKeyTrack(m_file, m_fileSize, m_offset + at, false); }
    SfxKeyTrack TrackU8(uint32_t at) const { return SfxKeyTrack(m_file, m_fileSize, m_offset + at, true); }

    // The common header.
    int16_t GetType() const { return S16(0); }
    int16_t GetOwnIndex() const { return S16(2); }
    int16_t GetParentIndex() const { return S16(4); }
    int16_t GetFirstChild() const { return S16(6); }
    int16_t GetNextSibling() const { return S16(8); }
    uint16_t GetVersion() const { return U16(10); }
    // Life in frames (element records); the root's u16 pre-roll frames.
    int16_t GetLife() const { return S16(16); }
    int16_t GetDelay() const { return S16(18); }
    bool GetAttach() const { return U8(20) != 0; }
    bool GetEndWithParent() const { return U8(21) != 0; }

private:
    bool Has(uint32_t at, uint32_t bytes) const
    {
        return m_file != nullptr && uint64_t{m_offset} + at + bytes <= m_fileSize;
    }

    const uint8_t* m_file = nullptr;
    uint32_t m_fileSize = 0;
    uint32_t m_offset = 0;
};
