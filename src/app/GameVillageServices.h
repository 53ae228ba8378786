#pragma once

#include "event/EventVillageServices.h"

// The village services as the running game answers them: the pad through
// the pad focus layers, the field parts through the field interaction, the
// day's network-play flag from the game flow's requests, the scene kind from
// its record, the talk partner from the talk manager, and the event player's
// part through the village event player. The in-game scene installs it for
// its lifetime.
class CGameVillageServices final : public CEventVillageServices
{
public:
    uint32_t GetPadHeld(int32_t layer) const override;
    uint32_t GetPadPressed(int32_t layer) const override;
    int32_t GetPadAnalogX(int32_t layer) const override;
    int32_t GetPadAnalogY(int32_t layer) const override;
    bool IsFieldLayerEnabled() const override;
    bool IsNetworkPlayDay() const override;
    int32_t GetTalkPartnerId() const override;
    int32_t GetSceneKind() const override;
    float GetSceneSeRange() const override;
    float GetSceneSeRangeDefault() const override;
};
