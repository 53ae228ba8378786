#include "InProcessGame.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "field/FeedCatRequest.h"
#include "field/FieldInteraction.h"
#include "field/TalkManager.h"
#include "field/TalkLock.h"
#include "gamedata/GameData.h"
#include "gamedata/SaveImage.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/items/ItemStack.h"
#include "gamedata/items/ItemStorage.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutTextShape.h"
#include "menu/KeyGuideCodes.h"
#include "menu/LayoutUtil.h"
#include "menu/UiSystem.h"
#include "platform/display/Display.h"
#include "platform/pad/Pad.h"
#include "resource/CharacterRow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int32_t kCat = 2140;
constexpr int32_t kFood = 2005;  // 20 points, a category every sample cat likes
constexpr uint64_t kPlace = 1400, kGiveUp = 2600;

uint32_t FoodHeld() { return ItemStorageCount(GetGameData()->GetItemStorage(), CItemId(kFood), kItemPoolBox); }

// The residents' experience is raised to 40 short of the experience medal's
// goal (above 99,999) through cat 2130, so the feeding's 40 points make
// GMedal row 1 (key 38) fall due.
constexpr int32_t kMedalGoal = 100000;
constexpr int32_t kRaisedCat = 2130;

// The state byte of medal entry 1 in a save image of the game as it stands
// (entries {s32 id, u8 state, u8 marked} from 143,016); -1 when none is made.
int32_t ExperienceMedalStateInImage()
{
    constexpr uint32_t kEntry1State = 143016 + 8 + 4;
    std::vector<uint8_t> image(SaveImageSize());
    if (!SaveImageWrite(GetGameData(), image))
        return -1;
    return image[kEntry1State];
}

struct FeedWatch
{
    uint64_t squareAt = 0;
    uint64_t circleAt = 0;
    uint64_t menuOpened = 0;
    bool presentSeen = false;
    bool chosen = false;
    bool gaugeSeen = false;
    bool playerHeldSeen = false;
    int32_t experience = 0;
    uint32_t held = 0;
    int32_t medalBefore = -1;
};
FeedWatch s_feed;

// The present screen's friend panel (260,16 - 460,188 on the screen) as the
// picture shows it: the white ink of the cat's name (20 - 40) and of its
// friendship level (44 - 64) rows.
struct PanelInk
{
    int32_t name = 0;
    int32_t level = 0;
};
PanelInk ReadFriendPanel()
{
    std::vector<uint32_t> pixels(480 * 272);
    PanelInk ink;
    if (!plat::DisplayReadPicture(pixels.data()))
        return ink;
    for (int32_t y = 20; y < 64; ++y)
        for (int32_t x = 266; x < 454; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * 480 + static_cast<size_t>(x)];
            const bool white = (p & 0xFF) > 0xE0 && ((p >> 8) & 0xFF) > 0xE0 && ((p >> 16) & 0xFF) > 0xE0;
            if (white)
                ++(y < 40 ? ink.name : ink.level);
        }
    return ink;
}

// The text the panel's item shows.
std::string PanelText(const char* item)
{
    const CLayoutControl* control = LayoutFindSubElement("Layout_Present_menu", "CultureShock_R_under", item);
    const auto* shape = control != nullptr ? dynamic_cast<const CLayoutTextShape*>(control->GetShape()) : nullptr;
    const char* text = shape != nullptr ? shape->GetDisplayText() : nullptr;
    return text != nullptr ? text : "";
}

