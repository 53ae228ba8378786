/*
 * Runs the member list screen: a list of cats beside three detail pages, two sort menus, and a
 * host page that joins them. A list page collects its cats through FillList and Push, sorts them,
 * and redraws rows and details as the cursor moves. The host runs list and menus as pages 0, 1 and
 * 2 of an inner flow and turns a closed menu's choice into the list's sort kind. It also keeps the
 * chosen cat and sort kind, so that they outlive the list page. Layout items are looked up by name
 * at each use.
 */
#include "screens/front/MemberListPages.h"

#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/items/ItemStorage.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutMenuDialog.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuListText.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/OverlayManager.h"
#include "menu/UiSystem.h"
#include "multiplayer/NetSession.h"
#include "resource/CharacterRow.h"
#include "resource/MessageTags.h"
#include "save/PlayerProfile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kDecide = 0x10, kCancel = 0x20, kTriangle = 0x40, kSquare = 0x80, kStart = 0x800;
constexpr int32_t kPlayerKind = 1;
constexpr int32_t kProfileSlot = 20;
constexpr int32_t kCaptionId = 5211;
constexpr int32_t kMedalItem = 4600;
constexpr int32_t kMaxStars = 10;
constexpr int32_t kJobRows = 5;
// DrawJobPage never lists this job, even when the cat has points in it.
constexpr int32_t kSkippedJob = 12;
// Name used by Push when the Character row has none.
constexpr char kUnnamed[] = "\x96\xbc\x91\x4f\x96\xa2\x90\xdd\x92\xe8";
constexpr float kExperienceRect[4] = {91, 58, 221, 72};
constexpr float kCombatRect[4] = {91, 86, 221, 100};
constexpr float kAttackRect[4] = {91, 115, 221, 129};
// One rect for each job row. Rows are numbered from 1 in the item names, so row r uses entry r -
// 1.
constexpr float kJobRects[kJobRows][4] = {
    {93, 56, 223, 70}, {93, 87, 223, 101}, {93, 118, 223, 132}, {93, 149, 223, 163}, {93, 180, 223, 194}};
// Entry i names sort kind i for the first seven. The eighth, which opens the job sort menu, is
// used only by the larger menu.
constexpr int32_t kSortMessages[8] = {1150, 1151, 1152, 1153, 1154, 1155, 1156, 1157};

// Looked up on each call and not stored, so a layout that has been closed gives no stale pointer
// here.
CLayoutDialog* Layout() { return g_menuManager != nullptr ? g_menuManager->FindLayout(kMemberListLayout) : nullptr; }
CLayoutDialog* Sub(const char* name) { return DialogFindSubDialog(Layout(), name); }
CLayoutDialog* MenuL() { return Sub("menu_L"); }

CCatRoster* Roster()
{
    CGameData* data = GetGameData();
    CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    return village != nullptr ? &village->GetRoster() : nullptr;
}

// Null for a negative id, for a missing village and for an id that is not in the roster. Callers
// draw their empty state then.
const CCatRecord* RosterCat(int32_t id)
{
    const CCatRoster* roster = Roster();
    return roster != nullptr && id >= 0 ? roster->FindByIdConst(id) : nullptr;
}

CCharacterRow RowOf(int32_t id) { return id >= 0 ? CCharacterRow(uint32_t(id)) : CCharacterRow(); }

void Show(CLayoutDialog* dialog, const char* item, bool on) { LayoutShow(DialogFindItem(dialog, item), on); }

// Shows the one item whose number equals shown and hides the rest of the range. Callers pass 0
// with a range from 1 to hide the whole set.
void ShowNumbered(CLayoutDialog* dialog, const char* format, int32_t first, int32_t last, int32_t shown)
{
    for (int32_t k = first; k <= last; ++k) {
        char name[32];
        std::snprintf(name, sizeof(name), format, static_cast<int>(k));
        Show(dialog, name, k == shown);
    }
}

void SetGeneral(CLayoutDialog* dialog, const char* item, int32_t id)
{
    MenuSetTextOrEmpty(DialogFindItem(dialog, item), MenuGeneralText(id));
}

bool JobPagesAllowed() { return TestVillageMenuBit1(-1) != 0; }

// Maps 0..99 to five icons in steps of 20: 45 gives 45 / 20 + 1 = 3, and 99 gives 5. The clamp
// keeps values outside that range on icon 1 or 5.
int32_t PatternIcon(const CCatRecord& cat) { return std::clamp(cat.GetFatigue(), 0, 99) / 20 + 1; }

bool IsPlayerRow(const CCharacterRow& row) { return CCatRecord::EffectiveKind(row) == kPlayerKind; }

void SetGauge(CLayoutDialog* dialog, const char* item, const float (&rect)[4], float ratio)
{
    if (CLayoutControl* control = DialogFindItem(dialog, item))
        LayoutSetGauge(control, rect, ratio);
}

// Puts one job row into its empty state; row counts from 1. The page numbers its stars straight
// through, ten to a row, so row 3 clears star_Icon_21 to star_Icon_30.
void ClearJobRow(CLayoutDialog* page, int32_t row)
{
    char name[32];
    std::snprintf(name, sizeof(name), "job_title_plate%d", static_cast<int>(row));
    CLayoutDialog* plate = DialogFindSubDialog(page, name);
    SetGeneral(plate, "job_txt_1", 5111);
    Show(plate, "job_title_yes", false);
    std::snprintf(name, sizeof(name), "G_mark_%d", static_cast<int>(row));
    Show(page, name, false);
    for (int32_t k = 1; k <= kMaxStars; ++k) {
        std::snprintf(name, sizeof(name), "star_Icon_%d", static_cast<int>((row - 1) * kMaxStars + k));
        Show(page, name, false);
    }
    std::snprintf(name, sizeof(name), "skil_gage%d", static_cast<int>(row));
    SetGauge(page, name, kJobRects[row - 1], 0.0f);
}

}  // namespace

