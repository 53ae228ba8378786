#pragma once

#include "app/handle/HandleTable.h"
#include "sfx/SfxHandle.h"
#include "world/CollisionServices.h"
#include "world/HitShape.h"

#include <cstdint>

class MsbPartEntry;

// An item lying in the quest field, placed by a map part of the item type: a
// collision sphere shown by an effect. The local player's cat collects it by
// walking into it while it is on screen: one of the item into the party
// bag, a notice, an effect and a sound, and the pickup is gone. Pooled by
// the item-use pool.
class CItemPickup : public CHandleItem, public IHitAreaHandler
{
public:
    static constexpr int32_t kItemTable = 7;
    static constexpr uint32_t kItemWaitEffectOffset = 28;
    static constexpr int32_t kCollectEffect = 302;
    static constexpr int32_t kCollectSound = 107;
    static constexpr int32_t kGroup = 8;
    static constexpr int32_t kResetGroup = 8;
    static constexpr int32_t kOffScreenBit = 0x80;

    CItemPickup();
    virtual ~CItemPickup();
    CItemPickup(const CItemPickup&) = delete;
    CItemPickup& operator=(const CItemPickup&) = delete;

    void Reset();
    // False without part or type data, or when the item (kept even then) has
    // no ItemParam row.
    bool Start(const MsbPartEntry* part);
    void Update(float dt);
    void TestCollision();
    bool CanCollect(const CHitShape& body) const;
    void Collect(const CHitShape& body);

    bool IsAlive() const { return m_alive != 0; }
    int32_t GetItemId() const { return m_itemId; }
    const CHitCapsule& GetShape() const { return m_shape; }
    SfxHandle GetEffect() const { return m_effect; }

    // The map hit world's area test.
    bool CanHit(const CHitShape& shape) override { return CanCollect(shape); }
    void ApplyHit(CHitShape& shape) override { Collect(shape); }

private:
    void StopEffect();

    uint8_t m_alive = 1;
    CHitCapsule m_shape;
    SfxHandle m_effect;
    int32_t m_itemId = -1;
};
