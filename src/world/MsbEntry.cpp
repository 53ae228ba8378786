/*
 * Decodes map entries straight from the file image, little-endian and without copying them. The
 * typed getters go through a few base readers that turn a null view into 0 or null, and offsets
 * stored in an entry count from that entry's own start. Readers of optional data fall back to a
 * default when the data is absent. The region test at the end builds on the point getters, so it
 * works in converted radians rather than the file's degrees.
 */
#include "world/MsbEntry.h"

#include <cmath>
#include <cstring>

#include "foundation/util/LittleEndian.h"
#include "graphics/MathConstants.h"

int32_t CMsbEntryView::ReadS32(uint32_t offset) const
{
    return m_entry == nullptr ? 0 : static_cast<int32_t>(LoadLe32(m_entry + offset));
}

float CMsbEntryView::ReadF32(uint32_t offset) const
{
    if (m_entry == nullptr)
        return 0.0f;
    // The bits are assembled as an integer and then copied, so the field needs no float alignment
    // and the host's byte order does not matter.
    const uint32_t bits = LoadLe32(m_entry + offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

Vector4 CMsbEntryView::ReadVector(uint32_t offset, float w) const
{
    return {ReadF32(offset), ReadF32(offset + 4), ReadF32(offset + 8), w};
}

const uint8_t* CMsbEntryView::Resolve(uint32_t field) const
{
    if (m_entry == nullptr)
        return nullptr;
    const uint32_t offset = LoadLe32(m_entry + field);
    return offset == 0 ? nullptr : m_entry + offset;
}

namespace {

float LoadF32(const uint8_t* p)
{
    const uint32_t bits = LoadLe32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

// For example, a y of 90 becomes pi/2 + pi = 3pi/2, which wraps to -pi/2, and an x of 30 becomes
// about -0.524.
Vector4 MsbConvertRotation(const Vector4& degrees)
{
    constexpr float kPi = 3.1415927f;
    constexpr float kTwoPi = 6.2831855f;
    const float rx = degrees.x * kPi / 180.0f;
    const float ry = degrees.y * kPi / 180.0f;
    const float rz = degrees.z * kPi / 180.0f;
    // One remainder brings any finite angle into range.
    return {std::remainder(-rx, kTwoPi), std::remainder(ry + kPi, kTwoPi), std::remainder(-rz, kTwoPi), 0.0f};
}

int32_t MsbShapeValueCount(int32_t shape)
{
    switch (shape) {
    case 3:
    case 4:
        return 2;
    case 5:
        return 3;
    default:
        return 1;
    }
}

float MsbPointEntry::GetShapeValue(int32_t i) const
{
    const uint8_t* data = Resolve(56);
    // The index is held to what the shape stores, because Attach checked just that many floats:
    // shape 3 answers for 0 and 1, and index 2 gives 0.
    if (data == nullptr || i < 0 || i >= MsbShapeValueCount(GetShape()))
        return 0.0f;
    return LoadF32(data + 4 * i);
}

int32_t MsbPointEntry::GetId() const
{
    const uint8_t* data = GetTypeData();
    if (data == nullptr || BytesLeft(data) < 4)
        return -1;
    return static_cast<int32_t>(LoadLe32(data));
}

int32_t MsbPartEntry::GetDrawLayerMask() const
{
    const int32_t mask = ReadS32(64);
    return mask == 0 ? -1 : mask;
}

int32_t MsbPartEntry::GetSecondValue() const
{
    const int32_t value = ReadS32(68);
    return value == 0 ? -1 : value;
}

MsbPartCommon MsbPartEntry::GetCommon() const
{
    MsbPartCommon common;
    const uint8_t* data = Resolve(72);
    if (data == nullptr)
        return common;
    common.id = static_cast<int32_t>(LoadLe32(data));
    common.motionId = static_cast<int32_t>(LoadLe32(data + 4));
    // Signed on purpose of the cast: a byte of 0xFF reads as -1, not 255.
    common.lightSlot = static_cast<int8_t>(data[8]);
    common.modelKind = data[9];
    return common;
}

float MsbPartEntry::GetTypeDataF32(uint32_t offset) const
{
    const uint8_t* data = GetTypeData();
    // The sum is made in 64 bits, since in 32 bits an offset of 0xFFFFFFFE plus 4 would wrap to 2
    // and pass. The limit is the end of the image.
    if (data == nullptr || uint64_t{offset} + 4 > BytesLeft(data))
        return 0.0f;
    return LoadF32(data + offset);
}

int32_t MsbPartEntry::GetTypeDataS32(uint32_t offset) const
{
    const uint8_t* data = GetTypeData();
    if (data == nullptr || uint64_t{offset} + 4 > BytesLeft(data))
        return 0;
    return static_cast<int32_t>(LoadLe32(data + offset));
}

uint8_t MsbPartEntry::GetTypeDataU8(uint32_t offset) const
{
    const uint8_t* data = GetTypeData();
    if (data == nullptr || offset >= BytesLeft(data))
        return 0;
    return data[offset];
}

Matrix44 MsbPartEntry::GetMatrix() const
{
    Matrix44 matrix;
    BuildSrtMatrix(&matrix, GetScale(), GetRotation(), GetPosition());
    return matrix;
}

Vector4 MsbGetPointPosition(const MsbPointEntry& point) { return point.GetPosition(); }

bool MsbInRegion(const MsbPointEntry& point, const Vector4& q)
{
    if (!point)
        return false;
    const Vector4 p = point.GetPosition();
    const float dx = q.x - p.x;
    const float dy = q.y - p.y;
    const float dz = q.z - p.z;
    const float radius = point.GetShapeValue(0);
    switch (point.GetShape()) {
    case 0:
        return q.x == p.x && q.y == p.y && q.z == p.z && q.w == 1.0f;
    case 1:
        // Height is ignored here, and a position exactly on the circle is outside.
        return dx * dx + dz * dz < radius * radius;
    case 2:
        return dx * dx + dy * dy + dz * dz < radius * radius;
    case 3:
        // The cylinder stands on the point's position and rises from it, with both its bottom and
        // its top counted as inside.
        return dy >= 0.0f && dy <= point.GetShapeValue(1) && dx * dx + dz * dz < radius * radius;
    case 4:
    case 5: {
        // Half sizes along the local x and z axes, turned by the yaw.
        const float yaw = point.GetRotation().y;
        const float c = std::cos(yaw);
        const float s = std::sin(yaw);
        const float halfX = 0.5f * point.GetShapeValue(0);
        const float halfZ = 0.5f * point.GetShapeValue(1);
        const float ax = halfX * c, az = -halfX * s;
        const float bx = halfZ * s, bz = halfZ * c;
        // Both sides carry the half size as a factor, which saves normalising the axis. With a yaw
        // of 0 and a half size of 2 the axis is (2, 0), so the test is |2 * dx| > 4, or |dx| > 2.
        if (std::fabs(ax * dx + az * dz) > ax * ax + az * az)
            return false;
        if (std::fabs(bx * dx + bz * dz) > bx * bx + bz * bz)
            return false;
        // A box reaches half its height above and below its centre.
        return point.GetShape() == 4 || std::fabs(dy) <= 0.5f * point.GetShapeValue(2);
    }
    default:
        return false;
    }
}
