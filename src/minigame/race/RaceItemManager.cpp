/*
 * Keeps the items of a race course and applies what other consoles report about them. SetUpSet
 * empties the course and refills it from a map; after that Update runs the giving, then the items,
 * then the queued events. The pickup and item-use handlers change no item themselves: they queue,
 * and ApplyRacerEvents drains the queue within Update. An item is held twice, by serial in
 * m_registry and by handle in m_handles, so both tables have to gain and lose it together.
 */
#include "minigame/race/RaceItemManager.h"

#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/RacerResource.h"
#include "chr/manager/CharacterManager.h"
#include "minigame/race/RaceCourseFrame.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapManager.h"
#include "minigame/race/RaceAiBrain.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetSession.h"
#include "resource/ParamManager.h"
#include "world/MsbMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

CRaceItemManager* g_raceItemManager = nullptr;

namespace {

constexpr int32_t kCommonKey = 57;
constexpr uint16_t kStatusSubstitute = 0x1000;
constexpr uint16_t kNoBrainFlags = kStatusLocalPlayer | kStatusNetworkCopy | kStatusSubstitute;

RacePlayerSendLog g_sendLog;

CRacerResource* PlayerRacer(int32_t n, CActor** actor = nullptr)
{
    const CCharacterManager* manager = CCharacterManager::Get();
    CActor* found = manager != nullptr ? manager->GetPlayerByNumber(n) : nullptr;
    if (actor != nullptr)
        *actor = found;
    return found != nullptr ? GetRacerResource(found->GetRef()->GetStatus()) : nullptr;
}

}  // namespace

void RacePlayerSend(int32_t toSlot, uint8_t type, const void* data, uint32_t size)
{
    if (!IsMultiplayerActive() || type >= RacePlayerSendLog::kTypes)
        return;
    g_sendLog.count[type] += 1;
    g_sendLog.lastSize[type] = size;
    g_sendLog.lastTo[type] = toSlot;
    // Cleared first, so a 2-byte payload after a 16-byte one shows no old bytes; lastSize keeps
    // the full size even where the copy stops at 16.
    std::memset(g_sendLog.last[type], 0, sizeof(g_sendLog.last[type]));
    if (data != nullptr)
        std::memcpy(g_sendLog.last[type], data, std::min<uint32_t>(size, sizeof(g_sendLog.last[type])));
}

RacePlayerSendLog& GetRacePlayerSendLog() { return g_sendLog; }

int32_t RaceLocalMemberNumber()
{
    if (!IsMultiplayerActive())
        return 0;
    const CNetMember* self = NetGetSelfMember();
    return self != nullptr ? self->slot : 0;
}

bool RaceIsDecidingConsole() { return !IsMultiplayerActive() || RaceLocalMemberNumber() == 0; }

bool CRaceItemManager::Create()
{
    if (g_raceItemManager == nullptr)
        g_raceItemManager = NewInHeap<CRaceItemManager>(kHeapGameResource);
    return g_raceItemManager != nullptr;
}

void CRaceItemManager::Destroy()
{
    DeleteInHeap(g_raceItemManager);
    g_raceItemManager = nullptr;
}

CRaceItemManager::CRaceItemManager()
{
    // Sized like the registry, so SpawnItem's check for a full registry covers the handle table
    // too.
    m_handles.Create(kMaxItems, GetHeap(kHeapGameResource), kHandleKind);
    CParamManager* params = GetParamManager();
    const CParamRowView common = params != nullptr ? params->GetRowView(kCommonKey, 0) : CParamRowView{};
    if (common.IsValid()) {
        // A negative parameter is raised to 0 first, since converting a float of -1 or below to an
        // unsigned integer is undefined. With no valid row the member defaults 0 and 1 stand.
        m_throwMin = uint32_t(std::max(0.0f, common.F32(48)));
        m_throwMax = uint32_t(std::max(0.0f, common.F32(52)));
    }
}

CRaceItemManager::~CRaceItemManager() { DeleteItems(); }

