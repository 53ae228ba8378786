#pragma once

#include "app/task/StepSequence.h"
#include "menu/InfoWindow.h"
#include "menu/MenuCursors.h"
#include "menu/NoticeQueue.h"

#include <cstdint>

// The title's data conversion: a two-item menu on "Layout_convert" picks a
// sibling product, then the player's own save is loaded, the sibling's save
// is loaded through the save-import session, the conversion screen runs and
// the result is saved, with a message box for each outcome. The title screen
// makes it on the game-resource heap, adds it to the task manager and deletes
// it once it has finished.
class CTitleLoadMenu : public CStepSequence<CTitleLoadMenu>
{
public:
    static constexpr uint8_t kPriority = 127;
    static constexpr const char* kLayoutName = "Layout_convert";

    // What the menu reaches of the pieces above it: the menu music and the
    // data conversion screen (a task; null when it cannot be made). The game
    // installs them at start-up; without them no music plays and there is
    // no conversion screen.
    struct Services
    {
        void (*startMenuMusic)(int32_t number) = nullptr;
        void (*stopMenuMusic)() = nullptr;
        CSequence* (*makeDataConvertMenu)() = nullptr;
    };
    static void SetServices(const Services& services);
    static const Services& GetServices();

    CTitleLoadMenu();
    ~CTitleLoadMenu() override;

    int32_t GetMessageId() const { return m_messageId; }
    int32_t GetChosenItem() const { return m_chosen; }
    bool IsQuestionOpen() const { return m_info.open != 0; }

private:
    void StepStart(float dt);
    void StepChoose(float dt);
    void StepLoadOwn(float dt);
    void StepLoadSource(float dt);
    void StepConvert(float dt);
    void StepSave(float dt);
    void StepMessage(float dt);
    void StepFinish(float dt);

    void ShowItems(bool show);
    void Refresh();
    // The info window's frame of steps 2, 3 and 5; true when it was open.
    bool UpdateQuestion(int32_t cancelMessage);
    void OpenQuestion(int32_t questionId);
    void ReleaseManager();
    void FreeBuffer();

    static const StepFn kSteps[8];
    static const DrawFn kDraws[1];

    CTabCursor m_tabs;
    uint8_t* m_saveBuffer = nullptr;
    CSequence* m_convert = nullptr;
    int32_t m_messageId = 0;
    CInfoWindow m_info;
    CNoticeHandle m_notice;
    int32_t m_chosen = 0;
    bool m_started = false;  // the step's operation is under way
};

// The save-cleared flag: 1 once the own-save load had to clear the game data.
int32_t IsTitleSaveCleared();
void SetTitleSaveCleared(int32_t value);
