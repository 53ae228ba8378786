#pragma once

#include "RaceTestFixture.h"

#include "gamedata/GameData.h"
#include "minigame/race/RaceEntrySelection.h"
#include "multiplayer/RaceSetupChannel.h"

#include <cstdio>

// The race's tables and progress with a test session of count consoles
// in which this console is member self (0 the host). Member i has slot i,
// the name "Pi" and an address ending in i + 1.
class RaceSessionFixture : public RaceTestFixture
{
protected:
    void TearDown() override
    {
        if (GetGameData() != nullptr)
            GetGameData()->LeaveSharedPlay();
        RaceTestFixture::TearDown();
    }

    void OpenSession(int32_t count, int32_t self)
    {
        AdhocLocalState& state = AdhocLocal();
        state = {};
        state.hasParty = true;
        state.multiplayerActive = true;
        for (int32_t i = 0; i < count; ++i) {
            m_members[i] = CNetMember{};
            m_syncs[i] = CNetPlayerSync{};
            m_members[i].slot = i;
            m_members[i].connected = true;
            m_members[i].sync = &m_syncs[i];
            m_members[i].player = &m_players[i];
            std::snprintf(m_players[i].name, sizeof m_players[i].name, "P%d", int(i));
            m_members[i].address[0] = 0xA0;
            m_members[i].address[5] = uint8_t(i + 1);
            state.members[i] = &m_members[i];
        }
        state.host = &m_members[0];
        state.self = &m_members[self];
        CGameData* data = GetGameData();
        ASSERT_TRUE(data->EnterSharedPlay());
        data->SetSessionMemberCount(count);
        for (int32_t i = 0; i < 4; ++i)
            data->SetSessionMemberId(i, i < count ? i : -1);
        NetClearChannelLogs();
    }

    // A message from member i of that type as the race sends it.
    RaceSetupMessage From(int32_t i) const
    {
        RaceSetupMessage message;
        std::memcpy(message.address, m_members[i].address, sizeof message.address);
        message.slot = uint8_t(i);
        message.catId = 2030;
        return message;
    }

    static bool Deliver(int32_t type, const RaceSetupMessage& message)
    {
        uint8_t image[RaceSetupMessage::kSize];
        message.Encode(image);
        return RaceReceiveSetupMessage(type, image, sizeof image);
    }

    static RaceSetupMessage Sent(int32_t i)
    {
        RaceSetupMessage message;
        const CNetMessageChannel::Sent sent = NetGetRaceChannel()->GetSent(i);
        EXPECT_EQ(sent.size, RaceSetupMessage::kSize);
        message.Decode(sent.data, sent.size);
        return message;
    }

    CNetRaceSync& Sync(int32_t i) { return m_syncs[i].race; }

    CNetMember m_members[4];
    CNetPlayerSync m_syncs[4];
    CNetPlayerRecord m_players[4];
};
