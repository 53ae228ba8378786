/*
 * Loads event sets and runs their events for a quest or a village. Init comes before any set can
 * be added; each frame then updates timers, listed events and executors, and last drains the ring
 * of triggered events so that fresh triggers act in the same frame. Removing a set goes through
 * DestroySet, which clears the pointers that the ring and the executors hold to it. The quest
 * player adds a tally of enemies, the village player an entry sequence and sub-events.
 */
#include "event/EventPlayer.h"

#include "event/EventExecutor.h"
#include "event/EventFile.h"
#include "event/EventInstance.h"
#include "event/EventRegistry.h"
#include "event/EventSet.h"
#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "resource/ParamRowHelpers.h"
#include "world/Stage.h"

#include <cstdio>

CQuestEventPlayer* g_questEventPlayer = nullptr;
CVillageEventPlayer* g_villageEventPlayer = nullptr;

namespace {

// Null until SetExtraVillageEventTest installs a test; while it is null, no set is skipped.
ExtraVillageEventTest g_extraVillageEventTest = nullptr;

constexpr int32_t kEnemyParamKey = 3;
constexpr uint32_t kEnemyFamilyOffset = 20;
constexpr uint32_t kInteractionFlag = 893;
constexpr uint32_t kInteractionSeenFlag = 894;

}  // namespace

void SetExtraVillageEventTest(ExtraVillageEventTest test) { g_extraVillageEventTest = test; }

ExtraVillageEventTest GetExtraVillageEventTest() { return g_extraVillageEventTest; }

CEventPlayer::~CEventPlayer() { Shutdown(); }

bool CEventPlayer::Init()
{
    m_playerFlags = CEventFlagBank(m_playerFlagBytes, sizeof(m_playerFlagBytes));
    m_playerFlags.ClearAll();
    m_playerVariables = CEventVariableBank(m_playerVariableWords, kPlayerVariableCount);
    m_playerVariables.ClearAll();
    // Parts that already exist are kept, so Init can be called again; a failed Init leaves what it
    // made for Shutdown.
    if (m_timers == nullptr)
        m_timers = NewInHeap<CEventSlotPool>(kHeapGameResource);
    if (m_timers == nullptr)
        return false;
    if (!CreateRegistries())
        return false;
    m_listsMade = true;
    if (m_executors == nullptr)
        m_executors = NewInHeap<CEventExecutorPool>(kHeapGameResource);
    return m_executors != nullptr;
}

void CEventPlayer::Shutdown()
{
    if (m_listsMade) {
        // The sets go first, because DestroySet still needs the pool to stop the executors copied
        // from them.
        ClearLists();
        m_listsMade = false;
    }
    DestroyRegistries();
    DeleteInHeap(m_executors);
    m_executors = nullptr;
    DeleteInHeap(m_timers);
    m_timers = nullptr;
    m_ringHead = m_ringTail = m_ringCount = 0;
}

void CEventPlayer::Update(float dt)
{
    if (m_timers != nullptr)
        m_timers->Update(dt);
    UpdateEvents(dt);
    if (m_executors != nullptr)
        m_executors->Update(dt);
    // Each instance is updated at most once per drain; further entries (and
    // any beyond the local list) wait for their regular update, so events
    // that keep triggering each other cannot hold the frame.
    CEventInstance* drained[kDrainCapacity];
    uint32_t drainedCount = 0;
    while (m_ringCount != 0) {
        CEventInstance* instance = m_ring[m_ringHead];
        // Popped before the update, so whatever the event triggers lands behind it in the ring and
        // is handled by a later turn of this loop.
        PopTriggered();
        // DestroySet blanks entries instead of removing them, so a null entry still takes up a
        // place in the ring.
        if (instance == nullptr)
            continue;
        bool seen = false;
        for (uint32_t i = 0; i < drainedCount && !seen; ++i)
            seen = drained[i] == instance;
        if (seen || drainedCount == kDrainCapacity)
            continue;
        drained[drainedCount++] = instance;
        instance->Update(dt);
    }
    m_ringHead = m_ringTail = m_ringCount = 0;
}