// ---- list page -------------------------------------------------------------

CMemberListPage::CMemberListPage(CMenuPageFlow* flow, int32_t catId, bool ownsLayout)
    : CMenuPage(flow), m_ownsLayout(ownsLayout ? 1 : 0), m_catId(catId)
{
    // With ownsLayout the page opens the layout here and closes it in the destructor. Otherwise
    // the layout must already be open, and it stays open afterwards.
    if (ownsLayout && g_menuManager != nullptr) {
        g_menuManager->SelectSet("Village");
        g_menuManager->OpenLayout(kMemberListLayout, kMemberListLayout, 0);
    }
    CLayoutDialog* layout = Layout();
    // Without the list or the picture panel the page cannot work, so it asks its flow to finish
    // and sets up nothing else.
    if (MenuL() == nullptr || Sub("plate") == nullptr) {
        if (flow != nullptr)
            flow->RequestFinish();
        return;
    }
    if (!ownsLayout) {
        LayoutSetVisible(layout, true);
        Show(layout, "Kemis_Detail_page1", true);
    } else {
        Show(layout, "Kemis_Detail_page1", false);
    }
    BindThumbnail();
    SetGeneral(MenuL(), "Title_txt", m_titleId);
    Show(layout, "Kemis_Detail_page4", false);
    ShowPictureDialog(true);
    KeyHelpSetHelpText(layout, m_helpId);
    KeyHelpSetKeyText(layout, m_keyId);
    // Clears the highlight of the rows, as no cursor position is known until Build has run.
    for (int32_t i = 0; i < kMemberListRows; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "L_member_%02d", static_cast<int>(i));
        CLayoutDialog* row = DialogFindSubDialog(MenuL(), name);
        Show(row, "paper_red", false);
        LayoutSetTextColor(DialogFindItem(row, "member_name"), 0);
        LayoutSetTextColor(DialogFindItem(row, "member_Character"), 0);
    }
}

CMemberListPage::~CMemberListPage()
{
    // Given up before the layout closes, because its slot is a texture index taken from a shape of
    // that layout.
    m_thumbnail.Release();
    if (m_ownsLayout != 0 && g_menuManager != nullptr)
        g_menuManager->CloseLayout(kMemberListLayout, 1, true);
}

void CMemberListPage::SetSortKind(int32_t kind)
{
    // Returning early for the same kind matters: a rebuild would send the cursor back to the first
    // row.
    if (kind == m_sortKind)
        return;
    m_sortKind = kind;
    // Only marks the list; the next Update sorts and redraws it.
    m_marked = 1;
}

// Each picture dialog has its own thumbnail control, so the slot must be bound again when the kind
// changes.
void CMemberListPage::SetPictureKind(int32_t kind)
{
    m_pictureKind = kind;
    BindThumbnail();
    ShowPictureDialog(true);
}

void CMemberListPage::SetHelpText(int32_t id)
{
    // The id is kept as well as applied, because the constructor sets the help text from the same
    // field.
    m_helpId = id;
    KeyHelpSetHelpText(Layout(), id);
}

void CMemberListPage::SetKeyText(int32_t id)
{
    m_keyId = id;
    KeyHelpSetKeyText(Layout(), id);
}

void CMemberListPage::BindThumbnail()
{
    CLayoutDialog* picture = Sub(m_pictureKind == 1 ? "Kemis_Detail_Gmedal" : "plate");
    CLayoutControl* thumbnail = DialogFindItem(picture, "Kemi_Thumbnail");
    // The picture is loaded into the texture slot that the layout's own shape uses, so the control
    // shows it without further setup.
    if (thumbnail != nullptr && thumbnail->GetShape() != nullptr)
        m_thumbnail.SetSlot(thumbnail->GetShape()->GetTextureIndex());
    // Hidden until Update finds the new texture bound; the slot's earlier picture would show
    // otherwise.
    LayoutShow(thumbnail, false);
}

void CMemberListPage::ShowPictureDialog(bool on)
{
    CLayoutDialog* layout = Layout();
    Show(layout, m_pictureKind == 1 ? "Kemis_Detail_Gmedal" : "plate", on);
    Show(layout, m_pictureKind == 1 ? "plate" : "Kemis_Detail_Gmedal", false);
}

// Adds one cat to the fixed array; cats beyond its capacity are dropped. The entry keeps only a
// pointer to the name, so the text must live as long as the list does.
void CMemberListPage::Push(int32_t catId, bool playerName)
{
    if (m_count >= kMemberListCapacity)
        return;
    const CCharacterRow row = RowOf(catId);
    const CCatRecord* cat = RosterCat(catId);
    MemberEntry& entry = m_entries[m_count++];
    entry.catId = catId;
    const char* name = row.GetName();
    // Cat 0 takes the name from the player's profile in place of its Character row.
    if (playerName && GameDataPlayer() != nullptr)
        name = GameDataPlayer()->GetName();
    entry.name = name != nullptr ? name : kUnnamed;
    entry.number = row.GetRow().S16(50);
    // Rank -1 leaves the row without a heart icon, since FillMemberListMenu shows icon rank + 1.
    entry.levelRank = catId == 0 || cat == nullptr ? -1 : MemberLevelRank(cat->GetLevel());
    // MemberListSort writes the real key.
    entry.sortKey = 0;
}

// Gives -1 when the cursor is on no item or past the end of the list. The draw methods take -1 as
// a request for their empty state.
int32_t CMemberListPage::CursorCat() const
{
    return m_cursor.IsOnItem() && m_cursor.GetIndex() < m_count ? m_entries[m_cursor.GetIndex()].catId : -1;
}

