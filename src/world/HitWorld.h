#pragma once

#include "foundation/memory/HeapBuffer.h"
#include "foundation/memory/FixedVector.h"
#include "graphics/MathTypes.h"

#include <cstdint>

class CHitShape;
class CHitCapsule;
class CHitResult;
class IHitAreaHandler;
class IRaceBodyHandler;

constexpr uint32_t kHitWorldListSize = 64;
using CHitShapeList = CInlineFixedVector<CHitShape*, kHitWorldListSize>;

// One node of a quad tree over the ground plane (x, z). Its shape list grows
// from the game-resource heap by a third when full; a growth the heap cannot
// give fails the insert and leaves the list as it was.
class CHitQuadNode
{
public:
    explicit CHitQuadNode(CHitQuadNode* parent) : m_parent(parent) {}
    CHitQuadNode(const CHitQuadNode&) = delete;
    CHitQuadNode& operator=(const CHitQuadNode&) = delete;
    // Deletes the children first.
    ~CHitQuadNode();

    // This node's box is the given one widened by a tenth in every axis; the
    // children split it by the counts. False when a child cannot be had.
    bool Build(int32_t xCount, int32_t zCount, const Vector4& min, const Vector4& max);
    bool Insert(CHitShape* shape);
    bool Remove(CHitShape* shape);
    bool Query(const CHitCapsule& mover, CHitResult* result);
    bool RefreshFlags();
    // Re-files a moved shape from the root and clears its moved flag.
    void Relocate(CHitShape* shape);

    bool Contains(const CHitShape& shape) const;
    bool Overlaps(const CHitShape& shape) const;

    const Vector4& GetBoxMin() const { return m_boxMin; }
    const Vector4& GetBoxMax() const { return m_boxMax; }
    CHitQuadNode* GetChild(int32_t i) const { return m_children[i]; }
    uint32_t GetShapeCount() const { return m_count; }
    CHitShape* GetShape(uint32_t i) const { return m_shapes[i]; }
    bool HasShapes() const { return m_hasShapes != 0; }

private:
    void ChildBounds(int32_t i, Vector4* min, Vector4* max) const;
    bool Append(CHitShape* shape);
    void EraseAt(uint32_t index);
    int32_t IndexOf(const CHitShape* shape) const;
    void RecomputeFlag();
    CHitQuadNode* Root();

    Vector4 m_boxMin{0, 0, 0, 1};
    Vector4 m_boxMax{0, 0, 0, 1};
    CGameResourceHeapBuffer m_storage;
    CHitShape** m_shapes = nullptr;
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
    CHitQuadNode* m_children[4] = {};
    uint8_t m_hasShapes = 1;
    CHitQuadNode* m_parent;
};

// The collision world of the map area: dynamic shapes (bodies) and static
// shapes (hit models of map parts and objects), each in a quad tree once
// built. Shapes are not owned; owners remove them before freeing them.
class CMapHitWorld
{
public:
    CMapHitWorld() = default;
    CMapHitWorld(const CMapHitWorld&) = delete;
    CMapHitWorld& operator=(const CMapHitWorld&) = delete;
    ~CMapHitWorld();

    // g_mapHitWorld on the game-resource heap (null when it has no room).
    static void Create();
    static void Destroy();

    // False when the list is full or the tree cannot file the shape; the
    // shape is then not registered.
    bool AddStatic(CHitShape* shape, int32_t group, int32_t collideMask, int32_t ownerId);
    bool AddDynamic(CHitShape* shape, int32_t group, int32_t collideMask);
    bool Remove(CHitShape* shape);
    int32_t Relocate(CHitShape* shape);
    // False, and the result untouched, before Build or when nothing is hit.
    bool TestDynamic(const CHitShape* shape, CHitResult* result);
    bool TestShape(const CHitShape* shape, CHitResult* result);
    void TestAreaDynamic(const CHitShape* areaShape, IHitAreaHandler* area);
    static bool PairTest(const CHitShape* mover, CHitShape* target, CHitResult* result);
    // Makes both trees over the static shapes' bounds and files every shape.
    // False when a node or a list cannot be had.
    bool Build(int32_t xCount, int32_t zCount);

    const CHitShapeList& GetDynamicShapes() const { return m_dynamicShapes; }
    const CHitShapeList& GetStaticShapes() const { return m_staticShapes; }
    CHitQuadNode* GetStaticTree() const { return m_staticTree; }
    CHitQuadNode* GetDynamicTree() const { return m_dynamicTree; }

private:
    static bool Add(CHitShapeList& list, CHitQuadNode* tree, CHitShape* shape);
    static bool Test(CHitQuadNode* tree, const CHitShape* shape, CHitResult* result);

    CHitShapeList m_dynamicShapes;
    CHitShapeList m_staticShapes;
    CHitQuadNode* m_staticTree = nullptr;
    CHitQuadNode* m_dynamicTree = nullptr;
};

// The collision world of the quest field and the pig race: two lists
// searched in order. Group 0 (the players) is dynamic, the rest static.
class CHitWorld
{
public:
    static void Create();
    static void Destroy();

    bool Add(CHitShape* shape, int32_t group, int32_t collideMask);
    bool Remove(CHitShape* shape);
    bool TestBodies(const CHitShape* mover, CHitResult* result);
    void ForEachBodyHit(const CHitShape* mover, IRaceBodyHandler* race);
    void TestAreaDynamic(const CHitShape* areaShape, IHitAreaHandler* area);
    // Static shapes of characters whose kind-data flags have 0x800.
    void TestAreaStatic(const CHitShape* areaShape, IHitAreaHandler* area);
    void TestAreaRace(const CHitShape* areaShape, IHitAreaHandler* raceArea);

    const CHitShapeList& GetDynamicShapes() const { return m_dynamicShapes; }
    const CHitShapeList& GetStaticShapes() const { return m_staticShapes; }

private:
    void TestArea(const CHitShapeList& list, const CHitShape* areaShape, IHitAreaHandler* area);

    CHitShapeList m_dynamicShapes;
    CHitShapeList m_staticShapes;
};

extern CMapHitWorld* g_mapHitWorld;
extern CHitWorld* g_hitWorld;

// The quest field's collision world (g_hitWorld): made only when absent;
// destroyed when it exists.
void CreateQuestCollisionWorld();
void DestroyQuestCollisionWorld();

// Squared distance of point q from the segment start + s × dir, s in 0..1.
float SweptPointDistanceSq(const Vector4& q, const Vector4& start, const Vector4& dir);
// Smallest squared distance of p0 + s d0 and p1 + t d1 over s, t in 0..1.
float SegmentSegmentDistanceSq(const Vector4& p0, const Vector4& d0, const Vector4& p1, const Vector4& d1);
// Two capsules (their swept segments when moved) closer than ra + rb.
bool ShapesTouch(const CHitCapsule& a, const CHitCapsule& b);
