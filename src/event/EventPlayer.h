#pragma once

#include "event/EventBanks.h"
#include "event/EventFile.h"
#include "event/EventSlot.h"
#include "event/QuestGauge.h"
#include "foundation/memory/FixedVector.h"
#include "resource/EventFileManager.h"
#include "village/VillageClock.h"

#include <cstdint>

class CEventCommandRegistry;
class CEventConditionRegistry;
class CEventExecutorPool;
class CEventFileResource;
class CEventInstance;
class CEventSet;

// Owns the loaded event sets of one kind of scene (two lists, each at most
// 64 sets in load order) and runs their events every frame; holds the scope-1
// banks, 16 timers, 64 sub-event executors and the ring of events triggered
// during the frame. Created in the game-resource heap; Init before any load,
// Shutdown before destruction.
class CEventPlayer : public CEventFileOwner
{
public:
    static constexpr uint32_t kListCount = 2;
    static constexpr uint32_t kListCapacity = 64;
    static constexpr uint32_t kRingCapacity = 64;
    static constexpr uint32_t kDrainCapacity = 128;
    static constexpr uint32_t kPlayerFlagCount = 256;
    static constexpr uint32_t kPlayerVariableCount = 256;

    CEventPlayer() = default;
    virtual ~CEventPlayer();
    CEventPlayer(const CEventPlayer&) = delete;
    CEventPlayer& operator=(const CEventPlayer&) = delete;

    // Banks, timers, registries, lists and executors; false when a heap
    // allocation failed (what was made is kept for Shutdown).
    bool Init();
    void Shutdown();

    // Timers, events, executors, then the drain of the trigger ring.
    virtual void Update(float dt);
    // Every set of list 0, then of list 1, in load order.
    virtual void UpdateEvents(float dt);
    virtual uint32_t GetKind() const = 0;
    virtual CEventCommandRegistry* GetActionRegistry() const { return nullptr; }
    virtual CEventConditionRegistry* GetConditionRegistry() const { return nullptr; }
    virtual const CTriggerFlagAccess* GetTriggerFlagAccess() const { return nullptr; }
    virtual const CTriggerVariableAccess* GetTriggerVariableAccess() const { return nullptr; }
    CEventExecutorPool* GetExecutorPool() const { return m_executors; }

    void ClearLists();
    void ClearList(uint32_t list);
    // The new set, appended to the list; null for a list of 2 or more, a
    // full list (the set is not kept) or an exhausted heap.
    CEventSet* AddEventSet(uint32_t list, int32_t group, CEventFileResource* file);
    CEventSet* FindEventSet(uint32_t list, int32_t group) const;
    // The first set of that group; nothing when none.
    void RemoveEventSet(uint32_t list, int32_t group);
    uint32_t GetSetCount(uint32_t list) const { return list < kListCount ? m_lists[list].Count() : 0; }
    CEventSet* GetSetAt(uint32_t list, uint32_t index) const;
    // Group 0 is taken as 1.
    CEventInstance* FindEvent(uint32_t list, int32_t group, int32_t number) const;
    // Event id = group * 100000 + number of list 0; triggered and given the
    // origin (2, 0, -1).
    CEventInstance* TriggerEvent(int32_t eventId);

    // The load-time tests of an event file: header, kind digit, event table.
    bool IsOwnFileKind(const uint8_t* image, uint32_t size) const;
    bool AcceptEventFile(const uint8_t* image, uint32_t size, const char* path) const override;

    // The trigger ring: a push onto a full ring is dropped.
    void PushTriggered(CEventInstance* instance);
    void PopTriggered();
    uint32_t GetTriggeredCount() const { return m_ringCount; }

