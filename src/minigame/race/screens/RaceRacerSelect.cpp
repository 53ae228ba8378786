/*
 * Lets the player pick a racer from the resident cats and writes its id to a UI value. OnAdd
 * builds the list, Open fills the layout once, and Select then runs every frame. Portraits load
 * behind the cursor: MoveCursor only notes the racer in m_wanted, and StreamPortrait, at the start
 * of the next Select, requests it and records it in m_loaded. m_page and m_cursor change together,
 * with the cursor kept as an index into the whole list.
 */
#include "minigame/race/screens/RaceRacerSelect.h"

#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuModelRegistry.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "minigame/race/RaceEntrySelection.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetMessageChannel.h"
#include "multiplayer/NetSession.h"
#include "resource/CharacterRow.h"
#include "resource/ParamManager.h"
#include "resource/ParamRowHelpers.h"
#include "resource/ResourceManagers.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRoster.h"

#include <iterator>

using namespace raceporv;

namespace {

constexpr int32_t kPlayerKey = 58;
constexpr uint32_t kDescriptionOffset = 76;
constexpr int32_t kTitle = 10000, kHelp = 20000, kKeys = 30000, kGuestKeys = 40000;
constexpr const char* kPageItems[] = {"arrow_L", "arrow_R", "L_key", "R_key"};

bool IsResidentCat(int32_t id)
{
    CVillageData* village = GameDataVillage();
    // Without village data no cat counts as resident, which leaves BuildList with its fallback
    // racer.
    const CCatRecord* cat = village != nullptr ? village->GetRoster().FindById(id) : nullptr;
    return cat != nullptr && cat->IsResident();
}

}  // namespace

const CRaceRacerSelect::StepFn CRaceRacerSelect::kSteps[2] = {&CRaceRacerSelect::Open, &CRaceRacerSelect::Select};
const CRaceRacerSelect::DrawFn CRaceRacerSelect::kDraws[1] = {nullptr};

CRaceRacerSelect::CRaceRacerSelect() : CStepSequence(127, kSteps, kDraws) {}

CRaceRacerSelect::~CRaceRacerSelect() { m_entries.Clear(); }

void CRaceRacerSelect::OnAdd()
{
    BuildList();
    menupad::EnableLayer(menupad::kWindowLayer);
}

void CRaceRacerSelect::BuildList()
{
    m_entries.Clear();
    const CParamManager* params = GetParamManager();
    const int32_t rows = params != nullptr ? params->GetRowCount(kPlayerKey) : 0;
    // Reads the row without testing it, so both callers check that it is valid first.
    auto append = [this](int32_t id) {
        const CParamRowView row = LookUpParamRow(kPlayerKey, uint32_t(id));
        RaceRacerEntry entry;
        entry.id = id;
        entry.descriptionId = row.S32(kDescriptionOffset);
        entry.name = CCharacterRow(uint32_t(id)).GetName();
        m_entries.PushBack(entry);
    };
    for (int32_t i = 0; i < rows; ++i) {
        const int32_t id = int32_t(params->GetRowId(kPlayerKey, i));
        // Rows outside kFirstRacer to kLastRacer are passed over before the roster is asked.
        if (id < kFirstRacer || id > kLastRacer || !LookUpParamRow(kPlayerKey, uint32_t(id)).IsValid())
            continue;
        if (IsResidentCat(id))
            append(id);
    }
    // The race always has a racer to offer when its first pig exists.
    if (m_entries.Count() == 0 && LookUpParamRow(kPlayerKey, uint32_t(kFirstRacer)).IsValid())
        append(kFirstRacer);
    // One racer gives (1 + 5) / 6 = 1 page and five fillers. An empty list gives 0 pages and no
    // fillers. The loop also ends when PushBack fails on a full list.
    m_pages = PageCount(int32_t(m_entries.Count()));
    RaceRacerEntry filler;
    filler.name = GetCommonText5111();
    while (int32_t(m_entries.Count()) < m_pages * kPlatesPerPage && m_entries.PushBack(filler)) {
    }
}

void CRaceRacerSelect::OnRemove()
{
    // Keeps a second call from disabling the pad layer and closing the layout again.
    if (m_removed)
        return;
    m_removed = true;
    menupad::DisableLayer(menupad::kWindowLayer);
    // Done while the layout is still open, because the test needs to find "player_tex".
    if (Find() != nullptr && Item("player_tex") != nullptr && m_portrait.GetRequest() >= 0)
        m_portrait.Release();
    raceporv::Close();
}

const RaceRacerEntry* CRaceRacerSelect::CursorEntry() const
{
    // Null for a position past the stored entries; callers treat that like a filler.
    return m_cursor >= 0 && m_cursor < int32_t(m_entries.Count()) ? &m_entries[uint32_t(m_cursor)] : nullptr;
}

void CRaceRacerSelect::Open(float)
{
    // Kept for the whole screen: Select uses this copy to decide whether the selection time runs.
    m_multiplayer = IsMultiplayerActive() ? 1 : 0;
    if (raceporv::Open() != nullptr) {
        const int32_t self = m_multiplayer != 0 ? SelfSessionIndex() : -1;
        // Member index 0 gives title 10001 and index 1 gives 10002; -1 gives the plain 10000.
        SetMessage(Item("title_txt"), kRaceCommonSlot, self >= 0 ? kTitle + 1 + self : kTitle);
        SetMessage(SubItem("key_Help_window", "Help_txt"), kRaceCommonSlot, kHelp);
        // Only a session member that is not the host gets the guest key help.
        SetMessage(SubItem("key_Help_window", "key_txt"), kRaceCommonSlot,
                   m_multiplayer != 0 && !NetIsMultiplayerHost() ? kGuestKeys : kKeys);
        WritePage();
        LayoutShow(Item("player_tex"), false);
        MoveCursor(0);
        if (CMenuModelRegistry* models = GetMenuModelRegistry()) {
            const float position[3] = {0, 0.25f, 0}, target[3] = {0, 0.25f, 0}, angles[3] = {0, 1.5707964f, 0};
            models->SetCamera(position, target, angles, 1.0f);
        }
        if (m_multiplayer == 0)
            LayoutShow(Item("time_plate"), false);
    }
    // The step advances even if the layout did not open; later writes then find null controls and
    // are skipped.
    NextStep();
}

