/*
 * Runs the cycle in which party members offer suggestions as balloons and the player picks one,
 * which then goes out as an order. Update reads the pad into the command queue, turns queued
 * commands into calls and state changes, and finally lets RunState act on the state: idle, ready,
 * select, offer, wait, then cancelled or chosen, and back to idle. Select draws the offers by
 * weight, Offer shows them one at a time, and Choose sends the picked one to the party or, in a
 * special cycle, to members with the proposer's job.
 */
#include "ai/AiCommandManager.h"

#include "ai/AiAnchorSearch.h"
#include "ai/AiBrain.h"
#include "ai/AiCharacters.h"
#include "ai/AiCommandFeedback.h"
#include "ai/AiCommandQueue.h"
#include "ai/AiManager.h"
#include "ai/AiMessageBoard.h"
#include "ai/AiPartyStats.h"
#include "ai/AiRandom.h"
#include "ai/AiSuggestionControl.h"
#include "foundation/memory/HeapAlloc.h"
#include "multiplayer/AdhocRequests.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kCommandStart = 0;
constexpr int32_t kCommandCall = 1;
constexpr int32_t kCommandFeedback = 2;
constexpr int32_t kCommandPlace0 = 3;
constexpr int32_t kCommandPlace1 = 4;
constexpr int32_t kCommandPlace2 = 5;
constexpr int32_t kCommandNearby = 6;
constexpr int32_t kRetreatSuggestion = 1620;
constexpr float kCallFactors[10] = {0.9f, 0.7f, 0.5f, 0.3f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f};
constexpr float kGaugeCost = -0.01f;

CAiCommandManager* s_manager = nullptr;
IAiQuestServices* s_services = nullptr;
AiPadReader s_pad = nullptr;

bool StageEnded()
{
    const IAiQuestField* field = GetAiQuestField();
    return field != nullptr && (field->IsStageCleared() || field->IsStageLost());
}

}  // namespace

void SetAiQuestServices(IAiQuestServices* services) { s_services = services; }
IAiQuestServices* GetAiQuestServices() { return s_services; }
void SetAiPadReader(AiPadReader reader) { s_pad = reader; }

CAiCommandManager* CAiCommandManager::Create()
{
    if (s_manager == nullptr)
        s_manager = NewInHeap<CAiCommandManager>(kHeapGameResource);
    return s_manager;
}

void CAiCommandManager::Destroy()
{
    DeleteInHeap(s_manager);
    s_manager = nullptr;
}

CAiCommandManager* CAiCommandManager::Get() { return s_manager; }

void CAiCommandManager::Init()
{
    if (CAiAnchorSearch* search = CAiAnchorSearch::Create())
        search->Init();
    if (CAiSuggestionControl* control = CAiSuggestionControl::Create())
        control->Init();
    if (CAiCommandQueue* queue = CAiCommandQueue::Create())
        queue->Init();
    m_enabled = 1;
}

void CAiCommandManager::Shutdown()
{
    // The balloons are hidden through the members' brains before the helpers go. Each helper is
    // then shut down ahead of its Destroy, as Get has to find it still alive.
    HideAllBalloons();
    if (CAiAnchorSearch* search = CAiAnchorSearch::Get())
        search->Shutdown();
    CAiAnchorSearch::Destroy();
    if (CAiSuggestionControl* control = CAiSuggestionControl::Get())
        control->Term();
    CAiSuggestionControl::Destroy();
    if (CAiCommandQueue* queue = CAiCommandQueue::Get())
        queue->Shutdown();
    CAiCommandQueue::Destroy();
}

bool CAiCommandManager::AddMember(int32_t handle, float sideOffset)
{
    if (m_memberCount >= kMemberCapacity)
        return false;
    m_members[m_memberCount++] = Member{handle, sideOffset};
    return true;
}

