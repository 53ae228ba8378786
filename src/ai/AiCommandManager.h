#pragma once

#include "ai/AiPartyMembers.h"

#include <cstdint>

class CActor;
class CAiLogicBrain;

// What the commander uses of the quest: the gauge (its band, value and
// maximum, and a change by a fraction of the maximum that never takes it
// below 1) and the retreat request the quest scene answers. The quest event
// code installs it; without it the gauge reads as absent.
class IAiQuestServices
{
public:
    virtual ~IAiQuestServices() = default;
    virtual int32_t GetGaugeBand() const = 0;
    virtual int32_t GetGaugeValue() const = 0;
    virtual int32_t GetGaugeMaximum() const = 0;
    virtual void AddGaugeFraction(float fraction) = 0;
    virtual void RequestRetreat() = 0;
};
void SetAiQuestServices(IAiQuestServices* services);
IAiQuestServices* GetAiQuestServices();

// The field layer's pad this frame, in the game's button bits.
struct AiPadState
{
    uint32_t pressed = 0;
    uint32_t held = 0;
    uint32_t released = 0;
};
using AiPadReader = AiPadState (*)();
void SetAiPadReader(AiPadReader reader);

// The companions' commander in a quest field. From time to time up to three
// members offer their suggestions in balloons; the player answers with
// square, triangle or circle, or calls the party with R. The chosen
// suggestion becomes the party's order (in a special cycle, one job's). It
// owns the anchor search, the suggestion control and the command queue from
// Init to Shutdown.
class CAiCommandManager
{
public:
    static constexpr int32_t kMemberCapacity = 24;
    static constexpr uint32_t kButtonR = 0x200;
    static constexpr uint32_t kButtonSquare = 0x80;
    static constexpr uint32_t kButtonTriangle = 0x40;
    static constexpr uint32_t kButtonCircle = 0x10;

    // Cycle states.
    static constexpr int32_t kStateIdle = 9;
    static constexpr int32_t kStateReady = 0;
    static constexpr int32_t kStateSelect = 1;
    static constexpr int32_t kStateOffer = 2;
    static constexpr int32_t kStateWait = 3;
    static constexpr int32_t kStateCancel = 4;
    static constexpr int32_t kStateChosen0 = 5;
    static constexpr int32_t kStateChosen1 = 7;
    static constexpr int32_t kStateChosen2 = 6;
    static constexpr int32_t kStateStuck = -2;

    // One companion: its character handle (its brain is found through the
    // agent, so a removed agent leaves no dangling pointer) and the side
    // offset it keeps from the anchor.
    struct Member
    {
        int32_t handle = -1;
        float sideOffset = 0.0f;
    };

    static CAiCommandManager* Create();
    static void Destroy();
    static CAiCommandManager* Get();

    void Init();
    void Shutdown();

    // A 25th member is dropped.
    bool AddMember(int32_t handle, float sideOffset);
    // Offer count, offer step, time limit; the party statistics refilled.
    void AfterRegistration();
    int32_t GetMemberCount() const { return m_memberCount; }
    const Member* GetMember(int32_t i) const { return i >= 0 && i < m_memberCount ? &m_members[i] : nullptr; }
    // Null once the member's agent is gone.
    CAiLogicBrain* GetMemberBrain(int32_t i) const;

    bool IsRanked(int32_t id) const { return m_ranking.ContainsSuggestion(id); }
    // Every balloon closes; idle.
    void ResetCycle();
    void CallAll();
    void SetEnabled(bool on);
    bool IsEnabled() const { return m_enabled != 0; }
    void SetLocked(bool on) { m_locked = on ? 1 : 0; }
    bool IsLocked() const { return m_locked != 0; }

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

    // 0.9 before any call down to 0.2 after four.
    float GetCallFactor() const;
    int32_t GetCallCount() const { return m_callCount; }
    void SetCallCount(int32_t count) { m_callCount = count; }
    // This cycle's picks (the HUD and tests read them).
    CAiPartyMemberList& GetRanking() { return m_ranking; }
    float GetTimeLimit() const { return m_timeLimit; }
    void SetTimeLimit(float seconds) { m_timeLimit = seconds; }
    float GetOfferStep() const { return m_offerStep; }
    float GetCycleTime() const { return m_cycleTime; }
    int32_t GetOfferCount() const { return m_offerCount; }
    int32_t GetState() const { return m_state; }
    int32_t GetCycleKind() const { return m_cycleKind; }
    int32_t GetLastOrder() const { return m_lastOrder; }
    float GetMeanRank() const { return m_meanRank; }
    void SetMeanRank(float rank) { m_meanRank = rank; }
    // Tests and tools: the special cycle's chance (a draw in [0, n] of 0).
    void SetSpecialChance(int32_t n) { m_specialChance = n; }

    bool IsPartyOn9961() const { return m_partyOn9961 != 0; }
    bool IsPartyOnUrgent() const { return m_partyOnUrgent != 0; }
    int32_t GetUrgentOrder() const { return m_urgentOrder; }
    void ScanParty();

    void Update(float dt);

private:
    struct Offered
    {
        CAiPartyMemberList::Entry entry;
        bool live = false;
    };

    void RecomputeTimes();
    void RecomputeMeanRank();
    void SpecialCycleCheck();
    void PruneBalloons();
    void ReadPad();
    void HandleNearbyEvent();
    void HandleCall();
    void HandleCycleCommands();
    bool TryChoose(int32_t place, int32_t command, int32_t state);
    bool EnoughMembersAvailable() const;
    bool IsMemberAvailable(const CAiLogicBrain* brain) const;
    void LowerGauge();
    void SetFollowAll(int32_t flag);
    void HideAllBalloons();
    void RunState();
    void Select();
    void Offer();
    void Choose(int32_t place);
    void OrderAll(int32_t suggestion);
    void OrderJob(int32_t suggestion, const CAiLogicBrain* proposer);
    const Offered* FindOffered(int32_t place) const;
    int32_t OfferedCount() const;

    Member m_members[kMemberCapacity];
    int32_t m_memberCount = 0;
    int32_t m_state = kStateIdle;
    float m_offerDelay = 0.0f;
    float m_orderCooldown = 0.0f;
    CAiPartyMemberList m_ranking;
    Offered m_offered[3];
    bool m_offeredUsed = false;
    int32_t m_offeredIndex = 0;
    float m_cycleCooldown = 0.0f;
    uint8_t m_enabled = 1;
    uint8_t m_locked = 0;
    uint8_t m_resetPending = 0;
    int32_t m_offerCount = 3;
    uint8_t m_windows[3] = {};
    float m_windowTimers[3] = {};
    float m_eventPoint[3] = {};
    float m_eventRadius = 0.0f;
    float m_offerStep = 1.0f;
    float m_timeLimit = 1.0f;
    int32_t m_callCount = 0;
    float m_cycleTime = 0.0f;
    int32_t m_cycleKind = 0;
    int32_t m_specialChance = 450;
    int32_t m_lastOrder = -1;
    float m_choiceCooldown = 0.0f;
    int32_t m_frame = 0;
    float m_meanRank = 0.0f;
    uint8_t m_partyOn9961 = 0;
    uint8_t m_partyOnUrgent = 0;
    int32_t m_urgentOrder = -1;
};
