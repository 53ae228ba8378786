#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

class CMsbMap;
class CSceneContext;
class CSceneModelCache;

// The scripted-scene player's holder, one while the in-game scene exists.
// It takes scene requests (five pending values that callers fill), keeps
// the 32 scene and 8 object parameters through which event scripts and the
// village rules choose the cast, and owns at most one playing scene context
// (a task of the task list that loads and plays the scene) with the model
// cache of its cuts. Others only set requests and parameters and poll
// IsBusy and IsScenePlaying.
class CSceneHolder
{
public:
    static constexpr int32_t kParameterCount = 32;
    static constexpr int32_t kObjectParameterCount = 8;

    // The five values of a scene request; number -1 means none.
    struct PendingScene
    {
        int32_t number = -1;
        int32_t startCut = -1;
        int32_t point = -1;
        float loadFadeSeconds = 0.0f;
        float endFadeSeconds = 0.5f;
    };

    CSceneHolder();
    // Ends a running scene first: its context would otherwise run on in the
    // task list and read the freed holder when it leaves it.
    ~CSceneHolder();
    CSceneHolder(const CSceneHolder&) = delete;
    CSceneHolder& operator=(const CSceneHolder&) = delete;

    // Once a frame from the system task: starts a pending scene while scenes
    // are allowed, keeps the console awake while one runs, and ends it once
    // its context has left the task list or scenes are no longer allowed.
    void Update(float dt);
    // Ends any current scene, switches the pad's scene layer on, makes the
    // model cache and a context with the five values and adds the context to
    // the task list, then clears the pending request (the end fade stays).
    // 1 when a context was made; 0 when the cache, the context or its place
    // in the task list cannot be had (the pad layer is off again and the
    // request cleared: a request that cannot start never starts).
    int32_t SceneStart(int32_t number, int32_t startCut, int32_t point, float loadFadeSeconds, float endFadeSeconds);
    // With a context: every scene and object parameter -1, the context out
    // of the task list (its OnRemove runs once, when it had not left already)
    // and deleted, the model cache deleted with every model in it, the pad's
    // scene layer off. Nothing without one.
    void EndScene();

    // Writes the pending request; the holder consumes it.
    void RequestScene(int32_t number, int32_t startCut, int32_t point, float loadFadeSeconds, float endFadeSeconds);
    // The game master's form: start cut 0, point 0, no load fade.
    void RequestScene(int32_t number, float endFadeSeconds) { RequestScene(number, 0, 0, 0.0f, endFadeSeconds); }
    const PendingScene& GetPending() const { return m_pending; }
    int32_t GetNextScene() const { return m_pending.number; }

    // A context exists.
    bool IsBusy() const { return m_context != nullptr; }
    // A context plays its cuts (its steps 13 to 15).
    bool IsScenePlaying() const;
    CSceneContext* GetContext() const { return m_context; }
    CSceneModelCache* GetModelCache() const { return m_modelCache; }
    // The current scene's origin of its actors; identity without a context.
    const Matrix44& GetSceneTransform() const;

    // Set by the map area scene once its map stands, cleared when it ends.
    void SetMap(const CMsbMap* map) { m_map = map; }
    const CMsbMap* GetMap() const { return m_map; }
    // The scenes-allowed flag and the map-area flag, set and cleared together.
    void SetStartFlags(uint8_t value);
    uint8_t GetScenesAllowed() const { return m_scenesAllowed; }
    uint8_t GetMapAreaFlag() const { return m_mapAreaFlag; }

    // Handed to the movie request when the scene ends; -1 none.
    void SetFollowingMovie(int32_t movie) { m_followingMovie = movie; }
    int32_t GetFollowingMovie() const { return m_followingMovie; }

    // Outside 0..31 (0..7): ignored / -1.
    void SetParam(int32_t index, int32_t value);
    int32_t GetParam(int32_t index) const;
    void ClearParams();
    void SetObjectParam(int32_t index, int32_t value);
    int32_t GetObjectParam(int32_t index) const;
    void ClearObjectParams();
    // Parameters 0..13 from the village: 0 the first player; 1 the first cat
    // of workplace 4; 2..10 up to nine residents of workplace 12 and 11..13
    // up to three residents of Character kind 3, the latest joined first.
    // A parameter no cat is found for keeps its value.
    void FillVillageCast();

private:
    void ClearPending();

    CSceneContext* m_context = nullptr;
    const CMsbMap* m_map = nullptr;
    CSceneModelCache* m_modelCache = nullptr;
    uint8_t m_scenesAllowed = 0;
    uint8_t m_mapAreaFlag = 0;
    PendingScene m_pending;
    int32_t m_followingMovie = -1;
    int32_t m_parameters[kParameterCount];
    int32_t m_objectParameters[kObjectParameterCount];
};

// The holder lives as long as the in-game scene. Create makes it in the
// game-resource heap (false when the heap has no room; an existing holder is
// kept); Destroy ends its scene and deletes it, nothing when absent.
bool CreateSceneHolder();
void DestroySceneHolder();
// Null while no in-game scene exists.
CSceneHolder* GetSceneHolder();