// Runs once the members are added: the number of offers, the times and the party weights are all
// derived from the member list. A party of two makes two offers per cycle, a party of five makes
// three.
void CAiCommandManager::AfterRegistration()
{
    m_offerCount = std::min(m_memberCount, 3);
    RecomputeTimes();
    if (CAiPartyStats* stats = CAiPartyStats::Get()) {
        stats->Refill();
        for (int32_t i = 0; i < m_memberCount; ++i) {
            CAiLogicBrain* brain = GetMemberBrain(i);
            if (brain == nullptr)
                continue;
            CAiMemberSuggestions& suggestions = brain->GetSuggestions();
            for (int32_t c = 0; c < suggestions.GetCount(); ++c) {
                const CAiMemberSuggestions::Candidate* candidate = suggestions.GetCandidate(c);
                stats->AddMemberWeights(candidate->id, candidate->weights, candidate->bonus);
            }
        }
    }
}

// Looks the brain up afresh through the agent table on each call and keeps no pointer. The result
// is null when the manager, the member or its agent is gone, so callers test it for each member.
CAiLogicBrain* CAiCommandManager::GetMemberBrain(int32_t i) const
{
    const CAiManager* manager = CAiManager::Get();
    const Member* member = GetMember(i);
    const CAiAgent* agent = manager != nullptr && member != nullptr
                                ? manager->ResolveAgent(manager->FindAgentByKey(member->handle))
                                : nullptr;
    return agent != nullptr ? agent->GetLogicBrain() : nullptr;
}

void CAiCommandManager::HideAllBalloons()
{
    for (int32_t i = 0; i < m_memberCount; ++i)
        if (CAiLogicBrain* brain = GetMemberBrain(i))
            brain->GetSuggestions().HideBalloon(0);
}

// Only hides the balloons and goes to idle. The ranking, the offered entries and the cycle kind
// are cleared later, by the pending reset in RunState's idle state.
void CAiCommandManager::ResetCycle()
{
    HideAllBalloons();
    m_state = kStateIdle;
}

void CAiCommandManager::CallAll() { SetFollowAll(1); }

void CAiCommandManager::SetFollowAll(int32_t flag)
{
    for (int32_t i = 0; i < m_memberCount; ++i)
        if (CAiLogicBrain* brain = GetMemberBrain(i))
            brain->followFlag = flag;
}

// Switching off also drops the running cycle. While off, Update turns a select state back into
// ready, so no new offers are drawn, but calls are still handled.
void CAiCommandManager::SetEnabled(bool on)
{
    m_enabled = on ? 1 : 0;
    if (!on)
        ResetCycle();
}

void CAiCommandManager::SetEventPoint(const float position[3], float radius)
{
    for (int i = 0; i < 3; ++i)
        m_eventPoint[i] = position[i];
    m_eventRadius = radius;
}

bool CAiCommandManager::HasCommand(int32_t command)
{
    const CAiCommandQueue* queue = CAiCommandQueue::Get();
    return queue != nullptr && queue->Has(command);
}

void CAiCommandManager::RemoveCommand(int32_t command)
{
    if (CAiCommandQueue* queue = CAiCommandQueue::Get())
        queue->Remove(command);
}

float CAiCommandManager::GetCallFactor() const { return kCallFactors[std::clamp(m_callCount, 0, 9)]; }

void CAiCommandManager::RecomputeTimes()
{
    // Without members the mean rank is 0: the slowest offers.
    m_offerStep = std::clamp(2.0f - 1.5f * m_meanRank / 1000.0f, 0.5f, 2.0f);
    // A gauge without a maximum counts as empty.
    float percent = 0.0f;
    if (s_services != nullptr && s_services->GetGaugeMaximum() > 0)
        percent = 100.0f * static_cast<float>(s_services->GetGaugeValue()) /
                  static_cast<float>(s_services->GetGaugeMaximum());
    // A full gauge takes 8 of the 10 base seconds, and each offer after the first adds one step.
    // With three offers and a step of 1.25, an empty gauge gives 12.5 seconds and a full one 4.5;
    // the result does not fall below 1.
    m_timeLimit = std::max(10.0f - 0.08f * percent + static_cast<float>(m_offerCount - 1) * m_offerStep, 1.0f);
}

