#pragma once

#include <cstdint>

#include "graphics/MathTypes.h"

// Read-only views of the entries of a map file, over the image that
// CMsbMap::Attach checked: every field and every offset these read was found
// inside the image, so they read without further checks. Offsets inside the
// file are kept as they are and resolved here, from the entry. A view is null
// (false) when the accessor that made it found no entry; a null view reads
// 0, null names and no data.
// A file rotation (x, y, z in degrees) in radians: y turned half round, x and
// z negated, each wrapped into [-pi, pi].
Vector4 MsbConvertRotation(const Vector4& degrees);

class CMsbEntryView
{
public:
    CMsbEntryView() = default;
    CMsbEntryView(const uint8_t* entry, const uint8_t* imageEnd) : m_entry(entry), m_end(imageEnd) {}

    explicit operator bool() const { return m_entry != nullptr; }
    bool operator==(const CMsbEntryView& other) const { return m_entry == other.m_entry; }
    const uint8_t* GetAddress() const { return m_entry; }

    // The NUL-terminated name, null when its offset is 0.
    const char* GetName() const { return reinterpret_cast<const char*>(Resolve(0)); }

protected:
    int32_t ReadS32(uint32_t offset) const;
    float ReadF32(uint32_t offset) const;
    Vector4 ReadVector(uint32_t offset, float w) const;
    // Entry + the offset stored at `field`, or null when it is 0.
    const uint8_t* Resolve(uint32_t field) const;
    // Bytes from p to the end of the image.
    uint32_t BytesLeft(const uint8_t* p) const { return p == nullptr ? 0 : static_cast<uint32_t>(m_end - p); }

    const uint8_t* m_entry = nullptr;
    const uint8_t* m_end = nullptr;
};

class MsbModelEntry : public CMsbEntryView
{
public:
    using CMsbEntryView::CMsbEntryView;
    int32_t GetType() const { return ReadS32(4); }
};

class MsbEventEntry : public CMsbEntryView
{
public:
    using CMsbEntryView::CMsbEntryView;
    int32_t GetType() const { return ReadS32(8); }
    int32_t GetLayerA() const { return ReadS32(16); }
    int32_t GetLayerB() const { return ReadS32(20); }
    // The type data, null without; at least the bytes its type reads.
    const uint8_t* GetTypeData() const { return Resolve(24); }
    uint32_t GetTypeDataBytes() const { return BytesLeft(GetTypeData()); }
};

// A position or a region.
class MsbPointEntry : public CMsbEntryView
{
public:
    using CMsbEntryView::CMsbEntryView;
    int32_t GetType() const { return ReadS32(4); }
    int32_t GetIndex() const { return ReadS32(8); }
    int32_t GetShape() const { return ReadS32(12); }
    Vector4 GetPosition() const { return ReadVector(16, 1.0f); }
    // In radians, turned to the game's axes (see MsbConvertRotation).
    Vector4 GetRotation() const { return MsbConvertRotation(ReadVector(28, 0.0f)); }
    int32_t GetLayerA() const { return ReadS32(48); }
    int32_t GetLayerB() const { return ReadS32(52); }
    // Shape value i (radius, height, sizes by shape); 0 past what the shape
    // stores or without shape data. Value 0 is stored for every shape that
    // has shape data.
    float GetShapeValue(int32_t i) const;
    const uint8_t* GetTypeData() const { return Resolve(60); }
    uint32_t GetTypeDataBytes() const { return BytesLeft(GetTypeData()); }
    // The first s32 of the type data (a region's or route node's id), -1
    // without type data.
    int32_t GetId() const;
};

struct MsbPartCommon
{
    int32_t id = -1;
    int32_t motionId = -1;
    int8_t lightSlot = 0;
    uint8_t modelKind = 0;
};

// A placed thing.
class MsbPartEntry : public CMsbEntryView
{
public:
    using CMsbEntryView::CMsbEntryView;
    int32_t GetType() const { return ReadS32(4); }
    int32_t GetModelIndex() const { return ReadS32(12); }
    Vector4 GetPosition() const { return ReadVector(20, 1.0f); }
    Vector4 GetRotation() const { return MsbConvertRotation(ReadVector(32, 0.0f)); }
    Vector4 GetScale() const { return ReadVector(44, 0.0f); }
    int32_t GetLayerA() const { return ReadS32(56); }
    int32_t GetLayerB() const { return ReadS32(60); }
    // The draw-layer mask, 0 in the file meaning all layers (-1).
    int32_t GetDrawLayerMask() const;
    // The second value, 0 in the file meaning -1.
    int32_t GetSecondValue() const;
    bool HasCommon() const { return Resolve(72) != nullptr; }
    // The common data; the defaults above without.
    MsbPartCommon GetCommon() const;
    // The type data, null without; at least the bytes its type reads.
    const uint8_t* GetTypeData() const { return Resolve(80); }
    uint32_t GetTypeDataBytes() const { return BytesLeft(GetTypeData()); }
    // f32 or s32 at a byte offset of the type data; 0 when it lies past it.
    float GetTypeDataF32(uint32_t offset) const;
    int32_t GetTypeDataS32(uint32_t offset) const;
    uint8_t GetTypeDataU8(uint32_t offset) const;
    // The placement matrix: scale, then rotations about x, z and y, then the
    // translation.
    Matrix44 GetMatrix() const;
};

class MsbRouteEntry : public CMsbEntryView
{
public:
    using CMsbEntryView::CMsbEntryView;
    int32_t GetFirstPointIndex() const { return ReadS32(4); }
    int32_t GetSecondPointIndex() const { return ReadS32(8); }
    int32_t GetLayerA() const { return ReadS32(20); }
    int32_t GetLayerB() const { return ReadS32(24); }
};

class MsbLayerEntry : public CMsbEntryView
{
public:
    using CMsbEntryView::CMsbEntryView;
    int32_t GetType() const { return ReadS32(8); }
};

// Fixed record sizes: the fields each kind of entry holds.
constexpr uint32_t kMsbModelEntrySize = 16;
constexpr uint32_t kMsbEventEntrySize = 28;
constexpr uint32_t kMsbPointEntrySize = 64;
constexpr uint32_t kMsbPartEntrySize = 84;
constexpr uint32_t kMsbRouteEntrySize = 28;
constexpr uint32_t kMsbTreeEntrySize = 48;
constexpr uint32_t kMsbLayerEntrySize = 12;
constexpr uint32_t kMsbPartCommonSize = 10;

// Shape values stored for a shape code (0 for a point, 1 radius, 2 radius,
// 3 radius and height, 4 two sizes, 5 two sizes and height); at least one
// when shape data is present.
int32_t MsbShapeValueCount(int32_t shape);

// x, y, z of the point's position and 1.0.
Vector4 MsbGetPointPosition(const MsbPointEntry& point);
// Whether position (x, y, z, w) lies inside the region; false for a null
// point or an unknown shape.
bool MsbInRegion(const MsbPointEntry& point, const Vector4& position);
