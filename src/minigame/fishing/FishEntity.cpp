/*
 * Creates a fish's map object and behaviours, then on each Update runs the behaviour its mode
 * selects. Requests only record a target and a wanted mode; Update takes them up when the running
 * behaviour is at phase 0, and returns the fish to wandering when the bait behaviour reaches its
 * end state. SetMatrix keeps the fish's matrix here and passes it on to the map object through the
 * replaceable CFishObjects. Update does nothing until Spawn has made the behaviours, and Despawn
 * removes them and the object.
 */
#include "minigame/fishing/FishEntity.h"

#include "foundation/memory/HeapAlloc.h"
#include "minigame/fishing/Fish.h"
#include "minigame/fishing/FishMath.h"
#include "minigame/fishing/FishSchool.h"
#include "minigame/fishing/FishingState.h"
#include "world/MapObject.h"
#include "world/ObjectManager.h"

#include <algorithm>

namespace {

CFishObjects g_objectManagerFish;
CFishObjects* g_fishObjects = &g_objectManagerFish;

}  // namespace

int32_t CFishObjects::Create(int32_t objectRowId, const MsbPartEntry& part)
{
    return g_objectManager != nullptr ? g_objectManager->CreateAtPart(objectRowId, part) : -1;
}

void CFishObjects::SetMatrix(int32_t handle, const Matrix44& matrix)
{
    if (g_objectManager == nullptr)
        return;
    if (CMapObject* object = g_objectManager->Find(static_cast<uint32_t>(handle)))
        object->SetMatrix(&matrix);
}

void CFishObjects::Delete(int32_t handle)
{
    // A handle of -1 marks a fish without an object, so a repeated Despawn deletes no object.
    if (g_objectManager != nullptr && handle != -1)
        g_objectManager->DeleteObject(static_cast<uint32_t>(handle));
}

// Keeps g_fishObjects from ever being null, which lets GetFishObjects dereference it unchecked.
void SetFishObjects(CFishObjects* objects) { g_fishObjects = objects != nullptr ? objects : &g_objectManagerFish; }

CFishObjects& GetFishObjects() { return *g_fishObjects; }

CFishEntity::CFishEntity(CFishSchool* school, int32_t rowId)
    : m_school(school), m_rowId(rowId), m_row(CFishRow::ById(rowId))
{
}

CFishEntity::~CFishEntity() { DeleteBehaviours(); }

bool CFishEntity::Spawn(const MsbPartEntry& part, const Vector4& point, uint8_t appear, float heading)
{
    if (!m_row.IsValid())
        return false;
    m_object = GetFishObjects().Create(m_row.ObjectRowId(), part);
    if (m_object == -1)
        return false;
    m_swimHeight = point.y;
    // Has to follow the handle and precede the behaviours: SetMatrix needs m_object to move the
    // map object, and the hover's Start takes its resting pose from this matrix.
    SetMatrix(fishmath::HeadingMatrix(heading, 1.0f, point));
    m_appear = appear;
    m_mode = kModeWander;
    m_requestedMode = kModeWander;
    const uint8_t decay = m_row.FlutterDecay();
    const float amplitude = m_row.FlutterAmplitude();
    m_wanderer = NewInHeap<CFishWanderer>(kHeapGameResource, this, decay, amplitude);
    m_baitFish = NewInHeap<CFish>(kHeapGameResource, this, decay, amplitude);
    m_hover = NewInHeap<CFishHover>(kHeapGameResource, this);
    if (m_wanderer == nullptr || m_baitFish == nullptr || m_hover == nullptr) {
        DeleteBehaviours();
        return false;
    }
    m_wanderer->Start();
    m_baitFish->Start();
    m_hover->Start();
    return true;
}

void CFishEntity::DeleteBehaviours()
{
    if (m_hover != nullptr)
        m_hover->Stop();
    DeleteInHeap(m_hover);
    m_hover = nullptr;
    if (m_wanderer != nullptr)
        m_wanderer->Stop();
    DeleteInHeap(m_wanderer);
    m_wanderer = nullptr;
    if (m_baitFish != nullptr)
        m_baitFish->Stop();
    DeleteInHeap(m_baitFish);
    m_baitFish = nullptr;
}

