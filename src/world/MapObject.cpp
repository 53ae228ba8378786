/*
 * Builds and runs a placed map object: a model from a binder, optional motions, a collision form
 * and an action. The public loaders end in Load, which creates these parts in dependency order;
 * motions and texture variants are applied only after it succeeds. Update advances the motion,
 * moves the model, settles the capsule and then updates the model and action. Separate flag bits
 * for display, visibility, solidity and disabling are combined where they are used, so changing
 * one keeps the others.
 */
#include "world/MapObject.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/util/RandomGenerator.h"
#include "graphics/GameModel.h"
#include "graphics/ModelInstance.h"
#include "graphics/MotionBoneMap.h"
#include "graphics/MotionController.h"
#include "graphics/MotionSet.h"
#include "multiplayer/NetSession.h"
#include "resource/HmdModelManager.h"
#include "resource/ModelBinderResources.h"
#include "resource/ObjModelManager.h"
#include "resource/ParamRowHelpers.h"
#include "resource/ParamRowView.h"
#include "village/rules/SharedRules.h"
#include "world/HitBody.h"
#include "world/HitModelShape.h"
#include "world/HitWorld.h"
#include "resource/HmdModel.h"
#include "world/MapObjectAction.h"
#include "world/PlacedModel.h"
#include "world/WorldServices.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t kObjectParamTable = 13;
// These are field numbers for CParamRowView, and each must be read with the accessor of its type:
// the motion as S16, the radius as F32, the others as U8.
constexpr int32_t kRowMotion = 4;
constexpr int32_t kRowTextureVariant = 6;
constexpr int32_t kRowTextureArgument = 7;
constexpr int32_t kRowRadius = 12;
constexpr int32_t kRowDoor = 16;
constexpr int32_t kRowRootMotion = 17;

// The binder name of an object row's model.
struct ObjectName
{
    // Row value 1234 becomes "o001234". The buffer also holds the longest 32-bit value with its
    // sign.
    explicit ObjectName(const CParamRowView& row) { std::snprintf(text, sizeof(text), "o%06d", row.S32(0)); }
    char text[16];
};

}  // namespace

CParamRowView LookUpObjectRow(int32_t rowId)
{
    // Tested before the cast, which would turn -1 into a huge valid-looking row number.
    if (rowId < 0)
        return {};
    return LookUpParamRow(kObjectParamTable, static_cast<uint32_t>(rowId));
}

CMapObject::~CMapObject()
{
    // The shape leaves the hit world before it is released, and m_hitData, which it was set up
    // with, is deleted only afterwards.
    if (m_hitShape != nullptr) {
        if (m_hitRegistered && g_mapHitWorld != nullptr)
            g_mapHitWorld->Remove(m_hitShape);
        ReleaseHitShape(m_hitShape);
    }
    // The action was initialised with the controller, so it is torn down while the controller
    // still exists.
    if (m_action != nullptr) {
        m_action->Teardown();
        DeleteInHeap(m_action);
    }
    // The controller and the model read the binder's motions and model: the
    // binder goes last.
    DeleteInHeap(m_controller);
    DeleteInHeap(m_boneMap);
    DeleteInHeap(m_model);
    DeleteInHeap(m_hitData);
    DeleteInHeap(m_capsule);
    if (m_binder != nullptr && g_objModelManager != nullptr)
        g_objModelManager->Release(m_binder);
}

bool CMapObject::LoadFromPart(const char* name, const MsbPartEntry& part, CHeap* heap, const CParamRowView* row)
{
    if (!part || !part.HasCommon())
        return false;
    const MsbPartCommon common = part.GetCommon();
    m_secondValue = part.GetSecondValue();
    const int32_t light = common.lightSlot < 0 ? 1 : common.lightSlot;
    if (!Load(name, part.GetMatrix(), part.GetDrawLayerMask(), light, common.modelKind, part.GetType(), heap, row))
        return false;
    m_objectId = common.id;
    // A random starting frame keeps objects with the same looping motion from moving in step. With
    // 60 frames and a draw of 125 the motion starts 5 frames in. The motion is played first, so
    // that the frame count belongs to it.
    if (m_controller != nullptr && common.motionId >= 0) {
        PlayMotion(common.motionId, true);
        const int32_t frames = m_controller->GetFrameCount();
        const uint32_t u = GetRandomGenerator(kRandomGame).NextIntInRange(0, 2147483647u);
        if (frames > 0)
            m_controller->AccumulateTime(static_cast<float>(u % static_cast<uint32_t>(frames)) *
                                         CMotionController::kSecondsPerFrame);
    }
    return true;
}

