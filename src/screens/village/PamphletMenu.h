#pragma once

#include "app/task/StepSequence.h"
#include "menu/MenuPageFlow.h"

#include <cstdint>

class CLayoutDialog;
class CVillageCard;

// The pamphlet (UI flag 62): page 0 is the album of the friends' village
// cards, pages 1 to 9 the booklet of one card (the own card, or the album
// card picked on page 0) inside the frame "Layout_Pamphlet_set". Without the
// skill page (bit 1 of the card's flags) the booklet skips page 6. The
// booklet is a ring: R turns to the next page, L to the previous one.
class CPamphletMenu : public CStepSequence<CPamphletMenu>, public CMenuPageFlow
{
public:
    static constexpr int32_t kFlag = 62;
    static constexpr int32_t kOwnPageValue = 111;
    static constexpr int32_t kPageCount = 10;

    CPamphletMenu();
    ~CPamphletMenu() override;
    void OnAdd() override;
    void OnRemove() override;

    CMenuPageBase* CreatePage(int32_t pageId) override;
    void OnChoice(CMenuPageBase* page) override;

    // The frame's page number ("%2d") and the page count.
    void SetPageNumber(int32_t number);
    // "key_txt" := key guide message id.
    void SetKeyText(int32_t id);
    void FlashArrowL();
    void FlashArrowR();

    // The card a page shows: the own card for a negative index, else the
    // album's card; null when missing.
    static const CVillageCard* CardFor(int32_t cardIndex);

    int32_t GetCardIndex() const { return m_cardIndex; }
    int32_t GetBookletPageCount() const { return m_pageCount; }
    bool IsFrameOpen() const { return m_frameOpen != 0; }
    bool HasSkillPage() const { return m_skillPage != 0; }

    static const MenuPageRow* const kTable[kPageCount];
    static const MenuPageRow* const kTableWithSkills[kPageCount];
    static const int32_t kLimits[kPageCount];

private:
    void StepFlow(float dt);
    void DrawFlow() { DrawPages(); }
    void SelectTables();
    void CloseFrame();

    static const StepFn kSteps[1];
    static const DrawFn kDraws[1];

    int32_t m_cardIndex = -1;
    int32_t m_pageCount = 0;
    uint8_t m_frameOpen = 0;
    uint8_t m_skillPage = 0;
};

// A booklet page of the card: opens its layout, shows its key text and page
// number, turns with L and R, leaves with cancel. Each of pages 1 to 9 builds
// on it and adds what it prints and how its cursor moves.
class CPamphletBookletPage : public CMenuPage
{
public:
    // id 1..9 of the booklet's pages.
    CPamphletBookletPage(CPamphletMenu* menu, int32_t id, int32_t cardIndex, int32_t pageNumber);
    ~CPamphletBookletPage() override;
    void Open();
    void Update(float dt) override;

    static const char* LayoutOf(int32_t id);
    static int32_t KeyTextOf(int32_t id);
    // The page class of id 1..9 from the game-resource heap (not opened);
    // null for any other id.
    static CPamphletBookletPage* Create(CPamphletMenu* menu, int32_t id, int32_t cardIndex, int32_t pageNumber);

    int32_t GetId() const { return m_id; }
    int32_t GetCardIndex() const { return m_cardIndex; }
    int32_t GetPageNumber() const { return m_pageNumber; }
    CLayoutDialog* GetLayout() const { return m_layout; }

protected:
    // The card this page shows, null when missing or unused.
    const CVillageCard* Card() const;
    // After the layout opened, before the page number: the page's own set-up
    // and figures (card is null for a missing or unused card).
    virtual void Fill(const CVillageCard* card) { (void)card; }
    // After the page number.
    virtual void AfterOpen() {}
    // First thing each frame (picture loads).
    virtual void Poll() {}
    // The page's cursor input; true when it moved (no page turn then).
    virtual bool MoveCursor() { return false; }
    // The newly pressed buttons after no move and no page turn; the plain
    // page leaves with cancel.
    virtual void Press(uint32_t pressed);

private:
    CPamphletMenu* m_menu;
    int32_t m_id;
    int32_t m_cardIndex;
    int32_t m_pageNumber;
    CLayoutDialog* m_layout = nullptr;
};
