#include "InProcessGame.h"
#include "NewGameImage.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/RacerResource.h"
#include "chr/manager/CharacterManager.h"
#include "host/HostOptions.h"
#include "menu/UiSystem.h"
#include "saveslot/SaveSlotWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;

// The count down's UI flag; it drops when the "1" has gone.
constexpr int32_t kCountDownFlag = 25;

struct BoostWatch
{
    uint64_t countDownAt = 0;
    bool boostedEarly = false;
};
BoostWatch s_watch;

// The start boost on the local player's racer and on its mount, the
// character its held field item names; -1 when either is missing.
int32_t Boosted(bool mount)
{
    CCharacterManager* characters = CCharacterManager::Get();
    CActor* player = characters != nullptr ? characters->GetLocalPlayer() : nullptr;
    if (player == nullptr)
        return -1;
    CActorRef* ref = mount ? player->GetRef()->GetHeldItemCharacter() : player->GetRef();
    const CRacerResource* racer = ref != nullptr ? GetRacerResource(ref->GetStatus()) : nullptr;
    return racer == nullptr ? -1 : racer->GetFlag200() ? 1 : 0;
}

// pig_race_screens_script.txt presses decide 0.6 s into the count down's
// "1": until then neither racer carries the boost; once the count down is
// over both the rider and its pig do.
void WatchBoost(uint64_t frame)
{
    if (UiFlagGet(kCountDownFlag) != 0) {
        if (s_watch.countDownAt == 0)
            s_watch.countDownAt = frame;
        if (frame < 1469 && (Boosted(false) == 1 || Boosted(true) == 1))
            s_watch.boostedEarly = true;
        return;
    }
    if (s_watch.countDownAt != 0) {
        const int32_t rider = Boosted(false);
        const int32_t pig = Boosted(true);
        Verdict(!s_watch.boostedEarly && rider == 1 && pig == 1,
                "count down from frame " + std::to_string(s_watch.countDownAt) + " to " + std::to_string(frame) +
                    (s_watch.boostedEarly ? ", boosted before the decide" : "") + "; rider's boost " +
                    std::to_string(rider) + ", pig's " + std::to_string(pig));
    }
    if (frame == 1600)
        Verdict(false, "no count down by frame 1600");
}

uint32_t ReadU32(const std::vector<uint8_t>& image, uint32_t at)
{
    return uint32_t(image[at]) | uint32_t(image[at + 1]) << 8 | uint32_t(image[at + 2]) << 16 |
           uint32_t(image[at + 3]) << 24;
}

// The slot PigRaceScreens.cmake lays out: the new game's image with the
// records of cats 9101 and 9102 given to the racers 2030 and 2040, residents.
TEST(PigRaceScreensTest, ADecideInsideTheOnesWindowBoostsTheLocalRiderAndItsPig)
{
    // The child is forked at the run with the slot laid out by this process,
    // which runs no thread of its own.
    GTEST_FLAG_SET(death_test_style, "fast");
    char pattern[] = "/tmp/lumitara-race-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const stdfs::path dir = pattern;
    saveslot::SlotSource slot;
    slot.image = ReadNewGameImage(1419);
    ASSERT_EQ(slot.image.size(), saveslot::kImageSize);
    slot.dayTime = 1000000;
    // Roster records of 192 bytes from 9,760: id at +0, state at +44.
    const struct
    {
        int32_t spare, racer;
    } racers[] = {{9101, 2030}, {9102, 2040}};
    for (const auto& racer : racers) {
        uint32_t at = 0;
        for (uint32_t i = 0; i < 300 && at == 0; ++i)
            if (ReadU32(slot.image, 9760 + 192 * i) == uint32_t(racer.spare))
                at = 9760 + 192 * i;
        ASSERT_NE(at, 0u) << racer.spare;
        const uint32_t id = uint32_t(racer.racer);
        slot.patches.push_back({at, {uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16), uint8_t(id >> 24)}});
        slot.patches.push_back({at + 44, {3}});
    }
    std::string error;
    const std::string stick = (dir / "ms0").string();
    ASSERT_TRUE(saveslot::WriteSlot(stick, slot, error)) << error;
    EXPECT_EXIT(
        RunGame("pig_race_screens_script.txt", &WatchBoost, -1, nullptr, stick.c_str(), kDefaultVirtualClockStart),
        testing::ExitedWithCode(0), "village run ok");
    if (!HasFailure())
        stdfs::remove_all(dir);
}

}  // namespace
