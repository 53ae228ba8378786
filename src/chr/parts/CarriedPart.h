#pragma once

#include <cstdint>

class CHitBody;

// What lets a character be carried by another's link (slot 16): grabbed,
// carried, put back, released and settling until it lands.
class CCarriedPart
{
public:
    enum EState : int32_t { kFree = 0, kGrabbed = 1, kCarried = 2, kPutBack = 3, kReleased = 4, kSettling = 5 };

    explicit CCarriedPart(CHitBody* body) : m_body(body) {}
    CCarriedPart(const CCarriedPart&) = delete;
    CCarriedPart& operator=(const CCarriedPart&) = delete;
    virtual ~CCarriedPart() = default;

    // Grabbed by the carrier, the body out of the world and unmarked.
    void BeginCarriedBy(int32_t carrier);
    // Put back: state 3, event 2, no carrier.
    void ResetCarried();
    // From 0 or 1 to carried; the event and update flag are cleared always.
    void BeginCarried();
    // From 2 or 3: released, the body back in the world and marked thrown;
    // the field interaction hears that the put-down completed.
    void EndCarried();
    // At once: the body back and marked; released (4) when kept so, else
    // free.
    void PlaceDown(bool keepReleased);
    // From 4 or 5: free; the field interaction chooses its target again.
    void Land();
    // Clears the event; while carried the body reports the carrier's ground
    // (carrierBody may be null); a released character settles.
    void Update(float dt, const CHitBody* carrierBody);

    int32_t GetState() const { return m_state; }
    int32_t GetEvent() const { return m_event; }
    int32_t GetCarrier() const { return m_carrier; }
    int32_t GetUpdateFlag() const { return m_updateFlag; }
    bool IsCarried() const { return m_state >= kCarried && m_state <= kSettling; }
    bool IsGrabbed() const { return m_state == kGrabbed; }
    bool IsSettling() const { return m_state >= kPutBack && m_state <= kSettling; }
    // No shadow while it hangs on its carrier.
    bool IsShadowShown() const { return m_state != kGrabbed && m_state != kCarried; }

private:
    void SwitchBodyOn();

    int32_t m_state = kFree;
    int32_t m_event = 0;
    int32_t m_updateFlag = 1;
    int32_t m_carrier = -1;
    CHitBody* m_body;
};
