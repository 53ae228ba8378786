#pragma once

#include "event/EventFile.h"

#include <cstdint>

class CEventInstance;

// Every action handler and condition test takes the record being run, its
// argument block and the event instance. A test's low 8 bits are its truth.
using EventActionHandler = void (*)(const EvdStepRecord* step, const EvdArgs& args, CEventInstance* event);
using EventConditionTest = int32_t (*)(const EvdConditionRecord* condition, const EvdArgs& args, CEventInstance* event);
using EventConditionHook = void (*)(const EvdConditionRecord* condition, const EvdArgs& args, CEventInstance* event);

// The handlers of one action group, by command id 0..127.
class CEventCommandTable
{
public:
    static constexpr uint32_t kCount = 128;
    void Clear();
    // Ids of 128 or more are ignored.
    void Set(uint32_t id, EventActionHandler handler);
    EventActionHandler Get(uint32_t id) const { return id < kCount ? m_handlers[id] : nullptr; }

private:
    EventActionHandler m_handlers[kCount] = {};
};

// The start hooks and tests of one condition group, by command id 0..127.
// No group sets a hook; the row is kept so the start pass has its shape.
class CEventConditionTable
{
public:
    static constexpr uint32_t kCount = 128;
    void Clear();
    void SetTest(uint32_t id, EventConditionTest test);
    EventConditionTest GetTest(uint32_t id) const { return id < kCount ? m_tests[id] : nullptr; }
    EventConditionHook GetHook(uint32_t id) const { return id < kCount ? m_hooks[id] : nullptr; }

private:
    EventConditionHook m_hooks[kCount] = {};
    EventConditionTest m_tests[kCount] = {};
};

using EventCommandFiller = void (*)(CEventCommandTable& table);
using EventConditionFiller = void (*)(CEventConditionTable& table);

// A group number and its filler; a group with a null filler (or a number
// past the registry) is not registered.
struct EventCommandGroup
{
    uint32_t group;
    EventCommandFiller filler;
};
struct EventConditionGroup
{
    uint32_t group;
    EventConditionFiller filler;
};

// The tables of up to 256 action groups. Build allocates each listed group's
// table from the game-resource heap and fills it (a failed allocation leaves
// the slot null); Release deletes them. The destructor deletes nothing.
class CEventCommandRegistry
{
public:
    static constexpr uint32_t kGroupCount = 256;
    CEventCommandRegistry(const EventCommandGroup* groups, uint32_t count) : m_groups(groups), m_groupCount(count) {}
    CEventCommandRegistry(const CEventCommandRegistry&) = delete;
    CEventCommandRegistry& operator=(const CEventCommandRegistry&) = delete;

    void Build();
    void Release();
    CEventCommandTable* GetTable(uint32_t group) const { return group < kGroupCount ? m_tables[group] : nullptr; }

private:
    const EventCommandGroup* m_groups;
    uint32_t m_groupCount;
    CEventCommandTable* m_tables[kGroupCount] = {};
};

class CEventConditionRegistry
{
public:
    static constexpr uint32_t kGroupCount = 256;
    CEventConditionRegistry(const EventConditionGroup* groups, uint32_t count) : m_groups(groups), m_groupCount(count)
    {
    }
    CEventConditionRegistry(const CEventConditionRegistry&) = delete;
    CEventConditionRegistry& operator=(const CEventConditionRegistry&) = delete;

    void Build();
    void Release();
    CEventConditionTable* GetTable(uint32_t group) const { return group < kGroupCount ? m_tables[group] : nullptr; }

private:
    const EventConditionGroup* m_groups;
    uint32_t m_groupCount;
    CEventConditionTable* m_tables[kGroupCount] = {};
};

// The group lists of the four registries, every group with its filler.
const EventCommandGroup* QuestActionGroups(uint32_t* count);
const EventCommandGroup* VillageActionGroups(uint32_t* count);
const EventConditionGroup* QuestConditionGroups(uint32_t* count);
const EventConditionGroup* VillageConditionGroups(uint32_t* count);

// Runs the action of the event's current step; nothing for anything missing.
void DispatchEventAction(const CEventCommandRegistry* registry, CEventInstance* event);
// Calls the start hook of each of the current step's first nine conditions.
void RunConditionStartHooks(const CEventConditionRegistry* registry, CEventInstance* event);
// False without a current step; true for a step without conditions; else the
// first nine conditions, each tested once in order (a missing group or test
// is false even negated), combined by the step's logic kind.
bool EvaluateEventCondition(const CEventConditionRegistry* registry, CEventInstance* event);
bool CombineConditionResults(uint16_t kind, const uint8_t results[kEvdMaxConditions]);
// Whether kind can pass at all with present conditions all true (count of
// them): false for 0, 5..10, above 20, and 4 / 20 short of their three / six.
bool CanLogicKindPass(uint16_t kind, uint32_t conditionCount);
