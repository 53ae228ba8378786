/*
 * Turns a pending request into a running scene and tears it down again. Update drives this each
 * frame: it starts a request when no context exists, then ends the scene when the context is done
 * or scenes are disallowed. SceneStart and EndScene mirror each other over the pad layer, the
 * model cache and the context. The cast parameters live beside this and are reset by EndScene,
 * while a global pointer gives other code access to the single holder.
 */
#include "world/SceneHolder.h"

#include "app/task/TaskList.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "platform/kernel/Power.h"
#include "resource/CharacterRow.h"
#include "world/SceneContext.h"
#include "world/SceneModelCache.h"
#include "world/SceneServices.h"

#include <algorithm>

namespace {

CSceneHolder* g_sceneHolder = nullptr;

constexpr int32_t kLeaderGroup = 4;
constexpr int32_t kResidentGroup = 12;
constexpr int32_t kSpecialKind = 3;
constexpr uint32_t kLeaderListSize = 10;
constexpr uint32_t kConsidered = 130;
constexpr int32_t kFirstResidentParam = 2;
constexpr int32_t kResidentParams = 9;
constexpr int32_t kFirstSpecialParam = 11;
constexpr int32_t kSpecialParams = 3;

const Matrix44 kIdentity;

// Residents passing the filter (at most kConsidered), the latest joined
// first; params from first on take their ids, at most count of them.
template <typename Filter>
void FillResidents(CSceneHolder& holder, CCatRoster& roster, int32_t first, int32_t count, Filter filter)
{
    // The scan stops once this array is full, so the sort ranks only the first 130 matches in
    // roster order.
    CCatRecord* found[kConsidered];
    uint32_t n = 0;
    for (int32_t i = 0; i < int32_t(CCatRoster::kRecordCount) && n < kConsidered; ++i) {
        CCatRecord* cat = roster.GetByIndex(i);
        if (cat != nullptr && cat->GetId() >= 0 && cat->IsResident() && filter(*cat))
            found[n++] = cat;
    }
    // Stable, so cats with equal join days keep roster order: days 5, 9, 9 become the two 9s as
    // they stood, then 5.
    std::stable_sort(found, found + n,
                     [](const CCatRecord* a, const CCatRecord* b) { return a->GetJoinDay() > b->GetJoinDay(); });
    // With four matches and a first index of 2, parameters 2 to 5 are written and the rest of the
    // range is left as it was.
    for (int32_t i = 0; i < count && uint32_t(i) < n; ++i)
        holder.SetParam(first + i, found[i]->GetId());
}

}  // namespace

bool CreateSceneHolder()
{
    if (g_sceneHolder == nullptr)
        g_sceneHolder = NewInHeap<CSceneHolder>(kHeapGameResource);
    return g_sceneHolder != nullptr;
}

void DestroySceneHolder()
{
    // The scene ends while the global pointer is still set, so code reached from the context's
    // removal can still find the holder.
    if (g_sceneHolder != nullptr)
        g_sceneHolder->EndScene();
    DeleteInHeap(g_sceneHolder);
    g_sceneHolder = nullptr;
}

CSceneHolder* GetSceneHolder() { return g_sceneHolder; }

CSceneHolder::CSceneHolder()
{
    // The two arrays have no initialisers, so they hold no usable values until this fills them
    // with -1.
    ClearParams();
    ClearObjectParams();
}

CSceneHolder::~CSceneHolder() { EndScene(); }

void CSceneHolder::Update(float)
{
    // A request made during a scene, or while scenes are disallowed, stays pending. As the ending
    // check comes last in this method, a waiting request starts at the next Update at the
    // earliest.
    if (m_context == nullptr && m_pending.number >= 0 && m_scenesAllowed != 0)
        SceneStart(m_pending.number, m_pending.startCut, m_pending.point, m_pending.loadFadeSeconds,
                   m_pending.endFadeSeconds);
    if (m_context != nullptr)
        plat::PowerTick(0);
    if (m_context != nullptr && (m_context->IsDone() || m_scenesAllowed == 0))
        EndScene();
}

void CSceneHolder::ClearPending()
{
    m_pending.number = -1;
    m_pending.startCut = -1;
    m_pending.point = -1;
    m_pending.loadFadeSeconds = 0.0f;
}