bool CMapObject::LoadWithMatrix(const char* name, const Matrix44& matrix, int32_t layerMask, int32_t secondValue,
                                int32_t lightSlot, CHeap* heap)
{
    m_secondValue = secondValue;
    // A slot with bit 0x80 set, such as 255, falls back to 1, as a negative slot does in
    // LoadFromPart. A layer mask of 0 becomes -1, which has every bit set.
    const int32_t light = (lightSlot & 0x80) != 0 ? 1 : lightSlot;
    // No row is passed on, so Load makes no capsule on this path and looks for a hit model
    // instead.
    return Load(name, matrix, layerMask == 0 ? -1 : layerMask, light, 0, -1, heap, nullptr);
}

bool CMapObject::Load(const char* name, const Matrix44& matrix, int32_t layerMask, int32_t lightSlot, uint8_t modelKind,
                      int32_t partType, CHeap* heap, const CParamRowView* row)
{
    // An object loads once: an existing model refuses a second call. When a later step fails, what
    // was already made stays in the members for the destructor to free.
    if (name == nullptr || g_objModelManager == nullptr || m_model != nullptr)
        return false;
    auto* binder = static_cast<CObjModelResource*>(g_objModelManager->Find(name));
    if (binder == nullptr)
        return false;
    // This reference is given back by the destructor, which keeps the motions and model data
    // available for the object's lifetime.
    binder->AddRef();
    m_binder = binder;

    m_model = NewPlacedModel(modelKind, heap);
    if (m_model == nullptr || m_model->SetupFromResource(binder, heap) == 0)
        return false;
    PlaceModel(*m_model, matrix, layerMask, lightSlot);
    MarkMatrixChanged();

    if (CMotionSet* set = binder->GetMotionSet()) {
        m_controller = NewInHeap<CMotionController>(heap);
        // A controller that cannot be bound is deleted again, so elsewhere a non-null m_controller
        // means one bound to the binder's motions.
        if (m_controller != nullptr && m_controller->Bind(set, m_model->GetBoneCount(), false)) {
            m_controller->SetApplyScale(true);
            m_boneMap = NewInHeap<CMotionBoneMap>(heap);
            if (m_boneMap != nullptr)
                m_controller->BindBones(m_boneMap);
            if (row != nullptr)
                SetRootMotion(row->U8(kRowRootMotion) != 0);
        } else {
            DeleteInHeap(m_controller);
            m_controller = nullptr;
        }
    }

    // A positive radius selects a movable capsule; otherwise a static shape is built from a hit
    // model. An object therefore has one form or the other, or neither.
    const float radius = row != nullptr ? row->F32(kRowRadius) : 0.0f;
    if (radius > 0.0f) {
        m_capsule = NewInHeap<CObjectHitBody>(heap);
        if (m_capsule != nullptr) {
            const Vector4 foot{matrix(3, 0), matrix(3, 1), matrix(3, 2), 1.0f};
            // The capsule's centre one radius up: it rests on the ground at the foot.
            m_capsule->Init(foot, kCapsuleGroup, kCapsuleMask, radius, radius);
        }
        // The row needs no null test here, since a radius above zero can only have come from a
        // row.
        if (row->U8(kRowDoor) != 0)
            m_flags |= kHasDoor;
    } else if (g_hmdModelManager != nullptr) {
        char hitName[64];
        // Object "o001234" looks for the hit model "o001234_h". Finding none is not an error; the
        // object just has no collision.
        std::snprintf(hitName, sizeof(hitName), "%s_h", name);
        auto* hit = static_cast<CHmdModelResource*>(g_hmdModelManager->Find(hitName));
        CHmdModel* model = hit != nullptr ? hit->GetModel() : nullptr;
        if (model != nullptr)
            m_hitData = model->CreateModelData();
        if (m_hitData != nullptr) {
            m_hitShape = NewHitShape<CHitModelShape>();
            if (m_hitShape != nullptr) {
                m_hitShape->Set(m_hitData, matrix, 0);
                // The result is remembered because the destructor removes the shape from the hit
                // world only if it was added.
                m_hitRegistered =
                    g_mapHitWorld != nullptr &&
                    g_mapHitWorld->AddStatic(m_hitShape, kHitGroup, kHitMask, static_cast<int32_t>(GetHandle()));
            }
        }
    }

    // Made after the controller is settled, because Init receives it. PlayMotion refuses to work
    // without an action, so no motion can start before this point.
    m_action = NewInHeap<CMapObjectAction>(kHeapGameResource);
    if (m_action == nullptr || !m_action->Init(this, m_controller))
        return false;

    SetPlacedRenderBucket(*m_model, modelKind, partType);
    return true;
}

