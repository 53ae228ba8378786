#pragma once

#include "menu/InfoWindow.h"
#include "menu/MenuPageFlow.h"

#include <cstdint>

class CLayoutControl;
class CLayoutDialog;

// Page 0 of the pamphlet: the album's used village cards five a page on
// "Layout_Pamphlet", sorted four ways (album order, player name, receive
// count, date) either way round. Browse mode (UI value 112 = -1): decide opens
// the card's booklet, square deletes it after a question. Display-spot mode
// (value 0..4): decide asks to put the card up on that spot, or to take it
// down when the spot shows it; square opens the booklet.
class CPamphletAlbumPage : public CMenuPage
{
public:
    static constexpr int32_t kSpotValue = 112;
    static constexpr int32_t kRows = 5;
    static constexpr int32_t kCards = 100;
    static constexpr int32_t kCountShownMax = 999;
    static constexpr float kGaugeWidth = 120.0f;
    enum Action : int32_t { kDelete = 0, kPutUp = 1, kTakeDown = 2, kNone = 3 };

    explicit CPamphletAlbumPage(CMenuPageFlow* flow);
    ~CPamphletAlbumPage() override;
    void Update(float dt) override;

    // The album order of the used cards, then -1 (public for the tests).
    static void SortList(int32_t (&list)[kCards], int32_t mode, bool reversed);

    int32_t GetChosenCard() const { return m_chosenCard; }
    int32_t GetSpot() const { return m_spot; }
    int32_t GetRow() const { return m_row; }
    int32_t GetListPage() const { return m_listPage; }
    int32_t GetLastListPage() const { return m_lastListPage; }
    int32_t GetSortMode() const { return m_sortMode; }
    bool IsReversed() const { return m_reversed != 0; }
    int32_t GetPendingAction() const { return m_pendingAction; }
    bool IsQuestionOpen() const { return m_questionOpen != 0; }
    int32_t GetListEntry(int32_t i) const { return i >= 0 && i < kCards ? m_list[i] : -1; }
    int32_t CursorCard() const;

private:
    void Rebuild();
    void Sort() { SortList(m_list, m_sortMode, m_reversed != 0); }
    void Fill();
    void Highlight();
    void ColourTabs();
    void Ask(int32_t textId, int32_t action);
    void DisplayQuestion();
    void UpdateQuestion();
    void ApplyAction();
    void Choose();
    int32_t SpotPosition() const;

    int32_t m_spot = -1;
    CLayoutDialog* m_layout = nullptr;
    int32_t m_list[kCards] = {};
    int32_t m_chosenCard = -1;
    CLayoutControl* m_markers[kRows] = {};
    int32_t m_row = 0;
    int32_t m_listPage = 0;
    int32_t m_lastListPage = 0;
    int32_t m_lastRow = kRows - 1;
    int32_t m_sortMode = 0;
    int32_t m_reversed = 0;
    int32_t m_savedRow = 0;
    int32_t m_savedListPage = 0;
    int32_t m_pendingAction = kNone;
    CInfoWindow m_window;
    uint8_t m_questionOpen = 0;
};