void CRaceItemManager::DeleteItems()
{
    for (int32_t i = 0; i < m_registry.Size(); ++i) {
        CThrownRaceItem* item = m_registry.At(i).value;
        // The handle goes before the memory, so FindItem cannot reach a freed item; the registry
        // is cleared after the loop because the loop walks it by index.
        m_handles.Remove(item);
        DeleteInHeap(item);
    }
    m_registry.Clear();
}

bool CRaceItemManager::SetUpSet(const CMsbMap* map)
{
    if (map == nullptr)
        return false;
    if (g_raceCourseFrame != nullptr)
        m_reach = g_raceCourseFrame->lateralHalfWidth;
    m_map = map;
    m_giving.Clear();
    DeleteItems();
    // Restarted before PlaceMapItems, so the first placed item has serial 1 again. The events are
    // dropped with it: a pickup queued for serial 3 of the last set would otherwise hit the new
    // item 3.
    m_serial = 0;
    m_events.Clear();
    m_giving.RegisterGivePoints(map);
    PlaceMapItems();
    return true;
}

void CRaceItemManager::PlaceMapItems()
{
    const int32_t count = m_map->GetPointCount(kItemPointType);
    for (int32_t i = 0; i < count && !m_registry.IsFull(); ++i) {
        const MsbPointEntry point = m_map->GetPointOfType(kItemPointType, i);
        if (!point)
            continue;
        const uint8_t* data = point.GetTypeData();
        RaceItemSpawn request;
        request.start = request.target = point.GetPosition();
        request.kind = MapItemKind(data != nullptr && point.GetTypeDataBytes() > 0 ? data[0] : 0);
        // Taken before the spawn, so an item that fails to spawn still uses up its number and the
        // points after it keep theirs.
        request.serial = NextSerial();
        SpawnItem(request);
    }
}

CThrownRaceItem* CRaceItemManager::FindItem(int32_t id) const
{
    return id == -1 ? nullptr : m_handles.LookupAs<CThrownRaceItem>(EntityHandle(id));
}

CThrownRaceItem* CRaceItemManager::FindBySerial(int32_t serial) const
{
    const int32_t at = m_registry.Find(serial);
    return at != m_registry.End() ? m_registry.At(at).value : nullptr;
}

int32_t CRaceItemManager::CollectVisibleItems(CThrownRaceItem** out, int32_t capacity) const
{
    int32_t n = 0;
    for (int32_t i = 0; i < m_registry.Size() && n < capacity; ++i) {
        CThrownRaceItem* item = m_registry.At(i).value;
        if (item->IsActive() && item->IsVisible())
            out[n++] = item;
    }
    return n;
}

bool CRaceItemManager::SpawnItem(const RaceItemSpawn& request)
{
    if (m_registry.IsFull())
        return false;
    CThrownRaceItem* item = NewInHeap<CThrownRaceItem>(kHeapGameResource);
    if (item == nullptr)
        return false;
    // A serial met again (after 255 in one set) replaces nothing.
    if (item->Init(request) == 0 || FindBySerial(request.serial) != nullptr) {
        DeleteInHeap(item);
        return false;
    }
    // Entered only after the checks have passed. Insert overwrites the value of an existing key,
    // so a repeated serial let through here would leave the older item in m_handles with nothing
    // left to delete it.
    m_registry.Insert(request.serial, item);
    m_handles.Add(item);
    return true;
}

void CRaceItemManager::OnGiveMessage(const uint8_t* data, uint32_t size)
{
    if (data != nullptr && size >= RaceGiveMessage::kSize)
        m_giving.PushGiveMessage(data);
}

// The payload is {serial, player}. One request per serial waits at a time and the first to arrive
// wins: with player 1 queued for serial 7, player 2's request for 7 is dropped.
void CRaceItemManager::OnPickupRequest(const uint8_t* data, uint32_t size)
{
    if (data == nullptr || size < 2)
        return;
    // Walks from head and wraps, as the waiting events may run over the end of the array: head 63
    // with count 2 visits slots 63 and 0.
    for (int32_t i = 0, at = m_events.head; i < m_events.count; ++i, at = (at + 1) % kEventQueue) {
        if (m_events.items[at].kind == 0 && m_events.items[at].serial == data[0])
            return;
    }
    m_events.Push({0, data[1], data[0], 0});
}

