/*
 * Shows a two-level list on one set of six plates: m_group is -1 while the groups are listed, and
 * otherwise picks the table rows whose group column equals it. ShowGroup rewrites plates, texts
 * and cursor window for either level, and the focus and page callbacks refresh what the cursor
 * touches. Thumbnails lag behind on purpose: callbacks only note an entry in m_pending, and
 * UpdateThumbnail has to be called repeatedly to request it, wait for the load and install the
 * texture. The loader is reached through hooks shared by all grids.
 */
#include "menu/MenuGalleryGrid.h"

#include "foundation/text/String.h"
#include "gamedata/GameData.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutManager.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuListText.h"
#include "menu/MenuManager.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "resource/GalleryRow.h"
#include "resource/MessageTags.h"
#include "resource/ParamManager.h"

#include <algorithm>
#include <cstdio>

namespace {

// Text ids inside kTextSlot. Group names start at 1, so the text id of a name equals the group
// number: plate 2 shows text 3 and opens group 3. Descriptions run parallel from 101.
constexpr int32_t kGroupNameFirst = 1, kGroupDescriptionFirst = 101, kLockedText = 201, kEmptyTitle = 202;
constexpr int32_t kTitleText = 2510, kHintText = 2511;
constexpr int32_t kGroupKeyHelp = 3220, kPictureKeyHelp = 3209;
constexpr uint32_t kRowGroup = 0, kRowPicture = 4, kRowThumbnail = 8, kRowTitle = 12, kRowDescription = 16;

// The pointers start out null, so each use tests the ones it needs first.
GalleryThumbnailHooks g_hooks;

const char* GalleryText(int32_t id) { return MenuMessage(CMenuGalleryGrid::kTextSlot, id); }

// Tags expanded; the raw text when the expansion fails, empty when missing.
void SetExpanded(CLayoutControl* control, const char* text)
{
    if (text == nullptr) {
        MenuSetTextOrEmpty(control, "");
        return;
    }
    CString256 expanded;
    MenuSetTextOrEmpty(control, ExpandMessageTags(expanded, text, -1) ? expanded.Data() : text);
}

void KeyHelp(CLayoutDialog* dialog, int32_t id)
{
    KeyHelpSetHelpText(dialog, id);
    KeyHelpSetKeyText(dialog, id);
}

}  // namespace

// The struct is copied, so the caller's object may go away; the functions it points to must stay
// callable.
void SetGalleryThumbnailHooks(const GalleryThumbnailHooks& hooks) { g_hooks = hooks; }

const GalleryThumbnailHooks& GetGalleryThumbnailHooks() { return g_hooks; }

// A request still held is dropped here, so that neither it nor the texture set under kThumbnailKey
// outlasts the grid.
CMenuGalleryGrid::~CMenuGalleryGrid() { ReleaseThumbnail(); }

CLayoutDialog* CMenuGalleryGrid::Plate(int32_t plate)
{
    char name[32];
    std::snprintf(name, sizeof(name), "Contents_%02d", static_cast<int>(plate));
    return DialogFindSubDialog(this, name);
}

void CMenuGalleryGrid::Highlight(int32_t plate, bool on)
{
    CLayoutDialog* dialog = Plate(plate);
    LayoutShow(DialogFindItem(dialog, "paper_red"), on);
    LayoutSetTextColor(DialogFindItem(dialog, "member_name"), on ? 1 : 0);
    LayoutSetTextColor(DialogFindItem(dialog, "member_Character"), on ? 1 : 0);
}

bool CMenuGalleryGrid::IsUnlocked(int32_t rowId) const
{
    // Without game data every picture counts as locked.
    const CGameData* data = GetGameData();
    return data != nullptr && data->GetGalleryUnlockRecord().IsUnlocked(rowId);
}