void CAiCommandManager::RecomputeMeanRank()
{
    IAiCharacters* characters = GetAiCharacters();
    int32_t sum = 0;
    for (int32_t i = 0; i < m_memberCount && characters != nullptr; ++i) {
        const CActor* c = characters->Resolve(m_members[i].handle);
        if (c != nullptr)
            sum += characters->GetRankValue(c);
    }
    // The division is between integers and counts unresolved members as rank 0: ranks 500 and 700
    // plus one missing character give 1200 / 3 = 400.
    m_meanRank = m_memberCount > 0 ? static_cast<float>(sum / m_memberCount) : 0.0f;
}

// May turn the coming cycle into a special one with a single offer, when a member is carrying out
// order 9961 (kind 1) or 9954 (kind 2) of normal origin. The first such member in list order
// decides. It is skipped from select to wait, so that offers already being made keep their kind,
// and while the cooldown after a choice runs.
void CAiCommandManager::SpecialCycleCheck()
{
    if ((m_state >= kStateSelect && m_state <= kStateWait) || m_choiceCooldown > 0.0f)
        return;
    int32_t order = -1;
    for (int32_t i = 0; i < m_memberCount && order == -1; ++i) {
        const CAiLogicBrain* brain = GetMemberBrain(i);
        if (brain != nullptr && brain->IsOnOrderProgram() && brain->orderOrigin == CAiLogicBrain::kOriginNormal &&
            (brain->currentOrder == 9961 || brain->currentOrder == 9954))
            order = brain->currentOrder;
    }
    // The chance is drawn again on each update that gets this far, and only a draw of 0 goes on.
    if (order == -1 || AiRandomIntRange(0, m_specialChance) != 0)
        return;
    m_cycleKind = order == 9961 ? 1 : 2;
    // RecomputeTimes runs later in the same update, so the time limit already reflects the single
    // offer.
    m_offerCount = 1;
}

const CAiCommandManager::Offered* CAiCommandManager::FindOffered(int32_t place) const
{
    for (const Offered& o : m_offered)
        if (o.live && o.entry.place == place)
            return &o;
    return nullptr;
}

int32_t CAiCommandManager::OfferedCount() const
{
    int32_t n = 0;
    for (const Offered& o : m_offered)
        n += o.live ? 1 : 0;
    return n;
}

// Withdraws offers whose suggestion has stopped being available. Update runs this before the
// commands are handled, so a withdrawn place can no longer be chosen, and a cycle that has lost
// all its offers is noticed in the same update.
void CAiCommandManager::PruneBalloons()
{
    for (Offered& o : m_offered) {
        if (!o.live || IsSuggestionAvailable(o.entry.suggestion))
            continue;
        if (o.entry.brain != nullptr)
            o.entry.brain->GetSuggestions().HideBalloon(0);
        o.live = false;
    }
}

void CAiCommandManager::ReadPad()
{
    CAiCommandQueue* queue = CAiCommandQueue::Get();
    CAiCommandFeedback* feedback = CAiCommandFeedback::Get();
    if (queue == nullptr)
        return;
    const AiPadState pad = s_pad != nullptr ? s_pad() : AiPadState{};
    // Idle implies that the feedback exists, which is why the release branch below can use it
    // without another test.
    const bool idle = feedback != nullptr && feedback->IsIdle();
    if ((pad.pressed & kButtonR) != 0 && (feedback == nullptr || feedback->GetPhase() == 0))
        queue->Push(kCommandCall);
    // Holding the button queues this again on each read, and each handled command restarts the
    // first feedback phase. The phase therefore runs out only after the button is let go.
    if ((pad.held & kButtonR) != 0 && idle)
        queue->Push(kCommandFeedback);
    if ((pad.released & kButtonR) != 0 && idle) {
        queue->Push(kCommandStart);
        feedback->SetBusy();
        SetFollowAll(1);
    }
    if ((pad.pressed & kButtonSquare) != 0)
        queue->Push(kCommandPlace0);
    if ((pad.pressed & kButtonTriangle) != 0)
        queue->Push(kCommandPlace1);
    if ((pad.pressed & kButtonCircle) != 0)
        queue->Push(kCommandPlace2);
    // Starts a cycle without any button once the cooldown is over. A normal cycle also needs
    // enough free members; a special one does not, since it comes from members who are busy with
    // an order.
    if (m_state == kStateReady && m_cycleCooldown <= 0.0f && (m_cycleKind != 0 || EnoughMembersAvailable()))
        queue->Push(kCommandStart);
}

