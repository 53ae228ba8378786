/*
 * Lists the set ids of the culture shock record, lets a cursor pick one, and replays it as text,
 * as a motion on a model of the player, or as a timed banner. The first Update call only runs
 * Initialise; later calls step the preview and the banner, and then read input while the page is
 * current. The list is built once, and m_cursor holds positions in m_entries, so after a cursor
 * move FillPage, Highlight, ShowContent and RightPanel redraw from the same array. The destructor
 * closes both layouts and removes the preview.
 */
#include "screens/village/CultureShockListPage.h"

#include "gamedata/GameData.h"
#include "gamedata/records/CultureShockRecord.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuListText.h"
#include "menu/MenuManager.h"
#include "menu/MenuModelRegistry.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "resource/MessageBank.h"
#include "resource/MessageTags.h"
#include "resource/ParamRowHelpers.h"
#include "save/PlayerProfile.h"

#include <cstdio>
#include <utility>

namespace {

constexpr const char* kListLayout = "Layout_ShockList";
constexpr const char* kBannerLayout = "Layout_Culture_Shock";
constexpr int32_t kShockSlot = 14;
constexpr int32_t kMenuSlot = 0;
constexpr int32_t kCharacterKey = 2;
constexpr int32_t kEmotionKey = 4;
constexpr int32_t kPlayPrimary = 0x8005, kPlayOpen = 0x8006, kPlayVariant = 0x8007;
constexpr uint32_t kTriangle = 0x40;
constexpr float kContentTop = 19.0f;

// The table number is an offset from the first key: table 2 is read from param table
// kFirstTableKey + 2.
CParamRowView ShockRow(int32_t table, int32_t id)
{
    return LookUpParamRow(CCultureShockRecord::kFirstTableKey + table, static_cast<uint32_t>(id));
}

CCultureShockRecord* Record()
{
    CGameData* data = GetGameData();
    return data != nullptr ? &data->GetCultureShockRecord() : nullptr;
}

const char* ShockText(int32_t id)
{
    const CMessageBank* bank = GetMessageBank();
    return bank != nullptr ? bank->GetMessage(kShockSlot, id) : nullptr;
}

// Used both when the preview falls back to idling and when an emotion row names no expression of
// its own.
int32_t PlayerDefaultExpression() { return LookUpParamRow(kCharacterKey, 0).U8(38); }

void SendCommand(CLayoutDialog* dialog, int32_t command, int32_t value, int32_t extra)
{
    if (dialog != nullptr)
        dialog->DispatchCommand(command, value, extra);
}

// Looked up again on each use instead of being kept as a member; Initialise fails the page when it
// is missing.
CLayoutDialog* Menu() { return LayoutFindSubDialog(kListLayout, "Culture_menu_L1"); }

}  // namespace

int32_t CCultureShockListPage::BuildEntries(Entry (&entries)[kMaxEntries])
{
    const CCultureShockRecord* record = Record();
    const CMessageBank* bank = GetMessageBank();
    int32_t count = 0;
    if (record == nullptr || bank == nullptr)
        return 0;
    // The orders are read once: the sort compares them many times over.
    int32_t orders[kMaxEntries];
    for (int32_t table = 0; table < CCultureShockRecord::kTableCount && count < kMaxEntries; ++table) {
        for (int32_t id = 0; id < CCultureShockRecord::kIdLimit && count < kMaxEntries; ++id) {
            // The bit first, eight ids a byte: it is the cheap test of the four.
            if ((id & 7) == 0 && record->GetByte(table, id >> 3) == 0) {
                // Seven here and one from the loop reach the next byte: id 8 becomes 15, then 16.
                // Only a multiple of 8 may skip, which the first test ensures.
                id += 7;
                continue;
            }
            if (!record->IsSet(table, id))
                continue;
            const CParamRowView row = ShockRow(table, id);
            // A set bit is not enough to be listed. A negative order in the row hides the shock,
            // and so does a name message that the bank lacks.
            if (!row || row.S32(16) < 0 || !bank->HasMessage(kShockSlot, row.S32(8)))
                continue;
            orders[count] = row.S32(16);
            entries[count++] = {table, id};
        }
    }
    // Each later entry with a smaller order is swapped into place at once.
    for (int32_t i = 0; i < count; ++i)
        for (int32_t j = i + 1; j < count; ++j)
            if (orders[j] < orders[i]) {
                // Both arrays are swapped together so that orders[i] stays the key of entries[i].
                // Orders 5, 3, 1 become 3, 5, 1, then 1, 5, 3, and the next pass gives 1, 3, 5.
                // Entries with equal orders may change places: 2a, 2b, 1 ends as 1, 2b, 2a.
                std::swap(entries[i], entries[j]);
                std::swap(orders[i], orders[j]);
            }
    return count;
}