    const CEventFlagBank& GetPlayerFlags() const { return m_playerFlags; }
    const CEventVariableBank& GetPlayerVariables() const { return m_playerVariables; }
    const CGameFlagAccess& GetGameFlagAccess() const { return m_gameFlags; }
    const CGameVariableAccess& GetGameVariableAccess() const { return m_gameVariables; }
    CEventSlotPool* GetTimers() const { return m_timers; }

protected:
    virtual bool CreateRegistries() { return true; }
    virtual void DestroyRegistries() {}
    // Loads pathFormat's file of number (key "m%04d") into list; false when
    // no set came of it.
    bool LoadFile(uint32_t list, const char* pathFormat, int32_t number);

private:
    // Drops the ring entries and stops the executors that reach into set,
    // then destroys it.
    void DestroySet(CEventSet* set);

    CInlineFixedVector<CEventSet*, kListCapacity> m_lists[kListCount];
    bool m_listsMade = false;
    CEventExecutorPool* m_executors = nullptr;
    CGameFlagAccess m_gameFlags;
    uint8_t m_playerFlagBytes[kPlayerFlagCount / 8] = {};
    CEventFlagBank m_playerFlags;
    CGameVariableAccess m_gameVariables;
    int32_t m_playerVariableWords[kPlayerVariableCount] = {};
    CEventVariableBank m_playerVariables;
    CEventSlotPool* m_timers = nullptr;
    uint32_t m_ringHead = 0;
    uint32_t m_ringTail = 0;
    uint32_t m_ringCount = 0;
    CEventInstance* m_ring[kRingCapacity] = {};
};

// The quest field's player (kind 130).
class CQuestEventPlayer final : public CEventPlayer
{
public:
    static constexpr uint32_t kKind = 130;
    static constexpr uint32_t kEnemyCapacity = 32;

    ~CQuestEventPlayer() override;
    // The events, then the gauge's drain.
    void Update(float dt) override;
    uint32_t GetKind() const override { return kKind; }
    CEventCommandRegistry* GetActionRegistry() const override { return m_actions; }
    CEventConditionRegistry* GetConditionRegistry() const override { return m_conditions; }

    // "game:/event/quest/m%04d.evd" into list 0.
    bool Load(int32_t mapNumber);

    // The enemy tally: sorted by enemy id, at most 32 ids (new ones beyond
    // are dropped). Each count refreshes the stage's enemy-goal display.
    void CountEnemy(int32_t enemyId);
    int32_t GetEnemyCount(int32_t enemyId) const;
    // Sum over the tallied enemies whose EnemyParam row (table 3) holds
    // family as its s16 at 20.
    int32_t SumEnemyCountOfFamily(int16_t family) const;
    uint32_t GetEnemyKindCount() const { return m_enemyCount; }
    // Hands every pair, in order, to sink (the game data's enemy record).
    void ReportEnemyCounts(void (*sink)(int32_t enemyId, int32_t count)) const;

    void SetMapHolder(void* holder) { m_mapHolder = holder; }
    void* GetMapHolder() const { return m_mapHolder; }
    void SetRetreatRequest(bool on) { m_retreatRequest = on ? 1 : 0; }
    bool IsRetreatRequested() const { return m_retreatRequest != 0; }
    CQuestGaugeDrain& GetDrain() { return m_drain; }

protected:
    bool CreateRegistries() override;
    void DestroyRegistries() override;

private:
    struct EnemyPair
    {
        int32_t id;
        int32_t count;
    };

    void Tally(int32_t enemyId);

    CEventCommandRegistry* m_actions = nullptr;
    CEventConditionRegistry* m_conditions = nullptr;
    void* m_mapHolder = nullptr;
    EnemyPair m_enemies[kEnemyCapacity] = {};
    uint32_t m_enemyCount = 0;
    uint8_t m_retreatRequest = 0;
    CQuestGaugeDrain m_drain;
};

// The village's player (kind 300): one from the game master's start of a
// game to its end, made anew when the village comes back from a quest field
// or a race.
class CVillageEventPlayer final : public CEventPlayer
{
public:
    static constexpr uint32_t kKind = 300;
    static constexpr int32_t kCommonEventGroup = 3000;

