/*
 * Gives the racer and food selections their shared access to one layout, plus paging, pad reading
 * and the portrait's loading. Each lookup starts again from Find, so a closed layout turns into
 * nulls that the writers skip, and callers need few checks of their own. Pages and plates count
 * from 0, with list index = page * 6 + plate. Only CPortrait keeps state; its owner sets the slot,
 * requests a racer, polls once a frame and releases at the end.
 */
#include "minigame/race/screens/RacePorvSelect.h"

#include "gamedata/GameData.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/MenuTextureLoader.h"
#include "minigame/race/RaceEntrySelection.h"
#include "multiplayer/AdhocRequests.h"
#include "resource/MessageBank.h"
#include "resource/ResourceManagers.h"

#include <cstdio>

namespace raceporv {

namespace {
constexpr int32_t kStartAnimation = 0x8005;
constexpr const char* kPlateTexts[] = {"name", "num"};
}  // namespace

CLayoutDialog* Open()
{
    if (g_menuManager == nullptr)
        return nullptr;
    // The set is selected first because OpenLayout is given only the layout's name.
    g_menuManager->SelectSet(kSetName);
    g_menuManager->OpenLayout(kLayoutName, kLayoutName, 0);
    // Looked up rather than assumed, so an open that failed comes back as null.
    return Find();
}

CLayoutDialog* Find() { return g_menuManager != nullptr ? g_menuManager->FindLayout(kLayoutName) : nullptr; }

void Close()
{
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayoutName, 1, true);
}

CLayoutControl* Item(const char* name) { return DialogFindItem(Find(), name); }

CLayoutControl* SubItem(const char* item, const char* subItem)
{
    return DialogFindItem(DialogFindSubDialog(Find(), item), subItem);
}

CLayoutDialog* Menu() { return DialogFindSubDialog(Find(), "porv_menu_L"); }

CLayoutDialog* Plate(int32_t plate)
{
    // The buffer fits the 11 characters of the prefix, the longest 32-bit number (11 with its
    // sign) and the terminator.
    char name[24];
    std::snprintf(name, sizeof name, "porv_plate_%d", static_cast<int>(plate));
    return DialogFindSubDialog(Menu(), name);
}

CLayoutControl* PlateItem(int32_t plate, const char* name) { return DialogFindItem(Plate(plate), name); }

void SetText(CLayoutControl* control, const char* text)
{
    // A null text, such as a missing message, clears the control instead of leaving the previous
    // text on it.
    if (control != nullptr)
        control->SetText(text != nullptr ? text : "");
}

void SetMessage(CLayoutControl* control, int32_t slot, int32_t id)
{
    const CMessageBank* bank = GetMessageBank();
    SetText(control, bank != nullptr ? bank->GetMessage(slot, id) : nullptr);
}

void SetNumber(CLayoutControl* control, const char* format, int32_t value)
{
    // The format must take exactly one int; a result longer than 31 characters is cut.
    char text[32];
    std::snprintf(text, sizeof text, format, static_cast<int>(value));
    SetText(control, text);
}

int32_t KeepOnPage(int32_t page, int32_t index)
{
    // On page 1 the indices run from 6 to 11: 12 wraps to 6 and 5 wraps to 11.
    const int32_t first = page * kPlatesPerPage;
    const int32_t last = first + kPlatesPerPage - 1;
    return index < first ? last : (index > last ? first : index);
}

// Takes the plate's place on the page, 0 to 5, not the list index; any value outside that range
// leaves all six unmarked.
void MarkPlate(int32_t plate)
{
    if (Menu() == nullptr)
        return;
    for (int32_t i = 0; i < kPlatesPerPage; ++i) {
        const bool marked = i == plate;
        LayoutShow(PlateItem(i, "paper_red"), marked);
        for (const char* text : kPlateTexts)
            LayoutSetTextColor(PlateItem(i, text), marked ? 1 : 0);
    }
}

void SetPageNumbers(int32_t page, int32_t pages)
{
    CLayoutDialog* menu = Menu();
    // Pages count from 0 inside and from 1 on screen: page 0 of 2 reads 1 and 2.
    SetNumber(DialogFindItem(menu, "num_1"), "%d", page + 1);
    SetNumber(DialogFindItem(menu, "num_2"), "%d", pages);
}

int32_t SelfSessionIndex()
{
    const CNetMember* self = NetGetSelfMember();
    const CGameData* game = GetGameData();
    return self != nullptr && game != nullptr ? game->FindSessionMember(self->slot) : -1;
}

PadMove ReadPadMove(uint32_t repeat, int32_t pages)
{
    // One move a frame: with several keys down the first in the order up, down, R, L wins.
    PadMove move;
    if (menupad::Has(repeat, menupad::kUp))
        move.cursor = -1;
    else if (menupad::Has(repeat, menupad::kDown))
        move.cursor = 1;
    else if (menupad::Has(repeat, menupad::kR))
        move.page = 1;
    else if (menupad::Has(repeat, menupad::kL))
        move.page = -1;
    else
        return move;
    move.taken = true;
    if (move.cursor != 0) {
        PlayMenuSeCursor();
    } else if (pages >= 2) {
        PlayMenuSePage();
    } else {
        // The move stays taken, so the caller still skips its decide key in this frame.
        move.page = 0;
    }
    return move;
}

void AnimateArrow(bool forward)
{
    if (CLayoutDialog* arrow = DialogFindSubDialog(Menu(), forward ? "arrow_R" : "arrow_L"))
        arrow->DispatchCommand(kStartAnimation, 0, 0);
}

void TickSelectionTime()
{
    // Each call counts the time down, so a screen must call this no more than once a frame.
    DecrementRaceSelectionTime();
    SetNumber(SubItem("time_plate", "txt_3"), "%3d", GetRaceSelectionSeconds());
}

int32_t PortraitSlot()
{
    CLayoutControl* portrait = Item("player_tex");
    return portrait != nullptr && portrait->GetShape() != nullptr ? portrait->GetShape()->GetTextureIndex() : 0;
}

void CPortrait::Request(int32_t racer)
{
    // Released first, so the old request and texture are given back even when no new request
    // follows. A negative racer or a missing loader then leaves m_request at -1.
    Release();
    CMenuTextureLoader* loader = GetMenuTextureLoader();
    if (racer < 0 || loader == nullptr)
        return;
    char path[64];
    std::snprintf(path, sizeof path, "game:/menu/TexBnd/character/c%04d.gim", static_cast<int>(racer));
    m_request = loader->Request(path, -1, 0);
}

bool CPortrait::Poll()
{
    CMenuTextureLoader* loader = GetMenuTextureLoader();
    CMenuTextureRequest* request = loader != nullptr && m_request >= 0 ? loader->Lookup(m_request) : nullptr;
    // m_set limits the hand-over to once per request; Release clears it for the next one.
    if (request == nullptr || !request->IsLoaded() || m_set != 0 || g_menuManager == nullptr)
        return false;
    g_menuManager->SetSetTexture(kSetName, m_slot, request->GetTexture(), nullptr);
    m_set = 1;
    return true;
}

void CPortrait::Release()
{
    // Without a request there is nothing to give back, so repeated calls do no harm. The texture
    // is taken from the slot m_slot names at this moment.
    if (m_request >= 0) {
        if (CMenuTextureLoader* loader = GetMenuTextureLoader())
            loader->Remove(m_request);
        if (g_menuManager != nullptr)
            g_menuManager->TakeSetTexture(kSetName, m_slot, nullptr, nullptr);
    }
    m_request = -1;
    m_set = 0;
}

}  // namespace raceporv
