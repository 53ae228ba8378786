#pragma once

#include "app/task/StepSequence.h"
#include "menu/MenuCursors.h"
#include "screens/front/QuestBoardMenu.h"

#include <cstdint>

// The running village quests (UI flag 47), read only, on the quest board's
// layout: its first tab without its tab plate, no cursor plate.
class CQuestBoardMenuB : public CStepSequence<CQuestBoardMenuB>
{
public:
    static constexpr uint8_t kPriority = 127;
    static constexpr int32_t kFlag = 47;
    enum StepIndex : int8_t { kStepOpen, kStepBrowse, kStepClose };

    CQuestBoardMenuB();
    void OnRemove() override;

    const QuestBoardList& GetList() const { return m_list; }
    const CListCursor& GetCursor() const { return m_cursor; }

private:
    void StepOpen(float dt);
    void StepBrowse(float dt);
    void StepClose(float dt);

    static const StepFn kSteps[3];
    static const DrawFn kDraws[1];

    CListCursor m_cursor;
    QuestBoardList m_list;
};
