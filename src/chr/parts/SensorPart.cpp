/*
 * Keeps a capsule shape in a hit world at the position of a model node. AddSphere allocates the
 * shape and hands it to a sphere, which owns it from then on; it must run before RegisterAll,
 * which reaches only spheres that already exist. After that UpdateAll sweeps the shape to the
 * node's current place. Each sphere remembers which world accepted its shape, so its destructor
 * can remove it there before the release.
 */
#include "chr/parts/SensorPart.h"

#include "foundation/memory/HeapAlloc.h"
#include "graphics/GameModel.h"
#include "world/HitShape.h"
#include "world/HitWorld.h"

namespace {

constexpr int32_t kShapeGroup = 9;
constexpr int32_t kRegisteredGroup = 3;
constexpr int32_t kOnScreenBit = 0x80;

}  // namespace

CSensorSphere::~CSensorSphere()
{
    if (m_shape == nullptr)
        return;
    // The global may have become null since Register; then only the release is left.
    if (m_world == kMapHitWorld && g_mapHitWorld != nullptr)
        g_mapHitWorld->Remove(m_shape);
    else if (m_world == kHitWorld && g_hitWorld != nullptr)
        g_hitWorld->Remove(m_shape);
    ReleaseHitShape(m_shape);
}

Vector4 CSensorSphere::ComputeCentre() const
{
    if (m_model == nullptr)
        return Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    Matrix44 matrix = m_model->GetWorldMatrix();
    // A negative node means the model's own origin, and a failed node lookup falls back to it too.
    if (m_node >= 0) {
        Matrix44 node;
        if (m_model->GetDummyWorldMatrix(m_node, &node) != 0)
            matrix = node;
    }
    // Row 3 of the matrix holds the translation.
    return Vector4{matrix(3, 0), matrix(3, 1), matrix(3, 2), 1.0f};
}

void CSensorSphere::Register()
{
    // Once a world has the shape, further calls do nothing; after a refusal m_world is still
    // kNoWorld, so a later call tries again.
    if (m_shape == nullptr || m_world != kNoWorld)
        return;
    const Vector4 centre = ComputeCentre();
    // Both ends are the same point, so the capsule starts as a sphere.
    m_shape->SetSegment(centre, centre, 0, m_radius);
    // A full list refuses the shape; the sensor then simply meets nothing.
    if (g_mapHitWorld != nullptr) {
        if (g_mapHitWorld->AddDynamic(m_shape, kRegisteredGroup, kOnScreenBit))
            m_world = kMapHitWorld;
    } else if (g_hitWorld != nullptr) {
        if (g_hitWorld->Add(m_shape, kRegisteredGroup, kOnScreenBit))
            m_world = kHitWorld;
    }
    // Replaces the group and mask that AddSphere gave, even when no world took the shape.
    m_shape->group = kRegisteredGroup;
    m_shape->collideMask = kOnScreenBit;
}

void CSensorSphere::Update()
{
    if (m_shape != nullptr)
        m_shape->Sweep(ComputeCentre());
}

CSensorPart::~CSensorPart()
{
    for (int32_t i = 0; i < m_count; ++i)
        DeleteInHeap(m_spheres[i]);
    m_count = 0;
}

bool CSensorPart::AddSphere(int32_t node, float radius)
{
    if (m_count >= kCapacity)
        return false;
    CHitCapsule* shape = NewHitShape<CHitCapsule>();
    if (shape == nullptr)
        return false;
    shape->group = kShapeGroup;
    shape->enableMask = -1;
    shape->collideMask = -1;
    shape->ownerId = m_actorHandle;
    CSensorSphere* sphere = NewInHeap<CSensorSphere>(m_heap, shape, m_model, radius, node);
    if (sphere == nullptr) {
        // No sphere took ownership, so the shape must be released here or it would leak.
        ReleaseHitShape(shape);
        return false;
    }
    m_spheres[m_count++] = sphere;
    return true;
}

void CSensorPart::RegisterAll()
{
    for (int32_t i = 0; i < m_count; ++i)
        m_spheres[i]->Register();
}

void CSensorPart::UpdateAll(float)
{
    for (int32_t i = 0; i < m_count; ++i)
        m_spheres[i]->Update();
}

void CSensorPart::SetDisabledAll(bool off)
{
    for (int32_t i = 0; i < m_count; ++i)
        if (CHitCapsule* shape = m_spheres[i]->GetShape())
            shape->enableMask = off ? 0 : -1;
}

void CSensorPart::SetOnScreenAll(bool clear)
{
    for (int32_t i = 0; i < m_count; ++i)
        if (CHitCapsule* shape = m_spheres[i]->GetShape())
            shape->collideMask = clear ? (shape->collideMask & ~kOnScreenBit) : (shape->collideMask | kOnScreenBit);
}

// Reads the point stored in the shape, not the model, so the result is as old as the last Register
// or Update.
void CSensorPart::GetCentre(int32_t index, Vector4* out) const
{
    if (out == nullptr)
        return;
    const CSensorSphere* sphere = GetSphere(index);
    const CHitCapsule* shape = sphere != nullptr ? sphere->GetShape() : nullptr;
    *out = shape != nullptr ? shape->pointA : Vector4{0.0f, 0.0f, 0.0f, 1.0f};
}
