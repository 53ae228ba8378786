/*
 * Shows ten exhibition items and loads their pictures one at a time, so that the page opens
 * without waiting for them. AfterOpen puts the exhibits in a ring queue, and Poll starts the next
 * request once the current one is finished, then binds each loaded texture to its own slot.
 * Pictures are loaded whether or not the card owns the item; ownership decides what is shown and
 * what can be opened. m_browsing divides the input: 1 moves the cursor over the grid, 0 means the
 * detail window is open and takes the buttons.
 */
#include "screens/village/PamphletExhibitionPage.h"

#include "gamedata/records/VillageCard.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuListText.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/MenuTextureLoader.h"

#include <cstdio>

namespace {

// Must equal the length of m_queue, as the head and tail wrap by it.
constexpr int32_t kQueueSize = 16;

// Returns null for a missing loader as well as for the handle -1 that marks an exhibit without a
// request, so callers have one case to test.
CMenuTextureRequest* LookupRequest(int32_t handle)
{
    CMenuTextureLoader* loader = GetMenuTextureLoader();
    return loader != nullptr && handle >= 0 ? loader->Lookup(handle) : nullptr;
}

}  // namespace

CPamphletExhibitionPage::CPamphletExhibitionPage(CPamphletMenu* menu, int32_t cardIndex, int32_t pageNumber)
    : CPamphletBookletPage(menu, 7, cardIndex, pageNumber)
{
}

// Gives back each request and empties the texture slots this page filled. It runs before the base
// destructor closes the layout.
CPamphletExhibitionPage::~CPamphletExhibitionPage()
{
    CMenuTextureLoader* loader = GetMenuTextureLoader();
    for (int32_t i = 0; i < kExhibits; ++i) {
        if (m_requests[i] >= 0 && loader != nullptr)
            loader->Remove(m_requests[i]);
        m_requests[i] = -1;
        if (m_bound[i] != 0 && g_menuManager != nullptr)
            g_menuManager->TakeSetTexture("Village", kSmallSlot + i, nullptr, nullptr);
        m_bound[i] = 0;
    }
    if (g_menuManager != nullptr)
        g_menuManager->TakeSetTexture("Village", kLargeSlot, nullptr, nullptr);
}

// Works on the position within the row and adds the row's start back. From 9 a step of 1 gives 5 +
// (4 + 1 + 5) % 5 = 5, and from 0 a step of -1 gives 4. The added 5 keeps the sum from going
// negative for steps down to -5.
int32_t CPamphletExhibitionPage::StepInRow(int32_t cursor, int32_t step)
{
    const int32_t row = cursor >= 5 ? 5 : 0;
    return row + (cursor - row + step + 5) % 5;
}

void CPamphletExhibitionPage::Fill(const CVillageCard*)
{
    m_last = kExhibits - 1;
    char name[32];
    for (int32_t i = 0; i < kExhibits; ++i) {
        std::snprintf(name, sizeof(name), "Select_Flame_%d", static_cast<int>(i + 1));
        m_frames[i] = DialogFindItem(GetLayout(), name);
        // No picture is in place yet: every small picture starts hidden.
        std::snprintf(name, sizeof(name), "Thumbnail_%d", static_cast<int>(i + 1));
        LayoutShow(DialogFindItem(GetLayout(), name), false);
    }
    LayoutShow(DialogFindItem(GetLayout(), "Exhibition_room_menu"), false);
    m_browsing = 1;
    Highlight();
}

void CPamphletExhibitionPage::AfterOpen()
{
    m_current = -1;
    for (int32_t i = 0; i < kExhibits; ++i)
        if (CVillageCard::GetExhibitionItemId(i) >= 0)
            Push(i);
}

// Adds to the end of the ring, where the tail goes from 15 back to 0. A full queue ignores the
// exhibit, which keeps unread entries from being overwritten.
void CPamphletExhibitionPage::Push(int32_t exhibit)
{
    if (m_count >= kQueueSize)
        return;
    m_queue[m_tail] = exhibit;
    m_tail = (m_tail + 1) % kQueueSize;
    ++m_count;
}

// A request that is gone or failed counts as finished, so a missing picture
// never holds up the ones behind it.
bool CPamphletExhibitionPage::Loaded(int32_t request) const
{
    const CMenuTextureRequest* r = LookupRequest(request);
    return r == nullptr || r->IsLoaded();
}

