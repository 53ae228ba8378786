#pragma once

#include "app/task/Sequence.h"

#include <cstdint>

class CLayoutControl;
class CLayoutDialog;

// The HUD frame telling what the action buttons do now: turns the key-guide
// codes of the frame into text and sizes its frame and key plate to it. A
// HUD task of the village task, which deletes it.
class CActionKeyGuide : public CSequence
{
public:
    static constexpr uint8_t kPriority = 127;
    static constexpr const char* kLayoutName = "Layout_village_key_guide";

    CActionKeyGuide() : CSequence(kPriority) {}

    void Update(float dt) override;
    void OnAdd() override;
    void OnRemove() override;
    bool IsFinished() override { return false; }

    bool IsShown() const { return m_shown; }
    // The guide frame's width for a text length and a minimum width.
    static int32_t FrameWidth(int32_t textLength, int32_t minimum);

private:
    enum Step : int32_t { kOpen, kRun, kEnd };

    void Open();
    void Run();
    void LayOutGuide(int32_t textLength, int32_t minimum);
    void LayOutKey(float keyWidth);

    int32_t m_step = kOpen;
    CLayoutDialog* m_layout = nullptr;
    CLayoutDialog* m_guide = nullptr;
    CLayoutControl* m_text = nullptr;
    CLayoutControl* m_windowL = nullptr;
    CLayoutControl* m_windowR = nullptr;
    CLayoutControl* m_windowC = nullptr;
    CLayoutDialog* m_key = nullptr;
    CLayoutControl* m_piece[9] = {};  // by number: 1, 2, 3, 4, 5, 8
    int32_t m_keyCentre = 0;
    bool m_shown = false;
};
