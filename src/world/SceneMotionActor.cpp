/*
 * Drives a motion controller from scene tracks. OnInit finds the animation binder by the directory
 * of the first track's resource and starts that motion; later tracks switch the motion, and
 * updates advance it and place the actor. Without a controller the tracks still move the actor's
 * matrix.
 */
#include "world/SceneMotionActor.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/text/String.h"
#include "graphics/MotionController.h"
#include "graphics/MotionSet.h"
#include "resource/ChrAnimBinder.h"
#include "resource/ChrAnimBinderManager.h"
#include "world/SceneCast.h"

namespace {

// The motion a resource name carries ("a0100" is 100); -1 outside 0..9999.
int32_t MotionIdOf(const MqbResource& resource)
{
    const int32_t id = resource ? AnimIdFromName(resource.GetName()) : -1;
    // Both a missing resource and a number out of range end as -1, so callers test only for a
    // negative id.
    return id >= 0 && id <= 9999 ? id : -1;
}

}  // namespace

CSceneMotionActor::~CSceneMotionActor()
{
    // The controller goes first, because it was bound to a motion set that belongs to the binder
    // released next.
    DeleteInHeap(m_controller);
    if (m_binder != nullptr && g_chrAnimBinderManager != nullptr)
        g_chrAnimBinderManager->Release(m_binder);
}

void CSceneMotionActor::OnInit()
{
    const MqbTrack first = GetFirstTrack();
    CString32 name;
    SceneResourceDirectory(m_reader.GetResourcePath(first.GetResourceIndex()), name);
    if (g_chrAnimBinderManager == nullptr || name.Length() == 0)
        return;
    m_binder = static_cast<CChrAnimBinder*>(g_chrAnimBinderManager->Find(name.Data()));
    if (m_binder == nullptr)
        return;
    // This reference is the one the destructor gives back through Release.
    m_binder->AddRef();
    m_controller = NewInHeap<CMotionController>(kHeapGameResource);
    CMotionSet* set = m_binder->GetMotionSet();
    const int32_t id = MotionIdOf(m_reader.FindResource(first.GetResourceIndex()));
    if (m_controller == nullptr || set == nullptr || id < 0)
        return;
    set->SetDefaultId(id);
    m_controller->BindMotion(set, id, false);
    m_controller->Play(id, false, 0.0f, 0.0f, 1.0f);
}

void CSceneMotionActor::OnTrackBegin(MqbTrack track, const MqbSample& sample)
{
    if (m_controller == nullptr)
        return;
    const int32_t id = MotionIdOf(m_reader.FindResource(track.GetResourceIndex()));
    // Starts at the sample's local frame, so a track entered partway does not start from its
    // beginning. With no valid id the previous motion plays on.
    if (id >= 0)
        m_controller->Play(id, track.GetLoopMode() == 1, sample.localFrame, 0.0f, 1.0f);
}

void CSceneMotionActor::OnTrackUpdate(MqbTrack, const MqbSample& sample, float dt, float)
{
    if (m_controller != nullptr) {
        m_controller->Update(dt);
        m_controller->Apply();
    }
    const Matrix44* parent = m_parent != nullptr ? m_parent->GetMatrix() : nullptr;
    // A parent's matrix replaces the track's own placement; the two are not combined.
    m_world = parent != nullptr ? *parent : PlaceSample(sample);
}
