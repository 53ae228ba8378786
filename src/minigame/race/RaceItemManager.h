#pragma once

#include "app/handle/HandleTable.h"
#include "minigame/race/RaceItemGiving.h"
#include "minigame/race/RaceThrownItem.h"

#include <cstdint>

class CMsbMap;

// A map of int keys to values kept sorted by key in a fixed array.
template <typename T, int32_t Capacity>
class CSortedIdMap
{
public:
    struct Pair
    {
        int32_t key = 0;
        T value{};
    };

    void Clear() { m_count = 0; }
    // Nothing when full; an existing key gets the new value.
    void Insert(int32_t key, const T& value)
    {
        int32_t at = 0;
        while (at < m_count && m_pairs[at].key < key)
            ++at;
        if (at < m_count && m_pairs[at].key == key) {
            m_pairs[at].value = value;
            return;
        }
        if (IsFull())
            return;
        for (int32_t i = m_count; i > at; --i)
            m_pairs[i] = m_pairs[i - 1];
        m_pairs[at] = {key, value};
        ++m_count;
    }
    // End() when absent.
    int32_t Find(int32_t key) const
    {
        int32_t low = 0, high = m_count - 1;
        while (low <= high) {
            const int32_t mid = (low + high) / 2;
            if (m_pairs[mid].key == key)
                return mid;
            if (m_pairs[mid].key < key)
                low = mid + 1;
            else
                high = mid - 1;
        }
        return m_count;
    }
    bool IsEmpty() const { return m_count == 0; }
    bool IsFull() const { return m_count >= Capacity; }
    int32_t Size() const { return m_count; }
    int32_t End() const { return m_count; }
    Pair& At(int32_t i) { return m_pairs[i]; }
    const Pair& At(int32_t i) const { return m_pairs[i]; }

private:
    Pair m_pairs[Capacity];
    int32_t m_count = 0;
};

// A received pickup, confirmation or item use, applied in the next update.
struct RaceRacerEvent
{
    int32_t kind = 0;  // 0 pickup request, 1 pickup done, 2 item used
    uint8_t player = 0;
    uint8_t serial = 0;
    uint8_t itemKind = 0;
};

// A fixed ring; a push onto a full ring is dropped.
template <typename T, int32_t Capacity>
struct CRaceRing
{
    bool Push(const T& value)
    {
        if (count >= Capacity)
            return false;
        items[tail] = value;
        tail = (tail + 1) % Capacity;
        ++count;
        return true;
    }
    const T& Front() const { return items[head]; }
    void Pop()
    {
        if (count == 0)
            return;
        head = (head + 1) % Capacity;
        --count;
    }
    void Clear() { head = tail = count = 0; }

    T items[Capacity]{};
    int32_t head = 0, tail = 0, count = 0;
};

// Every item of a race set on the course: the map's items, the give
// points' throws and the racers' drops, keyed by serial and by handle.
class CRaceItemManager
{
public:
    static constexpr int32_t kMaxItems = 128;
    static constexpr int32_t kGiveQueue = 16;
    static constexpr int32_t kEventQueue = 64;
    static constexpr uint8_t kHandleKind = 4;
    static constexpr int32_t kItemPointType = 11;
    static constexpr uint8_t kItemUsed = 5;

    // Made in the game-resource heap; an existing one is kept.
    static bool Create();
    static void Destroy();

    CRaceItemManager();
    // Deletes every item.
    ~CRaceItemManager();

    // A new set on the map: the items and give points rebuilt, the serials
    // and queues from 0; false for a null map.
    bool SetUpSet(const CMsbMap* map);
    // Null for -1 or a stale id.
    CThrownRaceItem* FindItem(int32_t id) const;
    // The active, visible items in serial order, at most capacity; their
    // number.
    int32_t CollectVisibleItems(CThrownRaceItem** out, int32_t capacity) const;
    // False (the item deleted) when it cannot be made or the registry is
    // full: an unregistered item would never be updated nor deleted.
    bool SpawnItem(const RaceItemSpawn& request);
    static int32_t MapItemKind(int32_t kind) { return kind == 99 ? 5 : kind; }
    // 1 first in a set; wraps at 256.
    uint8_t NextSerial() { return ++m_serial; }

    // The player channel's messages 2 to 5; short payloads are dropped.
    void OnGiveMessage(const uint8_t* data, uint32_t size);
    void OnPickupRequest(const uint8_t* data, uint32_t size);
    void OnPickupDone(const uint8_t* data, uint32_t size);
    void OnItemUsed(const uint8_t* data, uint32_t size);

    // The giving, the items' flight and touches, the brains' item events
    // and the received racer events; nothing without the stage view.
    void Update(float dt);

    int32_t GetItemCount() const { return m_registry.Size(); }
    CThrownRaceItem* GetItemAt(int32_t i) const { return m_registry.At(i).value; }
    CThrownRaceItem* FindBySerial(int32_t serial) const;
    const CMsbMap* GetMap() const { return m_map; }
    CRaceItemGiving& GetGiving() { return m_giving; }
    int32_t GetQueuedEvents() const { return m_events.count; }
    uint32_t GetThrowMinimum() const { return m_throwMin; }
    uint32_t GetThrowMaximum() const { return m_throwMax; }
    float GetReach() const { return m_reach; }

private:
    friend class CRaceItemGiving;

    void DeleteItems();
    void PlaceMapItems();
    void UpdateItems(float dt);
    void ApplyRacerEvents();

    const CMsbMap* m_map = nullptr;
    CSortedIdMap<CThrownRaceItem*, kMaxItems> m_registry;
    CHandleTable m_handles;
    uint32_t m_throwMin = 0;
    uint32_t m_throwMax = 1;
    float m_reach = 3.5f;
    uint8_t m_serial = 0;
    CRaceItemGiving m_giving;
    CRaceRing<RaceRacerEvent, kEventQueue> m_events;
};

// Null outside a race.
extern CRaceItemManager* g_raceItemManager;

// A racer used its held item: in a session the other consoles are told
// (message 5), and take a use off their copy of the racer.
void RaceSendRacerEvent(int32_t playerNumber, int32_t itemKind);

// The race's player-channel messages (give, pickups, item use, shots),
// recorded until the session layer carries them: nothing is sent outside a
// session; in one, the count, the last payload (up to 16 bytes), its size
// and the member slot it went to (-1 all) of each type 0 to 16.
struct RacePlayerSendLog
{
    static constexpr int32_t kTypes = 17;
    uint32_t count[kTypes] = {};
    uint8_t last[kTypes][16] = {};
    uint32_t lastSize[kTypes] = {};
    int32_t lastTo[kTypes] = {};
};
void RacePlayerSend(int32_t toSlot, uint8_t type, const void* data, uint32_t size);
RacePlayerSendLog& GetRacePlayerSendLog();
// The local member's slot in a session; 0 outside one.
int32_t RaceLocalMemberNumber();
// The console that decides: the only one, or the session's host.
bool RaceIsDecidingConsole();
