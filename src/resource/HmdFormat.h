#pragma once

#include <cstdint>

// Layout of a hit-model (".hmd") image: little-endian, every offset from the
// start of the image. The reader never writes into an image; offsets are
// resolved on access.
namespace hmd {

constexpr uint32_t kMaterialCountOffset = 0x0C;
constexpr uint32_t kPartCountOffset = 0x10;
constexpr uint32_t kMaterialTableOffset = 0x20;
constexpr uint32_t kPartTableOffset = 0x24;
constexpr uint32_t kHeaderSize = 0x28;

// Material entry: the name's offset, 4 bytes not read. The face-filter flags
// are the entry's byte 1, which is the second byte of the name's offset: a
// writer puts each name at an offset whose bits 8..15 are its flags.
constexpr uint32_t kMaterialSize = 8;
constexpr uint32_t kMaterialFlagsByte = 1;

constexpr uint32_t kPartSize = 96;
constexpr uint32_t kPartPosition = 0x00;
constexpr uint32_t kPartVectorB = 0x10;
constexpr uint32_t kPartVectorC = 0x20;
constexpr uint32_t kPartId = 0x30;
constexpr uint32_t kPartValueA = 0x34;
constexpr uint32_t kPartValueC = 0x36;
constexpr uint32_t kPartValueB = 0x38;
constexpr uint32_t kPartRoot = 0x44;
constexpr uint32_t kPartVertices = 0x4C;
constexpr uint32_t kPartNormals = 0x54;

constexpr uint32_t kVertexSize = 16;
constexpr uint32_t kNormalSize = 16;

constexpr uint32_t kNodeHeaderSize = 0x50;
constexpr uint32_t kNodeFaceCount = 0x00;
constexpr uint32_t kNodeChild = 0x04;
constexpr uint32_t kNodeSibling = 0x08;
constexpr uint32_t kNodeBoxMin = 0x10;
constexpr uint32_t kNodeBoxMax = 0x20;
constexpr uint32_t kNodeCentre = 0x30;
constexpr uint32_t kNodeRadius = 0x40;
constexpr uint32_t kNodeHorizontalRadius = 0x44;

constexpr uint32_t kFaceSize = 10;
constexpr uint32_t kFaceNormal = 0x06;
constexpr uint32_t kFaceMaterial = 0x09;
constexpr uint16_t kFaceVertexIndexMask = 0x7FFF;

// Trees the reader accepts: child links at most this deep, sibling chains at
// most this long (the collision walk keeps one chain on its stack).
constexpr uint32_t kMaxTreeDepth = 32;
constexpr uint32_t kMaxSiblingChain = 64;

}  // namespace hmd
