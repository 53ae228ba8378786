#pragma once

#include <cstdint>

// The stored layout of scene description files (".mqb"): little-endian,
// offsets from the start of the file, names 64-byte fields of 8-bit text
// terminated inside the field. Records follow one another; a record's size
// follows from its counts.
namespace mqb {

constexpr uint8_t kMagic[4] = {'M', 'Q', 'B', ' '};

// Header.
constexpr uint32_t kHeaderPreparePending = 4;  // byte: nonzero until prepared
constexpr uint32_t kHeaderStringOrder = 5;     // byte: 0 = swap the bytes of 16-bit text units
constexpr uint32_t kHeaderVersion = 8;
constexpr uint32_t kHeaderSceneOffset = 12;
constexpr uint32_t kHeaderStringTableOffset = 16;  // version 144 and above
constexpr uint32_t kHeaderSize = 20;

// Versions that change the layout.
constexpr uint32_t kOldestRefusedVersion = 110;     // this and below are refused
constexpr uint32_t kActorBindingVersion = 130;      // actor bindings, parent chains
constexpr uint32_t kTableVersion = 142;             // lookup tables are built
constexpr uint32_t kUnmirroredTargetVersion = 143;  // below: target rotations are stored mirrored
constexpr uint32_t kStringTableVersion = 144;       // string table, redirecting bindings
constexpr uint32_t kScaleKeyVersion = 145;          // transform keys carry scale

constexpr uint32_t kNameSize = 64;

// Scene record.
constexpr uint32_t kSceneResourceCount = 68;
constexpr uint32_t kSceneCutCount = 72;
constexpr uint32_t kSceneParamCount = 76;
constexpr uint32_t kSceneSize = 96;

// Parameter record, plus data for the text and block types.
constexpr uint32_t kParamType = 64;
constexpr uint32_t kParamValue = 72;  // the value, or the byte size of the data
constexpr uint32_t kParamSize = 96;
constexpr int32_t kParamText = 10;   // text in 16-bit units follows
constexpr int32_t kParamBlock = 11;  // raw bytes follow

// Resource record, then its parameters.
constexpr uint32_t kResourceParent = 64;
constexpr uint32_t kResourceIndex = 68;
constexpr uint32_t kResourceKind = 72;
constexpr uint32_t kResourceParamCount = 76;
constexpr uint32_t kResourceSize = 80;

// Cut record, then its parameters, then its tracks.
constexpr uint32_t kCutTrackCount = 64;
constexpr uint32_t kCutFirstFrame = 68;
constexpr uint32_t kCutLastFrame = 72;
constexpr uint32_t kCutParamCount = 76;
constexpr uint32_t kCutBindingCount = 80;
constexpr uint32_t kCutBindingTable = 84;
constexpr uint32_t kCutSize = 96;

// Actor binding record.
constexpr uint32_t kBindingTrackList = 0;
constexpr uint32_t kBindingTrackCount = 4;
constexpr uint32_t kBindingParams = 8;
constexpr uint32_t kBindingParamCount = 12;
constexpr uint32_t kBindingRedirect = 16;
constexpr uint32_t kBindingSize = 20;

// Track record, then its parameters, then its track data.
constexpr uint32_t kTrackResource = 4;
constexpr uint32_t kTrackBinding = 8;
constexpr uint32_t kTrackStart = 12;
constexpr uint32_t kTrackFrameCount = 16;
constexpr uint32_t kTrackLocalStart = 20;
constexpr uint32_t kTrackLoopLength = 24;
constexpr uint32_t kTrackLoopMode = 32;
constexpr uint32_t kTrackParamCount = 36;
constexpr uint32_t kTrackParentBinding = 40;
constexpr uint32_t kTrackSize = 48;

// Track data header.
constexpr uint32_t kDataFlags = 0;
constexpr uint32_t kDataTransformCount = 4;
constexpr uint32_t kDataFloatCount = 8;
constexpr uint32_t kDataNoise0KeyCount = 12;  // single-channel layout
constexpr uint32_t kDataNoise1KeyCount = 16;  // single-channel layout
constexpr uint32_t kDataTargetCount = 20;
constexpr uint32_t kDataChannelCounts = 32;  // multi-channel layout: four uint32
constexpr uint32_t kDataSingleSize = 32;
constexpr uint32_t kDataMultiSize = 48;

constexpr uint32_t kFlagTargetKeys = 1u << 0;
constexpr uint32_t kFlagNoise0 = 1u << 1;
constexpr uint32_t kFlagNoise1 = 1u << 2;
constexpr uint32_t kFlagNoise23 = 1u << 3;
constexpr uint32_t kFlagMultiChannel = 1u << 5;

constexpr uint32_t kNoiseHeaderSize = 44;
constexpr uint32_t kNoiseKeySize = 40;
constexpr uint32_t kFloatKeySize = 16;
constexpr uint32_t kTransformKeySize = 76;        // below version 145
constexpr uint32_t kScaleTransformKeySize = 112;  // version 145 and above

// Noise channel header.
constexpr uint32_t kNoiseFlags = 0;
constexpr uint32_t kNoiseStart = 4;
constexpr uint32_t kNoiseEnd = 8;
constexpr uint32_t kNoiseSeed = 12;
constexpr uint32_t kNoiseFrequency = 16;
constexpr uint32_t kNoisePersistence = 20;
constexpr uint32_t kNoiseFadeIn = 24;
constexpr uint32_t kNoiseFadeOut = 28;
constexpr uint32_t kNoiseAmplitude = 32;

constexpr uint32_t kNoiseEnabled = 1u << 0;
constexpr uint32_t kNoiseFractal = 1u << 1;
constexpr uint32_t kNoiseHalfX = 1u << 2;  // then y, z

// Transform key: time, then float triples.
constexpr uint32_t kKeyTranslation = 4;
constexpr uint32_t kKeyTranslationIn = 16;
constexpr uint32_t kKeyTranslationOut = 28;
constexpr uint32_t kKeyRotation = 40;
constexpr uint32_t kKeyRotationIn = 52;
constexpr uint32_t kKeyRotationOut = 64;
constexpr uint32_t kKeyScale = 76;
constexpr uint32_t kKeyScaleIn = 88;
constexpr uint32_t kKeyScaleOut = 100;

static_assert(kKeyRotationOut + 12 == kTransformKeySize);
static_assert(kKeyScaleOut + 12 == kScaleTransformKeySize);
static_assert(kNoiseAmplitude + 12 == kNoiseHeaderSize);
static_assert(4 + 3 * 12 == kNoiseKeySize);

// Resource kinds the evaluator knows.
constexpr int32_t kKindRootTransform = 1;
constexpr int32_t kKindRootTransformAlt = 265;
constexpr int32_t kKindCamera = 3;

}  // namespace mqb
