#pragma once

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
    // A live bullet and its shooter (shooter may be null); none are fired.
    bool FindShooter(int32_t, int32_t*) const { return false; }
    void OnHit(int32_t) {}

private:
    int32_t m_free = 0;
};

// Null outside the field scenes that make it.
CBulletManager* GetBulletManager();
