#pragma once

#include "app/task/StepSequence.h"
#include "menu/InfoWindow.h"
#include "menu/MenuCursors.h"
#include "menu/NoticeQueue.h"

#include <cstdint>

// The choice list of a village resident who offers services (UI flag 64):
// up to four choices and "leave" on the plates of "Layout_NPC_Diakog". A
// decided choice opens the next screen through its flag and UI values, or
// starts a request, an ad hoc sequence or the pig race.
class CNpcTalkMenu : public CStepSequence<CNpcTalkMenu>
{
public:
    static constexpr uint8_t kPriority = 127;
    static constexpr int32_t kFlag = 64;
    static constexpr int32_t kCapacity = 8;
    static constexpr int32_t kPlateCount = 8;
    static constexpr int32_t kLeaveCode = 100;
    static constexpr int32_t kPigRaceCode = 19;
    static constexpr const char* kLayoutName = "Layout_NPC_Diakog";

    struct Choice
    {
        const char* text;  // null when the message is missing
        int32_t code;
        int32_t enabled;
    };

    CNpcTalkMenu();
    void OnRemove() override;

    int32_t GetChoiceCount() const { return m_count; }
    const Choice& GetChoice(int32_t index) const { return m_choices[index]; }
    int32_t GetCursor() const { return m_cursor.GetIndex(); }
    bool IsConfirmOpen() const { return m_confirmOpen != 0; }
    bool IsWaitingForNotice() const { return m_noticeWait != 0; }

    // What a decided choice does; every code closes the menu (flag 64 := 0).
    static void Dispatch(int32_t code);

private:
    void StepOpen(float dt);
    void StepRun(float dt);
    void StepClose(float dt);

    void BuildList();
    void AddFiltered(int32_t code);
    void Add(int32_t messageId, int32_t code);
    void LayOutPlates();
    void MarkCursor();
    void UpdateConfirm();
    void AskPigRace();

    static const StepFn kSteps[3];
    static const DrawFn kDraws[1];

    CListCursor m_cursor;
    Choice m_choices[kCapacity] = {};
    int32_t m_count = 0;
    uint8_t m_confirmOpen = 0;
    CInfoWindow m_confirm;
    uint8_t m_noticeWait = 0;
    CNoticeHandle m_notice;
};