// Special cycles use their own availability test, because the members they draw on are already on
// an order.
bool CAiCommandManager::IsMemberAvailable(const CAiLogicBrain* brain) const
{
    return brain != nullptr && (m_cycleKind == 0 ? brain->IsAvailable() : brain->IsAvailableSpecial());
}

bool CAiCommandManager::EnoughMembersAvailable() const
{
    int32_t available = 0;
    for (int32_t i = 0; i < m_memberCount; ++i) {
        const CAiLogicBrain* brain = GetMemberBrain(i);
        if (brain == nullptr)
            continue;
        // A single member still on a normal order holds back the whole party, however many others
        // are free.
        if (brain->IsOnOrderProgram() && brain->orderOrigin == CAiLogicBrain::kOriginNormal)
            return false;
        available += brain->IsAvailable() ? 1 : 0;
    }
    // The third is rounded down, so with eight members it asks for two, but three offers raise the
    // need to three. In a special cycle the offer count is 1.
    return available >= m_memberCount / 3 && available >= m_offerCount;
}

void CAiCommandManager::LowerGauge()
{
    if (s_services == nullptr)
        return;
    const int32_t players = NetGetMemberCount();
    // The cost is split over the players: 0.01 of the gauge alone, 0.0025 each with four. A member
    // count of 0 is taken as one player, which avoids a division by zero.
    s_services->AddGaugeFraction(kGaugeCost / static_cast<float>(players > 0 ? players : 1));
}

void CAiCommandManager::HandleNearbyEvent()
{
    if (!HasCommand(kCommandNearby))
        return;
    RemoveCommand(kCommandNearby);
    IAiCharacters* characters = GetAiCharacters();
    for (int32_t i = 0; i < m_memberCount && characters != nullptr; ++i) {
        CAiLogicBrain* brain = GetMemberBrain(i);
        const CActor* c = characters->Resolve(m_members[i].handle);
        float p[3] = {0.0f, 0.0f, 0.0f};
        // Only the distance along x counts, and a member exactly at the radius is left out.
        if (brain != nullptr && c != nullptr && characters->GetPosition(c, p) &&
            std::fabs(p[0] - m_eventPoint[0]) < m_eventRadius)
            brain->ReceiveCall(3);
    }
}

void CAiCommandManager::HandleCall()
{
    if (!HasCommand(kCommandCall))
        return;
    RemoveCommand(kCommandCall);
    CAiCommandFeedback* feedback = CAiCommandFeedback::Get();
    if (feedback != nullptr)
        feedback->ClearSpent();
    // The suggestions shown weigh less for a while.
    const IAiBalloons* balloons = GetAiBalloons();
    if (CAiPartyStats* stats = CAiPartyStats::Get()) {
        // This has to come before ResetCycle, which hides the balloons that the test for shown
        // buttons relies on.
        for (int32_t place = 0; place < 3; ++place) {
            if (balloons == nullptr || !balloons->IsButtonShown(place))
                continue;
            const Offered* o = FindOffered(place);
            stats->MarkUsed(o != nullptr ? o->entry.suggestion : -1);
        }
    }
    ResetCycle();
    for (int32_t i = 0; i < m_memberCount; ++i)
        if (CAiLogicBrain* brain = GetMemberBrain(i))
            brain->ReceiveCall(0);
    // ClearSpent above makes this start possible after an earlier feedback ran to its end. It
    // still does nothing while the feedback is busy or in phase 2.
    if (feedback != nullptr)
        feedback->Start();
    SetFollowAll(0);
    LowerGauge();
    ++m_callCount;
}

