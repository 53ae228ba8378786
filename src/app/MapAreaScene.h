#pragma once

#include "app/StepSequence.h"
#include "foundation/text/String.h"
#include "menu/InfoWindow.h"

#include <cstdint>

class CAdhocWatcher;
class CCastPreloadSet;
class CFlverModelResource;
class CMapSoundPoints;
class CMapCamera;
class CMapModelResource;
class CMapStudioMap;
class CScreenTint;

// The map area's leave request is g_mapAreaSaveRequest (app/flow/SceneRequests.h).

// The current village's map variant byte: its festive-layout switch, 1 while
// an evening scene runs (0 without game data).
uint8_t CurrentMapVariant();

// The objects and lights of a map's variant v: maps 200 and 201 and 220 swap
// their festive objects (map objects by id, else the map parts of that id)
// and lights; other maps change nothing. Null map or services are skipped.
void ApplyMapVariantTo(CMapStudioMap* map, int32_t mapNumber, uint8_t variant);

// One walkable map of the village life: loads the map's binder and MapStudio
// file behind the loading screen, builds the services that live as long as
// the map (collision, characters, AI, objects, cameras), runs them each frame,
// shows the leave dialogs and takes everything down again when it is asked
// to end. Made and deleted by the in-game scene, which loads the village
// cast first.
class CMapAreaScene : public CStepSequence<CMapAreaScene>
{
public:
    CMapAreaScene();
    ~CMapAreaScene() override;

    // Appends path to "game:" and keeps the map number.
    void SetMap(const char* path, int32_t map);
    void SetEntryPoint(int32_t entryPoint, int32_t parameter)
    {
        m_entryPoint = entryPoint;
        m_parameter = parameter;
    }
    void SetMapVariant(uint8_t variant) { m_mapVariant = variant; }

    int32_t GetMapNumber() const { return m_mapNumber; }
    const char* GetPath() const { return m_path.c_str(); }
    CMapStudioMap* GetMap() const { return m_map; }
    CMapCamera* GetMapCamera() const { return m_mapCamera; }
    const CScreenTint* GetDimmer() const { return m_dimmer; }
    // The map's ambient sounds and effects; null before the map stands.
    const CMapSoundPoints* GetSoundPoints() const { return SoundPoints(); }

private:
    enum : int8_t {
        kStepLoadingOn,
        kStepEarlyLoads,
        kStepFileErrorWait,
        kStepLoadingMode,
        kStepBuild,
        kStepSharedStart,
        kStepPlay,
        kStepScriptedScene,
        kStepLeaveScreen,
        kStepDialogA,
        kStepDialogB,
        kStepDialogC,
        kStepTeardown,
    };

    void StepLoadingOn(float dt);
    void StepEarlyLoads(float dt);
    void StepFileErrorWait(float dt);
    void StepLoadingMode(float dt);
    void StepBuild(float dt);
    // The hold or carry the player had before the map change, and the
    // partner carries of the cats at this map.
    void RestorePairs();
    void StepSharedStart(float dt);
    void StepPlay(float dt);
    void StepScriptedScene(float dt);
    void StepLeaveScreen(float dt);
    void StepDialogA(float dt);
    void StepDialogB(float dt);
    void StepDialogC(float dt);
    void StepTeardown(float dt);
    void DrawPlay();
    void DrawScriptedScene();

    // The map binder, the MSB, its parts and the services built from it.
    bool LoadMap();
    void BuildCameras();
    void StartMap();
    void ArmCatCultures();
    void UpdateWorld(float dt);
    void FollowLocalPlayer();
    // Takes the current variant and applies it; UpdateMapVariant only when it
    // differs from the copy.
    void ApplyMapVariant();
    void UpdateMapVariant();
    // Flag 0x100 on the local player's character while the village is at
    // dinner or in its evening.
    void HoldPlayerForEvening();
    void ResumeMap();
    void BuildDimmer();
    CMapSoundPoints* SoundPoints() const;
    void ReleaseSoundPoints();
    // Advances the preload list nearest the local player.
    void UpdateCastPreload(float dt);
    void LeaveFromDialog();

    static const StepFn kSteps[13];
    static const DrawFn kDraws[2];

    CMapModelResource* m_binder = nullptr;
    CMapCamera* m_mapCamera = nullptr;
    CString256 m_path;
    CMapStudioMap* m_map = nullptr;
    int32_t m_soundPointHandle = -1;
    CFlverModelResource* m_altBodies[2] = {};
    uint8_t m_mapVariant = 0;
    uint8_t m_othersRemoved = 0;
    int32_t m_waitFrames = 0;
    // Laid over the picture in the map's tint colour.
    CScreenTint* m_dimmer = nullptr;
    int32_t m_entryPoint = 0;
    int32_t m_parameter = -1;
    int32_t m_mapNumber = -1;
    CSequence* m_fishingMode = nullptr;
    CCastPreloadSet* m_castPreload = nullptr;
    int32_t m_savedMusic = -1;
    CInfoWindow m_dialog;
    CAdhocWatcher* m_watcher = nullptr;
};

// The pairs a map build sets up at once: the hold (kind 2) or the carry
// (kind 1) of the cat the resident activity list names, which it then
// forgets, and each cat at this map that follows a partner carrying it.
// Both characters must be free; each pair is placed in the same frame.
// Between the two, the cats working on this map put on their costume.
void RestoreMapPairs(int32_t mapNumber);
// The work costume of each cat whose job is this map and whose outfit flag
// an event set (not in started shared play); none in a celebration. Test
// seam: find names the cats' characters (null: the character manager's).
class CCharacterActor;
using CatCharacterFinder = CCharacterActor* (*)(int32_t catId);
void SwitchWorkCostumes(int32_t mapNumber, CatCharacterFinder find = nullptr);