int32_t CSceneHolder::SceneStart(int32_t number, int32_t startCut, int32_t point, float loadFadeSeconds,
                                 float endFadeSeconds)
{
    // This also resets all parameters if a context still exists, so a cast set during the previous
    // scene does not reach the new one.
    EndScene();
    SceneSetPadLayer(true);
    m_modelCache = NewInHeap<CSceneModelCache>(kHeapGameResource);
    // The context is made after the cache: it reads the holder's following
    // movie as it is made.
    m_context = m_modelCache != nullptr ? NewInHeap<CSceneContext>(kHeapGameResource) : nullptr;
    CTaskList* tasks = SceneTaskList();
    if (m_context == nullptr || tasks == nullptr || !tasks->Add(m_context)) {
        DeleteInHeap(m_context);
        m_context = nullptr;
        DeleteInHeap(m_modelCache);
        m_modelCache = nullptr;
        SceneSetPadLayer(false);
        // Otherwise Update would try the same request again every frame.
        ClearPending();
        return 0;
    }
    m_context->SetStart(number, startCut, point, loadFadeSeconds, endFadeSeconds);
    // The arguments are copies, so clearing the request that Update passed in does not alter them.
    ClearPending();
    return 1;
}

void CSceneHolder::EndScene()
{
    if (m_context == nullptr)
        return;
    // Reached only with a context, so parameters set before a first scene survive the EndScene
    // call in SceneStart.
    ClearParams();
    ClearObjectParams();
    if (CTaskList* tasks = SceneTaskList())
        tasks->RemoveNow(m_context);
    // A context the list never took (or took out already) still gives back
    // what it acquired, once.
    m_context->OnRemove();
    // Deleted only after leaving the task list, which would otherwise keep a dangling pointer, and
    // before the cache that was made ahead of it.
    DeleteInHeap(m_context);
    m_context = nullptr;
    DeleteInHeap(m_modelCache);
    m_modelCache = nullptr;
    SceneSetPadLayer(false);
}

// False during the loading steps, although IsBusy is already true then.
bool CSceneHolder::IsScenePlaying() const
{
    return m_context != nullptr && CSceneContext::IsPlayingStep(m_context->Step());
}

const Matrix44& CSceneHolder::GetSceneTransform() const
{
    // The reference points into the context, so it must not be kept past the end of the scene.
    return m_context != nullptr ? m_context->GetSceneTransform() : kIdentity;
}

void CSceneHolder::RequestScene(int32_t number, int32_t startCut, int32_t point, float loadFadeSeconds,
                                float endFadeSeconds)
{
    // A request not yet started is overwritten; the last one wins.
    m_pending = {number, startCut, point, loadFadeSeconds, endFadeSeconds};
}

void CSceneHolder::SetStartFlags(uint8_t value)
{
    // Passing 0 during a scene makes the next Update end it.
    m_scenesAllowed = value;
    m_mapAreaFlag = value;
}

void CSceneHolder::SetParam(int32_t index, int32_t value)
{
    if (index >= 0 && index < kParameterCount)
        m_parameters[index] = value;
}

int32_t CSceneHolder::GetParam(int32_t index) const
{
    return index >= 0 && index < kParameterCount ? m_parameters[index] : -1;
}

void CSceneHolder::ClearParams()
{
    for (int32_t& value : m_parameters)
        value = -1;
}

void CSceneHolder::SetObjectParam(int32_t index, int32_t value)
{
    if (index >= 0 && index < kObjectParameterCount)
        m_objectParameters[index] = value;
}

int32_t CSceneHolder::GetObjectParam(int32_t index) const
{
    return index >= 0 && index < kObjectParameterCount ? m_objectParameters[index] : -1;
}

void CSceneHolder::ClearObjectParams()
{
    for (int32_t& value : m_objectParameters)
        value = -1;
}

void CSceneHolder::FillVillageCast()
{
    // Written before the roster check, so it is set even when there is no roster.
    SetParam(0, 0);
    CCatRoster* roster = CurrentCatRoster();
    if (roster == nullptr)
        return;
    CCatRecord* leaders[kLeaderListSize];
    if (roster->ListGroupAscending(kLeaderGroup, leaders, kLeaderListSize) > 0)
        SetParam(1, leaders[0]->GetId());
    FillResidents(*this, *roster, kFirstResidentParam, kResidentParams,
                  [](const CCatRecord& cat) { return cat.GetWorkplace() == kResidentGroup; });
    // The two fills do not exclude each other: a resident of workplace 12 that is also of kind 3
    // can appear in both ranges.
    FillResidents(*this, *roster, kFirstSpecialParam, kSpecialParams, [](const CCatRecord& cat) {
        return CCatRecord::EffectiveKind(CCharacterRow(static_cast<uint32_t>(cat.GetId()))) == kSpecialKind;
    });
}