// Returns true when the command was used up, even if no live offer stands at the place; in that
// case the state stays as it was. When the button is not shown, the command is left in the queue.
bool CAiCommandManager::TryChoose(int32_t place, int32_t command, int32_t state)
{
    const IAiBalloons* balloons = GetAiBalloons();
    if (balloons == nullptr || !balloons->IsButtonShown(place) || !HasCommand(command))
        return false;
    RemoveCommand(command);
    if (FindOffered(place) != nullptr) {
        SetFollowAll(0);
        m_state = state;
        m_callCount = 0;
        // Keeps SpecialCycleCheck from starting a special cycle in the first second and a half
        // after a choice.
        m_choiceCooldown = 1.5f;
    }
    return true;
}

// Takes at most one branch per update, so the order of the tests is their priority: feedback, then
// board events, then the start of a cycle, then the running offers. A state set here is acted on
// by RunState in the same update.
void CAiCommandManager::HandleCycleCommands()
{
    if (m_state == kStateIdle)
        return;
    CAiMessageBoard* board = CAiMessageBoard::Get();
    const bool events = board != nullptr && board->GetEventCount() > 0;
    if (HasCommand(kCommandFeedback)) {
        RemoveCommand(kCommandFeedback);
        if (CAiCommandFeedback* feedback = CAiCommandFeedback::Get())
            feedback->Start();
    } else if (events && m_locked == 0 && m_orderCooldown <= 0.0f &&
               (m_cycleKind == 2 || m_state < kStateSelect || m_state > kStateWait)) {
        m_cycleCooldown = 1.0f;
        ResetCycle();
        RemoveCommand(kCommandCall);
        for (auto* e = board->GetFirstEvent(); e != board->GetEventEnd();) {
            // The kind is read before the event is removed, as the node is gone afterwards. Kind 0
            // reaches the members as call 1 and kind 1 as call 2; higher kinds are removed without
            // a call.
            const int32_t kind = e->value.kind;
            e = board->RemoveEvent(e);
            for (int32_t i = 0; i < m_memberCount && kind <= 1; ++i)
                if (CAiLogicBrain* brain = GetMemberBrain(i))
                    brain->ReceiveCall(kind == 0 ? 1 : 2);
        }
    } else if (m_state == kStateReady && HasCommand(kCommandStart)) {
        RemoveCommand(kCommandStart);
        m_state = kStateSelect;
    } else if (m_state == kStateOffer || m_state == kStateWait) {
        bool expired = false;
        for (int32_t i = 0; i < m_memberCount && !expired; ++i)
            if (const CAiLogicBrain* brain = GetMemberBrain(i))
                expired = const_cast<CAiLogicBrain*>(brain)->GetSuggestions().IsBalloonExpired();
        if (expired) {
            // Letting a normal cycle run out costs gauge just as a call does; a special cycle ends
            // without cost.
            if (m_cycleKind == 0) {
                LowerGauge();
                SetFollowAll(0);
            }
            m_state = kStateCancel;
        } else if (m_offeredUsed && OfferedCount() == 0) {
            SetFollowAll(0);
            ResetCycle();
        } else if (TryChoose(0, kCommandPlace0, kStateChosen0) || TryChoose(1, kCommandPlace1, kStateChosen1) ||
                   TryChoose(2, kCommandPlace2, kStateChosen2)) {
        } else if (m_cycleKind != 0 && EnoughMembersAvailable()) {
            ResetCycle();
        }
    }
}

void CAiCommandManager::ScanParty()
{
    m_partyOn9961 = 0;
    m_partyOnUrgent = 0;
    m_urgentOrder = -1;
    for (int32_t i = 0; i < m_memberCount; ++i) {
        const CAiLogicBrain* brain = GetMemberBrain(i);
        if (brain == nullptr || brain->orderOrigin != CAiLogicBrain::kOriginNormal)
            continue;
        if (brain->currentOrder == 9961) {
            m_partyOn9961 = 1;
            m_urgentOrder = 9961;
        }
        // A later member overrides an earlier one.
        if (IsUrgentOrder(brain->currentOrder)) {
            m_partyOnUrgent = 1;
            m_urgentOrder = brain->currentOrder;
        }
    }
}

