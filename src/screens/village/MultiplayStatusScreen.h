#pragma once

#include "screens/village/SharedPlayOverlay.h"

// The shared-play menu of UI flag 83: its sixteen entries choose through UI
// values 77 and 78; cancel sets 78 := 1.
class CMultiplayOverlay : public CSharedPlayOverlay
{
public:
    static constexpr int32_t kFlag = 83, kChoiceValue = 77, kResultValue = 78;

    CMultiplayOverlay();
    void OnAdd() override;

private:
    void Run(float dt) override;
    bool IsUp() const override;
};
