/*
 * Runs a paged tutorial book as a step sequence. The open step loads the layout, counts the
 * consecutive parameter rows and requests their pictures; the page step writes the current page's
 * texts, then the input step waits for a button and either goes back to the page step with a
 * changed m_page or moves on to the close step. The draw callback works beside the steps and reads
 * the same m_page, m_pageCount and m_pictures, so these must agree at all times. Textures
 * requested on opening are released in OnRemove, not in the close step.
 */
#include "screens/front/TutorialMenu.h"

#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "resource/MessageBank.h"
#include "resource/MessageTags.h"
#include "resource/ParamManager.h"
#include "resource/TextureManager.h"
#include "resource/TextureResource.h"

#include <cstdio>

namespace {

constexpr int32_t kTableKey = 53, kVillageTableKey = 86;
// The comparison is strict: 99999 still belongs to the ordinary table, 100000 is the first village
// id. The id is used as row number unchanged in both tables; the base is not subtracted.
constexpr int32_t kVillageIdBase = 99999;
constexpr int32_t kTitleSlot = 6, kTextSlot = 7, kVillageTitleSlot = 18, kVillageTextSlot = 19;
constexpr int32_t kKeyGuideSlot = 3;
constexpr int32_t kKeyNext = 100, kKeyLast = 101, kKeyBack = 102, kKeyClose = 105;

// Ids above 99999 are the village's tutorials, in their own table and files.
bool IsVillageId(int32_t id) { return id > kVillageIdBase; }

// Gives an empty view for a negative id or before the parameter manager exists. Callers test the
// view before reading a column, and StepOpen takes an empty one as the end of the book.
CParamRowView RowOf(int32_t id)
{
    CParamManager* params = GetParamManager();
    if (params == nullptr || id < 0)
        return {};
    return params->GetRowView(IsVillageId(id) ? kVillageTableKey : kTableKey, static_cast<uint32_t>(id));
}

// The message's text with its tags expanded; empty without it.
void ExpandedMessage(CString& out, int32_t slot, int32_t id)
{
    // Cleared first, so that a missing message shows as empty instead of leaving the previous
    // page's text in the buffer.
    out.Assign("");
    const CMessageBank* bank = GetMessageBank();
    const char* text = bank != nullptr && id >= 0 ? bank->GetMessage(slot, id) : nullptr;
    if (text != nullptr)
        ExpandMessageTags(out, text, -1);
}

CLayoutControl* Item(const char* name)
{
    CLayoutDialog* layout = g_menuManager != nullptr ? g_menuManager->FindLayout(CTutorialMenu::kLayoutName) : nullptr;
    return DialogFindItem(layout, name);
}

}  // namespace

// The order must follow the kStepOpen to kStepClose enum, whose values are stored in m_step.
const CTutorialMenu::StepFn CTutorialMenu::kSteps[4] = {&CTutorialMenu::StepOpen, &CTutorialMenu::StepPage,
                                                        &CTutorialMenu::StepInput, &CTutorialMenu::StepClose};
const CTutorialMenu::DrawFn CTutorialMenu::kDraws[1] = {&CTutorialMenu::DrawPicture};

CTutorialMenu::CTutorialMenu() : CStepSequence(127, kSteps, kDraws)
{
    // A first id without a row leaves the book plain; Open then closes it.
    const CParamRowView row = RowOf(UiValueGet(kFirstIdValue));
    // Column 8 is the body message id that StepPage reads. The first row alone decides for the
    // whole book: -1 there hides the text dialog on all pages, whatever later rows hold.
    if (row && row.S32(8) == -1)
        m_pictureOnly = 1;
}

const char* CTutorialMenu::GetPictureName(int32_t page) const
{
    // The bound is the array size, not m_pageCount, so a page between the count and ten gives the
    // name in its unused slot.
    return page >= 0 && page < kMaxPages ? m_pictures[page].Data() : "";
}

void CTutorialMenu::StepOpen(float)
{
    PlayMenuSe1();
    if (g_menuManager != nullptr) {
        g_menuManager->SelectSet("System");
        g_menuManager->OpenLayout(kLayoutName, kLayoutName, 0);
        m_layout = g_menuManager->FindLayout(kLayoutName);
    }
    m_page = 0;
    // Opened outside the list, the first page offers no way back, so its guide and button start
    // hidden. StepPage shows them from the second page on.
    if (UiValueGet(kFromListValue) == 0 && m_layout != nullptr) {
        LayoutShow(m_layout->FindItem("Key_Gide_2"), false);
        LayoutShow(m_layout->FindItem("button_2"), false);
    }
    if (m_pictureOnly != 0 && m_layout != nullptr) {
        LayoutShow(m_layout->FindItem("Dialog2"), false);
        float rect[4];
        m_layout->GetRect(rect);
        // The height is taken before the top is overwritten. A layout from 100 to 400 has height
        // 300 and ends up from 30 to 330.
        const float height = rect[3] - rect[1];
        rect[1] = kPictureOnlyTop;
        rect[3] = kPictureOnlyTop + height;
        m_layout->SetRect(rect);
        LayoutShow(m_layout->FindItem("black_BG"), false);
    }

    const int32_t first = UiValueGet(kFirstIdValue);
    // Starts from the full ten and is lowered at the first gap. With a first id of 5 and rows 5, 6
    // and 7 but no row 8, the loop stops at i = 3 and the book has three pages; rows after the gap
    // are not looked at.
    m_pageCount = kMaxPages;
    for (int32_t i = 0; i < kMaxPages; ++i) {
        const CParamRowView row = RowOf(first + i);
        if (!row) {
            m_pageCount = i;
            break;
        }
        // The picture number is padded to five digits, so 12 gives "tu00012". A value of -1 leaves
        // the name empty, which the loading, drawing and releasing code all take as a page without
        // a picture.
        const int32_t picture = row.S32(4);
        if (picture == -1)
            m_pictures[i].Assign("");
        else
            m_pictures[i].Format("tu%05d", picture);
    }
    // Without any row there is nothing to turn, so the book goes straight to the close step before
    // a texture is requested.
    if (m_pageCount == 0) {
        m_step = kStepClose;
        m_rerun = 1;
        return;
    }
    // All pages' pictures are requested here, so turning a page later only changes which name is
    // drawn.
    for (int32_t i = 0; i < m_pageCount && g_textureManager != nullptr; ++i) {
        if (m_pictures[i].IsEmpty())
            continue;
        CString256 path;
        path.Format("game:/menu/TexBnd/TutorialTexture/%s.gim", m_pictures[i].Data());
        g_textureManager->Acquire(path.Data(), false);
    }
    m_step = kStepPage;
}