void CAiCommandManager::Update(float dt)
{
    CAiCommandFeedback* feedback = CAiCommandFeedback::Get();
    // A stuck cycle waits for a reset, but a call still resets it: a missing
    // balloon row would otherwise strand every cycle here.
    if (m_state < 0 && !HasCommand(kCommandCall)) {
        if (CAiCommandQueue* queue = CAiCommandQueue::Get())
            queue->Update(dt);
        ReadPad();
        if (!HasCommand(kCommandCall))
            return;
    }
    if (StageEnded()) {
        const IAiQuestField* field = GetAiQuestField();
        for (int32_t i = 0; i < m_memberCount; ++i)
            if (CAiLogicBrain* brain = GetMemberBrain(i))
                brain->OnStageEnd(!field->IsStageCleared());
        if (feedback != nullptr)
            feedback->Update(dt);
        // After the stage has ended only the feedback keeps running: the pad is not read, no timer
        // below moves and the cycle stays in its state.
        return;
    }
    SpecialCycleCheck();
    RecomputeMeanRank();
    RecomputeTimes();
    // In a stuck state the queue was already updated and the pad read above, so both are skipped
    // here; otherwise dt would count twice for the queue.
    if (m_state >= 0)
        if (CAiCommandQueue* queue = CAiCommandQueue::Get())
            queue->Update(dt);
    PruneBalloons();
    if (m_state >= 0)
        ReadPad();
    for (float* timer : {&m_offerDelay, &m_cycleCooldown, &m_orderCooldown})
        if (*timer > 0.0f)
            *timer -= dt;
    HandleNearbyEvent();
    HandleCall();
    HandleCycleCommands();
    if (m_state == kStateOffer || m_state == kStateWait)
        m_cycleTime += dt;
    if (feedback != nullptr)
        feedback->Update(dt);
    for (int i = 0; i < 3; ++i) {
        if (m_windowTimers[i] > 0.0f) {
            m_windows[i] = 1;
            m_windowTimers[i] -= dt;
        } else {
            m_windows[i] = 0;
        }
    }
    if (m_choiceCooldown > 0.0f)
        m_choiceCooldown -= dt;
    // The anchor search is invalidated and the party scanned on every fourth update only, so the
    // scan results can be up to three updates old.
    if (++m_frame > 3) {
        m_frame = 0;
        if (CAiAnchorSearch* search = CAiAnchorSearch::Get())
            search->Invalidate();
        ScanParty();
    }
    if (CAiPartyStats* stats = CAiPartyStats::Get())
        stats->Tick(dt);
    // Has to stand before RunState, which would otherwise draw offers while the manager is
    // disabled.
    if (m_enabled == 0 && m_state == kStateSelect)
        m_state = kStateReady;
    RunState();
}

void CAiCommandManager::RunState()
{
    switch (m_state) {
    case kStateIdle: {
        // The reset runs once per cycle even if idle lasts for many updates, because the flag is
        // set again only on leaving for ready. Idle lasts until all balloons are free.
        if (m_resetPending != 0) {
            m_ranking.Clear();
            for (Offered& o : m_offered)
                o.live = false;
            m_offeredUsed = false;
            // The automatic start in ReadPad waits for this second to pass.
            m_cycleCooldown = 1.0f;
            for (int32_t i = 0; i < m_memberCount; ++i)
                if (CAiLogicBrain* brain = GetMemberBrain(i))
                    brain->GetSuggestions().UnlockWeightSet();
            m_cycleTime = 0.0f;
            m_cycleKind = 0;
            m_offerCount = std::min(m_memberCount, 3);
            m_resetPending = 0;
        }
        const IAiBalloons* balloons = GetAiBalloons();
        if (balloons == nullptr || balloons->AllFree()) {
            m_state = kStateReady;
            m_resetPending = 1;
        }
        break;
    }
    case kStateSelect:
        Select();
        break;
    case kStateOffer:
        Offer();
        break;
    case kStateCancel:
        for (int32_t i = 0; i < m_memberCount; ++i) {
            CAiLogicBrain* brain = GetMemberBrain(i);
            if (brain == nullptr)
                continue;
            // An unanswered normal cycle cancels the order on each member, while in a special one
            // the members keep the order they are on and only the balloon goes.
            if (m_cycleKind == 0)
                brain->CancelOrder();
            else
                brain->GetSuggestions().HideBalloon(0);
        }
        m_cycleTime = 0.0f;
        m_state = kStateIdle;
        break;
    case kStateChosen0:
        Choose(0);
        break;
    case kStateChosen1:
        Choose(1);
        break;
    case kStateChosen2:
        Choose(2);
        break;
    default:
        break;
    }
}