void CQuestEventPlayer::Update(float dt)
{
    CEventPlayer::Update(dt);
    m_drain.Update(dt);
}

void CEventPlayer::UpdateEvents(float dt)
{
    for (uint32_t list = 0; list < kListCount; ++list) {
        // A set added while its list runs is updated from the next frame on.
        const uint32_t count = m_lists[list].Count();
        // The second bound ends the loop early when an event's action removes sets from the list.
        for (uint32_t i = 0; i < count && i < m_lists[list].Count(); ++i)
            m_lists[list][i]->Update(dt);
    }
}

void CEventPlayer::ClearLists()
{
    ClearList(0);
    ClearList(1);
}

void CEventPlayer::ClearList(uint32_t list)
{
    if (list >= kListCount)
        return;
    while (m_lists[list].Count() > 0) {
        const uint32_t last = m_lists[list].Count() - 1;
        CEventSet* set = m_lists[list][last];
        // Taken out of the list before it is destroyed, so no look-up can find a set that is half
        // gone.
        m_lists[list].EraseAt(last);
        DestroySet(set);
    }
}

CEventSet* CEventPlayer::AddEventSet(uint32_t list, int32_t group, CEventFileResource* file)
{
    if (list >= kListCount || !m_listsMade)
        return nullptr;
    if (m_lists[list].Count() >= kListCapacity)
        return nullptr;
    CEventSet* set = NewInHeap<CEventSet>(kHeapGameResource, this, file, group);
    if (set != nullptr)
        m_lists[list].PushBack(set);
    return set;
}

CEventSet* CEventPlayer::FindEventSet(uint32_t list, int32_t group) const
{
    if (list >= kListCount)
        return nullptr;
    for (uint32_t i = 0; i < m_lists[list].Count(); ++i) {
        if (m_lists[list][i]->GetGroup() == group)
            return m_lists[list][i];
    }
    return nullptr;
}

CEventSet* CEventPlayer::GetSetAt(uint32_t list, uint32_t index) const
{
    return list < kListCount && index < m_lists[list].Count() ? m_lists[list][index] : nullptr;
}

void CEventPlayer::RemoveEventSet(uint32_t list, int32_t group)
{
    if (list >= kListCount)
        return;
    CFixedVector<CEventSet*>& sets = m_lists[list];
    for (uint32_t i = 0; i < sets.Count(); ++i) {
        if (sets[i]->GetGroup() != group)
            continue;
        CEventSet* set = sets[i];
        sets.EraseAt(i);
        DestroySet(set);
        // Only the first set of this group goes, and the loop must end here because EraseAt has
        // changed the list it walks.
        return;
    }
}

void CEventPlayer::DestroySet(CEventSet* set)
{
    if (set == nullptr)
        return;
    // Covers the whole ring, not just the queued part: PopTriggered leaves old pointers behind,
    // and this loop reads through each one that is not null. It comes before the executors are
    // stopped because Stop clears their set, after which their entries would no longer match.
    for (uint32_t i = 0; i < kRingCapacity; ++i) {
        if (m_ring[i] != nullptr && m_ring[i]->GetSet() == set)
            m_ring[i] = nullptr;
    }
    if (m_executors != nullptr) {
        for (uint32_t slot = 0; slot < CEventExecutorPool::kCount; ++slot) {
            CEventExecutor& executor = m_executors->At(slot);
            // An active copy still points to the set and its record; Stop makes it forget both
            // before the set is freed.
            if (executor.IsActive() && executor.GetSet() == set)
                executor.Stop();
        }
    }
    DeleteInHeap(set);
}

CEventInstance* CEventPlayer::FindEvent(uint32_t list, int32_t group, int32_t number) const
{
    // Group 0 stands for group 1, so through TriggerEvent the ids 34 and 100034 name the same
    // event.
    const CEventSet* set = FindEventSet(list, group == 0 ? 1 : group);
    return set != nullptr ? set->FindEvent(number) : nullptr;
}

CEventInstance* CEventPlayer::TriggerEvent(int32_t eventId)
{
    CEventInstance* instance = FindEvent(0, eventId / 100000, eventId % 100000);
    if (instance != nullptr) {
        // Unless the event is running, this also queues it for the next drain. The origin is
        // replaced either way.
        instance->SetTrigger(2, 0, -1);
        instance->SetOrigin(2, 0, -1);
    }
    return instance;
}