void CPamphletExhibitionPage::Poll()
{
    // At most one request is in flight; the next is started on the same frame that the current one
    // is found finished.
    if (m_current >= 0 && Loaded(m_current))
        m_current = -1;
    if (m_current < 0 && m_count > 0) {
        const int32_t exhibit = m_queue[m_head];
        // The entry leaves the queue before its item and the loader are checked, so an exhibit
        // that cannot be requested is passed over and not tried again.
        m_head = (m_head + 1) % kQueueSize;
        --m_count;
        const int32_t item = CVillageCard::GetExhibitionItemId(exhibit);
        CMenuTextureLoader* loader = GetMenuTextureLoader();
        if (item >= 0 && loader != nullptr) {
            char path[64];
            // Item 25 becomes i0025.gim.
            std::snprintf(path, sizeof(path), "game:/menu/TexBnd/item/i%04d.gim", static_cast<int>(item));
            m_requests[exhibit] = loader->Request(path, -1, 1);
            m_current = m_requests[exhibit];
        }
    }
    const CVillageCard* card = Card();
    char name[32];
    for (int32_t i = 0; i < kExhibits; ++i) {
        // Each exhibit is bound once. Later frames skip it here, as they do one that has no
        // request.
        if (m_bound[i] != 0 || m_requests[i] < 0)
            continue;
        const CMenuTextureRequest* request = LookupRequest(m_requests[i]);
        if (request == nullptr || !request->IsLoaded() || request->GetTexture() == nullptr || g_menuManager == nullptr)
            continue;
        g_menuManager->SetSetTexture("Village", kSmallSlot + i, request->GetTexture(), nullptr);
        // Marked for unowned items too, whose thumbnails simply stay hidden. The destructor relies
        // on this mark to know which small slots to empty.
        m_bound[i] = 1;
        if (card != nullptr && card->HasExhibitionItem(i)) {
            std::snprintf(name, sizeof(name), "Thumbnail_%d", static_cast<int>(i + 1));
            LayoutShow(DialogFindItem(GetLayout(), name), true);
        }
    }
}

void CPamphletExhibitionPage::Highlight()
{
    for (int32_t i = 0; i < kExhibits; ++i)
        LayoutShow(m_frames[i], i == m_cursor);
}

bool CPamphletExhibitionPage::MoveCursor()
{
    // With the detail window open the cursor is frozen. Returning false lets the base Update go on
    // to page turning and then to Press, which closes the window.
    if (m_browsing == 0)
        return false;
    const uint32_t repeat = menupad::GetRepeat();
    int32_t next = m_cursor;
    // With two rows, up and down both lead to the other row. They are tested first, so a vertical
    // press wins over a horizontal one.
    if (menupad::Has(repeat, menupad::kUp) || menupad::Has(repeat, menupad::kDown))
        next = OtherRow(m_cursor);
    else if (menupad::Has(repeat, menupad::kLeft))
        next = StepInRow(m_cursor, -1);
    else if (menupad::Has(repeat, menupad::kRight))
        next = StepInRow(m_cursor, 1);
    else
        return false;
    m_cursor = next;
    PlayMenuSeCursor();
    Highlight();
    return true;
}

// Reuses the texture already requested for the small picture. If that is not loaded yet, the
// window is hidden again and m_browsing stays 1, so the press has no lasting effect on the cursor
// and can be repeated.
void CPamphletExhibitionPage::OpenDetail()
{
    CLayoutDialog* window = DialogFindSubDialog(GetLayout(), "Exhibition_room_menu");
    LayoutShow(DialogFindItem(GetLayout(), "Exhibition_room_menu"), true);
    MenuSetTextOrEmpty(DialogFindItem(window, "txt"), ItemGetNameText(CVillageCard::GetExhibitionItemId(m_cursor)));
    // The large slot is emptied before the new texture is checked, so a failed opening does not
    // leave the last item's picture there.
    if (g_menuManager != nullptr)
        g_menuManager->TakeSetTexture("Village", kLargeSlot, nullptr, nullptr);
    const CMenuTextureRequest* request = LookupRequest(m_requests[m_cursor]);
    if (request == nullptr || !request->IsLoaded() || request->GetTexture() == nullptr || g_menuManager == nullptr) {
        LayoutShow(DialogFindItem(GetLayout(), "Exhibition_room_menu"), false);
        return;
    }
    g_menuManager->SetSetTexture("Village", kLargeSlot, request->GetTexture(), nullptr);
    LayoutShow(DialogFindItem(window, "Thumbnail"), true);
    m_browsing = 0;
    PlayMenuSeCursor();
}

// Hides the window but leaves the large texture in its slot until the next OpenDetail or the
// destructor takes it out.
void CPamphletExhibitionPage::CloseDetail()
{
    LayoutShow(DialogFindItem(GetLayout(), "Exhibition_room_menu"), false);
    m_browsing = 1;
}

void CPamphletExhibitionPage::Press(uint32_t pressed)
{
    // While the window is open, decide and cancel both just close it, so cancel needs a second
    // press to leave the page.
    if (m_browsing == 0) {
        if ((pressed & (menupad::kDecide | menupad::kCancel)) != 0)
            CloseDetail();
        return;
    }
    if ((pressed & menupad::kDecide) != 0) {
        const CVillageCard* card = Card();
        if (card != nullptr && card->HasExhibitionItem(m_cursor))
            OpenDetail();
        else
            PlayMenuSe7();
        return;
    }
    if ((pressed & menupad::kCancel) != 0)
        Back();
}
