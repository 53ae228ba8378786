#pragma once

#include "app/task/StepSequence.h"
#include "menu/InfoWindow.h"
#include "screens/village/ItemPairLayout.h"

#include <cstdint>

// The two item grids of "Layout_Warehouse_menu" (UI flag 38), each showing
// its own cursor item, with a count entry, a message window and a move mode
// that marks a stack on one side and a target on the other. The screen
// closes itself by clearing flag 38 with flag 39 the result (1 only when a
// subclass chooses on decide). Subclasses answer the hooks.
class CWarehouseMenu : public CStepSequence<CWarehouseMenu>
{
public:
    static constexpr uint8_t kPriority = 127;
    static constexpr int32_t kFlag = 38, kResultFlag = 39;
    static constexpr const char* kLayoutName = "Layout_Warehouse_menu";
    static constexpr int32_t kDefaultHelp = 1000;
    // Select-frame modes.
    static constexpr int32_t kFrameCursor = 0, kFrameTarget = 1, kFrameMarked = 2, kFrameHidden = 3;

    CWarehouseMenu();
    ~CWarehouseMenu() override = default;
    // Cancel sound, layout closed.
    void OnRemove() override;

    CMenuItemPanel* GetList(int32_t n) const { return n == 0 || n == 1 ? m_parts.lists[n] : nullptr; }
    int32_t GetActiveList() const { return m_active; }
    CMenuValueBox* GetCountBox() const { return m_parts.countBox; }
    bool IsInMoveMode() const { return m_moveMode != 0; }
    bool IsCounting() const { return m_step == kStepCount; }
    bool IsShowingMessage() const { return m_step == kStepMessage; }
    // The item under the list's cursor, -1 for an empty cell.
    int32_t CursorItem(int32_t list) const;
    int32_t CursorCount(int32_t list) const;
    int32_t CursorItem() const { return CursorItem(m_active); }
    int32_t CursorCount() const { return CursorCount(m_active); }

protected:
    enum Step : int8_t { kStepOpen = 0, kStepMain, kStepCount, kStepMessage };

    virtual void BuildLists() = 0;
    virtual int32_t GetTitleMessage() const = 0;
    virtual void OnWarehouseClosed() = 0;
    virtual void OnWarehouseAbandoned() = 0;
    virtual void OnOpenHook() {}
    virtual void OnOpened() {}
    virtual void ApplyCount(int32_t /*count*/) {}
    virtual void MoveMarkedStacks() {}
    virtual bool ValidateCount(int32_t* /*count*/, int32_t* /*messageId*/) { return true; }
    virtual bool StartsOnLeftList() const { return true; }
    virtual bool IsSingleList() const { return false; }
    virtual bool IsInputBlocked() const { return false; }
    virtual bool ChoosesOnDecide() const { return false; }
    virtual bool CanCancel() const { return true; }
    virtual bool AllowsMoveMode() const { return false; }
    virtual int32_t GetLeftHelpMessage() const { return kDefaultHelp; }
    virtual int32_t GetLeftKeyMessage() const { return kDefaultHelp; }
    virtual int32_t GetRightHelpMessage() const { return kDefaultHelp; }
    virtual int32_t GetRightKeyMessage() const { return kDefaultHelp; }
    virtual int32_t GetCountHelpMessage() const { return kDefaultHelp; }
    virtual int32_t GetCountKeyMessage() const { return kDefaultHelp; }

    // Rebuilds both lists keeping each one's page and place in the page (on
    // the last item when that place is past the end), then their texts.
    void RebuildKeepingPositions();
    // The message (slot 5) in the window and the message step.
    void ShowMessage(int32_t messageId);

private:
    void StepOpen(float dt);
    void StepMain(float dt);
    void StepCountEntry(float dt);
    void StepMessage(float dt);

    void CloseWith(int32_t result);
    void Abandon();
    void SetActive(int32_t list, int32_t activeFrame, int32_t otherFrame);
    void KeyHelp(int32_t mode);
    void ShowListTexts();
    void OpenCountEntry();

    static const StepFn kSteps[4];
    static const DrawFn kDraws[1];

    CItemPairLayout m_parts;
    int32_t m_active = 0;
    CInfoWindow m_info[3];
    uint8_t m_moveMode = 0;
};