bool CEventPlayer::IsOwnFileKind(const uint8_t* image, uint32_t size) const
{
    return CheckEventFile(image, size, GetKind()) == EvdCheck::kOk;
}

bool CEventPlayer::AcceptEventFile(const uint8_t* image, uint32_t size, const char* path) const
{
    const EvdCheck check = CheckEventFile(image, size, GetKind());
    if (check == EvdCheck::kOk)
        return true;
    std::fprintf(stderr, "event: file refused (%s): %s\n", EvdCheckText(check), path != nullptr ? path : "?");
    return false;
}

void CEventPlayer::PushTriggered(CEventInstance* instance)
{
    // A full ring drops the entry but not the trigger: SetTrigger has already stored it, and the
    // event sees it on its regular update.
    if (m_ringCount == kRingCapacity)
        return;
    m_ring[m_ringTail] = instance;
    m_ringTail = (m_ringTail + 1) % kRingCapacity;
    ++m_ringCount;
}

void CEventPlayer::PopTriggered()
{
    if (m_ringCount == 0)
        return;
    m_ringHead = (m_ringHead + 1) % kRingCapacity;
    --m_ringCount;
}

bool CEventPlayer::LoadFile(uint32_t list, const char* pathFormat, int32_t number)
{
    if (g_eventFileManager == nullptr)
        return false;
    char path[256];
    char key[256];
    std::snprintf(path, sizeof(path), pathFormat, number);
    std::snprintf(key, sizeof(key), "m%04d", number);
    CEventFileResource* file = g_eventFileManager->Acquire(this, path, key);
    if (file == nullptr)
        return false;
    CEventSet* set = AddEventSet(list, number, file);
    // Gives back the reference from Acquire whether or not a set was made.
    g_eventFileManager->Release(file);
    return set != nullptr;
}

// Shutdown is called here as well as in the base destructor, because by then virtual calls no
// longer reach this class and its DestroyRegistries would not run.
CQuestEventPlayer::~CQuestEventPlayer() { Shutdown(); }

bool CQuestEventPlayer::Load(int32_t mapNumber) { return LoadFile(0, "game:/event/quest/m%04d.evd", mapNumber); }

bool CQuestEventPlayer::CreateRegistries()
{
    uint32_t count = 0;
    if (m_actions == nullptr) {
        const EventCommandGroup* groups = QuestActionGroups(&count);
        m_actions = NewInHeap<CEventCommandRegistry>(kHeapGameResource, groups, count);
        if (m_actions == nullptr)
            return false;
        m_actions->Build();
    }
    if (m_conditions == nullptr) {
        const EventConditionGroup* groups = QuestConditionGroups(&count);
        m_conditions = NewInHeap<CEventConditionRegistry>(kHeapGameResource, groups, count);
        if (m_conditions == nullptr)
            return false;
        m_conditions->Build();
    }
    m_enemyCount = 0;
    return true;
}

void CQuestEventPlayer::DestroyRegistries()
{
    m_enemyCount = 0;
    if (m_conditions != nullptr) {
        m_conditions->Release();
        DeleteInHeap(m_conditions);
        m_conditions = nullptr;
    }
    if (m_actions != nullptr) {
        m_actions->Release();
        DeleteInHeap(m_actions);
        m_actions = nullptr;
    }
}

void CQuestEventPlayer::CountEnemy(int32_t enemyId)
{
    Tally(enemyId);
    // The HUD's target counter follows the defeats.
    if (const CStage* stage = CStage::Get())
        stage->ShowDefeatCount();
}

