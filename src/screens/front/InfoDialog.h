#pragma once

#include "app/task/StepSequence.h"

#include <cstdint>

class CLayoutDialog;
class CMenuWoodFrame;

// The message-box screen of UI flag 7: opens "Layout_Dialpg_Info_b2" of the
// "System" set, whose "Dialog_1b" element is the wooden box of the current
// notice, feeds it the pad and lets it answer while flag 7 is set, and keeps
// it animated while the sound effects are held. Ends once flag 7 clears.
class CInfoDialog : public CStepSequence<CInfoDialog>
{
public:
    static constexpr const char* kLayoutName = "Layout_Dialpg_Info_b2";

    CInfoDialog();

    // Closes the layout (which destroys the box).
    void OnRemove() override;

    CLayoutDialog* GetDialog() const { return m_dialog; }
    CMenuWoodFrame* GetWidget() const { return m_widget; }

private:
    void StepOpen(float dt);
    void StepRun(float dt);

    static const StepFn kSteps[2];
    static const DrawFn kDraws[1];

    CLayoutDialog* m_dialog = nullptr;
    CMenuWoodFrame* m_widget = nullptr;
};
