/*
 * Registers collision shapes and finds those that a moving capsule or an area meets. CMapHitWorld
 * keeps two lists and, once built, files the same shapes in two quad trees; a query goes down a
 * tree, runs PairTest on the shapes of the nodes it enters and merges the hits into one result.
 * CHitWorld has no trees and walks its lists. The m_hasShapes flags let a walk skip empty
 * branches, so a change to one node's list must also be carried to the flags of its ancestors.
 * Area tests pass the shapes they touch to a handler and build no push-out for the caller.
 */
#include "world/HitWorld.h"

#include "foundation/memory/HeapAlloc.h"
#include "world/CollisionServices.h"
#include "resource/HitMath.h"
#include "world/HitModelShape.h"
#include "world/HitQuery.h"
#include "world/HitShape.h"

#include <cmath>
#include <cstdio>
#include <cstring>

CMapHitWorld* g_mapHitWorld = nullptr;
CHitWorld* g_hitWorld = nullptr;

CHitQuadNode::~CHitQuadNode()
{
    for (CHitQuadNode*& child : m_children) {
        DeleteInHeap(child);
        child = nullptr;
    }
}

bool CHitQuadNode::Build(int32_t xCount, int32_t zCount, const Vector4& min, const Vector4& max)
{
    Vector4 half = HitScale(HitSub(max, min), 0.5f);
    Vector4 centre = HitAdd(min, half);
    // Growing each box about its centre makes neighbouring children overlap, so a small shape on
    // the dividing line can still fit in one of them. A side of 0 to 100 becomes -5 to 105; its
    // low half, -5 to 50, then grows to -7.75 to 52.75 in the child.
    m_boxMin = HitSub(centre, HitScale(half, 1.1f));
    m_boxMax = HitAdd(centre, HitScale(half, 1.1f));
    int32_t first = 0, last = -1, childX = 1, childZ = 1;
    if (xCount >= 2 && zCount >= 2) {
        // Halving the counts ends the recursion: 4 by 4 makes four children of 2 by 2, each with
        // four leaves of 1 by 1. For a leaf, last stays -1 and the loop below does not run.
        first = 0, last = 3, childX = xCount / 2, childZ = zCount / 2;
    } else if (xCount > 1) {
        first = 0, last = 1, childX = xCount / 2;
    } else if (zCount > 1) {
        first = 2, last = 3, childZ = zCount / 2;
    }
    for (int32_t i = first; i <= last; ++i) {
        if (m_children[i] != nullptr)
            continue;
        m_children[i] = NewInHeap<CHitQuadNode>(kHeapGameResource, this);
        // Children made so far stay attached on failure and are freed by this node's destructor.
        if (m_children[i] == nullptr)
            return false;
        Vector4 lo, hi;
        ChildBounds(i, &lo, &hi);
        if (!m_children[i]->Build(childX, childZ, lo, hi))
            return false;
    }
    return true;
}

void CHitQuadNode::ChildBounds(int32_t i, Vector4* min, Vector4* max) const
{
    Vector4 mid = HitScale(HitAdd(m_boxMin, m_boxMax), 0.5f);
    // Bit 1 of the index picks the half in x and bit 0 the half in z, so child 2 is high x and low
    // z. The height is not split.
    bool highX = i >= 2;
    bool highZ = (i & 1) != 0;
    *min = HitVec(highX ? mid.x : m_boxMin.x, m_boxMin.y, highZ ? mid.z : m_boxMin.z);
    *max = HitVec(highX ? m_boxMax.x : mid.x, m_boxMax.y, highZ ? m_boxMax.z : mid.z);
}

bool CHitQuadNode::Contains(const CHitShape& shape) const
{
    Vector4 min, max;
    if (!shape.GetBounds(&min, &max))
        return false;
    // The whole box must lie inside in x and z, edges included. Height is not compared, because
    // the tree divides only the ground plane.
    return min.x >= m_boxMin.x && max.x <= m_boxMax.x && min.z >= m_boxMin.z && max.z <= m_boxMax.z;
}

bool CHitQuadNode::Overlaps(const CHitShape& shape) const
{
    Vector4 min, max;
    if (!shape.GetBounds(&min, &max))
        return false;
    auto inX = [this](float v) { return v >= m_boxMin.x && v <= m_boxMax.x; };
    auto inZ = [this](float v) { return v >= m_boxMin.z && v <= m_boxMax.z; };
    return (inX(min.x) || inX(max.x)) && (inZ(min.z) || inZ(max.z));
}

