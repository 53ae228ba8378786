/*
 * Compares four hand-kept lists of group and id pairs with the action and condition registries of
 * the quest and village event players, in both directions. The single test boots the game data,
 * makes both players through the fixture and passes each list with its registry to ExpectComplete.
 * That function gathers the differences as text and compares them with the known gaps, so one
 * failure names them together. Adding or removing a handler means changing the matching row here,
 * and a new group also changes the row counts at the end of the test.
 */
#include "EventTestSupport.h"
#include "event/EventRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using eventtest::EventTest;

// Every (group, id) that the command and condition tables of the event
// scripts list, by registry, with the ids the tables name as always true or
// always false. A group with no ids is registered empty.
struct GroupIds
{
    // Indexes a 256-entry vector in ExpectComplete, so it must stay below 256. Give a group one
    // row only: if its ids were split over two rows, each row would report the other's ids as
    // unlisted.
    uint32_t group;
    // Missing ids are reported in this order, so a gap list has to follow the order of the rows
    // and of the ids within them.
    std::vector<uint32_t> ids;
};

// Checked without a gap list, so each id here needs a handler for the test to pass.
const std::vector<GroupIds> kQuestActions = {
    {1, {1, 2, 3, 4, 5, 6, 11, 12, 13, 16, 17, 21, 22, 23, 31, 32, 33, 34, 41, 42, 43, 44, 45, 46, 51}},
    {2, {1}},
    {3, {1, 2, 3, 6, 7, 11, 30}},
    {4, {1, 2, 3, 4, 5, 6, 7, 8}},
    {11, {1, 2, 11, 12, 13}},
    {12, {1, 2}},
    {13, {1, 2, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 30, 31}},
    {21, {1, 11, 12, 13, 14}},
    {22, {1, 11, 21, 31, 32, 41, 42, 43}},
    {23, {1, 2}},
    {51, {1}},
    {121, {1, 2}},
};

// Group 43 has an empty row: the registry must still return a table for it, and that table must
// hold no handler.
const std::vector<GroupIds> kVillageActions = {
    {1, {1, 2, 5, 11, 12, 14, 100, 101, 102, 103, 104}},
    {2, {1}},
    {3, {1, 2, 3, 6, 7, 11, 30}},
    {4, {1, 2, 3, 4, 5, 6, 7, 8}},
    {5, {1, 2, 3, 5, 6}},
    {6, {1, 2, 3, 5, 6, 10, 20, 21, 50, 90, 99, 100, 110, 120, 125}},
    {7, {1, 2, 3, 6, 7, 8, 20, 21, 22, 25, 26, 30, 35, 40, 41, 100}},
    {8, {1, 2, 5, 6, 7, 10, 11, 16}},
    {9, {1, 2, 3}},
    {10, {1, 2, 3, 4, 5}},
    {11, {1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 13, 14, 15, 16, 20, 21, 22, 23, 29, 30, 31, 32, 33, 40,
          45, 46, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71,
          72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 100}},
    {12, {1, 2, 3, 4, 5, 6, 7, 20}},
    {13, {1, 2, 3, 10, 11, 20, 21, 30, 31, 32, 33, 35, 36, 40, 41}},
    {15, {1, 2, 3, 4, 10, 11, 20, 25}},
    {16, {1, 2}},
    {17, {1, 2, 3, 4, 10, 15}},
    {18, {1, 2, 3, 10, 11, 12, 15, 20, 21}},
    {19, {1, 2}},
    {20, {1, 2, 3, 4, 5, 6, 7, 8, 30, 31, 32}},
    {21, {1, 2, 10, 11, 20}},
    {22, {10, 11, 20}},
    {25, {1, 2, 3, 4, 5, 11, 12, 13, 14, 50, 51, 52, 53, 55}},
    {26, {1, 2, 3, 4, 5, 6, 7, 10, 12, 13, 14, 17, 18, 19, 20, 21, 30, 31, 32}},
    {29, {1, 2, 3, 4}},
    {30, {1,  2,  3,  4,  5,  6,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 30, 31,
          32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51}},
    {32, {1, 2, 10, 11, 12, 20, 21, 22, 30, 31, 32, 35, 36}},
    {33, {1}},
    {34, {1, 2}},
    {35, {1, 10, 11, 15, 20, 21, 25, 26, 30}},
    {36, {1}},
    {37, {1}},
    {38, {1, 2}},
    {39, {1}},
    {40, {1, 2, 3}},
    {41, {1, 2, 3, 4, 5, 10}},
    {42, {1, 2, 3, 4}},
    {43, {}},
    {50, {1, 2, 3}},
    {51, {1, 2, 3}},
    {52, {1, 2}},
    {59, {1, 2, 3, 4}},
    {60, {1, 2, 3, 11, 12, 21, 31, 41, 42, 45}},
    {72, {1}},
    {73, {1}},
    {74, {1}},
    {76, {10, 11}},
    {77, {2, 20, 21, 22, 25, 120}},
    {81, {20, 21}},
    {83, {1, 35}},
    {87, {1, 2, 3, 4, 10, 11, 15, 16}},
    {88, {1, 2, 3, 20}},
    {90, {1, 2}},
    {95, {1, 2}},
    {96, {2, 3, 4, 5}},
    {120, {1, 2}},
    {130, {1, 2, 10, 11, 15, 20, 21, 25, 26, 30, 40, 41, 50, 51, 52}},
    {131, {1, 2, 50, 51, 52}},
    {132, {1, 2, 50, 51, 52}},
    {133, {1, 2, 50, 51, 52}},
    {134, {1, 2, 50, 51, 52, 100}},
    {135, {1, 50}},
    {136, {1, 2}},
    {137, {1, 2, 50}},
    {138, {1, 2, 3}},
    {139, {1, 2, 3}},
    {140, {1}},
};

