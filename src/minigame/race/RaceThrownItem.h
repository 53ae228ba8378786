#pragma once

#include "app/handle/HandleTable.h"
#include "graphics/MathTypes.h"
#include "sfx/SfxHandle.h"
#include "world/CollisionServices.h"
#include "world/HitShape.h"

#include <cstdint>

class CRacerResource;

// What makes an item on the course: where it starts and lands, its kind,
// whether it lies (0) or is thrown (1), the console that made it and its
// one-byte key.
struct RaceItemSpawn
{
    Vector4 start;
    Vector4 target;
    int32_t kind = 0;
    int32_t mode = 0;
    uint8_t owner = 0;
    uint8_t serial = 0;
};

// One item lying or flying on the race course. Only the console that made
// it decides who picks it up; the others ask that console.
class CThrownRaceItem : public CHandleItem, public IHitAreaHandler
{
public:
    static constexpr float kRadius = 0.25f;
    static constexpr float kStep = 0.25f;  // per update, whatever the frame time
    static constexpr float kLandedSquared = 0.09f;
    static constexpr int32_t kShapeType = 7;
    static constexpr int32_t kAcceptedTypes = 0x101b;
    static constexpr uint8_t kPickupRequest = 3;
    static constexpr uint8_t kPickupDone = 4;

    enum EFlight : int32_t { kLying = 0, kFlying = 1, kLanded = 2 };

    CThrownRaceItem();
    // Stops the item's effect.
    ~CThrownRaceItem() override;

    // Always 1.
    int32_t Init(const RaceItemSpawn& request);
    // The flight, then this frame's touches while visible; only while active.
    void Update(float dt);
    // That racer (and its mount) takes the item; false when it cannot.
    bool PickUp(int32_t playerNumber);
    bool AcceptsHit(const CHitShape& other) const;
    void OnHit(const CHitShape& other);

    bool CanHit(const CHitShape& shape) override { return AcceptsHit(shape); }
    void ApplyHit(CHitShape& shape) override { OnHit(shape); }

    // The good items to the computer racers (5, 15 and 19).
    static bool IsSpecialKind(int32_t kind) { return kind == 5 || kind == 15 || kind == 19; }
    static int32_t EffectIdOf(int32_t kind);
    // The racer and then its mount take the kind; false when the racer
    // already holds an item (the mount's refusal does not matter).
    static bool GiveTo(CRacerResource* racer, class CActorRef* ref, int32_t kind);

    int32_t GetId() const { return int32_t(GetHandle()); }
    bool IsActive() const { return m_active != 0; }
    bool IsVisible() const { return m_visible != 0; }
    void SetVisible(bool on) { m_visible = on ? 1 : 0; }
    bool IsRequested() const { return m_requested != 0; }
    float GetRadius() const { return m_radius; }
    const Vector4& GetPosition() const { return m_shape.pointA; }
    const CHitCapsule& GetShape() const { return m_shape; }
    int32_t GetKind() const { return m_kind; }
    int32_t GetMode() const { return m_mode; }
    uint8_t GetOwner() const { return m_owner; }
    uint8_t GetSerial() const { return m_serial; }
    int32_t GetFlightPhase() const { return m_flight; }
    const Vector4& GetTarget() const { return m_target; }
    SfxHandle GetEffect() const { return m_effect; }

private:
    void MoveTo(const Vector4& position);
    void StopEffect();
    void Deactivate();

    uint8_t m_active = 1;
    uint8_t m_visible = 0;
    uint8_t m_requested = 0;
    float m_radius = kRadius;
    CHitCapsule m_shape;
    SfxHandle m_effect = kSfxHandleEmpty;
    Vector4 m_start;
    Vector4 m_target;
    int32_t m_kind = 0;
    int32_t m_mode = 0;
    uint8_t m_owner = 0;
    uint8_t m_serial = 0;
    int32_t m_flight = kLying;
    Vector4 m_direction;
};
