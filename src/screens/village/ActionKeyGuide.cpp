/*
 * Shows the village key guide and fits its frame to the current text. The first update opens the
 * layout and caches its controls; each later one asks the ActionKeyGuide functions for the text
 * and key name, measures them and moves the window pieces. Run decides about visibility anew every
 * time, so the layout stays hidden while there is nothing to tell. The layout code tolerates
 * missing controls by checking the cached pointers before use.
 */
#include "screens/village/ActionKeyGuide.h"

#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutTextShape.h"
#include "menu/KeyGuideCodes.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "resource/MessageTags.h"

#include <algorithm>
#include <cstdio>

namespace {

float Width(const float (&rect)[4]) { return rect[2] - rect[0]; }

// Moves item to x (and y unless keepY), keeping its size.
void Place(CLayoutControl* item, float x, float y, bool keepY)
{
    float rect[4];
    item->GetRect(rect);
    const float w = Width(rect);
    const float h = rect[3] - rect[1];
    rect[0] = x;
    rect[2] = x + w;
    if (!keepY) {
        rect[1] = y;
        rect[3] = y + h;
    }
    item->SetRect(rect);
}

}  // namespace

int32_t CActionKeyGuide::FrameWidth(int32_t textLength, int32_t minimum)
{
    // The halving is done in integers, so lengths 20 and 21 both give 10 * 16 + 48 = 208. For
    // short texts the minimum wins: length 2 gives 64, which a minimum of 100 raises to 100.
    return std::max(textLength / 2 * 16 + 48, minimum);
}

void CActionKeyGuide::OnAdd() { ActionKeyGuideReset(); }

void CActionKeyGuide::OnRemove()
{
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayoutName, 1, true);
    m_layout = nullptr;
}

void CActionKeyGuide::Update(float)
{
    // Opening takes one update and the first text appears on the next. The step advances even if
    // Open found no menu manager; Run then works with null controls.
    if (m_step == kOpen) {
        Open();
        m_step = kRun;
    } else if (m_step == kRun) {
        Run();
    }
}

void CActionKeyGuide::Open()
{
    if (g_menuManager == nullptr)
        return;
    g_menuManager->SelectSet("System");
    g_menuManager->OpenLayout(kLayoutName, kLayoutName, 0);
    m_layout = g_menuManager->FindLayout(kLayoutName);
    // Hidden until Run has filled in a text, so that the layout's own placeholder content is not
    // seen.
    LayoutSetVisible(m_layout, false);
    m_guide = LayoutFindSubDialog(kLayoutName, "Action_Key_Guide");
    m_text = DialogFindItem(m_guide, "txt");
    m_windowL = DialogFindItem(m_guide, "window_L");
    m_windowR = DialogFindItem(m_guide, "window_R");
    m_windowC = DialogFindItem(m_guide, "window_C");
    m_key = LayoutFindSubDialog(kLayoutName, "Key_name");
    char name[16];
    // The array is indexed by the piece's number in the layout, so slots 0, 6 and 7 stay null.
    for (const int32_t n : {1, 2, 3, 4, 5, 8}) {
        std::snprintf(name, sizeof(name), "piece%d", n);
        m_piece[n] = DialogFindItem(m_key, name);
    }
    if (m_piece[8] != nullptr) {
        float rect[4];
        m_piece[8]->GetRect(rect);
        // Taken once from the untouched layout, before LayOutKey resizes piece 8. Keeping this
        // fixed centre prevents rounding from making the plate drift over many frames. A piece
        // from 100 to 131 has its centre at 115.5, stored as 115.
        m_keyCentre = static_cast<int32_t>(rect[0] + (rect[2] - rect[0]) * 0.5f);
    }
}