CCultureShockListPage::~CCultureShockListPage()
{
    if (g_menuManager != nullptr) {
        g_menuManager->CloseLayout(kBannerLayout, 1, true);
        g_menuManager->CloseLayout(kListLayout, 1, true);
    }
    // m_preview is still -1 when Initialise never got as far as adding a character.
    if (CMenuModelRegistry* registry = GetMenuModelRegistry(); registry != nullptr && m_preview >= 0)
        registry->Remove(m_preview);
}

bool CCultureShockListPage::OnEntry() const { return CursorEntry() != nullptr; }

// The entry {0, 0} counts as none, even when such a row exists.
const CCultureShockListPage::Entry* CCultureShockListPage::CursorEntry() const
{
    const int32_t index = m_cursor.GetIndex();
    // For an empty list m_count is 0, so every index is turned away here and callers get null.
    if (index < 0 || index >= m_count)
        return nullptr;
    const Entry& e = m_entries[index];
    return e.table == 0 && e.id == 0 ? nullptr : &e;
}

// False means that the list layout or its menu could not be found, and Update then gives the page
// up. The preview is optional: without a registry or a player the list still works, and m_preview
// stays -1.
bool CCultureShockListPage::Initialise()
{
    if (g_menuManager == nullptr)
        return false;
    g_menuManager->SelectSet("Village");
    g_menuManager->OpenLayout(kListLayout, kListLayout, 0);
    CLayoutDialog* layout = g_menuManager->FindLayout(kListLayout);
    if (layout == nullptr || Menu() == nullptr)
        return false;
    KeyHelpSetHelpText(layout, m_helpTextId);
    KeyHelpSetKeyText(layout, m_keyTextId);

    const CPlayerProfile* player = GameDataPlayer();
    if (CMenuModelRegistry* registry = GetMenuModelRegistry(); registry != nullptr && player != nullptr) {
        m_preview = registry->AddCharacter(player->GetCharacterRowId());
        registry->SetCamera({0, 3.0f, 0}, {0, 0.71f, 0.23f}, {-0.05f, -0.0012f, 0}, 1.47f);
        registry->CommitCamera();
        if (CModelViewBase* view = registry->GetView(m_preview)) {
            // The player's look: the coat the costume screen applies too.
            view->SetFurPattern(player->GetCoatId());
            if (CLayoutControl* frame = DialogFindItem(layout, "Kemi_Model")) {
                // TransformToScreen adds the frame's own place: it takes
                // the rectangle from the frame's top left (its place given
                // twice put the preview off screen).
                float place[4];
                frame->GetRect(place);
                // Only the size is kept, with the corner at zero: a frame at 100, 50, 300, 250
                // gives 0, 0, 200, 200.
                float rect[4] = {0, 0, place[2] - place[0], place[3] - place[1]};
                frame->TransformToScreen(rect);
                for (int32_t i = 0; i < 4; ++i)
                    view->rect[i] = rect[i];
            }
            view->shown = 1;
        }
    }

    // The banner layout is opened under another set than the list, so the set is switched for it
    // and put back to "Village" below.
    g_menuManager->SelectSet("System");
    g_menuManager->OpenLayout(kBannerLayout, kBannerLayout, 1);
    CLayoutDialog* banner = g_menuManager->FindLayout(kBannerLayout);
    m_banner = DialogFindSubDialog(banner, "Cultureshock_FE_set");
    m_specialBanner = DialogFindSubDialog(banner, "Cultureshock_G");
    m_content = DialogFindSubDialog(banner, "Cultureshock_menu");
    if (m_content != nullptr) {
        float rect[4];
        m_content->GetRect(rect);
        // Moves the text panel to a fixed top without resizing it: a panel from 40 to 140 ends up
        // from 19 to 119.
        const float height = rect[3] - rect[1];
        rect[1] = kContentTop;
        rect[3] = kContentTop + height;
        m_content->SetRect(rect);
    }
    g_menuManager->SelectSet("Village");
    LayoutSetVisible(m_banner, false);
    LayoutSetVisible(m_specialBanner, false);

    // The order matters from here on. The cursor needs the final count, and the four drawing calls
    // need both the entries and the cursor.
    m_count = BuildEntries(m_entries);
    m_cursor.Init(m_count, kPageSize, m_count, false, false);
    RightPanel();
    FillPage();
    Highlight();
    ShowContent();
    return true;
}