bool CMapObject::LoadFromParam(int32_t rowId, const MsbPartEntry& part, CHeap* heap)
{
    const CParamRowView row = LookUpObjectRow(rowId);
    if (!row)
        return false;
    const ObjectName name(row);
    if (!LoadFromPart(name.text, part, heap, &row))
        return false;
    // Runs after LoadFromPart, so a motion named by the row replaces the one named by the part.
    ApplyParamRow(rowId, row);
    return true;
}

bool CMapObject::LoadFromParamWithMatrix(int32_t rowId, const Matrix44& matrix, int32_t layerMask, int32_t secondValue,
                                         int32_t lightSlot, CHeap* heap)
{
    const CParamRowView row = LookUpObjectRow(rowId);
    if (!row)
        return false;
    const ObjectName name(row);
    if (!LoadWithMatrix(name.text, matrix, layerMask, secondValue, lightSlot, heap))
        return false;
    ApplyParamRow(rowId, row);
    return true;
}

void CMapObject::ApplyParamRow(int32_t rowId, const CParamRowView& row)
{
    // A negative motion number leaves the current motion alone.
    const int16_t motion = row.S16(kRowMotion);
    if (motion >= 0)
        PlayMotion(motion, true);
    m_rowId = rowId;
    if (m_model != nullptr)
        ApplyTextureVariant(rowId);
}

void CMapObject::ApplyTextureVariant(int32_t rowId)
{
    const CParamRowView row = LookUpObjectRow(rowId);
    if (!row || m_model == nullptr)
        return;
    // Only the last three digits name the textures. For row value 12345 and variant 2, "o345_000"
    // is replaced by "o345_002", then "o345_100" by "o345_102", and "o345_200" by "o345_202".
    const int32_t number = row.S32(0) % 1000;
    const uint8_t variant = row.U8(kRowTextureVariant);
    const uint8_t argument = row.U8(kRowTextureArgument);
    for (int32_t i = 0; i < 3; ++i) {
        char name[24];
        char replacement[24];
        std::snprintf(name, sizeof(name), "o%03d_%d%02d", number, i, 0);
        std::snprintf(replacement, sizeof(replacement), "o%03d_%d%02d", number, i, variant);
        m_model->ReplaceTextureByName(name, replacement, argument);
    }
}