void CActionKeyGuide::Run()
{
    m_shown = false;
    if (ActionKeyGuideIsVisible()) {
        CString256 built;
        ActionKeyGuideBuildText(built);
        CString256 text;
        // If the tags cannot be expanded, the unexpanded text is shown instead.
        if (!ExpandMessageTags(text, built.c_str(), -1))
            text.Assign(built.c_str());
        float keyWidth = 0.0f;
        // A negative key name length leaves the key plate as it is, zero hides it, and a positive
        // one shows and resizes it.
        if (m_key != nullptr && ActionKeyGuideKeyNameLength() >= 0) {
            CString256 keyName;
            ActionKeyGuideKeyName(keyName);
            CLayoutControl* nameItem = DialogFindItem(m_key, "name");
            LayoutSetText(nameItem, keyName.c_str());
            float height = 0.0f;
            // Only a text shape can be measured. With another shape or no item the width stays 0,
            // and the plate's middle shrinks to nothing.
            const auto* shape =
                nameItem != nullptr ? dynamic_cast<const CLayoutTextShape*>(nameItem->GetShape()) : nullptr;
            if (shape != nullptr)
                shape->MeasureText(keyName.c_str(), &keyWidth, &height);
            const bool hasKey = ActionKeyGuideKeyNameLength() != 0;
            LayoutSetVisible(m_key, hasKey);
            if (hasKey)
                LayOutKey(keyWidth);
        }
        LayoutSetText(m_text, text.c_str());
        // The key name's width plus 12 is the lower limit for the frame, so a short text under a
        // long key name still gets a frame wide enough for the name.
        LayOutGuide(ActionKeyGuideTextLength(), static_cast<int32_t>(keyWidth) + 12);
        m_shown = true;
    }
    LayoutSetVisible(m_layout, m_shown);
}

// Widens or narrows the centre window around its present middle, then attaches the side windows to
// its new edges. A centre from 200 to 300 with a width of 208 becomes 146 to 354; the left window
// then ends at 146 and the right one begins at 354.
void CActionKeyGuide::LayOutGuide(int32_t textLength, int32_t minimum)
{
    const int32_t width = m_text != nullptr ? FrameWidth(textLength, minimum) : 0;
    if (m_windowC == nullptr)
        return;
    float centre[4];
    m_windowC->GetRect(centre);
    const float middle = centre[0] + Width(centre) * 0.5f;
    centre[0] = middle - static_cast<float>(width) * 0.5f;
    centre[2] = middle + static_cast<float>(width) * 0.5f;
    m_windowC->SetRect(centre);
    if (m_windowL != nullptr) {
        float rect[4];
        m_windowL->GetRect(rect);
        Place(m_windowL, centre[0] - Width(rect), 0.0f, false);
    }
    if (m_windowR != nullptr)
        Place(m_windowR, centre[2], 0.0f, false);
}

void CActionKeyGuide::LayOutKey(float keyWidth)
{
    // The middle pieces take the name's width less 14, never below zero. A name 50 wide gives 36,
    // so around a centre of 115 they run from 97 to 133.
    const float k = m_text != nullptr ? std::max(keyWidth - 14.0f, 0.0f) : 0.0f;
    const float centre = static_cast<float>(m_keyCentre);
    // The middle pieces, then the left and the right pieces: each pair only
    // when both of its items exist.
    if (m_piece[8] != nullptr && m_piece[3] != nullptr) {
        for (const int32_t n : {8, 3}) {
            float rect[4];
            m_piece[n]->GetRect(rect);
            rect[0] = centre - k * 0.5f;
            rect[2] = centre + k * 0.5f;
            m_piece[n]->SetRect(rect);
        }
    }
    if (m_piece[8] == nullptr)
        return;
    float anchor[4];
    // Read again after the resize above, because the side pieces have to meet the new edges of
    // piece 8.
    m_piece[8]->GetRect(anchor);
    float rect[4];
    if (m_piece[1] != nullptr && m_piece[4] != nullptr) {
        m_piece[1]->GetRect(rect);
        Place(m_piece[1], anchor[0] - Width(rect), 0.0f, false);
        m_piece[4]->GetRect(rect);
        // Pieces 4 and 5 keep their own height in the layout, while 1 and 2 are put at y = 0.
        Place(m_piece[4], anchor[0] - Width(rect), 0.0f, true);
    }
    if (m_piece[2] != nullptr && m_piece[5] != nullptr) {
        Place(m_piece[2], anchor[2], 0.0f, false);
        Place(m_piece[5], anchor[2], 0.0f, true);
    }
}