void CCultureShockListPage::ShowContent()
{
    CLayoutControl* text = DialogFindItem(m_content, "txt_01");
    const Entry* e = CursorEntry();
    // Cleared first, so that with no entry under the cursor the control is given an empty text as
    // well as being hidden.
    m_contentText = "";
    if (e != nullptr)
        ExpandMessageTags(m_contentText, ShockText(ShockRow(e->table, e->id).S32(4)), -1);
    LayoutSetText(text, m_contentText.c_str());
    LayoutShow(text, e != nullptr);
}

// Writes every plate of the page, including those past the end of the list, so nothing stays from
// the page shown before. With 7 entries the second page starts at 5: two plates get names and the
// other three get the filler message and no mark.
void CCultureShockListPage::FillPage()
{
    CLayoutDialog* menu = Menu();
    const CCultureShockRecord* record = Record();
    const int32_t top = m_cursor.GetPageTop();
    for (int32_t i = 0; i < kPageSize; ++i) {
        char name[32];
        // Plates and marks are numbered from 1 in the layout, while i starts from 0.
        std::snprintf(name, sizeof(name), "moji_plate_%d", i + 1);
        CLayoutControl* text = DialogFindItem(DialogFindSubDialog(menu, name), "Item_name");
        std::snprintf(name, sizeof(name), "New_mark_%d", i + 1);
        CLayoutControl* mark = DialogFindItem(menu, name);
        const int32_t index = top + i;
        if (index >= m_count) {
            LayoutSetText(text, MenuMessage(kMenuSlot, 5111));
            LayoutShow(mark, false);
            continue;
        }
        const Entry& e = m_entries[index];
        LayoutSetText(text, ShockText(ShockRow(e.table, e.id).S32(8)));
        // Either flag alone takes the mark away. MarkViewed changes what this reads, which is why
        // Update fills the page again after a decide.
        const bool fresh =
            record != nullptr && !record->WasViewedBefore(e.table, e.id) && !record->IsViewed(e.table, e.id);
        LayoutShow(mark, fresh);
    }
    LayoutSetText(DialogFindItem(menu, "txt1"), MenuMessage(kMenuSlot, 5211));
    CLayoutDialog* numbers = DialogFindSubDialog(menu, "select_number_set");
    // The cursor counts pages from 0 and the display from 1; the page count needs no such shift.
    MenuSetNumber(DialogFindItem(numbers, "num_01"), m_cursor.GetPage() + 1);
    MenuSetNumber(DialogFindItem(numbers, "num_02"), m_cursor.GetPageCount());
    const bool paged = m_cursor.GetPageCount() > 1;
    for (const char* item : {"arrow_L", "arrow_R", "L_key", "R_key"})
        LayoutShow(DialogFindItem(numbers, item), paged);
}