void CMapObject::Update(float dt)
{
    if ((m_flags & kUpdated) == 0 || (m_flags & kDisabled) != 0)
        return;
    if (m_controller != nullptr) {
        float step = dt;
        bool advance = true;
        // From stage 1 on, the growth stage picks the frame and time no longer advances the
        // motion.
        if (m_growthStage >= 1) {
            const int32_t n = m_controller->GetFrameCount();
            const auto current = static_cast<int32_t>(m_controller->GetFrame());
            const int32_t target = GetGrowthFrame();
            const bool applied = (m_flags & kGrowthApplied) != 0;
            if (n <= 0) {
                // No frames to choose from: the frame stays where it is.
                advance = false;
            } else if ((target == current || (m_flags & kFrameKept) != 0) && applied) {
                advance = false;
            } else {
                auto d = static_cast<float>(target - current);
                const auto frames = static_cast<float>(n);
                // The distance is raised above one full length so that the motion moves forward.
                // With 60 frames, going from 40 to 10 gives -30, then 30, then 90; frame 130 of
                // the loop is frame 10 again. The frame count must be positive here or the loop
                // would not end, which the first branch ensures.
                while (d <= frames)
                    d += frames;
                m_controller->AccumulateTime(d * CMotionController::kSecondsPerFrame);
                m_flags |= kGrowthApplied;
                // The jump is already accumulated; adding dt as well would overshoot the chosen
                // frame.
                step = 0.0f;
            }
        }
        if (advance) {
            m_controller->Update(step);
            Vector4 t, r, s;
            // Only the translation of the delta is carried into the world matrix; its rotation and
            // scale are not used.
            if ((m_flags & kRootMotion) != 0 && m_model != nullptr && m_controller->GetRootMotionDelta(&t, &r, &s)) {
                Matrix44& world = m_model->GetWorldMatrix();
                world(3, 0) += t.x;
                world(3, 1) += t.y;
                world(3, 2) += t.z;
                MarkMatrixChanged();
            }
            m_controller->Apply();
            if (m_model != nullptr && m_boneMap != nullptr)
                m_model->BindPose(*m_boneMap);
        }
    }
    if (m_model != nullptr)
        if (CModelInstance* instance = m_model->GetInstance())
            instance->AddTextureOffset(m_scrollU * dt, m_scrollV * dt);
    // The capsule starts from the position the motion has just produced and is pushed downward.
    // The resolved position goes back into both the matrix and the capsule, so model and collision
    // stay together.
    if (m_capsule != nullptr && m_model != nullptr) {
        Matrix44& world = m_model->GetWorldMatrix();
        const Vector4 position{world(3, 0), world(3, 1), world(3, 2), 1.0f};
        Vector4 resolved = position;
        if (m_capsule->Move(position, Vector4{0, -1.96f, 0, 0}, &resolved, dt)) {
            world(3, 0) = resolved.x;
            world(3, 1) = resolved.y;
            world(3, 2) = resolved.z;
            m_capsule->SetPosition(resolved);
            MarkMatrixChanged();
        }
    }
    // Comes after the motion and the capsule, so the model is updated with this frame's final
    // matrix.
    if (m_model != nullptr)
        m_model->Update(dt);
    if (m_action != nullptr)
        m_action->Update(dt);
}

void CMapObject::Draw()
{
    // kDrawn comes from SetDisplayFlags and kShown from SetVisible; both must be set, and
    // kDisabled overrides them.
    if ((m_flags & kDrawn) == 0 || (m_flags & kShown) == 0 || (m_flags & kDisabled) != 0 || m_model == nullptr)
        return;
    m_model->Draw(m_drawParameter);
}

// Must follow any direct write to the world matrix, since writing through the reference tells the
// model nothing.
void CMapObject::MarkMatrixChanged()
{
    if (m_model != nullptr)
        m_model->MarkBoneTableChanged();
}

void CMapObject::SetMatrix(const Matrix44* matrix)
{
    if (matrix == nullptr || m_model == nullptr)
        return;
    m_model->SetWorldMatrix(*matrix);
    MarkMatrixChanged();
}

void CMapObject::SetMatrixAndHit(const Matrix44* matrix)
{
    if (matrix == nullptr)
        return;
    // SetMatrix alone would leave the capsule at its old position.
    if (m_capsule != nullptr)
        m_capsule->SetPosition(Vector4{(*matrix)(3, 0), (*matrix)(3, 1), (*matrix)(3, 2), 1.0f});
    SetMatrix(matrix);
}

// The pointer refers to the live matrix, so it follows later moves and is valid only as long as
// the model.
const float* CMapObject::GetPosition() const { return m_model != nullptr ? &m_model->GetWorldMatrix().m[12] : nullptr; }

int32_t CMapObject::GetLayerMask() const { return m_model != nullptr ? m_model->GetLayerMask() : 0; }

void CMapObject::SetDisplayFlags(uint32_t bits)
{
    // The three bits are replaced together: a value of 5 means drawn and collidable but not
    // updated. The bits owned by the other setters are kept.
    m_flags = static_cast<uint16_t>(m_flags & ~(kDrawn | kUpdated | kCollidable));
    if ((bits & 1) != 0)
        m_flags |= kDrawn;
    if ((bits & 2) != 0)
        m_flags |= kUpdated;
    if ((bits & 4) != 0)
        m_flags |= kCollidable;
    ApplyHitState();
    // With kUpdated cleared, Update returns early and no longer reaches the action, so the
    // attachments are run down here.
    if ((m_flags & kUpdated) == 0 && m_action != nullptr && m_action->GetAttachments() != nullptr) {
        // Two updates without a touch stop everything attached.
        m_action->GetAttachments()->Update();
        m_action->GetAttachments()->Update();
    }
}

