#pragma once

#include "field/RequestQueue.h"

#include <cstdint>

class CVillageCard;

// The display shelf's action on an album card, under a black-out with the
// player held: with put the card leaves every shelf slot that holds it and
// goes into the slot, which becomes current; without, the slot becomes
// current and the card leaves the shelf. Then the shelf's talk and sound.
class CDisplayCardRequest final : public CRequest
{
public:
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr int32_t kPutTalk = 95090200;
    static constexpr int32_t kTakeTalk = 95090210;

    CDisplayCardRequest(const CVillageCard* card, int32_t slot, uint8_t put) : m_card(card), m_slot(slot), m_put(put) {}

    void Update(float dt) override;

    const CVillageCard* GetCard() const { return m_card; }
    int32_t GetValue() const { return m_slot; }
    uint8_t GetFlag() const { return m_put; }

private:
    const CVillageCard* m_card;
    int32_t m_slot;
    uint8_t m_put;
};

// Made in the game-resource heap and queued; null when there is no room or
// the queue refuses it (the request is deleted then).
CDisplayCardRequest* CreateCardRequest(const CVillageCard* card, int32_t slot, uint8_t put);
// Installs it as the card set's poster of card requests.
void InstallCardRequests();
