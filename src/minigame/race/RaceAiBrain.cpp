/*
 * Steers the computer-driven pigs by keeping each brain in one state of RaceAiStateTable and
 * moving it to the cheapest state once the current one ends. An update ages the timers, carries
 * out the switch chosen in an earlier update, runs the state and then decides whether to choose
 * again. The state callbacks share the brain's command word, its state data and its world, and the
 * slot hands the word out through GetInput. A slot owns one brain and filters events by player
 * number, while the manager passes resets, events and the start signal on to its slots. A brain
 * needs Init before it does anything, and BindRacer after that to pick its parameter row.
 */
#include "minigame/race/RaceAiBrain.h"

#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "minigame/race/RacerKinds.h"
#include "chr/kinds/RacerResource.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/util/RandomGenerator.h"
#include "minigame/race/RaceAiStates.h"
#include "resource/ParamManager.h"

#include <cfloat>

CRaceAiBrainManager* g_raceAiBrainManager = nullptr;

// The brain's word is the racer's command word: the pad's right runs along
// +x, up steers toward lower z, cancel jumps.
static_assert(kAiForward == kRaceCommandRight && kAiBack == kRaceCommandLeft);
static_assert(kAiLeft == kRaceCommandUp && kAiRight == kRaceCommandDown);
static_assert(kAiDashLeft == kRaceCommandUpTwice && kAiDashRight == kRaceCommandDownTwice);
static_assert(kAiItem == kRaceCommandButton10 && kAiAction == kRaceCommandButton40 && kAiJump == kRaceCommandButton20);

namespace {

// The actions the brain is frozen in (knocked down, struck, past the goal
// and the like): nothing of it runs, its timers included.
bool IsFreezingAction(int32_t action)
{
    switch (action) {
    case 209:
    case 218:
    case 219:
    case 221:
    case 222:
    case 223:
    case 224:
    case 225:
    case 226:
        return true;
    default:
        return false;
    }
}

// Guards the lookups in RaceAiStateTable, so an index out of range makes the callers below do
// nothing.
bool IsStateIndex(int32_t state) { return state >= 0 && state < kRaceAiStateCount; }

}  // namespace

// Leaves the parameter row and the character handle alone, so a brain stays bound to its racer
// from set to set. Cooldowns at -1 count as already run out.
void CRaceAiStateData::ResetForSet()
{
    time = 0.0f;
    duration = 0.5f;
    done = 0;
    jumpOnSignal = 0;
    target = -1;
    cooldownA = cooldownB = cooldownC = -1.0f;
    swerve[0] = swerve[1] = swerve[2] = 0.0f;
}

CRaceAiBrain::~CRaceAiBrain()
{
    DeleteInHeap(m_data);
    DeleteInHeap(m_world);
}

bool CRaceAiBrain::Init(CActor* racer)
{
    if (racer == nullptr)
        return false;
    return InitWithWorld(CreateRaceAiWorld(racer), int32_t(racer->GetHandle()));
}

// Takes ownership of the world and deletes the one held before. The state data is created only
// after the world is stored, so the methods below that find m_data set can use *m_world without a
// check of their own.
bool CRaceAiBrain::InitWithWorld(CRaceAiWorld* world, int32_t characterHandle)
{
    if (world == nullptr)
        return false;
    DeleteInHeap(m_world);
    m_world = world;
    if (m_data == nullptr)
        m_data = NewInHeap<CRaceAiStateData>(kHeapGameResource);
    if (m_data == nullptr)
        return false;
    m_handle = characterHandle;
    m_data->characterHandle = characterHandle;
    m_current = kStartState;
    m_next = 0;
    Enter(m_current);
    return true;
}

// Yields -1 for a status without any racer flag, which makes BindRacer keep the row it has. Kinds
// 5, 9 and 10 share the boss row whatever aiRowId says.
int32_t CRaceAiBrain::SelectRowId(uint16_t statusFlags, int32_t raceEffect, uint16_t aiRowId)
{
    if ((statusFlags & kStatusAnyRacer) == 0)
        return -1;
    if (raceEffect == 5 || raceEffect == 9 || raceEffect == 10)
        return kBossRow;
    return aiRowId;
}

void CRaceAiBrain::BindRacer(CActor* racer)
{
    const CRacerResource* status =
        racer != nullptr && racer->GetRef() != nullptr ? GetRacerResource(racer->GetRef()->GetStatus()) : nullptr;
    if (status == nullptr || m_data == nullptr)
        return;
    // The racers carry no AI row id of their own yet: they all read row 0.
    const int32_t id = SelectRowId(status->flags, status->costumeKind, 0);
    CParamManager* params = GetParamManager();
    if (id >= 0 && params != nullptr)
        m_data->row = params->GetRowView(kPigRaceAiKey, uint32_t(id));
}

// Drops a pending switch before entering the start state; otherwise the next update would move on
// to a state chosen before the reset.
void CRaceAiBrain::Reset()
{
    if (m_data == nullptr)
        return;
    m_data->ResetForSet();
    m_switchPending = 0;
    m_current = kStartState;
    m_next = 0;
    Enter(m_current);
}

