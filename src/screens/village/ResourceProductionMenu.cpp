/*
 * Lets the player hand a chosen amount of one material to a facility. StepOpen reads the offer
 * from a UI value, finds its material and works out the largest amount allowed; StepCount sets the
 * number and StepConfirm moves the items after a yes. Nothing changes in storage or facility
 * before that yes. StepClose clears the UI flag and, after a delivery, triggers the village event
 * of the offer. An offer without a valid material skips all this and goes to StepNotice, which
 * waits for a notice to be answered.
 */
#include "screens/village/ResourceProductionMenu.h"

#include "field/TalkWorld.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/facilities/FacilityKinds.h"
#include "gamedata/items/ItemStorage.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutMenuDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuListText.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/NoticeQueue.h"
#include "menu/UiSystem.h"
#include "resource/MessageBank.h"
#include "resource/ParamManager.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t kFarmTable = 66, kItemTable = 7;
// Indexed by offer. The code, not the offer number, is added to the message bases: offer 1 has
// code 3, so it uses name 8623 and help 4603.
constexpr int32_t kCodes[10] = {0, 3, 4, 1, 2, 5, 8, 9, 6, 7};
constexpr int32_t kEvents[10] = {255001900, 255002200, 255002300, 255002100, 255002000,
                                 257000110, 257000310, 257000510, 257000410, 257000210};
constexpr uint32_t kDecide = 0x10, kCancel = 0x20;

// Program texts: the offer sentence ("%s" is the offer's name) and the runs
// sentence ("%d" is the number of runs).
constexpr char kOfferSentence[] = "%s\x82\xc9\x8d\xde\x97\xbf\x82\xf0\x93\x6e\x82\xb5\x82\xdc\x82\xb7";
constexpr char kRunsSentence[] = "\x90\xb6\x8e\x59\x89\xf1\x90\x94\x20%d\x89\xf1";

CLayoutDialog* Panel()
{
    return LayoutFindSubDialog(CResourceProductionMenu::kLayoutName, "Resources_production_Offer");
}

// Null when the game data or the current village is absent, so callers have to check before using
// the result.
CFacilityKind* Facility(int32_t type)
{
    CGameData* data = GetGameData();
    CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    return village != nullptr ? village->GetFacility(type) : nullptr;
}

}  // namespace

// StepNotice stands last although it is no successor of StepClose; it is reached only by setting
// m_step in StepOpen.
const CResourceProductionMenu::StepFn CResourceProductionMenu::kSteps[5] = {
    &CResourceProductionMenu::StepOpen, &CResourceProductionMenu::StepCount, &CResourceProductionMenu::StepConfirm,
    &CResourceProductionMenu::StepClose, &CResourceProductionMenu::StepNotice};
const CResourceProductionMenu::DrawFn CResourceProductionMenu::kDraws[1] = {&CResourceProductionMenu::DrawNothing};

CResourceProductionMenu::CResourceProductionMenu() : CStepSequence(kPriority, kSteps, kDraws) {}

int32_t CResourceProductionMenu::OfferCode(int32_t offer) { return offer >= 0 && offer < 10 ? kCodes[offer] : -1; }
int32_t CResourceProductionMenu::OfferEvent(int32_t offer) { return offer >= 0 && offer < 10 ? kEvents[offer] : -1; }

void CResourceProductionMenu::OnRemove()
{
    m_notice.Release();
    InfoWindowClose(m_window);
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayoutName, 1, true);
    UiFlagSet(kFlag, 0);
}

// Adds the runs that the chosen count would bring to those the facility already has. With 5 there,
// a count of 3 and 2 units each, the result is 5 + 3 × 2 = 11. The sum is made in 64 bits and
// clamped before narrowing, so a large product cannot wrap.
int32_t CResourceProductionMenu::RunsFor(int32_t count) const
{
    const CFacilityKind* facility = Facility(m_facilityType);
    const int64_t runs =
        (facility != nullptr ? facility->GetTotalProductionUnits() : 0) + int64_t(count) * int64_t(m_units);
    return static_cast<int32_t>(std::clamp<int64_t>(runs, 0, kMaxRuns));
}

