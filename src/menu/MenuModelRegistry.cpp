/*
 * Loads, animates and draws 3D models inside rectangles of the menu screen. The registry owns the
 * views and hands out integer handles; a view is started with a parameter id, waits out a delay,
 * requests its resources, polls them and then builds its model, one step per Update. The
 * registry's Update advances the views and then the one camera they share, and its Draw sorts
 * them, clears depth and renders. Settings such as motion, expression and fur pattern may be given
 * before the model exists: they are remembered and applied when it is built. Models are destroyed
 * before the resources they were built from.
 */
#include "menu/MenuModelRegistry.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "graphics/CharacterModel.h"
#include "graphics/DrawSystem.h"
#include "graphics/GeStateCache.h"
#include "graphics/ModelInstance.h"
#include "graphics/MotionBoneMap.h"
#include "graphics/MotionController.h"
#include "graphics/Ortho2D.h"
#include "menu/UiSystem.h"
#include "platform/display/GeCommands.h"
#include "platform/display/GeList.h"
#include "resource/CharacterModelResources.h"
#include "resource/CharacterRow.h"
#include "resource/ChrAnimBinder.h"
#include "resource/ChrAnimBinderManager.h"
#include "resource/ChrModelBinder.h"
#include "resource/ChrModelManager.h"
#include "resource/FaceDataResource.h"
#include "resource/FlverModelManager.h"
#include "resource/FlverModelResource.h"
#include "resource/ModelBinderResources.h"
#include "resource/ObjModelManager.h"
#include "village/rules/SharedRules.h"
#include "world/CameraManager.h"
#include "world/MapObject.h"
#include "world/OrbitCamera.h"
#include "world/SceneCast.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t kMenuLightSet = 7;
constexpr int32_t kDrawGroup = 2;
// Counted down by Update's dt before a character view requests its files; object views start with
// 0.
constexpr float kCharacterDelay = 0.1f;
constexpr float kBlendFrames = 2.0f;
constexpr int32_t kBlendAdd = 0, kFactorSourceAlpha = 2, kFactorOneMinusSourceAlpha = 3;
constexpr const char* kSharedAnimations = "c0000_00";
constexpr const char* kSharedAnimationsPath = "game:\\model\\chr\\c0000_00.anibnd";
// The engine's screen sits at 2048 - (240, 136) of its coordinate space.
constexpr int32_t kScreenCentre = 2048;

// Number 12 gives the name "c0012" and the path "game:\model\chr\c0012.bnd". The load is only
// started here; BinderLoaded polls it. A negative number means no binder.
CChrModelBinder* AcquireCharacterBinder(int32_t number)
{
    if (number < 0 || g_chrModelManager == nullptr)
        return nullptr;
    char name[16], path[64];
    std::snprintf(name, sizeof name, "c%04d", static_cast<int>(number));
    std::snprintf(path, sizeof path, "game:\\model\\chr\\%s.bnd", name);
    return g_chrModelManager->AcquireAsync(path, name, false);
}

CChrAnimBinder* AcquireSharedAnimations()
{
    return g_chrAnimBinderManager != nullptr
               ? g_chrAnimBinderManager->Acquire(kSharedAnimationsPath, kSharedAnimations, false)
               : nullptr;
}

int32_t ModelNumberOf(const CCharacterRow& row) { return ResolvePlayerCharacterId(CastRowModelNumber(row)); }

// A missing part counts as loaded, so a character without a head or body resource does not hold up
// the view.
bool PartLoaded(CFlverModelResource* part) { return part == nullptr || part->UpdateLoad() == 1; }

bool BinderLoaded(CChrModelBinder* binder) { return binder == nullptr || binder->UpdateLoad() == 1; }

// Takes the pointer by reference and clears it, so a second call releases nothing, even when the
// manager was already gone at the first.
template <typename Manager, typename Resource>
void ReleaseTo(Manager* manager, Resource*& resource)
{
    if (manager != nullptr && resource != nullptr)
        manager->Release(resource);
    resource = nullptr;
}

}  // namespace

CModelViewBase::CModelViewBase() = default;

// Derived destructors have already called DestroyModel before releasing their resources; this call
// covers a view whose class does not.
CModelViewBase::~CModelViewBase() { DestroyModel(); }

// The controller and the bone map go before the model they were bound to. Clearing the pointers
// lets the base destructor repeat the call.
void CModelViewBase::DestroyModel()
{
    DeleteInHeap(m_controller);
    DeleteInHeap(m_boneMap);
    DeleteInHeap(m_model);
    m_controller = nullptr;
    m_boneMap = nullptr;
    m_model = nullptr;
}