// Draws members and their suggestions until the ranking holds the wanted number of offers or
// nothing is left to draw. The ranges are rebuilt for each draw, as a member already ranked no
// longer takes part.
void CAiCommandManager::Select()
{
    const CAiSuggestionControl* control = CAiSuggestionControl::Get();
    while (m_ranking.GetCount() < static_cast<uint32_t>(m_offerCount)) {
        // The mode decides what BuildRanges works with. A special cycle comes first, then
        // permitted suggestions, then requests if one of them is available, and 0 stands for none
        // of these.
        int32_t mode = 0;
        if (m_cycleKind == 1)
            mode = 3;
        else if (m_cycleKind == 2)
            mode = 4;
        else if (control != nullptr && control->GetPermittedCount() > 0)
            mode = 1;
        else if (control != nullptr && control->HasRequests() && !control->NoRequestAvailable())
            mode = 2;
        int32_t total = 0;
        for (int32_t i = 0; i < m_memberCount; ++i) {
            CAiLogicBrain* brain = GetMemberBrain(i);
            if (brain == nullptr)
                continue;
            CAiMemberSuggestions& suggestions = brain->GetSuggestions();
            if (!m_ranking.ContainsBrain(brain) && IsMemberAvailable(brain)) {
                suggestions.NotifyScanner();
                // The running total chains the members' ranges into one line. If the first member
                // returns 30 and the second 80, the number is drawn from 0 to 79 across both.
                total = suggestions.BuildRanges(total, mode);
            } else {
                // Clears the ranges of an earlier pass, so that Pick cannot match this member with
                // them.
                suggestions.ResetRanges();
            }
        }
        if (total <= 0)
            break;
        const int32_t r = AiRandomIntRange(0, total - 1);
        CAiLogicBrain* picker = nullptr;
        int32_t suggestion = -1;
        // The members are asked in order with the same number, and the first to answer with
        // something other than -1 makes the offer.
        for (int32_t i = 0; i < m_memberCount && picker == nullptr; ++i) {
            CAiLogicBrain* brain = GetMemberBrain(i);
            if (brain != nullptr && (suggestion = brain->GetSuggestions().Pick(r)) != -1)
                picker = brain;
        }
        if (picker == nullptr)
            break;
        int32_t support = 0;
        for (int32_t i = 0; i < m_memberCount; ++i) {
            CAiLogicBrain* brain = GetMemberBrain(i);
            const int32_t band = brain != nullptr ? brain->GetSuggestions().GetBand(suggestion) : -1;
            // Counts the members, the picker included, for whom this suggestion lies in band 0 or
            // 1.
            support += band == 0 || band == 1 ? 1 : 0;
        }
        picker->GetSuggestions().SetChosen(suggestion);
        CAiPartyMemberList::Entry entry;
        entry.brain = picker;
        entry.suggestion = suggestion;
        entry.support = support;
        m_ranking.Add(entry);
    }
    // With nothing drawn the cycle returns to idle, where the pending reset sets a new one-second
    // cooldown before the next automatic try.
    m_state = m_ranking.GetCount() > 0 ? kStateOffer : kStateIdle;
}

