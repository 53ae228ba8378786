#pragma once

#include "app/task/StepSequence.h"
#include "gamedata/records/GalleryUnlockRecord.h"
#include "menu/InfoWindow.h"
#include "menu/NoticeQueue.h"

#include <cstdint>

class CLayoutDialog;

// The title (UI flag 77): the opening movie, the title picture with
// "Press_Start_Button", the automatic load after START, then a ring of eight
// choices shown on five plates. It ends by writing its result to UI value 99
// (1 new game, 2 continue, 3 idle) and setting flag 78 (start the game) or 76
// (the logos again, after 59.8 s idle), clearing its own flag.
class CTitleScreen : public CStepSequence<CTitleScreen>
{
public:
    enum StepIndex : int8_t { kStepPrepare, kStepMovie, kStepOpen, kStepMain, kStepWaitChild, kStepLeave };
    enum class MenuState : int8_t {
        PressStart,
        AfterStart,
        AutoLoad,
        Menu,
        ListLoad,
        Scroll,
        NewGame,
        InstallConfirm,
        Install,
        InstallAborted,
        Gallery,
        Options
    };
    enum Choice : int32_t {
        kNewGame,
        kContinue,
        kLoad,
        kOptions,
        kGallery,
        kDownload,
        kInstall,
        kConvert,
        kChoiceCount
    };
    static constexpr int32_t kPlateCount = 5;
    static constexpr float kIdleSeconds = 59.8f;
    static constexpr int32_t kScrollPixels = 6;
    static constexpr uint32_t kStart = 0x800;
    static constexpr uint32_t kPlateColor = 0xff121d35u;
    static constexpr uint32_t kFocusColor = 0xffffffffu;
    static constexpr uint32_t kDisabledColor = 0xff44596bu;
    static constexpr int32_t kChoiceMessages[kChoiceCount] = {5700, 5701, 5706, 5702, 5704, 5705, 5703, 5707};

    // Test seam: whether a memory stick is in the slot (null: the file
    // layer's watcher, the game's answer).
    static void SetMemoryStickQuery(bool (*query)());

    CTitleScreen();
    ~CTitleScreen() override;

    void OnRemove() override;

    MenuState GetMenuState() const { return m_state; }
    int32_t GetCursor() const { return m_cursor; }
    int32_t GetResult() const { return m_result; }
    bool IsSaveLoaded() const { return m_saveLoaded != 0; }
    float GetAttractTimer() const { return m_attractTimer; }
    bool IsWindowOpen() const { return m_window.IsOpen(); }
    // The choice shown on plate (0..4, top to bottom).
    int32_t PlateChoice(int32_t plate) const { return (m_cursor - 2 + plate + 2 * kChoiceCount) % kChoiceCount; }
    uint32_t ChoiceColor(int32_t plate) const;

private:
    void StepPrepare(float dt);
    void StepMovie(float dt);
    void StepOpen(float dt);
    void StepMain(float dt);
    void StepWaitChild(float dt);
    void StepLeave(float dt);
    void DrawNothing() {}

    // False ends the frame before the idle reset and the result check.
    bool RunState(float dt);
    void RunPressStart(float dt);
    void RunAfterStart();
    void RunAutoLoad(float dt);
    bool RunMenu();
    void RunListLoad(float dt);
    void RunScroll();
    void RunNewGame();
    void RunInstallConfirm();
    void RunGallery();
    void RunOptions();
    void RunInstall();
    // False while it counts its frames down.
    bool RunInstallAborted();
    void Choose();

    void BuildPlateMenu();
    void WritePlateTexts();
    void WriteColors();
    void ShowTitle(bool on);
    void MovePlates(float dy);
    void EndLoad();
    void ClearGameData();
    bool IsDisabled(int32_t choice) const { return choice == kContinue && m_saveLoaded == 0; }

    static const StepFn kSteps[6];
    static const DrawFn kDraws[1];

    float m_leaveDelay = 1.0f;
    MenuState m_state = MenuState::PressStart;
    int32_t m_cursor = 0;
    int32_t m_previousCursor = 0;
    int32_t m_result = 0;
    uint8_t* m_loadBuffer = nullptr;
    CSequence* m_child = nullptr;
    uint8_t m_scrollUp = 1;
    CLayoutDialog* m_plateMenu = nullptr;
    CLayoutDialog* m_plates[kPlateCount] = {};
    int32_t m_scrollFrame = 0;
    CNoticeHandle m_notice;
    CInfoWindow m_window;
    uint8_t m_saveLoaded = 0;
    uint8_t m_listRetry = 0;
    float m_attractTimer = 0;
    int32_t m_waitFrames = 0;
    const char* m_choiceTexts[kChoiceCount] = {};
    int32_t m_newGameFaded = 0;
    CGalleryUnlockRecord m_galleryCopy;
    uint8_t m_galleryCopyHeld = 0;
    uint8_t m_installFirst = 0;
    uint8_t m_installSecond = 0;
};

CSequence* MakeTitleScreen();
