/*
 * Drives a party panel that pairs member plates with a choice between two bars. A refresh, by
 * slots or by profiles, fills the plates and from them derives m_selfReady and m_allReady.
 * SetLabels then turns those flags into label texts and colours, and OnDecide uses them with
 * m_mode to pick a sound. The answer leaves through UI values, so the flags are only as fresh as
 * the last refresh.
 */
#include "menu/MenuPartyMembers.h"

#include "gamedata/GameData.h"
#include "layout/LayoutControl.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuListText.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "multiplayer/AdhocRequests.h"
#include "save/PlayerProfile.h"

#include <cstdio>

namespace {

// Three names for BuildRows to look up, but the cursor covers only the first two.
constexpr const char* kBars[] = {"obi_1", "obi_2", "obi_3"};
constexpr int32_t kTextHostState = 7005, kTextNotReady = 7006, kTextReady = 7007;
constexpr int32_t kTextWaiting = 7002, kTextConfirm = 7003, kTextCancelReady = 7004;

void SetTextColour(CLayoutControl* control, uint32_t colour) { LayoutSetColor(control, &colour); }

}  // namespace

bool CMenuPartyMembers::GetItemName(char (&name)[32], int32_t row) const
{
    if (row < 0 || row >= static_cast<int32_t>(std::size(kBars)))
        return false;
    std::snprintf(name, sizeof(name), "%s", kBars[row]);
    return true;
}

// Ignores the number of rows found: two entries on a page of two give one page, so entry 1 moved
// by 1 wraps to 0.
void CMenuPartyMembers::SetUpCursor(int32_t, int32_t) { CMenuPagedList::SetUpCursor(2, 2); }

void CMenuPartyMembers::SelectDirectionReader() { SetDirectionReader(&HorizontalDirectionReader()); }

CLayoutControl* CMenuPartyMembers::PlateItem(int32_t plate)
{
    char name[32];
    // Plates count from 0 and layout names from 1: plate 0 is "multi_plate_2_01".
    std::snprintf(name, sizeof(name), "multi_plate_2_%02d", static_cast<int>(plate + 1));
    return DialogFindItem(this, name);
}

CLayoutDialog* CMenuPartyMembers::PlateDialog(int32_t plate)
{
    CLayoutControl* item = PlateItem(plate);
    return item != nullptr ? item->GetChildDialog() : nullptr;
}

void CMenuPartyMembers::OnOpen()
{
    // Shows the first bar alone, matching the cursor position 0 that Init sets.
    LayoutShow(DialogFindItem(this, "obi_1"), true);
    LayoutShow(DialogFindItem(this, "obi_2"), false);
    for (const char* bar : {"obi_1", "obi_2"})
        if (CLayoutDialog* child = DialogFindSubDialog(this, bar))
            child->DispatchCommand(kPlayPrimary, 0, 0);
    for (int32_t plate = 0; plate < kPlates; ++plate)
        LayoutShow(PlateItem(plate), false);
    // The panel stays hidden until a refresh finds a member count other than 0.
    SetVisible(0);
}

void CMenuPartyMembers::OnFocusMoved(int32_t entry, int32_t oldEntry)
{
    if (entry < 0 || entry > 1 || oldEntry < 0 || oldEntry > 1)
        return;
    // Hide first, then show: if both entries are the same, the bar ends up visible.
    LayoutShow(DialogFindItem(this, kBars[oldEntry]), false);
    LayoutShow(DialogFindItem(this, kBars[entry]), true);
}

void CMenuPartyMembers::OnDecide(int32_t entry, int32_t)
{
    const bool alt = UiFlagGet(kAltFlag) != 0;
    // The sounds follow the labels. A ready member in mode 0 has the first bar offering to cancel,
    // hence the cancel sound there, and the second bar greyed, hence sound 7. In mode 1 the first
    // bar plays sound 7 until m_allReady is set.
    if (entry != 0) {
        if (m_mode == 0 && m_selfReady != 0)
            PlayMenuSe7();
        else
            PlayMenuSeCancel();
    } else if (m_mode != 0 && m_allReady == 0) {
        PlayMenuSe7();
    } else if (m_mode == 0 && m_selfReady != 0) {
        PlayMenuSeCancel();
    } else {
        PlayMenuSeDecide();
    }
    // Written whichever sound was played, sound 7 included: 0 for the first bar, 1 for the second.
    UiValueSet(alt ? kAltAnswerValue : kAnswerValue, entry != 0 ? 1 : 0);
    UiValueSet(alt ? kAltCompanionValue : kCompanionValue, 0);
}

