#pragma once

#include "app/task/StepSequence.h"
#include "menu/MenuPageFlow.h"

#include <cstdint>

// The medal select screen (UI flag 69): the player picks a cat from the
// medal candidate list and, after a yes/no question, the medal record keeps
// the cat and a request uses one item 4600 on it. Without item 4600 only a
// message shows. Pages: 0 the member list host, 1 the question, 2 the
// message.
class CMedalSelectMenu : public CStepSequence<CMedalSelectMenu>, public CMenuPageFlow
{
public:
    static constexpr uint8_t kPriority = 127;
    static constexpr int32_t kFlag = 69;
    static constexpr int32_t kMedalItem = 4600;
    enum Page : int32_t { kListPage = 0, kQuestionPage = 1, kMessagePage = 2 };

    CMedalSelectMenu();
    void OnRemove() override;

    CMenuPageBase* CreatePage(int32_t pageId) override;
    void OnChoice(CMenuPageBase* page) override;
    void OnPageClosed(CMenuPageBase* page) override;

    int32_t GetPickedCat() const { return m_pickedCat; }
    int32_t GetSortKind() const { return m_sortKind; }

private:
    void StepRun(float dt);
    void StepClose(float dt);
    void DrawFlow() { DrawPages(); }
    void TakeFromHost(const CMenuPageBase* page);

    static const StepFn kSteps[2];
    static const DrawFn kDraws[1];

    int32_t m_pickedCat = 0;
    int32_t m_sortKind = 0;
};
