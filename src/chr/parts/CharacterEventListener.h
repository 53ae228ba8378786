#pragma once

#include "graphics/AnimatedObject.h"

#include <cstdint>

class CActorComponents;
class CCharacterLoaderBase;

// Turns the events of a character's motions into its actions (slot 5):
// attack areas, effects and sounds kept in the event slots while the event
// lasts, expressions and draw flags for the frame, the end of a put-down,
// the switch-off, the voice, bullets, drops and gathering, the costume, the
// AI's cue windows, culture-shock stimuli, character-triggered events and
// the ramble camera. A kind whose target is not in the scene (no AI, no
// event player, no camera manager) does nothing; kinds not listed are
// ignored.
class CCharacterEventListener final : public CAnimatedObject
{
public:
    CCharacterEventListener(uint32_t owner, CMotionController* controller, CActorComponents* components,
                            CCharacterLoaderBase* loader)
        : CAnimatedObject(controller), m_components(components), m_loader(loader), m_owner(owner)
    {
    }
    void OnEvent(const AnimEventInfo& info) override;

    // The motion whose events arrive from now on (-1: none); the
    // container's binding of a started motion.
    void BindMotion(int32_t motionId);
    int32_t GetBoundMotion() const { return m_boundMotion; }

    // Kind 176's trigger key: the event list id × 10,000 plus the id, wide;
    // -1 when either is negative or the key leaves 32 bits.
    static int64_t EventTriggerKey(int32_t listId, int32_t id);

private:
    CActorComponents* m_components;
    CCharacterLoaderBase* m_loader;
    uint32_t m_owner;
    int32_t m_boundMotion = -1;
};