void CMapObject::SetVisible(bool on) { m_flags = static_cast<uint16_t>(on ? (m_flags | kShown) : (m_flags & ~kShown)); }

void CMapObject::SetSolid(bool on)
{
    m_flags = static_cast<uint16_t>(on ? (m_flags | kSolid) : (m_flags & ~kSolid));
    ApplyHitState();
}

// Disabling leaves the other bits untouched, so clearing it restores the earlier display and
// collision state. Stopped effects and sounds are not restarted here.
void CMapObject::SetDisabled(bool on)
{
    m_flags = static_cast<uint16_t>(on ? (m_flags | kDisabled) : (m_flags & ~kDisabled));
    if (on && m_action != nullptr && m_action->GetAttachments() != nullptr) {
        m_action->GetAttachments()->StopAllEffects();
        m_action->GetAttachments()->StopAllSounds();
    }
    ApplyHitState();
}

// Collision needs kCollidable and kSolid together and kDisabled clear. Each setter that changes
// one of these bits must call this, or the shape and the capsule keep the old state.
void CMapObject::ApplyHitState()
{
    const bool on = (m_flags & kCollidable) != 0 && (m_flags & kSolid) != 0 && (m_flags & kDisabled) == 0;
    if (m_hitShape != nullptr)
        m_hitShape->enableMask = on ? -1 : 0;
    if (m_capsule != nullptr)
        m_capsule->SetCollisionDisabled(!on);
}

void CMapObject::SetGrowthStage(int32_t stage)
{
    m_growthStage = static_cast<int8_t>(stage);
    // In multiplayer the first growth frame applied is kept, even if the computed target changes
    // later.
    if (IsMultiplayerActive())
        m_flags |= kFrameKept;
}

int32_t CMapObject::GetGrowthFrame() const
{
    const int32_t n = m_controller != nullptr ? m_controller->GetFrameCount() : 0;
    // Stages count from 1 while the fractions are looked up from 0. With 60 frames a fraction of
    // 0.5 gives frame 30, and 1.0 is limited to 59. Without frames the result is -1, so Update
    // tests the count before using it.
    const float f = GetGrowthFraction(m_growthStage - 1);
    auto frame = static_cast<int32_t>(static_cast<float>(n) * f);
    frame = frame < 0 ? 0 : frame;
    return frame < n - 1 ? frame : n - 1;
}

void CMapObject::SetRootMotion(bool on)
{
    if (m_model == nullptr || m_controller == nullptr)
        return;
    m_flags = static_cast<uint16_t>(on ? (m_flags | kRootMotion) : (m_flags & ~kRootMotion));
    // The controller gets the opposite setting, because Update moves the object by the root motion
    // itself when the flag is on.
    m_controller->SetRootMotionApplied(!on);
}

bool CMapObject::PlayMotion(int32_t id, bool loop)
{
    if (m_controller == nullptr || m_action == nullptr)
        return false;
    m_controller->Play(id, loop, 0.0f, 0.0f, 1.0f);
    // Events of the previous motion are unbound before the new ones are bound. The return value
    // reports that binding, not whether the motion itself started.
    m_action->UnbindMotionEvents();
    CMotionSet* set = m_binder != nullptr ? m_binder->GetMotionSet() : nullptr;
    return m_action->BindMotionEvents(set != nullptr ? set->GetLibrary() : nullptr, id);
}

// Without a controller the motion counts as finished, so a caller waiting for the end is not held
// up.
bool CMapObject::IsMotionFinished() const { return m_controller == nullptr || m_controller->IsFinished(); }

bool CMapObject::IsActionActive() const
{
    const CMapObjectDoor* door = m_action != nullptr ? m_action->GetDoor() : nullptr;
    // An object without a door is never active; with one, door states 2 and 3 count.
    return door != nullptr && (door->GetState() == 2 || door->GetState() == 3);
}

void CMapObject::UpdateBounds() { UpdatePlacedXRange(m_model, &m_minX, &m_maxX); }
