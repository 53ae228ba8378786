/*
 * Runs the dialog of a two-player trade on top of a paged list with two choices. The list's hooks
 * record the focused choice, swap the highlight bars and write the decision to UI values, while
 * Refresh rebuilds texts, colours and key help from the network trade record. Refresh also sets
 * m_ownReady and m_canComplete, which OnDecide reads to pick its sound, so those sounds follow the
 * state of the last refresh.
 */
#include "menu/MenuItemTrade.h"

#include "gamedata/GameData.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuListText.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "multiplayer/AdhocRequests.h"
#include "save/PlayerProfile.h"

#include <cstdio>
#include <iterator>

namespace {

// The position is the row number: bars 0 and 1 belong to the two choices and are swapped with the
// focus, while bar 2 is only named as a row.
constexpr const char* kBars[] = {"Item_select_paper_red", "Item_Completion_paper_red", "Item_dummy_paper_red"};
constexpr int32_t kTextCountPrefix = 101;
constexpr int32_t kTextSelect = 8000, kTextComplete = 8001, kTextSelectReady = 8007, kTextCompleteReady = 8008;
constexpr int32_t kTextPartnerWaiting = 8005, kTextPartnerReady = 8006;
constexpr int32_t kKeyHelpSelect = 4500, kKeyHelpWaiting = 4504;

void KeyHelp(CLayoutDialog* dialog, int32_t id)
{
    KeyHelpSetHelpText(dialog, id);
    KeyHelpSetKeyText(dialog, id);
}

const char* ProfileName(const CPlayerProfile* profile) { return profile != nullptr ? profile->GetName() : nullptr; }

}  // namespace

bool CMenuItemTrade::GetItemName(char (&name)[32], int32_t row) const
{
    // The false for row 3 and above also keeps the index inside kBars.
    if (row < 0 || row >= static_cast<int32_t>(std::size(kBars)))
        return false;
    std::snprintf(name, sizeof(name), "%s", kBars[row]);
    return true;
}

// The arguments are ignored: three rows are named, but the cursor moves over the two choices only.
void CMenuItemTrade::SetUpCursor(int32_t, int32_t) { CMenuPagedList::SetUpCursor(2, 2); }

void CMenuItemTrade::SelectDirectionReader() { SetDirectionReader(&HorizontalDirectionReader()); }

void CMenuItemTrade::OnOpen()
{
    // Matches the initial m_focused of 0; from here on OnFocusMoved moves the highlight.
    LayoutShow(DialogFindItem(this, kBars[0]), true);
    LayoutShow(DialogFindItem(this, kBars[1]), false);
    MenuSetTextOrEmpty(DialogFindItem(this, "player_name"), ProfileName(GameDataPlayer()));
    CGameData* data = GetGameData();
    // Without game data the member stays -1, and a negative member skips the player lookup,
    // leaving the partner's name null.
    const int32_t member = data != nullptr ? data->FindSessionMember(GetAdhocGiftPartnerSlot()) : -1;
    const CPlayerProfile* partner =
        data != nullptr && member >= 0 ? data->GetPlayerAt(static_cast<uint32_t>(member)) : nullptr;
    MenuSetTextOrEmpty(DialogFindItem(this, "other_player_name"), ProfileName(partner));
}

void CMenuItemTrade::OnFocusMoved(int32_t entry, int32_t oldEntry)
{
    m_focused = entry;
    if (entry < 0 || entry > 1 || oldEntry < 0 || oldEntry > 1)
        return;
    // The old bar is hidden before the new one is shown, so a call with equal entries leaves that
    // bar visible.
    LayoutShow(DialogFindItem(this, kBars[oldEntry]), false);
    LayoutShow(DialogFindItem(this, kBars[entry]), true);
}

void CMenuItemTrade::OnDecide(int32_t entry, int32_t)
{
    m_focused = entry;
    if (entry != 0) {
        // m_canComplete counts only once the own side is ready; before that, this choice plays the
        // decide sound regardless.
        if (m_ownReady == 0 || m_canComplete != 0)
            PlayMenuSeDecide();
        else
            PlayMenuSe7();
    } else if (m_ownReady != 0) {
        PlayMenuSeCancel();
    } else {
        PlayMenuSeDecide();
    }
    // Both values are written whichever sound was played, so a blocked completion is still
    // reported here; CanComplete tells the two apart.
    UiValueSet(kChoiceValue, entry);
    UiValueSet(kCompleteValue, entry != 0 ? 1 : 0);
}

