#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the product-total popup (UI flag 16) until it is built.
// It closes itself, so the stand-in clears flag 16 in its first update.
// Opened for a facility's harvest (UI value 19 = 4), it first hands the
// current facility's output stacks to the item storage as the popup does
// (a stack that does not fit whole stays behind); the harvest flow empties
// the stacks once the popup has closed, so without this the harvest would
// be lost.
class CProductTotalPopup : public CScreenStandIn
{
public:
    static constexpr int32_t kKindValue = 19;
    static constexpr int32_t kFacilityHarvest = 4;

    CProductTotalPopup() : CScreenStandIn(16, true) {}
    void Update(float dt) override;
};
