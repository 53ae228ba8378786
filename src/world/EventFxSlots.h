#pragma once

#include "graphics/MathTypes.h"
#include "sfx/SfxHandle.h"

#include <cstdint>

class CGameModel;

// A sound event's parameters: slot (-1 plays once, untracked) and sound id.
struct EventSoundParams
{
    int32_t slot = -1;
    int32_t soundId = -1;
};

// An effect event's parameters. Events read from a file never place in the
// world (a file holds no address); code that builds a record may point
// worldMatrix at a matrix that outlives the effect.
struct EventEffectParams
{
    int32_t slot = -1;
    int32_t effectId = -1;
    int32_t parameter = -1;  // dummy id, -1 for the owner's position
    int8_t attachKind = 0;   // 1: the bone "L_hand"
    const Matrix44* worldMatrix = nullptr;
};

// The fields of an event parameter block of the given byte count; false
// when the block is too short for them (the event is then skipped).
bool ReadEventSoundParams(const uint8_t* block, uint32_t bytes, EventSoundParams* out);
bool ReadEventEffectParams(const uint8_t* block, uint32_t bytes, EventEffectParams* out);

// Four sound and four effect slots of a model that events keep alive frame
// by frame: a slot not played or kept again before the next Update is
// stopped there.
class CEventFxSlots
{
public:
    static constexpr int32_t kSlotCount = 4;

    explicit CEventFxSlots(CGameModel* owner) : m_owner(owner) {}
    CEventFxSlots(const CEventFxSlots&) = delete;
    CEventFxSlots& operator=(const CEventFxSlots&) = delete;
    // Stops every effect, then every sound.
    virtual ~CEventFxSlots();

    void Update();
    bool PlaySound(const EventSoundParams& params, bool useDefaultRange);
    void KeepSound(int32_t slot);
    bool StopSound(int32_t slot);
    bool PlayEffect(const EventEffectParams& params);
    void KeepEffect(int32_t slot);
    bool StopEffect(int32_t slot);

    int32_t GetSoundHandle(int32_t slot) const { return InRange(slot) ? m_sounds[slot].handle : -1; }
    SfxHandle GetEffectHandle(int32_t slot) const { return InRange(slot) ? m_effects[slot].handle : kSfxHandleEmpty; }

private:
    static constexpr uint8_t kActive = 0x01;
    static constexpr uint8_t kKeep = 0x02;
    static constexpr uint8_t kWorld = 0x04;

    struct SoundSlot
    {
        int32_t handle;
        int32_t id = -1;
        uint8_t playing = 0;
        uint8_t keep = 0;
    };
    struct EffectSlot
    {
        SfxHandle handle = kSfxHandleEmpty;
        int32_t id = -1;
        int32_t parameter = -1;
        const Matrix44* worldMatrix = nullptr;
        uint8_t flags = 0;
        int8_t bone = -1;
    };

    static bool InRange(int32_t slot) { return slot >= 0 && slot < kSlotCount; }
    int32_t FindAttachBone(int8_t kind) const;
    Vector4 OwnerPosition() const;
    Matrix44 AttachMatrix(int32_t bone, int32_t parameter) const;

    SoundSlot m_sounds[kSlotCount] = {{0xFFFFFF}, {0xFFFFFF}, {0xFFFFFF}, {0xFFFFFF}};
    EffectSlot m_effects[kSlotCount];
    CGameModel* m_owner;
};
