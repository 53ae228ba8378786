#pragma once

#include "app/task/StepSequence.h"

#include <cstdint>

class CLayoutDialog;

// The music record screen (UI flag 92): the village's music list on
// "Layout_Item_Production" (only its list, built as the music list dialog);
// the chosen record becomes the background music and village event
// 255001500 runs. Choosing the record that already plays, or cancel, ends
// the screen without either.
class CMusicRecordMenu : public CStepSequence<CMusicRecordMenu>
{
public:
    static constexpr uint8_t kPriority = 127;
    static constexpr int32_t kFlag = 92;
    static constexpr int32_t kBuildValue = 109, kChosenValue = 110;
    static constexpr int32_t kEventId = 255001500;
    enum Step : int8_t { kStepOpen = 0, kStepMain };

    CMusicRecordMenu();
    ~CMusicRecordMenu() override = default;
    void OnRemove() override;

    int32_t GetStep() const { return m_step; }
    CLayoutDialog* GetList() const { return m_list; }

private:
    void StepOpen(float dt);
    void StepMain(float dt);
    void DrawNothing() {}

    static const StepFn kSteps[2];
    static const DrawFn kDraws[1];

    CLayoutDialog* m_layout = nullptr;
    CLayoutDialog* m_list = nullptr;
};