// Runs on the first Update and again after each change of sort kind. The order is fixed: fill,
// sort, place the cursor, then draw, because CursorCat and the rows read the sorted entries
// through the cursor.
void CMemberListPage::Build()
{
    if (m_pictureKind == 0 || m_marked == 0 || m_detailPage == kDetailPicture)
        ShowPictureDialog(true);
    // Cats are gathered once per page. A later sort reorders the same entries, so a change in who
    // is resident does not reach an open list.
    if (m_built == 0) {
        FillList();
        m_cursor.Init(m_count, kMemberListRows, m_count, false, false);
    }
    // After a re-sort the cursor goes to the top. On the first build m_catId survives, and the
    // loop below puts the cursor on that cat; if it is not listed, the cursor stays where Init put
    // it.
    if (m_built != 0) {
        m_catId = -1;
        m_cursor.SetIndex(0);
    }
    if (const CCatRoster* roster = Roster())
        MemberListSort(m_entries, m_count, m_sortKind, *roster, MemberSortRules::WithPlayer);
    SetGeneral(MenuL(), "txt", MemberSortLabel(m_sortKind));
    if (m_catId >= 0) {
        for (int32_t i = 0; i < m_count; ++i) {
            if (m_entries[i].catId == m_catId) {
                m_cursor.SetIndex(i);
                break;
            }
        }
    }
    // All three detail pages are drawn, hidden ones too, so none keeps contents that belong to the
    // earlier cursor position.
    DrawPicturePage(CursorCat());
    ColourRows();
    FillRows();
    DrawFirstDetailPage(CursorCat());
    DrawJobPage(CursorCat());
    m_built = 1;
    m_marked = 0;
}

// Compares with the index inside the page, not in the whole list, because the row items stand for
// positions on the screen.
void CMemberListPage::ColourRows()
{
    for (int32_t i = 0; i < kMemberListRows; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "L_member_%02d", static_cast<int>(i));
        CLayoutDialog* row = DialogFindSubDialog(MenuL(), name);
        const bool onCursor = i == m_cursor.GetIndexInPage();
        Show(row, "paper_red", onCursor);
        LayoutSetTextColor(DialogFindItem(row, "member_name"), onCursor ? 1 : 0);
        LayoutSetTextColor(DialogFindItem(row, "member_Character"), onCursor ? 1 : 0);
    }
}

// Fills the visible rows from any sorted entry array. Row i shows entry top + i: with page top 10
// and 2 items on the page, rows 0 and 1 show entries 10 and 11 and the others are blanked.
void FillMemberListMenu(CLayoutDialog* menu, const MemberEntry* entries, int32_t count, const CListCursor& cursor,
                        int32_t rows)
{
    const int32_t top = cursor.GetPageTop();
    const int32_t onPage = cursor.GetItemsOnPage();
    for (int32_t i = 0; i < rows; ++i) {
        char name[24];
        std::snprintf(name, sizeof(name), "L_member_%02d", static_cast<int>(i));
        CLayoutDialog* row = DialogFindSubDialog(menu, name);
        const MemberEntry* entry = i < onPage && top + i < count ? &entries[top + i] : nullptr;
        // An entry whose cat is not in the roster is drawn as a blank row too.
        const CCatRecord* cat = entry != nullptr ? RosterCat(entry->catId) : nullptr;
        if (cat != nullptr) {
            MenuSetNumber(DialogFindItem(row, "member_name"), entry->number);
            LayoutSetText(DialogFindItem(row, "member_Character"), entry->name);
            ShowNumbered(row, "Hert_Icon_%d", 1, 4, entry->levelRank + 1);
            for (int32_t k = 1; k <= 11; ++k) {
                char icon[16];
                std::snprintf(icon, sizeof(icon), "job_icon%02d", static_cast<int>(k));
                // kJobIconJob turns the icon number into a job: icon 1 stands for job 5 and icon 4
                // for job 0. A cat whose workplace is not in that table shows no job icon.
                Show(row, icon, kJobIconJob[k - 1] == cat->GetWorkplace());
            }
            Show(row, "G_mark_1", cat->IsMaster());
            Show(row, "Gmedal_icon", cat->IsCertified());
        } else {
            SetGeneral(row, "member_name", 5110);
            SetGeneral(row, "member_Character", 5111);
            ShowNumbered(row, "Hert_Icon_%d", 1, 4, 0);
            ShowNumbered(row, "job_icon%02d", 1, 11, 0);
            Show(row, "G_mark_1", false);
            Show(row, "Gmedal_icon", false);
        }
    }
    MenuSetTextOrEmpty(DialogFindItem(menu, "txt1"), MenuGeneralText(kCaptionId));
    CLayoutDialog* numbers = DialogFindSubDialog(menu, "select_number_set");
    // The cursor counts pages from 0, the display from 1.
    MenuSetNumber(DialogFindItem(numbers, "num_01"), cursor.GetPage() + 1);
    MenuSetNumber(DialogFindItem(numbers, "num_02"), cursor.GetPageCount());
    // Arrows and L/R key marks make sense only with a second page to turn to.
    const bool paged = cursor.GetPageCount() > 1;
    Show(numbers, "arrow_L", paged);
    Show(numbers, "arrow_R", paged);
    Show(menu, "L_key", paged);
    Show(menu, "R_key", paged);
}

void CMemberListPage::FillRows() { FillMemberListMenu(MenuL(), m_entries, m_count, m_cursor, kMemberListRows); }

