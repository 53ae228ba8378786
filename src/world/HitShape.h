#pragma once

#include "foundation/memory/HeapAlloc.h"
#include "graphics/MathTypes.h"

#include <cstdint>
#include <type_traits>

// Query flags of a moving capsule.
constexpr uint32_t kHitSkipSharedMaterialFlags = 0x1;
constexpr uint32_t kHitAllowFlag8Faces = 0x20;
constexpr uint32_t kHitPushXZ = 0x10000;
constexpr uint32_t kHitPushYBoth = 0x20000;
constexpr uint32_t kHitPushUp = 0x40000;
constexpr uint32_t kHitPushDown = 0x80000;
constexpr uint32_t kHitPushRuleMask = 0xF0000;
constexpr uint32_t kHitStopAtFirstContact = 0x100000;
constexpr uint32_t kHitUseSecondModelEntry = 0x1000000;
constexpr uint32_t kHitUseTargetAltRadius = 0x2000000;

constexpr int32_t kHitKindCapsule = 1;
constexpr int32_t kHitKindModel = 3;

// What every collision test meets: a group, the masks that decide which
// groups it collides with, and its owner's handle. Shapes are released by
// handing their block back to its heap (ReleaseHitShape), so no shape may
// need a destructor.
class CHitShape
{
public:
    virtual int32_t GetKind() const = 0;
    // False when the shape has no box.
    virtual bool GetBounds(Vector4* min, Vector4* max) const;
    virtual bool IsMoved() const { return false; }
    virtual void SetMoved(bool) {}

    int32_t group = 9;
    int32_t enableMask = -1;
    int32_t collideMask = -1;
    int32_t ownerId = -1;
};

// Whether a and b may collide: each one's enable and collide masks must hold
// the other's group bit.
bool HitGroupsCollide(const CHitShape& a, const CHitShape& b);

// A sphere of radius r that moved from pointB (where it was) to pointA
// (where it is); at rest A = B. Every setter refreshes the derived boxes.
class CHitCapsule : public CHitShape
{
public:
    int32_t GetKind() const override { return kHitKindCapsule; }
    // The box of the sphere at A.
    bool GetBounds(Vector4* min, Vector4* max) const override;
    bool IsMoved() const override { return moved != 0; }
    void SetMoved(bool flag) override { moved = flag ? 1 : 0; }

    virtual void SetSphere(const Vector4& point, uint32_t queryFlags, float radius);
    virtual void SetSegment(const Vector4& a, const Vector4& b, uint32_t queryFlags, float radius);
    virtual void SetStart(const Vector4& point);
    virtual void SetEnd(const Vector4& point);
    // B becomes the old A, A the given point.
    virtual void Sweep(const Vector4& point);

    void Update();
    void UseBaseRadius();
    void UseAltRadius();
    float GetRadius() const { return radiusVec.x; }

    Vector4 pointA{0, 0, 0, 1};
    Vector4 pointB{0, 0, 0, 1};
    Vector4 sphereMin{0, 0, 0, 1};
    Vector4 sphereMax{0, 0, 0, 1};
    Vector4 delta{0, 0, 0, 1};
    Vector4 sweptMin{0, 0, 0, 1};
    Vector4 sweptMax{0, 0, 0, 1};
    Vector4 direction{0, 0, 0, 0};
    Vector4 radiusVec{0, 0, 0, 0};
    float radiusSq = 0;
    float length = 0;
    float baseRadius = 0;
    float altRadius = 0;
    uint32_t flags = 0;
    uint8_t moved = 0;
};

// A capsule in the x, y plane: every point it is given keeps x and y, z 0.
class CHitCapsule2D : public CHitCapsule
{
public:
    void SetSphere(const Vector4& point, uint32_t queryFlags, float radius) override;
    void SetSegment(const Vector4& a, const Vector4& b, uint32_t queryFlags, float radius) override;
    void SetStart(const Vector4& point) override;
    void SetEnd(const Vector4& point) override;
    void Sweep(const Vector4& point) override;
};

static_assert(std::is_trivially_destructible_v<CHitCapsule>);
static_assert(std::is_trivially_destructible_v<CHitCapsule2D>);

// Shapes live in the game-resource heap. Null when the heap has no room.
template <typename T>
T* NewHitShape()
{
    return NewInHeap<T>(kHeapGameResource);
}
// Gives the shape's block back to its heap without running a destructor.
void ReleaseHitShape(CHitShape* shape);

struct HitPair
{
    int16_t partId = -1;
    int16_t key = -1;
    int32_t attribute = 0;
};

// What a query found: the push-out for the moving shape, the surfaces met and
// the owners touched. Queries never move the caller's shape.
class CHitResult
{
public:
    static constexpr int32_t kMaxPairs = 16;
    static constexpr int32_t kMaxIds = 8;

    CHitResult();

    // Counts 0, ids -1, pairs fresh, no hit, zero push, direction and normal.
    void Clear();

    // False when the same pair is listed already or 16 are.
    bool AddPair(int32_t key, int32_t partId, int32_t attribute);
    // False when the id is listed already or 8 are.
    bool AddId(int32_t id);
    // Null outside 0 .. pairCount - 1.
    const HitPair* GetPair(int32_t index) const;

    // hit is 1 unless push is exactly zero; without a hit the direction and
    // normal are zero whatever normal was passed.
    void SetPush(const Vector4& newPush, const Vector4& newNormal);
    // Push, direction and normal all straight up.
    void SetUp(uint8_t newHit);
    // Combines source's push with this one axis by axis (largest positive
    // plus most negative), then takes its ids and pairs.
    void Merge(const CHitResult& source);

    HitPair pairs[kMaxPairs];
    int32_t pairCount = 0;
    int32_t ids[kMaxIds];
    int32_t idCount = 0;
    uint8_t hit = 0;
    Vector4 push{0, 0, 0, 1};
    Vector4 pushDir{0, 0, 0, 1};
    Vector4 normal{0, 0, 0, 1};
    int32_t lastAttribute = 0;
    uint8_t callerFlag = 0;
};

// One axis of the push rule: the largest positive value plus the most
// negative (0 counting with the negatives), each starting at 0.
class CHitAxisPush
{
public:
    void Add(float value)
    {
        if (value > 0.0f)
            m_max = value > m_max ? value : m_max;
        else
            m_min = value < m_min ? value : m_min;
    }
    float Sum() const { return m_max + m_min; }

private:
    float m_max = 0.0f;
    float m_min = 0.0f;
};