// Goes over all plates and not just the new one, because the plate that the cursor left must lose
// its red paper and text colour.
void CCultureShockListPage::Highlight()
{
    CLayoutDialog* menu = Menu();
    const int32_t inPage = m_cursor.GetIndexInPage();
    for (int32_t i = 0; i < kPageSize; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "moji_plate_%d", i + 1);
        CLayoutDialog* plate = DialogFindSubDialog(menu, name);
        LayoutShow(DialogFindItem(plate, "paper_red"), i == inPage);
        LayoutSetTextColor(DialogFindItem(plate, "Item_name"), i == inPage ? 1 : 0);
    }
}

void CCultureShockListPage::RightPanel()
{
    CLayoutDialog* right = LayoutFindSubDialog(kListLayout, "Cultureshock_R");
    CLayoutControl* text = DialogFindItem(right, "culture_txt");
    CLayoutDialog* plate = DialogFindSubDialog(right, "SP_plate_L");
    CLayoutControl* point = DialogFindItem(plate, "Shock_point");
    CLayoutControl* points = DialogFindItem(plate, "Shock_points");
    const int32_t index = m_cursor.GetIndex();
    // True for an empty list or an empty plate. Both figures then get a filler message, and the
    // old description is hidden instead of being overwritten.
    if (index >= m_count) {
        LayoutShow(text, false);
        LayoutSetText(point, MenuMessage(kMenuSlot, 5110));
        LayoutSetText(points, MenuMessage(kMenuSlot, 5110));
        return;
    }
    const Entry& e = m_entries[index];
    const CParamRowView row = ShockRow(e.table, e.id);
    LayoutSetText(text, ShockText(row.S32(12)));
    LayoutShow(text, true);
    MenuSetNumber(point, row.S32(0));
    MenuSetNumber(points, row.S32(0));
}

void CCultureShockListPage::UpdatePreviewIdle()
{
    CMenuModelRegistry* registry = GetMenuModelRegistry();
    CModelViewBase* view = registry != nullptr && m_preview >= 0 ? registry->GetView(m_preview) : nullptr;
    // Waits for the running motion to end, so an emotion started by decide plays out before the
    // idle motion and the default expression come back.
    if (view == nullptr || !view->IsMotionFinished())
        return;
    view->PlayMotion(kIdleMotion, true);
    view->SetExpression(PlayerDefaultExpression(), 0);
}

// Runs the replay that triangle starts: phase 1 lasts 1.0, phase 2 another 1.0 and phase 3 0.5,
// 2.5 in all, in the unit of dt. The timer restarts from zero at each change and a call moves on
// by one phase at most, so a long frame delays the replay but never skips a phase.
void CCultureShockListPage::UpdateBanner(float dt)
{
    if (m_bannerPhase == 0)
        return;
    m_phaseTimer += dt;
    switch (m_bannerPhase) {
    case 1:
        // The timer stays above 0.5 for many frames, so the flag keeps the sound to one per
        // replay. Testing it before the phase change lets it play even when one frame jumps past
        // 1.0.
        if (m_specialShown != 0 && m_specialSoundPlayed == 0 && m_phaseTimer >= 0.5f) {
            PlayMenuSe1516();
            m_specialSoundPlayed = 1;
        }
        if (m_phaseTimer >= 1.0f) {
            SendCommand(m_banner, kPlayVariant, 0, 0);
            if (m_specialShown != 0)
                SendCommand(m_specialBanner, kPlayVariant, 0, 0);
            m_phaseTimer = 0.0f;
            m_bannerPhase = 2;
        }
        break;
    case 2:
        if (m_phaseTimer >= 1.0f) {
            SendCommand(m_banner, kPlayOpen, -1, 0);
            if (m_specialShown != 0)
                SendCommand(m_specialBanner, kPlayOpen, -1, 0);
            m_phaseTimer = 0.0f;
            m_bannerPhase = 3;
        }
        break;
    default:
        if (m_phaseTimer >= 0.5f) {
            // Both banners are hidden whether or not the special one was used. The text panel,
            // hidden when the replay began, comes back only here.
            LayoutSetVisible(m_banner, false);
            LayoutSetVisible(m_specialBanner, false);
            m_bannerPhase = 0;
            LayoutSetVisible(m_content, true);
            PlayMenuSe11();
        }
        break;
    }
}

