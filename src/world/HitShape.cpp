/*
 * Holds the geometry of a sphere that may have moved and collects what tests against it find. The
 * capsule setters store their input and then call Update, which derives the boxes, direction,
 * length and moved flag from pointA, pointB and radiusVec. The 2D capsule flattens each point to z
 * 0 and reuses the same setters. A result gathers pairs and ids without duplicates up to fixed
 * limits, and Merge folds one result into another.
 */
#include "world/HitShape.h"

#include "foundation/memory/HeapAlloc.h"
#include "resource/HitMath.h"

// A shape that keeps this default fails CHitQuadNode::Contains, so a quad tree files it in the
// root's own list.
bool CHitShape::GetBounds(Vector4*, Vector4*) const { return false; }

bool HitGroupsCollide(const CHitShape& a, const CHitShape& b)
{
    uint32_t aTakes = static_cast<uint32_t>(a.enableMask & a.collideMask);
    uint32_t bTakes = static_cast<uint32_t>(b.enableMask & b.collideMask);
    // With a in group 0 and b in group 9, a's combined mask needs bit 0x200 and b's needs bit 0x1;
    // one side alone is not enough. The & 31 keeps the shift count valid, so groups 32 apart share
    // a bit.
    return (aTakes & (1u << (b.group & 31))) != 0 && (bTakes & (1u << (a.group & 31))) != 0;
}

bool CHitCapsule::GetBounds(Vector4* min, Vector4* max) const
{
    *min = sphereMin;
    *max = sphereMax;
    return true;
}

void CHitCapsule::SetSphere(const Vector4& point, uint32_t queryFlags, float radius)
{
    pointA = HitVec(point.x, point.y, point.z);
    pointB = pointA;
    radiusVec = Vector4{radius, radius, radius, 0.0f};
    baseRadius = radius;
    altRadius = 0.0f;
    length = 0.0f;
    flags = queryFlags;
    Update();
}

void CHitCapsule::SetSegment(const Vector4& a, const Vector4& b, uint32_t queryFlags, float radius)
{
    pointA = HitVec(a.x, a.y, a.z);
    pointB = HitVec(b.x, b.y, b.z);
    radiusVec = Vector4{radius, radius, radius, 0.0f};
    baseRadius = radius;
    altRadius = 0.0f;
    flags = queryFlags;
    Update();
}

void CHitCapsule::SetStart(const Vector4& point)
{
    pointA = HitVec(point.x, point.y, point.z);
    Update();
}

void CHitCapsule::SetEnd(const Vector4& point)
{
    pointB = HitVec(point.x, point.y, point.z);
    Update();
}

void CHitCapsule::Sweep(const Vector4& point)
{
    // The old A has to be saved before the next line overwrites it.
    pointB = pointA;
    pointA = HitVec(point.x, point.y, point.z);
    Update();
}

// Must run after a change to pointA, pointB or radiusVec. The steps depend on each other: the
// swept box extends the sphere box, length needs delta, and direction needs length.
void CHitCapsule::Update()
{
    sphereMin = HitSub(pointA, radiusVec);
    sphereMax = HitAdd(pointA, radiusVec);
    delta = HitSub(pointA, pointB);
    delta.w = 0.0f;
    sweptMin = HitMin(sphereMin, HitSub(pointB, radiusVec));
    sweptMax = HitMax(sphereMax, HitAdd(pointB, radiusVec));
    length = HitLength(delta);
    // A capsule at rest gets a zero direction instead of a division by zero.
    direction = length == 0.0f ? HitVec(0, 0, 0) : HitScale(delta, 1.0f / length);
    radiusSq = radiusVec.x * radiusVec.x;
    // Replaces whatever SetMoved left, so after SetMoved(false) a later setter marks the capsule
    // as moved again while A and B still differ.
    moved = length > 0.0f ? 1 : 0;
}

void CHitCapsule::UseBaseRadius()
{
    radiusVec = Vector4{baseRadius, baseRadius, baseRadius, 0.0f};
    Update();
}

void CHitCapsule::UseAltRadius()
{
    radiusVec = Vector4{altRadius, altRadius, altRadius, 0.0f};
    Update();
}

