#include "InProcessGame.h"
#include "NewGameImage.h"
#include "app/flow/SceneRequests.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/records/MemberSelection.h"
#include "gamedata/records/PartyRecord.h"
#include "menu/UiSystem.h"
#include "saveslot/SaveSlotWriter.h"
#include "saveslot/SlotItems.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;

// The saved party 1 the slot holds (the player and cat 2140) and the cat
// the script takes into its slot 2.
constexpr int32_t kSaved[3] = {0, 2140, 9100};

// The cat the script cooks for in the skill kitchen (UI flag 52).
constexpr int32_t kCookedFor = 9100;

struct RoundWatch
{
    bool opened = false;
    uint64_t closedAt = 0;
    uint64_t requestedAt = 0;
    uint64_t clearedAt = 0;
    uint64_t kitchenAt = 0;
};
RoundWatch s_watch;

std::string Entries()
{
    std::string text;
    const CPartyStock& stock = GetGameData()->GetPartyRecord().GetStock();
    for (int32_t i = 0; i < CPartyStock::kEntryCount; ++i)
        text += std::to_string(stock.PartyEntryAt(i)->catId) + " ";
    return text;
}

std::string Milestones()
{
    return "departed at frame " + std::to_string(s_watch.closedAt) + ", field requested at " +
           std::to_string(s_watch.requestedAt) + ", clear screen at " + std::to_string(s_watch.clearedAt) +
           ", kitchen opened at " + std::to_string(s_watch.kitchenAt);
}

// Back home the skill kitchen opens on the member tabs' spot and cooks the
// fishing dish for Shiro: when it has closed, UI value 72 and the kitchen's
// last cat both name Shiro.
void WatchKitchen(uint64_t frame)
{
    if (s_watch.clearedAt == 0 && UiFlagGet(21) != 0)
        s_watch.clearedAt = frame;
    if (UiFlagGet(52) != 0) {
        if (s_watch.kitchenAt == 0)
            s_watch.kitchenAt = frame;
        return;
    }
    if (s_watch.kitchenAt != 0) {
        const CVillageData* village = GetGameData()->GetCurrentVillage();
        const int32_t last = village != nullptr ? village->GetKitchenRecord().GetLastCat() : -1;
        Verdict(s_watch.clearedAt != 0 && UiValueGet(72) == kCookedFor && last == kCookedFor,
                "UI value 72 is " + std::to_string(UiValueGet(72)) + " and the kitchen's last cat " +
                    std::to_string(last) + " when the kitchen closed; " + Milestones());
    }
    if (frame == 4090)
        Verdict(false, "the skill kitchen never closed: " + Milestones());
}

// quest_round_script.txt on the laid-out slot: the member screen opens from
// the board; when it has closed on the departure the party record holds
// saved party 1 in entries 0..11 and no cat in 12..23, UI value 51 is 0 and
// the saved parties are written back; the departure event then requests
// the quest field, which the party clears; then the kitchen.
void WatchRound(uint64_t frame)
{
    if (s_watch.requestedAt != 0) {
        WatchKitchen(frame);
        return;
    }
    if (UiFlagGet(48) != 0) {
        s_watch.opened = true;
        return;
    }
    if (s_watch.opened && s_watch.closedAt == 0) {
        s_watch.closedAt = frame;
        CGameData* data = GetGameData();
        const CPartyStock& stock = data->GetPartyRecord().GetStock();
        for (int32_t i = 0; i < CPartyStock::kEntryCount; ++i) {
            const int32_t expected = i < 3 ? kSaved[i] : -1;
            if (stock.PartyEntryAt(i)->catId != expected)
                Verdict(false, "the departure wrote party entries " + Entries());
            if (expected == -1 && !(*stock.PartyEntryAt(i) == PartyEntry()))
                Verdict(false, "party entry " + std::to_string(i) + " is not empty");
        }
        if (stock.PartyEntryAt(2)->workplace != 5 || (stock.PartyEntryAt(2)->pointBits & 0x3FFF) != 300)
            Verdict(false, "the taken cat's entry does not carry its job and points");
        if (UiValueGet(51) != 0)
            Verdict(false, "UI value 51 is " + std::to_string(UiValueGet(51)) + " after the departure");
        const CMemberSelection& saved = data->GetMemberSelection();
        for (int32_t j = 0; j < CMemberSelection::kSlotCount; ++j)
            if (saved.Get(0, j) != (j < 3 ? kSaved[j] : -1))
                Verdict(false,
                        "saved party 1's slot " + std::to_string(j) + " holds " + std::to_string(saved.Get(0, j)));
    }
    if (s_watch.closedAt != 0 && g_sceneRequests.questFieldRequest == 1001)
        s_watch.requestedAt = frame;
    if (s_watch.closedAt != 0 && frame > s_watch.closedAt + 120)
        Verdict(false, "no quest field request within 120 frames of the departure");
    if (frame == 1700)
        Verdict(false, s_watch.opened ? "the member screen never closed" : "the member screen never opened");
}

