#pragma once

#include "screens/village/SharedPlayOverlay.h"

#include <cstdint>

// The two-player item trade of UI flag 89: both gift boxes through the
// trade widget (UI values 86 and 87); cancel while 87 is -1 sets 87 := 2.
// It hides while the gift box list (flag 44) is open over it.
class CItemTradeOverlay : public CSharedPlayOverlay
{
public:
    static constexpr int32_t kFlag = 89, kGiftListFlag = 44, kResultValue = 87;

    // The overlay manager passes the form; the trade has one.
    explicit CItemTradeOverlay(int32_t form = 1);

private:
    void Run(float dt) override;
    bool IsUp() const override;
};
