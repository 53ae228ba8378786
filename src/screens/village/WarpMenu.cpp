/*
 * Lets the player pick a village area and requests the change of map. A fixed table of areas is
 * filtered against the current village into a destination list, which gives each entry its name,
 * description, picture variant and blocked mark. The menu pages through that list, shows the
 * cursor entry's picture through a thumbnail that loads over several passes, and after a choice
 * waits a short delay before making the request. A separate preloader walks the same list and
 * loads the pictures one at a time.
 */
#include "screens/village/WarpMenu.h"

#include "app/flow/SceneRequests.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/manager/CharacterManager.h"
#include "event/EventServices.h"
#include "event/VillageDevelopment.h"
#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/facilities/FacilityRecord.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuListText.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/MenuTextureLoader.h"
#include "menu/UiSystem.h"
#include "resource/MessageTags.h"

#include <cstdio>

// Each row holds the map, its name message, its first description message and the highest variant.
// Row order is the order of the menu. A variant is added to the description base, so map 200 at
// variant 3 uses 20033; a new row needs that many consecutive messages. Maps 110 and 130 share one
// name because the list offers at most one of them.
const WarpAreaRow kWarpAreas[kWarpAreaCount] = {
    {100, 7800, 20000, 2}, {110, 7801, 20010, 0}, {130, 7801, 20020, 0}, {200, 7802, 20030, 3}, {301, 7803, 20060, 1},
    {302, 7804, 20070, 0}, {310, 7805, 20080, 0}, {320, 7806, 20090, 0}, {500, 7807, 20140, 0}, {400, 7808, 20100, 0},
    {410, 7809, 20110, 0}, {420, 7810, 20120, 0}, {430, 7811, 20130, 0}, {210, 7813, 20040, 1}, {220, 7814, 20050, 1},
    {650, 7820, 20200, 1}, {610, 7816, 20160, 2}, {600, 7815, 20150, 1}, {640, 7819, 20190, 2}, {620, 7817, 20170, 1},
    {630, 7818, 20180, 0},
};

namespace {

constexpr int32_t kPriority = 127;
constexpr int32_t kMenuSlot = 0;
constexpr int32_t kUnopenedDescription = 20290;
constexpr int32_t kHudKeepFlag = 19;
constexpr int32_t kVillageMenuFlag = 63;
constexpr int32_t kPageFlash = 0x8005;
constexpr const char* kLayoutName = "Layout_Motion_Expression_Menu";
constexpr const char* kSetName = "Village";

CVillageData* CurrentVillage()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetCurrentVillage() : nullptr;
}

// A missing facility counts as level 0, the same as one that has not been built up.
int32_t FacilityLevel(const CVillageData& village, int32_t type)
{
    const CFacilityKind* facility = village.GetFacility(type);
    return facility != nullptr ? facility->GetLevel() : 0;
}

// Maps 200 to 650 follow the village's development records: map 200 the
// committed counter B of record 200, the others their counter A.
int32_t RawVariant(const CVillageData& village, int32_t mapId)
{
    switch (mapId) {
    case 100:
        return village.GetVillageType();
    case 200:
        return GetDevelopmentCounter(village, 200, DevelopmentCounter::kB);
    case 210: {
        const int32_t value = GetDevelopmentCounter(village, 210, DevelopmentCounter::kA);
        // Values 0 to 2 give variant 0 and everything else gives 1, negative values included.
        return value < 0 || value > 2 ? 1 : 0;
    }
    case 220:
        return GetDevelopmentCounter(village, 220, DevelopmentCounter::kA);
    case 301:
        return FacilityLevel(village, 0);
    case 302:
        return FacilityLevel(village, 3);
    case 310:
        return FacilityLevel(village, 1);
    case 600:
        return FacilityLevel(village, 5);
    case 620:
        return FacilityLevel(village, 8);
    case 630:
        return FacilityLevel(village, 6);
    case 640:
        return FacilityLevel(village, 7);
    case 320: {
        const int32_t level = FacilityLevel(village, 2);
        // Levels are grouped: 0 stays 0, levels 1 to 3 give 1, and any other level gives 2. The
        // table caps this map at 0, so the grouping shows only to callers that ask for the
        // uncapped variant.
        return level == 0 ? 0 : level >= 1 && level <= 3 ? 1 : 2;
    }
    case 610: {
        const int32_t level = FacilityLevel(village, 9);
        return level < 0 || level > 3 ? 1 : 0;
    }
    // The four maps share record 400, so they change variant together.
    case 400:
    case 410:
    case 420:
    case 430:
        return GetDevelopmentCounter(village, 400, DevelopmentCounter::kA);
    case 500:
        return GetDevelopmentCounter(village, 500, DevelopmentCounter::kA);
    case 650:
        return GetDevelopmentCounter(village, 650, DevelopmentCounter::kA);
    default:
        return 0;
    }
}

