/*
 * Keeps a liftable character's hit body and shadow in step with its state, which runs from free
 * through requested, lifted, released and settling back to free, with an event that the next
 * Update clears.
 */
#include "chr/parts/HoldablePart.h"

#include "chr/CharacterFieldServices.h"
#include "world/HitBody.h"

void CHoldablePart::Request()
{
    m_state = kRequested;
    m_event = 1;
}

void CHoldablePart::Lift()
{
    m_event = 0;
    if (m_state != kFree && m_state != kRequested)
        return;
    m_state = kLifted;
    if (m_body != nullptr) {
        m_body->SetCollisionDisabled(true);
        m_body->ResetMotion();
        m_body->ClearThrown();
    }
    m_shadow = 0;
}

void CHoldablePart::SwitchBodyOn()
{
    if (m_body == nullptr)
        return;
    m_body->SetCollisionDisabled(false);
    m_body->MarkThrown();
    m_body->ResetMotion();
}

void CHoldablePart::Release()
{
    if (m_state != kLifted)
        return;
    m_state = kReleased;
    SwitchBodyOn();
    m_shadow = 1;
}

void CHoldablePart::Drop(bool thrown)
{
    SwitchBodyOn();
    m_shadow = 1;
    m_event = 0;
    m_state = thrown ? kReleased : kFree;
}

void CHoldablePart::Land()
{
    // Landing counts only after a release: a thrown Drop sets 3, the next Update 4, and either may
    // land. While lifted, the call is ignored.
    if (m_state != kReleased && m_state != kSettling)
        return;
    m_state = kFree;
    GetCharacterFieldServices().RefreshInteractionTarget();
}

void CHoldablePart::Update(float)
{
    m_event = 0;
    if (m_state == kReleased)
        m_state = kSettling;
}
