#pragma once

#include "app/task/StepSequence.h"
#include "foundation/memory/FixedVector.h"
#include "graphics/MathTypes.h"
#include "menu/InfoWindow.h"
#include "menu/NoticeQueue.h"

#include <cstdint>

class CAdhocMemberWatch;
class CGameCamera;
class CMapModelResource;
class CMapSoundPoints;
class CMapStudioMap;
class CObjModelResource;
class CScreenDimmer;

// The pig race: a child scene of the in-game scene that loads the race
// tables and messages, takes the racer entries and the course, loads the
// course map and the world managers, runs the race through the race
// progress (changing the map between sets), tears it all down and asks for
// map area 500. Lives in the game-resource heap.
//
// The selection steps open the racer, food and course screens through UI
// flags 28-30 and take their answers from UI values 22-24; in a session the
// consoles exchange their entries on the race channel and wait for each
// other before the selection, after loading and after the retry question.
class CPigRaceScene : public CStepSequence<CPigRaceScene>
{
public:
    static constexpr int32_t kReturnMap = 500;
    static constexpr int32_t kSessionEntryPoint = 5001;
    static constexpr uint32_t kMaxResources = 128;

    enum Step : int8_t {
        kStepInit,
        kStepWaitReady,
        kStepSelectCat,
        kStepSelectFood,
        kStepSelectCourse,
        kStepExchangeEntries,
        kStepLoadCourse,
        kStepWaitLoaded,
        kStepAbort,
        kStepStartRace,
        kStepRace,
        kStepAgreeRetry,
        kStepFinish,
        kStepTeardown,
        kStepCount,
    };

    CPigRaceScene();
    ~CPigRaceScene() override;

    // Loads the course map (game:\model\map\m%04d.bnd with its MSB) with
    // the group filter of a set variant (-1 none); true when the map or its
    // parts loaded.
    bool LoadCourseMap(int32_t variant);
    bool UnloadCourseMap();
    // The map's objects, keeping their resources when keep is set; false
    // without a map.
    bool SpawnCourseObjects(int32_t variant, bool keep);
    bool DestroyCourseObjects();
    // The map binder, the first set's map and objects and the racers.
    bool LoadCourse();
    void ReleaseResources();

    // The map the in-game scene hands on; the race goes back to 500.
    int32_t m_map = -1;

    int32_t GetMapId() const { return m_mapId; }
    CMapStudioMap* GetCourseMap() const { return m_courseMap; }
    // The steps run so far, one bit per step index.
    uint32_t GetStepsRun() const { return m_stepsRun; }
    // Course map loads so far, and the object resources the first set's
    // objects left with the scene.
    int32_t GetMapLoadCount() const { return m_mapLoads; }
    uint32_t GetKeptResourceCount() const { return m_resources.Count(); }
    bool IsRetry() const { return m_retry != 0; }
    int32_t GetLocalSlot() const { return m_localSlot; }
    int32_t GetQuitState() const { return m_quitState; }
    bool IsQuitting() const { return m_quitting != 0; }
    bool IsRaceWindowOpen() const { return m_raceWindowOpen != 0; }
    bool IsPreRaceWindowOpen() const { return m_preRaceWindowOpen != 0; }
    int32_t GetNoticeId() const { return m_noticeId; }
    const CNoticeHandle& GetNotice() const { return m_notice; }
    CAdhocMemberWatch* GetMemberWatch() const { return m_memberWatch; }

    // The session handshakes.
    void SendReady();
    void WaitAllReady(int8_t next);
    bool AllReady() const;
    void SendRetryChoice(bool retry);
    bool AllRetryChosen(bool* retryForAll) const;
    void SendEntries();
    bool AllEntriesReceived() const;
    void ClearMemberSync();

    // The START window of the race step, the quit window of the selection
    // steps and the watch over the session.
    void UpdateRaceWindow(float dt);
    void UpdatePreRaceWindow(bool allowed, float dt);
    void UpdateSessionWatch();
    bool CanShowSessionNotice() const;

private:
    void StepInit(float dt);
    void StepWaitReady(float dt);
    void StepSelectCat(float dt);
    void StepSelectFood(float dt);
    void StepSelectCourse(float dt);
    void StepExchangeEntries(float dt);
    void StepLoadCourse(float dt);
    void StepWaitLoaded(float dt);
    void StepAbort(float dt);
    void StepStartRace(float dt);
    void StepRace(float dt);
    void StepAgreeRetry(float dt);
    void StepFinish(float dt);
    void StepTeardown(float dt);
    void DrawRace();
    void Go(int8_t step);
    void Mark() { m_stepsRun |= 1u << uint32_t(m_step); }
    void MakeComputerEntries();
    bool TakeCourseRow(int32_t id);
    void QuitToTeardown();
    void CloseWindows();
    void PostNotice(int32_t id);
    // The session watch and, when it began a quit, the move to the abort
    // step; true then.
    bool WatchOrAbort();
    void LoadTables();
    void UnloadTables();
    void EndAsLeft();
    void DestroyCourse();

    static const StepFn kSteps[kStepCount];
    static const DrawFn kDraws[1];

    CInlineFixedVector<CObjModelResource*, kMaxResources> m_resources;
    CMapModelResource* m_mapModel = nullptr;
    CMapStudioMap* m_courseMap = nullptr;
    CMapSoundPoints* m_soundPoints = nullptr;
    CScreenDimmer* m_dimmer = nullptr;
    CGameCamera* m_camera = nullptr;
    int32_t m_subStep = 0;
    int32_t m_mapId = -1;
    Vector4 m_cameraAnchor{};
    uint8_t m_retry = 0;
    uint8_t m_firstRace = 1;
    uint8_t m_finished = 0;
    uint8_t m_courseMade = 0;
    uint8_t m_specialItemKnown = 0;
    int32_t m_localSlot = 0;
    uint8_t m_host = 0;
    CAdhocMemberWatch* m_memberWatch = nullptr;
    int32_t m_quitState = 0;
    uint8_t m_quitting = 0;
    uint8_t m_raceWindowOpen = 0;
    uint8_t m_preRaceWindowOpen = 0;
    uint8_t m_sessionEnded = 0;
    int32_t m_noticeId = -1;
    int32_t m_noticeFrames = 0;
    int32_t m_preRaceFrames = 0;
    uint8_t m_hostQuitSeen = 0;
    uint8_t m_hostLeftSeen = 0;
    CNoticeHandle m_notice;
    CInfoWindow m_raceWindow;
    CInfoWindow m_preRaceWindow;
    uint32_t m_stepsRun = 0;
    int32_t m_mapLoads = 0;
};
