#pragma once

#include "app/SceneCast.h"
#include "app/StepSequence.h"

#include <cstdint>

class CInGameScene;

// What a test puts in place of the scene's own steps at its scene changes:
// the loads and releases of the casts, and the quest field, pig race and map
// area scenes. A null entry leaves the scene's own step; a maker that answers
// null counts as a child that could not be made.
struct InGameSceneHooks
{
    void (*loadVillageCast)() = nullptr;
    void (*releaseVillageCast)() = nullptr;
    void (*releaseVillageTalkSet)() = nullptr;
    void (*loadQuestCast)() = nullptr;
    void (*releaseQuestCast)() = nullptr;
    void (*loadRaceSounds)() = nullptr;
    void (*releaseRaceSounds)() = nullptr;
    // The quest field scene for the current quest; fallbackMap is the quest
    // field request, the map to use when the quest has no row.
    CSequence* (*makeQuestScene)(int32_t fallbackMap) = nullptr;
    // The pig race scene, handed the map the race returns to.
    CSequence* (*makePigRaceScene)(int32_t returnMap) = nullptr;
    CSequence* (*makeMapAreaScene)(int32_t map, int32_t entryPoint, int32_t parameter) = nullptr;
};

// Test seam: installs the hooks (copied); the default set replaces nothing
// and is what the game runs with.
void SetInGameSceneHooks(const InGameSceneHooks& hooks);
const InGameSceneHooks& GetInGameSceneHooks();

// The playing part of the game: owns one field scene or movie at a time,
// follows the scene requests from one child to the next with the cast each
// kind of child needs, and keeps the small-file cache thawed and the scene
// holder alive while it lives. It draws nothing.
class CInGameScene : public CStepSequence<CInGameScene>
{
public:
    static constexpr int32_t kChildNone = 0;
    static constexpr int32_t kChildMapArea = 1;
    static constexpr int32_t kChildQuestField = 2;
    static constexpr int32_t kChildPigRace = 3;
    static constexpr int32_t kChildMovie = 4;

    CInGameScene();
    ~CInGameScene() override;

    CSequence* GetChild() const { return m_child; }
    int32_t GetChildKind() const { return m_childKind; }

    // The village step sequencer's frame, then the scene's step.
    void Update(float dt) override;

private:
    enum : int8_t {
        kStepEnableField,
        kStepWatchChild,
        kStepEndChild,
        kStepChoose,
        kStepMapToQuest,
        kStepQuestToMap,
        kStepMapToRace,
        kStepRaceToMap,
        kStepMapToMap,
        kStepQuestToQuest,
        kStepRaceToRace,
        kStepToMovie,
        kStepMovieToMap,
        kStepMakeQuest,
        kStepMakeRace,
        kStepMakeMapArea,
        kStepMakeMovie,
        kStepEnd,
    };

    void StepEnableField(float dt);
    void StepWatchChild(float dt);
    void StepEndChild(float dt);
    void StepChoose(float dt);
    void StepMapToQuest(float dt);
    void StepQuestToMap(float dt);
    void StepMapToRace(float dt);
    void StepRaceToMap(float dt);
    void StepMapToMap(float dt);
    void StepQuestToQuest(float dt);
    void StepRaceToRace(float dt);
    void StepToMovie(float dt);
    void StepMovieToMap(float dt);
    void StepMakeQuest(float dt);
    void StepMakeRace(float dt);
    void StepMakeMapArea(float dt);
    void StepMakeMovie(float dt);
    void StepEnd(float dt);
    void DrawNothing() {}

    // The child that was made becomes the running one (added to the task
    // manager); a child that could not be made ends the scene as a child
    // that ended by itself would, so its cast is still released.
    void Adopt(CSequence* child, int32_t kind);
    // The hook when a test installed one, else the cast's own step.
    void CastStep(void (*hook)(), void (CSceneCast::*step)());
    void DeleteChild();
    CSequence* MakeQuestScene(int32_t fallbackMap);
    CSequence* MakePigRaceScene(int32_t returnMap);
    void ReleaseCastOf(int32_t kind);
    void TearDownVillageServices();
    // False (the step stays) while there is no game data.
    bool BringUpVillageServices();

    static const StepFn kSteps[18];
    static const DrawFn kDraws[1];

    CSequence* m_child = nullptr;
    int32_t m_childKind = kChildNone;
    CSceneCast m_cast;
    uint8_t m_ownsEventPlayer = 0;
};