    ~CVillageEventPlayer() override;
    void Update(float dt) override;
    void UpdateEvents(float dt) override;
    uint32_t GetKind() const override { return kKind; }
    CEventCommandRegistry* GetActionRegistry() const override { return m_actions; }
    CEventConditionRegistry* GetConditionRegistry() const override { return m_conditions; }
    const CTriggerFlagAccess* GetTriggerFlagAccess() const override { return m_triggerFlags; }
    const CTriggerVariableAccess* GetTriggerVariableAccess() const override { return m_triggerVariables; }

    // "game:/event/village/m%04d.evd" into list; false without a set (no
    // event file manager, no file, a refused file, a full list).
    bool Load(uint32_t list, int32_t mapNumber);

    // Phase 0 -> 1, 3 -> 4, 7 -> 8; the entry request holds for the frame.
    void RequestEntry();
    void RequestLeave() { m_leaveRequested = 1; }
    bool IsEntryRequested() const { return m_entryRequested != 0; }
    bool IsLeaveRequested() const { return m_leaveRequested != 0; }
    int32_t GetPhase() const { return m_phase; }
    void SetPhase(int32_t phase) { m_phase = phase; }
    uint8_t GetSecondPass() const { return m_secondPass; }
    void SetSecondPass(uint8_t value) { m_secondPass = value; }
    // The next UpdateEvents passes over the sets of the day's extra groups.
    void SetSkipListedFiles(bool on) { m_skipListedFiles = on ? 1 : 0; }
    bool IsItemFit() const { return m_itemFit != 0; }
    void SetItemFit(bool fit) { m_itemFit = fit ? 1 : 0; }
    bool IsTalkEnabled() const { return m_talkEnabled != 0; }
    void SetTalkEnabled(bool on) { m_talkEnabled = on ? 1 : 0; }
    // The marks over the cats show only while it is on. On by default: no
    // village command of the event tables names the action that sets it.
    bool IsMarksOn() const { return m_marksSwitch != 0; }
    void SetCurrentMap(void* map) { m_currentMap = map; }
    void* GetCurrentMap() const { return m_currentMap; }

    // Runs event (group, number) of list 0 as a sub-event of starting: one at
    // a time per starting event, the block as its parameters, started at
    // once with dt 0.
    void RunSubEvent(int32_t group, int32_t number, CEventInstance* starting, const EvdArgs& block);
    void HoldClock() { m_clockHold.Acquire(); }
    void ReleaseClock() { m_clockHold.Release(); }
    bool IsClockHeld() const { return m_clockHold.IsHeld(); }
    // Village flags 893 (value) and, for a nonzero value, 894.
    void MarkInteraction(uint8_t value);
    void OnDayChange(uint8_t) {}

protected:
    bool CreateRegistries() override;
    void DestroyRegistries() override;

private:
    CEventCommandRegistry* m_actions = nullptr;
    CEventConditionRegistry* m_conditions = nullptr;
    CTriggerFlagAccess* m_triggerFlags = nullptr;
    CTriggerVariableAccess* m_triggerVariables = nullptr;
    void* m_currentMap = nullptr;
    int32_t m_phase = 2;
    uint8_t m_entryRequested = 0;
    uint8_t m_leaveRequested = 0;
    uint8_t m_secondPass = 0;
    uint8_t m_skipListedFiles = 0;
    uint8_t m_itemFit = 1;
    uint8_t m_talkEnabled = 1;
    uint8_t m_marksSwitch = 1;
    CClockHold m_clockHold;
};

// The singletons (null while they do not exist). Create makes the player in
// the game-resource heap (nothing when one exists); the caller runs Init.
CQuestEventPlayer* CreateQuestEventPlayer();
void DestroyQuestEventPlayer();
CVillageEventPlayer* CreateVillageEventPlayer();
void DestroyVillageEventPlayer();
extern CQuestEventPlayer* g_questEventPlayer;
extern CVillageEventPlayer* g_villageEventPlayer;

// The day-change code's test whether a group is one of the day's extra
// village event files; installed by the game flow (none: no group is).
using ExtraVillageEventTest = bool (*)(int32_t group);
void SetExtraVillageEventTest(ExtraVillageEventTest test);
ExtraVillageEventTest GetExtraVillageEventTest();
