/*
 * Moves a carried character through its states, from grabbed and carried to released and landed,
 * and keeps its hit body in step. The grab takes the body out of collision, and SwitchBodyOn
 * restores it on release or placing down. EndCarried and Land ignore calls from states they do not
 * expect, while PlaceDown works from any state. Update must run regularly, since it ends the
 * one-update event and turns released into settling.
 */
#include "chr/parts/CarriedPart.h"

#include "chr/CharacterFieldServices.h"
#include "world/HitBody.h"

void CCarriedPart::BeginCarriedBy(int32_t carrier)
{
    m_state = kGrabbed;
    m_event = 1;
    m_carrier = carrier;
    if (m_body != nullptr) {
        m_body->SetCollisionDisabled(true);
        m_body->ResetMotion();
        m_body->ClearThrown();
    }
}

void CCarriedPart::ResetCarried()
{
    m_state = kPutBack;
    m_event = 2;
    m_updateFlag = 1;
    m_carrier = -1;
}

void CCarriedPart::BeginCarried()
{
    // A put-back (3) stays as it is, so EndCarried still accepts it.
    if (m_state == kFree || m_state == kGrabbed)
        m_state = kCarried;
    m_event = 0;
    m_updateFlag = 0;
}

void CCarriedPart::SwitchBodyOn()
{
    if (m_body == nullptr)
        return;
    m_body->SetCollisionDisabled(false);
    m_body->MarkThrown();
    m_body->ResetMotion();
}

void CCarriedPart::EndCarried()
{
    if (m_state != kCarried && m_state != kPutBack)
        return;
    m_state = kReleased;
    SwitchBodyOn();
    GetCharacterFieldServices().OnCarriedReleased();
}

void CCarriedPart::PlaceDown(bool keepReleased)
{
    SwitchBodyOn();
    m_state = keepReleased ? kReleased : kFree;
    m_event = 0;
    m_updateFlag = 1;
    m_carrier = -1;
}

void CCarriedPart::Land()
{
    if (m_state != kReleased && m_state != kSettling)
        return;
    m_state = kFree;
    GetCharacterFieldServices().RefreshInteractionTarget();
}

void CCarriedPart::Update(float, const CHitBody* carrierBody)
{
    m_event = 0;
    if (m_state == kCarried && m_body != nullptr && carrierBody != nullptr) {
        m_body->touchedId = carrierBody->touchedId;
        m_body->groundAttribute = carrierBody->groundAttribute;
    }
    if (m_state == kReleased)
        m_state = kSettling;
}
