#pragma once

#include "chr/kinds/RacerResource.h"
#include "graphics/MathTypes.h"
#include "world/CollisionServices.h"
#include "world/HitShape.h"

#include <cstdint>

// A touch finder of the pig race: a racer's strike (kind 1, owned by a
// character, it follows its owner) or a course trap (kind 2, owned by a map
// object). Its capsule covers the path of the last frame; the collision
// world calls back for every shape it overlaps, and the object turns the
// touch into the racer's reaction.
class CRaceHitObject : public IHitAreaHandler
{
public:
    static constexpr float kRadius = 0.4f;
    static constexpr int32_t kShapeClass = 7;
    static constexpr int32_t kShapeMask = 4123;
    static constexpr float kStrikeTime = 0.25f;
    static constexpr int32_t kStartMotion = 20;
    static constexpr int32_t kTriggerMotion = 10;

    enum EKind : int32_t { kNone = 0, kRacerStrike = 1, kTrap = 2 };
    enum ETrapState : int32_t { kTrapIdle = 0, kTrapStart = 1, kTrapArmed = 2, kTrapTriggered = 3, kTrapStriking = 4 };

    CRaceHitObject();
    virtual ~CRaceHitObject();

    // False for kind 0 (the object stays inactive).
    bool Start(int32_t owner, int32_t kind, const Vector4& position);
    void Update(float dt);
    // The collision filter: another owner's character shape whose masks and
    // this shape's take each other's class.
    bool AcceptsContact(const CHitShape* shape) const;
    // A touched character (the shape's owner word is its handle).
    void OnContact(const CHitShape& shape, const RaceContact& value);
    // The capsule from last frame's point to the new one, raised by the
    // height offset.
    void MoveTo(const Vector4& position);

    // The touch world's callbacks.
    bool CanHit(const CHitShape& shape) override { return AcceptsContact(&shape); }
    void ApplyHit(CHitShape& shape) override;

    bool IsActive() const { return m_active != 0; }
    bool IsHitEnabled() const { return m_hitEnabled != 0; }
    void SetHitEnabled(bool on) { m_hitEnabled = on ? 1 : 0; }
    void SetHeightOffset(float offset) { m_heightOffset = offset; }
    int32_t GetKind() const { return m_kind; }
    int32_t GetOwner() const { return m_owner; }
    int32_t GetTrapState() const { return m_trapState; }
    float GetTrapTimer() const { return m_trapTimer; }
    int32_t GetStruckMarker(int32_t player) const { return player >= 0 && player < 4 ? m_struck[player] : -1; }
    const CHitCapsule& GetShape() const { return m_shape; }

protected:
    // The trap's map object (the owner id): false when it does not exist.
    // Traps act only while the map's objects exist.
    virtual bool HasTrapObjects() const;
    virtual bool PlayTrapMotion(int32_t motion);
    virtual bool HasTrapObject() const;
    // True without the object, as for a map object without motion.
    virtual bool IsTrapMotionFinished() const;

private:
    void UpdateTrap(float dt);
    void TouchTrap(const CRacerResource& pig, class CActorRef& ref);

    int32_t m_handle = -1;
    uint8_t m_active = 0;
    uint8_t m_hitEnabled = 0;
    float m_radius = kRadius;
    CHitCapsule m_shape;
    float m_heightOffset = 0.0f;
    uint8_t m_spare = 0;
    int32_t m_owner = -1;
    int32_t m_kind = kNone;
    int32_t m_trapState = kTrapIdle;
    float m_trapTimer = 0.0f;
    int32_t m_struck[4] = {-1, -1, -1, -1};
    uint32_t m_contacts = 0;
};
