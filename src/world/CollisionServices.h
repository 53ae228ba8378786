#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

class CHitShape;
class CHitResult;

// What the collision code asks of the characters and their behaviour. The
// character code implements these and installs the character services at
// start-up; until then there is no character manager and owner lookups find
// nothing.

// The character manager's part of it.
class ICollisionCharacters
{
public:
    // The probe flag: bodies probe their ground attribute every frame.
    virtual bool IsProbeFlagSet() const = 0;
    // The kind-data flag word of the character the handle names in the
    // character table; false when the handle names none. The character
    // manager answers with the character's view flag word, where the stage
    // camera marks the characters it classifies with 0x800.
    virtual bool FindCharacterKindFlags(int32_t handle, uint32_t* flags) const = 0;

protected:
    ~ICollisionCharacters() = default;
};

// Null uninstalls.
void SetCollisionCharacters(ICollisionCharacters* characters);
ICollisionCharacters* GetCollisionCharacters();

// A hit area, a blast or a race item: its target filter and its hit.
class IHitAreaHandler
{
public:
    virtual bool CanHit(const CHitShape& shape) = 0;
    virtual void ApplyHit(CHitShape& shape) = 0;

protected:
    ~IHitAreaHandler() = default;
};

// The pig race's body callbacks.
class IRaceBodyHandler
{
public:
    virtual bool RaceBodyFilter(const CHitShape& shape) = 0;
    virtual void RaceBodyHit(CHitShape& shape, const CHitResult& result) = 0;

protected:
    ~IRaceBodyHandler() = default;
};

// Character status flags the bodies read.
constexpr uint16_t kStatusLocal = 0x2;
constexpr uint16_t kStatusRemoteParty = 0x8;
constexpr uint16_t kStatusRosterCat = 0x40;
constexpr uint16_t kStatusSpecialMask = 0x200 | 0x400 | 0x800;
constexpr uint16_t kStatusNoRace = 0x400;

// What a character body reads of its character: the status record and the
// parts of its part container. -1 answers "no such part".
class IHitBodyOwner
{
public:
    // The status record.
    virtual Vector4 GetStatusPosition() const = 0;
    virtual uint16_t GetStatusFlags() const = 0;
    // Slot 10: the holdable part's state (2 lifted, 3 and 4 released).
    virtual int32_t GetHoldableState() const = 0;
    // Slot 16: the carried part's state (4 and 5 released).
    virtual int32_t GetCarriedState() const = 0;
    // Slot 15: whether there is a character link and either link test holds.
    virtual bool IsLinkActive() const = 0;
    // Slot 3: the action-script player. Without one the action id is 0 and
    // gravity is left to the caller's default.
    virtual bool HasActionScriptPlayer() const = 0;
    virtual int32_t GetCurrentActionId() const = 0;
    virtual bool IsGravityEnabled() const = 0;
    // Slot 33: the gravity holder; -1 none, 0 gravity off, 1 on.
    virtual int32_t GetGravityHolderState() const = 0;
    // The attach notice; answers the character's AI record or null.
    virtual void* OnHitBodyAttach(bool attach) = 0;
    // The body's thrown mark was set or cleared.
    virtual void OnThrownMarkChanged(bool thrown) { (void)thrown; }

protected:
    ~IHitBodyOwner() = default;
};