uint32_t ReadU32(const std::vector<uint8_t>& image, uint32_t at)
{
    return uint32_t(image[at]) | uint32_t(image[at + 1]) << 8 | uint32_t(image[at + 2]) << 16 |
           uint32_t(image[at + 3]) << 24;
}

saveslot::BytePatch Patch(uint32_t offset, std::vector<uint8_t> bytes) { return {offset, std::move(bytes)}; }
std::vector<uint8_t> Le(int64_t value, int32_t size)
{
    std::vector<uint8_t> bytes;
    for (int32_t i = 0; i < size; ++i)
        bytes.push_back(uint8_t(uint64_t(value) >> (8 * i)));
    return bytes;
}

// The slot QuestRound.cmake lays out: quest 1001 open, cats 9100..9102
// residents with jobs, points, experience and patterns, the kitchen's
// ingredient in pool 2, saved party 1 the player and cat 2140.
TEST(QuestRoundTest, DepartingFromTheMemberScreenWritesThePartyAndTheKitchenCooksForTheChosenCat)
{
    // The child is forked at the run with the slot laid out by this process,
    // which runs no thread of its own.
    GTEST_FLAG_SET(death_test_style, "fast");
    char pattern[] = "/tmp/lumitara-round-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const stdfs::path dir = pattern;
    saveslot::SlotSource slot;
    slot.image = ReadNewGameImage(1400);
    ASSERT_EQ(slot.image.size(), saveslot::kImageSize);
    slot.openQuests.push_back({1001, false});
    // Roster records of 192 bytes from 9,760: state +44, experience +40,
    // pattern value +36, job +47, job points from +128.
    const struct
    {
        int32_t id, job, points, experience, pattern;
    } cats[] = {{9100, 5, 300, 1000, 40}, {9101, 3, 120, 2500, 10}, {9102, 0, 800, 9999, 90}};
    for (const auto& cat : cats) {
        uint32_t at = 0;
        for (uint32_t i = 0; i < 300 && at == 0; ++i)
            if (ReadU32(slot.image, 9760 + 192 * i) == uint32_t(cat.id))
                at = 9760 + 192 * i;
        ASSERT_NE(at, 0u) << cat.id;
        slot.patches.push_back(Patch(at + 44, {3}));
        slot.patches.push_back(Patch(at + 47, {uint8_t(cat.job)}));
        slot.patches.push_back(Patch(at + 40, Le(cat.experience, 4)));
        slot.patches.push_back(Patch(at + 36, Le(cat.pattern, 4)));
        slot.patches.push_back(Patch(at + 128 + 2 * uint32_t(cat.job), Le(cat.points, 2)));
    }
    std::vector<uint8_t> party = Le(0, 2);
    const std::vector<uint8_t> second = Le(2140, 2);
    party.insert(party.end(), second.begin(), second.end());
    slot.patches.push_back(Patch(239308, party));
    std::string error;
    std::ifstream table(stdfs::path(LUMITARA_TEST_DATA_DIR) / ".." / "data" / "disc" / "Param" / "Resident" /
                        "ItemParam.param.txt");
    const std::string items((std::istreambuf_iterator<char>(table)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(saveslot::ApplyItems(slot.image, {{101, 3, 2}}, -1, items, error)) << error;
    const std::string stick = (dir / "ms0").string();
    ASSERT_TRUE(saveslot::WriteSlot(stick, slot, error)) << error;
    EXPECT_EXIT(RunGame("quest_round_script.txt", &WatchRound, -1, nullptr, stick.c_str(), kDefaultVirtualClockStart),
                testing::ExitedWithCode(0), "village run ok");
    if (!HasFailure())
        stdfs::remove_all(dir);
}

}  // namespace
