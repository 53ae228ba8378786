#include "InProcessGame.h"
#include "app/flow/SceneRequests.h"
#include "chr/actor/Actor.h"
#include "chr/manager/CharacterManager.h"
#include "event/EventPlayer.h"
#include "event/EventRegistry.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "menu/UiSystem.h"
#include "village/rules/SharedRules.h"
#include "world/GameCameraControl.h"
#include "world/Stage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// quest_events_script.txt with --view-quest 1001: once the party has walked
// on into the second stretch, the quest's events freeze the scroll with the
// requirement on the HUD, then finish the quest, which requests the
// village's map area.
struct QuestWatch
{
    uint64_t frozenAt = 0;
};
QuestWatch s_watch;

void WatchQuestEvents(uint64_t frame)
{
    const CStage* stage = CStage::Get();
    // The section end holds the scroll too while the stretches change; only
    // a hold while the camera scrolls is the events' freeze.
    const CGameCameraControl* camera = stage != nullptr ? &stage->GetCameraControl() : nullptr;
    const bool frozen = camera != nullptr && camera->IsScrollLocked() &&
                        (camera->GetPhase() == CGameCameraControl::kPhaseScrolling ||
                         camera->GetPhase() == CGameCameraControl::kPhaseLastSection);
    if (s_watch.frozenAt == 0 && frozen && stage->GetState() != CStage::kStateFinished) {
        s_watch.frozenAt = frame;
        const CCharacterManager* manager = CCharacterManager::Get();
        if (manager == nullptr || manager->GetSectionChangeCount() != 1)
            Verdict(false, "the scroll froze at frame " + std::to_string(frame) + " before the second stretch");
        // The party has walked into the second stretch's region: some member
        // is inside it.
        const uint8_t region[4] = {9, 0, 0, 0};
        EvdArgs args;
        args.data = region;
        args.size = 4;
        const EventConditionTest anyInside = g_questEventPlayer != nullptr
                                                 ? g_questEventPlayer->GetConditionRegistry()->GetTable(21)->GetTest(10)
                                                 : nullptr;
        if (anyInside == nullptr || (anyInside(nullptr, args, nullptr) & 0xFF) == 0)
            Verdict(false, "no party member stands in region 9 when the scroll froze");
        if (UiValueGet(14) != 1 || UiValueGet(9) != 1712)
            Verdict(false, "the requirement is not on the HUD when the scroll froze: values 14 and 9 are " +
                               std::to_string(UiValueGet(14)) + " and " + std::to_string(UiValueGet(9)));
    }
    if (s_watch.frozenAt != 0 && g_sceneRequests.mapAreaRequest >= 0) {
        const CGameData* data = GetGameData();
        const CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
        const int32_t type = village != nullptr ? village->GetVillageType() : 1;
        Verdict(g_sceneRequests.mapAreaRequest == VillageMapIdForType(type) && UiFlagGet(20) == 0,
                "the quest's end requested map " + std::to_string(g_sceneRequests.mapAreaRequest) + " at frame " +
                    std::to_string(frame) + ", the scroll froze at frame " + std::to_string(s_watch.frozenAt));
    }
    if (frame == 1605)
        Verdict(false, s_watch.frozenAt == 0 ? "the scroll never froze" : "the quest never ended");
}

TEST(QuestEventsTest, TheSampleQuestsEventsFreezeTheScrollAndEndTheQuest)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame("quest_events_script.txt", &WatchQuestEvents, 1001), testing::ExitedWithCode(0),
                "village run ok");
}

}  // namespace