const std::vector<GroupIds> kQuestConditions = {
    {1, {1, 11, 12, 13, 16, 17, 21, 31, 32, 33, 34, 41, 42, 43, 44, 45}},
    {2, {1}},
    {3, {1, 2}},
    {4, {1, 2, 3, 6, 7, 8, 9, 10}},
    {11, {1, 11, 21, 31}},
    {12, {1}},
    {21, {10, 11, 20, 22, 23, 24}},
    {22, {1, 2, 11, 21, 31, 41}},
    {51, {1}},
    {121, {1, 2, 3}},
};

// The groups need not match those of the village actions: 100 has conditions but no actions, and
// 12 has actions but no conditions.
const std::vector<GroupIds> kVillageConditions = {
    {1, {5, 10, 100}},
    {2, {1}},
    {3, {1, 2}},
    {4, {1, 2, 3, 6, 7, 8, 9, 10}},
    {5, {1}},
    {6, {1, 4, 5, 6, 10, 11, 20, 21, 22, 23}},
    {7, {1, 2, 3, 4, 10, 20, 50}},
    {8, {1, 2, 10, 20}},
    {9, {1, 2, 3, 4}},
    {10, {3, 4, 5, 10, 11, 12}},
    {11, {1,  2,  3,  5,  6,  7,  8,  10, 11, 12, 13,  20,  25,  30,  50,  70, 80,
          90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103, 104, 110}},
    {13, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 21, 30, 31, 32, 33, 34, 35}},
    {15, {1, 2}},
    {17, {1}},
    {18, {1, 2, 3, 4, 11, 20, 21, 25, 50, 51}},
    {19, {1}},
    {20, {1, 2, 3, 4, 10, 30, 31, 32, 40}},
    {25, {1, 2, 10}},
    {26, {1, 2, 3}},
    {30, {2,  3,  4,  5,  6,  7,  16, 17, 18, 19, 20, 21, 30, 31, 32, 33, 34,
          35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 50, 60, 61, 62, 63}},
    {32, {1, 2, 10, 11, 20, 21, 22, 23, 30, 40, 41, 42, 43}},
    {33, {1, 2}},
    {34, {1, 2}},
    {35, {1, 2, 3}},
    {36, {1, 2}},
    {37, {1, 2, 3}},
    {38, {1, 2, 3, 4, 5}},
    {39, {1, 2, 3}},
    {40, {1, 2, 10}},
    {41, {1}},
    {42, {1, 2, 3}},
    {74, {2}},
    {87, {1}},
    {100, {1, 2, 3}},
    {130, {1, 2, 3, 4, 5}},
    {131, {1, 3, 4, 5}},
    {132, {1, 3, 4, 5}},
    {133, {1, 3, 4, 5}},
    {134, {1, 2, 3, 4, 5}},
    {135, {1, 2}},
    {136, {1, 2}},
    {137, {1, 2}},
    {138, {1}},
    {139, {1}},
};

