#pragma once

#include <cstdint>

class CMsbMap;

// Stand-in for the scene holder of the scene player until the scripted scenes
// are built. It keeps what the real holder keeps (the pending request, the
// map, the two start flags, the following movie, the 32 scene and 8 object
// parameters) and takes requests the same way, but a scene it starts is
// played at once: Update consumes the pending request as a start would, ends
// the scene in the same call (handing a following movie to the movie request
// and clearing the parameters, as the end of a scene does) and counts it. So
// no scene is ever busy or playing, and waiters go on. Calls are reported to
// the call trace.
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

    // Once a frame from the system task: starts a pending scene while scenes
    // are allowed (the stand-in plays and ends it here), and ends a running
    // scene once scenes are no longer allowed.
    void Update(float dt);

    // Writes the pending request; the holder consumes it.
    void RequestScene(int32_t number, int32_t startCut, int32_t point, float loadFadeSeconds, float endFadeSeconds);
    // The game master's form: start cut 0, point 0, no load fade.
    void RequestScene(int32_t number, float endFadeSeconds) { RequestScene(number, 0, 0, 0.0f, endFadeSeconds); }
    const PendingScene& GetPending() const { return m_pending; }
    int32_t GetNextScene() const { return m_pending.number; }

    // Ends the current scene: nothing when none runs (always, for the
    // stand-in, outside Update).
    void EndScene();
    bool IsBusy() const { return false; }
    bool IsScenePlaying() const { return false; }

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

    // Stand-in record: scenes played so far and the number of the last one
    // (-1 before any).
    uint32_t GetPlayedCount() const { return m_playedCount; }
    int32_t GetLastPlayedScene() const { return m_lastPlayedScene; }

private:
    PendingScene m_pending;
    const CMsbMap* m_map = nullptr;
    uint8_t m_scenesAllowed = 0;
    uint8_t m_mapAreaFlag = 0;
    int32_t m_followingMovie = -1;
    int32_t m_parameters[kParameterCount];
    int32_t m_objectParameters[kObjectParameterCount];
    uint32_t m_playedCount = 0;
    int32_t m_lastPlayedScene = -1;
};

// The holder lives as long as the in-game scene. Create makes it in the
// game-resource heap (false when the heap has no room; an existing holder is
// kept); Destroy deletes it, nothing when absent.
bool CreateSceneHolder();
void DestroySceneHolder();
// Null while no in-game scene exists.
CSceneHolder* GetSceneHolder();