void CMenuPartyMembers::SetMode(bool flag)
{
    m_mode = flag ? 1 : 0;
    CLayoutControl* label = DialogFindItem(this, "txt_1");
    MenuSetTextOrEmpty(label, MenuGeneralText(flag ? kTextWaiting : kTextConfirm));
    // Only true touches the colour; false leaves the label in the colour it had.
    if (flag)
        LayoutSetTextColorGrey(label);
}

void CMenuPartyMembers::SetModeKeepColour(bool flag)
{
    m_mode = flag ? 1 : 0;
    MenuSetTextOrEmpty(DialogFindItem(this, "txt_1"), MenuGeneralText(flag ? kTextWaiting : kTextConfirm));
}

// Reads m_selfReady and m_allReady, so a refresh must store both before calling this. For the host
// only the first label's colour changes; its text stays as SetMode or SetModeKeepColour left it.
void CMenuPartyMembers::SetLabels(bool selfIsHost)
{
    CLayoutControl* first = DialogFindItem(this, "txt_1");
    CLayoutControl* second = DialogFindItem(this, "txt_2");
    if (selfIsHost) {
        LayoutSetTextColor(first, m_allReady != 0 ? 1 : 2);
    } else if (m_selfReady != 0) {
        MenuSetTextOrEmpty(first, MenuGeneralText(kTextCancelReady));
        LayoutSetTextColorGrey(second);
    } else {
        MenuSetTextOrEmpty(first, MenuGeneralText(kTextConfirm));
        LayoutSetTextColorWhite(second);
    }
}

namespace {

// Fills a plate's number and state; answers whether it shows a ready
// member (the host never does).
bool FillPlate(CLayoutDialog* plate, int32_t index, const char* name, bool host, bool ready, bool self)
{
    char number[16];
    // The number is the plate's position, not the member's slot: index 0 reads "1P".
    std::snprintf(number, sizeof(number), "%dP", static_cast<int>(index + 1));
    MenuSetTextOrEmpty(DialogFindItem(plate, "Player_No"), number);
    MenuSetTextOrEmpty(DialogFindItem(plate, "name"), name);
    CLayoutControl* state = DialogFindItem(plate, "State");
    if (host) {
        MenuSetTextOrEmpty(state, MenuGeneralText(kTextHostState));
        LayoutSetTextColorDark(state);
    } else {
        MenuSetTextOrEmpty(state, MenuGeneralText(ready ? kTextReady : kTextNotReady));
        SetTextColour(state, ready ? CMenuPartyMembers::kReadyColour : CMenuPartyMembers::kNotReadyColour);
    }
    LayoutShow(DialogFindItem(plate, "mark"), self);
    LayoutShow(DialogFindItem(plate, "forcus"), self);
    // Since the host yields false here, m_selfReady stays 0 on the host's own machine.
    return !host && ready;
}

}  // namespace