const WarpAreaRow* RowOf(int32_t mapId)
{
    for (const WarpAreaRow& row : kWarpAreas)
        if (row.mapId == mapId)
            return &row;
    return nullptr;
}

// Without a character manager the area is 0, which matches no row, so no destination is left out
// as the current one.
int32_t CurrentArea()
{
    CCharacterManager* characters = CCharacterManager::Get();
    return characters != nullptr ? characters->GetAreaId() : 0;
}

// The player's leaving action is its controller's request A, for a player
// whose controller has one (the village player's own has none).
void StartLeavingAction()
{
    CCharacterManager* characters = CCharacterManager::Get();
    CActor* player = characters != nullptr ? characters->Resolve(characters->GetLocalPlayerHandle()) : nullptr;
    if (player != nullptr && player->GetRef() != nullptr)
        player->GetRef()->SetKindFlagA();
}

bool IsOpened(const CVillageData& village, int32_t mapId) { return village.HasVisitedMap(mapId); }

// The map the player is already on is never offered.
bool IsReachable(const CVillageData& village, const WarpAreaRow& row, int32_t area)
{
    if (row.mapId == area)
        return false;
    // Maps 110 and 130 stand for one destination. A visit to either opens it, and the village type
    // picks which is listed: type 1 gives 110, higher types give 130, and lower types give
    // neither. A player who visited only 110 is thus offered 130 once the type is 2.
    if (row.mapId == 110 || row.mapId == 130) {
        if (!IsOpened(village, 110) && !IsOpened(village, 130))
            return false;
        return row.mapId == 110 ? village.GetVillageType() == 1 : village.GetVillageType() > 1;
    }
    return IsOpened(village, row.mapId);
}

}  // namespace

// Negative values become 0 in both modes. With capped set, the result also stays within the row's
// maximum, so a raw 5 for map 200 becomes 3; a map without a row is capped at 0. The uncapped form
// tells a real 0 from a value that was merely limited to 0.
int32_t WarpAreaVariant(int32_t mapId, bool capped)
{
    const CVillageData* village = CurrentVillage();
    if (village == nullptr)
        return 0;
    int32_t variant = RawVariant(*village, mapId);
    if (variant < 0)
        variant = 0;
    if (capped) {
        const WarpAreaRow* row = RowOf(mapId);
        const int32_t max = row != nullptr ? row->maxVariant : 0;
        if (variant > max)
            variant = max;
    }
    return variant;
}

// Rebuilds the list from the start, in table order. Without a village it stays empty, and rows
// beyond the capacity are skipped. The description is decided in steps where a later one overrides
// an earlier one, so their order matters.
void BuildWarpList(WarpDestinationList& list)
{
    list.count = 0;
    const CVillageData* village = CurrentVillage();
    if (village == nullptr)
        return;
    const int32_t area = CurrentArea();
    for (const WarpAreaRow& row : kWarpAreas) {
        if (!IsReachable(*village, row, area) || list.count >= WarpDestinationList::kCapacity)
            continue;
        WarpDestination& entry = list.entries[list.count++];
        entry.mapId = row.mapId;
        entry.variant = WarpAreaVariant(row.mapId, true);
        entry.descriptionId = row.descriptionBase + entry.variant;
        entry.blocked = 0;
        // Map 610 depends on facility 9 being open today. When it is closed, the entry is blocked
        // and its text moves two messages on: variant 1 goes from 20161 to 20163.
        if (row.mapId == 610) {
            const CFacilityKind* facility = village->GetFacility(9);
            if (facility == nullptr || !facility->IsOpenToday()) {
                entry.blocked = 1;
                entry.descriptionId = row.descriptionBase + entry.variant + 2;
            }
        }
        // This flag blocks the entry but leaves its description alone.
        if (village->GetMapFlag31(row.mapId))
            entry.blocked = 1;
        // Uses the uncapped variant, because rows with a maximum of 0 would otherwise always look
        // unopened. Map 301 also counts as unopened while facility 4 is at level 0.
        const bool unopenedVariant =
            WarpAreaVariant(row.mapId, false) == 0 || (row.mapId == 301 && FacilityLevel(*village, 4) == 0);
        // Replaces even the closed-today text set above. It changes only the description: an entry
        // with this text can still be chosen unless it was blocked.
        if (!village->IsMapOpen17(row.mapId) && unopenedVariant)
            entry.descriptionId = kUnopenedDescription;
        // The list object can be filled more than once, so a name from an earlier build is cleared
        // before the new one is expanded.
        entry.name = "";
        ExpandMessageTags(entry.name, MenuMessage(kMenuSlot, row.nameId), -1);
    }
}