namespace {
Vector4 Flatten(const Vector4& p) { return HitVec(p.x, p.y, 0.0f); }
}  // namespace

void CHitCapsule2D::SetSphere(const Vector4& point, uint32_t queryFlags, float radius)
{
    CHitCapsule::SetSphere(Flatten(point), queryFlags, radius);
}

void CHitCapsule2D::SetSegment(const Vector4& a, const Vector4& b, uint32_t queryFlags, float radius)
{
    CHitCapsule::SetSegment(Flatten(a), Flatten(b), queryFlags, radius);
}

void CHitCapsule2D::SetStart(const Vector4& point) { CHitCapsule::SetStart(Flatten(point)); }
void CHitCapsule2D::SetEnd(const Vector4& point) { CHitCapsule::SetEnd(Flatten(point)); }
void CHitCapsule2D::Sweep(const Vector4& point) { CHitCapsule::Sweep(Flatten(point)); }

void ReleaseHitShape(CHitShape* shape) { FreeToOwnerHeap(shape); }

CHitResult::CHitResult() { Clear(); }

void CHitResult::Clear()
{
    for (HitPair& pair : pairs)
        pair = HitPair{};
    pairCount = 0;
    for (int32_t& id : ids)
        id = -1;
    idCount = 0;
    hit = 0;
    push = pushDir = normal = HitVec(0, 0, 0);
    lastAttribute = 0;
}

bool CHitResult::AddPair(int32_t key, int32_t partId, int32_t attribute)
{
    for (int32_t i = 0; i < pairCount; ++i)
        if (pairs[i].key == key && pairs[i].partId == partId && pairs[i].attribute == attribute)
            return false;
    // False covers both a duplicate and a full list, so a caller cannot tell the two apart.
    if (pairCount >= kMaxPairs)
        return false;
    pairs[pairCount++] = HitPair{static_cast<int16_t>(partId), static_cast<int16_t>(key), attribute};
    return true;
}

bool CHitResult::AddId(int32_t id)
{
    for (int32_t i = 0; i < idCount; ++i)
        if (ids[i] == id)
            return false;
    if (idCount >= kMaxIds)
        return false;
    ids[idCount++] = id;
    return true;
}

const HitPair* CHitResult::GetPair(int32_t index) const
{
    if (index < 0 || index >= pairCount)
        return nullptr;
    return &pairs[index];
}

void CHitResult::SetPush(const Vector4& newPush, const Vector4& newNormal)
{
    push = HitVec(newPush.x, newPush.y, newPush.z);
    hit = HitIsZero(push) ? 0 : 1;
    if (hit != 0) {
        pushDir = NormalizeOrKeep(push);
        normal = HitVec(newNormal.x, newNormal.y, newNormal.z);
    } else {
        pushDir = normal = HitVec(0, 0, 0);
    }
}

void CHitResult::SetUp(uint8_t newHit)
{
    // The push is set even when newHit is 0, unlike SetPush, which ties hit to the push.
    push = pushDir = normal = HitVec(0, 1, 0);
    hit = newHit;
}

void CHitResult::Merge(const CHitResult& source)
{
    CHitAxisPush axes[3];
    const Vector4* inputs[] = {&push, &source.push};
    // Pushes the same way are not added up: x of 3 and 2 gives 3, while 3 and -1 gives 2. The push
    // merged so far enters as one value, so the order of merges can change the sum.
    for (const Vector4* p : inputs) {
        axes[0].Add(p->x);
        axes[2].Add(p->z);
        axes[1].Add(p->y);
    }
    Vector4 combined = HitVec(axes[0].Sum(), axes[1].Sum(), axes[2].Sum());
    // The normal becomes the direction of the combined push; the normals of both inputs are
    // dropped.
    SetPush(combined, NormalizeOrKeep(combined));
    for (int32_t i = 0; i < source.idCount; ++i)
        if (source.ids[i] != -1)
            AddId(source.ids[i]);
    for (int32_t i = 0; i < source.pairCount; ++i)
        AddPair(source.pairs[i].key, source.pairs[i].partId, source.pairs[i].attribute);
}
