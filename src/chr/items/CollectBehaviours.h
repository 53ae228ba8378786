#pragma once

#include "world/CollectSpotManager.h"
#include "graphics/MathTypes.h"

#include <cstdint>

class CDropItemSource;

// A bush or a rock: a budget of gathers, each drawing an item from the
// collection-point drop table; the last one hides the spot or plays its
// depleted motion.
class CCollectPoint : public CCollectBehaviour
{
public:
    static constexpr int32_t kTypeZeroCode = 10;
    static constexpr int32_t kGatherTypes = 6;

    ~CCollectPoint() override;
    void Attach(CCollectSpot* spot) override;
    void Detach() override;
    void Update(float) override {}
    bool IsGatherable() const override;
    bool HasRemaining() const override;
    int32_t GatherDrop(int32_t gatherer, int32_t actionCode, const Vector4* position) override;
    int32_t GatherToHand(int32_t gatherer, int32_t actionCode, const Vector4* position) override;
    bool Refill() override;

    // The gather type 0..5 of an action code (the first match); -1.
    int32_t TypeOfCode(int32_t actionCode) const;
    CDropItemSource* GetDropSource() const { return m_source; }

private:
    int32_t Gather(int32_t gatherer, int32_t actionCode, bool toHand);

    CDropItemSource* m_source = nullptr;
    CCollectSpot* m_spot = nullptr;
};

// A spot carried by a character (a knocked-out creature): hidden until the
// character signals it at a node of its model, shown there, hidden again
// when the character says so or is gone.
class CCharacterCollectPoint : public CCollectPoint
{
public:
    enum State : int32_t { kLooking = 0, kHidden = 1, kEmerging = 2, kShown = 3 };
    static constexpr int32_t kEmergeMotion = 5;
    static constexpr int32_t kIdleMotion = 0;

    // Carried by the enemy placed with the key.
    explicit CCharacterCollectPoint(int32_t key) : m_key(key) {}
    ~CCharacterCollectPoint() override;
    void Attach(CCollectSpot* spot) override;
    void Detach() override;
    void Update(float dt) override;
    bool IsGatherable() const override;
    int32_t GetKey() const { return m_key; }

    int32_t GetState() const { return m_state; }
    int32_t GetCharacterHandle() const { return m_character; }

private:
    // True when it acted (the character is gone or it hid the spot).
    bool HideCheck();

    CCollectSpot* m_ownSpot = nullptr;
    int32_t m_state = kLooking;
    int32_t m_key = 0;
    int32_t m_character = -1;
};

// A tree: a gather shakes it; its motion's drop requests place and show its
// child spots at nodes of its model.
class CParentCollectPoint : public CCollectBehaviour
{
public:
    static constexpr int32_t kChildRoom = 12;
    enum State : int32_t { kIdle = 0, kShaking = 1, kSettling = 2, kEmpty = 3 };

    explicit CParentCollectPoint(const CollectSpotPlacement& placement) : m_placement(placement) {}
    void Attach(CCollectSpot* spot) override;
    void Detach() override {}
    void Update(float dt) override;
    bool IsGatherable() const override { return m_remaining != 0; }
    bool HasRemaining() const override { return m_state == kIdle; }
    int32_t GatherDrop(int32_t, int32_t, const Vector4*) override { return Shake(); }
    int32_t GatherToHand(int32_t, int32_t, const Vector4*) override { return Shake(); }
    bool Refill() override { return false; }

    int32_t GetState() const { return m_state; }
    int32_t GetRemaining() const { return m_remaining; }
    int32_t GetChild(int32_t i) const { return i >= 0 && i < kChildRoom ? m_children[i] : -1; }

private:
    int32_t Shake();

    int32_t m_state = kIdle;
    int32_t m_children[kChildRoom] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    CCollectSpot* m_spot = nullptr;
    CollectSpotPlacement m_placement;
    int32_t m_remaining = 0;
};

// The game's collection-spot behaviours, in the game-resource heap.
const CCollectBehaviourMaker& GetCollectPointMaker();