// Pictures have no index of their own: the k-th is found by scanning the table from the start and
// counting rows of the shown group. With row groups 1, 2, 1 and group 1 shown, k = 1 gives table
// index 2. Table order is therefore display order, and each lookup costs a scan.
int32_t CMenuGalleryGrid::PictureIndex(int32_t k) const
{
    const CParamManager* params = GetParamManager();
    if (m_group < 0 || k < 0 || params == nullptr)
        return -1;
    const int32_t rows = params->GetRowCount(kTable);
    for (int32_t i = 0, position = 0; i < rows; ++i) {
        if (params->GetRowViewByIndex(kTable, i).S32(kRowGroup) != m_group)
            continue;
        if (position++ == k)
            return i;
    }
    return -1;
}

int32_t CMenuGalleryGrid::GetPictureRowId(int32_t k) const
{
    const int32_t index = PictureIndex(k);
    // An index of 0 or more proves that the parameter manager exists, since PictureIndex returns
    // -1 without it; the two getters below rely on the same.
    return index >= 0 ? static_cast<int32_t>(GetParamManager()->GetRowId(kTable, index)) : -1;
}

int32_t CMenuGalleryGrid::GetPictureNumber(int32_t k) const
{
    const int32_t index = PictureIndex(k);
    return index >= 0 ? GetParamManager()->GetRowViewByIndex(kTable, index).S32(kRowPicture) : -1;
}

int32_t CMenuGalleryGrid::GetThumbnailNumber(int32_t k) const
{
    const int32_t index = PictureIndex(k);
    return index >= 0 ? GetParamManager()->GetRowViewByIndex(kTable, index).S32(kRowThumbnail) : -1;
}

CTextureResource* CMenuGalleryGrid::GetThumbnailTexture() const
{
    // A texture is handed out only after its request has finished loading.
    if (m_thumbnailRequest < 0 || g_hooks.isLoaded == nullptr || g_hooks.getTexture == nullptr)
        return nullptr;
    return g_hooks.isLoaded(m_thumbnailRequest) ? g_hooks.getTexture(m_thumbnailRequest) : nullptr;
}

void CMenuGalleryGrid::OnOpen()
{
    m_focused = 0;
    ShowGroup(-1);
    MenuSetTextOrEmpty(DialogFindItem(this, "Title_txt"), MenuGeneralText(kTitleText));
    MenuSetTextOrEmpty(DialogFindItem(this, "txt"), MenuGeneralText(kHintText));
}

void CMenuGalleryGrid::ShowDescription(int32_t k)
{
    CLayoutControl* text = DialogFindItem(m_description, "txt");
    const int32_t rowId = GetPictureRowId(k);
    const CGalleryRow row(rowId);
    // Without a valid row the text is cleared, or the previous picture's description would stay on
    // screen.
    if (!row.IsValid()) {
        MenuSetTextOrEmpty(text, "");
        return;
    }
    SetExpanded(text, GalleryText(IsUnlocked(rowId) ? row.GetRow().S32(kRowDescription) : kLockedText));
}

void CMenuGalleryGrid::FillPictures(int32_t page)
{
    for (int32_t plate = 0; plate < kPlates; ++plate) {
        CLayoutDialog* dialog = Plate(plate);
        // Page 2, plate 3 is picture 15, shown with the number 16.
        const int32_t k = page * kPlates + plate;
        const int32_t rowId = GetPictureRowId(k);
        LayoutSetVisible(dialog, true);
        if (rowId >= 0) {
            MenuSetNumber(DialogFindItem(dialog, "member_name"), k + 1);
            const CGalleryRow row(rowId);
            MenuSetTextOrEmpty(DialogFindItem(dialog, "member_Character"),
                               GalleryText(IsUnlocked(rowId) ? row.GetRow().S32(kRowTitle) : kLockedText));
        } else {
            // Plates past the last picture stay visible with placeholder texts, so a page always
            // has six.
            MenuSetTextOrEmpty(DialogFindItem(dialog, "member_name"), GetCommonText5110());
            MenuSetTextOrEmpty(DialogFindItem(dialog, "member_Character"), GalleryText(kEmptyTitle));
        }
    }
}

