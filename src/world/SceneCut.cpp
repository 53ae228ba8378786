/*
 * Plays one cut by turning its actor bindings into an array of actors and driving them together.
 * Build must succeed before Update and Draw have anything to walk. The array is indexed by
 * binding, so a parent binding number read from a track finds its actor directly, and unsupported
 * bindings stay as null gaps that every loop skips. The cut owns the array and its actors.
 */
#include "world/SceneCut.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "world/SceneActor.h"
#include "world/SceneCameraActor.h"
#include "world/SceneCharacterActor.h"
#include "world/SceneEffectActor.h"
#include "world/SceneExpressionActor.h"
#include "world/SceneMotionActor.h"
#include "world/SceneSoundActor.h"

#include <cstring>

void SceneRootTransform(Matrix44* out, MqbResource, void*, float) { *out = Matrix44(); }

// The reader is kept by reference, so it must outlive the cut.
CSceneCut::CSceneCut(const CMqbReader& reader, int32_t cutIndex)
    : m_reader(reader), m_view(reader, cutIndex, &SceneRootTransform, nullptr)
{
}

CSceneCut::~CSceneCut()
{
    for (int32_t i = 0; i < m_actorCount; ++i)
        DeleteInHeap(m_actors[i]);
    FreeToOwnerHeap(m_actors);
}

CSceneActor* CSceneCut::MakeActor(int32_t kind, const CMqbReader& reader, const CMqbPlayer& view, int32_t binding)
{
    switch (kind) {
    case kKindCharacter:
        return NewInHeap<CSceneCharacterActor>(kHeapGameResource, reader, view, binding);
    case kKindCamera:
        return NewInHeap<CSceneCameraActor>(kHeapGameResource, reader, view, binding);
    case kKindEffect:
        return NewInHeap<CSceneEffectActor>(kHeapGameResource, reader, view, binding);
    case kKindSound:
        return NewInHeap<CSceneSoundActor>(kHeapGameResource, reader, view, binding);
    case kKindExpression:
        return NewInHeap<CSceneExpressionActor>(kHeapGameResource, reader, view, binding);
    case kKindMotion:
        return NewInHeap<CSceneMotionActor>(kHeapGameResource, reader, view, binding);
    default:
        return nullptr;
    }
}

bool CSceneCut::Build()
{
    // A second call returns false and leaves the actors of the first one untouched.
    const int32_t count = m_reader.GetActorBindingCount(m_view.GetCut());
    if (count <= 0 || m_actors != nullptr)
        return false;
    m_actors = static_cast<CSceneActor**>(AllocFromHeap(sizeof(CSceneActor*) * size_t(count), kHeapGameResource));
    if (m_actors == nullptr)
        return false;
    // SetActor deletes whatever a slot holds, so the slots must be null before the first store.
    std::memset(m_actors, 0, sizeof(CSceneActor*) * size_t(count));
    // Set before the loop, because SetActor rejects an index at or above this count.
    m_actorCount = count;
    for (int32_t i = 0; i < count; ++i) {
        const MqbTrack first = m_view.GetBindingTrack(i, 0);
        if (!first)
            continue;
        const int32_t kind = m_reader.FindResource(first.GetResourceIndex()).GetKind();
        if (CSceneActor* actor = MakeActor(kind, m_reader, m_view, i))
            SetActor(actor);
    }
    bool any = false;
    // Parents are linked in a pass of their own, since a parent may have a higher binding index
    // than its child.
    for (int32_t i = 0; i < count; ++i) {
        if (m_actors[i] == nullptr)
            continue;
        any = true;
        m_actors[i]->SetParent(GetActor(m_actors[i]->GetFirstTrack().GetParentBinding()));
    }
    // Init waits for the links: an effect actor's OnInit reads its parent.
    for (int32_t i = 0; i < count; ++i)
        if (m_actors[i] != nullptr)
            m_actors[i]->Init();
    return any;
}

bool CSceneCut::Update(float dt, float time)
{
    for (int32_t i = 0; i < m_actorCount; ++i)
        if (m_actors[i] != nullptr)
            m_actors[i]->Update(dt, time);
    // With a length of 2.0, time 1.98 and dt 0.033 give 2.013, so this is the last update.
    return time + dt >= GetLength();
}

void CSceneCut::Draw()
{
    for (int32_t i = 0; i < m_actorCount; ++i)
        if (m_actors[i] != nullptr)
            m_actors[i]->Draw();
}

float CSceneCut::GetLength() const
{
    // Frames 0 to 90 give 3 seconds.
    const MqbCut cut = m_view.GetCut();
    return float(int64_t(cut.GetLastFrame()) - int64_t(cut.GetFirstFrame())) * 0.033333335f;
}

bool CSceneCut::SetActor(CSceneActor* actor)
{
    if (actor == nullptr)
        return false;
    const int32_t index = actor->GetBindingIndex();
    if (index < 0 || index >= m_actorCount)
        return false;
    // Storing the same actor again must not delete it. When false is returned above, the caller
    // still owns the actor.
    if (m_actors[index] != actor)
        DeleteInHeap(m_actors[index]);
    m_actors[index] = actor;
    return true;
}

CSceneActor* CSceneCut::GetActor(int32_t index) const
{
    return index >= 0 && index < m_actorCount ? m_actors[index] : nullptr;
}