// Shows at most one offer per call and then waits for the offer step. Three offers at a step of
// 1.25 seconds appear at about 0, 1.25 and 2.5 seconds.
void CAiCommandManager::Offer()
{
    if (m_offerDelay > 0.0f)
        return;
    if (!m_ranking.IsRanked()) {
        if (!m_ranking.Rank())
            return;
        // The weight sets stay locked from the ranking until the reset in idle unlocks them.
        for (int32_t i = 0; i < m_memberCount; ++i)
            if (CAiLogicBrain* brain = GetMemberBrain(i))
                brain->GetSuggestions().LockWeightSet();
        m_offeredIndex = 0;
    }
    if (m_offeredIndex < static_cast<int32_t>(m_ranking.GetCount())) {
        CAiPartyMemberList::Entry entry;
        if (!m_ranking.GetEntry(static_cast<uint32_t>(m_offeredIndex), &entry))
            return;
        // A member who has become unavailable since the draw is passed over, though the delay
        // before the next offer still applies.
        if (IsMemberAvailable(entry.brain)) {
            const int32_t shown = entry.brain->OfferSuggestion(entry.place, entry.group, m_cycleKind);
            for (Offered& o : m_offered) {
                if (!o.live) {
                    o.entry = entry;
                    o.live = true;
                    m_offeredUsed = true;
                    break;
                }
            }
            // A negative state takes the manager out of its normal update until a call resets the
            // cycle.
            if (shown == -1) {
                m_state = kStateStuck;
                return;
            }
        }
        ++m_offeredIndex;
    }
    m_offerDelay = m_offerStep;
    m_state = m_offeredIndex >= static_cast<int32_t>(m_ranking.GetCount()) ? kStateWait : kStateOffer;
}

void CAiCommandManager::Choose(int32_t place)
{
    const Offered* o = FindOffered(place);
    if (o != nullptr) {
        const CAiPartyMemberList::Entry entry = o->entry;
        if (m_cycleKind == 0)
            OrderAll(entry.suggestion);
        else
            OrderJob(entry.suggestion, entry.brain);
    }
    if (m_state != kStateIdle)
        m_state = kStateIdle;
}

void CAiCommandManager::OrderAll(int32_t suggestion)
{
    // Retreat is a request to the quest services and not an order: the members receive nothing,
    // and neither the last order nor the order cooldown changes.
    if (suggestion == kRetreatSuggestion) {
        if (s_services != nullptr)
            s_services->RequestRetreat();
        ResetCycle();
        return;
    }
    m_lastOrder = suggestion;
    for (int32_t i = 0; i < m_memberCount; ++i)
        if (CAiLogicBrain* brain = GetMemberBrain(i))
            brain->ReceiveOrder(suggestion, m_cycleKind);
    // Holds back board events for half a second, so that they do not call the members away from
    // the order at once.
    m_orderCooldown = 0.5f;
    m_state = kStateIdle;
}

// Sends the order of a special cycle only to members with the proposer's job, which normally
// includes the proposer. A member for whom GetJob fails is left out.
void CAiCommandManager::OrderJob(int32_t suggestion, const CAiLogicBrain* proposer)
{
    IAiCharacters* characters = GetAiCharacters();
    int32_t job = -1;
    const CActor* own =
        proposer != nullptr && characters != nullptr ? characters->Resolve(proposer->GetKey()) : nullptr;
    if (own == nullptr || !characters->GetJob(own, &job))
        job = -1;
    for (int32_t i = 0; i < m_memberCount; ++i) {
        CAiLogicBrain* brain = GetMemberBrain(i);
        const CActor* c = brain != nullptr ? characters->Resolve(brain->GetKey()) : nullptr;
        int32_t other = -2;
        if (c != nullptr && characters->GetJob(c, &other) && other == job)
            brain->ReceiveOrder(suggestion, m_cycleKind);
    }
    m_orderCooldown = 0.5f;
    m_state = kStateIdle;
}
