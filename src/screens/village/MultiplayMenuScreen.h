#pragma once

#include "screens/village/SharedPlayOverlay.h"

// The found rooms of UI flag 84: the room list chooses through UI values 79
// and 80; cancel sets 80 := 1, triangle 80 := 2.
class CMultiplayMenuOverlay : public CSharedPlayOverlay
{
public:
    static constexpr int32_t kFlag = 84, kResultValue = 80;

    CMultiplayMenuOverlay();

private:
    void OnOpen() override;
    void Run(float dt) override;
    bool IsUp() const override;
};