bool CHitQuadNode::Append(CHitShape* shape)
{
    if (m_count >= m_capacity) {
        // The capacity runs 0, 1, 2, 3, 4, 6, 8, 11. From 0 the formula gives 0 again, so the
        // check below forces growth by at least one.
        uint32_t grown = m_capacity + (m_capacity + 2) / 3;
        if (grown < m_capacity + 1)
            grown = m_capacity + 1;
        uint32_t bytes = grown * static_cast<uint32_t>(sizeof(CHitShape*));
        void* block = AllocFromHeap(bytes, kHeapGameResource);
        if (block == nullptr)
            return false;
        // The copy has to come before Attach, which frees the block that m_shapes still points to.
        if (m_count > 0)
            std::memcpy(block, m_shapes, m_count * sizeof(CHitShape*));
        // Frees the old list and takes the new one.
        m_storage.Attach(block, bytes, true);
        m_shapes = static_cast<CHitShape**>(block);
        m_capacity = grown;
    }
    m_shapes[m_count++] = shape;
    m_hasShapes = 1;
    return true;
}

// Closes the gap and keeps the order of the rest. The index must be below m_count. The capacity
// stays, which Relocate relies on to put a shape back without an allocation.
void CHitQuadNode::EraseAt(uint32_t index)
{
    for (uint32_t i = index + 1; i < m_count; ++i)
        m_shapes[i - 1] = m_shapes[i];
    --m_count;
}

int32_t CHitQuadNode::IndexOf(const CHitShape* shape) const
{
    for (uint32_t i = 0; i < m_count; ++i)
        if (m_shapes[i] == shape)
            return static_cast<int32_t>(i);
    return -1;
}

// Looks one level down and takes the children's flags as they are, so after a change it has to run
// from the changed node up towards the root.
void CHitQuadNode::RecomputeFlag()
{
    bool any = m_count > 0;
    for (CHitQuadNode* child : m_children)
        any = any || (child != nullptr && child->m_hasShapes != 0);
    m_hasShapes = any ? 1 : 0;
}

CHitQuadNode* CHitQuadNode::Root()
{
    CHitQuadNode* node = this;
    while (node->m_parent != nullptr)
        node = node->m_parent;
    return node;
}

// Files the shape in the deepest node whose box holds it, trying the children in index order, so
// where boxes overlap the lower index wins. If no child takes it, this node keeps it. The root
// also keeps shapes that lie outside its box or have none, so there only a failed list growth
// gives false.
bool CHitQuadNode::Insert(CHitShape* shape)
{
    if (Contains(*shape)) {
        for (CHitQuadNode* child : m_children)
            if (child != nullptr && child->Insert(shape)) {
                // Set on the way back up, so that the nodes above the shape are not skipped by
                // Query.
                m_hasShapes = 1;
                return true;
            }
    } else if (m_parent != nullptr) {
        return false;
    }
    return Append(shape);
}

// Searches by pointer and not by box, so a shape is found even if it has moved since it was filed.
// The search stops at the first match, and each node visited refreshes its flag after its children
// have done so.
bool CHitQuadNode::Remove(CHitShape* shape)
{
    bool removed = false;
    for (CHitQuadNode* child : m_children)
        if (child != nullptr && child->Remove(shape)) {
            removed = true;
            break;
        }
    if (!removed) {
        int32_t index = IndexOf(shape);
        if (index >= 0) {
            EraseAt(static_cast<uint32_t>(index));
            removed = true;
        }
    }
    RecomputeFlag();
    return removed;
}

bool CHitQuadNode::Query(const CHitCapsule& mover, CHitResult* result)
{
    if (m_hasShapes != 1 || !Overlaps(mover))
        return false;
    bool any = false;
    for (CHitQuadNode* child : m_children)
        if (child != nullptr && child->Query(mover, result))
            any = true;
    for (uint32_t i = 0; i < m_count; ++i) {
        CHitShape* shape = m_shapes[i];
        if (shape == nullptr)
            continue;
        // A fresh result for each shape keeps one pair's contacts apart from the next; Merge then
        // combines the pushes axis by axis.
        CHitResult local;
        if (CMapHitWorld::PairTest(&mover, shape, &local)) {
            result->Merge(local);
            any = true;
        }
    }
    return any;
}