// village_feed_script.txt brings the new game into the village; there the
// player stands before cat 2140 with two of item 2005, square opens the
// present screen for the cat (its friend panel showing the cat), the
// choice feeds it, the gauge counts up and circle reads the cat's talks to
// their end. The feeding's experience makes the experience medal fall due,
// as the save image shows.
void WatchFeeding(uint64_t frame)
{
    if (frame < kPlace)
        return;
    CActor* cat = FindActor(kCat);
    CActor* player = LocalPlayer();
    CCatRoster* roster = CurrentCatRoster();
    CCatRecord* record = roster != nullptr ? roster->FindById(kCat) : nullptr;
    if (cat == nullptr || player == nullptr || record == nullptr)
        Verdict(false, "no cat 2140, its record or no player in the village at frame " + std::to_string(frame));
    // The cat wanders: the player is set 0.7 in front of it, facing it, until
    // the feeding prompt shows; then square.
    if (s_feed.squareAt == 0) {
        if (frame == kPlace) {
            if (!ItemStorageAdd(GetGameData()->GetItemStorage(), CItemId(kFood), 2, kItemPoolBox, false))
                Verdict(false, "pool 2 took no item 2005");
            s_feed.experience = record->GetExperience();
            s_feed.held = FoodHeld();
            CCatRecord* raised = roster->FindById(kRaisedCat);
            if (raised == nullptr)
                Verdict(false, "no cat 2130 in the roster");
            raised->SetExperience(raised->GetExperience() + kMedalGoal - 40 - roster->SumResidentExperience());
            s_feed.medalBefore = ExperienceMedalStateInImage();
        }
        if (UiValueGet(kKeyGuideSquare) == CFieldInteraction::kPromptFeed) {
            plat::PadInjectPress(plat::kPadButtonSquare);
            s_feed.squareAt = frame;
        } else if ((frame - kPlace) % 10 == 0) {
            const CCharacterStatus& cs = *cat->GetRef()->GetStatus();
            const float heading = cs.rotation[1];
            const Vector4 at{cs.position[0] + 0.7f * std::sin(heading), cs.position[1],
                             cs.position[2] + 0.7f * std::cos(heading), 1.0f};
            const float back = heading > 0.0f ? heading - 3.1415927f : heading + 3.1415927f;
            player->GetRef()->SetPosition(at, back);
        }
        if (frame == kGiveUp)
            Verdict(false, "the feeding prompt never showed beside cat 2140");
        return;
    }
    if (frame == s_feed.squareAt + 1)
        plat::PadInjectRelease(plat::kPadButtonSquare);
    // The cat's talks are read to their end with circle.
    if (s_feed.chosen)
        ReadTalkThrough(frame, s_feed.circleAt);
    if ((player->GetRef()->GetStatus()->flags & 0x100) != 0)
        s_feed.playerHeldSeen = true;
    if (UiFlagGet(CFeedCatRequest::kGaugeFlag) != 0)
        s_feed.gaugeSeen = true;
    if (!s_feed.chosen && UiFlagGet(CFeedCatRequest::kMenuFlag) != 0) {
        if (s_feed.menuOpened == 0) {
            s_feed.menuOpened = frame;
            if (UiValueGet(CFeedCatRequest::kMenuCatValue) != kCat)
                Verdict(false, "the present screen opened for cat " +
                                   std::to_string(UiValueGet(CFeedCatRequest::kMenuCatValue)));
            HostLookAt(frame + 10);
        }
        // The friend panel shows the fed cat: its name and its friendship
        // level, as text and in the picture.
        if (frame == s_feed.menuOpened + 10) {
            const PanelInk ink = ReadFriendPanel();
            plat::DisplayWriteScreenshot("present.png");
            const char* name = CCharacterRow(kCat).GetName();
            if (name == nullptr || PanelText("Address_txt") != name || PanelText("Friend_txt").empty() ||
                ink.name < 40 || ink.level < 40)
                Verdict(false, "the present screen's friend panel shows \"" + PanelText("Address_txt") + "\" and \"" +
                                   PanelText("Friend_txt") + "\", " + std::to_string(ink.name) + " and " +
                                   std::to_string(ink.level) + " pixels of their ink");
            s_feed.presentSeen = true;
        }
        // The screen's own choice, made for it a little after it opened.
        if (frame == s_feed.menuOpened + 20) {
            UiValueSet(CFeedCatRequest::kChosenValue, kFood);
            UiFlagSet(CFeedCatRequest::kMenuFlag, 0);
            s_feed.chosen = true;
        }
        return;
    }
    if (s_feed.chosen && CTalkLock::GetHeldCount() == 0) {
        const int32_t gained = record->GetExperience() - s_feed.experience;
        const CVillageData* village = GameDataVillage();
        const int32_t medal = ExperienceMedalStateInImage();
        if (s_feed.medalBefore != 0 || medal != 1)
            Verdict(false, "the experience medal's state in the save image went from " +
                               std::to_string(s_feed.medalBefore) + " to " + std::to_string(medal));
        Verdict(gained == 40 && FoodHeld() == s_feed.held - 1 && record->GetHeldItemId() == kFood &&
                    village != nullptr && record->GetHeldItemDay() == village->GetDayCounter() && s_feed.gaugeSeen &&
                    s_feed.playerHeldSeen && s_feed.presentSeen && (player->GetRef()->GetStatus()->flags & 0x100) == 0,
                "cat 2140 fed item 2005: gained " + std::to_string(gained) + ", " + std::to_string(FoodHeld()) +
                    " left, record item " + std::to_string(record->GetHeldItemId()) + " day " +
                    std::to_string(record->GetHeldItemDay()) + (s_feed.gaugeSeen ? "" : ", no gauge") +
                    (s_feed.playerHeldSeen ? "" : ", the player never held") +
                    (s_feed.presentSeen ? "" : ", the present screen never looked at"));
    }
    if (frame == s_feed.squareAt + 600)
        Verdict(false, s_feed.menuOpened == 0 ? "square beside cat 2140 opened no present screen"
                                              : "the feeding of cat 2140 never ended");
}

TEST(VillageFeedTest, SquareBesideCat2140FeedsItTheChosenItem)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame("village_feed_script.txt", &WatchFeeding), testing::ExitedWithCode(0), "village run ok");
}

}  // namespace