void CMemberListPage::DrawPicturePage(int32_t catId)
{
    CLayoutDialog* picture = Sub(m_pictureKind == 1 ? "Kemis_Detail_Gmedal" : "plate");
    if (m_pictureKind == 1) {
        CGameData* data = GetGameData();
        const uint32_t medals =
            data != nullptr ? ItemStorageCount(data->GetItemStorage(), CItemId(kMedalItem), kItemPoolSpecial) : 0;
        MenuSetNumber(DialogFindItem(DialogFindSubDialog(picture, "Gmedal_number"), "txt_number"), int32_t(medals));
    }
    // Total number of detail pages: the job page counts only where it may be opened.
    LayoutSetText(DialogFindItem(picture, "num_02"), JobPagesAllowed() ? "3" : "2");
    CLayoutControl* thumbnail = DialogFindItem(picture, "Kemi_Thumbnail");
    const CCatRecord* cat = RosterCat(catId);
    const CCharacterRow row = RowOf(catId);
    // Done before the early return below, so that an empty row does not keep the picture of the
    // cat before it.
    m_thumbnail.Release();
    LayoutShow(thumbnail, false);
    if (catId < 0 || cat == nullptr || !row.IsValid()) {
        SetGeneral(picture, "txt_04", 5111);
        ShowNumbered(picture, "paturn_%d", 1, 5, 0);
        Show(picture, "txt", false);
        return;
    }
    MenuSetTextOrEmpty(DialogFindItem(picture, "txt_04"), MenuMessage(kProfileSlot, cat->GetJobTitleMessageId()));
    const bool player = IsPlayerRow(row);
    // The player has no pattern, and 0 hides all five icons.
    ShowNumbered(picture, "paturn_%d", 1, 5, player ? 0 : PatternIcon(*cat));
    Show(picture, "txt", !player);
    char path[96];
    // Picks the texture name by the kind of cat. Cat 0 adds its model variant, so variant 12 gives
    // c0000_012.gim. An imported cat uses its own model id and value, and others use the cat id
    // alone, so cat 23 gives c0023.gim.
    if (catId == 0) {
        const int32_t variant = GameDataPlayer() != nullptr ? GameDataPlayer()->GetModelVariant() : 0;
        std::snprintf(path, sizeof(path), "game:/menu/TexBnd/character/c%04d_%03d.gim", 0, static_cast<int>(variant));
    } else if (row.GetImportedLink() != 0) {
        std::snprintf(path, sizeof(path), "game:/menu/TexBnd/character/c%04d_%03d.gim",
                      static_cast<int>(row.GetImportedModelId()), static_cast<int>(row.GetImportedValue32()));
    } else {
        std::snprintf(path, sizeof(path), "game:/menu/TexBnd/character/c%04d.gim", static_cast<int>(catId));
    }
    // Only starts the load; Update polls it and shows the thumbnail once it is bound.
    m_thumbnail.Request(path, -1, 0);
}

void CMemberListPage::DrawFirstDetailPage(int32_t catId)
{
    CLayoutDialog* page = Sub("Kemis_Detail_page1");
    LayoutSetText(DialogFindItem(page, "num_02"), JobPagesAllowed() ? "3" : "2");
    static constexpr const char* kLevelItems[] = {"Level_txt",      "num_txt",     "yaruki_gage1", "object3",
                                                  "title_txt_01",   "title_txt_1", "title_plate1", "title_plate3",
                                                  "gage_base_in_1", "gage_base_2"};
    static constexpr const char* kStatItems[] = {"yaruki_gage",  "Attack_gage",  "title_txt_2",    "title_txt_02",
                                                 "title_plate4", "title_plate2", "gage_base_in_2", "gage_base_in_3",
                                                 "gage_base_1",  "gage_base_3"};
    const CCatRecord* cat = RosterCat(catId);
    if (catId < 0 || cat == nullptr) {
        // Empty state: items are hidden, and texts and gauges are reset too, so that nothing of
        // the previous cat is left in them.
        for (const char* item : kLevelItems)
            Show(page, item, false);
        ShowNumbered(page, "star_Icon_%d", 1, kMaxStars, 0);
        SetGeneral(page, "Level_txt", 5110);
        SetGeneral(page, "nyan_power_txt", 5111);
        SetGeneral(page, "num_txt", 5110);
        SetGauge(page, "yaruki_gage1", kExperienceRect, 0.0f);
        SetGauge(page, "yaruki_gage", kCombatRect, 0.0f);
        SetGauge(page, "Attack_gage", kAttackRect, 0.0f);
        for (const char* item : kStatItems)
            Show(page, item, false);
        return;
    }
    MenuSetTextOrEmpty(DialogFindItem(page, "Level_txt"), cat->GetLevelTitle());
    // The cap serves the gauge and the stars; the number on the page shows the full value.
    const int32_t experience = std::min(cat->GetExperience(), 9999);
    MenuSetNumber(DialogFindItem(page, "num_txt"), cat->GetExperience());
    // The gauge shows progress within the current thousand: 3456 leaves 456, or 456 / 999, about
    // 0.46. Dividing by 999 makes it exactly full at the last step.
    SetGauge(page, "yaruki_gage1", kExperienceRect, float(experience % 1000) / 999.0f);
    // One star per full thousand, so 3456 gives 3. The cap of 9999 alone would stop at 9, so
    // reaching it adds the tenth star.
    const int32_t stars = std::min(experience / 1000 + (experience > 9998 ? 1 : 0), kMaxStars);
    const bool player = catId == 0;
    for (const char* item : kLevelItems)
        Show(page, item, !player);
    for (int32_t k = 1; k <= kMaxStars; ++k) {
        char name[16];
        std::snprintf(name, sizeof(name), "star_Icon_%d", static_cast<int>(k));
        Show(page, name, !player && k <= stars);
    }
    const CCharacterRow row = RowOf(catId);
    if (!row.IsValid())
        return;
    CString256 power;
    // The text may hold tags that depend on the cat, so they are expanded for this id before
    // display.
    ExpandMessageTags(power, MenuMessage(kProfileSlot, row.GetRow().S16(14)), catId);
    MenuSetTextOrEmpty(DialogFindItem(page, "nyan_power_txt"), power.c_str());
    // Wider than the test for the level items above: a row of the player kind with another id
    // keeps its level and experience but shows no stats.
    if (IsPlayerRow(row) || player) {
        for (const char* item : kStatItems)
            Show(page, item, false);
        return;
    }
    const MemberStats stats = ComputeMemberStats(*cat);
    if (!stats.hasQuestRow)
        return;
    // Values above the cap fill the gauge: combat 600 gives 600 / 1500 = 0.4, and 2000 gives 1.
    // The attack gauge works the same way with 400.
    SetGauge(page, "yaruki_gage", kCombatRect, float(std::min(stats.combat, 1500)) / 1500.0f);
    SetGauge(page, "Attack_gage", kAttackRect, float(std::min(stats.attack, 400)) / 400.0f);
    for (const char* item : kStatItems)
        Show(page, item, true);
}

