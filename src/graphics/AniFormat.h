#pragma once

#include "foundation/util/LittleEndian.h"

#include <bit>
#include <cstdint>

// The stored layout of motion files (".ani"), little-endian, every offset from
// the start of the file. The readers follow these offsets only after
// CMotion::Parse has checked the whole image (AniValidate.h).

constexpr uint32_t kAniFlagsOffset = 0;
constexpr uint32_t kAniStartFrameOffset = 4;
constexpr uint32_t kAniFrameCountOffset = 8;
constexpr uint32_t kAniNodeTableOffset = 12;
constexpr uint32_t kAniNodeCountOffset = 16;
constexpr uint32_t kAniFloatPoolOffset = 20;
constexpr uint32_t kAniShortPoolOffset = 24;
constexpr uint32_t kAniEncodingsOffset = 44;
constexpr uint32_t kAniChannelCount = 7;
constexpr uint32_t kAniHeaderSize = kAniEncodingsOffset + kAniChannelCount;

// Set: node records are 64 bytes long; clear: 244.
constexpr uint32_t kAniFlagShortNodes = 0x40000000;
constexpr uint32_t kAniShortNodeSize = 64;
constexpr uint32_t kAniLongNodeSize = 244;

constexpr uint32_t kAniNodeNameOffset = 0;
constexpr uint32_t kAniNodeAnimatedOffset = 8;
constexpr uint32_t kAniNodeParentOffset = 12;
constexpr uint32_t kAniNodeChildOffset = 14;
constexpr uint32_t kAniNodeSiblingOffset = 16;
constexpr uint32_t kAniNodeTargetOffset = 18;
constexpr uint32_t kAniNodeTranslationOffset = 20;
constexpr uint32_t kAniNodeRotationOffset = 32;
constexpr uint32_t kAniNodeScaleOffset = 44;
constexpr uint32_t kAniNodeKeyHeaderOffset = 56;
constexpr uint32_t kAniShortNodeFovOffset = 60;
constexpr uint32_t kAniLongNodeFovOffset = 68;

// Key header: key records offset, key count, key format.
constexpr uint32_t kAniKeyHeaderSize = 12;
constexpr int32_t kAniMinKeyFormat = 1;
constexpr int32_t kAniMaxKeyFormat = 5;

// Channels of a key, in index order.
enum EAniChannel : int32_t {
    kAniTranslation = 0,
    kAniTranslationIn = 1,
    kAniTranslationOut = 2,
    kAniRotation = 3,
    kAniRotationIn = 4,
    kAniRotationOut = 5,
    kAniScale = 6,
};

// Channel encoding 1: the channel's indices name short-pool entries.
constexpr uint8_t kAniEncodingShort = 1;
constexpr uint32_t kAniFloatEntrySize = 12;
constexpr uint32_t kAniShortEntrySize = 6;
constexpr float kAniShortScale = 0.001f;

// Field-of-view block: initial value, keys offset, key count, default value.
constexpr uint32_t kAniFovBlockSize = 16;
// Field-of-view key: frame (int32), value, in-tangent, out-tangent.
constexpr uint32_t kAniFovKeySize = 16;

// Size of one key record of a format; 0 for formats outside 1..5.
constexpr uint32_t AniKeySize(int32_t format)
{
    switch (format) {
    case 1:
    case 4:
        return 8;
    case 2:
    case 5:
        return 16;
    case 3:
        return 32;
    default:
        return 0;
    }
}

static_assert(AniKeySize(1) == 8 && AniKeySize(2) == 16 && AniKeySize(3) == 32);
static_assert(AniKeySize(4) == 8 && AniKeySize(5) == 16 && AniKeySize(6) == 0);
static_assert(kAniHeaderSize == 51);

constexpr bool AniFormatHasTranslation(int32_t format) { return format >= 1 && format <= 3; }
constexpr bool AniFormatHasScale(int32_t format) { return format == 2 || format == 3; }
// Whether keys of the format carry channel c at all.
constexpr bool AniFormatHasChannel(int32_t format, int32_t channel)
{
    if (channel == kAniScale)
        return AniFormatHasScale(format);
    if (channel >= kAniRotation)
        return format >= 1 && format <= 5;
    return AniFormatHasTranslation(format);
}

inline int16_t LoadLeS16(const uint8_t* p) { return static_cast<int16_t>(LoadLe16(p)); }
inline int32_t LoadLeS32(const uint8_t* p) { return static_cast<int32_t>(LoadLe32(p)); }
inline float LoadLeFloat(const uint8_t* p) { return std::bit_cast<float>(LoadLe32(p)); }

// One key unpacked: its frame and per channel the pool index (-1 where the
// format has no such channel).
struct AniKey
{
    int32_t frame = 0;
    int32_t index[kAniChannelCount] = {-1, -1, -1, -1, -1, -1, -1};
};

// Unpacks key k of a format from its record (AniKeySize(format) bytes).
inline AniKey UnpackAniKey(const uint8_t* record, int32_t format)
{
    AniKey key;
    switch (format) {
    case 1:
        key.frame = LoadLeS16(record);
        for (int32_t c = 0; c < 6; ++c)
            key.index[c] = record[2 + c];
        break;
    case 2:
        key.frame = LoadLeS16(record);
        for (int32_t c = 0; c < 7; ++c)
            key.index[c] = LoadLe16(record + 2 + 2 * c);
        break;
    case 3:
        key.frame = LoadLeS32(record);
        for (int32_t c = 0; c < 7; ++c)
            key.index[c] = LoadLeS32(record + 4 + 4 * c);
        break;
    case 4:
        key.frame = LoadLeS16(record);
        for (int32_t c = 0; c < 3; ++c)
            key.index[kAniRotation + c] = LoadLe16(record + 2 + 2 * c);
        break;
    case 5:
        key.frame = LoadLeS32(record);
        for (int32_t c = 0; c < 3; ++c)
            key.index[kAniRotation + c] = LoadLeS32(record + 4 + 4 * c);
        break;
    default:
        break;
    }
    return key;
}
