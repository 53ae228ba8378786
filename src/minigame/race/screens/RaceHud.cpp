/*
 * Keeps the race HUD in step with the racers and the item events. Init opens the layouts of the
 * four slots, places the panels and draws first values; Run then works each frame from what the
 * event object and the character manager report. The m_...Shown arrays remember what is on screen,
 * so that digits and icons are redrawn on a change only. UpdateArrow projects a racer to the
 * screen and places the edge arrow, and Close shuts the layouts again.
 */
#include "minigame/race/screens/RaceHud.h"

#include "chr/actor/Actor.h"
#include "chr/manager/CharacterManager.h"
#include "graphics/DrawSystem.h"
#include "graphics/MathTypes.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/UiSystem.h"
#include "minigame/RaceItemEvents.h"
#include "minigame/race/RaceSpawn.h"

#include <cmath>
#include <cstdio>
#include <iterator>

namespace {

constexpr const char* kRaceSet = "Race";
constexpr const char* kPlaceLayout = "Race_Layout";
// This table and the three below share one slot order, and the slot is also the player number
// given to the item events.
constexpr const char* kSetItems[CRaceHud::kSlots] = {"RED_player_set", "BLUE_player_set", "GREEN_player_set",
                                                     "YELLOW_player_set"};
constexpr const char* kPanels[CRaceHud::kSlots] = {"RED_player_MENU", "BLUE_player_MENU", "GREEN_player_MENU",
                                                   "YELLOW_player_MENU"};
constexpr const char* kBubbles[CRaceHud::kSlots] = {"RED_player_NUM", "BLUE_player_NUM", "GREEN_player_NUM",
                                                    "YELLOW_player_NUM"};
// Each name serves twice: as the layout and as the item inside it that holds the arrow shape.
constexpr const char* kArrows[CRaceHud::kSlots] = {"sankaku_red_L", "sankaku_blue_L", "sankaku_green_L",
                                                   "sankaku_yellow_L"};
constexpr int32_t kIcons = 24;
constexpr int32_t kPlaces = 4;
constexpr float kScreenW = 480.0f, kScreenH = 272.0f;
// A racer counts as out of the picture 10 pixels beyond either side of the 480 wide screen.
constexpr int32_t kLeftEdge = -10, kRightEdge = 490, kMiddle = 240;
constexpr float kArrowInset = 4.0f, kArrowRight = 476.0f, kArrowLift = 30.0f;
// Radians: three quarters and one quarter of a full turn.
constexpr float kLeftTurn = 4.712389f, kRightTurn = 1.5707964f;
// A racer behind the eye has no place on screen: it stands this far out at
// the side it lies on.
constexpr int32_t kBehind = 10000;

CLayoutDialog* Find(const char* name) { return g_menuManager != nullptr ? g_menuManager->FindLayout(name) : nullptr; }

void Show(CLayoutDialog* dialog, const char* item, bool on) { LayoutShow(DialogFindItem(dialog, item), on); }

// Hides "<prefix>0".."<prefix>9" and shows the one of digit (none outside 0..9).
void ShowDigit(CLayoutDialog* dialog, const char* prefix, int32_t digit)
{
    char name[32];
    for (int32_t d = 0; d < 10; ++d) {
        std::snprintf(name, sizeof name, "%s%d", prefix, d);
        Show(dialog, name, d == digit);
    }
}

// Units, tens and hundreds, with leading zeros: 347 gives 7, 4 and 3, and 7 shows as 007. From
// 1000 up the hundreds value is 10 or more, which matches no digit item.
void ShowCounter(CLayoutDialog* panel, int32_t value)
{
    ShowDigit(panel, "s_num_1_", value % 100 % 10);
    ShowDigit(panel, "s_num_2_", value % 100 / 10);
    ShowDigit(panel, "s_num_3_", value / 100);
}

void ShowItem(CLayoutDialog* panel, int32_t type, int32_t uses)
{
    CLayoutDialog* icons = DialogFindSubDialog(panel, "FE_item_icon");
    // -1 equals no index in the loop, so an empty hand hides every icon.
    const int32_t icon = CRaceHud::ItemIcon(type, uses);
    char name[16];
    for (int32_t i = 0; i < kIcons; ++i) {
        std::snprintf(name, sizeof name, "Item_%d", i);
        Show(icons, name, i == icon);
    }
}

void ShowPlace(CLayoutDialog* panel, int32_t place)
{
    char name[16];
    for (int32_t p = 1; p <= kPlaces; ++p) {
        std::snprintf(name, sizeof name, "s_num_%d", p);
        Show(panel, name, p == place);
    }
}

void HideBubbleDigits(CLayoutDialog* bubble)
{
    ShowDigit(bubble, "s_num_1_", -1);
    ShowDigit(bubble, "s_num_2_", -1);
}

}  // namespace

