/*
 * Fills the screen shown after a race set and waits for it to be acknowledged. Open writes the
 * texts once, taking them from the race progress, a parameter row, the message bank and the
 * racers' ranks; Run then handles the key prompt, the decide press and the session's time limit.
 * Answering only sets UI value 27 to 1: nothing here clears UI flag 31, and Run ends the sequence
 * when it finds that flag clear. The lookups at the top return null when a manager, actor or
 * message is absent, and the text helpers skip a null.
 */
#include "minigame/race/screens/RaceResult.h"

#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/RacerResource.h"
#include "chr/manager/CharacterManager.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "minigame/race/RaceProgress.h"
#include "multiplayer/NetSession.h"
#include "resource/MessageBank.h"
#include "resource/ParamRowHelpers.h"

#include <cstdio>
#include <iterator>

namespace {

constexpr int32_t kCourseKey = 59;
constexpr int32_t kMessageSlot = 112;
constexpr int32_t kHudFlag = 23;
constexpr int32_t kHelpText = 23000, kKeyText = 33000;
constexpr int32_t kPlayers = 4;
// Both tables are indexed by player number, so player 2 gets GREEN_plate here and green below; the
// two orders must stay matched.
constexpr const char* kPlates[kPlayers] = {"RED_plate", "BLUE_plate", "GREEN_plate", "YELLOW_plate"};
constexpr const char* kColours[kPlayers] = {"red", "blue", "green", "yellow"};
// The set's name with the ordinal counter word after it.
constexpr const char* kSetFormat = "%s\x96\xda";

CLayoutDialog* Screen()
{
    return g_menuManager != nullptr ? g_menuManager->FindLayout(CRaceResult::kLayoutName) : nullptr;
}

// A null text leaves the control as the layout has it, so a missing message does not blank it.
// Longer results are cut at 127 bytes.
void PutText(CLayoutControl* control, const char* format, const char* text)
{
    if (control == nullptr || text == nullptr)
        return;
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, text);
    control->SetText(buffer);
}

// The longest int32_t, -2147483648, takes 11 characters and a terminator, so 16 bytes hold any
// value in the formats used here.
void PutNumber(CLayoutControl* control, const char* format, int32_t value)
{
    if (control == nullptr)
        return;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, int(value));
    control->SetText(buffer);
}

const char* Text(int32_t id)
{
    const CMessageBank* bank = GetMessageBank();
    return bank != nullptr ? bank->GetMessage(kMessageSlot, id) : nullptr;
}

// Goes from player number to actor to status and gives null at the first missing link, so callers
// must test the result.
const CRacerResource* Racer(int32_t playerNumber)
{
    CCharacterManager* characters = CCharacterManager::Get();
    CActor* actor = characters != nullptr ? characters->GetPlayerByNumber(playerNumber) : nullptr;
    CActorRef* ref = actor != nullptr ? actor->GetRef() : nullptr;
    return ref != nullptr ? GetRacerResource(ref->GetStatus()) : nullptr;
}

// Without an entry the result is still not null, so PutText writes the control instead of skipping
// it.
const char* EntryName(int32_t playerNumber)
{
    const RaceEntry* entry = g_raceProgress != nullptr ? g_raceProgress->GetEntry(playerNumber) : nullptr;
    return entry != nullptr ? entry->name : "";
}

// The first player number holding the place (this set's or the standings');
// -1 when nobody does.
int32_t HolderOf(int32_t place, bool overall)
{
    // Ranks count from 0. If players 1 and 3 both had rank 0, place 0 would give player 1 and
    // player 3 would not be found for it.
    for (int32_t n = 0; n < kPlayers; ++n)
        if (const CRacerResource* racer = Racer(n))
            if ((overall ? racer->GetSecondRank() : racer->GetFinishRank()) == place)
                return n;
    return -1;
}

// Sets all four items each time, so one shown earlier goes off; a number outside 0 to 3 would hide
// them all.
void ShowOnly(CLayoutDialog* dialog, const char* const (&names)[kPlayers], int32_t shown)
{
    for (int32_t i = 0; i < kPlayers; ++i)
        LayoutShow(DialogFindItem(dialog, names[i]), i == shown);
}

void FillCourse(CLayoutDialog* screen)
{
    // Without race progress or a valid row, course and distance stay 0 and the first message of
    // each group is used. Course 3, distance 1 and set index 2 give messages 50003, 50101 and
    // 50202; a value outside its range leaves that text alone.
    int32_t course = 0, distance = 0;
    if (g_raceProgress != nullptr) {
        const CParamRowView row = LookUpParamRow(kCourseKey, uint32_t(g_raceProgress->GetCourse().courseId));
        if (row.IsValid()) {
            course = row.U8(0);
            distance = row.U8(1);
        }
    }
    const int32_t set = g_raceProgress != nullptr ? g_raceProgress->GetSetIndex() : 0;
    CLayoutDialog* block = DialogFindSubDialog(screen, "object1");
    if (course >= 0 && course <= 4)
        PutText(DialogFindItem(block, "txt_1"), "%s", Text(50000 + course));
    if (distance >= 0 && distance <= 2)
        PutText(DialogFindItem(block, "txt_2"), "%s", Text(50100 + distance));
    if (set >= 0 && set <= 2)
        PutText(DialogFindItem(block, "txt_3"), kSetFormat, Text(50200 + set));
}