void CRaceItemManager::OnPickupDone(const uint8_t* data, uint32_t size)
{
    if (data != nullptr && size >= 2)
        m_events.Push({1, data[1], data[0], 0});
}

// The first byte is an item kind here and not a serial, so the event carries serial 0 and
// ApplyRacerEvents looks up no item for it.
void CRaceItemManager::OnItemUsed(const uint8_t* data, uint32_t size)
{
    if (data != nullptr && size >= 2)
        m_events.Push({2, data[1], 0, data[0]});
}

void RaceSendRacerEvent(int32_t playerNumber, int32_t itemKind)
{
    const uint8_t message[2] = {uint8_t(itemKind), uint8_t(playerNumber)};
    RacePlayerSend(-1, CRaceItemManager::kItemUsed, message, sizeof(message));
}

void CRaceItemManager::Update(float dt)
{
    if (g_raceCourseFrame == nullptr)
        return;
    m_giving.UpdateGiving(*this, dt);
    UpdateItems(dt);
    ApplyRacerEvents();
}

void CRaceItemManager::UpdateItems(float dt)
{
    const CRaceCourseFrame& view = *g_raceCourseFrame;
    for (int32_t i = 0; i < m_registry.Size(); ++i) {
        CThrownRaceItem* item = m_registry.At(i).value;
        if (!item->IsActive())
            continue;
        item->SetVisible(view.IsInsideWindow(item->GetPosition()));
        item->Update(dt);
        if (!item->IsActive() || !item->IsVisible() || g_raceAiBrainManager == nullptr)
            continue;
        // A computer racer with an item right ahead reconsiders.
        const Vector4& at = item->GetPosition();
        for (int32_t n = 0; n < 4; ++n) {
            const CRacerResource* racer = PlayerRacer(n);
            if (racer == nullptr || racer->HasAnyFlag(kNoBrainFlags))
                continue;
            const float x = racer->position[0], z = racer->position[2];
            // Ahead means a larger x. With the reach at 3.5 the 1.5 limit decides: for a racer at
            // x 10 an item at 11.4 counts and one at 11.6 does not. The event is repeated in each
            // update while the item stays in this box.
            if (at.x > x && at.x <= x + m_reach && std::fabs(x - at.x) < 1.5f && std::fabs(z - at.z) < 1.3f)
                g_raceAiBrainManager->SendEvent(n, 1);
        }
    }
}

void CRaceItemManager::ApplyRacerEvents()
{
    if (!IsMultiplayerActive())
        return;
    if (CCharacterManager::Get() == nullptr) {
        m_events.Clear();
        return;
    }
    while (m_events.count > 0) {
        const RaceRacerEvent event = m_events.Front();
        m_events.Pop();
        CActor* actor = nullptr;
        CRacerResource* racer = PlayerRacer(event.player, &actor);
        if (racer == nullptr)
            continue;
        CThrownRaceItem* item = event.kind == 2 ? nullptr : FindBySerial(event.serial);
        if (event.kind == 0) {
            if (item != nullptr && item->IsActive() && item->PickUp(event.player)) {
                const uint8_t message[2] = {event.serial, event.player};
                RacePlayerSend(-1, CThrownRaceItem::kPickupDone, message, sizeof(message));
            }
        } else if (event.kind == 1) {
            if (item != nullptr)
                item->PickUp(event.player);
        } else {
            racer->UseItem();
            // The racer's held character takes the use as well, so the pair stays in step.
            CActorRef* mount = actor->GetRef()->GetHeldItemCharacter();
            CRacerResource* mounted = mount != nullptr ? GetRacerResource(mount->GetStatus()) : nullptr;
            if (mounted != nullptr && mounted->HasFlags(kStatusRider))
                mounted->UseItem();
        }
    }
}
