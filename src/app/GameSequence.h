#pragma once

#include "app/GameVillageServices.h"
#include "app/StepSequence.h"
#include "menu/InfoWindow.h"

#include <cstdint>
#include <span>

class CFacilityStates;
class CVillageProgress;

// The save that the end-of-day prompt runs: the built-in run is a list save
// of the image through the save-data manager, made for the run and destroyed
// after it. Test seam: SetGameSaveRun installs a test's own (null: back to
// the built-in one); the run must outlive its use.
class CGameSaveRun
{
public:
    virtual ~CGameSaveRun() = default;
    virtual void Start(std::span<uint8_t> image);
    virtual void Update(float dt);
    // The run has finished and its dialog is no longer busy.
    virtual bool IsFinished() const;
    virtual bool IsSuccess() const;
    virtual int32_t GetResult() const;
    // The message the run itself showed (0: none).
    virtual int32_t GetMessageId() const;
    virtual void End();
};
void SetGameSaveRun(CGameSaveRun* run);

// The game master: from the title's choice until the player returns to the
// title. It brings the village services up and down, runs the game as a loop
// of days (each day one in-game scene), decides the evening, shows the staff
// roll after the story's last party or feast, offers to save and to go on,
// and finishes; the title sequence then deletes it.
class CGameSequence : public CStepSequence<CGameSequence>
{
public:
    enum StepIndex : int8_t {
        kStepStartGame = 0,
        kStepStartDay = 1,
        kStepRunDay = 2,
        kStepWaitDayEnd = 3,
        kStepAfterDay = 4,
        kStepDinner = 5,
        kStepEndDay = 8,
        kStepParty = 9,
        kStepFeast = 15,
        kStepCelebration = 21,
        kStepAfterStaffRoll = 25,
        kStepAskSave = 26,
        kStepWaitNextDay = 27,
        kStepSave = 28,
        kStepSaveError = 29,
        kStepAskContinue = 30,
        kStepConfirmQuit = 31,
        kStepWaitFade = 32,
        kStepEndGame = 33,
    };
    static constexpr int32_t kStepCount = 34;
    static constexpr float kDayEndFadeSeconds = 5.0f;

    CGameSequence();
    ~CGameSequence() override;

    CSequence* GetScene() const { return m_scene; }
    CSequence* GetMultiplayerChild() const { return m_multiplayerChild; }
    bool IsSaved() const { return m_saved != 0; }
    int32_t GetSaveErrorMessage() const { return m_saveErrorMessage; }
    const CInfoWindow& GetInfoWindow() const { return m_infoWindow; }
    // The message (slot 5) of the question on show; 0 when none.
    int32_t GetPromptQuestion() const { return m_promptQuestion; }

private:
    void StepStartGame(float dt);
    void StepStartDay(float dt);
    void StepRunDay(float dt);
    void StepWaitDayEnd(float dt);
    void StepAfterDay(float dt);
    void StepDinner(float dt);
    void StepDinnerEnd(float dt);
    void StepDinnerWait(float dt);
    void StepEndDay(float dt);
    void StepParty(float dt);
    void StepPartyScene(float dt);
    void StepPartyPost(float dt);
    void StepEveningRequests(float dt);
    void StepEveningClose(float dt);
    void StepPartyEnd(float dt);
    void StepFeast(float dt);
    void StepFeastScene(float dt);
    void StepFeastPost(float dt);
    void StepFeastEnd(float dt);
    void StepCelebration(float dt);
    void StepCelebrationRun(float dt);
    void StepCelebrationFade(float dt);
    void StepCelebrationEnd(float dt);
    void StepAfterStaffRoll(float dt);
    void StepAskSave(float dt);
    void StepWaitNextDay(float dt);
    void StepSave(float dt);
    void StepSaveError(float dt);
    void StepAskContinue(float dt);
    void StepConfirmQuit(float dt);
    void StepWaitFade(float dt);
    void StepEndGame(float dt);
    void DrawNothing() {}

    // The day change of a new day, before its scene is made.
    void ApplyDayChange(bool networkPlay);
    // A new day's facility draws: the open-today flags, the festival
    // displays on the story dinner's day (off again the day after).
    void StartFacilitiesDay(CVillageProgress& progress);
    void DeleteScene();
    // The village event player lives from the game's start to its end: made
    // with the common events, ended with whatever it holds then.
    void BringUpEventPlayer();
    void TearDownEventPlayer();
    // The day end's part of the village events: the day-end pass (phase 11,
    // one update, phase 12) outside multiplayer play, then the day's sets
    // removed.
    void EndDayEvents();
    // Takes the village services out when they are still this game's.
    void UninstallServices();
    // Deletes the facility states when they are still this game's.
    void ReleaseFacilityStates();
    // A new in-game scene in the task list; false when the heap had no room.
    bool MakeScene();
    // The day-end request, a flow request or the game master's own end.
    bool IsEveningEndAsked() const;
    // The start of a party's or a feast's scripted scene (steps 9 and 15).
    void StartEveningScene(int32_t sceneNumber, bool final, int32_t mapArea, bool feast);
    // Opens the window on a prompt's first update; afterwards its answer
    // (CInfoWindow::kOpen while unanswered), the window closed once answered.
    int32_t RunPrompt(int32_t question, int32_t firstChoice, int32_t secondChoice, int32_t cursor);
    void FinishSave();

    static const StepFn kSteps[kStepCount];
    static const DrawFn kDraws[1];

    CSequence* m_scene = nullptr;
    CSequence* m_multiplayerChild = nullptr;
    // Installed from the game's start to its end.
    CGameVillageServices m_services;
    // Made at the game's start, deleted at its end.
    CFacilityStates* m_facilityStates = nullptr;
    // The celebration's village copy is open (steps 21 to 24).
    uint8_t m_villageCopyOpen = 0;
    // The game's village event player was made at its start.
    uint8_t m_ownsEventPlayer = 0;
    uint8_t* m_saveImage = nullptr;
    CInfoWindow m_infoWindow;
    int32_t m_promptQuestion = 0;
    uint8_t m_saved = 0;
    uint8_t m_saveRunning = 0;
    int32_t m_saveErrorMessage = 0;
    int32_t m_staffRollKind = -1;
    int32_t m_nextStep = kStepEndGame;
};

// True while any of the three multiplayer tests holds (shared play, the
// day's network-play flag, shared play started).
bool IsAnyMultiplayerPlay();

// A quest viewed straight from start-up (the host's --view-quest): once
// armed with a Quest.param row id, the title skips its screens into a
// cleared new game whose party holds the quest, and that game's first scene
// request is the quest field instead of the village. -1 disarms it.
void SetQuestViewStart(int32_t questId);
// The title's part: true (the game data cleared, the quest set) the first
// time it is asked while armed with game data; false otherwise.
bool BeginQuestViewGame();
// The game master's part: true once after BeginQuestViewGame.
bool TakeQuestViewScene();

// The title held at its start (the host's --view-layout shows a layout in
// its place): while held the title raises none of its screens.
void SetTitleHold(bool held);
// The title's part: true while held; from then on IsTitleHolding is true.
bool TitleHoldsAtStart();
bool IsTitleHolding();
