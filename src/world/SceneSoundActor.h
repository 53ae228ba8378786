#pragma once

#include "world/SceneActor.h"

class CEventFxSlots;

// A sound of the scene (resource kind 7). Under a character it plays in the
// character's event slots (silent while the character is absent); else at
// its own place. The track's data block: int32 sound id, byte one-shot,
// byte voice kind (0: the id as it is; else the voice of the character's
// voice type).
class CSceneSoundActor : public CSceneActor
{
public:
    static constexpr int32_t kNoSound = 0xFFFFFF;
    static constexpr int32_t kVolume = 127;

    using CSceneActor::CSceneActor;
    // Stops its own sound.
    ~CSceneSoundActor() override;

    void OnInit() override;
    void OnTrackBegin(MqbTrack track, const MqbSample& sample) override;
    void OnTrackEnd(MqbTrack track) override;
    void OnTrackUpdate(MqbTrack track, const MqbSample& sample, float dt, float time) override;

    int32_t GetSoundHandle() const { return m_sound; }
    CEventFxSlots* GetParentSlots() const { return m_parentSlots; }

private:
    // The slot a track's sound uses: -1 (once, no slot) when it is one-shot.
    int32_t SlotOf(MqbTrack track) const;

    int32_t m_sound = kNoSound;
    int32_t m_slotValue = 0;
    CEventFxSlots* m_parentSlots = nullptr;
    int32_t m_parentCharacterId = -1;
    int32_t m_parentPlayerSlot = -1;
    uint8_t m_absent = 0;
};
