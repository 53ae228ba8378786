#pragma once

#include "app/task/StepSequence.h"
#include "menu/InfoWindow.h"
#include "menu/MenuImportCatList.h"
#include "menu/NoticeQueue.h"

#include <cstdint>

class CLayoutControl;

// The data conversion screen: the three hunter slots of the sibling save the
// title load menu put into the save-import session, then the cats of the
// chosen slot, a confirmation (and for the second product which of the two
// own imported cats to replace), and the import. UI value 104 reports: -1
// while it runs, 0 after an import, 1 when the player backed out.
class CDataConvertMenu : public CStepSequence<CDataConvertMenu>
{
public:
    enum StepIndex : int8_t { kStepSlotList, kStepSlotSelect, kStepCatSelect, kStepDestination, kStepFinish };
    static constexpr uint8_t kPriority = 127;
    static constexpr int32_t kResultValue = 104;
    static constexpr const char* kSlotLayout = "Layout_Data_conv";
    static constexpr const char* kCatLayout = "Layout_Data_conv_2";

    CDataConvertMenu();
    ~CDataConvertMenu() override;

    void OnRemove() override;

    int32_t GetSlotCursor() const { return m_slotCursor; }
    int32_t GetChosenSlot() const { return m_chosenSlot; }
    int32_t GetChosenCat() const { return m_chosenCat; }
    int32_t GetDestination() const { return m_destination; }
    // The question on screen (0 none).
    int32_t GetQuestion() const { return m_window.IsOpen() ? m_questionId : 0; }
    // The cat list dialog of the open cat layout; null while it is closed.
    static CMenuImportCatList* GetCatList();

private:
    void StepSlotList(float dt);
    void StepSlotSelect(float dt);
    void StepCatSelect(float dt);
    void StepDestination(float dt);
    void StepFinish(float) { m_step = kStepFinish + 1; }
    void DrawNothing() {}

    void FillSlotList();
    void HighlightSlot();
    void OpenCatList();
    void OpenDestinationChoice();
    void HighlightDestination();
    void CloseCatLayout();
    void Ask(int32_t questionId);
    // Imports the chosen cat for the session's kind, then finishes.
    void Import();
    // While the notice is up: released once answered with 0. True while it was up.
    bool WaitNotice();

    static const StepFn kSteps[5];
    static const DrawFn kDraws[1];

    CLayoutControl* m_focus[3] = {};
    CLayoutControl* m_number[3] = {};
    int32_t m_slotCursor = 0;
    CInfoWindow m_window;
    CNoticeHandle m_notice;
    uint8_t m_confirmed = 0;
    int32_t m_chosenSlot = -1;
    int32_t m_chosenCat = -1;
    int32_t m_destination = 0;
    int32_t m_questionId = 0;
};

CSequence* MakeDataConvertMenu();