void CMemberListPage::DrawJobPage(int32_t catId)
{
    CLayoutDialog* page = Sub("Kemis_Detail_page4");
    LayoutSetText(DialogFindItem(page, "num_02"), JobPagesAllowed() ? "3" : "2");
    const CCatRecord* cat = RosterCat(catId);
    const CCharacterRow row = RowOf(catId);
    if (catId < 0 || cat == nullptr || !row.IsValid()) {
        if (catId < 0)
            SetGeneral(page, "txt_04", 5111);
        for (int32_t r = 1; r <= kJobRows; ++r)
            ClearJobRow(page, r);
        return;
    }
    MenuSetTextOrEmpty(DialogFindItem(page, "txt_04"), MenuMessage(kProfileSlot, cat->GetJobTitleMessageId()));
    int32_t jobs[kJobRows] = {};
    int32_t count = 0;
    // A cat without a workplace lists no jobs, whatever points it has, and gets five empty rows.
    if (cat->GetWorkplace() >= 0) {
        // Collecting stops at five because both the array and the page have five places. Jobs are
        // taken in job number order, and the sorts below arrange only those.
        for (int32_t job = 0; job < CCatRecord::kJobCount && count < kJobRows; ++job) {
            if (job != kSkippedJob && cat->GetJobPoints(job) >= 0)
                jobs[count++] = job;
        }
    }
    // Sets the order for ties: the stable sort that follows ranks by stat, highest first, and
    // keeps this menu order among equal stats.
    std::sort(jobs, jobs + count, [](int32_t a, int32_t b) { return JobSortOrder(a) < JobSortOrder(b); });
    std::stable_sort(jobs, jobs + count, [&row](int32_t a, int32_t b) { return row.GetStat(a) > row.GetStat(b); });
    for (int32_t i = 0; i < count; ++i) {
        const int32_t job = jobs[i];
        const int32_t r = i + 1;
        char name[32];
        std::snprintf(name, sizeof(name), "job_title_plate%d", static_cast<int>(r));
        CLayoutDialog* plate = DialogFindSubDialog(page, name);
        MenuSetTextOrEmpty(DialogFindItem(plate, "job_txt_1"), MenuGeneralText(JobTitleMessage(job)));
        Show(plate, "job_title_yes", job == cat->GetWorkplace());
        std::snprintf(name, sizeof(name), "G_mark_%d", static_cast<int>(r));
        Show(page, name, cat->IsJobLevelAbove1ForJob(job));
        const int32_t level = cat->GetJobLevel(job);
        for (int32_t k = 1; k <= kMaxStars; ++k) {
            // Same numbering as in ClearJobRow, with i counting from 0: the second job uses stars
            // 11 to 20.
            std::snprintf(name, sizeof(name), "star_Icon_%d", static_cast<int>(i * kMaxStars + k));
            Show(page, name, k <= level);
        }
        std::snprintf(name, sizeof(name), "skil_gage%d", static_cast<int>(r));
        SetGauge(page, name, kJobRects[i], float(cat->GetJobProgressPercent(job)) / 100.0f);
    }
    // Rows beyond the last job still hold the previous cat's data until they are cleared.
    for (int32_t r = count + 1; r <= kJobRows; ++r)
        ClearJobRow(page, r);
}