void CResourceProductionMenu::ShowRuns(bool coloured)
{
    char text[64];
    std::snprintf(text, sizeof(text), kRunsSentence, RunsFor(m_spinner.GetValue()));
    CLayoutControl* runs = DialogFindItem(Panel(), "txt_3");
    LayoutSetText(runs, text);
    if (runs == nullptr)
        return;
    if (coloured)
        LayoutSetColor(runs, &kRunsColour);
    else
        LayoutSetTextColor(runs, 0);
}

void CResourceProductionMenu::StepOpen(float)
{
    CGameData* data = GetGameData();
    CParamManager* params = GetParamManager();
    if (data == nullptr || params == nullptr)
        return;
    m_offer = UiValueGet(kOfferValue);
    const int32_t code = OfferCode(m_offer);
    // The table is read only for offers 0 to 9. Any other offer leaves an empty row and a material
    // of -1, which the item check below turns into the notice.
    const CParamRowView offer = code >= 0 ? params->GetRowView(kFarmTable, uint32_t(m_offer)) : CParamRowView{};
    m_material = offer ? offer.S16(kMaterialOffset) : -1;
    const bool hasItem = m_material >= 0 && static_cast<bool>(params->GetRowView(kItemTable, uint32_t(m_material)));
    if (!hasItem) {
        // Nothing to hand over: the screen says so and closes once the
        // notice is answered rather than hold the window layer.
        PostNothingNotice();
        m_step = kStepNotice;
        return;
    }
    m_facilityType = offer.U8(kFacilityTypeOffset);
    m_units = offer.U8(kUnitsOffset);
    // The cap is applied while the count is still unsigned, so a huge count cannot become negative
    // in the cast.
    const int32_t owned = static_cast<int32_t>(
        std::min<uint32_t>(ItemStorageCount(data->GetItemStorage(), CItemId(m_material), kItemPoolBox), kMaxOwned));
    m_maximum = owned;
    // The facility keeps no more than its limit for the material: offer only the room.
    if (const CFacilityKind* facility = Facility(m_facilityType)) {
        // The result is the smaller of what the player owns and the room left. With 40 owned, a
        // limit of 99 and 80 already in the facility, 19 can be given. A facility at or over its
        // limit gives 0, and a material it does not list keeps the owned count as maximum.
        const int32_t pair = facility->FindMaterial(m_material);
        const CParamRowView row = facility->GetRow();
        if (pair >= 0 && row) {
            // The limits are consecutive 16-bit values, hence two bytes per pair: pair 3 lies 6
            // bytes after the first.
            const int32_t limit = row.S16(CFacilityRecord::kRowMaterialLimits + 2 * uint32_t(pair));
            m_maximum = std::min(m_maximum, std::max(0, limit - facility->GetMaterialCount(pair)));
        }
    }
    // Both caps have to be applied before this, since the spinner takes m_maximum as it stands.
    m_spinner.Set(0, 0, m_maximum, 1, 10);
    if (g_menuManager == nullptr)
        return;
    g_menuManager->SelectSet("Village");
    g_menuManager->OpenLayout(kLayoutName, kLayoutName, 0);
    CLayoutDialog* layout = g_menuManager->FindLayout(kLayoutName);
    CLayoutDialog* panel = Panel();
    if (layout == nullptr || panel == nullptr)
        return;
    PlayMenuSeDecide();
    LayoutSetText(DialogFindItem(panel, "Item_name"), ItemGetNameText(m_material));
    MenuSetNumber(DialogFindItem(panel, "num_1"), owned);
    MenuSetNumber(DialogFindItem(panel, "num_2"), 0);
    // The code is 0 to 9 here, because an offer without one has already left through the notice.
    const char* name = MenuMessage(0, 8620 + code);
    if (panel != nullptr)
        panel->SetTextF("txt_2", kOfferSentence, name != nullptr ? name : "");
    ShowRuns(false);
    KeyHelpSetHelpText(layout, 4600 + code);
    KeyHelpSetKeyText(layout, 4600 + code);
    // The screen still opens when nothing can be given. StepCount then waits for the notice,
    // leaves the spinner alone and refuses decide, so cancel is the way out.
    if (m_maximum == 0) {
        LayoutShow(DialogFindItem(panel, "arrow_L"), false);
        LayoutShow(DialogFindItem(panel, "arrow_R"), false);
        PostNothingNotice();
    }
    m_step = kStepCount;
}