const CRaceHud::StepFn CRaceHud::kSteps[2] = {&CRaceHud::Init, &CRaceHud::Run};
const CRaceHud::DrawFn CRaceHud::kDraws[1] = {nullptr};

CRaceHud::CRaceHud() : CStepSequence(127, kSteps, kDraws) {}

void CRaceHud::OnRemove() { Close(); }

// Types ten apart, such as 7 and 17, share an icon. Type 19 has a single icon whatever its uses.
int32_t CRaceHud::ItemIcon(int32_t type, int32_t uses)
{
    int32_t base = -1;
    switch (type) {
    case 6:
    case 16:
        base = 0;
        break;
    case 7:
    case 17:
        base = 1;
        break;
    case 8:
    case 18:
        base = 2;
        break;
    case 5:
    case 15:
        base = 3;
        break;
    case 19:
        return 4;
    default:
        return -1;
    }
    // Icons come in groups ten apart by uses left: type 17 has base 1, so it shows icon 21 with
    // three uses, 11 with two and 1 otherwise. The highest result is 23, within kIcons.
    return uses == 3 ? base + 20 : uses == 2 ? base + 10 : base;
}

void CRaceHud::Init(float)
{
    // Leaving without NextStep keeps the sequence in this step, so Init is tried again until the
    // menu manager and the item events both exist.
    if (g_menuManager == nullptr)
        return;
    g_menuManager->SelectSet(kRaceSet);
    CLayoutDialog* places = Find(kPlaceLayout);
    if (places == nullptr) {
        g_menuManager->OpenLayout(kPlaceLayout, kPlaceLayout, 0);
        places = Find(kPlaceLayout);
        // Kept hidden: this layout only lends the rectangles into which the panels are put below.
        if (places != nullptr)
            LayoutSetVisible(places, false);
    }
    CRaceItemEvents* events = g_raceItemEvents;
    if (events == nullptr)
        return;
    for (int32_t i = 0; i < kSlots; ++i) {
        g_menuManager->OpenLayout(kPanels[i], kPanels[i], 0);
        g_menuManager->OpenLayout(kBubbles[i], kBubbles[i], 0);
        g_menuManager->OpenLayout(kArrows[i], kArrows[i], 0);
        if (CLayoutDialog* arrow = Find(kArrows[i]))
            LayoutSetVisible(arrow, false);
        // Kept for Run, which does not look the panels up again; Close has to reset them.
        m_panels[i] = Find(kPanels[i]);
    }
    for (int32_t i = 0; i < kSlots; ++i) {
        const uint16_t player = uint16_t(i);
        CLayoutDialog* panel = m_panels[i];
        if (panel != nullptr)
            if (CLayoutControl* set = DialogFindItem(places, kSetItems[i])) {
                // The panel takes over position and size of its colour's item in the place layout.
                float rect[4];
                set->GetRect(rect);
                panel->SetRect(rect);
            }
        ShowCounter(panel, events->GetCounter(player));
        ShowItem(panel, events->GetItemType(player), events->GetItemUses(player));
        Show(panel, "flag_goal", false);
        // Recorded together with the drawing, so Run redraws the place only once it differs from
        // 1.
        m_placeShown[i] = 1;
        ShowPlace(panel, 1);
    }
    for (const char* name : kBubbles) {
        CLayoutDialog* bubble = Find(name);
        HideBubbleDigits(bubble);
        LayoutSetVisible(bubble, false);
        Show(bubble, "s_num_Minus", false);
        Show(bubble, "s_num_Plus", false);
    }
    for (int32_t i = 0; i < kSlots; ++i)
        m_popupShown[i] = 0, m_counterShown[i] = 0;
    NextStep();
}