void CModelViewBase::Begin(CHeap* heap, float delay)
{
    m_heap = heap;
    m_delay = delay;
    m_loadState = kWaiting;
}

// A call takes at most one loading step. With a delay of 0.1 and a dt of 0.04 the rest runs 0.06,
// 0.02, -0.02, so the third call requests the resources, and the fourth is the first to ask
// whether they are loaded. The test is strictly below zero, so a delay of 0 still needs a positive
// dt.
void CModelViewBase::Update(float dt)
{
    switch (m_loadState) {
    case kWaiting:
        m_delay -= dt;
        if (m_delay < 0.0f) {
            RequestResources(m_heap);
            m_loadState = kLoading;
        }
        break;
    case kLoading:
        if (AreResourcesLoaded()) {
            // The result is not looked at: without a model the view still becomes ready, and
            // Animate and Draw return early on the null model.
            CreateModel(m_heap);
            // Set before Animate, which does nothing in any other state. The call with 0 places
            // and poses the model once, even when the animate flag is off.
            m_loadState = kReady;
            Animate(0.0f);
        }
        break;
    case kReady:
        if (animate != 0)
            Animate(dt);
        break;
    default:
        break;
    }
}

void CModelViewBase::Animate(float dt)
{
    if (m_loadState != kReady || shown == 0 || m_model == nullptr)
        return;
    // The controller advances and evaluates the motion first; the bone map it was bound to then
    // carries the pose to the model. Without a bone map the motion time still runs but the model
    // keeps its pose.
    if (m_controller != nullptr) {
        m_controller->Update(dt);
        m_controller->Apply();
        if (m_boneMap != nullptr)
            m_model->BindPose(*m_boneMap);
    }
    // An attached view takes over the world matrix of a node of another view, such as a hand
    // holding an object. The target is looked up by handle on each call, so a removed target is
    // noticed; the view then keeps its last world matrix. Views update in table order, so a target
    // in a later slot supplies its pose from the previous update.
    if (attachTarget != -1 && attachNode >= 0 && m_registry != nullptr) {
        const CModelViewBase* target = m_registry->GetView(attachTarget);
        Matrix44 node;
        if (target != nullptr && target->IsReady() && target->GetNodeMatrix(attachNode, &node) != 0)
            world = node;
    }
    // Placed after the attachment step, which may have changed world.
    PlaceModel();
    m_model->Update(dt);
}

void CModelViewBase::Draw()
{
    if (m_loadState != kReady || shown == 0 || m_model == nullptr || !g_drawSystem.IsInFrame())
        return;
    // The rectangle is left, top, right, bottom in screen pixels. For {0, 0, 240, 272} the centre
    // is (120, 136) and the size 240 by 272, so the viewport below is centred at (1928, 2048).
    const float cx = (rect[0] + rect[2]) * 0.5f;
    const float cy = (rect[1] + rect[3]) * 0.5f;
    const int32_t width = static_cast<int32_t>(rect[2] - rect[0]);
    const int32_t height = static_cast<int32_t>(rect[3] - rect[1]);
    // The projection centre falls on the rectangle's centre.
    plat::GuOffset(kScreenCentre - 240, kScreenCentre - 136);
    plat::GuViewport(static_cast<int32_t>(cx - 240 + kScreenCentre), static_cast<int32_t>(cy - 136 + kScreenCentre),
                     width, height);
    m_model->Render();
    // Back to the full 480 by 272 screen, so that later drawing is not squeezed into this view's
    // rectangle.
    plat::GuOffset(kScreenCentre - 240, kScreenCentre - 136);
    plat::GuViewport(kScreenCentre, kScreenCentre, 480, 272);
}

// The id is kept even without a controller: BindMotions then starts it, looping, when the model is
// built.
void CModelViewBase::PlayMotion(int32_t id, bool loop)
{
    if (m_controller != nullptr)
        m_controller->Play(id, loop, kBlendFrames, 0.0f, 1.0f);
    m_motionId = id;
}

// A view without a controller counts as finished, so a caller waiting for the end of a motion is
// not held up by it.
bool CModelViewBase::IsMotionFinished() const { return m_controller == nullptr || m_controller->IsFinished(); }

