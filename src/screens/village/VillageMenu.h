#pragma once

#include "app/task/StepSequence.h"
#include "menu/MenuPageFlow.h"

#include <cstdint>

// The player's village menu (UI flag 63) on "Village_menu": a main list of
// eight entries leads to two-plate sub-menus, to other village screens
// through launcher pages, to the cat list, the culture-shock list and two
// questions, the second of which leaves the village for the title. While it
// is open the warp pictures keep preloading.
class CVillageMenu : public CStepSequence<CVillageMenu>, public CMenuPageFlow
{
public:
    static constexpr int32_t kFlag = 63;
    static constexpr int32_t kPageCount = 16;
    static constexpr float kLeaveDelay = 0.3f;

    CVillageMenu();
    ~CVillageMenu() override;
    void OnRemove() override;

    CMenuPageBase* CreatePage(int32_t pageId) override;
    void OnPageClosed(CMenuPageBase* page) override;

    int32_t GetLastMainEntry() const { return m_lastMainEntry; }
    int32_t GetCatResult(int32_t i) const { return i == 0 ? m_catResults[0] : i == 1 ? m_catResults[1] : 0; }
    float GetLeaveTimer() const { return m_leaveTimer; }

    static const MenuPageRow* const kTable[kPageCount];
    static const int32_t kLimits[kPageCount];

private:
    void StepRun(float dt);
    void StepClose(float dt);
    void DrawFlow() { DrawPages(); }

    static const StepFn kSteps[2];
    static const DrawFn kDraws[1];

    int32_t m_lastMainEntry = -1;
    int32_t m_catResults[2] = {0, 0};
    float m_leaveTimer = 0.0f;
};
