#pragma once

#include "app/task/StepSequence.h"
#include "menu/InfoWindow.h"
#include "screens/village/ItemPairLayout.h"

#include <cstdint>

// The village screens over "Layout_Item" (UI flag 44; UI value 54 picks
// the kind): one item list or two side by side, the details of the cursor's
// item, a count entry and a message window. The screen closes itself by
// clearing flag 44, with flag 45 the result (1 chosen, 0 closed without a
// choice). Subclasses only answer the hooks.
class CItemListMenu : public CStepSequence<CItemListMenu>
{
public:
    static constexpr uint8_t kPriority = 127;
    static constexpr int32_t kFlag = 44, kResultFlag = 45;
    static constexpr const char* kLayoutName = "Layout_Item";
    static constexpr int32_t kMaxCount = 5;
    static constexpr int32_t kDefaultHelp = 1000;

    CItemListMenu();
    ~CItemListMenu() override = default;
    // Cancel sound, layout closed.
    void OnRemove() override;

    CMenuItemPanel* GetList(int32_t n) const { return n == 0 || n == 1 ? m_parts.lists[n] : nullptr; }
    int32_t GetActiveList() const { return m_active; }
    CMenuValueBox* GetCountBox() const { return m_parts.countBox; }
    bool IsCounting() const { return m_step == kStepCount; }
    bool IsShowingMessage() const { return m_step == kStepMessage; }
    // The item under the active list's cursor, -1 for an empty cell.
    int32_t CursorItem() const;
    int32_t CursorCount() const;

protected:
    enum Step : int8_t { kStepOpen = 0, kStepMain, kStepCount, kStepMessage };

    virtual void BuildLists() = 0;
    virtual int32_t GetTitleMessage() const = 0;
    virtual void OnItemChosen() = 0;
    virtual void OnListClosed() = 0;
    virtual void OnOpenHook() {}
    virtual void OnOpened() {}
    virtual void ApplyCount(int32_t /*count*/) {}
    virtual bool ValidateCount(int32_t* /*count*/, int32_t* /*messageId*/) { return true; }
    virtual bool StartsOnLeftList() const { return true; }
    virtual bool IsSingleList() const { return false; }
    virtual bool SkipsCountEntry() const { return false; }
    virtual bool ChoosesOnDecide() const { return false; }
    virtual bool CanCancel() const { return true; }
    virtual bool ShowsTimePlate() const { return false; }
    virtual int32_t GetLeftHelpMessage() const { return kDefaultHelp; }
    virtual int32_t GetLeftKeyMessage() const { return kDefaultHelp; }
    virtual int32_t GetRightHelpMessage() const { return kDefaultHelp; }
    virtual int32_t GetRightKeyMessage() const { return kDefaultHelp; }
    virtual int32_t GetRightTitleMessage() const { return -1; }
    virtual int32_t GetCountHelpMessage() const { return kDefaultHelp; }
    virtual int32_t GetCountKeyMessage() const { return kDefaultHelp; }

    // Rebuilds the lists keeping each one's page and place in the page (on
    // the last item when that place is past the end).
    void RebuildKeepingPositions();

private:
    void StepOpen(float dt);
    void StepMain(float dt);
    void StepCountEntry(float dt);
    void StepMessage(float dt);
    void DrawNothing() {}

    void CloseWith(int32_t result);
    void Fail();
    void SwitchTo(int32_t list);
    void KeyHelp(int32_t mode);
    void ShowDetails(int32_t item, int32_t count);
    void ShowCursorDetails() { ShowDetails(CursorItem(), CursorCount()); }
    void OpenCountEntry();
    void ShowCountBox(bool on);

    static const StepFn kSteps[4];
    static const DrawFn kDraws[1];

    CItemPairLayout m_parts;
    int32_t m_active = 0;
    CLayoutDialog* m_details = nullptr;
    CInfoWindow m_info[3];
};