// Runs once on opening and once after each page turn, then hands over to the input step even when
// the row or a dialog was not found; the texts then stay as they were.
void CTutorialMenu::StepPage(float)
{
    const int32_t id = UiValueGet(kFirstIdValue) + m_page;
    const CParamRowView row = RowOf(id);
    CLayoutDialog* title = LayoutFindSubDialog(kLayoutName, "Tuto_title");
    CLayoutDialog* body = LayoutFindSubDialog(kLayoutName, "Dialog2");
    if (row && title != nullptr && body != nullptr) {
        const bool village = IsVillageId(id);
        ExpandedMessage(m_title, village ? kVillageTitleSlot : kTitleSlot, row.S32(0));
        LayoutSetText(DialogFindItem(title, "title_txt"), m_title.Data());
        ExpandedMessage(m_body, village ? kVillageTextSlot : kTextSlot, row.S32(8));
        LayoutSetText(DialogFindItem(body, "txt"), m_body.Data());

        // With three pages, m_page 0 and 1 show the "next" guide and m_page 2 the "last" one. A
        // book of one page shows "last" at once.
        const bool last = m_page == m_pageCount - 1;
        const bool fromList = UiValueGet(kFromListValue) == 1;
        LayoutSetMessage(Item("Key_Gide_1"), kKeyGuideSlot, last ? kKeyLast : kKeyNext);
        LayoutSetMessage(Item("Key_Gide_2"), kKeyGuideSlot, fromList && m_page == 0 ? kKeyClose : kKeyBack);
        char number[16];
        std::snprintf(number, sizeof number, "%d", m_page + 1);
        LayoutSetText(Item("num_1"), number);
        std::snprintf(number, sizeof number, "%d", m_pageCount);
        LayoutSetText(Item("num_2"), number);
        if (UiValueGet(kFromListValue) == 0) {
            LayoutShow(Item("Key_Gide_2"), m_page > 0);
            LayoutShow(Item("button_2"), m_page > 0);
        }
    }
    m_step = kStepInput;
}

void CTutorialMenu::StepInput(float)
{
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    // Decide is tested first and returns, so pressing both buttons in one frame counts as decide.
    if (menupad::Has(pressed, menupad::kDecide)) {
        if (m_page < m_pageCount - 1) {
            PlayMenuSePage();
            ++m_page;
            m_step = kStepPage;
        } else {
            PlayMenuSe2();
            m_step = kStepClose;
        }
        return;
    }
    if (!menupad::Has(pressed, menupad::kCancel))
        return;
    if (m_page > 0) {
        PlayMenuSeCancel();
        --m_page;
        // Falling through both conditions is intended behaviour for a book not opened from the
        // list: on its first page cancel does nothing, and the reader leaves by decide on the last
        // page.
        m_step = kStepPage;
    } else if (UiValueGet(kFromListValue) == 1) {
        PlayMenuSe2();
        m_step = kStepClose;
    }
}

void CTutorialMenu::StepClose(float)
{
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayoutName, 1, true);
    // GetPictureRect tests this pointer, so clearing it also stops the picture from being drawn
    // once the layout is closed.
    m_layout = nullptr;
    UiFlagSet(kFlag, 0);
    m_step = -1;
}

bool CTutorialMenu::GetPictureRect(float (&rect)[4]) const
{
    CLayoutControl* background = Item("BG");
    if (m_layout == nullptr || background == nullptr || m_page < 0 || m_page >= m_pageCount ||
        m_pictures[m_page].IsEmpty())
        return false;
    background->GetRect(rect);
    // StepOpen moved the layout's top to this offset in picture-only mode, and the background's
    // rectangle is shifted by the same amount to keep the picture on it.
    if (m_pictureOnly != 0) {
        rect[1] += kPictureOnlyTop;
        rect[3] += kPictureOnlyTop;
    }
    return true;
}

void CTutorialMenu::DrawPicture()
{
    float rect[4];
    if (!GetPictureRect(rect))
        return;
    // The texel area starts at 0, 0 and has the size of the target rectangle, so the picture is
    // drawn unscaled: a rectangle 200 wide shows 200 texels.
    const float texels[4] = {0, 0, rect[2] - rect[0], rect[3] - rect[1]};
    DrawMenuTexture(m_pictures[m_page].Data(), rect, texels, 255);
}

// Repeats the closing work of StepClose, because the task can be removed before that step has run,
// and then goes through the same pages as StepOpen to release their textures.
void CTutorialMenu::OnRemove()
{
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayoutName, 1, true);
    UiFlagSet(kFlag, 0);
    m_layout = nullptr;
    for (int32_t i = 0; i < m_pageCount && g_textureManager != nullptr; ++i) {
        if (m_pictures[i].IsEmpty())
            continue;
        if (CResource* texture = g_textureManager->Find(m_pictures[i].Data()))
            g_textureManager->Release(texture);
    }
}