void CQuestEventPlayer::Tally(int32_t enemyId)
{
    uint32_t at = 0;
    // The entries stay sorted by id without duplicates: with 3 and 7 stored, id 5 stops at index
    // 1.
    while (at < m_enemyCount && m_enemies[at].id < enemyId)
        ++at;
    if (at < m_enemyCount && m_enemies[at].id == enemyId) {
        if (m_enemies[at].count < INT32_MAX)
            ++m_enemies[at].count;
        return;
    }
    // Once the table is full a new id is dropped, while ids already in it go on counting above.
    if (m_enemyCount == kEnemyCapacity)
        return;
    // Moves from the end backwards so that no entry is overwritten before it has been copied.
    for (uint32_t i = m_enemyCount; i > at; --i)
        m_enemies[i] = m_enemies[i - 1];
    m_enemies[at] = {enemyId, 1};
    ++m_enemyCount;
}

int32_t CQuestEventPlayer::GetEnemyCount(int32_t enemyId) const
{
    for (uint32_t i = 0; i < m_enemyCount; ++i) {
        if (m_enemies[i].id == enemyId)
            return m_enemies[i].count;
    }
    return 0;
}

int32_t CQuestEventPlayer::SumEnemyCountOfFamily(int16_t family) const
{
    uint32_t sum = 0;
    for (uint32_t i = 0; i < m_enemyCount; ++i) {
        const CParamRowView row = LookUpParamRow(kEnemyParamKey, uint32_t(m_enemies[i].id));
        // An id without a parameter row adds nothing. The sum is unsigned since several large
        // counts could overflow a signed int.
        if (row && row.S16(kEnemyFamilyOffset) == family)
            sum += uint32_t(m_enemies[i].count);
    }
    return static_cast<int32_t>(sum);
}

void CQuestEventPlayer::ReportEnemyCounts(void (*sink)(int32_t enemyId, int32_t count)) const
{
    if (sink == nullptr)
        return;
    // Goes in ascending id order, as Tally stores the entries.
    for (uint32_t i = 0; i < m_enemyCount; ++i)
        sink(m_enemies[i].id, m_enemies[i].count);
}

CVillageEventPlayer::~CVillageEventPlayer()
{
    Shutdown();
    m_clockHold.Release();
}

bool CVillageEventPlayer::Load(uint32_t list, int32_t mapNumber)
{
    return LoadFile(list, "game:/event/village/m%04d.evd", mapNumber);
}

void CVillageEventPlayer::Update(float dt)
{
    CEventPlayer::Update(dt);
    // Cleared after the events have run, so a request made between frames is visible to them for
    // one update.
    m_entryRequested = 0;
    m_leaveRequested = 0;
    // Moves the sequence by at most one phase per update. A request at phase 3 sets 4, and the
    // next two updates give 5 and 6; a phase not listed is left as it is.
    switch (m_phase) {
    case 1:
        m_phase = 2;
        break;
    case 4:
        m_phase = 5;
        break;
    case 5:
        m_phase = 6;
        break;
    case 8:
        m_phase = 9;
        break;
    case 9:
        m_phase = 10;
        break;
    default:
        break;
    }
}

void CVillageEventPlayer::UpdateEvents(float dt)
{
    if (m_skipListedFiles == 0 || g_extraVillageEventTest == nullptr) {
        CEventPlayer::UpdateEvents(dt);
    } else {
        for (uint32_t list = 0; list < kListCount; ++list) {
            const uint32_t count = GetSetCount(list);
            for (uint32_t i = 0; i < count; ++i) {
                CEventSet* set = GetSetAt(list, i);
                // GetSetAt gives null once an update has shortened the list. Sets whose group the
                // test accepts are left out of this pass.
                if (set != nullptr && !g_extraVillageEventTest(set->GetGroup()))
                    set->Update(dt);
            }
        }
    }
    // The skip lasts for a single pass and has to be asked for again before the next one.
    m_skipListedFiles = 0;
}

void CVillageEventPlayer::RequestEntry()
{
    m_entryRequested = 1;
    // Advances only from phases 0, 3 and 7, so a repeated request while a sequence is under way
    // changes no phase.
    if (m_phase == 0)
        m_phase = 1;
    else if (m_phase == 3)
        m_phase = 4;
    else if (m_phase == 7)
        m_phase = 8;
}