void CMenuPartyMembers::RefreshBySlots()
{
    const CNetMember* self = NetGetSelfMember();
    const CNetMember* host = NetGetHostMember();
    // Without both members known, the plates, flags and labels keep their last state.
    if (self == nullptr || host == nullptr)
        return;
    const int32_t count = NetGetMemberCount();
    // A party of one can't be all ready, so the count has to exceed 1.
    bool allReady = count > 1, selfReady = false, skipped = false;
    // Kept across plates so each slot is looked at once and the listed members close up without
    // gaps. In mode 1, with slot 1 outside the group and slot 2 in it, plate 0 takes slot 0 and
    // plate 1 takes slot 2.
    int32_t next = 0;
    for (int32_t plate = 0; plate < kPlates; ++plate) {
        CLayoutControl* item = PlateItem(plate);
        if (item == nullptr)
            continue;
        const CNetMember* member = nullptr;
        for (; next <= 3 && member == nullptr; ++next) {
            const CNetMember* candidate = NetGetMemberBySlot(next);
            if (candidate == nullptr || candidate->player == nullptr)
                continue;
            const bool group = candidate->player->group != 0;
            // Slot 0, the host, is listed in either mode. In mode 1 a member left out for having
            // no group is remembered, because it must hold back m_allReady even with no plate to
            // show it.
            if (candidate->slot == 0 || (m_mode == 0 && !group) || (m_mode != 0 && group))
                member = candidate;
            else if (m_mode != 0)
                skipped = true;
        }
        if (member == nullptr) {
            LayoutShow(item, false);
            continue;
        }
        LayoutShow(item, true);
        const bool isHost = member->slot == 0;
        const bool ready = member->player->ready != 0;
        if (!isHost && !ready)
            allReady = false;
        const bool shown =
            FillPlate(item->GetChildDialog(), plate, member->player->name, isHost, ready, member == self);
        if (member == self)
            selfReady = shown;
    }
    if (skipped)
        allReady = false;
    m_selfReady = selfReady ? 1 : 0;
    m_allReady = allReady ? 1 : 0;
    SetLabels(self == host || self->slot == 0);
    SetVisible(count != 0 ? 1 : 0);
}

void CMenuPartyMembers::RefreshByProfiles(CLayoutDialog* layout)
{
    const int32_t count = NetGetMemberCount();
    const CNetMember* self = NetGetSelfMember();
    const CNetMember* host = NetGetHostMember();
    const bool kind0 = UiValueGet(kActivityValue) == 0;
    bool allReady = count > 1, selfReady = false;
    CGameData* data = GetGameData();
    for (int32_t plate = 0; plate < kPlates; ++plate) {
        CLayoutControl* item = PlateItem(plate);
        if (item == nullptr)
            continue;
        // Here a plate is tied to its index in the session member list, so an absent member leaves
        // its plate hidden instead of the later ones moving up.
        const int32_t slot = data != nullptr ? data->GetSessionMemberId(plate) : -1;
        const CNetMember* member = slot >= 0 ? NetGetMemberBySlot(slot) : nullptr;
        if (member == nullptr || member->player == nullptr) {
            LayoutShow(item, false);
            continue;
        }
        LayoutShow(item, true);
        const CNetPlayerRecord& player = *member->player;
        // The activity value selects where readiness and listing are read: separate fields when it
        // is 0, bits of activityFlags otherwise.
        const bool ready =
            kind0 ? player.activityReady != 0 : (player.activityFlags & CNetPlayerRecord::kReadyBit) != 0;
        const bool listed = kind0 ? player.listed != 0 : (player.activityFlags & CNetPlayerRecord::kListedBit) != 0;
        const bool isHost = member->slot == 0;
        if (!isHost && !ready)
            allReady = false;
        // The name comes from the profile at the plate's index, not from the network record as in
        // RefreshBySlots.
        const CPlayerProfile* profile = data != nullptr ? data->GetPlayerAt(static_cast<uint32_t>(plate)) : nullptr;
        const bool shown = FillPlate(item->GetChildDialog(), plate, profile != nullptr ? profile->GetName() : nullptr,
                                     isHost, ready, member == self);
        if (member == self)
            selfReady = shown;
        // Hidden only after the flags were updated, so an unlisted member who isn't ready still
        // clears allReady. The host's plate stays visible.
        if (!isHost && !listed)
            LayoutShow(item, false);
    }
    m_selfReady = selfReady ? 1 : 0;
    m_allReady = allReady ? 1 : 0;
    // self can be null here, unlike in RefreshBySlots, and must be tested before self->slot; two
    // null pointers would also compare equal.
    SetLabels(self != nullptr && (self == host || self->slot == 0));
    SetVisible(count != 0 ? 1 : 0);
    if (layout != nullptr)
        LayoutShow(DialogFindItem(layout, "key_Help_window"), count != 0);
}
