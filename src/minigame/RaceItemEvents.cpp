/*
 * Keeps the race display data of four players and turns racer positions into screen positions for
 * their gain pop-ups. PushGain places an event over the racer and appends it to that player's
 * queue; Update then lifts the oldest event and drops it when done, and Peek copies it out for
 * display. Each queue is a linked list whose nodes come from a block pool. Reset has to follow
 * creation before the racers' values show, as a new object starts with zeros.
 */
#include "minigame/RaceItemEvents.h"

#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/RacerResource.h"
#include "chr/manager/CharacterManager.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "graphics/MathTypes.h"
#include "world/CameraManager.h"

#include <cmath>
#include <cstdlib>
#include <new>

CRaceItemEvents* g_raceItemEvents = nullptr;

namespace {

RaceNetEventLog s_log;

constexpr float kPopupLeft = 24.0f;

// Any missing link on the way, from the character manager to the actor's ref, gives null, so
// callers need one test only.
const CCharacterStatus* StatusOfPlayer(int32_t player)
{
    CCharacterManager* characters = CCharacterManager::Get();
    CActor* actor = characters != nullptr ? characters->GetPlayerByNumber(player) : nullptr;
    CActorRef* ref = actor != nullptr ? actor->GetRef() : nullptr;
    return ref != nullptr ? ref->GetStatus() : nullptr;
}

// Where the player's racer puts its pop-up now; false when it cannot.
bool PopupPosition(int32_t player, float* x, float* y)
{
    const CCharacterStatus* status = StatusOfPlayer(player);
    if (status == nullptr)
        return false;
    const float world[3] = {status->position[0], status->position[1], status->position[2]};
    return RaceItemEventScreenPosition(world, x, y);
}

}  // namespace

// x and y are written only on success. Clip coordinates divided by w run from -1 to 1 across the
// view; y is negated because screen y grows downward. A point at the centre of the view (clip x
// and y 0) gives x = 0.5 * 480 - 24 = 216 and y = 136.
bool RaceItemEventScreenPosition(const float (&world)[3], float* x, float* y)
{
    const CGameCamera* camera = g_cameraManager != nullptr ? g_cameraManager->GetActiveCamera() : nullptr;
    if (camera == nullptr)
        return false;
    const Vector4 clip =
        TransformPoint(Multiply(camera->view, camera->projection), Vector4{world[0], world[1], world[2], 1});
    // Behind the eye the division mirrors the point or runs off to infinity.
    if (!(clip.w > 0) || !std::isfinite(clip.w))
        return false;
    *x = (clip.x / clip.w * 0.5f + 0.5f) * 480.0f - kPopupLeft;
    *y = (-clip.y / clip.w * 0.5f + 0.5f) * 272.0f;
    return true;
}

CRaceItemEventQueueBase::CRaceItemEventQueueBase(void* storage, uint32_t bytes)
{
    m_pool.Init(storage, bytes, sizeof(Node));
    // An empty list is the two sentinels linked to each other. Every real node thus has a
    // neighbour on both sides, and linking or unlinking needs no null checks.
    m_head.next = &m_tail;
    m_tail.prev = &m_head;
}

CRaceItemEventQueueBase::~CRaceItemEventQueueBase()
{
    // Nodes live in the pool's storage, so they must go back before the pool is detached.
    Clear();
    m_pool.Detach();
}

bool CRaceItemEventQueueBase::Append(const RaceItemEvent& event)
{
    void* block = m_pool.Alloc();
    if (block == nullptr)
        return false;
    Node* node = new (block) Node;
    node->event = event;
    // The tail's prev is overwritten last because it is still needed to reach the old last node.
    // In an empty list that is the head sentinel.
    node->prev = m_tail.prev;
    node->next = &m_tail;
    m_tail.prev->next = node;
    m_tail.prev = node;
    return true;
}

void CRaceItemEventQueueBase::DropOldest()
{
    if (IsEmpty())
        return;
    Node* node = m_head.next;
    m_head.next = node->next;
    node->next->prev = &m_head;
    // The node was built by placement new, so its destructor is called by hand before the block
    // returns to the pool.
    node->~Node();
    m_pool.Free(node);
}

void CRaceItemEventQueueBase::Clear()
{
    while (!IsEmpty())
        DropOldest();
}

