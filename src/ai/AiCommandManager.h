#pragma once

#include <cstdint>

class CActor;

// The companions' commander in a quest field: the member list, the windows
// the scanner reads after the character code's events, the nearby-event
// point and the command shortcuts. It owns the anchor search, the suggestion
// control and the command queue from Init to Shutdown. The suggestion cycle
// and the pad calls build on these.
class CAiCommandManager
{
public:
    static constexpr int32_t kMemberCapacity = 24;

    // One companion as the commander sees it: its character handle and the
    // side offset it keeps from the party anchor.
    struct Member
    {
        int32_t handle = -1;
        float sideOffset = 0.0f;
    };

    // On the game-resource heap; an existing manager is kept. Null without
    // room.
    static CAiCommandManager* Create();
    static void Destroy();
    static CAiCommandManager* Get();

    // Creates the anchor search, the suggestion control (initialised) and the
    // command queue; enabled.
    void Init();
    void Shutdown();

    // Once every agent is registered: the party statistics are refilled.
    void AfterRegistration();
    // A 25th member is dropped.
    bool AddMember(int32_t handle, float sideOffset);
    int32_t GetMemberCount() const { return m_memberCount; }
    const Member* GetMember(int32_t i) const { return i >= 0 && i < m_memberCount ? &m_members[i] : nullptr; }
    void SetSideOffset(int32_t handle, float offset);

    void OpenCharacterWindow() { m_windowTimers[0] = 2.0f; }
    void OpenSpotWindow() { m_windowTimers[1] = 2.0f; }
    void OpenQuickSpotWindow() { m_windowTimers[2] = 1.0f; }
    bool IsCharacterWindowOpen() const { return m_windows[0] != 0; }
    bool IsSpotWindowOpen() const { return m_windows[1] != 0; }
    bool IsQuickSpotWindowOpen() const { return m_windows[2] != 0; }

    void SetEventPoint(const float position[3], float radius);
    const float* GetEventPoint() const { return m_eventPoint; }
    float GetEventRadius() const { return m_eventRadius; }

    static bool HasCommand(int32_t command);
    static void RemoveCommand(int32_t command);

    // The windows count down; the anchor is recomputed every fourth update.
    void Update(float dt);

    bool IsEnabled() const { return m_enabled != 0; }
    // How much the members' own weights count against what is in view:
    // 1 until calls weigh the shown suggestions down.
    float GetCallFactor() const { return m_callFactor; }
    void SetCallFactor(float factor) { m_callFactor = factor; }
    // How long a balloon may stand unanswered.
    float GetTimeLimit() const { return m_timeLimit; }
    void SetTimeLimit(float seconds) { m_timeLimit = seconds; }
    // The suggestions this cycle's ranking holds.
    bool IsRanked(int32_t id) const;
    void AddRanked(int32_t id);
    void ClearRanked() { m_rankedCount = 0; }
    // The party scan's findings: some member of origin 0 carries out 9961,
    // some an urgent order, and that order (-1 none).
    bool IsPartyOn9961() const { return m_partyOn9961 != 0; }
    bool IsPartyOnUrgent() const { return m_partyOnUrgent != 0; }
    int32_t GetUrgentOrder() const { return m_urgentOrder; }
    // Over the members' brains; run every fourth update.
    void ScanParty();
    // The brain of member i, null once its agent is gone.
    class CAiLogicBrain* GetMemberBrain(int32_t i) const;
    // The members' mean rank value (whole, as a float).
    float GetMeanRank() const { return m_meanRank; }
    void SetMeanRank(float rank) { m_meanRank = rank; }
    // Clearing it resets the cycle.
    void SetEnabled(bool on);
    bool IsLocked() const { return m_locked != 0; }
    void SetLocked(bool on) { m_locked = on ? 1 : 0; }
    // Back to idle: the balloons close and the members' suggestions stop.
    void ResetCycle();
    int32_t GetCycleResets() const { return m_cycleResets; }

private:
    Member m_members[kMemberCapacity];
    int32_t m_memberCount = 0;
    uint8_t m_enabled = 0;
    uint8_t m_locked = 0;
    int32_t m_cycleResets = 0;
    uint8_t m_windows[3] = {};
    float m_windowTimers[3] = {};
    float m_eventPoint[3] = {};
    float m_eventRadius = 0.0f;
    uint32_t m_frame = 0;
    float m_meanRank = 0.0f;
    float m_callFactor = 1.0f;
    uint8_t m_partyOn9961 = 0;
    uint8_t m_partyOnUrgent = 0;
    int32_t m_urgentOrder = -1;
    float m_timeLimit = 0.0f;
    int32_t m_ranked[3] = {};
    int32_t m_rankedCount = 0;
};