// Listed ids still without a handler: what they read or write has no place
// in the village data or the characters. A handler added for one of them
// fails this test until it leaves the list.
const std::vector<std::string> kVillageActionGaps = {"11.76", "11.90", "32.2", "32.35", "32.36"};
// An entry is the group, a dot and the id in decimal, the same text ExpectComplete builds, so
// 20.40 is id 40 of group 20.
const std::vector<std::string> kVillageConditionGaps = {"20.40"};

std::string Joined(const std::vector<std::string>& ids)
{
    std::string text;
    for (const std::string& id : ids)
        text += " " + id;
    return text;
}

// The listed groups are exactly the registry's groups, each listed id has a
// handler but the known gaps, and no id outside the lists has one; names
// every difference at once.
template <typename Registry, typename Lookup>
void ExpectComplete(const char* name, const Registry* registry, const std::vector<GroupIds>& groups, Lookup has,
                    const std::vector<std::string>& gaps = {})
{
    // A null registry ends only this call, so the caller still goes on to the other registries.
    ASSERT_NE(registry, nullptr) << name;
    std::vector<bool> listed(256, false);
    std::string missing, unlisted;
    for (const GroupIds& entry : groups) {
        listed[entry.group] = true;
        const auto* table = registry->GetTable(entry.group);
        // Without a table there is nothing to ask about single ids, so the whole group is noted
        // once, as in " 43.*", and its ids are skipped.
        if (table == nullptr) {
            missing += " " + std::to_string(entry.group) + ".*";
            continue;
        }
        for (uint32_t id : entry.ids)
            if (!has(*table, id))
                missing += " " + std::to_string(entry.group) + "." + std::to_string(id);
        // The reverse direction walks the full id range instead of the row. If group 2 had
        // handlers for 1 and 5 while its row lists only 1, this would add " 2.5". The same bound
        // serves the condition tables.
        for (uint32_t id = 0; id < CEventCommandTable::kCount; ++id)
            if (has(*table, id) && std::find(entry.ids.begin(), entry.ids.end(), id) == entry.ids.end())
                unlisted += " " + std::to_string(entry.group) + "." + std::to_string(id);
    }
    // Equality makes the gap list strict both ways: a new hole adds text to the left side, and a
    // filled gap removes text from it.
    EXPECT_EQ(missing, Joined(gaps)) << name << " lacks handlers";
    EXPECT_EQ(unlisted, "") << name << " has handlers the tables do not list";
    // The loop above visits listed groups only, so this pass is what catches a registered group
    // that has no row. Group 14 is in none of the lists, for example, so GetTable(14) must return
    // null.
    for (uint32_t group = 0; group < 256; ++group)
        EXPECT_EQ(registry->GetTable(group) != nullptr, listed[group]) << name << " group " << group;
}

class EventTablesTest : public EventTest
{};

TEST_F(EventTablesTest, EveryListedCommandAndConditionHasAHandler)
{
    BootGameData();
    CVillageEventPlayer& village = Village();
    CQuestEventPlayer& quest = Quest();
    // Action tables are asked with Get and condition tables with GetTest; wrapping both calls in
    // lambdas lets one template check either kind.
    const auto action = [](const CEventCommandTable& t, uint32_t id) { return t.Get(id) != nullptr; };
    const auto test = [](const CEventConditionTable& t, uint32_t id) { return t.GetTest(id) != nullptr; };
    ExpectComplete("quest actions", quest.GetActionRegistry(), kQuestActions, action);
    ExpectComplete("village actions", village.GetActionRegistry(), kVillageActions, action, kVillageActionGaps);
    ExpectComplete("quest conditions", quest.GetConditionRegistry(), kQuestConditions, test);
    ExpectComplete("village conditions", village.GetConditionRegistry(), kVillageConditions, test,
                   kVillageConditionGaps);
    // These counts pin the lists themselves: a row dropped here together with its table in the
    // registry would otherwise go unnoticed.
    EXPECT_EQ(kQuestActions.size(), 12u);
    EXPECT_EQ(kVillageActions.size(), 66u);
    EXPECT_EQ(kQuestConditions.size(), 10u);
    EXPECT_EQ(kVillageConditions.size(), 44u);
}

}  // namespace
