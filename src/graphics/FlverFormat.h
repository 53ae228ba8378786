#pragma once

#include <cstdint>

// Sizes and field offsets of the FLVER model file. Offsets count from the
// file start, except data offsets, which count from the data block.
namespace flver {

constexpr uint32_t kHeaderSize = 128;
constexpr uint32_t kDummySize = 64;
constexpr uint32_t kMaterialSize = 32;
constexpr uint32_t kBoneSize = 128;
constexpr uint32_t kMeshSize = 100;
constexpr uint32_t kTextureTableHeader = 16;
constexpr uint32_t kTextureRefSize = 16;
constexpr uint32_t kLayoutHeader = 16;
constexpr uint32_t kLayoutMemberSize = 20;
constexpr uint32_t kChunkSize = 16;
constexpr uint32_t kDecodeEntrySize = 48;
constexpr int32_t kPaletteSlots = 28;

// Header.
constexpr uint32_t kDataOffset = 0x0C, kDataSize = 0x10, kDummyCount = 0x14, kMaterialCount = 0x18, kBoneCount = 0x1C,
                   kMeshCount = 0x20, kBoxMin = 0x28, kBoxMax = 0x34, kUsesChunks = 0x5D;

// Dummy record.
constexpr uint32_t kDummyPosition = 0x00, kDummyAttribute = 0x0C, kDummyForward = 0x10, kDummyReference = 0x1C,
                   kDummyBone = 0x1E, kDummyUp = 0x20, kDummyParentBone = 0x2C, kDummyUseParent = 0x2E;

// Material record.
constexpr uint32_t kMaterialName = 0x00, kMaterialDefinition = 0x04, kMaterialTextures = 0x08, kMaterialLayouts = 0x14;

// Bone record.
constexpr uint32_t kBoneTranslation = 0x00, kBoneName = 0x0C, kBoneRotation = 0x10, kBoneParent = 0x1C,
                   kBoneChild = 0x1E, kBoneScale = 0x20, kBoneSibling = 0x2C, kBoneBoxMin = 0x30, kBoneBoxMax = 0x40;

// Mesh record.
constexpr uint32_t kMeshKind = 0x00, kMeshMaterial = 0x01, kMeshCull = 0x02, kMeshPrimitive = 0x03,
                   kMeshIndexCount = 0x04, kMeshVertexCount = 0x08, kMeshBone = 0x0C, kMeshPalette = 0x0E,
                   kMeshPaletteInUse = 0x47, kMeshIndexSize = 0x48, kMeshIndexData = 0x4C, kMeshVertexSize = 0x50,
                   kMeshVertexData = 0x54, kMeshBufferTable = 0x58, kMeshDecodeTable = 0x5C;

constexpr uint8_t kMeshSkinned = 1;

// Vertex layout member semantics.
constexpr uint32_t kSemanticPosition = 0, kSemanticWeights = 1, kSemanticNormal = 3, kSemanticTexture = 5,
                   kSemanticColour = 10;

}  // namespace flver