void CMemberListPage::Update(float dt)
{
    (void)dt;
    // Building takes the whole frame, so no input is read before the list and the cursor are
    // ready.
    if (m_built == 0 || m_marked != 0) {
        Build();
        return;
    }
    CLayoutDialog* layout = Layout();
    const char* pictureName = m_pictureKind == 1 ? "Kemis_Detail_Gmedal" : "plate";
    CLayoutControl* thumbnail = DialogFindItem(Sub(pictureName), "Kemi_Thumbnail");
    const bool current = IsCurrent();
    // Under an open sort menu the page gets no keys, yet the code below still runs, so a thumbnail
    // can finish loading there.
    const uint32_t pressed = current ? menupad::GetPressed(menupad::kWindowLayer) : 0;
    bool moved = false;
    if (current) {
        CCursorMoveResult move;
        m_cursor.Update(move);
        // A page flip changes the cat in each row, so the rows are refilled. A move within the
        // page only shifts the highlight.
        if (move.pageFlip != 0) {
            CLayoutDialog* numbers = DialogFindSubDialog(MenuL(), "select_number_set");
            if (CLayoutDialog* arrow = DialogFindSubDialog(numbers, move.pageFlip == 1 ? "arrow_L" : "arrow_R"))
                arrow->DispatchCommand(CLayoutMenuDialog::kPlayPrimary, -1, 0);
            FillRows();
            ColourRows();
            moved = true;
        } else if (move.moved) {
            ColourRows();
            moved = true;
        }
    }
    const int32_t cat = CursorCat();
    // Square goes round the pages: first, jobs, picture and back to first. Where job pages are not
    // allowed it goes from first straight to picture. Each case redraws the page it opens, because
    // cursor moves update only the visible page.
    switch (m_detailPage) {
    case kDetailFirst:
        if (moved)
            DrawFirstDetailPage(cat);
        if ((pressed & kSquare) != 0) {
            Show(layout, "Kemis_Detail_page1", false);
            if (JobPagesAllowed()) {
                ShowPictureDialog(false);
                Show(layout, "Kemis_Detail_page4", true);
                DrawJobPage(cat);
                m_detailPage = kDetailJobs;
            } else {
                Show(layout, "Kemis_Detail_page4", false);
                ShowPictureDialog(true);
                DrawPicturePage(cat);
                m_detailPage = kDetailPicture;
            }
            PlayMenuSePage();
            return;
        }
        break;
    case kDetailJobs:
        if (moved)
            DrawJobPage(cat);
        if ((pressed & kSquare) != 0) {
            Show(layout, "Kemis_Detail_page1", false);
            Show(layout, "Kemis_Detail_page4", false);
            ShowPictureDialog(true);
            DrawPicturePage(cat);
            PlayMenuSePage();
            m_detailPage = kDetailPicture;
            return;
        }
        break;
    default:
        if (moved)
            DrawPicturePage(cat);
        // Polled only while the picture page is up; a load requested earlier is picked up when the
        // player comes back to it.
        m_thumbnail.Poll();
        LayoutShow(thumbnail, m_thumbnail.IsBound());
        if ((pressed & kSquare) != 0) {
            Show(layout, "Kemis_Detail_page1", true);
            ShowPictureDialog(false);
            LayoutShow(thumbnail, false);
            Show(layout, "Kemis_Detail_page4", false);
            DrawFirstDetailPage(cat);
            PlayMenuSePage();
            m_detailPage = kDetailFirst;
            return;
        }
        break;
    }
    // On a frame in which the cursor moved, decide, triangle and cancel are ignored.
    if (!current || moved)
        return;
    if ((pressed & kDecide) != 0) {
        if (cat >= 0) {
            // Stored before Select, because the host's TakeFromList reads it from this page when
            // the choice is reported.
            m_catId = cat;
            Select(0);
        } else {
            // A blank row cannot be chosen and only gives a sound.
            PlayMenuSe7();
        }
    } else if ((pressed & kTriangle) != 0) {
        // Choice 1 leads to row 2 of kHostList, which opens the sort menu.
        Select(1);
    } else if ((pressed & kCancel) != 0) {
        // Leaving from a blank row keeps the last known cat.
        if (cat >= 0)
            m_catId = cat;
        Back();
    }
}

// ---- variants --------------------------------------------------------------

namespace {

// Calls take for the residents that have a Character row with a list number; -1 in that field
// keeps a cat out of the lists. Cats come in roster slot order, since sorting follows in Build.
template <typename Take>
void ForEachListedResident(Take take)
{
    const CCatRoster* roster = Roster();
    if (roster == nullptr)
        return;
    for (int32_t i = 0; i < CCatRoster::kRecordCount; ++i) {
        const CCatRecord* cat = roster->GetByIndexConst(i);
        if (cat == nullptr || !cat->IsResident())
            continue;
        const CCharacterRow row = RowOf(cat->GetId());
        if (!row.IsValid() || row.GetRow().S16(50) == -1)
            continue;
        take(*cat, CCatRecord::EffectiveKind(row));
    }
}

}  // namespace

void CResidentListPage::FillList()
{
    ForEachListedResident([this](const CCatRecord& cat, int32_t kind) {
        // The only list that takes in the player kind; cat 0 is shown under the profile name.
        if (kind == 0 || kind == kPlayerKind)
            Push(cat.GetId(), cat.GetId() == 0);
    });
}

void CCatListPage::FillList()
{
    ForEachListedResident([this](const CCatRecord& cat, int32_t kind) {
        if (kind == 0)
            Push(cat.GetId(), false);
    });
}

void CMedalCandidateListPage::FillList()
{
    ForEachListedResident([this](const CCatRecord& cat, int32_t kind) {
        // Leaves out cats that already have the certificate or are waiting for it.
        if (kind != 0 || cat.IsCertified() || cat.IsCertificationPending())
            return;
        for (int32_t job = 0; job < CCatRecord::kJobCount; ++job) {
            // One job that is open to the cat and above level 1 is enough. The return after Push
            // leaves the lambda, so a cat with several such jobs is listed once.
            if (cat.GetJobLevel(job) > 1 && cat.GetJobPoints(job) >= 0) {
                Push(cat.GetId(), false);
                return;
            }
        }
    });
}

// ---- sort menus ------------------------------------------------------------

CMemberSortPage::CMemberSortPage(CMenuPageFlow* flow, const char* layout, int32_t count, int32_t x, int32_t y,
                                 const int32_t* messages)
    : CMenuPage(flow), m_messages(messages), m_count(count)
{
    // The page keeps its own copy of the name, which it needs for later lookups and for closing
    // the layout.
    std::snprintf(m_layout, sizeof(m_layout), "%s", layout);
    if (g_menuManager == nullptr)
        return;
    g_menuManager->SelectSet("Village");
    g_menuManager->OpenLayout(m_layout, m_layout, 0);
    if (CLayoutDialog* dialog = g_menuManager->FindLayout(m_layout)) {
        dialog->MoveTo(float(x), float(y));
        // Stays unset when the layout could not be opened.
        m_built = true;
    }
}