// Both views need a controller; otherwise nothing changes and the result is 0. The other view's
// time is turned into frames at 30 per unit, so 1.5 starts at frame 45, and the blend length of 0
// puts this view in step at once.
int32_t CModelViewBase::SyncMotion(int32_t handle)
{
    const CModelViewBase* other = m_registry != nullptr ? m_registry->GetView(handle) : nullptr;
    if (other == nullptr || m_controller == nullptr || other->m_controller == nullptr)
        return 0;
    m_motionId = other->m_motionId;
    m_controller->Play(m_motionId, true, 0.0f, other->m_controller->GetTime() * 30.0f, 1.0f);
    return 1;
}

// A rectangle with no height or a negative one falls back to the screen's shape, about 1.76, which
// also avoids dividing by zero. A 240 by 272 rectangle gives about 0.88.
float CModelViewBase::GetAspect() const
{
    const float height = rect[3] - rect[1];
    return height > 0.0f ? (rect[2] - rect[0]) / height : 480.0f / 272.0f;
}

int32_t CModelViewBase::GetNodeMatrix(int32_t node, Matrix44* out) const
{
    return m_model != nullptr ? m_model->GetBoneWorldMatrix(node, out) : 0;
}

CCharacterModel* CModelViewBase::MakeModel(CModelResource* data, CHeap* heap)
{
    auto* model = NewInHeap<CCharacterModel>(heap);
    if (model == nullptr)
        return nullptr;
    model->SetupFromResource(data, heap);
    if (CModelInstance* instance = model->GetInstance()) {
        instance->SetRenderBucket(kDrawGroup);
        instance->SetDefaultRenderBucket(kDrawGroup);
    }
    model->SetLightSet(kMenuLightSet);
    return model;
}

// Needs m_model for its bone count, so CreateModel calls it after MakeModel. A null set or a
// failed bind leaves the view without a controller: the model is then still drawn, but no motion
// plays.
void CModelViewBase::BindMotions(CMotionSet* set)
{
    m_motionSet = set;
    if (set == nullptr || m_model == nullptr)
        return;
    m_controller = NewInHeap<CMotionController>(kHeapGameResource);
    if (m_controller == nullptr || !m_controller->Bind(set, m_model->GetBoneCount(), false)) {
        DeleteInHeap(m_controller);
        m_controller = nullptr;
        return;
    }
    m_controller->SetApplyScale(true);
    m_boneMap = NewInHeap<CMotionBoneMap>(kHeapGameResource);
    if (m_boneMap != nullptr)
        m_controller->BindBones(m_boneMap);
    // Starts the motion chosen before the model existed, or a character's idle motion; a negative
    // id means none was chosen.
    if (m_motionId >= 0)
        m_controller->Play(m_motionId, true, kBlendFrames, 0.0f, 1.0f);
}

void CModelViewBase::PlaceModel()
{
    if (m_model == nullptr)
        return;
    m_model->SetWorldMatrix(world);
    m_model->MarkBoneTableChanged();
}

// BindMotions plays this id unless PlayMotion replaces it first.
CModelView::CModelView() { m_motionId = kIdleMotion; }

CModelView::~CModelView()
{
    // The model and its motions go before the parts and binders they hold.
    DestroyModel();
    ReleaseResources();
}

void CModelView::ReleaseResources()
{
    ReleaseTo(g_chrModelManager, m_binder);
    ReleaseTo(g_chrModelManager, m_baseBinder);
    ReleaseTo(g_chrAnimBinderManager, m_animations);
    ReleaseTo(g_chrAnimBinderManager, m_baseAnimations);
    ReleaseTo(g_flverModelManager, m_head);
    ReleaseTo(g_flverModelManager, m_body);
}

// Works only on an idle view, so a view is started once and keeps its id. A result of 0 leaves it
// idle, and AddCharacter then deletes it.
int32_t CModelView::Start(int32_t id, CHeap* heap)
{
    if (m_loadState != kIdle || id == -1 || !CCharacterRow(static_cast<uint32_t>(id)).IsValid())
        return 0;
    m_paramId = id;
    Begin(heap, kCharacterDelay);
    return 1;
}

