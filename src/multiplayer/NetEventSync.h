#pragma once

#include <cstdint>

// The game-event synchroniser of shared play, in its least form: it keeps the give-up state the quest field reads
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

    // A game event with its payload, to every member or to the host; the
    // synchroniser counts it and answers true.
    bool SendGameEvent(int32_t event, const void* data, uint32_t size, bool toHost);
    int32_t GetGameEventsSent() const { return m_gameEventsSent; }
    int32_t GetLastGameEvent() const { return m_lastGameEvent; }

    // The quest field's enemies numbered anew after a section change.
    void IndexEnemies() { ++m_enemyIndexings; }
    // Section message (kind 15): the host's new section x.
    void SendSectionX(float x);
    int32_t GetEnemyIndexings() const { return m_enemyIndexings; }
    int32_t GetSectionMessagesSent() const { return m_sectionMessagesSent; }
    float GetLastSectionX() const { return m_lastSectionX; }
    // 30 after the host's section change, 5 after a guest's.
    uint8_t sectionByte = 0;
    // The combat messages, recorded: a hit on an enemy's copy to the
    // machine that drives it (table is the key less 8), an enemy's hit
    // points from its host, and a respawned enemy.
    struct CombatRecord
    {
        int32_t enemyHits = 0;
        int32_t hitPoints = 0;
        int32_t respawns = 0;
        int32_t lastCharacter = -1;
        int32_t lastAttacker = -1;
        int32_t lastRow = -1;
        int32_t lastTable = -1;
        int32_t lastValue = 0;
        bool lastDirect = false;
    };
    void SendEnemyHit(int32_t character, int32_t attacker, int32_t rowId, int32_t table, bool direct);
    void SendHitPoints(int32_t character, int32_t hitPoints);
    void SendRespawn(int32_t character);
    const CombatRecord& GetCombatRecord() const { return m_combat; }

    int32_t GetGiveUpsSent() const { return m_giveUpsSent; }
    int32_t GetRequestsSent() const { return m_requestsSent; }

private:
    int32_t m_giveUpsSent = 0;
    int32_t m_requestsSent = 0;
    int32_t m_gameEventsSent = 0;
    int32_t m_lastGameEvent = -1;
    int32_t m_enemyIndexings = 0;
    int32_t m_sectionMessagesSent = 0;
    float m_lastSectionX = 0.0f;
    CombatRecord m_combat;
};

extern CNetEventSync* g_netEventSync;

// The item a quest player gathered into its paws, for the other members:
// event 7, three bytes (the character's network index, the 16-bit item id).
// False without the event sync.
bool SendGatheredItem(int32_t networkIndex, int32_t itemId);

// A partner's catalogue action asked by a character, for the host: event
// 13, three bytes (both network indexes, the action id's low byte). False
// without the event sync.
bool SendCounterAction(int32_t networkIndex, int32_t partnerIndex, int32_t actionId);
