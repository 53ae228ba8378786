#pragma once

#include "ai/AiBrain.h"
#include "ai/AiSteering.h"
#include "ai/AiWalkRoute.h"

#include <cstdint>

// Drives a village character along its walk route: steers round other
// characters, stops and looks about in area-action regions and recovers
// when stuck. It runs no logic program.
class CAiActorBrain final : public CAiBrainInterface
{
public:
    static constexpr uint32_t kFlagSuspended = 1u << 0;
    static constexpr uint32_t kFlagStuck = 1u << 1;
    static constexpr uint32_t kFlagStuckForGood = 1u << 2;
    static constexpr uint32_t kFlagStopped = 1u << 3;

    void Attach(CActor* character, CAiMailbox* mailbox) override;
    void Release() override {}
    // With a character that is gone (a stale handle) only the mailbox is
    // emptied.
    void Update(float dt) override;
    int32_t SwitchProgram(int32_t) override { return 0; }
    void SetCharacter(CActor* character) override;
    // Null when the kept handle is stale.
    CActor* GetCharacter() const override;
    int32_t GetKey() const override { return m_handle; }
    int32_t GetFamily() const override { return 0; }
    int32_t GetVariant() const override { return 0; }

    void Suspend();
    void Resume() { m_flags &= ~kFlagSuspended; }
    void Stop();
    // The next update starts the walk's current action over (the area
    // action and the stuck state are dropped).
    void RequestRestart() { m_restart = 1; }
    bool IsRestartRequested() const { return m_restart != 0; }
    bool IsSuspended() const { return (m_flags & kFlagSuspended) != 0; }
    bool IsStopped() const { return (m_flags & kFlagStopped) != 0; }
    uint32_t GetFlags() const { return m_flags; }
    void SetRouteEnabled(bool on) { m_routeEnabled = on ? 1 : 0; }
    bool IsRouteEnabled() const { return m_routeEnabled != 0; }

    CAiWalkRoute& GetRoute() { return m_route; }
    CAiPathFollower& GetFollower() { return m_follower; }
    const CAiAreaAction& GetAreaAction() const { return m_areaAction; }

private:
    void StuckTest(CActor* character, float dt);
    void RestartStuckWindow(CActor* character);

    void Recover(CActor* character, float dt);
    // Whether the way along heading is free of map geometry.
    bool ProbeClear(CActor* character, float heading, float radius) const;

    int32_t m_handle = -1;
    CAiWalkRoute m_route;
    CAiPathFollower m_follower;
    CAiMailbox* m_mailbox = nullptr;
    uint32_t m_flags = 0;
    CAiSteering m_steering;
    CAiAreaAction m_areaAction;
    int32_t m_lastRegion = -1;
    uint8_t m_routeEnabled = 0;
    uint8_t m_restart = 0;
    float m_windowTime = 0.0f;
    float m_windowPath = 0.0f;
    float m_displacement = 0.0f;
    float m_lastPosition[3] = {};
    float m_anchor[3] = {};
    float m_recoveryTimer = 0.0f;
};