void CRaceRacerSelect::WritePage()
{
    CLayoutDialog* menu = Menu();
    if (menu == nullptr)
        return;
    SetPageNumbers(m_page, m_pages);
    // Shown as well as hidden here, so the state of these items follows m_pages at each call.
    for (const char* name : kPageItems)
        LayoutShow(DialogFindItem(menu, name), m_pages >= 2);
    // Past the last entry (a list cut at its capacity) a plate reads as a
    // filler.
    const int32_t first = m_page * kPlatesPerPage;
    for (int32_t i = 0; i < kPlatesPerPage; ++i) {
        const int32_t index = first + i;
        SetText(PlateItem(i, "name"),
                index < int32_t(m_entries.Count()) ? m_entries[uint32_t(index)].name.Data() : GetCommonText5111());
        // Racers have no count, so the number field of the shared plate is blanked.
        SetText(PlateItem(i, "num"), "");
    }
}

void CRaceRacerSelect::MoveCursor(int32_t index)
{
    m_cursor = KeepOnPage(m_page, index);
    MarkPlate(m_cursor - m_page * kPlatesPerPage);
    const RaceRacerEntry* entry = CursorEntry();
    // Covers both a null entry and a filler, whose id is -1, so the description below is read only
    // from a real racer.
    const bool racer = entry != nullptr && entry->id != -1;
    if (racer)
        SetMessage(SubItem("porv_menu_R", "txr"), kRaceCommonSlot, entry->descriptionId);
    else
        SetText(SubItem("porv_menu_R", "txr"), "");
    // The previous racer's picture is hidden at once; StreamPortrait shows the control again when
    // the new texture is in.
    LayoutShow(Item("player_tex"), false);
    m_portrait.SetSlot(PortraitSlot());
    // Only the wish is stored here. On a filler it is -1, for which Request drops the old portrait
    // and loads nothing.
    m_wanted = racer ? entry->id : -1;
}

void CRaceRacerSelect::ChangePage(int32_t page)
{
    // Compared before wrapping: on the last of 3 pages R asks for page 3, which wraps to 0 but
    // still animates the right arrow.
    const bool forward = page > m_page;
    const int32_t wrapped = WrapPage(page, m_pages);
    // Uses the old m_page, so it must come before the assignment: cursor 9 on page 1 is plate 3
    // and lands on 15 on page 2.
    const int32_t plate = m_cursor - m_page * kPlatesPerPage;
    m_page = wrapped;
    MoveCursor(wrapped * kPlatesPerPage + plate);
    WritePage();
    AnimateArrow(forward);
}

void CRaceRacerSelect::StreamPortrait()
{
    // A texture that arrives after the cursor has moved on belongs to the racer in m_loaded, not
    // the wanted one, so it stays hidden.
    if (m_portrait.Poll() && m_loaded == m_wanted)
        LayoutShow(Item("player_tex"), true);
    // Compared once a frame, so a racer is requested once however long the cursor rests on it.
    // Request drops the one before, which keeps a single portrait in flight.
    if (m_wanted != m_loaded) {
        m_portrait.Request(m_wanted);
        m_loaded = m_wanted;
    }
}

void CRaceRacerSelect::Select(float)
{
    // Runs ahead of the early return below, so the portrait goes on loading while the answer is
    // -2.
    StreamPortrait();
    if (m_multiplayer != 0)
        TickSelectionTime();
    if (UiFlagGet(kFlag) == 0)
        m_step = -1;
    if (UiValueGet(kAnswerValue) == -2)
        return;
    // Fetched before the pad is read; the branches that move the cursor do not use it afterwards.
    const RaceRacerEntry* entry = CursorEntry();
    const bool filler = entry == nullptr || entry->id == -1;
    if (!IsRaceSelectionTimeOver()) {
        const uint32_t repeat = menupad::GetRepeat(menupad::kWindowLayer);
        const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
        const raceporv::PadMove move = raceporv::ReadPadMove(repeat, m_pages);
        // A move takes the frame, so decide always acts on the racer that was under the cursor
        // when the frame began.
        if (move.taken) {
            if (move.cursor != 0)
                MoveCursor(m_cursor + move.cursor);
            else if (move.page != 0)
                ChangePage(m_page + move.page);
        } else if (menupad::Has(pressed, menupad::kDecide)) {
            if (filler) {
                PlayMenuSe7();
            } else {
                PlayMenuSeDecide();
                UiValueSet(kAnswerValue, entry->id);
            }
        }
    } else if (!menupad::IsLayerSet(menupad::kMessageLayer) && UiValueGet(kAnswerValue) == -1) {
        // Time has run out with no answer yet and no message layer set: the racer under the cursor
        // is taken, or kFirstRacer when the cursor is on a filler.
        PlayMenuSeDecide();
        UiValueSet(kAnswerValue, filler ? kFirstRacer : entry->id);
    }
}
