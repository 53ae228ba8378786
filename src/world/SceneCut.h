#pragma once

#include "graphics/MqbPlayer.h"

#include <cstdint>

class CMqbReader;
class CSceneActor;

// The player of one cut of a scene: one actor for every actor binding of
// the cut whose first track's resource is of a kind the scene knows, each
// linked to its parent actor; updated and drawn in binding order. Made when
// the cut starts and deleted with its actors when it ends.
class CSceneCut
{
public:
    static constexpr int32_t kKindCharacter = 1;
    static constexpr int32_t kKindCamera = 3;
    static constexpr int32_t kKindEffect = 6;
    static constexpr int32_t kKindSound = 7;
    static constexpr int32_t kKindExpression = 8;
    static constexpr int32_t kKindMotion = 266;

    CSceneCut(const CMqbReader& reader, int32_t cutIndex);
    ~CSceneCut();
    CSceneCut(const CSceneCut&) = delete;
    CSceneCut& operator=(const CSceneCut&) = delete;

    // The actors, their parents (a parent chain that comes back to an actor
    // is cut there) and their initialisation. True when at least one actor
    // exists; false for files without bindings or a cut without actors.
    bool Build();
    // Every actor's Update at the cut time; true when time + dt reaches the
    // cut's length.
    bool Update(float dt, float time);
    void Draw();
    // (last frame - first frame) / 30 seconds.
    float GetLength() const;
    // Stores the actor at its binding index (deleting one there); false for
    // an index outside the actor array.
    bool SetActor(CSceneActor* actor);
    // Null outside 0..count - 1.
    CSceneActor* GetActor(int32_t index) const;
    int32_t GetActorCount() const { return m_actorCount; }
    const CMqbPlayer& GetView() const { return m_view; }

    // The actor of a kind for a binding, made in the game-resource heap; null
    // for other kinds.
    static CSceneActor* MakeActor(int32_t kind, const CMqbReader& reader, const CMqbPlayer& view, int32_t binding);

private:
    int32_t m_actorCount = 0;
    CSceneActor** m_actors = nullptr;
    const CMqbReader& m_reader;
    CMqbPlayer m_view;
};

// The root transform the scene's reader is given: always the identity.
void SceneRootTransform(Matrix44* out, MqbResource resource, void* argument, float localFrame);
