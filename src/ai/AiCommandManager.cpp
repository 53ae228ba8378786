#include "ai/AiCommandManager.h"

#include "ai/AiAnchorSearch.h"
#include "ai/AiBrain.h"
#include "ai/AiCommandFeedback.h"
#include "ai/AiCommandQueue.h"
#include "ai/AiManager.h"
#include "ai/AiPartyStats.h"
#include "ai/AiSuggestionControl.h"
#include "foundation/memory/HeapAlloc.h"

namespace {

CAiCommandManager* s_manager = nullptr;

}  // namespace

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
    if (CAiCommandQueue* queue = CAiCommandQueue::Get())
        queue->Shutdown();
    CAiCommandQueue::Destroy();
    if (CAiSuggestionControl* control = CAiSuggestionControl::Get())
        control->Term();
    CAiSuggestionControl::Destroy();
    if (CAiAnchorSearch* search = CAiAnchorSearch::Get())
        search->Shutdown();
    CAiAnchorSearch::Destroy();
    m_memberCount = 0;
    m_enabled = 0;
}

void CAiCommandManager::SetEnabled(bool on)
{
    m_enabled = on ? 1 : 0;
    if (!on)
        ResetCycle();
}

void CAiCommandManager::ResetCycle()
{
    // The cycle keeps nothing yet beyond its count of resets.
    ++m_cycleResets;
}

void CAiCommandManager::AfterRegistration()
{
    if (CAiPartyStats* stats = CAiPartyStats::Get())
        stats->Refill();
}

CAiLogicBrain* CAiCommandManager::GetMemberBrain(int32_t i) const
{
    const CAiManager* manager = CAiManager::Get();
    const Member* member = GetMember(i);
    const CAiAgent* agent = manager != nullptr && member != nullptr
                                ? manager->ResolveAgent(manager->FindAgentByKey(member->handle))
                                : nullptr;
    return agent != nullptr ? agent->GetLogicBrain() : nullptr;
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

bool CAiCommandManager::IsRanked(int32_t id) const
{
    for (int32_t i = 0; i < m_rankedCount; ++i)
        if (m_ranked[i] == id)
            return true;
    return false;
}

void CAiCommandManager::AddRanked(int32_t id)
{
    if (m_rankedCount < 3)
        m_ranked[m_rankedCount++] = id;
}

bool CAiCommandManager::AddMember(int32_t handle, float sideOffset)
{
    if (m_memberCount >= kMemberCapacity)
        return false;
    m_members[m_memberCount++] = Member{handle, sideOffset};
    return true;
}

void CAiCommandManager::SetSideOffset(int32_t handle, float offset)
{
    for (int32_t i = 0; i < m_memberCount; ++i)
        if (m_members[i].handle == handle)
            m_members[i].sideOffset = offset;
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

void CAiCommandManager::Update(float dt)
{
    if (CAiCommandQueue* queue = CAiCommandQueue::Get())
        queue->Update(dt);
    if ((m_frame++ & 3u) == 0) {
        ScanParty();
        if (CAiAnchorSearch* search = CAiAnchorSearch::Get())
            search->Invalidate();
    }
    if (CAiPartyStats* stats = CAiPartyStats::Get())
        stats->Tick(dt);
    if (CAiCommandFeedback* feedback = CAiCommandFeedback::Get())
        feedback->Update(dt);
    for (int i = 0; i < 3; ++i) {
        if (m_windowTimers[i] > 0.0f) {
            m_windows[i] = 1;
            m_windowTimers[i] -= dt;
        } else {
            m_windows[i] = 0;
        }
    }
}