// Rebuilds the flags of the whole subtree, children first. Nodes start with the flag set, so empty
// ones are not skipped until this has run.
bool CHitQuadNode::RefreshFlags()
{
    bool any = m_count > 0;
    for (CHitQuadNode* child : m_children)
        if (child != nullptr && child->RefreshFlags())
            any = true;
    m_hasShapes = any ? 1 : 0;
    return any;
}

void CHitQuadNode::Relocate(CHitShape* shape)
{
    if (m_hasShapes != 1 || shape == nullptr || !shape->IsMoved())
        return;
    int32_t index = IndexOf(shape);
    if (index < 0) {
        // Once one child has moved the shape and cleared its moved flag, the calls on the
        // remaining children return at once, even if the shape now lies in one of them.
        for (CHitQuadNode* child : m_children)
            if (child != nullptr)
                child->Relocate(shape);
        return;
    }
    // The shape leaves this list before the insert from the root, otherwise it could end up listed
    // twice.
    EraseAt(static_cast<uint32_t>(index));
    shape->SetMoved(false);
    // Recompute up the path: this node may have lost its last shape.
    for (CHitQuadNode* node = this; node != nullptr; node = node->m_parent)
        node->RecomputeFlag();
    if (!Root()->Insert(shape)) {
        // Only a list growth can fail; the shape goes back where it was,
        // whose list has room again.
        Append(shape);
        // Append has set this node's flag, but the climb above may have cleared the ancestors'
        // flags, which would hide the shape from Query.
        for (CHitQuadNode* node = m_parent; node != nullptr; node = node->m_parent)
            node->m_hasShapes = 1;
    }
}

CMapHitWorld::~CMapHitWorld()
{
    DeleteInHeap(m_staticTree);
    DeleteInHeap(m_dynamicTree);
}

void CMapHitWorld::Create()
{
    if (g_mapHitWorld == nullptr)
        g_mapHitWorld = NewInHeap<CMapHitWorld>(kHeapGameResource);
}

void CMapHitWorld::Destroy()
{
    DeleteInHeap(g_mapHitWorld);
    g_mapHitWorld = nullptr;
}

bool CMapHitWorld::Add(CHitShapeList& list, CHitQuadNode* tree, CHitShape* shape)
{
    if (!list.PushBack(shape))
        return false;
    // Before Build there is no tree and the shape goes into the list alone; Build files it later.
    if (tree != nullptr && !tree->Insert(shape)) {
        // The shape was just pushed, so it is the last entry, and removing it restores the list.
        list.EraseAt(list.Count() - 1);
        std::fprintf(stderr, "collision: no room to file a shape in the quad tree\n");
        return false;
    }
    return true;
}

bool CMapHitWorld::AddStatic(CHitShape* shape, int32_t group, int32_t collideMask, int32_t ownerId)
{
    // Tested before the fields are written, so a shape refused here keeps its old group, mask and
    // owner.
    if (shape == nullptr || m_staticShapes.IsFull())
        return false;
    shape->group = group;
    shape->collideMask = collideMask;
    shape->ownerId = ownerId;
    return Add(m_staticShapes, m_staticTree, shape);
}

bool CMapHitWorld::AddDynamic(CHitShape* shape, int32_t group, int32_t collideMask)
{
    if (shape == nullptr || m_dynamicShapes.IsFull())
        return false;
    shape->group = group;
    shape->collideMask = collideMask;
    return Add(m_dynamicShapes, m_dynamicTree, shape);
}

bool CMapHitWorld::Remove(CHitShape* shape)
{
    // The caller does not say which kind the shape is, so both trees and both lists are searched.
    // The return value depends on the lists alone, which also hold shapes added before Build.
    if (m_dynamicTree != nullptr)
        m_dynamicTree->Remove(shape);
    if (m_staticTree != nullptr)
        m_staticTree->Remove(shape);
    int32_t dynamicIndex = m_dynamicShapes.IndexOf(shape);
    if (dynamicIndex >= 0)
        m_dynamicShapes.EraseAt(static_cast<uint32_t>(dynamicIndex));
    int32_t staticIndex = m_staticShapes.IndexOf(shape);
    if (staticIndex >= 0)
        m_staticShapes.EraseAt(static_cast<uint32_t>(staticIndex));
    return staticIndex >= 0 || dynamicIndex >= 0;
}

