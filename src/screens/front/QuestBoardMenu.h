#pragma once

#include "app/task/StepSequence.h"
#include "foundation/memory/FixedVector.h"
#include "menu/MenuCursors.h"
#include "menu/NoticeQueue.h"

#include <cstdint>

class CLayoutDialog;

// One listed quest: its row id, its name (null when the message is missing)
// and the order the board sorts by.
struct QuestBoardEntry
{
    int32_t questId = -1;
    const char* name = nullptr;
    int32_t order = 0;
};

using QuestBoardList = CInlineFixedVector<QuestBoardEntry, 128>;

// Both boards draw on "Layout_Quest_menu2" of the "Village" set: six plates
// a page with the page number and the page arrows.
namespace questboard {

constexpr const char* kLayoutName = "Layout_Quest_menu2";
constexpr int32_t kPlateCount = 6;

// Quest.param row fields the board reads.
enum QuestRowOffset : uint32_t {
    kNameIdOffset = 0,
    kBoardOrderOffset = 4,
    kTargetTextOffset = 28,
    kBriefingTextOffset = 32,
    kBoardGroupOffset = 37,
    kLabelOffset = 40,
    kTextFlagOffset = 44,
    kFlaggedTargetTextOffset = 108,
    kFlaggedBriefingTextOffset = 112,
};
// VillageQuest.param: the name id at 0, the list order at 8.
constexpr uint32_t kVillageQuestOrderOffset = 8;

// The child dialog of an item of the board's layout; null when absent.
CLayoutDialog* SubDialog(const char* itemName);
// The flash of "arrow_L" (back) or "arrow_R" of a dialog.
void PlayArrow(CLayoutDialog* dialog, bool back);

}  // namespace questboard

// The open quests of the current village's quest progress for board group
// UI value 53, into the not-cleared and the cleared list, each sorted by
// board order. A guest lists only the quest the host announced; a session
// without a local member lists nothing. A progress entry without its row ends
// the build there, unsorted.
void QuestBoardBuildLists(QuestBoardList& notCleared, QuestBoardList& cleared);
// The accepted, uncleared village quests with a list order, sorted by it.
void VillageQuestListBuild(QuestBoardList& list);
// The plates of the cursor's page: names, or common text 5111 past the end;
// the page number and count, the arrows and the L/R keys with two pages or
// more.
void QuestBoardFillPage(const QuestBoardList& list, const CListCursor& cursor);
// "paper_red" on the cursor's plate only, its name in colour 1, the others 0.
void QuestBoardHighlightPlates(const CListCursor& cursor);
// Outside a session and for the host always; a guest once the host's member
// record announced a quest or sent its party; false without a local member.
bool QuestBoardCanReopenDetail();

// The quest board (UI flag 46): the open quests of board group UI value 53
// in two tabs, not cleared and cleared, with each quest's target and
// briefing pages. Deciding on a detail page takes the quest into the party
// record and hands over to the member selection (flag 48, value 67 = 1),
// which sets flag 46 again when it is cancelled; UI value 51 then reopens
// the detail the player left (2 target, 3 briefing).
class CQuestBoardMenu : public CStepSequence<CQuestBoardMenu>
{
public:
    static constexpr uint8_t kPriority = 127;
    static constexpr int32_t kFlag = 46;
    static constexpr int32_t kMemberSelectFlag = 48;
    static constexpr int32_t kGroupValue = 53;
    static constexpr int32_t kEntryValue = 51;
    static constexpr int32_t kFromBoardValue = 67;
    enum StepIndex : int8_t { kStepOpen, kStepList, kStepTarget, kStepBriefing, kStepClosing };

    CQuestBoardMenu();
    void OnAdd() override;
    void OnRemove() override;

    int32_t GetTab() const { return m_tab; }
    const QuestBoardList& GetList(int32_t tab) const { return m_lists[tab != 0 ? 1 : 0]; }
    const CListCursor& GetCursor(int32_t tab) const { return m_cursors[tab != 0 ? 1 : 0]; }
    bool HoldsNotice() const { return m_notice.IsValid(); }

private:
    void StepOpen(float dt);
    void StepList(float dt);
    void StepTarget(float dt);
    void StepBriefing(float dt);
    void StepClosing(float dt);

    void ShowTab();
    void ShowList();
    void ShowDetailHeader();
    void ShowDetail(bool briefing);
    void UpdateDetail(bool briefing);
    void TakeQuest(bool briefing);
    // Tab and cursor on the taken quest; false when neither list holds it.
    bool FindTakenQuest();
    // Flag 46 and value 51 to 0, the layout closed, the party record cleared.
    void CloseAtOnce();
    void CloseLayout();
    const QuestBoardEntry* CurrentEntry() const;

    static const StepFn kSteps[5];
    static const DrawFn kDraws[1];

    CNoticeHandle m_notice;
    uint8_t m_guest = 0;
    int32_t m_tab = 0;
    CListCursor m_cursors[2];
    QuestBoardList m_lists[2];
};