int32_t CModelView::RequestResources(CHeap*)
{
    const CCharacterRow row(static_cast<uint32_t>(m_paramId));
    if (!row.IsValid())
        return 0;
    m_binder = AcquireCharacterBinder(ModelNumberOf(row));
    // Every menu character moves with character 0's animations.
    m_animations = AcquireSharedAnimations();
    // Rows whose first byte is 0, 1 or 2 also take the binder of row 0, and AreResourcesLoaded
    // waits for that one too.
    const int32_t kind = row.GetRow().U8(0);
    if (kind == 0 || kind == 1 || kind == 2) {
        const CCharacterRow base(0u);
        if (base.IsValid())
            m_baseBinder = AcquireCharacterBinder(ModelNumberOf(base));
        m_baseAnimations = AcquireSharedAnimations();
        if (m_animations != nullptr && m_baseAnimations != nullptr)
            m_animations->Merge(m_baseAnimations);
    }
    m_head = LoadHeadResource(row.GetModelId(), true);
    m_body = LoadBodyResource(AddPlayerModelVariant(row.GetSubModelId()), true);
    return 1;
}

// The animation binders are not polled: they come from Acquire, not from AcquireAsync like the
// model binders.
bool CModelView::AreResourcesLoaded() const
{
    return PartLoaded(m_head) && PartLoaded(m_body) && BinderLoaded(m_binder) && BinderLoaded(m_baseBinder);
}

int32_t CModelView::CreateModel(CHeap* heap)
{
    if (m_binder == nullptr || m_paramId < 0 || m_binder->GetModel() == nullptr)
        return 0;
    m_model = MakeModel(m_binder->GetModel(), heap);
    if (m_model == nullptr)
        return 0;
    const CCharacterRow row(static_cast<uint32_t>(m_paramId));
    if (row.IsValid()) {
        // Uses the same model id and variant as RequestResources, so the model asks for the head
        // and body whose loading was waited for.
        m_model->LoadHeadBody(row.GetModelId(), AddPlayerModelVariant(row.GetSubModelId()), row.GetByte42(),
                              row.GetByte41(), heap);
        // A pattern of -1 means none was set on the view, and the row's own value is used.
        m_model->SetFurPattern(m_furPattern != -1 ? m_furPattern : row.GetValue32());
    }
    // The table goes in before the expressions chosen below.
    if (m_binder->GetFace() != nullptr)
        m_model->SetExpressionTable(m_binder->GetFace());
    if (row.IsValid())
        m_model->SetExpression(CastRowExpression(row), CastRowExpressionHold(row));
    // An expression set on the view before the model existed comes after the row's, so it wins.
    if (m_expressionId >= 0)
        m_model->SetExpression(m_expressionId, m_expressionFlag);
    CChrAnimBinder* motions = m_animations != nullptr ? m_animations : m_baseAnimations;
    BindMotions(motions != nullptr ? motions->GetMotionSet() : nullptr);
    PlaceModel();
    return 1;
}

void CModelView::SetExpression(int32_t id, uint8_t flag)
{
    m_expressionId = id;
    m_expressionFlag = flag;
    if (m_model != nullptr)
        m_model->SetExpression(id, flag);
}

// Before the model is made the result is -1, even when SetExpression has already stored an id;
// GetFurPattern, in contrast, returns the stored value.
int32_t CModelView::GetExpression() const { return m_model != nullptr ? m_model->GetCurrentExpression() : -1; }

void CModelView::SetFurPattern(int32_t id)
{
    m_furPattern = id;
    if (m_model != nullptr)
        m_model->SetFurPattern(id);
}

// Before its model is made: the pattern the model will be given.
int32_t CModelView::GetFurPattern() const { return m_model != nullptr ? m_model->GetFurPattern() : m_furPattern; }

// The binder supplied both the model data and the motion set, so the model and controller are
// destroyed before it is released.
CObjectModelView::~CObjectModelView()
{
    DestroyModel();
    ReleaseTo(g_objModelManager, m_binder);
}

int32_t CObjectModelView::Start(int32_t id, CHeap* heap)
{
    if (m_loadState != kIdle || !LookUpObjectRow(id))
        return 0;
    m_paramId = id;
    Begin(heap, 0.0f);
    return 1;
}

// Column 0 of the object row is the model number: 12 gives "o000012" under the obj folder. A
// negative number requests nothing.
int32_t CObjectModelView::RequestResources(CHeap*)
{
    if (m_paramId <= 0 || g_objModelManager == nullptr)
        return 0;
    const CParamRowView row = LookUpObjectRow(m_paramId);
    if (!row || row.S32(0) < 0)
        return 0;
    char name[16], path[64];
    std::snprintf(name, sizeof name, "o%06d", static_cast<int>(row.S32(0)));
    std::snprintf(path, sizeof path, "game:\\model\\obj\\%s.bnd", name);
    m_binder = g_objModelManager->AcquireAsync(path, name, false);
    return 1;
}