// Only the dynamic tree is updated; a shape that is not in it stays where it is. The return value
// is 0 in each case.
int32_t CMapHitWorld::Relocate(CHitShape* shape)
{
    if (shape != nullptr && m_dynamicTree != nullptr && shape->IsMoved())
        m_dynamicTree->Relocate(shape);
    return 0;
}

bool CMapHitWorld::Test(CHitQuadNode* tree, const CHitShape* shape, CHitResult* result)
{
    if (shape == nullptr || tree == nullptr || shape->GetKind() != kHitKindCapsule)
        return false;
    // The query fills a local result, so the caller's result changes only on a hit and keeps what
    // earlier tests merged into it.
    CHitResult local;
    if (!tree->Query(*static_cast<const CHitCapsule*>(shape), &local))
        return false;
    result->Merge(local);
    return true;
}

bool CMapHitWorld::TestDynamic(const CHitShape* shape, CHitResult* result)
{
    return Test(m_dynamicTree, shape, result);
}

bool CMapHitWorld::TestShape(const CHitShape* shape, CHitResult* result) { return Test(m_staticTree, shape, result); }

void CMapHitWorld::TestAreaDynamic(const CHitShape* areaShape, IHitAreaHandler* area)
{
    if (areaShape == nullptr || area == nullptr)
        return;
    // Walks the list and not the tree, so it works before Build too. ApplyHit runs inside this
    // walk, so a handler that adds or removes dynamic shapes changes the list being walked.
    for (CHitShape* shape : m_dynamicShapes) {
        if (shape == areaShape || !area->CanHit(*shape))
            continue;
        CHitResult local;
        if (PairTest(areaShape, shape, &local))
            area->ApplyHit(*shape);
    }
}

bool CMapHitWorld::PairTest(const CHitShape* mover, CHitShape* target, CHitResult* result)
{
    // Only capsules move; a model shape as mover has nothing to sweep.
    if (mover == nullptr || target == nullptr || mover == target || mover->GetKind() != kHitKindCapsule ||
        !HitGroupsCollide(*mover, *target))
        return false;
    const CHitCapsule& capsule = *static_cast<const CHitCapsule*>(mover);
    // The kind decides the cast, so a shape class must report the kind that matches its real type.
    // Other kinds count as no hit.
    switch (target->GetKind()) {
    case kHitKindCapsule:
        return CHitSphereQuery(capsule, result, static_cast<CHitCapsule*>(target)).Run();
    case kHitKindModel:
        return CHitMeshQuery(capsule, result, static_cast<CHitModelShape*>(target)).Run();
    default:
        return false;
    }
}

bool CMapHitWorld::Build(int32_t xCount, int32_t zCount)
{
    // The limits start reversed so that the first box replaces both: x from -10 to 40 gives min
    // -10 and max 40. This holds for coordinates between -2048 and 2048.
    Vector4 min = HitVec(2048, 2048, 2048);
    Vector4 max = HitVec(-2048, -2048, -2048);
    for (CHitShape* shape : m_staticShapes) {
        Vector4 lo, hi;
        if (shape->GetBounds(&lo, &hi)) {
            min = HitMin(min, lo);
            max = HitMax(max, hi);
        }
    }
    // Both trees get the box of the static shapes. A dynamic shape outside it is kept in the
    // root's list.
    for (CHitQuadNode** tree : {&m_staticTree, &m_dynamicTree}) {
        if (*tree != nullptr)
            continue;
        *tree = NewInHeap<CHitQuadNode>(kHeapGameResource, nullptr);
        if (*tree == nullptr || !(*tree)->Build(xCount, zCount, min, max)) {
            std::fprintf(stderr, "collision: no room for the quad trees\n");
            return false;
        }
    }
    bool filed = true;
    // Insert stands before && so that the remaining shapes are still filed after one has failed.
    for (CHitShape* shape : m_staticShapes)
        filed = m_staticTree->Insert(shape) && filed;
    // Clears the flag that empty nodes were created with, so queries can skip them.
    m_staticTree->RefreshFlags();
    for (CHitShape* shape : m_dynamicShapes)
        filed = m_dynamicTree->Insert(shape) && filed;
    m_dynamicTree->RefreshFlags();
    if (!filed)
        std::fprintf(stderr, "collision: no room to file every shape in the quad trees\n");
    return filed;
}