// Looks only at visits to maps other than the current one. The type choice between 110 and 130 and
// the blocked marks play no part here.
bool AnyWarpAreaOpen()
{
    const CVillageData* village = CurrentVillage();
    if (village == nullptr)
        return false;
    const int32_t area = CurrentArea();
    for (const WarpAreaRow& row : kWarpAreas)
        if (row.mapId != area && IsOpened(*village, row.mapId))
            return true;
    return false;
}

// Remembers the texture index of the item's shape, the slot in the set that loaded pictures
// replace. Without a shape the slot is -1, and Poll then leaves the set alone.
void CWarpThumbnail::Bind(CLayoutControl* item)
{
    m_item = item;
    const CLayoutShape* shape = item != nullptr ? item->GetShape() : nullptr;
    m_textureSlot = shape != nullptr ? shape->GetTextureIndex() : -1;
}

// Only records the wish and hides the item; loading starts at the next Poll that gets to it. Quick
// cursor moves overwrite one another here, so only the latest choice is requested. A map of -1
// asks for no picture.
void CWarpThumbnail::Choose(int32_t mapId, int32_t variant)
{
    m_pendingMap = mapId;
    m_pendingVariant = variant;
    LayoutShow(m_item, false);
}

bool CWarpThumbnail::IsLoaded() const
{
    CMenuTextureLoader* loader = GetMenuTextureLoader();
    const CMenuTextureRequest* request = loader != nullptr ? loader->Lookup(m_request) : nullptr;
    return request != nullptr && request->IsLoaded();
}

// Needs to be called repeatedly. One pass either shows a picture that has finished loading or
// starts the pending one, never both, so a choice made meanwhile waits for the following pass.
void CWarpThumbnail::Poll()
{
    if (m_waiting != 0 && IsLoaded()) {
        if (g_menuManager != nullptr && m_textureSlot >= 0) {
            CMenuTextureLoader* loader = GetMenuTextureLoader();
            // IsLoaded has just confirmed that both the loader and the request exist, so neither
            // is checked again.
            g_menuManager->SetSetTexture(kSetName, m_textureSlot, loader->Lookup(m_request)->GetTexture(), nullptr);
            // Tells Release that the set holds this texture and must give it up first.
            m_applied = 1;
        }
        m_waiting = 0;
        LayoutShow(m_item, true);
        return;
    }
    if (m_pendingMap < 0)
        return;
    // The previous request goes before the new one is made, so a thumbnail holds at most one at a
    // time.
    Release();
    char path[64];
    // The map is padded to four digits and the variant is not: map 200 at variant 3 loads
    // m0200_3.gim.
    std::snprintf(path, sizeof(path), "game:/menu/TexBnd/AreaImage/m%04d_%d.gim", m_pendingMap, m_pendingVariant);
    m_pendingMap = -1;
    if (CMenuTextureLoader* loader = GetMenuTextureLoader())
        m_request = loader->Request(path, -1, 1);
    m_waiting = m_request >= 0 ? 1 : 0;
}

// May be called repeatedly: afterwards nothing is applied and the request is -1, so a second call
// leaves the set and loader alone. A pending choice is kept, which Poll relies on when it calls
// this just before reading the map.
void CWarpThumbnail::Release()
{
    // Out of the set first, so the set never holds a released texture.
    if (m_applied != 0 && g_menuManager != nullptr)
        g_menuManager->TakeSetTexture(kSetName, m_textureSlot, nullptr, nullptr);
    m_applied = 0;
    if (CMenuTextureLoader* loader = GetMenuTextureLoader(); loader != nullptr && m_request >= 0)
        loader->Remove(m_request);
    m_request = -1;
    m_waiting = 0;
}

// The literal step 3 used below is the index of StepClose, so reordering this table means changing
// those assignments too.
const CWarpMenu::StepFn CWarpMenu::kSteps[4] = {&CWarpMenu::StepOpen, &CWarpMenu::StepRun, &CWarpMenu::StepWarp,
                                                &CWarpMenu::StepClose};
const CWarpMenu::DrawFn CWarpMenu::kDraws[1] = {&CWarpMenu::DrawNothing};

CWarpMenu::CWarpMenu() : CStepSequence(kPriority, kSteps, kDraws) {}

