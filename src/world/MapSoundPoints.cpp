/*
 * Plays the positional sounds and effects that a map's events ask for, and lends out a fixed
 * number of such sets by handle. A caller creates the pool, calls Init, acquires a handle, gets
 * its set and calls Build with the map; Release stops everything and makes the set available
 * again. Acquire moves a set from the free list to the handle table, and Release moves it back.
 * Before Init the free list is empty, so Acquire gives -1.
 */
#include "world/MapSoundPoints.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/util/LittleEndian.h"
#include "sfx/SfxManager.h"
#include "sound/SePlayer.h"
#include "world/MsbMap.h"

#include <cstring>

namespace {

CMapSoundPointPool* g_mapSoundPointPool = nullptr;

constexpr int32_t kSoundEventType = 4;
constexpr int32_t kEffectEventType = 5;
// Type data: s32 point index, s32 sound or effect id, f32 audible range.
constexpr uint32_t kSoundDataBytes = 12;
constexpr uint32_t kEffectDataBytes = 8;
constexpr int32_t kVolume = 127;

// Copying the bits avoids reading a float through a byte pointer that may not be aligned for it.
float LoadF32(const uint8_t* p)
{
    const uint32_t bits = LoadLe32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int32_t LoadS32(const uint8_t* p) { return static_cast<int32_t>(LoadLe32(p)); }

// The event's type data when it holds the bytes its type reads.
const uint8_t* EventData(const CMsbMap& map, int32_t type, int32_t i, uint32_t bytes)
{
    const MsbEventEntry event = map.GetEvent(type, i);
    const uint8_t* data = event ? event.GetTypeData() : nullptr;
    // A block that is too short counts as none: 8 bytes are enough for an effect but not for a
    // sound, which reads up to byte 11.
    return data != nullptr && event.GetTypeDataBytes() >= bytes ? data : nullptr;
}

// The point the type data names; null for a negative index or none.
MsbPointEntry EventPoint(const CMsbMap& map, const uint8_t* data)
{
    const int32_t index = LoadS32(data);
    return index >= 0 ? map.GetPoint(index) : MsbPointEntry();
}

// The heap hands out raw bytes, so each record is constructed in place to get its defaults. The
// records need no destructor, which lets Clear free the block as a whole. Null covers both a count
// of 0 and a failed allocation.
template <typename Record>
Record* AllocRecords(int32_t count)
{
    if (count <= 0)
        return nullptr;
    void* block = AllocFromHeap(sizeof(Record) * static_cast<size_t>(count), kHeapGameResource);
    if (block == nullptr)
        return nullptr;
    auto* records = static_cast<Record*>(block);
    for (int32_t i = 0; i < count; ++i)
        ::new (&records[i]) Record();
    return records;
}

}  // namespace

CMapSoundPoints::~CMapSoundPoints()
{
    FreeToOwnerHeap(m_sounds);
    FreeToOwnerHeap(m_effects);
}

void CMapSoundPoints::Build(const CMsbMap* map)
{
    Clear();
    if (map == nullptr)
        return;
    const int32_t sounds = map->GetEventCount(kSoundEventType);
    m_sounds = AllocRecords<SoundRecord>(sounds);
    // The count follows the allocation, so after a failed one the loops here and in Clear run zero
    // times.
    m_soundCount = m_sounds != nullptr ? sounds : 0;
    for (int32_t i = 0; i < m_soundCount; ++i) {
        const uint8_t* data = EventData(*map, kSoundEventType, i, kSoundDataBytes);
        if (data == nullptr)
            continue;
        // Stored before the point is looked up, so that record i still describes event i when
        // nothing plays.
        m_sounds[i].data = data;
        if (const MsbPointEntry point = EventPoint(*map, data)) {
            Vector4 position = point.GetPosition();
            position.w = 1.0f;
            m_sounds[i].voice = PlaySe3d(LoadS32(data + 4), kVolume, position, LoadF32(data + 8));
        }
    }

    const int32_t effects = map->GetEventCount(kEffectEventType);
    m_effects = AllocRecords<EffectRecord>(effects);
    m_effectCount = m_effects != nullptr ? effects : 0;
    CSfxManager* sfx = GetSfxManager();
    for (int32_t i = 0; i < m_effectCount; ++i) {
        const uint8_t* data = EventData(*map, kEffectEventType, i, kEffectDataBytes);
        if (data == nullptr)
            continue;
        m_effects[i].data = data;
        const MsbPointEntry point = EventPoint(*map, data);
        if (!point || sfx == nullptr)
            continue;
        const Vector4 position = point.GetPosition();
        const Vector4 rotation;
        m_effects[i].effect = sfx->SpawnAtFlagged(LoadS32(data + 4), &position, &rotation);
        // The ambience goes on while a scripted scene has the effects in
        // overlay mode.
        CSfxHandle handle(kSfxHandleEmpty, nullptr);
        sfx->BindHandle(&handle, m_effects[i].effect);
        // The flag is set only when Lock succeeds, and that Lock is paired with the Unlock below.
        if (handle.Lock()) {
            handle.SetOverlayRun(1);
            handle.Unlock();
        }
    }
}

void CMapSoundPoints::Clear()
{
    // The voices and effect handles live in the records, so they must be stopped before the lists
    // are freed.
    for (int32_t i = 0; i < m_soundCount; ++i) {
        StopSe(m_sounds[i].voice, 0);
        m_sounds[i].voice = kNoVoice;
    }
    FreeToOwnerHeap(m_sounds);
    m_sounds = nullptr;
    m_soundCount = 0;
    CSfxManager* sfx = GetSfxManager();
    for (int32_t i = 0; i < m_effectCount; ++i) {
        if (sfx != nullptr && m_effects[i].effect != kSfxHandleEmpty)
            sfx->Stop(m_effects[i].effect);
        m_effects[i].effect = kSfxHandleEmpty;
    }
    FreeToOwnerHeap(m_effects);
    m_effects = nullptr;
    m_effectCount = 0;
}

void CMapSoundPoints::Update(float) {}

const CMapSoundPoints::SoundRecord* CMapSoundPoints::GetSound(int32_t i) const
{
    return i >= 0 && i < m_soundCount ? &m_sounds[i] : nullptr;
}

const CMapSoundPoints::EffectRecord* CMapSoundPoints::GetEffect(int32_t i) const
{
    return i >= 0 && i < m_effectCount ? &m_effects[i] : nullptr;
}

CMapSoundPointPool::CMapSoundPointPool() { m_nodes.Init(m_nodeStorage, sizeof m_nodeStorage, sizeof(FreeNode)); }

CMapSoundPointPool::~CMapSoundPointPool() { EmptyFreeList(); }

// Appends at the tail while PopFree takes from the head, so a released set waits longest before
// reuse: with sets 0, 1, 2 free, acquiring 0 and releasing it leaves 1, 2, 0. The sentinel links
// to itself when the list is empty, which spares special cases for the first and last node.
void CMapSoundPointPool::PushFree(CMapSoundPoints* set)
{
    auto* node = static_cast<FreeNode*>(m_nodes.Alloc());
    if (node == nullptr)
        return;
    node->item = set;
    node->next = &m_sentinel;
    node->previous = m_sentinel.previous;
    m_sentinel.previous->next = node;
    m_sentinel.previous = node;
    ++m_freeCount;
}

CMapSoundPoints* CMapSoundPointPool::PopFree()
{
    FreeNode* node = m_sentinel.next;
    if (node == &m_sentinel)
        return nullptr;
    node->previous->next = node->next;
    node->next->previous = node->previous;
    --m_freeCount;
    // The item must be read before its node goes back to the block pool.
    CMapSoundPoints* set = node->item;
    m_nodes.Free(node);
    return set;
}

void CMapSoundPointPool::EmptyFreeList()
{
    // PopFree returns null only for an empty list, as the nodes hold addresses of m_sets elements.
    while (PopFree() != nullptr) {
    }
}

bool CMapSoundPointPool::Init()
{
    // The node storage is sized for kSetCount nodes, so old ones are given back before the sets
    // are pushed again. Sets in use are pushed too, so Init must run while no handle is out.
    EmptyFreeList();
    for (CMapSoundPoints& set : m_sets)
        PushFree(&set);
    return m_table.Create(kSetCount, GetHeap(kHeapGameResource), kHandleKind);
}

int32_t CMapSoundPointPool::Acquire()
{
    FreeNode* first = m_sentinel.next;
    if (first == &m_sentinel)
        return -1;
    // The set stays on the free list until the table has taken it, so a failed Add loses no set.
    const EntityHandle handle = m_table.Add(first->item);
    if (handle == kNoHandle)
        return -1;
    PopFree();
    return static_cast<int32_t>(handle);
}

CMapSoundPoints* CMapSoundPointPool::Get(int32_t handle) const
{
    return m_table.LookupAs<CMapSoundPoints>(static_cast<EntityHandle>(handle));
}

bool CMapSoundPointPool::Release(int32_t handle)
{
    // A set taken off the table is no longer found by its handle, so repeating a Release does not
    // push it twice.
    CMapSoundPoints* set = Get(handle);
    if (set == nullptr)
        return true;
    set->Clear();
    m_table.Remove(set);
    PushFree(set);
    return true;
}

void CMapSoundPointPool::ReleaseAll()
{
    // A free set can still carry an old handle; the comparison picks only sets that the table maps
    // back to themselves.
    for (CMapSoundPoints& set : m_sets)
        if (Get(static_cast<int32_t>(set.GetHandle())) == &set)
            Release(static_cast<int32_t>(set.GetHandle()));
}

void CMapSoundPointPool::Clear()
{
    // Afterwards Acquire gives -1 until Init fills the free list again.
    ReleaseAll();
    EmptyFreeList();
}

bool CreateMapSoundPointPool()
{
    if (g_mapSoundPointPool == nullptr)
        g_mapSoundPointPool = NewInHeap<CMapSoundPointPool>(kHeapGameResource);
    return g_mapSoundPointPool != nullptr;
}

void DestroyMapSoundPointPool()
{
    // Deleting the pool frees the sets' record lists but stops no voice or effect, so call the
    // pool's Clear first.
    DeleteInHeap(g_mapSoundPointPool);
    g_mapSoundPointPool = nullptr;
}

CMapSoundPointPool* GetMapSoundPointPool() { return g_mapSoundPointPool; }