void CRaceAiBrain::Update(float dt)
{
    if (m_world == nullptr || m_data == nullptr || !m_world->IsRacingPhase())
        return;
    if (IsFreezingAction(m_world->GetActionState()))
        return;
    CRaceAiStateData& data = *m_data;
    // Time stops growing once it reaches the duration. With the default 0.5 and a dt of 0.25, the
    // second update after the one that entered the state gets to 0.5, Check reports the timeout,
    // and the chosen state is entered in the third.
    if (data.time < data.duration)
        data.time += dt;
    for (float* cooldown : {&data.cooldownA, &data.cooldownB, &data.cooldownC}) {
        if (*cooldown > 0.0f)
            *cooldown -= dt;
    }
    // The pending flag, not m_next, tells whether a switch is due, since 0 is also a valid state
    // index. The state entered here gets its first UpdateState in the same call.
    if (m_switchPending != 0) {
        m_switchPending = 0;
        Leave(m_current);
        m_current = m_next;
        m_next = 0;
        Enter(m_current);
    }
    UpdateState(m_current, dt);
    if (Check(m_current, true))
        ChooseNext();
    else if (m_eventRaised != 0 && data.interruptible != 0)
        ChooseNext();
    // Events don't queue up: one that the state could not react to is dropped here. One raised
    // while the update returns early, as in a freezing action, waits for the next full update.
    m_eventRaised = 0;
    if (m_switchPending == 0)
        m_next = 0;
}

// Only kinds 1, 2 and 7 can interrupt a state, and which of them came is not kept.
void CRaceAiBrain::OnEvent(int32_t kind)
{
    if (kind == 1 || kind == 2 || kind == 7)
        m_eventRaised = 1;
}

void CRaceAiBrain::OnStartSignal()
{
    if (m_world == nullptr || m_data == nullptr)
        return;
    // The chance is a percentage from the row: 0 never boosts and 100 always does, both without a
    // random draw. At 30, a draw of 30 still boosts and 31 does not.
    const uint32_t chance = m_data->row.U8(8);
    bool boost = chance == 100;
    if (chance != 0 && chance != 100)
        boost = chance >= GetRandomGenerator(kRandomRaceFishing).NextIntInRange(0, 100);
    const int32_t effect = m_world->GetRaceEffect();
    if (effect == 0 || effect == 5 || effect == 9 || effect == 10)
        m_world->SetStartBoost(boost);
}

void CRaceAiBrain::Enter(int32_t state)
{
    if (!IsStateIndex(state) || m_data == nullptr)
        return;
    CRaceAiStateData& data = *m_data;
    // The defaults go in before the state's own enter callback, so that it can override the
    // duration, the command word or the interruptible mark.
    data.time = 0.0f;
    data.duration = 0.5f;
    data.done = 0;
    data.interruptible = 0;
    data.jumpOnSignal = 0;
    data.zoneDecision = 4;
    data.sideDashMode = 0;
    m_input = kAiForward;
    if (const auto enter = RaceAiStateTable[state].enter)
        enter(state, m_input, data, *m_world);
}

void CRaceAiBrain::UpdateState(int32_t state, float dt)
{
    if (!IsStateIndex(state) || m_data == nullptr)
        return;
    if (const auto update = RaceAiStateTable[state].update)
        update(state, m_input, *m_data, *m_world, dt);
}

void CRaceAiBrain::Leave(int32_t state)
{
    if (!IsStateIndex(state) || m_data == nullptr)
        return;
    // The word falls back to running forward, so commands of the old state such as a jump don't
    // carry over.
    m_input = kAiForward;
    if (const auto leave = RaceAiStateTable[state].leave)
        leave(state, m_input, *m_data, *m_world);
}

// With withTimeout set, a state also ends when its time is up or it has set done, even if it has
// no check callback.
bool CRaceAiBrain::Check(int32_t state, bool withTimeout)
{
    if (!IsStateIndex(state) || m_data == nullptr)
        return false;
    if (withTimeout && (m_data->time >= m_data->duration || m_data->done != 0))
        return true;
    const auto check = RaceAiStateTable[state].check;
    return check != nullptr && check(state, m_input, *m_data, *m_world);
}

// FLT_MAX means that the state can't be chosen. States without a check or a score callback always
// return it.
float CRaceAiBrain::Score(int32_t state, int32_t* target)
{
    if (!IsStateIndex(state) || m_data == nullptr || RaceAiStateTable[state].check == nullptr ||
        RaceAiStateTable[state].score == nullptr)
        return FLT_MAX;
    return RaceAiStateTable[state].score(state, m_input, *m_data, *m_world, target);
}