// Unlike a character's, a missing binder counts as not loaded, so such a view stays in the loading
// state and builds no model.
bool CObjectModelView::AreResourcesLoaded() const { return m_binder != nullptr && m_binder->UpdateLoad() == 1; }

int32_t CObjectModelView::CreateModel(CHeap* heap)
{
    if (m_binder == nullptr || m_paramId < 0)
        return 0;
    m_model = MakeModel(m_binder, heap);
    if (m_model == nullptr)
        return 0;
    BindMotions(m_binder->GetMotionSet());
    PlaceModel();
    return 1;
}

CMenuModelRegistry::CMenuModelRegistry()
{
    m_table.Create(kViewCount, GetHeap(kHeapGameResource), kHandleKind);
    m_camera = NewInHeap<COrbitCamera>(kHeapGameResource);
    SetCamera({0.0f, 3.0f, 0.0f}, {0.0f, 0.4f, 0.0f}, {-0.26f, 0.47f, 0.0f}, 1.7f);
    // Set after SetCamera, which puts the far plane at 100. The 500 lasts until SetCamera is
    // called again.
    if (m_camera != nullptr)
        m_camera->farZ = 500.0f;
}

// Removing through the table deletes the views with their models and resources; an empty slot
// yields no view and is passed over.
CMenuModelRegistry::~CMenuModelRegistry()
{
    for (uint32_t i = 0; i < m_table.GetCount(); ++i)
        Remove(static_cast<int32_t>(m_table.GetSlotHandle(i)));
    DeleteInHeap(m_camera);
}

// Takes ownership: when the table has no place the view is deleted and the result is -1, so
// callers must not touch the view afterwards. The registry pointer is set once the view is stored,
// since attachment and motion sync look up other views through it.
int32_t CMenuModelRegistry::Add(CModelViewBase* view)
{
    if (m_table.Add(view) == kNoHandle) {
        DeleteInHeap(view);
        return -1;
    }
    view->SetRegistry(this);
    return static_cast<int32_t>(view->GetHandle());
}

int32_t CMenuModelRegistry::AddCharacter(int32_t id)
{
    CHeap* heap = GetHeap(kHeapGameResource);
    auto* view = NewInHeap<CModelView>(heap);
    if (view == nullptr)
        return -1;
    // Ownership passes to the table only in Add, so a view that could not start is deleted here.
    if (view->Start(id, heap) == 0) {
        DeleteInHeap(view);
        return -1;
    }
    return Add(view);
}

int32_t CMenuModelRegistry::AddObject(int32_t id)
{
    CHeap* heap = GetHeap(kHeapGameResource);
    auto* view = NewInHeap<CObjectModelView>(heap);
    if (view == nullptr)
        return -1;
    if (view->Start(id, heap) == 0) {
        DeleteInHeap(view);
        return -1;
    }
    return Add(view);
}

CModelViewBase* CMenuModelRegistry::GetView(int32_t handle) const
{
    return m_table.LookupAs<CModelViewBase>(static_cast<EntityHandle>(handle));
}

int32_t CMenuModelRegistry::Remove(int32_t handle)
{
    CModelViewBase* view = GetView(handle);
    if (view == nullptr)
        return 0;
    // Taken out of the table before deletion, so that the handle no longer leads to the view.
    m_table.Remove(view);
    DeleteInHeap(view);
    return 1;
}

// The array must have room for kViewCount pointers. Views come out in slot order without gaps, and
// the result is their number.
int32_t CMenuModelRegistry::Collect(CModelViewBase** out) const
{
    int32_t count = 0;
    for (uint32_t i = 0; i < m_table.GetCount() && count < static_cast<int32_t>(kViewCount); ++i)
        if (CModelViewBase* view = GetView(static_cast<int32_t>(m_table.GetSlotHandle(i))))
            out[count++] = view;
    return count;
}

int32_t CMenuModelRegistry::CountViews() const
{
    CModelViewBase* views[kViewCount];
    return Collect(views);
}

void CMenuModelRegistry::SetCamera(const float (&position)[3], const float (&target)[3], const float (&angles)[3],
                                   float distance)
{
    if (m_camera == nullptr)
        return;
    // Reset comes first, as it would otherwise undo the values set below; the closing Update with
    // 0 lets the camera take them in without time passing.
    m_camera->Reset();
    m_camera->nearZ = 0.08f;
    m_camera->farZ = 100.0f;
    m_camera->eye = {position[0], position[1], position[2], 1.0f};
    m_camera->focus = {target[0], target[1], target[2], 1.0f};
    m_camera->pitch = angles[0];
    m_camera->yaw = angles[1];
    m_camera->distance = distance;
    m_camera->Update(0.0f);
}

