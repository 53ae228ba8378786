#pragma once

#include "chr/kinds/CharacterController.h"
#include "chr/kinds/CharacterKinds.h"
#include "chr/kinds/CharacterLoader.h"
#include "sfx/SfxHandle.h"

#include <cstdint>

class CRaceAiBrainSlot;
class CRacerResource;

// Kind numbers of the racers' controllers.
constexpr int32_t kKindRacer = 7;
constexpr int32_t kKindRaceAiRacer = 8;
constexpr int32_t kKindRaceRemoteRacer = 9;
constexpr int32_t kRacerActionFile = 9000;

// The racers' command bits.
constexpr uint32_t kRaceCommandRight = 0x0001;
constexpr uint32_t kRaceCommandLeft = 0x0002;
constexpr uint32_t kRaceCommandUp = 0x0004;
constexpr uint32_t kRaceCommandDown = 0x0008;
constexpr uint32_t kRaceCommandUpTwice = 0x0010;
constexpr uint32_t kRaceCommandDownTwice = 0x0020;
constexpr uint32_t kRaceCommandButton10 = 0x0100;
constexpr uint32_t kRaceCommandButton40 = 0x0200;
constexpr uint32_t kRaceCommandButton20 = 0x0400;

// The local player's racer: the pad's directions, double taps of up and
// down, and three newly pressed buttons.
class CRacerController : public CCharacterController
{
public:
    static constexpr float kTapWindow = 0.25f;
    static constexpr float kStickThreshold = 0.9f;

    void Update(CActorRef& ref, float dt) override;
    void ResetCommands() override
    {
        command = 0;
        cleared = 0.0f;
    }
    // One step of a tap machine for a direction held this frame: the held
    // bit while held, the double-tap bit on a second press within the window.
    static uint32_t StepTap(bool held, float dt, int16_t* state, float* timer, uint32_t heldBit, uint32_t twiceBit);

    float cleared = 0.0f;
    float upTimer = 0.0f;
    float downTimer = 0.0f;
    int16_t upState = 0;
    int16_t downState = 0;
};

// A computer racer's word is its brain's, copied by the racer itself.
class CRaceAiRacerController final : public CRacerController
{
public:
    void Update(CActorRef&, float) override {}
};

// A remote racer's commands never act here.
class CRaceRemoteRacerController final : public CRacerController
{
public:
    void Update(CActorRef&, float) override { ResetCommands(); }
};

class CRacerLoader : public CCharacterLoader
{
public:
    bool CreateStatus(const char* name, CHeap* heap, const CCharacterSpawnParams& params) override;

protected:
    int32_t GetActionId(const CCharacterSpawnParams&) const override { return kRacerActionFile; }
};

class CRaceAiRacerLoader final : public CRacerLoader
{
public:
    bool CreateStatus(const char* name, CHeap* heap, const CCharacterSpawnParams& params) override;
};

class CRaceRemoteRacerLoader final : public CRacerLoader
{
public:
    bool CreateStatus(const char* name, CHeap* heap, const CCharacterSpawnParams& params) override;
};

// The local player's racer (a pig or its rider): steered by the pad, it
// sends its state to the other machines of a multiplayer race.
class CRacer : public CCharacterActor
{
public:
    static constexpr uint16_t kSendCounterWrap = 30001;

    bool Create(const char* name, CHeap* heap, const CCharacterSpawnParams& params) override;
    void Update(float dt) override;
    virtual void NetworkStep(float dt) { SendState(dt); }
    void ResetSendCounter() { m_sendCounter = 0; }
    void SendState(float dt);

    CRacerResource* GetRacer() const;
    uint16_t GetSendCounter() const { return m_sendCounter; }
    SfxHandle GetEffect(int32_t i) const { return m_effects[i & 1]; }
    void SetEffect(int32_t i, SfxHandle handle) { m_effects[i & 1] = handle; }

protected:
    template <typename Loader>
    bool BuildAs(const char* name, CHeap* heap, const CCharacterSpawnParams& params, int32_t kind);
    // The rider this pig holds; null for none.
    CActorRef* HeldRider() const;
    void FinishUpdate(float dt);

    int16_t m_lastSentState = -1;
    uint16_t m_sendCounter = 0;
    SfxHandle m_effects[2] = {kSfxHandleEmpty, kSfxHandleEmpty};
};

// A computer racer: a computer pig copies its brain's word into its own and
// its rider's command words (0 once past the goal line).
class CRaceAiRacer final : public CRacer
{
public:
    ~CRaceAiRacer() override;
    bool Create(const char* name, CHeap* heap, const CCharacterSpawnParams& params) override;
    void Update(float dt) override;
    void UpdateKindData(float dt) override;
    // Hands the racer and its index to the brain; false without one.
    bool SetupAi(int32_t racerIndex);
    CRaceAiBrainSlot* GetBrain() const { return m_brain; }

private:
    CRaceAiBrainSlot* m_brain = nullptr;
};

// Another machine's racer, placed and animated from its messages.
class CRaceRemoteRacer final : public CRacer
{
public:
    bool Create(const char* name, CHeap* heap, const CCharacterSpawnParams& params) override;
    void UpdateKindData(float dt) override { ApplyNetworkState(dt); }
    void NetworkStep(float dt) override { ApplyNetworkPoints(dt); }
    void ApplyNetworkState(float dt);
    void ApplyNetworkPoints(float dt);
};