void CMenuGalleryGrid::ShowGroup(int32_t group)
{
    m_focused = 0;
    // Set before anything else is looked up, because the picture getters filter by m_group.
    m_group = group;
    CLayoutDialog* pageDisplay = DialogFindSubDialog(this, "select_number_set");
    if (group < 0) {
        int32_t groups = 0;
        for (int32_t plate = 0; plate < kPlates; ++plate) {
            CLayoutDialog* dialog = Plate(plate);
            Highlight(plate, plate == 0);
            MenuSetNumber(DialogFindItem(dialog, "member_name"), plate + 1);
            const char* name = GalleryText(kGroupNameFirst + plate);
            LayoutSetVisible(dialog, name != nullptr);
            if (name != nullptr) {
                MenuSetTextOrEmpty(DialogFindItem(dialog, "member_Character"), name);
                // This ends as the last named plate plus one, not as a count of names: names on
                // plates 0, 1 and 3 give 4. The cursor window is sized from it, so names should
                // run without gaps.
                groups = plate + 1;
            }
        }
        SetExpanded(DialogFindItem(m_description, "txt"), GalleryText(kGroupDescriptionFirst));
        LayoutSetVisible(m_thumbnailFrame, false);
        for (const char* name : {"select_number_set", "Arrow_L", "Arrow_R"})
            LayoutShow(DialogFindItem(this, name), false);
        MenuSetTextOrEmpty(DialogFindItem(this, "txt"), MenuGeneralText(kHintText));
        KeyHelp(m_keyHelp, kGroupKeyHelp);
        m_pictureCount = -1;
        // Total and page size are equal, so the groups form a single page.
        SetUpCursor(groups, std::min(groups, kPlates));
        return;
    }
    int32_t pictures = 0;
    // Probes upward until the first missing picture; a group without rows gives 0.
    while (GetPictureRowId(pictures) >= 0)
        ++pictures;
    FillPictures(0);
    for (int32_t plate = 0; plate < kPlates; ++plate)
        Highlight(plate, plate == 0);
    ShowDescription(0);
    LayoutSetVisible(m_thumbnailFrame, true);
    LayoutShow(DialogFindItem(this, "select_number_set"), true);
    // These four sit inside the page display and appear only when there is more than one page. The
    // similarly named "Arrow_L" and "Arrow_R" of the grid itself stay hidden on both levels.
    for (const char* name : {"arrow_L", "arrow_R", "L_key", "R_key"})
        LayoutShow(DialogFindItem(pageDisplay, name), pictures > kPlates);
    LayoutShow(DialogFindItem(this, "Arrow_L"), false);
    LayoutShow(DialogFindItem(this, "Arrow_R"), false);
    MenuSetTextOrEmpty(DialogFindItem(this, "txt"), GalleryText(group));
    // Groups count from 1, so group 1 uses help text 3210.
    KeyHelp(m_keyHelp, kPictureKeyHelp + group);
    m_pictureCount = pictures;
    // Rounded up to whole pages, at least one: 14 pictures give 18 entries, none gives 6. The
    // cursor can thus stand on an empty plate, which OnDecide has to turn down.
    SetUpCursor(std::max(kPlates, (pictures + kPlates - 1) / kPlates * kPlates), kPlates);
}

void CMenuGalleryGrid::OnPageShown(int32_t page, int32_t)
{
    if (m_group < 0)
        return;
    FillPictures(page);
    // Description and thumbnail follow the cursor, so it must already be on the new page when this
    // is called.
    ShowDescription(GetCursor());
    m_pending = GetCursor();
}

void CMenuGalleryGrid::OnFocusMoved(int32_t entry, int32_t oldEntry)
{
    if (entry < 0 || oldEntry < 0)
        return;
    m_focused = entry % kPlates;
    // The old plate is darkened before the new one is lit; when both are the same plate, as in the
    // (0, 0) call from OnDecide, it ends up lit.
    Highlight(oldEntry % kPlates, false);
    Highlight(m_focused, true);
    if (m_group < 0) {
        SetExpanded(DialogFindItem(m_description, "txt"), GalleryText(m_focused + kGroupDescriptionFirst));
        LayoutSetVisible(m_thumbnailFrame, false);
    } else {
        ShowDescription(entry);
        LayoutSetVisible(m_thumbnailFrame, true);
    }
    // Only noted here: of several moves between two UpdateThumbnail calls, just the last is
    // loaded. On the group page the entry matches no picture, so the noted value merely makes
    // UpdateThumbnail drop the old thumbnail.
    m_pending = entry;
}

