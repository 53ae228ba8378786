#pragma once

#include "screens/village/SharedPlayOverlay.h"

#include <cstdint>

// The party of UI flags 86 (mode 0, the others) and 85 (mode 1, the group),
// on the member plates of "Multi_Play_Menu_Details"; it lives while either
// flag is up. The title follows the activity in UI value 77.
class CMultiplayPartyOverlay : public CSharedPlayOverlay
{
public:
    static constexpr int32_t kFlag = 86, kGroupFlag = 85, kActivityValue = 77;

    explicit CMultiplayPartyOverlay(int32_t mode);
    int32_t GetMode() const { return m_mode; }
    // Title message of an activity: 7020 + its offset, 7020 outside 0..15.
    static int32_t TitleMessage(int32_t activity);

private:
    void OnOpen() override;
    void Run(float dt) override;
    bool IsUp() const override;

    int32_t m_mode;
};