void CHitWorld::Create()
{
    if (g_hitWorld == nullptr)
        g_hitWorld = NewInHeap<CHitWorld>(kHeapGameResource);
}

void CHitWorld::Destroy()
{
    DeleteInHeap(g_hitWorld);
    g_hitWorld = nullptr;
}

void CreateQuestCollisionWorld() { CHitWorld::Create(); }

void DestroyQuestCollisionWorld() { CHitWorld::Destroy(); }

bool CHitWorld::Add(CHitShape* shape, int32_t group, int32_t collideMask)
{
    if (shape == nullptr)
        return false;
    CHitShapeList& list = group == 0 ? m_dynamicShapes : m_staticShapes;
    // Tested before the fields are written, so a full list leaves the shape unchanged.
    if (list.IsFull())
        return false;
    shape->group = group;
    shape->collideMask = collideMask;
    return list.PushBack(shape);
}

bool CHitWorld::Remove(CHitShape* shape)
{
    for (CHitShapeList* list : {&m_dynamicShapes, &m_staticShapes}) {
        int32_t index = list->IndexOf(shape);
        if (index >= 0) {
            list->EraseAt(static_cast<uint32_t>(index));
            return true;
        }
    }
    return false;
}

namespace {
// Turns null and other kinds into null, so callers need one check before using capsule fields.
const CHitCapsule* AsCapsule(const CHitShape* shape)
{
    return shape != nullptr && shape->GetKind() == kHitKindCapsule ? static_cast<const CHitCapsule*>(shape) : nullptr;
}
}  // namespace

// Tests capsules of the dynamic list against the mover and merges each hit into the result, which
// stays untouched when nothing is hit.
bool CHitWorld::TestBodies(const CHitShape* mover, CHitResult* result)
{
    const CHitCapsule* capsule = AsCapsule(mover);
    if (capsule == nullptr)
        return false;
    bool any = false;
    for (CHitShape* shape : m_dynamicShapes) {
        if (shape == mover || shape->GetKind() != kHitKindCapsule || !HitGroupsCollide(*mover, *shape))
            continue;
        CHitResult local;
        if (CHitSphereQuery(*capsule, &local, static_cast<CHitCapsule*>(shape)).Run()) {
            result->Merge(local);
            any = true;
        }
    }
    return any;
}

// Hands each hit to the handler with its own result instead of merging them. The filter is asked
// before the group masks, so it also sees shapes that the masks then reject.
void CHitWorld::ForEachBodyHit(const CHitShape* mover, IRaceBodyHandler* race)
{
    const CHitCapsule* capsule = AsCapsule(mover);
    if (capsule == nullptr || race == nullptr)
        return;
    for (CHitShape* shape : m_dynamicShapes) {
        if (shape == mover || shape->GetKind() != kHitKindCapsule || !race->RaceBodyFilter(*shape) ||
            !HitGroupsCollide(*mover, *shape))
            continue;
        CHitResult local;
        if (CHitSphereQuery(*capsule, &local, static_cast<CHitCapsule*>(shape)).Run())
            race->RaceBodyHit(*shape, local);
    }
}

// The group masks are not consulted here; CanHit decides which shapes count, and it is asked
// before the distance is computed.
void CHitWorld::TestArea(const CHitShapeList& list, const CHitShape* areaShape, IHitAreaHandler* area)
{
    const CHitCapsule* areaCapsule = AsCapsule(areaShape);
    if (areaCapsule == nullptr || area == nullptr)
        return;
    for (CHitShape* shape : list) {
        const CHitCapsule* capsule = AsCapsule(shape);
        if (capsule != nullptr && area->CanHit(*shape) && ShapesTouch(*areaCapsule, *capsule))
            area->ApplyHit(*shape);
    }
}

void CHitWorld::TestAreaDynamic(const CHitShape* areaShape, IHitAreaHandler* area)
{
    TestArea(m_dynamicShapes, areaShape, area);
}

void CHitWorld::TestAreaRace(const CHitShape* areaShape, IHitAreaHandler* raceArea)
{
    // Searches the same list as TestAreaDynamic; the difference lies in the handler passed in.
    TestArea(m_dynamicShapes, areaShape, raceArea);
}