// Where job pages are allowed, the menu has an eighth entry and its own layout, placed higher (y 9
// instead of 20).
CMemberSortPage::CMemberSortPage(CMenuPageFlow* flow)
    : CMemberSortPage(flow, JobPagesAllowed() ? "member_sort_menu2" : "member_sort_menu1", JobPagesAllowed() ? 8 : 7,
                      114, JobPagesAllowed() ? 9 : 20, kSortMessages)
{
    m_jobSortAllowed = JobPagesAllowed() ? 1 : 0;
}

CMemberJobSortPage::CMemberJobSortPage(CMenuPageFlow* flow)
    : CMemberSortPage(flow, "member_sort_menu3", kMemberJobSortKindCount, 223, 74, kJobSortEntryMessage)
{
}

CMemberSortPage::~CMemberSortPage()
{
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(m_layout, 1, true);
}

// Must be called after construction: it writes the entry texts and builds the navigation, without
// which Update does nothing.
void CMemberSortPage::FillNames()
{
    CLayoutDialog* dialog = g_menuManager != nullptr ? g_menuManager->FindLayout(m_layout) : nullptr;
    if (dialog == nullptr)
        return;
    for (int32_t i = 0; i < m_count; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "sort_plate%d", static_cast<int>(i + 1));
        CLayoutDialog* plate = DialogFindSubDialog(dialog, name);
        MenuSetTextOrEmpty(DialogFindItem(plate, "sort_name"), MenuGeneralText(m_messages[i]));
        Show(dialog, name, true);
        Show(plate, "paper_red", false);
    }
    m_nav.Build(dialog);
    // Run once here because Recolour reads the selected name from the navigation.
    m_nav.Update();
    Recolour();
}

// Finds the entry by comparing item names, which count from 1: sort_plate3 is entry 2. Gives -1 if
// the selection is not one of the plates.
int32_t CMemberSortPage::SelectedEntry() const
{
    const char* selected = m_nav.GetSelectedName();
    for (int32_t i = 0; i < m_count; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "sort_plate%d", static_cast<int>(i + 1));
        if (std::strcmp(selected, name) == 0)
            return i;
    }
    return -1;
}

void CMemberSortPage::Recolour()
{
    CLayoutDialog* dialog = g_menuManager != nullptr ? g_menuManager->FindLayout(m_layout) : nullptr;
    const int32_t selected = SelectedEntry();
    for (int32_t i = 0; i < m_count; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "sort_plate%d", static_cast<int>(i + 1));
        CLayoutDialog* plate = DialogFindSubDialog(dialog, name);
        Show(plate, "paper_red", i == selected);
        LayoutSetTextColor(DialogFindItem(plate, "sort_name"), i == selected ? 1 : 0);
    }
}

void CMemberSortPage::Update(float dt)
{
    (void)dt;
    if (!IsCurrent() || m_nav.GetDialog() == nullptr)
        return;
    // File errors are polled here only outside multiplayer.
    if (!IsMultiplayerActive() && g_overlayManager != nullptr)
        g_overlayManager->PollFileError();
    if (m_nav.Update() != 0)
        Recolour();
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    if ((pressed & kDecide) != 0) {
        // The entry number is the choice itself; with no plate selected, the key does nothing.
        if (const int32_t entry = SelectedEntry(); entry >= 0)
            Select(entry);
    } else if ((pressed & (kCancel | kStart)) != 0) {
        // The sound plays only if the flow accepts the step back.
        if (CMenuPageBase::Back() != 0)
            PlayMenuSe2();
    }
}

// ---- host page ---------------------------------------------------------------

namespace {

// Row 0 of each table is for Back and row n + 1 for choice n, which is why the host subtracts 1
// from the last row. The job sort table thus has 11 rows for its 10 entries, and the last row of
// kHostSort leads from choice 7 to page 2.
const MenuPageRow kHostList[] = {{-1, 0}, {-1, 0}, {1, 1}};
const MenuPageRow kHostSort[] = {{-2, 0}, {-2, 0}, {-2, 0}, {-2, 0}, {-2, 0}, {-2, 0}, {-2, 0}, {-2, 0}, {2, 1}};
const MenuPageRow kHostJobSort[] = {{-2, 0}, {-2, 2}, {-2, 2}, {-2, 2}, {-2, 2}, {-2, 2},
                                    {-2, 2}, {-2, 2}, {-2, 2}, {-2, 2}, {-2, 2}};
const MenuPageRow* const kHostTable[] = {kHostList, kHostSort, kHostJobSort};
// Row counts of the three tables above; they must change together with them.
const int32_t kHostLimits[] = {3, 9, 11};

}  // namespace

CMenuPageBase* CMemberListHostFlow::CreatePage(int32_t pageId) { return m_host.CreateInnerPage(pageId); }
// Lets the host copy cat and sort kind as soon as a choice is made, while the list page still
// exists.
void CMemberListHostFlow::OnChoice(CMenuPageBase* page) { m_host.TakeFromList(page); }
void CMemberListHostFlow::OnPageClosed(CMenuPageBase* page) { m_host.OnInnerPageClosed(page); }

CMemberListHostPage::CMemberListHostPage(CMenuPageFlow* parent, int32_t sortKind, int32_t catId, int32_t variant,
                                         const MenuPageRow* outerRows, int32_t outerRowCount)
    : CMenuPage(parent), m_variant(variant), m_sortKind(sortKind), m_catId(catId)
{
    m_inner.SetTables(kHostTable, kHostLimits, 3);
    m_inner.SetOuterRows(outerRows, outerRowCount);
    // Runs the inner flow once during construction. CreateInnerPage reads the variant, sort kind
    // and cat, so these are set in the initialiser list, and the tables must be in place too.
    m_inner.Update(0.0f);
}