void CMenuItemTrade::Refresh(CLayoutDialog* keyHelp)
{
    const CNetTradeRecord* trade = NetGetTradeRecord();
    if (trade == nullptr || keyHelp == nullptr)
        return;
    // Reset before the members are checked, so a missing self or host leaves the own side not
    // ready. Without a trade record or key help the flags keep their last values.
    m_ownReady = 0;
    m_canComplete = 1;
    const CNetMember* self = NetGetSelfMember();
    if (self == nullptr || NetGetHostMember() == nullptr)
        return;
    bool anyOffer = false;
    // The count prefix may be missing: an empty prefix then.
    const char* prefix = MenuGeneralText(kTextCountPrefix);
    for (int32_t side = 0; side < 2; ++side) {
        for (int32_t i = 0; i < CNetTradeRecord::kOfferSize; ++i) {
            char name[32], count[32];
            // Side 0 uses controls 1 to 5 and side 1 uses 6 to 10: side 1, entry 2 is
            // "Item_txt_8". The factor 5 has to agree with kOfferSize, or the two sides would
            // overlap or leave a gap.
            std::snprintf(name, sizeof(name), "Item_txt_%d", static_cast<int>(side * 5 + i + 1));
            std::snprintf(count, sizeof(count), "Item_num_txt_%d", static_cast<int>(side * 5 + i + 1));
            const CNetTradeRecord::Entry& entry = trade->offers[side][i];
            if (entry.count < 1) {
                MenuSetTextOrEmpty(DialogFindItem(this, name), GetCommonText5111());
                MenuSetTextOrEmpty(DialogFindItem(this, count), GetCommonText5110());
                continue;
            }
            anyOffer = true;
            // Category 3 with index 7 gives item 307; ids stay distinct as long as the index is
            // below 100.
            const int32_t itemId = entry.category * 100 + entry.index;
            MenuSetTextOrEmpty(DialogFindItem(this, name), ItemGetNameText(itemId));
            char text[96];
            std::snprintf(text, sizeof(text), "%s%d", prefix != nullptr ? prefix : "", static_cast<int>(entry.count));
            MenuSetTextOrEmpty(DialogFindItem(this, count), text);
        }
    }
    m_ownReady = self->player != nullptr && self->player->tradeReady != 0 ? 1 : 0;
    CLayoutControl* select = DialogFindItem(this, "Item_select_txt");
    CLayoutControl* complete = DialogFindItem(this, "Item_Completion_txt");
    LayoutSetTextColorDark(complete);
    MenuSetTextOrEmpty(select, MenuGeneralText(m_ownReady != 0 ? kTextSelectReady : kTextSelect));
    MenuSetTextOrEmpty(complete, MenuGeneralText(m_ownReady != 0 ? kTextCompleteReady : kTextComplete));
    LayoutSetTextColor(select, m_focused == 0 ? 1 : 0);
    LayoutSetTextColor(complete, m_focused == 0 ? 0 : 1);
    // The sum covers 4500 to 4503: focus on completing adds 1 and being ready adds 2, so both
    // together give 4503.
    KeyHelp(keyHelp, kKeyHelpSelect + (m_focused == 0 ? 0 : 1) + (m_ownReady != 0 ? 2 : 0));
    // An offer from either side is enough. The grey has to come after the focus colour set above,
    // which would otherwise replace it.
    if (m_ownReady != 0 && !anyOffer) {
        LayoutSetTextColorGrey(complete);
        m_canComplete = 0;
    }
    const CNetMember* partner = NetGetMemberBySlot(GetAdhocGiftPartnerSlot());
    CLayoutControl* state = DialogFindItem(this, "state_txt");
    if (partner == nullptr || partner->player == nullptr || partner->player->tradeReady == 0) {
        MenuSetTextOrEmpty(state, MenuGeneralText(kTextPartnerWaiting));
        LayoutSetTextColorWhite(state);
        // Once the own side is ready, completing also waits for the partner; a partner without a
        // player record counts as not ready.
        if (m_ownReady != 0) {
            LayoutSetTextColorGrey(complete);
            m_canComplete = 0;
        }
    } else {
        MenuSetTextOrEmpty(state, MenuGeneralText(kTextPartnerReady));
        const uint32_t colour = kPartnerReadyColour;
        LayoutSetColor(state, &colour);
    }
    // Comes last so that it replaces the key help chosen from focus and readiness.
    if (self->player != nullptr && self->player->tradeKeyHelp != 0)
        KeyHelp(keyHelp, kKeyHelpWaiting);
}