void CFishEntity::Despawn()
{
    DeleteBehaviours();
    GetFishObjects().Delete(m_object);
    m_object = -1;
}

void CFishEntity::SetScale(float scale)
{
    m_wanderer->SetScale(scale);
    m_baitFish->SetScale(scale);
}

void CFishEntity::Update(float dt)
{
    if (!HasBehaviours())
        return;
    if (m_mode != m_requestedMode) {
        const CFishSwimmer& current =
            m_mode == kModeWander ? static_cast<const CFishSwimmer&>(*m_wanderer) : *m_baitFish;
        // A switch waits for phase 0, so a request can stay pending over many updates. The bait
        // fish receives m_target only at this switch.
        if (current.GetPhase() == 0) {
            m_mode = m_requestedMode;
            if (m_requestedMode == kModeWander) {
                m_wanderer->Start();
            } else if (m_requestedMode == kModeApproach) {
                m_baitFish->Start();
                m_baitFish->SetApproach(m_target);
            } else if (m_requestedMode == kModeLook) {
                m_baitFish->Start();
                m_baitFish->SetLook(m_target);
            }
        }
    }
    if (m_appear < kAppearFull) {
        ++m_appear;
        // At 195 the scale is 45 / 90 = 0.5, and at 240 it reaches 1. A fish spawned at 255 skips
        // this block and is not scaled here.
        SetScale(m_appear > kAppearHidden ? static_cast<float>(m_appear - kAppearHidden) / 90.0f : 0.0f);
    }
    switch (m_mode) {
    case kModeWander:
        m_wanderer->Update(dt);
        break;
    case kModeApproach:
    case kModeLook:
        m_baitFish->Update(dt);
        if (m_baitFish->GetState() == (m_mode == kModeApproach ? CFish::kApproachDone : CFish::kLookDone)) {
            m_mode = kModeWander;
            // Without this the old request would differ from the mode, and the next Update could
            // start the same approach or look again.
            m_requestedMode = kModeWander;
            m_wanderer->Start();
        }
        break;
    default:
        break;
    }
}

void CFishEntity::RequestApproach(const Vector4& bait)
{
    m_target = fishmath::Point(bait.x, bait.y, bait.z);
    m_requestedMode = kModeApproach;
    // Skips what is left of the hidden wait: a fish at 20 jumps to 150 and starts to grow on its
    // next Update, while one past 150 keeps its size.
    m_appear = std::max(m_appear, kAppearHidden);
}

void CFishEntity::RequestLook(const Vector4& bait)
{
    RequestApproach(bait);
    m_requestedMode = kModeLook;
}

void CFishEntity::Cancel()
{
    if (m_mode == kModeWander && m_requestedMode == kModeWander)
        return;
    // This does not wait for phase 0. The bait fish keeps its old state, which SetApproach or
    // SetLook overwrites when a later request is taken up.
    if (m_mode != kModeWander) {
        if (m_wanderer != nullptr)
            m_wanderer->Start();
        m_mode = kModeWander;
    }
    m_requestedMode = kModeWander;
}

void CFishEntity::SetMatrix(const Matrix44& matrix)
{
    m_matrix = matrix;
    if (m_object != -1)
        GetFishObjects().SetMatrix(m_object, matrix);
}

void CFishEntity::GetSchoolArea(Vector4* centre, float* radius) const
{
    // With a radius of 0, CFish::ChooseWaypoint draws a step of zero length.
    if (m_school == nullptr) {
        *centre = fishmath::Point(0.0f, m_swimHeight, 0.0f);
        *radius = 0.0f;
        return;
    }
    const Vector4& c = m_school->GetCentre();
    *centre = fishmath::Point(c.x, m_swimHeight, c.z);
    *radius = m_school->GetRadius();
}

void CFishEntity::ReportBite()
{
    if (g_fishingState != nullptr)
        g_fishingState->OnFishBite();
}

void CFishEntity::ReportLetGo()
{
    if (g_fishingState != nullptr)
        g_fishingState->OnFishLetGo();
}
