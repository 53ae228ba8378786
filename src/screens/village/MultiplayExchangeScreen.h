#pragma once

#include "screens/village/SharedPlayOverlay.h"

#include <cstdint>

// The session members of UI flag 87 (UI value 84: 0 the exchange session, 1
// the transfer). The member plates are the party widget driven from the
// game data's member list, with the host's colours kept; a guest's key help
// says whether it is ready.
class CMultiplaySessionOverlay : public CSharedPlayOverlay
{
public:
    static constexpr int32_t kFlag = 87, kSessionValue = 84;

    CMultiplaySessionOverlay();
    bool IsHost() const { return m_host != 0; }

private:
    void OnOpen() override;
    void Run(float dt) override;
    bool IsUp() const override;

    uint8_t m_host = 0;
};
