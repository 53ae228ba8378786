#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

class CHitCapsule;
class IHitBodyOwner;

// A character's body: one or two capsules kept in the current collision
// world, moved once a frame from where they were to where the character
// wants to be, with gravity, push-out from other bodies and the map, and a
// drift back to where it stood after being pushed. Without the map world
// MoveCharacter answers 0, without the quest world MoveRacer does.
class CHitBody
{
public:
    static constexpr float kSettleTime = 0.01f;
    static constexpr float kMinReturnDirDistance = 0.5f;
    static constexpr float kReturnSpeed = 2.6f;
    static constexpr float kPushBackSpeed = 0.6f;
    static constexpr float kMaxReturnTime = 2.0f;
    static constexpr float kMinReturnTime = 0.01f;

    // owner may be null (a body of no character: no status, no parts).
    CHitBody(int32_t ownerId, IHitBodyOwner* owner, bool is3D, bool hasSecondary);
    CHitBody(const CHitBody&) = delete;
    CHitBody& operator=(const CHitBody&) = delete;
    ~CHitBody();

    void Init(const Vector4& foot, int32_t group, int32_t collideMask, int32_t group2, int32_t collideMask2,
              float radius);
    bool Update(const Vector4& wanted, const Vector4& gravity, Vector4* resolved, float dt);
    bool MoveCharacter(Vector4 wanted, const Vector4& gravity, Vector4* resolved, float dt);
    bool MoveRacer(Vector4 wanted, const Vector4& gravity, Vector4* resolved, float dt);
    void SetPosition(const Vector4& foot);
    int32_t SetCollisionDisabled(bool disable);
    bool IsResting() const { return verticalSpeed == 0.0f; }
    // Exactly 0 once the body stands (a landing sets it so, never near 0).
    bool IsOffsetZZero() const { return verticalSpeed == 0.0f; }
    // The thrown mark of a lifted or carried body set down: nothing when it
    // has that value or the body is locked; else the owner is told and the
    // motion state reset.
    void MarkThrown() { SetThrown(true); }
    void ClearThrown() { SetThrown(false); }
    bool IsThrown() const { return thrown != 0; }
    // Forgets the fall and the drift back: the body starts again from rest.
    void ResetMotion();
    // As after SetPosition: the next move applies gravity and resolves the
    // contacts anew even when nothing asks the body to move.
    void MarkMoved() { pending = 1; }
    void SetGroup(int32_t group, int32_t collideMask);
    void Attach();
    void* Detach();
    void SyncPosition();
    void ProbeGroundAttribute();

    CHitCapsule* GetPrimary() const { return primary; }
    CHitCapsule* GetSecondary() const { return secondary; }

    Vector4 position{0, 0, 0, 1};
    CHitCapsule* primary = nullptr;
    CHitCapsule* secondary = nullptr;
    float radius = 1.0f;
    uint8_t attached = 0;
    uint8_t attachLocked = 0;
    uint8_t returnState = 0;
    uint8_t pending = 0;
    uint8_t trackMoves = 0;
    float returnTimer = 0;
    float returnTime = 0;
    float verticalSpeed = 0;
    float gravityScale = 1.0f;
    IHitBodyOwner* owner = nullptr;
    int32_t touchedId = -1;
    int32_t groundAttribute = -1;
    uint8_t thrown = 0;

private:
    void SetThrown(bool on);
    struct ReturnOffset
    {
        bool hasDir = false;
        Vector4 dir{0, 0, 0, 1};
        bool hasOffset = false;
        Vector4 offset{0, 0, 0, 1};
    };

    uint16_t StatusFlags() const;
    bool IsSpecial() const;
    bool IsGravityOn() const;
    int32_t ActionId() const;
    Vector4 Centre() const;
    ReturnOffset ComputeReturnOffset(float dt);
    void UpdateReturnState(bool hMoved, bool blocked, float dt);
    void TakeTouched(const class CHitResult& total, bool withGround);
};

// A map object's body: one capsule that falls and rests on the map.
class CObjectHitBody
{
public:
    CObjectHitBody() = default;
    CObjectHitBody(const CObjectHitBody&) = delete;
    CObjectHitBody& operator=(const CObjectHitBody&) = delete;
    virtual ~CObjectHitBody();

    // 1; a capsule the heap cannot give leaves the body without one.
    int32_t Init(const Vector4& position, int32_t group, int32_t collideMask, float height, float radius);
    int32_t Remove();
    void SetPosition(const Vector4& position);
    void SetCollisionDisabled(bool disable);
    // The vertical speed is added once a call, whatever dt is.
    bool Move(Vector4 position, const Vector4& gravity, Vector4* resolved, float dt);

    CHitCapsule* shape = nullptr;
    float height = 1.0f;
    int32_t reserved = 0;
    float verticalSpeed = 0;
    int32_t reserved2 = 0;
};