void CreateRaceItemEvents()
{
    if (g_raceItemEvents == nullptr)
        g_raceItemEvents = NewInHeap<CRaceItemEvents>(kHeapGameResource);
}

void DestroyRaceItemEvents()
{
    DeleteInHeap(g_raceItemEvents);
    g_raceItemEvents = nullptr;
}

void CRaceItemEvents::Reset()
{
    // All four players are zeroed first, so those past the player limit or without a racer keep 0
    // after the copy below.
    for (int32_t n = 0; n < kPlayers; ++n) {
        m_queues[n].Clear();
        m_counter[n] = 0;
        m_itemType[n] = m_itemUses[n] = 0;
    }
    CCharacterManager* characters = CCharacterManager::Get();
    const int32_t players = characters != nullptr ? characters->GetMaxPlayers() : 0;
    for (int32_t n = 0; n < players && n < kPlayers; ++n)
        if (const CRacerResource* racer = GetRacerResource(StatusOfPlayer(n))) {
            m_counter[n] = racer->points;
            m_itemType[n] = racer->itemType;
            m_itemUses[n] = racer->itemUses;
        }
    panelsShown = 1;
}

void CRaceItemEvents::Update(float dt)
{
    if (g_cameraManager == nullptr)
        return;
    for (int32_t n = 0; n < kPlayers; ++n) {
        RaceItemEvent* event = m_queues[n].Oldest();
        if (event == nullptr)
            continue;
        float x = 0, y = 0;
        // The rise is tested before it grows. With dt 0.125 each update adds 12 pixels: the fourth
        // brings it to 48 and the fifth drops the event. Later events wait at rise 0, so pop-ups
        // of one player run one after another.
        if (event->rise < kRiseEnd && PopupPosition(event->player, &x, &y)) {
            event->rise += kRiseSpeed * dt;
            event->screenX = x;
            // The position is taken afresh from the racer each time, so the whole rise is
            // subtracted, not just this frame's part.
            event->screenY = y - event->rise;
        } else {
            m_queues[n].DropOldest();
        }
    }
}

bool CRaceItemEvents::PushGain(uint16_t player, int16_t change)
{
    if (player >= kPlayers || change == 0 || m_queues[player].GetCount() >= CRaceItemEventQueue::kCapacity)
        return false;
    RaceItemEvent event;
    if (!PopupPosition(player, &event.screenX, &event.screenY))
        return false;
    event.player = player;
    // The sign moves into positive: a change of -30 is queued as amount 30 with positive 0.
    event.amount = int16_t(std::abs(int32_t(change)));
    event.positive = change > 0 ? 1 : 0;
    return m_queues[player].Append(event);
}

bool CRaceItemEvents::Peek(uint16_t player, RaceItemEvent* out) const
{
    const RaceItemEvent* event = player < kPlayers ? m_queues[player].Oldest() : nullptr;
    if (event == nullptr || out == nullptr)
        return false;
    *out = *event;
    return true;
}

bool CRaceItemEvents::SetCounter(uint16_t player, int16_t value)
{
    if (player >= kPlayers)
        return false;
    m_counter[player] = value;
    return true;
}

uint16_t CRaceItemEvents::GetCounter(uint16_t player) const
{
    // The counter is stored signed and answered unsigned, so a stored -1 reads 65535.
    return player < kPlayers ? uint16_t(m_counter[player]) : 0;
}

bool CRaceItemEvents::SetItem(uint16_t player, int8_t type, int8_t uses)
{
    if (player >= kPlayers)
        return false;
    m_itemType[player] = type;
    m_itemUses[player] = uses;
    return true;
}

int8_t CRaceItemEvents::GetItemType(uint16_t player) const { return player < kPlayers ? m_itemType[player] : 0; }

int8_t CRaceItemEvents::GetItemUses(uint16_t player) const { return player < kPlayers ? m_itemUses[player] : 0; }

uint32_t CRaceItemEvents::GetQueuedCount(uint16_t player) const
{
    return player < kPlayers ? m_queues[player].GetCount() : 0;
}

void RaceSendTouch(int32_t player)
{
    // Only the total and the latest player are kept; a new touch overwrites the player before it.
    ++s_log.touches;
    s_log.lastTouch = player;
}

RaceNetEventLog& GetRaceNetEventLog() { return s_log; }
