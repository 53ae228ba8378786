#pragma once

#include "app/task/StepSequence.h"
#include "menu/InfoWindow.h"
#include "menu/NoticeQueue.h"

#include <cstdint>

class CAdhocMemberWatch;
class CGameCamera;
class CMapModelResource;
class CMapSoundPoints;
class CMapStudioMap;
class CScreenTint;

// The child of the in-game scene that plays one quest: loads the quest's
// tables and map behind the loading screen, builds the quest world (stage,
// characters, event player, AI, gauges, cameras), moves the quest items
// from the village storage into the party stock, runs the world until the
// quest ends or is given up, lets the result screens run, settles the party
// bag and takes the world down. In shared play it also watches the party
// and sends everybody home when it breaks up.
class CQuestScene : public CStepSequence<CQuestScene>
{
public:
    enum : int8_t {
        kStepLoadingOn,
        kStepEarlyLoads,
        kStepFileErrorWait,
        kStepLoadingMode,
        kStepBuild,
        kStepStart,
        kStepPlay,
        kStepResultWait,
        kStepResult,
        kStepResultScreen,
        kStepFadeOut,
        kStepFadeWait,
        kStepTeardown,
    };
    // The give-up question and its choices (message slot 5), and the
    // member-watch notices.
    static constexpr int32_t kGiveUpMessage = 900;
    static constexpr int32_t kGiveUpYes = 100;
    static constexpr int32_t kGiveUpNo = 101;
    static constexpr int32_t kGiveUpNotice = 7308;

    CQuestScene();
    ~CQuestScene() override;

    // Written by the in-game scene from the quest's row before the scene is
    // added; the defaults stand when the quest has no row.
    int32_t m_mapNumber = -1;
    int32_t m_mapLayer = -1;
    int32_t m_arrangementNumber = 1;
    int32_t m_eventNumber = 9999;

    CMapStudioMap* GetMap() const { return m_map; }
    CGameCamera* GetGameCamera() const { return m_gameCamera; }
    const CScreenTint* GetDimmer() const { return m_dimmer; }
    const CMapSoundPoints* GetSoundPoints() const { return m_soundPoints; }
    CAdhocMemberWatch* GetMemberWatch() const { return m_memberWatch; }
    int32_t GetWatchState() const { return m_watchState; }
    int32_t GetNoticeNumber() const { return m_noticeNumber; }
    const CInfoWindow& GetGiveUpWindow() const { return m_giveUpWindow; }
    const CInfoWindow& GetRequestWindow() const { return m_requestWindow; }
    const CNoticeHandle& GetNotice() const { return m_notice; }

private:
    void StepLoadingOn(float dt);
    void StepEarlyLoads(float dt);
    void StepFileErrorWait(float dt);
    void StepLoadingMode(float dt);
    void StepBuild(float dt);
    void StepStart(float dt);
    void StepPlay(float dt);
    void StepResultWait(float dt);
    void StepResult(float dt);
    void StepResultScreen(float dt);
    void StepFadeOut(float dt);
    void StepFadeWait(float dt);
    void StepTeardown(float dt);
    void DrawPlay();

    // The binder, the MSB, its parts, objects and characters; true when the
    // MSB or its parts could be made.
    bool LoadMap();
    void BuildMapServices();
    void MoveQuestItems();
    void ReDealDepths();
    void UpdateWorld(float dt);
    void NetworkOperations(float dt);
    void UpdateMemberWatch();
    void UpdateGiveUp();
    void UpdateGiveUpSingle();
    void UpdateGiveUpHost();
    void UpdateGiveUpGuest();
    void UpdateGiveUpNotice();
    // The quest can be given up now: no fade, the gauge above 0, the stage
    // not finished and its camera not past the opening.
    bool CanGiveUp() const;
    void OpenGiveUpWindow(CInfoWindow& window, bool hold);
    // Closes the give-up and request windows that are open (second menu
    // sound); a window that held the sound effects lets them go.
    void CloseWindows();
    void PostNotice(int32_t number);
    void ReleaseNotice();
    void ReleaseMapServices();
    void TakeWorldDown();

    static const StepFn kSteps[13];
    static const DrawFn kDraws[1];

    CMapModelResource* m_binder = nullptr;
    CGameCamera* m_gameCamera = nullptr;
    CMapStudioMap* m_map = nullptr;
    CMapSoundPoints* m_soundPoints = nullptr;
    int32_t m_waitFrames = 0;
    CScreenTint* m_dimmer = nullptr;
    CAdhocMemberWatch* m_memberWatch = nullptr;
    int32_t m_watchState = 0;
    uint8_t m_giveUpNoticeShown = 0;
    uint8_t m_dialogOpen = 0;
    // The single-player give-up window set hold bit 4.
    uint8_t m_windowHold = 0;
    int32_t m_noticeNumber = -1;
    int32_t m_frameCounter = 0;
    CInfoWindow m_giveUpWindow;
    CInfoWindow m_requestWindow;
    CNoticeHandle m_notice;
};
