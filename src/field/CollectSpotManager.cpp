/*
 * Registers collection spots and object records in two fixed arrays. The four public Add functions
 * differ in behaviour, starting position and active byte, and all pass through MakeSpot and Add. A
 * spot's handle is its slot index, and since slots are appended and not removed, it stays good
 * until Destroy. Create has to run before the global pointer can be used.
 */
#include "field/CollectSpotManager.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"

CCollectSpotManager* g_collectSpotManager = nullptr;

namespace {

// The markers stand at the spot until its object's hit model gives them.
CCollectSpotManager::Spot MakeSpot(const Vector4& position, int32_t parameterId, int32_t objectHandle,
                                   int32_t characterKey, CCollectSpotManager::Behaviour behaviour, uint8_t active)
{
    CCollectSpotManager::Spot spot;
    spot.position = position;
    spot.parameterId = parameterId;
    spot.objectHandle = objectHandle;
    spot.characterKey = characterKey;
    spot.behaviour = behaviour;
    spot.active = active;
    spot.markerX[0] = spot.markerX[1] = position.x;
    return spot;
}

}  // namespace

void CCollectSpotManager::Create()
{
    // A second call keeps the existing manager with its spots.
    if (g_collectSpotManager == nullptr)
        g_collectSpotManager = NewInHeap<CCollectSpotManager>(kHeapGameResource);
}

void CCollectSpotManager::Destroy()
{
    DeleteInHeap(g_collectSpotManager);
    // Set to null so that users' null tests hold and a later Create builds a new manager.
    g_collectSpotManager = nullptr;
}

int32_t CCollectSpotManager::Add(const Spot& spot)
{
    if (m_count >= kSpotCount)
        return -1;
    m_spots[m_count] = spot;
    // Answers the slot just filled, so the first spot gets handle 0 and the last possible one 95.
    return m_count++;
}

int32_t CCollectSpotManager::AddPlainSpot(const Vector4& partPosition, int32_t parameterId, int32_t objectHandle)
{
    return Add(MakeSpot(partPosition, parameterId, objectHandle, -1, Behaviour::Plain, 1));
}

int32_t CCollectSpotManager::AddParentSpot(const Vector4& partPosition, int32_t parameterId, int32_t objectHandle)
{
    return Add(MakeSpot(partPosition, parameterId, objectHandle, -1, Behaviour::Parent, 1));
}

// Child and character spots start inactive at the origin, so IsGatherable refuses them until
// Activate is called.
int32_t CCollectSpotManager::AddChildSpot(int32_t parameterId, int32_t objectHandle)
{
    return Add(MakeSpot({0, 0, 0, 1}, parameterId, objectHandle, -1, Behaviour::Child, 0));
}

int32_t CCollectSpotManager::AddCharacterSpot(int32_t parameterId, int32_t objectHandle, int32_t characterKey)
{
    return Add(MakeSpot({0, 0, 0, 1}, parameterId, objectHandle, characterKey, Behaviour::Character, 0));
}

void CCollectSpotManager::Update(float) {}

int32_t CCollectSpotManager::FindByObject(int32_t objectHandle) const
{
    // The lowest slot wins when several spots share an object handle; asking for -1 finds the
    // first spot registered without an object.
    for (int32_t i = 0; i < m_count; ++i)
        if (m_spots[i].objectHandle == objectHandle)
            return i;
    return -1;
}

const CCollectSpotManager::Spot* CCollectSpotManager::GetSpot(int32_t handle) const
{
    return handle >= 0 && handle < m_count ? &m_spots[handle] : nullptr;
}

CCollectSpotManager::Spot* CCollectSpotManager::GetSpot(int32_t handle)
{
    return handle >= 0 && handle < m_count ? &m_spots[handle] : nullptr;
}

bool CCollectSpotManager::IsGatherable(int32_t handle) const
{
    const Spot* spot = GetSpot(handle);
    return spot != nullptr && spot->active != 0;
}

void CCollectSpotManager::Reset(int32_t handle)
{
    if (Spot* spot = GetSpot(handle))
        ++spot->resetCount;
}

void CCollectSpotManager::Activate(int32_t handle)
{
    if (Spot* spot = GetSpot(handle))
        spot->active = 1;
}

void CCollectSpotManager::Deactivate(int32_t handle)
{
    // The reset is counted even when the spot is already inactive: two calls in a row add 2.
    Reset(handle);
    if (Spot* spot = GetSpot(handle))
        spot->active = 0;
}

CollectSpotRecord* CCollectSpotManager::FindRecord(int32_t type, int32_t id)
{
    if (type != 0 && type != 3 && type != 4)
        return nullptr;
    // Searched before the capacity test, so existing records are still found when the array is
    // full.
    for (int32_t i = 0; i < m_recordCount; ++i)
        if (m_records[i].type == type && m_records[i].id == id)
            return &m_records[i];
    if (m_recordCount >= kSpotCount)
        return nullptr;
    // The object handle starts at -1 for the caller to fill in through the pointer, which stays
    // valid because records don't move.
    m_records[m_recordCount] = {type, id, -1};
    return &m_records[m_recordCount++];
}