void CCultureShockListPage::Update(float dt)
{
    if (m_failed != 0)
        return;
    if (m_initialised == 0) {
        // Set before the attempt, so a failed Initialise is not tried again on the next frame.
        // This call ends after the setup without reading input.
        m_initialised = 1;
        if (!Initialise()) {
            m_failed = 1;
            if (GetFlow() != nullptr)
                GetFlow()->RequestFinish();
        }
        return;
    }
    // These two come before the IsCurrent test, so a motion or a banner already under way still
    // finishes while the page is not the current one.
    UpdatePreviewIdle();
    UpdateBanner(dt);
    if (!IsCurrent())
        return;
    CCursorMoveResult moved;
    m_cursor.Update(moved);
    // A frame that moves the cursor redraws and returns, so a button pressed in that same frame is
    // not acted on.
    if (moved.moved || moved.pageFlip != 0) {
        if (moved.pageFlip != 0) {
            CLayoutDialog* numbers = DialogFindSubDialog(Menu(), "select_number_set");
            // A pageFlip of 1 means the left arrow; any other value but 0 means the right one.
            SendCommand(DialogFindSubDialog(numbers, moved.pageFlip == 1 ? "arrow_L" : "arrow_R"), kPlayPrimary, 0, 0);
        }
        FillPage();
        Highlight();
        ShowContent();
        RightPanel();
        return;
    }
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    const Entry* e = CursorEntry();
    if (e != nullptr && (pressed & kTriangle) != 0) {
        // A replay cannot be restarted or replaced while one is still running.
        if (m_bannerPhase != 0)
            return;
        SendCommand(m_banner, kPlayPrimary, -1, 0);
        LayoutSetVisible(m_banner, true);
        // Kept in a member for the whole replay, because the cursor can move to another shock
        // while UpdateBanner is still running this one.
        m_specialShown = ShockRow(e->table, e->id).U8(27) != 0 ? 1 : 0;
        if (m_specialShown != 0) {
            LayoutSetVisible(m_specialBanner, true);
            SendCommand(m_specialBanner, kPlayPrimary, -1, 0);
        }
        m_specialSoundPlayed = 0;
        LayoutSetVisible(m_content, false);
        PlayMenuSe23();
        // UpdateBanner has already run in this frame, so the phase starts counting from zero on
        // the next call.
        m_bannerPhase = 1;
        m_phaseTimer = 0.0f;
    } else if (e != nullptr && (pressed & menupad::kDecide) != 0) {
        CMenuModelRegistry* registry = GetMenuModelRegistry();
        CModelViewBase* view = registry != nullptr && m_preview >= 0 ? registry->GetView(m_preview) : nullptr;
        const CParamRowView emotion =
            LookUpParamRow(kEmotionKey, static_cast<uint32_t>(ShockRow(e->table, e->id).S32(20)));
        // Without an emotion row or a preview nothing is played, but the shock is still marked as
        // viewed below.
        if (emotion && view != nullptr) {
            view->PlayMotion(emotion.S32(0), false);
            const int32_t expression = emotion.S32(4);
            // An expression of 0 in the emotion row stands for the player's default one.
            view->SetExpression(expression != 0 ? expression : PlayerDefaultExpression(), emotion.U8(16));
        }
        if (CCultureShockRecord* record = Record())
            record->MarkViewed(e->table, e->id);
        FillPage();
    } else if (e == nullptr && (pressed & (menupad::kDecide | kTriangle)) != 0) {
        // Reached on an empty plate, where neither button has a shock to act on.
        PlayMenuSe7();
    } else if ((pressed & menupad::kCancel) != 0) {
        Back();
    }
}