// Takes the lowest cost; on a tie the lower index wins, so costs of 3, 1 and 1 select state 1. The
// current state competes too and, if it wins, is left and entered again.
void CRaceAiBrain::ChooseNext()
{
    CRaceAiStateData& data = *m_data;
    // The timer restarts even when no state qualifies, so the current state then runs on for
    // another 0.5 before its next timeout.
    data.time = 0.0f;
    data.duration = 0.5f;
    data.done = 0;
    m_next = 0;
    int32_t best = -1, bestTarget = -1;
    float bestCost = FLT_MAX;
    for (int32_t i = 0; i < kRaceAiStateCount; ++i) {
        int32_t target = -1;
        const float cost = Score(i, &target);
        if (cost != FLT_MAX && cost < bestCost) {
            best = i;
            bestCost = cost;
            bestTarget = target;
        }
    }
    if (best < 0)
        return;
    // Stored at once, so the old state's leave callback already sees the new target.
    data.target = bestTarget;
    m_next = best;
    m_switchPending = 1;
}

CRaceAiBrainSlot::~CRaceAiBrainSlot() { DeleteInHeap(m_brain); }

// True means that the brain was allocated. One whose Init failed stays in the slot and returns
// early from Update.
bool CRaceAiBrainSlot::CreateBrain(CActor* racer)
{
    CRaceAiBrain* brain = NewInHeap<CRaceAiBrain>(kHeapGameResource);
    if (brain == nullptr)
        return false;
    brain->Init(racer);
    AdoptBrain(brain);
    return true;
}

void CRaceAiBrainSlot::AdoptBrain(CRaceAiBrain* brain)
{
    // Adopting the brain already held must not delete it.
    if (brain != m_brain)
        DeleteInHeap(m_brain);
    m_brain = brain;
}

// The brain has to be in place first to receive its row; the player number is stored either way
// and decides which events reach the brain.
void CRaceAiBrainSlot::Bind(CActor* racer, int32_t playerNumber)
{
    if (m_brain != nullptr)
        m_brain->BindRacer(racer);
    m_playerNumber = playerNumber;
}

void CRaceAiBrainSlot::Reset()
{
    if (m_brain != nullptr)
        m_brain->Reset();
}

void CRaceAiBrainSlot::Update(float dt)
{
    if (m_brain != nullptr)
        m_brain->Update(dt);
}

uint32_t CRaceAiBrainSlot::GetInput() const { return m_brain != nullptr ? m_brain->GetInput() : 0; }

void CRaceAiBrainSlot::SendEvent(int32_t playerNumber, int32_t event)
{
    if (m_brain != nullptr && playerNumber == m_playerNumber)
        m_brain->OnEvent(event);
}

void CRaceAiBrainSlot::NotifyStartSignal()
{
    if (m_brain != nullptr)
        m_brain->OnStartSignal();
}

bool CRaceAiBrainManager::Create()
{
    if (g_raceAiBrainManager == nullptr)
        g_raceAiBrainManager = NewInHeap<CRaceAiBrainManager>(kHeapGameResource);
    return g_raceAiBrainManager != nullptr;
}

void CRaceAiBrainManager::Destroy()
{
    DeleteInHeap(g_raceAiBrainManager);
    g_raceAiBrainManager = nullptr;
}

CRaceAiBrainSlot* CRaceAiBrainManager::AddBrain(CActor* racer)
{
    // Checking for room before allocating means that the AddSlot call below can't turn the new
    // slot down.
    if (racer == nullptr || m_count >= kMaxBrains)
        return nullptr;
    CRaceAiBrainSlot* slot = NewInHeap<CRaceAiBrainSlot>(kHeapGameResource);
    if (slot == nullptr)
        return nullptr;
    if (!slot->CreateBrain(racer)) {
        DeleteInHeap(slot);
        return nullptr;
    }
    AddSlot(slot);
    return slot;
}

bool CRaceAiBrainManager::AddSlot(CRaceAiBrainSlot* slot)
{
    if (slot == nullptr || m_count >= kMaxBrains)
        return false;
    m_slots[m_count++] = slot;
    return true;
}

// Closes the gap while keeping the order: removing b from a, b, c leaves a, c and a null entry,
// with a count of 2. The slot itself is not deleted here, and a slot that isn't listed changes
// nothing.
void CRaceAiBrainManager::RemoveBrain(CRaceAiBrainSlot* slot)
{
    int32_t kept = 0;
    for (int32_t i = 0; i < m_count; ++i) {
        if (m_slots[i] != slot)
            m_slots[kept++] = m_slots[i];
    }
    for (int32_t i = kept; i < m_count; ++i)
        m_slots[i] = nullptr;
    m_count = kept;
}

void CRaceAiBrainManager::ResetAll()
{
    for (int32_t i = 0; i < m_count; ++i)
        m_slots[i]->Reset();
}

void CRaceAiBrainManager::SendEvent(int32_t playerNumber, int32_t event)
{
    for (int32_t i = 0; i < m_count; ++i)
        m_slots[i]->SendEvent(playerNumber, event);
}

void CRaceAiBrainManager::NotifyStartSignal()
{
    for (int32_t i = 0; i < m_count; ++i)
        m_slots[i]->NotifyStartSignal();
}
