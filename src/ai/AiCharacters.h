#pragma once

#include <cstdint>

class CActor;

// What the AI reads of and does to the scene's characters. The character code
// installs it while a character manager exists; without it the AI sees no
// characters. Characters are opaque here: the AI keeps their pointers and
// handles and asks through this.
class IAiCharacters
{
public:
    virtual ~IAiCharacters() = default;

    // The character manager's handle table, in table order (empty slots null).
    virtual uint32_t GetSlotCount() const = 0;
    virtual CActor* GetSlot(uint32_t index) const = 0;
    // Null for a stale handle.
    virtual CActor* Resolve(int32_t handle) const = 0;
    // -1 when no character has the id.
    virtual int32_t FindHandleByCharacterId(int32_t id) const = 0;

    virtual int32_t GetHandle(const CActor* actor) const = 0;
    virtual uint16_t GetStatusFlags(const CActor* actor) const = 0;
    virtual int32_t GetCharacterId(const CActor* actor) const = 0;
    // The int16 at byte 4 of the character's parameter row; false without a
    // row.
    virtual bool GetRowLogicIndex(const CActor* actor, int32_t* out) const = 0;
    virtual bool GetPosition(const CActor* actor, float out[3]) const = 0;
    virtual bool HasKindData(const CActor* actor) const = 0;
    // The first word of the kind data: the character's current action code.
    virtual void SetActionCode(CActor* actor, int32_t code) = 0;
    // 0 when the character has no such gauge.
    virtual float GetGaugeValue(const CActor* actor, int32_t gauge) const = 0;

    // What the actor brains need to walk a character.
    virtual float GetHeading(const CActor* actor) const = 0;
    virtual float GetHitRadius(const CActor* actor) const = 0;
    virtual bool IsCarriedOrHeld(const CActor* actor) const = 0;
    // The character this one carries; -1 when none.
    virtual int32_t GetLinkedHandle(const CActor* actor) const = 0;
    // Writes an action code into the kind data and sets its command-given
    // byte; the target heading too unless heading is null. Nothing without
    // kind data.
    virtual void WriteCommand(CActor* actor, int32_t code, const float* heading) = 0;
    // The activity row of the cat of this character id (its cast file slot
    // and row id); false when it has none.
    virtual bool GetActivityRow(int32_t characterId, const uint8_t** row, uint32_t* size) const = 0;
    // Asks the character's gauge in position 6 to start (a partner's
    // catalogue action).
    virtual void StartGaugeSix(CActor*) {}
};

// Status flags of the message routing.
constexpr uint16_t kAiStatusCombatant = 0x0040;

// Status flags the AI tests.
constexpr uint16_t kAiStatusLocalPlayer = 0x0002;
constexpr uint16_t kAiStatusFriendly = 0x0004;
constexpr uint16_t kAiStatusNetworkCopy = 0x0008;
constexpr uint16_t kAiStatusStuckTest = 0x0010;

void SetAiCharacters(IAiCharacters* characters);
IAiCharacters* GetAiCharacters();