void CHitWorld::TestAreaStatic(const CHitShape* areaShape, IHitAreaHandler* area)
{
    const CHitCapsule* areaCapsule = AsCapsule(areaShape);
    ICollisionCharacters* characters = GetCollisionCharacters();
    if (areaCapsule == nullptr || area == nullptr || characters == nullptr)
        return;
    for (CHitShape* shape : m_staticShapes) {
        uint32_t kindFlags = 0;
        const CHitCapsule* capsule = AsCapsule(shape);
        // A shape whose owner is not found is skipped, so ownerId has to be set for a static shape
        // to be reached here. Add does not set it.
        if (capsule == nullptr || !characters->FindCharacterKindFlags(shape->ownerId, &kindFlags) ||
            (kindFlags & 0x800) == 0)
            continue;
        if (area->CanHit(*shape) && ShapesTouch(*areaCapsule, *capsule))
            area->ApplyHit(*shape);
    }
}

// Projects q onto the segment and measures from the nearest point. With start at 0, dir (4, 0, 0)
// and q (1, 2, 0), t is 4 and dd is 16, so a quarter of dir is subtracted and the result is 4.
float SweptPointDistanceSq(const Vector4& q, const Vector4& start, const Vector4& dir)
{
    Vector4 w = HitSub(q, start);
    float t = HitDot(w, dir);
    // At t of 0 or less the start is nearest and w already holds that gap. A zero dir also ends
    // here, so the division by dd is not reached.
    if (t > 0.0f) {
        float dd = HitDot(dir, dir);
        w = t < dd ? HitSub(w, HitScale(dir, t / dd)) : HitSub(w, dir);
    }
    return HitDot(w, w);
}

// Finds the nearest pair of points as fractions s and t of the two segments. A segment with a
// squared length of at most 1e-12 counts as a point, which keeps a and c from dividing by almost
// zero.
float SegmentSegmentDistanceSq(const Vector4& p0, const Vector4& d0, const Vector4& p1, const Vector4& d1)
{
    Vector4 r = HitSub(p0, p1);
    float a = HitDot(d0, d0);
    float b = HitDot(d0, d1);
    float c = HitDot(d1, d1);
    float d = HitDot(d0, r);
    float e = HitDot(d1, r);
    auto clamp01 = [](float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); };
    float s = 0.0f, t = 0.0f;
    float denom = a * c - b * b;
    if (a <= 1e-12f && c <= 1e-12f) {
        s = t = 0.0f;
    } else if (a <= 1e-12f) {
        t = clamp01(e / c);
    } else if (c <= 1e-12f) {
        s = clamp01(-d / a);
    } else {
        // Parallel segments make denom nearly 0. Any s would then do as a start, so 0 is taken and
        // t is fitted to it.
        s = std::fabs(denom) < 1e-6f ? 0.0f : clamp01((b * e - c * d) / denom);
        t = (b * s + e) / c;
        // Clamping t moves the point on the second segment, so s has to be worked out again for
        // that end. For p0 at 0, d0 (2, 0, 0), p1 (3, 1, 0) and d1 (0, 2, 0), s is cut to 1 and t
        // goes from -0.5 to 0; the gap (-1, -1, 0) gives 2.
        if (t < 0.0f) {
            t = 0.0f;
            s = clamp01(-d / a);
        } else if (t > 1.0f) {
            t = 1.0f;
            s = clamp01((b - d) / a);
        }
    }
    Vector4 gap = HitSub(HitAdd(p0, HitScale(d0, s)), HitAdd(p1, HitScale(d1, t)));
    return std::fabs(HitDot(gap, gap));
}

bool ShapesTouch(const CHitCapsule& a, const CHitCapsule& b)
{
    float dSq;
    if (a.IsMoved() && b.IsMoved())
        dSq = SegmentSegmentDistanceSq(a.pointA, a.delta, b.pointA, b.delta);
    else if (a.IsMoved())
        dSq = SweptPointDistanceSq(b.pointA, a.pointA, a.delta);
    else if (b.IsMoved())
        dSq = SweptPointDistanceSq(a.pointA, b.pointA, b.delta);
    else
        dSq = HitLengthSq(HitSub(a.pointA, b.pointA));
    // Comparing squares saves a square root. Radii 1 and 2 need a squared distance below 9; at
    // exactly 9 the shapes do not count as touching.
    float reach = a.GetRadius() + b.GetRadius();
    return dSq < reach * reach;
}
