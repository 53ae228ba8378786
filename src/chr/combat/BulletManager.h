#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

// Stand-in for the bullets of the quest field and the pig race until they
// are built: the 128 bullets as a free count that Init links and Clear
// empties; nothing is ever fired. Calls are reported to the call trace.
class CBulletManager
{
public:
    static constexpr int32_t kBulletCount = 128;

    // Made in the game-resource heap; false when the heap has no room. An
    // existing manager is kept.
    static bool Create();
    static void Destroy();

    // Every bullet onto the free list.
    void Init();
    // Every live bullet released, then the free list emptied.
    void Clear();
    void Update(float dt);

    int32_t GetFreeCount() const { return m_free; }

private:
    int32_t m_free = 0;
};

// Null outside the field scenes that make it.
CBulletManager* GetBulletManager();

// Fires a bullet of kind from the matrix's place and rotation for the
// shooter; the bullet's handle, or -1. The stand-in fires nothing: the call
// is reported to the call trace and answers -1.
int32_t FireBullet(CBulletManager* manager, int32_t kind, int32_t damageOffset, const Matrix44& matrix,
                   int32_t shooterHandle, uint8_t ownerReaction);
