/*
 * Applies camera settings stored in type-0 map points, either because a position lies inside one
 * or because a key asks for it. Setup comes first: it keeps the map pointer, so the map must
 * outlive its use here, and allocates one entered byte per point. The same index addresses that
 * byte and the map point. Update and PlayByKey both end in Apply, which decodes the block and
 * drives the map camera. Update never writes the entered bytes; only Setup and SetEntered do.
 */
#include "field/CameraRegions.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "world/CameraManager.h"
#include "world/MapCamera.h"
#include "world/MsbMap.h"

#include <cstring>

CCameraRegions* g_cameraRegions = nullptr;

namespace {

uint32_t ReadU32(const uint8_t* p)
{
    // Joined low byte first, so 0x10 0x27 0x00 0x00 gives 10000 whatever the alignment of p or the
    // host's byte order.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

int32_t ReadS32(const uint8_t* p) { return static_cast<int32_t>(ReadU32(p)); }

// The cast restores the sign: 0xFF 0xFF joins to 65535 and reads as -1.
int16_t ReadS16(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }

float ReadF32(const uint8_t* p)
{
    const uint32_t bits = ReadU32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Null for a region whose block is too short to hold its fields.
const uint8_t* RegionData(const MsbPointEntry& point)
{
    // The last field, the key at +24, ends at byte 28, so this one check covers every offset that
    // FindKey and Apply read.
    if (!point || point.GetTypeDataBytes() < CCameraRegions::kDataBytes)
        return nullptr;
    return point.GetTypeData();
}

}  // namespace

CCameraRegions::~CCameraRegions() { FreeToOwnerHeap(m_entered); }

void CCameraRegions::Setup(const CMsbMap* map)
{
    FreeToOwnerHeap(m_entered);
    m_entered = nullptr;
    m_msb = map;
    m_count = map != nullptr ? map->GetPointCount(kType) : 0;
    if (m_count <= 0) {
        m_count = 0;
        return;
    }
    m_entered = static_cast<uint8_t*>(AllocFromHeap(static_cast<size_t>(m_count), kHeapGameResource));
    // The count drops to 0 with the array missing, which keeps the loops and the index check in
    // GetEntered off the null pointer.
    if (m_entered == nullptr) {
        m_count = 0;
        return;
    }
    std::memset(m_entered, 0, static_cast<size_t>(m_count));
}

uint8_t CCameraRegions::GetEntered(int32_t index) const { return index >= 0 && index < m_count ? m_entered[index] : 0; }

int32_t CCameraRegions::FindKey(int32_t key) const
{
    for (int32_t i = 0; i < m_count; ++i) {
        // A short block is skipped but still uses up its index, so a returned i fits both
        // m_entered and GetPointOfType. With duplicate keys the lowest index wins.
        const uint8_t* data = RegionData(m_msb->GetPointOfType(kType, i));
        if (data != nullptr && ReadS32(data + 24) == key)
            return i;
    }
    return -1;
}

void CCameraRegions::SetEntered(int32_t key, uint8_t value)
{
    const int32_t index = FindKey(key);
    if (index >= 0)
        m_entered[index] = value;
}

void CCameraRegions::PlayByKey(int32_t key)
{
    const int32_t index = FindKey(key);
    if (index >= 0)
        Apply(index, false);
}

void CCameraRegions::Update(const Vector4& position)
{
    // There is no stop at the first hit: overlapping regions are applied in index order, the
    // highest index last.
    for (int32_t i = 0; i < m_count; ++i) {
        if (m_entered[i] != 0)
            continue;
        const MsbPointEntry point = m_msb->GetPointOfType(kType, i);
        if (RegionData(point) != nullptr && MsbInRegion(point, position))
            Apply(i, true);
    }
}

void CCameraRegions::Apply(int32_t index, bool entering) const
{
    const uint8_t* data = RegionData(m_msb->GetPointOfType(kType, index));
    if (data == nullptr || g_cameraManager == nullptr)
        return;
    const int16_t first = ReadS16(data);
    // This call yields the camera to configure; channel 0 is played again below, after the
    // settings are written.
    CMapCamera* camera = g_cameraManager->PlayMapCameraMotion(0, first);
    if (camera == nullptr)
        return;
    // The region's four settings and its flag are the camera's blend time,
    // height offset, follow factors and aim.
    camera->easeDuration = entering ? ReadF32(data + 4) : 0.0f;
    camera->lookHeight = ReadF32(data + 8);
    camera->followScaleXZ = ReadF32(data + 12);
    camera->followScaleY = ReadF32(data + 16);
    camera->aimAtTarget = ReadS32(data + 20) == 0;
    camera->PlayMotion(0, first);
    camera->PlayMotion(1, ReadS16(data + 2));
    camera->EnableOnce();
}

CCameraRegions* CreateCameraRegions(const CMsbMap* map)
{
    DestroyCameraRegions();
    g_cameraRegions = NewInHeap<CCameraRegions>(kHeapGameResource);
    if (g_cameraRegions != nullptr)
        g_cameraRegions->Setup(map);
    return g_cameraRegions;
}

void DestroyCameraRegions()
{
    DeleteInHeap(g_cameraRegions);
    // Cleared so that a second destroy does not delete the same object again.
    g_cameraRegions = nullptr;
}
