#pragma once

#include <cstdint>

class CHitBody;

// What lets a character be lifted (slot 10): its state while another
// character's held-item part takes, holds and lets go of it.
class CHoldablePart
{
public:
    enum EState : int32_t { kFree = 0, kRequested = 1, kLifted = 2, kReleased = 3, kSettling = 4 };

    explicit CHoldablePart(CHitBody* body) : m_body(body) {}
    CHoldablePart(const CHoldablePart&) = delete;
    CHoldablePart& operator=(const CHoldablePart&) = delete;
    virtual ~CHoldablePart() = default;

    // State 1 with event 1.
    void Request();
    // Event 2: the holder lets go.
    void NotifyRelease() { m_event = 2; }
    // From 0 or 1: lifted, the body out of the world and unmarked, no shadow.
    // The event is cleared in any state.
    void Lift();
    // From 2: released, the body back at the status position, marked thrown.
    void Release();
    // From any state: the body back and marked thrown; state 3 when thrown,
    // else free at once.
    void Drop(bool thrown);
    // From 3 or 4: free; the field interaction chooses its target again.
    void Land();
    // Clears the event; a released character settles.
    void Update(float dt);

    int32_t GetState() const { return m_state; }
    int32_t GetEvent() const { return m_event; }
    bool IsShadowShown() const { return m_shadow != 0; }
    // Held: states 2, 3 and 4.
    bool IsHeld() const { return m_state >= kLifted && m_state <= kSettling; }

private:
    void SwitchBodyOn();

    int32_t m_state = kFree;
    int32_t m_event = 0;
    uint8_t m_shadow = 1;
    CHitBody* m_body;
};

// The racers' holdable part: the same states.
class CRacerHoldablePart final : public CHoldablePart
{
public:
    using CHoldablePart::CHoldablePart;
};