// Fills one of two lists: this set's order on menu_L, or the standings on menu_R, which also show
// the player's plate and colour. Rows are named from 1 and places count from 0: if player 2 holds
// place 0, the row uses 1_name and 1_point_num, with GREEN_plate in object1 and green in num_1.
void FillPlaces(CLayoutDialog* screen, bool overall)
{
    CLayoutDialog* list = DialogFindSubDialog(screen, overall ? "menu_R" : "menu_L");
    char name[24];
    for (int32_t place = 0; place < kPlayers; ++place) {
        const int32_t n = HolderOf(place, overall);
        // A place nobody holds keeps whatever the layout shows in that row.
        if (n < 0)
            continue;
        const int32_t row = place + 1;
        std::snprintf(name, sizeof name, "%d_name", int(row));
        PutText(DialogFindItem(list, name), "%s", EntryName(n));
        const int32_t points = g_raceProgress == nullptr ? 0
                               : overall                 ? g_raceProgress->GetTotalPoints(n)
                                                         : g_raceProgress->GetSetPoints(n);
        std::snprintf(name, sizeof name, "%d_point_num", int(row));
        PutNumber(DialogFindItem(list, name), "%d", points);
        if (!overall)
            continue;
        std::snprintf(name, sizeof name, "object%d", int(row));
        ShowOnly(DialogFindSubDialog(list, name), kPlates, n);
        std::snprintf(name, sizeof name, "num_%d", int(row));
        ShowOnly(DialogFindSubDialog(list, name), kColours, n);
    }
}

}  // namespace

const CRaceResult::StepFn CRaceResult::kSteps[2] = {&CRaceResult::Open, &CRaceResult::Run};
const CRaceResult::DrawFn CRaceResult::kDraws[1] = {nullptr};

CRaceResult::CRaceResult() : CStepSequence(127, kSteps, kDraws) { UiFlagSet(kHudFlag, 0); }

void CRaceResult::OnAdd() { menupad::EnableLayer(menupad::kWindowLayer); }

void CRaceResult::OnRemove()
{
    menupad::DisableLayer(menupad::kWindowLayer);
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayoutName, 1, true);
}

void CRaceResult::Open(float)
{
    if (g_menuManager != nullptr) {
        g_menuManager->SelectSet("Race");
        g_menuManager->OpenLayout(kLayoutName, kLayoutName, 0);
    }
    // A session goes on by itself even when the layout is missing: a player
    // away from the console must not hold the others.
    m_multiplayer = IsMultiplayerActive() ? 1 : 0;
    if (CLayoutDialog* screen = Screen()) {
        FillCourse(screen);
        FillPlaces(screen, false);
        FillPlaces(screen, true);
        CLayoutDialog* help = DialogFindSubDialog(screen, "key_Help_window");
        PutText(DialogFindItem(help, "Help_txt"), "%s", Text(kHelpText));
        PutText(DialogFindItem(help, "key_txt"), "%s", Text(kKeyText));
        LayoutShow(DialogFindItem(help, "key_txt"), false);
        if (m_multiplayer == 0)
            LayoutShow(DialogFindItem(screen, "time_plate"), false);
    }
    // Cleared before Run can answer, so a 1 left by an earlier set is not taken for this one's.
    m_answered = 0;
    UiValueSet(kDoneValue, 0);
    NextStep();
}

void CRaceResult::Run(float dt)
{
    CLayoutDialog* screen = Screen();
    if (m_keyDelay > 0) {
        m_keyDelay -= dt;
        // At or below 0: a delay summed to exactly 0 must still show the prompt.
        if (m_keyDelay <= 0) {
            m_keyDelay = 0;
            LayoutShow(DialogFindItem(DialogFindSubDialog(screen, "key_Help_window"), "key_txt"), true);
        }
    }
    if (m_answered == 0) {
        // A press while the prompt is still hidden is dropped, not remembered. The delay was
        // updated just above, so a press in the very call that shows the prompt counts.
        if ((menupad::GetPressed(menupad::kWindowLayer) & menupad::kDecide) != 0 && m_keyDelay <= 0) {
            m_answered = 1;
            UiValueSet(kDoneValue, 1);
            PlayMenuSeDecide();
        } else if (m_multiplayer != 0) {
            // Time runs from the first Run, key delay included, and stops once answered, so the
            // number shown below then stands still.
            if (m_elapsed < m_limit)
                m_elapsed += dt;
            if (m_elapsed >= m_limit) {
                m_answered = 1;
                UiValueSet(kDoneValue, 1);
            }
        }
    }
    if (m_multiplayer != 0 && screen != nullptr)
        PutNumber(DialogFindItem(DialogFindSubDialog(screen, "time_plate"), "txt_3"), "%3d",
                  int32_t(m_limit - m_elapsed));
    // Moves the step index past the last entry of kSteps, which ends the sequence.
    if (UiFlagGet(kFlag) == 0)
        m_step = static_cast<int8_t>(std::size(kSteps));
}
