#pragma once

#include "app/task/StepSequence.h"
#include "menu/InfoWindow.h"
#include "menu/MenuCursors.h"

#include <cstdint>

class CLayoutControl;
class CLayoutDialog;

// The shared layout of the facility, culture and item shops (the "Village"
// set): a paged list of six rows on the left, a price panel, a description
// panel, an icon panel and the icon "Kemi" on the right.
constexpr const char* kEnhancingLayout = "Layout_Facilities_Enhancing";
constexpr int32_t kEnhancingRows = 6;

struct EnhancingPageRecord
{
    const char* name[kEnhancingRows] = {};
    const char* rank[kEnhancingRows] = {};
    uint8_t rankMode = 0;  // 1: the rows show a rank column
};

CLayoutDialog* EnhancingFindRow(int32_t row);
// Names (common text 5111 on empty rows), the rank column in rank mode 1
// (common text 5110 on empty rows), the page counter, and the arrows and
// keys shown only with more than one page.
void EnhancingFillList(const CListCursor& cursor, const EnhancingPageRecord& page);
// The description and the two price panel values (nothing when a panel is
// missing).
void EnhancingFillDetails(const char* text, const char* value1, const char* value2);
// "paper_red" only on the cursor row; white on the cursor row, else grey
// when greyed, else dark.
void EnhancingColourRow(CLayoutDialog* row, bool onCursor, bool greyed);
// Animation 32773 on the left (or right) page arrow of "Page_Dialog".
void EnhancingPlayPageArrow(bool left);

// The family's frame: open, list, question, notice, close. Members answer
// the hooks; the step pattern is shared.
class CEnhancingMenu : public CStepSequence<CEnhancingMenu>
{
public:
    static constexpr uint8_t kPriority = 127;
    enum Step : int8_t { kStepOpen = 0, kStepList, kStepQuestion, kStepNotice, kStepClose };

    explicit CEnhancingMenu(int32_t flag);
    ~CEnhancingMenu() override = default;
    void OnRemove() override;

    int32_t GetStep() const { return m_step; }
    const CListCursor& GetCursor() const { return m_cursor; }
    // The message of the last refusal notice (OpenRefusal), 0 for none.
    int32_t GetRefusalNotice() const { return m_refusalNotice; }

protected:
    struct Look
    {
        int32_t title, panelTitle, label1, label2, unit, keyHelp;
        int32_t pageSize;
        uint8_t rankMode;
        uint8_t pageDialogShown;
        uint8_t retriesOpen;  // missing parts keep the screen opening
        uint8_t recolourRowsOnFlip;
        uint8_t refillListOnMove;
    };
    virtual Look GetLook() const = 0;
    virtual void BuildList() = 0;
    virtual int32_t GetEntryCount() const = 0;
    virtual const char* GetEntryName(int32_t index) const = 0;
    virtual const char* GetEntryRank(int32_t) const { return nullptr; }
    virtual bool IsEntryGreyed(int32_t index) const = 0;
    // The panel shows white on such an entry.
    virtual bool IsEntryBuyable(int32_t index) const = 0;
    virtual const char* GetEntryText(int32_t index) const = 0;
    virtual int32_t GetEntryCost(int32_t index) const = 0;
    // The points or money the player holds.
    virtual int32_t GetFunds() const = 0;
    // Decide on an entry: true when a question or notice opened.
    virtual bool OnDecide(int32_t index) = 0;
    // The first choice of the question.
    virtual void OnConfirm(int32_t index) = 0;
    virtual void OnClosed() {}
    virtual void OnOpened() {}
    virtual void OnSquare() {}
    virtual void OnDetailsRefreshed() {}
    virtual void OnFrame() {}
    virtual void OnRemoving() {}

    void ColourPanel();
    void ColourRows();
    void FillList();
    void FillDetails();
    CLayoutDialog* Layout() const;
    int32_t CursorEntry() const { return m_cursor.IsOnItem() ? m_cursor.GetIndex() : -1; }
    void OpenQuestion(int32_t messageId, bool expandTags);
    void OpenNotice(int32_t messageId);
    // A notice that says why a decide is refused: the refusal sound, and
    // closing it goes back to the list (a notice of OpenNotice closes the
    // screen).
    void OpenRefusal(int32_t messageId);

    CListCursor m_cursor;
    CInfoWindow m_window;
    CLayoutControl* m_panelItems[6] = {};
    int32_t m_flag;
    uint8_t m_noticeBackToList = 0;
    int32_t m_refusalNotice = 0;

private:
    void StepOpen(float dt);
    void StepList(float dt);
    void StepQuestion(float dt);
    void StepNotice(float dt);
    void StepClose(float dt);
    void DrawNothing() {}

    static const StepFn kSteps[5];
    static const DrawFn kDraws[1];
};
