/*
 * Drives an element's local transform from the first bone of a playing motion. BuildMotion makes
 * the controller and bone map, Advance steps the motion and copies the bone into the element, and
 * Update feeds it frames turned into seconds. Init starts the motion before it places the element,
 * so the bone's first pose can be added to the spawn position. The controller and bone map are
 * owned here; the motion set is borrowed from the binder.
 */
#include "sfx/elements/SfxAnimPath.h"

#include "foundation/memory/HeapAlloc.h"
#include "graphics/AniBinder.h"
#include "graphics/MotionBoneMap.h"
#include "graphics/MotionController.h"
#include "sfx/SfxMotionCurves.h"

namespace {

constexpr uint32_t kMotionId = 22;
constexpr uint32_t kLoop = 24;

}  // namespace

// Overwrites m_controller and m_boneMap without freeing them, so a repeated call needs Release
// first.
void CSfxAnimPath::BuildMotion(int32_t motionId)
{
    m_set = CAniBinder::GetMotionSet();
    if (m_set == nullptr)
        return;
    m_controller = NewInHeap<CMotionController>(kHeapGameResource);
    if (m_controller == nullptr)
        return;
    if (!m_controller->Bind(m_set, 1, false)) {
        DeleteInHeap(m_controller);
        m_controller = nullptr;
        return;
    }
    m_boneMap = NewInHeap<CMotionBoneMap>(kHeapGameResource);
    // With no bone map the motion still plays, but Bone returns false and Advance leaves the
    // transform alone.
    if (m_boneMap != nullptr)
        m_controller->BindBones(m_boneMap);
    m_controller->Play(motionId, GetRecord().U8(kLoop) != 0, 0.0f, 0.0f, 1.0f);
    // A zero step poses bone 0 at once; Init reads that pose straight after.
    Advance(0.0f);
}

bool CSfxAnimPath::Bone(Vector4* position, Vector4* rotation) const
{
    if (m_boneMap == nullptr)
        return false;
    const Matrix44& bone = *m_boneMap->GetMatrix(0);
    *position = Vector4{bone(3, 0), bone(3, 1), bone(3, 2), 1.0f};
    *rotation = SfxRotationOfMatrix(bone);
    return true;
}

void CSfxAnimPath::Advance(float seconds)
{
    if (m_controller == nullptr)
        return;
    m_controller->Update(seconds);
    m_controller->Apply();
    Vector4 position, rotation;
    if (Bone(&position, &rotation)) {
        SetLocalPosition(position);
        SetLocalRotation(rotation);
    }
}

bool CSfxAnimPath::Init(const SfxSpawnContext& context)
{
    const SfxRecord& r = GetRecord();
    BuildMotion(r.S16(kMotionId));
    SetLife(static_cast<float>(r.GetLife()), 0.0f);
    SetStartDelay(static_cast<float>(r.GetDelay()));
    // Without a bone map the path starts at the spawn position and rotation.
    Vector4 bone{0, 0, 0, 1}, turn = kSfxIdentityRotation;
    Bone(&bone, &turn);
    const Vector4& p = context.position;
    PlaceFromContext(Vector4{p.x + bone.x, p.y + bone.y, p.z + bone.z, 1.0f}, SfxQuatMultiply(turn, context.rotation),
                     r.GetAttach(), r.GetEndWithParent());
    return true;
}

void CSfxAnimPath::Release()
{
    // The controller goes before the bone map it was bound to. Cleared pointers let the destructor
    // run this again after an explicit Release.
    DeleteInHeap(m_controller);
    m_controller = nullptr;
    DeleteInHeap(m_boneMap);
    m_boneMap = nullptr;
    m_set = nullptr;
}

void CSfxAnimPath::Update(float step) { Advance(step * kSfxSecondsPerFrame); }
