#pragma once

#include <cstdint>

// What the quest gauge asks of the scene's characters by handle; the
// character manager installs its answers while it exists.
class IQuestGaugeCharacters
{
public:
    virtual ~IQuestGaugeCharacters() = default;
    // A character of the handle with status flag 4 (a party member).
    virtual bool IsPartyMember(int32_t handle) const = 0;
    virtual void PlayGainFeedback(int32_t handle) = 0;
    // The character's 5-bit number in shared-play events; 31 for none.
    virtual uint8_t GetEventNumber(int32_t handle) const = 0;
    virtual int32_t GetPartyCount() const = 0;
};
// Null: no characters (the gauge plays no feedback, counts no members).
void SetQuestGaugeCharacters(IQuestGaugeCharacters* characters);
IQuestGaugeCharacters* GetQuestGaugeCharacters();