CMemberListPage* CMemberListHostPage::GetListPage() const
{
    for (int32_t i = 0; i < m_inner.GetPageCount(); ++i) {
        CMenuPageBase* page = m_inner.GetPage(i);
        if (page != nullptr && page->GetPageId() == 0)
            return static_cast<CMemberListPage*>(page);
    }
    return nullptr;
}

void CMemberListHostPage::SetHelpText(int32_t id)
{
    // Without a list page the text is dropped, not kept for later.
    if (CMemberListPage* list = GetListPage())
        list->SetHelpText(id);
}

void CMemberListHostPage::SetKeyText(int32_t id)
{
    if (CMemberListPage* list = GetListPage())
        list->SetKeyText(id);
}

// Makes the page for an id of the inner flow: 0 the list, 1 the sort menu, 2 the job sort menu.
// The result is null for another id or when the allocation fails.
CMenuPageBase* CMemberListHostPage::CreateInnerPage(int32_t pageId)
{
    CMemberListPage* list = GetListPage();
    if (pageId == 0) {
        CMemberListPage* page = nullptr;
        if (m_variant == 1) {
            page = NewInHeap<CCatListPage>(kHeapGameResource, &m_inner, m_catId, true);
        } else if (m_variant == 2) {
            page = NewInHeap<CMedalCandidateListPage>(kHeapGameResource, &m_inner, m_catId, true);
            // Medal candidates use the picture dialog that also shows the medal count.
            if (page != nullptr)
                page->SetPictureKind(1);
        } else {
            page = NewInHeap<CResidentListPage>(kHeapGameResource, &m_inner, m_catId, true);
        }
        // Set before the page's first Build, so the list opens in the order the host remembers.
        if (page != nullptr)
            page->SetSortKind(m_sortKind);
        return page;
    }
    const int32_t kind = list != nullptr ? list->GetSortKind() : 0;
    if (pageId == 1) {
        auto* page = NewInHeap<CMemberSortPage>(kHeapGameResource, &m_inner);
        if (page != nullptr) {
            // Job kinds 7 to 16 all start on entry 7, the one that opens the job sort menu.
            page->SetStartEntry(std::clamp(kind, 0, 7));
            page->FillNames();
        }
        return page;
    }
    if (pageId == 2) {
        auto* page = NewInHeap<CMemberJobSortPage>(kHeapGameResource, &m_inner);
        if (page != nullptr) {
            // The reverse of the sum in OnInnerPageClosed: kind 12 starts on entry 5, and a kind
            // that is not a job sort starts on entry 0.
            const int32_t entry = kind - kMemberFirstJobSortKind;
            page->SetStartEntry(entry >= 0 && entry < kMemberJobSortKindCount ? entry : 0);
            page->FillNames();
        }
        return page;
    }
    return nullptr;
}

void CMemberListHostPage::TakeFromList(const CMenuPageBase* page)
{
    if (page != nullptr && page->GetPageId() == 0) {
        const auto* list = static_cast<const CMemberListPage*>(page);
        m_catId = list->GetCatId();
        m_sortKind = list->GetSortKind();
    }
}

void CMemberListHostPage::OnInnerPageClosed(CMenuPageBase* page)
{
    if (page == nullptr)
        return;
    CMemberListPage* list = GetListPage();
    // Back leaves row 0 and so gives -1, which changes nothing below.
    const int32_t choice = m_inner.GetLastRow() - 1;
    if (page->GetPageId() == 0) {
        TakeFromList(page);
    } else if (list != nullptr && m_inner.GetLastPageId() == page->GetPageId() && choice >= 0) {
        // Choices 0 to 6 are sort kinds themselves. Choice 7 only opens the job sort menu, so it
        // must not reach the list.
        if (page->GetPageId() == 1 && choice < kMemberFirstJobSortKind)
            list->SetSortKind(choice);
        else if (page->GetPageId() == 2)
            list->SetSortKind(choice + kMemberFirstJobSortKind);
    }
}

void CMemberListHostPage::Update(float dt)
{
    // After a hand-over the inner flow rests until the outer flow is back on the page noted in
    // m_parentPageId; without an outer flow it goes on at once.
    if (m_inner.GetWaitState() == CMenuPageFlow::kWaitHanded) {
        if (GetFlow() == nullptr || GetFlow()->GetCurrentPageId() == m_parentPageId)
            m_inner.SetWaitState(CMenuPageFlow::kWaitNone);
        else
            return;
    }
    m_inner.Update(dt);
    const bool toHand = m_inner.GetWaitState() == CMenuPageFlow::kWaitToHand;
    // Goes on only if the inner flow has finished and that has not been reported yet, or if it
    // asks to hand a choice to the outer flow.
    if (!(m_inner.IsDone() && !m_handed) && !toHand)
        return;
    // Cat and sort kind are copied before the outer flow is told, so that it finds the current
    // values here.
    if (CMemberListPage* list = GetListPage())
        TakeFromList(list);
    m_parentPageId = GetFlow() != nullptr ? GetFlow()->GetCurrentPageId() : -1;
    m_inner.SetWaitState(CMenuPageFlow::kWaitHanded);
    // Remembers that the end was reported, so a finished inner flow passes on its result once.
    m_handed = m_inner.IsDone();
    // Row 0 means Back, and row n passes choice n - 1 to the outer flow: row 1 becomes Select(0).
    const int32_t column = m_inner.GetLastRow();
    if (column > 0)
        CMenuPageBase::Select(column - 1);
    else
        CMenuPageBase::Back();
}
