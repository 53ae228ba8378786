#pragma once

#include "field/RequestQueue.h"

#include <cstdint>

class CVillageCard;

// The pamphlet's action on a village card: a deferred request holding the
// card, a value and a byte. Nothing acts on it yet: it leaves the queue at
// its first update.
class CCardRequest : public CRequest
{
public:
    CCardRequest(const CVillageCard* card, int32_t value, uint8_t flag) : m_card(card), m_value(value), m_flag(flag) {}

    void Update(float dt) override;

    const CVillageCard* GetCard() const { return m_card; }
    int32_t GetValue() const { return m_value; }
    uint8_t GetFlag() const { return m_flag; }

private:
    const CVillageCard* m_card;
    int32_t m_value;
    uint8_t m_flag;
};

// Made in the game-resource heap and queued; null when there is no room or
// the queue refuses it (the request is deleted then).
CCardRequest* CreateCardRequest(const CVillageCard* card, int32_t value, uint8_t flag);
// Installs it as the card set's poster of card requests.
void InstallCardRequests();
