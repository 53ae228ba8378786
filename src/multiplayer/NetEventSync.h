#pragma once

#include <cstdint>

// Stand-in for the game-event synchroniser of shared play until
// multiplayer is built: it keeps the give-up state the quest field reads
// and records what is asked of it, sending nothing. Tests raise its
// reports. Calls are reported to the call trace.
class CNetEventSync
{
public:
    static constexpr uint8_t kGiveUpRequested = 1;
    static constexpr uint8_t kGiveUpAnswered = 2;

    // g_netEventSync on the network heap (null when it has no room). Nothing
    // when one exists.
    static void Create();
    static void Destroy();

    void RegisterParty();
    void FirstPass(float dt);
    void SecondPass(float dt);
    void Clear();
    // To every member: the quest is given up.
    void SendGiveUp();
    // A guest's request to the host.
    void SendGiveUpRequest();

    // Set when the quest is given up (by the host, or received).
    uint8_t giveUpReport = 0;
    // Set while a give-up is being shown.
    uint8_t requestMark = 0;
    // A guest's give-up request at the host: 1 requested, 2 answered.
    uint8_t giveUpRequestState = 0;

    int32_t GetGiveUpsSent() const { return m_giveUpsSent; }
    int32_t GetRequestsSent() const { return m_requestsSent; }

private:
    int32_t m_giveUpsSent = 0;
    int32_t m_requestsSent = 0;
};

extern CNetEventSync* g_netEventSync;
