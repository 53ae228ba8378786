#pragma once

#include "app/task/StepSequence.h"
#include "foundation/memory/FixedVector.h"
#include "foundation/text/String.h"
#include "graphics/MathTypes.h"
#include "world/SceneCast.h"
#include "world/SceneServices.h"

#include <cstdint>

class CChrModelBinder;
class CFlverModelResource;
class CModelResource;
class CMqbReader;
class CObjModelResource;
class CSceneCut;
class CSceneModelResource;
class MqbCut;

// The loading and playing of one scene, a task of priority 2 that the
// scene holder adds to the task list: it loads the scene binder behind a
// fade on layer 1, switches the music, requests every model of every cut
// (sorted, before the first cut), then plays the cuts one after the other
// (START skips) and fades back in. Steps 13 to 15 are the cut steps. After
// its last step (or a failed start) it is finished; the task list removes
// it and the holder's next update deletes it.
class CSceneContext : public CStepSequence<CSceneContext>
{
public:
    static constexpr uint8_t kPriority = 2;
    static constexpr int8_t kStepStartCut = 13;
    static constexpr int8_t kStepPlayCut = 14;
    static constexpr int8_t kStepEndCut = 15;
    static constexpr int8_t kStepCount = 16;
    static constexpr uint32_t kStartButton = 0x800;
    static constexpr float kSkipFadeSeconds = 0.5f;
    static constexpr float kFadeInSeconds = 0.5f;
    static constexpr int32_t kFadeLayer = 1;

    static constexpr uint32_t kCharacterCapacity = 128;
    static constexpr uint32_t kObjectCapacity = 256;
    static constexpr uint32_t kPartCapacity = 256;
    static constexpr uint32_t kWeaponCapacity = 128;
    static constexpr uint32_t kNameCapacity = 128;
    static constexpr uint32_t kKeptPartCapacity = 96;
    static constexpr uint32_t kKeptBinderCapacity = 32;
    static constexpr uint32_t kKeptWeaponCapacity = 32;

    // Keeps the world's character resources when the holder has a following
    // movie (they would be freed while the movie plays).
    CSceneContext();
    // Gives back the kept resources and the clock hold.
    ~CSceneContext() override;

    void SetStart(int32_t number, int32_t startCut, int32_t point, float loadFadeSeconds, float endFadeSeconds);
    // What leaving the task list undoes, once: the cut, every resource the
    // scene acquired, the overlay effects, the music, the clock hold and the
    // fade; then a following movie is requested.
    void OnRemove() override;
    bool HasLeft() const { return m_left != 0; }

    static bool IsPlayingStep(int32_t step) { return step >= kStepStartCut && step <= kStepEndCut; }
    // Starts the skip: nothing when skipped already or the end fade runs.
    void Skip();

    int32_t GetSceneNumber() const { return m_sceneNumber; }
    int32_t GetCurrentCut() const { return m_currentCut; }
    int32_t GetCutCount() const { return m_cutCount; }
    float GetCutTime() const { return m_cutTime; }
    const Matrix44& GetSceneTransform() const { return m_sceneTransform; }
    CSceneCut* GetCutPlayer() const { return m_cut; }
    CSceneModelResource* GetBinder() const { return m_binder; }
    int32_t GetMusicNumber() const { return m_musicNumber; }
    int32_t GetPreviousMusic() const { return m_previousMusic; }
    bool IsMusicChanged() const { return m_musicChanged != 0; }
    bool IsSkipped() const { return m_skipped != 0; }
    bool IsEndFadeStarted() const { return m_endFadeStarted != 0; }
    bool IsClockHeld() const { return m_clockHold.IsHeld(); }
    const CFixedVector<CString32>& GetCharacterNames() const { return m_characterNames; }
    const CFixedVector<CString32>& GetObjectNames() const { return m_objectNames; }
    const CFixedVector<ScenePartPair>& GetPartPairs() const { return m_partPairs; }
    const CFixedVector<int32_t>& GetWeaponIds() const { return m_weaponIds; }
    uint32_t GetLoadedCount() const;

private:
    void LoadSceneBinder(float dt);
    void WaitSceneBinder(float dt);
    void CollectResourceNames(float dt);
    void StartObjectLoads(float dt);
    void StartCharacterLoads(float dt);
    void CollectCastParts(float dt);
    void WaitObjectLoads(float dt);
    void WaitCharacterLoads(float dt);
    void StartPartLoads(float dt);
    void StartWeaponLoads(float dt);
    void WaitPartLoads(float dt);
    void WaitWeaponLoads(float dt);
    void WaitFadeAndMusic(float dt);
    void StartCut(float dt);
    void PlayCut(float dt);
    void EndCut(float dt);
    void DrawCut();

    // A start that cannot go on: the context finishes and OnRemove undoes
    // what it took.
    void FailStart() { m_step = kStepCount; }
    void AddResourceName(const char* name, int32_t cut, int32_t binding);
    void AddCharacterName(const char* name, int32_t cut, int32_t binding);
    void AddObjectName(const char* name, int32_t cut, int32_t binding);
    void AddCastParts(int32_t characterId, int32_t variant, bool jobTool);
    int32_t GetCutBgmId(int32_t cut) const;
    void KeepWorldResources();
    void ReleaseKeptResources();
    void ReleaseLoads();
    void LeaveOverlayEffects();
    const CMqbReader* Reader() const;

    static const StepFn kSteps[kStepCount];
    static const DrawFn kDraws[1];

    int32_t m_sceneNumber = -1;
    int32_t m_startCut = -1;
    int32_t m_point = -1;
    float m_loadFadeSeconds = 0.0f;
    float m_endFadeSeconds = 0.5f;
    int32_t m_currentCut = -1;
    int32_t m_cutCount = 0;
    float m_cutTime = 0.0f;
    CSceneModelResource* m_binder = nullptr;
    CSceneCut* m_cut = nullptr;
    CInlineFixedVector<CChrModelBinder*, kCharacterCapacity> m_characterBinders;
    CInlineFixedVector<CObjModelResource*, kObjectCapacity> m_objectBinders;
    CInlineFixedVector<CFlverModelResource*, kPartCapacity> m_partModels;
    CInlineFixedVector<CObjModelResource*, kWeaponCapacity> m_weaponModels;
    CInlineFixedVector<CString32, kNameCapacity> m_characterNames;
    CInlineFixedVector<CString32, kNameCapacity> m_objectNames;
    CInlineFixedVector<int32_t, kPartCapacity> m_headIds;
    CInlineFixedVector<int32_t, kPartCapacity> m_bodyIds;
    CInlineFixedVector<ScenePartPair, kPartCapacity> m_partPairs;
    CInlineFixedVector<int32_t, kWeaponCapacity> m_weaponIds;
    // Made only while a movie follows the scene.
    struct KeptResources;
    KeptResources* m_kept = nullptr;
    Matrix44 m_sceneTransform;
    int32_t m_musicNumber = 0;
    int32_t m_previousMusic = -1;
    uint8_t m_musicChanged = 0;
    uint8_t m_musicPrepared = 0;
    CSceneClockHold m_clockHold;
    uint8_t m_skipped = 0;
    uint8_t m_endFadeInDone = 0;
    uint8_t m_endFadeStarted = 0;
    uint8_t m_left = 0;
};