void CMenuModelRegistry::Update(float dt)
{
    CModelViewBase* views[kViewCount];
    const int32_t count = Collect(views);
    if (count == 0)
        return;
    // The views share one camera, so it can follow only one rectangle: that of the last shown view
    // in slot order. With a 240 by 272 view followed by a 480 by 272 one, the aspect is about
    // 1.76. When none is shown the camera keeps its aspect.
    const CModelViewBase* lastShown = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        views[i]->Update(dt);
        if (views[i]->shown != 0)
            lastShown = views[i];
    }
    if (m_camera == nullptr)
        return;
    if (lastShown != nullptr)
        m_camera->aspect = lastShown->GetAspect();
    m_camera->Update(dt);
    m_camera->UpdateProjection();
}

void CMenuModelRegistry::Draw()
{
    CModelViewBase* views[kViewCount];
    const int32_t count = Collect(views);
    if (count == 0)
        return;
    // Lower keys draw first, and equal keys keep their slot order: keys 5, 1, 5 draw as the
    // second, first and third view.
    std::stable_sort(views, views + count,
                     [](const CModelViewBase* a, const CModelViewBase* b) { return a->sortKey < b->sortKey; });
    const bool inFrame = g_drawSystem.IsInFrame();
    if (inFrame && m_camera != nullptr)
        g_drawSystem.SetCamera(m_camera);
    // Depth is cleared once, before any view draws, in the rectangle of the view with the lowest
    // key.
    m_depthCleared = static_cast<int32_t>(views[0]->GetHandle());
    if (inFrame)
        ClearDepthInRect(views[0]->rect);
    m_drawnCount = count;
    for (int32_t i = 0; i < count; ++i) {
        // Records the order of handles for all collected views, hidden ones included, because Draw
        // itself decides whether anything is rendered.
        m_drawn[i] = static_cast<int32_t>(views[i]->GetHandle());
        views[i]->Draw();
    }
    // Back to the camera the world draws from.
    if (inFrame && g_cameraManager != nullptr)
        if (CGameCamera* active = g_cameraManager->GetActiveCamera())
            g_drawSystem.SetCamera(active);
}

// Draws one sprite over the rectangle that writes depth 1.0 and leaves the colours alone. The two
// vertices are its opposite corners and come from the display list's own memory, so they need no
// freeing.
void ClearDepthInRect(const float (&rect)[4])
{
    struct Vertex
    {
        uint32_t colour;
        float x, y, z;
    };
    if (g_geStateCache == nullptr)
        return;
    CGeStateCache& state = *g_geStateCache;
    BeginOrtho2D(0, 0.0f, 1.0f);
    if (auto* v = static_cast<Vertex*>(plat::GuGetMemory(2 * sizeof(Vertex)))) {
        // Alpha 0: the colours stay; only the depth takes 1.0.
        v[0] = {0x00FF00FFu, rect[0], rect[1], 1.0f};
        v[1] = {0x00FF00FFu, rect[2], rect[3], 1.0f};
        // With source alpha 0 the blend gives source times 0 plus destination times 1, the old
        // colour. The alpha test is off because it could drop such pixels, and the depth test
        // passes always so that 1.0 is written whatever was there.
        state.Enable(plat::kGuBlend);
        state.SetBlendFunc(kBlendAdd, kFactorSourceAlpha, kFactorOneMinusSourceAlpha, 0, 0);
        state.Disable(plat::kGuAlphaTest);
        state.Disable(plat::kGuTexture2D);
        state.SetDepthFunc(plat::kGeAlways);
        // The format names a 32-bit colour followed by a float position, which must match the
        // member order of Vertex.
        plat::GuDrawArray(plat::kGePrimSprites, 7u << plat::kGeVertexColourShift | 3u << plat::kGeVertexPosShift, 2,
                          nullptr, v);
    }
    EndOrtho2D();
    // The views drawn next need the normal comparison again; it is restored even when no vertex
    // memory was available.
    state.SetDepthFunc(plat::kGeGreaterEqual);
}

// Null until the UI system exists, so callers have to check.
CMenuModelRegistry* GetMenuModelRegistry() { return g_uiSystem != nullptr ? g_uiSystem->GetModelRegistry() : nullptr; }