void CMenuGalleryGrid::OnDecide(int32_t entry, int32_t)
{
    if (m_group < 0) {
        ShowGroup(entry + 1);
        // ShowGroup does not queue a thumbnail; this call puts picture 0 into m_pending.
        OnFocusMoved(0, 0);
        PlayMenuSeDecide();
        return;
    }
    const int32_t rowId = GetPictureRowId(GetCursor());
    // Empty plates and locked pictures only play a sound; the chosen value is left untouched.
    if (rowId < 0 || !IsUnlocked(rowId)) {
        PlayMenuSe7();
        return;
    }
    UiValueSet(kChosenValue, rowId);
    PlayMenuSeDecide();
}

void CMenuGalleryGrid::Back()
{
    if (m_group < 0) {
        UiValueSet(kLeaveValue, 1);
    } else {
        // Kept because ShowGroup(-1) overwrites m_group, and the cursor should return to the group
        // just left.
        const int32_t group = m_group;
        ShowGroup(-1);
        MovePage(-GetPage());
        // Moves are relative: coming back from group 4 with the cursor at index 0 moves it by 3,
        // to entry 3.
        MoveCursor(group - 1 - GetIndexOnPage());
        // ShowGroup has just lit plate 0, so 0 is passed as the old entry to darken it.
        OnFocusMoved(group - 1, 0);
    }
    PlayMenuSeCancel();
}

void CMenuGalleryGrid::ReleaseThumbnail()
{
    // With no request held only the fields are reset, so repeated calls do no harm.
    if (m_thumbnailRequest >= 0) {
        if (g_hooks.remove != nullptr)
            g_hooks.remove(m_thumbnailRequest);
        if (g_menuManager != nullptr)
            g_menuManager->TakeSetTexture("Title", kThumbnailKey, nullptr, nullptr);
    }
    m_thumbnailPicture = -1;
    m_thumbnailRequest = -1;
    m_installed = 0;
}

void CMenuGalleryGrid::UpdateThumbnail(float)
{
    if (m_pending != -1) {
        // The old request goes first, so at most one is held at a time.
        ReleaseThumbnail();
        const int32_t rowId = GetPictureRowId(m_pending);
        const int32_t thumbnail = GetThumbnailNumber(m_pending);
        if (rowId >= 0 && IsUnlocked(rowId) && thumbnail != -1 && g_hooks.request != nullptr) {
            char path[64];
            const int n =
                std::snprintf(path, sizeof(path), "game:/menu/TexBnd/gallery/g%04d.gim", static_cast<int>(thumbnail));
            // snprintf returns the length it needed, so a path that would have been cut off is
            // never requested.
            const int32_t handle = n > 0 && n < static_cast<int>(sizeof(path)) ? g_hooks.request(path, -1, 1) : -1;
            if (handle >= 0) {
                m_thumbnailRequest = handle;
                m_thumbnailPicture = thumbnail;
            }
        }
        // Cleared even when nothing was requested; a locked picture or a refused request is not
        // tried again on every call.
        m_pending = -1;
    }
    if (m_thumbnailRequest >= 0 && m_installed == 0 && g_hooks.isLoaded != nullptr &&
        g_hooks.isLoaded(m_thumbnailRequest)) {
        if (g_menuManager != nullptr && g_hooks.getTexture != nullptr)
            g_menuManager->SetSetTexture("Title", kThumbnailKey, g_hooks.getTexture(m_thumbnailRequest), nullptr);
        // Keeps the texture from being set again on later calls; ReleaseThumbnail resets it for
        // the next request.
        m_installed = 1;
    }
}
