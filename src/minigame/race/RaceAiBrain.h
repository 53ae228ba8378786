#pragma once

#include "resource/ParamRowView.h"

#include <cstdint>

class CActor;
class CRaceAiWorld;

// The racer input word that a brain writes, named by what each bit makes
// the racer do along the course (the local pad gives the same bits).
constexpr uint32_t kAiForward = 0x001;    // run along +x
constexpr uint32_t kAiBack = 0x002;       // hold back
constexpr uint32_t kAiLeft = 0x004;       // steer toward lower z
constexpr uint32_t kAiRight = 0x008;      // steer toward higher z
constexpr uint32_t kAiDashLeft = 0x010;   // side dash toward lower z
constexpr uint32_t kAiDashRight = 0x020;  // side dash toward higher z
constexpr uint32_t kAiItem = 0x100;       // use the held item
constexpr uint32_t kAiAction = 0x200;     // the second action button
constexpr uint32_t kAiJump = 0x400;
constexpr uint32_t kAiSteer = kAiLeft | kAiRight;

constexpr int32_t kPigRaceAiKey = 64;
constexpr int32_t kRaceAiStateCount = 14;

// A brain's working record: the state's clock, its target and the
// cooldowns that gate bumping, swerving and using items.
class CRaceAiStateData
{
public:
    virtual ~CRaceAiStateData() = default;

    // What a new race set starts from; the AI row stays.
    void ResetForSet();

    CParamRowView row;  // PigRaceAI; reads 0 when absent
    int32_t characterHandle = -1;
    float time = 0.0f;
    float duration = 0.5f;
    uint8_t done = 0;
    uint8_t interruptible = 0;
    uint8_t jumpOnSignal = 0;
    int32_t target = -1;
    float cooldownA = -1.0f;  // bump rival
    float cooldownB = -1.0f;  // swerve
    float cooldownC = -1.0f;  // use item
    float swerve[4] = {0, 0, 0, 0};
    int32_t zoneDecision = 4;
    int32_t sideDashMode = 0;
};

// Steers one computer racer: a scored choice among fourteen states, each
// of which writes the racer's input word. Updated by its racer.
class CRaceAiBrain
{
public:
    static constexpr int32_t kStartState = 12;
    static constexpr int32_t kBossRow = 3095;

    virtual ~CRaceAiBrain();
    // False for a null racer. Makes the live world over the racer.
    virtual bool Init(CActor* racer);
    // Picks the racer's PigRaceAI row.
    virtual void BindRacer(CActor* racer);
    virtual void Reset();
    virtual void Update(float dt);
    virtual void OnEvent(int32_t kind);
    virtual void OnStartSignal();

    // Init over a world the brain takes over (deleted with it); false for
    // a null world.
    bool InitWithWorld(CRaceAiWorld* world, int32_t characterHandle);
    // The PigRaceAI row id for a racer's status flags, race effect and AI
    // row id; -1 when the racer is no racer.
    static int32_t SelectRowId(uint16_t statusFlags, int32_t raceEffect, uint16_t aiRowId);
    void SetRow(const CParamRowView& row) { m_data->row = row; }

    uint32_t GetInput() const { return m_input; }
    void SetInput(uint32_t word) { m_input = word; }
    int32_t GetCurrentState() const { return m_current; }
    int32_t GetNextState() const { return m_next; }
    bool IsSwitchPending() const { return m_switchPending != 0; }
    CRaceAiStateData* GetData() const { return m_data; }
    CRaceAiWorld* GetWorld() const { return m_world; }

    // The dispatch over the state table; each does nothing for a state
    // outside 0-13.
    void Enter(int32_t state);
    void UpdateState(int32_t state, float dt);
    void Leave(int32_t state);
    bool Check(int32_t state, bool withTimeout);
    // FLT_MAX when the state is not available.
    float Score(int32_t state, int32_t* target);
    // Scores every state; the cheapest (the lower index on a tie) is entered
    // on the next update.
    void ChooseNext();

private:
    int32_t m_handle = -1;
    uint32_t m_input = 0;
    uint8_t m_switchPending = 0;
    uint8_t m_eventRaised = 0;
    int32_t m_current = 0;
    int32_t m_next = 0;
    CRaceAiStateData* m_data = nullptr;
    CRaceAiWorld* m_world = nullptr;
};

// A computer racer's hold of its brain; owned by the racer, listed by the
// manager.
class CRaceAiBrainSlot
{
public:
    ~CRaceAiBrainSlot();

    // A brain in the game-resource heap, initialised for the racer; false
    // when none could be made.
    bool CreateBrain(CActor* racer);
    // Takes over a brain made elsewhere (tests drive a brain over their own
    // world this way); the old one is deleted.
    void AdoptBrain(CRaceAiBrain* brain);
    void Bind(CActor* racer, int32_t playerNumber);
    void Reset();
    void Update(float dt);
    // 0 without a brain.
    uint32_t GetInput() const;
    // To the brain when the player number is this slot's.
    void SendEvent(int32_t playerNumber, int32_t event);
    void NotifyStartSignal();

    CRaceAiBrain* GetBrain() const { return m_brain; }
    int32_t GetPlayerNumber() const { return m_playerNumber; }

private:
    CRaceAiBrain* m_brain = nullptr;
    int32_t m_playerNumber = -1;
};

// The brains of one race, at most four, in the order they were added.
class CRaceAiBrainManager
{
public:
    static constexpr int32_t kMaxBrains = 4;

    // Made in the game-resource heap; an existing one is kept.
    static bool Create();
    static void Destroy();

    // A new slot with its brain; null for no racer, when four are listed or
    // the heap has no room.
    CRaceAiBrainSlot* AddBrain(CActor* racer);
    // Unlists the slot; its racer deletes it.
    void RemoveBrain(CRaceAiBrainSlot* slot);
    // Lists a slot made elsewhere; false when four are listed.
    bool AddSlot(CRaceAiBrainSlot* slot);
    void ResetAll();
    void SendEvent(int32_t playerNumber, int32_t event);
    void NotifyStartSignal();
    // The racers update their own brains.
    void Update(float) {}
    int32_t GetBrainCount() const { return m_count; }

private:
    CRaceAiBrainSlot* m_slots[kMaxBrains] = {};
    int32_t m_count = 0;
};

// Null outside a race.
extern CRaceAiBrainManager* g_raceAiBrainManager;