// Repeats the cleanup of StepClose, for a menu that is removed before it gets there.
void CWarpMenu::OnRemove()
{
    m_thumbnail.Release();
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayoutName, 1, true);
    UiFlagSet(kFlag, 0);
}

CLayoutDialog* CWarpMenu::MenuSet() const { return LayoutFindSubDialog(kLayoutName, "Motion_Expression_MenuSet"); }

// Any failure goes straight to the close step, which still clears the menu's flag.
void CWarpMenu::StepOpen(float)
{
    if (g_menuManager == nullptr) {
        m_step = 3;
        return;
    }
    g_menuManager->SelectSet(kSetName);
    g_menuManager->OpenLayout(kLayoutName, kLayoutName, 0);
    CLayoutDialog* layout = g_menuManager->FindLayout(kLayoutName);
    CLayoutDialog* menu = MenuSet();
    if (layout == nullptr || menu == nullptr) {
        m_step = 3;
        return;
    }
    LayoutSetText(DialogFindItem(menu, "title_txt"), MenuMessage(kMenuSlot, 3000));
    KeyHelpSetHelpText(layout, 3600);
    KeyHelpSetKeyText(layout, 3600);
    // The list must exist before the cursor is set up from its count, and the thumbnail must be
    // bound before ShowCursorEntry, whose Choose hides the bound item.
    BuildWarpList(m_list);
    m_cursor.Init(m_list.count, kPageSize, m_list.count, false, false);
    FillRows();
    ColourRows();
    m_thumbnail.Bind(LayoutFindSubElement(kLayoutName, "Village_menu_warp", "Thumbnail"));
    ShowCursorEntry();
    NextStep();
}

// Writes the names of the current page. Plates are numbered from 1, so row 0 is Motion_plate_01,
// and rows past the end of the list get the common filler text, so names from the previous page do
// not linger.
void CWarpMenu::FillRows()
{
    CLayoutDialog* menu = MenuSet();
    const int32_t top = m_cursor.GetPageTop();
    for (int32_t i = 0; i < kPageSize; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "Motion_plate_%02d", i + 1);
        CLayoutControl* text = DialogFindItem(DialogFindSubDialog(menu, name), "Item_name");
        const int32_t index = top + i;
        if (index < m_list.count)
            LayoutSetText(text, m_list.entries[index].name.c_str());
        else
            LayoutSetText(text, GetCommonText5111());
    }
    // Pages count from 0 internally, so the second of three shows 2, the separator message and 3.
    if (menu != nullptr)
        menu->SetTextF("Num_txt", "%d%s%d", m_cursor.GetPage() + 1, MenuMessage(kMenuSlot, 7812),
                       m_cursor.GetPageCount());
    const bool paged = m_cursor.GetPageCount() > 1;
    for (const char* item : {"Aroow_L", "Aroow_R", "L_key", "R_key"})
        LayoutShow(DialogFindItem(menu, item), paged);
}

void CWarpMenu::ColourRows()
{
    CLayoutDialog* menu = MenuSet();
    const int32_t top = m_cursor.GetPageTop();
    const int32_t inPage = m_cursor.GetIndexInPage();
    for (int32_t i = 0; i < kPageSize; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "Motion_plate_%02d", i + 1);
        CLayoutDialog* plate = DialogFindSubDialog(menu, name);
        const bool blocked = top + i < m_list.count && m_list.entries[top + i].blocked != 0;
        LayoutShow(DialogFindItem(plate, "paper_red"), i == inPage);
        // The cursor row's colour wins over the blocked colour, so a blocked entry under the
        // cursor looks like any other cursor row.
        LayoutSetTextColor(DialogFindItem(plate, "Item_name"), i == inPage ? 1 : blocked ? 2 : 0);
    }
}

void CWarpMenu::ShowCursorEntry()
{
    CLayoutControl* text = LayoutFindSubElement(kLayoutName, "Village_menu_warp", "txt");
    const int32_t index = m_cursor.GetIndex();
    // Covers an empty list, where index 0 is already past the end: the text becomes the filler and
    // no picture is requested.
    if (index >= m_list.count) {
        LayoutSetText(text, GetCommonText5111());
        m_thumbnail.Choose(-1, 0);
        return;
    }
    const WarpDestination& entry = m_list.entries[index];
    CString256 description;
    ExpandMessageTags(description, MenuMessage(kMenuSlot, entry.descriptionId), -1);
    LayoutSetText(text, description.c_str());
    m_thumbnail.Choose(entry.mapId, entry.variant);
}

