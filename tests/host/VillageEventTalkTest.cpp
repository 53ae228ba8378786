// The sample village in process (a death test: the game ends its own
// process): a talk that a village event opens in the map's first update, as
// the celebration's events do on the way back from a quest, is closed with
// circle like any other.

#include "InProcessGame.h"

#include "event/EventPlayer.h"
#include "field/TalkManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The celebration's events: their first step opens talk 900/5300.
constexpr int32_t kTalkOnEntryEvents = 1310;

void WatchEntryTalk(uint64_t frame)
{
    static bool loaded = false;
    static uint64_t openedAt = 0;
    static uint64_t circleAt = 0;
    if (frame > 4000)
        Verdict(false, "the village never played");
    const CMapAreaScene* map = RunningMapArea();
    if (map == nullptr)
        return;
    if (map->Step() < kMapAreaPlayStep) {
        // Loaded while the map loads, so the events start in its first update.
        if (!loaded && g_villageEventPlayer != nullptr)
            loaded = g_villageEventPlayer->Load(0, kTalkOnEntryEvents);
        return;
    }
    if (!loaded)
        Verdict(false, "no village event player while the map loaded");
    if (openedAt == 0) {
        if (g_talkManager == nullptr || !g_talkManager->IsBusy())
            Verdict(false, "the map started without the event's talk");
        openedAt = frame;
    }
    ReadTalkThrough(frame, circleAt);
    if (!g_talkManager->IsBusy())
        Verdict(true, "the talk closed " + std::to_string(frame - openedAt) + " frames after the map started");
    if (frame > openedAt + 300)
        Verdict(false, "the talk is still open after 300 frames of circle presses");
}

TEST(VillageEventTalkTest, ATalkOpenedAsTheMapStartsClosesWithCircle)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame("title_new_game_script.txt", &WatchEntryTalk), testing::ExitedWithCode(0), "village run ok");
}

}  // namespace
