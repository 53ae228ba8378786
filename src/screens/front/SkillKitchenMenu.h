#pragma once

#include "app/task/StepSequence.h"
#include "menu/MenuPageFlow.h"

#include <cstdint>

// The skill kitchen (UI flag 52): the player picks a resident cat from the
// member list, then one of its skill dishes, confirms, and the dish is
// cooked for the cat. Pages: 0 the member list host, 1 the dishes, 2 the
// question.
class CSkillKitchenMenu : public CStepSequence<CSkillKitchenMenu>, public CMenuPageFlow
{
public:
    static constexpr int32_t kFlag = 52;
    static constexpr int32_t kCatValue = 72;

    CSkillKitchenMenu();
    void OnRemove() override;

    CMenuPageBase* CreatePage(int32_t pageId) override;
    void OnPageClosed(CMenuPageBase* page) override;

    int32_t GetChosenCat() const { return m_chosenCat; }
    int32_t GetChosenDish() const { return m_chosenDish; }
    int32_t GetSortKind() const { return m_sortKind; }

private:
    void StepFlow(float dt);
    void StepClose(float dt);
    void DrawFlow();
    void Cook();

    static const StepFn kSteps[2];
    static const DrawFn kDraws[1];

    int32_t m_chosenCat = 0;
    int32_t m_chosenDish = 0;
    int32_t m_sortKind = 0;
};