void CWarpMenu::StepRun(float)
{
    m_thumbnail.Poll();
    CCursorMoveResult moved;
    m_cursor.Update(moved);
    // A move within the page changes only colours and the description. A page flip also needs the
    // names written again, and it flashes the arrow on the side it went to.
    if (moved.moved) {
        ColourRows();
        ShowCursorEntry();
    } else if (moved.pageFlip != 0) {
        FillRows();
        ColourRows();
        ShowCursorEntry();
        const char* arrow = moved.pageFlip == 1 ? "Aroow_L" : "Aroow_R";
        if (CLayoutDialog* flash = DialogFindSubDialog(MenuSet(), arrow))
            flash->DispatchCommand(kPageFlash, 32773, 0);
    }
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    if ((pressed & menupad::kDecide) != 0) {
        // The cursor was updated earlier in this pass, so a decide applies to the entry it has
        // just moved to. Blocked entries and empty rows only play a sound.
        const int32_t index = m_cursor.GetIndex();
        if (index < m_list.count && m_list.entries[index].blocked == 0) {
            PlayMenuSeDecide();
            // The timer restarts and the index is kept for StepWarp; the list is not rebuilt in
            // between, so the index stays valid.
            m_timer = 0.0f;
            m_chosen = index;
            StartLeavingAction();
            UiFlagSet(kHudKeepFlag, 1);
            // The texture leaves the set before the layout is closed. StepClose does both again
            // later, and the second release finds nothing to do.
            m_thumbnail.Release();
            g_menuManager->CloseLayout(kLayoutName, 1, true);
            NextStep();
        } else {
            PlayMenuSe7();
        }
    } else if ((pressed & menupad::kCancel) != 0) {
        PlayMenuSeCancel();
        m_step = 3;
    }
}

// Waits for the leaving action before requesting the map. The timer is tested before dt is added,
// so the request comes on the pass after the delay has been exceeded.
void CWarpMenu::StepWarp(float dt)
{
    if (m_timer > kWarpDelay && m_chosen >= 0) {
        const int32_t mapId = m_list.entries[m_chosen].mapId;
        // The game's services offset the entry in shared play.
        GetEventServices().SetMapAreaEntry(mapId * 10 + 9);
        g_sceneRequests.mapAreaRequest = mapId;
        UiFlagSet(kVillageMenuFlag, 0);
        UiFlagSet(kHudKeepFlag, 0);
        if (CVillageData* village = CurrentVillage())
            village->SetWarpByte(1);
        NextStep();
        return;
    }
    m_timer += dt;
}

void CWarpMenu::StepClose(float)
{
    m_thumbnail.Release();
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayoutName, 1, true);
    UiFlagSet(kFlag, 0);
    NextStep();
}

// The release has to come before RequestNext. If an earlier picture were still marked as waiting
// and had loaded, Poll would spend its pass on showing it and not request the first entry.
void CWarpPreloader::Start()
{
    BuildWarpList(m_list);
    m_thumbnail.Release();
    m_next = 0;
    RequestNext();
}

void CWarpPreloader::RequestNext()
{
    if (m_next >= m_list.count)
        return;
    // Advances m_next at once, so it names the entry after the one being loaded.
    const WarpDestination& entry = m_list.entries[m_next++];
    m_thumbnail.Choose(entry.mapId, entry.variant);
    m_thumbnail.Poll();
}

// Moves on only when the current picture has loaded. With three entries, Start requests the first
// and two later steps request the others; after that m_next equals the count, and the last picture
// stays held until the next Start.
void CWarpPreloader::Step()
{
    if (m_next < m_list.count && m_thumbnail.IsLoaded()) {
        m_thumbnail.Release();
        RequestNext();
    }
}

namespace {

CWarpPreloader* g_warpPreloader = nullptr;

}  // namespace

// Creates the preloader on first use in the game resource heap. WarpPreloaderStep does not go
// through here, so stepping never creates one.
CWarpPreloader* WarpPreloaderGet()
{
    if (g_warpPreloader == nullptr)
        g_warpPreloader = NewInHeap<CWarpPreloader>(kHeapGameResource);
    return g_warpPreloader;
}

void WarpPreloaderStart()
{
    if (CWarpPreloader* preloader = WarpPreloaderGet())
        preloader->Start();
}

void WarpPreloaderStep()
{
    if (g_warpPreloader != nullptr)
        g_warpPreloader->Step();
}

void WarpPreloaderDestroy()
{
    DeleteInHeap(g_warpPreloader);
    // Clearing the pointer makes later steps do nothing and lets the next Get create a new
    // preloader.
    g_warpPreloader = nullptr;
}