bool CVillageEventPlayer::CreateRegistries()
{
    if (m_triggerFlags == nullptr)
        m_triggerFlags = NewInHeap<CTriggerFlagAccess>(kHeapGameResource);
    if (m_triggerVariables == nullptr)
        m_triggerVariables = NewInHeap<CTriggerVariableAccess>(kHeapGameResource);
    if (m_triggerFlags == nullptr || m_triggerVariables == nullptr)
        return false;
    uint32_t count = 0;
    if (m_actions == nullptr) {
        const EventCommandGroup* groups = VillageActionGroups(&count);
        m_actions = NewInHeap<CEventCommandRegistry>(kHeapGameResource, groups, count);
        if (m_actions == nullptr)
            return false;
        m_actions->Build();
    }
    if (m_conditions == nullptr) {
        const EventConditionGroup* groups = VillageConditionGroups(&count);
        m_conditions = NewInHeap<CEventConditionRegistry>(kHeapGameResource, groups, count);
        if (m_conditions == nullptr)
            return false;
        m_conditions->Build();
    }
    return true;
}

void CVillageEventPlayer::DestroyRegistries()
{
    if (m_conditions != nullptr) {
        m_conditions->Release();
        DeleteInHeap(m_conditions);
        m_conditions = nullptr;
    }
    if (m_actions != nullptr) {
        m_actions->Release();
        DeleteInHeap(m_actions);
        m_actions = nullptr;
    }
    DeleteInHeap(m_triggerVariables);
    m_triggerVariables = nullptr;
    DeleteInHeap(m_triggerFlags);
    m_triggerFlags = nullptr;
}

void CVillageEventPlayer::RunSubEvent(int32_t group, int32_t number, CEventInstance* starting, const EvdArgs& block)
{
    CEventExecutorPool* pool = GetExecutorPool();
    if (starting == nullptr || pool == nullptr)
        return;
    // One sub-event at a time for each starting event: while its last executor is active, a new
    // request is ignored. Once that one is done, the handle no longer resolves.
    if (pool->Resolve(starting->GetLastExecutor()) != nullptr)
        return;
    CEventInstance* event = FindEvent(0, group, number);
    if (event == nullptr)
        return;
    const int32_t handle = pool->Start(event);
    CEventExecutor* executor = handle != -1 ? pool->Resolve(handle) : nullptr;
    if (executor == nullptr)
        return;
    // Start clears the parameters and copies the source's trigger and origin, so the block,
    // trigger and origin must be set after it.
    executor->SetParameterBlock(block);
    executor->SetTrigger(1, starting->GetNumber(), -1);
    executor->SetOrigin(1, starting->GetNumber(), starting->GetOriginValue());
    // Stored before the first update, since that can run actions; starting is not touched
    // afterwards.
    starting->SetLastExecutor(handle);
    // A zero time step lets the sub-event begin at once without adding to its elapsed time.
    executor->Update(0.0f);
}

void CVillageEventPlayer::MarkInteraction(uint8_t value)
{
    CGameData* data = GetGameData();
    CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    if (village == nullptr)
        return;
    // A value of 0 clears flag 893 but leaves 894 alone, so 894 still tells that an interaction
    // was marked earlier.
    village->GetProgress().GetFlags().Set(kInteractionFlag, value != 0);
    if (value != 0)
        village->GetProgress().GetFlags().Set(kInteractionSeenFlag, true);
}

namespace {

template <typename T>
T* CreatePlayer(T*& global)
{
    // A second call returns the existing player. Creation does not call Init, which the caller
    // still has to do.
    if (global == nullptr)
        global = NewInHeap<T>(kHeapGameResource);
    return global;
}

template <typename T>
void DestroyPlayer(T*& global)
{
    T* player = global;
    // The global is cleared first, so code that runs during destruction finds no player instead of
    // a dying one.
    global = nullptr;
    DeleteInHeap(player);
}

}  // namespace

CQuestEventPlayer* CreateQuestEventPlayer() { return CreatePlayer(g_questEventPlayer); }
void DestroyQuestEventPlayer() { DestroyPlayer(g_questEventPlayer); }
CVillageEventPlayer* CreateVillageEventPlayer() { return CreatePlayer(g_villageEventPlayer); }
void DestroyVillageEventPlayer() { DestroyPlayer(g_villageEventPlayer); }