void CRaceHud::Run(float)
{
    // No return here: the rest of this frame is still worked through.
    if (UiFlagGet(kFlag) == 0)
        NextStep();
    CCharacterManager* characters = CCharacterManager::Get();
    CRaceItemEvents* events = g_raceItemEvents;
    if (characters == nullptr || events == nullptr)
        return;
    for (int32_t i = 0; i < kSlots; ++i) {
        CLayoutDialog* bubble = Find(kBubbles[i]);
        if (bubble == nullptr)
            continue;
        RaceItemEvent event;
        if (!events->Peek(uint16_t(i), &event)) {
            // Without an event the mark is cleared, so the next pop-up writes its digits anew.
            m_popupShown[i] = 0;
            LayoutSetVisible(bubble, false);
            continue;
        }
        LayoutSetVisible(bubble, true);
        // Follows the event every frame, while sign and digits are written only when the pop-up
        // begins.
        bubble->MoveTo(event.screenX, event.screenY);
        // A pop-up that follows another at once keeps the first one's digits.
        if (m_popupShown[i] == 0) {
            m_popupShown[i] = 1;
            Show(bubble, "s_num_Plus", event.positive != 0);
            Show(bubble, "s_num_Minus", event.positive == 0);
            // The two calls below only switch digits on, so the old ones have to go first.
            HideBubbleDigits(bubble);
            char name[16];
            // An amount of 12 shows s_num_1_2 and s_num_2_1; one of 5 shows a 0 in the tens.
            std::snprintf(name, sizeof name, "s_num_1_%d", event.amount % 10);
            Show(bubble, name, true);
            std::snprintf(name, sizeof name, "s_num_2_%d", event.amount / 10);
            Show(bubble, name, true);
        }
    }
    for (int32_t i = 0; i < kSlots; ++i) {
        const uint16_t player = uint16_t(i);
        CLayoutDialog* panel = m_panels[i];
        const int16_t counter = int16_t(events->GetCounter(player));
        if (counter != m_counterShown[i]) {
            m_counterShown[i] = counter;
            ShowCounter(panel, counter);
        }
        const int8_t type = events->GetItemType(player), uses = events->GetItemUses(player);
        if (type != m_itemTypeShown[i] || uses != m_itemUsesShown[i]) {
            m_itemTypeShown[i] = type;
            m_itemUsesShown[i] = uses;
            ShowItem(panel, type, uses);
        }
        const bool finished = HasRacerFinished(*characters, uint32_t(i));
        Show(panel, "flag_goal", finished);
        // After the finish the place is no longer updated, so the panel keeps the last one shown.
        if (!finished) {
            // Two racers ahead make third place.
            const int8_t place = int8_t(1 + CountRacersAhead(*characters, uint32_t(i)));
            if (place != m_placeShown[i]) {
                m_placeShown[i] = place;
                ShowPlace(panel, place);
            }
        }
        UpdateArrow(i, finished);
    }
    for (CLayoutDialog* panel : m_panels)
        if (panel != nullptr)
            LayoutSetVisible(panel, events->panelsShown == 1);
}