void CResourceProductionMenu::PostNothingNotice()
{
    NoticeQueuePost(g_noticeQueue, m_notice, kNothingNotice, 5, 1, 2, 0, 1);
}

// Not a plain query: once the notice is answered it releases the handle, so the next call finds no
// notice and returns false at once. Callers have to ask every frame, or the notice would never be
// released.
bool CResourceProductionMenu::NoticeWaits()
{
    if (!m_notice.IsValid())
        return false;
    if (m_notice.IsAnswered() != 1)
        return true;
    m_notice.Release();
    return false;
}

void CResourceProductionMenu::StepCount(float)
{
    // The message box takes the pad while the notice shows.
    if (NoticeWaits())
        return;
    const int32_t changed = m_maximum > 0 ? m_spinner.Update() : 0;
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    if (changed != 0) {
        PlayMenuSeCursor();
        MenuSetNumber(DialogFindItem(Panel(), "num_2"), m_spinner.GetValue());
        ShowRuns(m_spinner.GetValue() != 0);
        // A result of 2 from the spinner animates the left arrow, any other change the right one.
        if (CLayoutDialog* arrow = DialogFindSubDialog(Panel(), changed == 2 ? "arrow_L" : "arrow_R"))
            arrow->DispatchCommand(CLayoutMenuDialog::kPlayPrimary, -1, 0);
    } else if ((pressed & kDecide) != 0) {
        // A count of zero is refused here, so StepConfirm always works with at least one item.
        if (m_spinner.GetValue() < 1) {
            PlayMenuSe7();
            return;
        }
        UiValueSet(33, m_spinner.GetValue());
        // The ten codes share five questions, 6046 to 6050: codes 3 and 8 both use 6049.
        InfoWindowOpen(m_window, MenuMessage(5, 6046 + OfferCode(m_offer) % 5), MenuMessage(5, 100),
                       MenuMessage(5, 101), 1);
        m_step = kStepConfirm;
        PlayMenuSeDecide();
    } else if ((pressed & kCancel) != 0) {
        // Tells StepClose that no village event is due.
        m_delivered = 0;
        PlayMenuSeCancel();
        m_step = kStepClose;
    }
}

void CResourceProductionMenu::StepConfirm(float)
{
    const int32_t answer = InfoWindowUpdate(m_window);
    if (answer == CInfoWindow::kCancelled || answer == CInfoWindow::kSecondChoice) {
        PlayMenuSeCancel();
        InfoWindowClose(m_window);
        m_step = kStepCount;
    } else if (answer == CInfoWindow::kFirstChoice) {
        CGameData* data = GetGameData();
        CFacilityKind* facility = Facility(m_facilityType);
        const int32_t n = m_spinner.GetValue();
        // Delivered only while the storage still holds the count.
        if (data != nullptr && facility != nullptr &&
            ItemStorageCount(data->GetItemStorage(), CItemId(m_material), kItemPoolBox) >= uint32_t(n)) {
            // Adding and removing sit under the same check, so the facility does not gain material
            // that the storage could not supply. If the check fails, neither call runs and
            // m_delivered is not set, but the screen closes all the same.
            facility->AddMaterial(m_material, n);
            ItemStorageRemove(data->GetItemStorage(), CItemId(m_material), uint32_t(n), kItemPoolBox);
            m_delivered = 1;
        }
        InfoWindowClose(m_window);
        PlayMenuSeDecide();
        m_step = kStepClose;
    }
}

void CResourceProductionMenu::StepClose(float)
{
    // The step does not advance itself, so it can run again; the cleared flag then stops it here,
    // which keeps the village event from being triggered twice.
    if (UiFlagGet(kFlag) == 0)
        return;
    InfoWindowClose(m_window);
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayoutName, 1, true);
    UiFlagSet(kFlag, 0);
    // Comes last, so the layout is closed and the flag cleared before the event starts.
    if (m_delivered != 0)
        GetTalkWorld().TriggerVillageEvent(OfferEvent(m_offer));
}

void CResourceProductionMenu::StepNotice(float)
{
    if (NoticeWaits())
        return;
    // The flag is all there is to clear: on this path StepOpen returned before opening the layout,
    // and NoticeWaits has released the notice.
    UiFlagSet(kFlag, 0);
    m_step = kStepNotice + 1;
}