// Uses the character manager without a test; Run has already returned if there is none.
void CRaceHud::UpdateArrow(int32_t slot, bool finished)
{
    Vector4 position{0, 0, 0, 1};
    GetRacerPosition(*CCharacterManager::Get(), uint32_t(slot), &position);
    CLayoutDialog* arrow = Find(kArrows[slot]);
    if (arrow == nullptr)
        return;
    float rect[4];
    arrow->GetRect(rect);
    // The rectangle is left, top, right, bottom; the size is cut to whole pixels and used to
    // rebuild it at the end.
    const float width = std::trunc(rect[2] - rect[0]), height = std::trunc(rect[3] - rect[1]);
    // Taken off the racer's height on screen, this puts the middle of the arrow 30 pixels above
    // that point.
    const float lift = height * 0.5f + kArrowLift;

    const Vector4 clip =
        TransformPoint(g_drawSystem.GetViewProjection(), Vector4{position.x, position.y, position.z, 1});
    int32_t sx = 0, sy = 0;
    // Dividing by w makes sense only in front of the eye. There -1..1 maps to 0..480 across and,
    // with the sign turned because screen y grows downwards, to 272..0 in height. An x of -1.1
    // becomes -24, beyond the left edge.
    if (clip.w > 0 && std::isfinite(clip.w)) {
        sx = int32_t((clip.x / clip.w * 0.5f + 0.5f) * kScreenW);
        sy = int32_t((clip.y / clip.w * -0.5f + 0.5f) * kScreenH);
    } else {
        // Only the sign of clip.x is used, and the height is set to the middle of the screen, 136.
        sx = clip.x < 0 ? -kBehind : kBehind;
        sy = int32_t(kScreenH * 0.5f);
    }

    bool shown = (sx < kLeftEdge || sx > kRightEdge) && !finished;
    CLayoutControl* control = DialogFindItem(arrow, kArrows[slot]);
    if (shown) {
        const int32_t distance = sx < kMiddle + 1 ? 10 - sx : sx - kRightEdge;
        // On the right the arrow fades in: 491 gives 16, 500 gives 160, and from 506 on it is 255.
        // The cap also keeps the large distance of a racer behind the eye from wrapping in the
        // uint8_t.
        const int32_t alpha = 16 * distance < 256 ? 16 * distance : 255;
        if (CLayoutDialog* child = control != nullptr ? control->GetChildDialog() : nullptr)
            child->SetAlpha(uint8_t(alpha));
    }
    const float top = std::trunc(float(sy) - lift);
    CLayoutShape* shape = control != nullptr ? control->GetShape() : nullptr;
    if (shape != nullptr) {
        // The arrow keeps to the side nearest the racer: its left edge at 4, or its right edge at
        // 476.
        if (sx <= kMiddle) {
            shape->SetRotation(kLeftTurn);
            rect[0] = kArrowInset;
        } else {
            shape->SetRotation(kRightTurn);
            rect[0] = kArrowRight - width;
        }
    } else {
        rect[0] = float(sx);
        // Without a shape the arrow cannot be turned, so it is not shown.
        shown = false;
    }
    rect[1] = top;
    rect[2] = rect[0] + width;
    rect[3] = top + height;
    arrow->SetRect(rect);
    LayoutSetVisible(arrow, shown);
}

void CRaceHud::Close()
{
    // Done before the manager test, so the flag goes down even when there are no layouts to close.
    UiFlagSet(kFlag, 0);
    if (g_menuManager == nullptr)
        return;
    g_menuManager->CloseLayout(kPlaceLayout, 1, true);
    for (int32_t i = 0; i < kSlots; ++i) {
        g_menuManager->CloseLayout(kPanels[i], 1, true);
        g_menuManager->CloseLayout(kBubbles[i], 1, true);
        g_menuManager->CloseLayout(kArrows[i], 1, true);
    }
    // The panels were closed just above, so the kept pointers must not be used again.
    for (CLayoutDialog*& panel : m_panels)
        panel = nullptr;
}
