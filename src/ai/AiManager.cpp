/*
 * Owns the AI agents, each a brain with a mailbox, and hands out handles that stop resolving once
 * the agent is removed. AiManagerSetup must run before BeginMode, since it empties the handle
 * table that BeginMode fills and creates the command manager that companions join. RegisterAgent
 * builds the brain, stores the agent in a slot and appends its handle to the update list. Update
 * walks that list, about a quarter of it per call in a quest and all of it otherwise. Shutdown
 * tears down the helpers, then the agents, then the programs.
 */
#include "ai/AiManager.h"

#include "ai/AiActorBrain.h"
#include "ai/AiBrain.h"
#include "ai/AiCharacters.h"
#include "ai/AiFacade.h"
#include "ai/AiLogic.h"
#include "ai/AiMailbox.h"
#include "ai/AiCandidateCache.h"
#include "ai/AiCommandFeedback.h"
#include "ai/AiCommandManager.h"
#include "ai/AiMessageBoard.h"
#include "ai/AiPartyStats.h"
#include "ai/AiTargetScanner.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapIds.h"
#include "foundation/memory/HeapManager.h"
#include "resource/AffordanceBank.h"
#include "resource/AiLogicBank.h"
#include "resource/KeyedDataResource.h"
#include "resource/ParamRowView.h"

namespace {

CAiManager* s_aiManager = nullptr;
// One counter for all slots, so two agents made one after the other differ in generation even in
// different slots.
uint32_t s_generation = 0;
// Set from outside and not owned here; it may be null, so most readers test it first.
IAiCharacters* s_characters = nullptr;

// Companions run this program whatever index their registration asked for.
constexpr int32_t kCompanionProgram = 31;
constexpr int32_t kLocalPlayerProgram = 10;

// The generation fills the high 16 bits and the slot the low 16: generation 3 in slot 5 is 3 *
// 65536 + 5 = 196613. The counter wraps from 65535 to 1 because generation 0 marks a freed slot.
CAiHandle MakeHandle(uint32_t index)
{
    if (++s_generation > 0xFFFFu)
        s_generation = 1;
    return (s_generation << 16) | (index & 0xFFFFu);
}

// Logic agents get a CAiLogicBrain when friendly and a CAiSimpleBrain otherwise; the other kind
// gets a CAiActorBrain. Null means the heap had no room, and RegisterAgent then undoes the rest.
CAiBrainInterface* CreateBrain(CAiAgent& agent, int32_t kind, CActor* character, int32_t logicIndex,
                               CAiMailbox* mailbox)
{
    if (kind == CAiManager::kAgentKindLogic) {
        const IAiCharacters* characters = GetAiCharacters();
        const bool companion =
            characters != nullptr && (characters->GetStatusFlags(character) & kAiStatusFriendly) != 0;
        CAiBrain* brain = companion ? static_cast<CAiBrain*>(NewInHeap<CAiLogicBrain>(kHeapGameResource))
                                    : static_cast<CAiBrain*>(NewInHeap<CAiSimpleBrain>(kHeapGameResource));
        if (brain == nullptr)
            return nullptr;
        // Has to come before AddMember below, which reads the key and the perception offset that
        // binding sets up.
        brain->Attach(character, mailbox);
        if (logicIndex >= 0)
            brain->SwitchProgram(companion ? kCompanionProgram : logicIndex);
        // Companions join the commander's party with the side offset their
        // perception drew at binding.
        if (CAiCommandManager* commander = CAiCommandManager::Get(); commander != nullptr && companion)
            commander->AddMember(brain->GetKey(),
                                 brain->GetPerception() != nullptr ? brain->GetPerception()->GetOffset(1) : 0.0f);
        return brain;
    }
    (void)agent;
    CAiActorBrain* brain = NewInHeap<CAiActorBrain>(kHeapGameResource);
    if (brain != nullptr)
        brain->Attach(character, mailbox);
    return brain;
}

}  // namespace

void SetAiCharacters(IAiCharacters* characters) { s_characters = characters; }
IAiCharacters* GetAiCharacters() { return s_characters; }
// Generations repeat from 1 afterwards, so no handle from before the reset may be kept: it could
// match a new agent in the same slot.
void ResetAiHandleGenerations() { s_generation = 0; }

// The casts in these three getters rest on the family and variant numbers alone, so a new brain
// class needs a pair of its own. Asking for the wrong kind gives null, which callers use as the
// type test.
CAiActorBrain* CAiAgent::GetActorBrain() const
{
    return m_brain != nullptr && m_brain->GetFamily() == 0 ? static_cast<CAiActorBrain*>(m_brain) : nullptr;
}

CAiLogicBrain* CAiAgent::GetLogicBrain() const
{
    return m_brain != nullptr && m_brain->GetFamily() == 1 && m_brain->GetVariant() == 0
               ? static_cast<CAiLogicBrain*>(m_brain)
               : nullptr;
}

CAiSimpleBrain* CAiAgent::GetSimpleBrain() const
{
    return m_brain != nullptr && m_brain->GetFamily() == 1 && m_brain->GetVariant() == 1
               ? static_cast<CAiSimpleBrain*>(m_brain)
               : nullptr;
}

CActor* CAiAgent::GetCharacter() const { return m_brain != nullptr ? m_brain->GetCharacter() : nullptr; }

int32_t CAiAgent::GetKey() const { return m_brain != nullptr ? m_brain->GetKey() : -1; }

void CAiAgent::Update(float dt)
{
    if (m_brain != nullptr)
        m_brain->Update(dt);
}

// A repeated call keeps the existing manager and its agents; false means the allocation failed.
bool CAiManager::Create()
{
    if (s_aiManager == nullptr)
        s_aiManager = NewInHeap<CAiManager>(kHeapGameResource);
    return s_aiManager != nullptr;
}

CAiManager* CAiManager::Get() { return s_aiManager; }

void CAiManager::Destroy()
{
    CAiManager* manager = s_aiManager;
    // Cleared before the delete, so Get already returns null while the destructor runs.
    s_aiManager = nullptr;
    DeleteInHeap(manager);
}

CAiManager::CAiManager() = default;

// Deletes no agents, so Shutdown or RemoveAllAgents has to come first.
CAiManager::~CAiManager()
{
    m_updateList.Clear();
    m_cursor = nullptr;
}

// Freed slots are reused, last freed first, before the table grows. The slot holds null until the
// caller stores its agent, and a null handle means the table is full.
CAiHandle CAiManager::AllocateSlot()
{
    if (m_freeCount > 0) {
        const uint32_t index = m_freeSlots[--m_freeCount];
        const CAiHandle handle = MakeHandle(index);
        m_generations[index] = AiHandleGeneration(handle);
        return handle;
    }
    if (m_slotCount >= kAgentCapacity)
        return kNullAiHandle;
    const uint32_t index = m_slotCount++;
    const CAiHandle handle = MakeHandle(index);
    m_slots[index] = nullptr;
    m_generations[index] = AiHandleGeneration(handle);
    return handle;
}

// Generation 0 is never handed out, so old handles to the slot fail at once. Call it once per
// removal: an index on the free list twice would give two agents the same slot.
void CAiManager::FreeSlot(uint32_t index)
{
    m_generations[index] = 0;
    m_slots[index] = nullptr;
    m_freeSlots[m_freeCount++] = index;
}

// A handle of generation 3 for slot 5 no longer resolves once the slot is freed, nor after it is
// reused under generation 9, so callers may keep handles but should not keep the pointer.
CAiAgent* CAiManager::ResolveAgent(CAiHandle handle) const
{
    if (handle == kNullAiHandle)
        return nullptr;
    const uint32_t index = AiHandleSlot(handle);
    if (index >= m_slotCount || m_generations[index] != AiHandleGeneration(handle))
        return nullptr;
    return m_slots[index];
}

// The slot is taken last, so each failure before it ends in the same clean-up. characterId is only
// checked for its sign; lookups later go by the brain's key. A logic agent needs a program index,
// while an actor agent may pass -1.
CAiHandle CAiManager::RegisterAgent(int32_t logicIndex, CActor* character, int32_t characterId, int32_t kind)
{
    // A brain without a character is unbound and must never be updated.
    if (character == nullptr || characterId < 0 || (kind == kAgentKindLogic && logicIndex < 0))
        return kNullAiHandle;
    // Tested before anything is built, because creating a companion's brain already adds it to the
    // commander's party.
    if (m_freeCount == 0 && m_slotCount >= kAgentCapacity)
        return kNullAiHandle;
    CAiAgent* agent = NewInHeap<CAiAgent>(kHeapGameResource);
    if (agent == nullptr)
        return kNullAiHandle;
    agent->m_mailbox = NewInHeap<CAiMailbox>(kHeapGameResource);
    // Kinds other than logic are treated as actor.
    if (agent->m_mailbox != nullptr)
        agent->m_brain = CreateBrain(*agent, kind == kAgentKindLogic ? kind : kAgentKindActor, character, logicIndex,
                                     agent->m_mailbox);
    const CAiHandle handle = agent->m_brain != nullptr ? AllocateSlot() : kNullAiHandle;
    // Reached with the brain missing, and perhaps the mailbox too, when an allocation failed.
    if (handle == kNullAiHandle) {
        if (agent->m_brain != nullptr)
            agent->m_brain->Release();
        DeleteInHeap(agent->m_brain);
        DeleteInHeap(agent->m_mailbox);
        DeleteInHeap(agent);
        return kNullAiHandle;
    }
    // Stored before the handle is listed, so each listed handle resolves to its agent.
    m_slots[AiHandleSlot(handle)] = agent;
    // A full list leaves the agent registered but never updated.
    m_updateList.PushBack(handle);
    return handle;
}

// An unknown or stale handle is ignored, so removing an agent twice does no harm. The handle keeps
// resolving until the slot is freed at the very end.
void CAiManager::RemoveAgent(CAiHandle handle)
{
    CAiAgent* agent = ResolveAgent(handle);
    if (agent == nullptr)
        return;
    for (UpdateList::Node* node = m_updateList.First(); node != m_updateList.End();) {
        if (node->value != handle) {
            node = node->next;
            continue;
        }
        // Update keeps its place in m_cursor between calls; left on the erased node it would point
        // at a node no longer in the list.
        if (node == m_cursor)
            m_cursor = node->next;
        node = m_updateList.Erase(node);
    }
    if (agent->m_brain != nullptr)
        agent->m_brain->Release();
    // The brain goes before the mailbox it was attached to.
    DeleteInHeap(agent->m_brain);
    DeleteInHeap(agent->m_mailbox);
    DeleteInHeap(agent);
    FreeSlot(AiHandleSlot(handle));
}

// Each pass takes at least one node off the list, so the loop ends even when a node's agent no
// longer resolves.
void CAiManager::RemoveAllAgents()
{
    while (!m_updateList.IsEmpty()) {
        UpdateList::Node* first = m_updateList.First();
        if (ResolveAgent(first->value) == nullptr) {
            // A node whose agent is gone would never leave the list.
            if (first == m_cursor)
                m_cursor = first->next;
            m_updateList.Erase(first);
            continue;
        }
        RemoveAgent(first->value);
    }
    // Agents that found no update-list node.
    for (uint32_t i = 0; i < m_slotCount; ++i) {
        // Rebuilds the handle the way MakeHandle packs it, as no list node holds it.
        if (m_slots[i] != nullptr)
            RemoveAgent((m_generations[i] << 16) | i);
    }
}

// The generation counter runs on, so a handle from before the clearing doesn't match the next
// agent put in its slot.
void CAiManager::ClearHandleTable()
{
    RemoveAllAgents();
    m_slotCount = 0;
    m_freeCount = 0;
    m_cursor = nullptr;
}

// Walks the update list, so an agent that found no place in it is not found here. The first match
// wins.
CAiHandle CAiManager::FindAgentByKey(int32_t key) const
{
    for (const UpdateList::Node* node = m_updateList.First(); node != m_updateList.End(); node = node->next) {
        const CAiAgent* agent = ResolveAgent(node->value);
        if (agent != nullptr && agent->GetKey() == key)
            return node->value;
    }
    return kNullAiHandle;
}

// Works in two steps, from character id to character handle and from there to the agent whose key
// is that handle. Characters without an agent give null.
CAiAgent* CAiManager::FindAgentOfCharacterId(int32_t characterId) const
{
    const IAiCharacters* characters = GetAiCharacters();
    if (characters == nullptr)
        return nullptr;
    const int32_t handle = characters->FindHandleByCharacterId(characterId);
    if (handle < 0)
        return nullptr;
    return ResolveAgent(FindAgentByKey(handle));
}

void CAiManager::SuspendCharacterAi(int32_t characterId)
{
    CAiAgent* agent = FindAgentOfCharacterId(characterId);
    CAiActorBrain* brain = agent != nullptr ? agent->GetActorBrain() : nullptr;
    if (brain == nullptr)
        return;
    brain->Suspend();
    // GetAiCharacters needs no null test here, since the lookup above finds no agent without it.
    // Code 0 replaces the last action code, which the suspended brain would otherwise leave
    // standing.
    if (CActor* character = brain->GetCharacter(); character != nullptr && GetAiCharacters()->HasKindData(character))
        GetAiCharacters()->SetActionCode(character, 0);
}

void CAiManager::RestartBehaviour(int32_t characterId)
{
    CAiAgent* agent = FindAgentOfCharacterId(characterId);
    CAiActorBrain* brain = agent != nullptr ? agent->GetActorBrain() : nullptr;
    if (brain == nullptr)
        return;
    brain->RequestRestart();
    if (CActor* character = brain->GetCharacter(); character != nullptr && GetAiCharacters()->HasKindData(character))
        GetAiCharacters()->SetActionCode(character, 0);
}

// Unlike the suspend, restart and stop calls it leaves the action code alone.
void CAiManager::ResumeCharacterAi(int32_t characterId)
{
    CAiAgent* agent = FindAgentOfCharacterId(characterId);
    if (CAiActorBrain* brain = agent != nullptr ? agent->GetActorBrain() : nullptr)
        brain->Resume();
}

void CAiManager::StopCharacterAi(int32_t characterId)
{
    CAiAgent* agent = FindAgentOfCharacterId(characterId);
    CAiActorBrain* brain = agent != nullptr ? agent->GetActorBrain() : nullptr;
    if (brain == nullptr)
        return;
    brain->Stop();
    if (CActor* character = brain->GetCharacter(); character != nullptr && GetAiCharacters()->HasKindData(character))
        GetAiCharacters()->SetActionCode(character, 0);
}

// Does not stop at the first match, because several characters can share one character id. The
// friendly flag decides between this and SwitchOtherProgram, so an id used on both sides changes
// only the companions here.
void CAiManager::SwitchCompanionProgram(int32_t characterId, int32_t logicIndex)
{
    const IAiCharacters* characters = GetAiCharacters();
    if (characters == nullptr)
        return;
    for (const UpdateList::Node* node = m_updateList.First(); node != m_updateList.End(); node = node->next) {
        const CAiAgent* agent = ResolveAgent(node->value);
        CActor* character = agent != nullptr ? agent->GetCharacter() : nullptr;
        if (character == nullptr || (characters->GetStatusFlags(character) & kAiStatusFriendly) == 0 ||
            characters->GetCharacterId(character) != characterId)
            continue;
        if (CAiLogicBrain* brain = agent->GetLogicBrain())
            brain->GotoProgram(logicIndex);
    }
}

void CAiManager::SwitchOtherProgram(int32_t characterId, int32_t logicIndex)
{
    const IAiCharacters* characters = GetAiCharacters();
    if (characters == nullptr)
        return;
    for (const UpdateList::Node* node = m_updateList.First(); node != m_updateList.End(); node = node->next) {
        const CAiAgent* agent = ResolveAgent(node->value);
        CActor* character = agent != nullptr ? agent->GetCharacter() : nullptr;
        if (character == nullptr || (characters->GetStatusFlags(character) & kAiStatusFriendly) != 0 ||
            characters->GetCharacterId(character) != characterId)
            continue;
        if (CAiSimpleBrain* brain = agent->GetSimpleBrain())
            brain->GotoProgram(logicIndex);
    }
}

// Goes through the character slots, which may have gaps. Network copies get no agent.
void CAiManager::RegisterQuestAgents()
{
    const IAiCharacters* characters = GetAiCharacters();
    if (characters == nullptr)
        return;
    for (uint32_t i = 0; i < characters->GetSlotCount(); ++i) {
        CActor* character = characters->GetSlot(i);
        if (character == nullptr)
            continue;
        const uint16_t flags = characters->GetStatusFlags(character);
        if ((flags & kAiStatusNetworkCopy) != 0)
            continue;
        // Without a row the index stays -1 and RegisterAgent refuses the character. The local
        // player needs a row as well, but runs program 10 instead of the row's own.
        int32_t rowIndex = -1;
        const bool hasRow = characters->GetRowLogicIndex(character, &rowIndex);
        int32_t logicIndex = -1;
        if ((flags & kAiStatusLocalPlayer) != 0)
            logicIndex = hasRow ? kLocalPlayerProgram : -1;
        else
            logicIndex = hasRow ? rowIndex : -1;
        RegisterAgent(logicIndex, character, characters->GetCharacterId(character), kAgentKindLogic);
    }
    // Runs after the loop, when the companions have already joined the commander's party.
    if (CAiCommandManager* commander = CAiCommandManager::Get())
        commander->AfterRegistration();
}

// Gives every character but the local player an actor brain. The activity row is optional: without
// one the brain keeps the route it was made with.
void CAiManager::RegisterVillageAgents()
{
    const IAiCharacters* characters = GetAiCharacters();
    if (characters == nullptr)
        return;
    for (uint32_t i = 0; i < characters->GetSlotCount(); ++i) {
        CActor* character = characters->GetSlot(i);
        if (character == nullptr || (characters->GetStatusFlags(character) & kAiStatusLocalPlayer) != 0)
            continue;
        const int32_t id = characters->GetCharacterId(character);
        CAiAgent* agent = ResolveAgent(RegisterAgent(-1, character, id, kAgentKindActor));
        CAiActorBrain* brain = agent != nullptr ? agent->GetActorBrain() : nullptr;
        const uint8_t* row = nullptr;
        uint32_t size = 0;
        if (brain != nullptr && characters->GetActivityRow(id, &row, &size))
            SetUpWalkRoute(*brain, CParamRowView{row, size});
    }
}

// A route id of 0 or more wins, and the single points are then not read. Otherwise up to four
// point ids are taken from the offsets 96, 100, 104 and 108.
void SetUpWalkRoute(CAiActorBrain& brain, const CParamRowView& activity)
{
    constexpr uint32_t kRouteIdOffset = 116;
    constexpr uint32_t kLoopOffset = 94;
    constexpr uint32_t kPointIdsOffset = 96;
    CAiWalkRoute& route = brain.GetRoute();
    // Cleared first, so a row with neither a route id nor a point leaves the route switched off.
    route.hasRoute = 0;
    const int32_t routeId = activity.Read<int32_t>(kRouteIdOffset, -1);
    if (routeId >= 0) {
        route.SetRoute(routeId);
        route.loop = activity.U8(kLoopOffset) != 0 ? 1 : 0;
    } else {
        for (uint32_t i = 0; i < 4; ++i) {
            const int32_t pointId = activity.Read<int32_t>(kPointIdsOffset + 4 * i, -1);
            // A negative id is skipped and doesn't end the list: 7, -1, 9, -1 gives a route of the
            // points 7 and 9.
            if (pointId >= 0) {
                route.hasRoute = 1;
                CAiRoutePoint point;
                point.pointId = pointId;
                route.AppendPoint(point);
            }
            route.loop = activity.U8(kLoopOffset) != 0 ? 1 : 0;
        }
    }
    brain.SetRouteEnabled(route.hasRoute != 0);
    if (route.hasRoute != 0)
        route.Rewind();
}

// A mode other than the two known ones returns early and leaves m_mode and the cursor as they
// were. In a quest the stats, message board, feedback and facade exist before the first agent is
// registered.
void CAiManager::BeginMode(int32_t mode)
{
    if (mode == kModeQuestField) {
        if (CAiPartyStats* stats = CAiPartyStats::Create())
            stats->Fill();
        if (CAiMessageBoard::Create())
            CAiMessageBoard::Get()->ClearEvents();
        if (CAiCommandFeedback* feedback = CAiCommandFeedback::Create())
            feedback->Init();
        CAiFacade::Create();
        RegisterQuestAgents();
        m_mode = kModeQuestField;
    } else if (mode == kModeMapArea) {
        RegisterVillageAgents();
        m_mode = kModeMapArea;
        CAiFacade::Create();
    } else {
        return;
    }
    // Set after registration, when the list has its nodes.
    m_cursor = m_updateList.First();
}

// The scanner and message board run ahead of the brains and the commander after them, so in one
// call the brains meet fresh scans and the commander sees what they did.
void CAiManager::Update(float dt)
{
    if (CAiTargetScanner* scanner = CAiTargetScanner::Get())
        scanner->Update(dt);
    if (CAiMessageBoard* board = CAiMessageBoard::Get())
        board->Update(dt);
    if (m_mode == kModeQuestField) {
        if (CAiCandidateCache* cache = CAiCandidateCache::Get())
            cache->MarkStale();
        // Spreads the agents over four calls and carries the remainder on. With 10 agents the
        // first call has n = 10, batch 2 and carry 2, the next n = 12, batch 3 and carry 0, so
        // four calls update 2 + 3 + 2 + 3 = 10.
        const int32_t n = static_cast<int32_t>(m_updateList.GetCount()) + m_carry;
        m_carry = n % 4;
        const int32_t batch = n / 4;
        for (int32_t i = 0; i < batch; ++i) {
            // Wraps to the head when the last batch ended at the tail, so the turns go round the
            // list in order.
            if (m_cursor == nullptr || m_cursor == m_updateList.End())
                m_cursor = m_updateList.First();
            CAiAgent* agent = m_cursor != m_updateList.End() ? ResolveAgent(m_cursor->value) : nullptr;
            if (agent == nullptr) {
                m_cursor = m_updateList.First();
                break;
            }
            // An agent's turn comes about every fourth call, so it gets the time of four: a dt of
            // 1/60 becomes 1/15.
            agent->Update(dt * 4.0f);
            m_cursor = m_cursor->next;
        }
    } else {
        // Renewed before the walk, so each call's agents start from the same value.
        m_probePermit = 1;
        // node->next is read after the update, so an agent must not be removed from within its own
        // update in this mode.
        for (UpdateList::Node* node = m_updateList.First(); node != m_updateList.End(); node = node->next) {
            if (CAiAgent* agent = ResolveAgent(node->value))
                agent->Update(dt);
        }
    }
    if (CAiCommandManager* commander = CAiCommandManager::Get())
        commander->Update(dt);
}

void CAiManager::LoadBinders()
{
    // Loading again would overwrite the program pointers, so the old ones are given back first.
    // This also zeroes the counts, which then stay 0 for a binder whose buckets could not be
    // allocated.
    ReleasePrograms();
    CHeap* heap = ::GetHeap(kHeapGameResource);
    if (m_enemyBinder.AllocateBuckets())
        m_enemyCount = m_enemyBinder.Load(m_enemyPrograms, "game:/AI/enemy_logic.bnd", heap);
    if (m_companionBinder.AllocateBuckets())
        m_companionCount = m_companionBinder.Load(m_companionPrograms, "game:/AI/mewlin_logic.bnd", heap);
}

// Goes by the counts, so only loaded entries are released. Nulling the arrays and zeroing the
// counts makes a second call do nothing.
void CAiManager::ReleasePrograms()
{
    for (int32_t i = 0; i < m_enemyCount; ++i)
        m_enemyBinder.Release(m_enemyPrograms[i]);
    for (int32_t i = 0; i < m_companionCount; ++i)
        m_companionBinder.Release(m_companionPrograms[i]);
    for (CStmDataResource*& program : m_enemyPrograms)
        program = nullptr;
    for (CStmDataResource*& program : m_companionPrograms)
        program = nullptr;
    m_enemyCount = 0;
    m_companionCount = 0;
}

// Each helper is tested for null, as set-up creates most of them only for a quest. Their own
// Shutdown comes before the Destroy.
void CAiManager::Shutdown()
{
    if (CAiCommandManager* commander = CAiCommandManager::Get())
        commander->Shutdown();
    CAiCommandManager::Destroy();
    if (CAiTargetScanner* scanner = CAiTargetScanner::Get())
        scanner->Shutdown();
    CAiTargetScanner::Destroy();
    CAiMessageBoard::Destroy();
    if (CAiPartyStats* stats = CAiPartyStats::Get())
        stats->Shutdown();
    CAiPartyStats::Destroy();
    if (CAiCommandFeedback* feedback = CAiCommandFeedback::Get())
        feedback->Shutdown();
    CAiCommandFeedback::Destroy();
    CAiFacade::Destroy();
    CAffordanceBank::Destroy();
    if (CAiLogicBank* bank = GetAiLogicBank())
        bank->Release();
    CAiLogicBank::Destroy();
    // Agents are removed while their programs are still loaded, and the programs are released
    // before their binders unload.
    RemoveAllAgents();
    // Finds no agents left to remove and is called for the slot counts and the cursor.
    ClearHandleTable();
    ReleasePrograms();
    m_enemyBinder.Unload();
    m_companionBinder.Unload();
    CAiCandidateCache::Destroy();
}

// In a mode other than the quest this only empties the handle table; enemy and companion programs
// loaded earlier stay until Shutdown or the next quest set-up.
void AiManagerSetup(CAiManager* manager, int32_t mode)
{
    if (manager == nullptr)
        return;
    // Programs of an earlier set-up are dropped rather than orphaned.
    manager->ClearHandleTable();
    if (mode == CAiManager::kModeQuestField) {
        manager->LoadBinders();
        if (CAiCommandManager* commander = CAiCommandManager::Create())
            commander->Init();
        if (CAiTargetScanner* scanner = CAiTargetScanner::Create())
            scanner->Reset();
        // The affordance bank serves as input for building the logic bank and is gone again when
        // set-up returns. Should the logic bank fail to be created, it is still unloaded and
        // destroyed.
        if (CAffordanceBank::Create()) {
            CAffordanceBank* affordances = GetAffordanceBank();
            affordances->Load();
            if (CAiLogicBank::Create()) {
                CAiLogicBank* bank = GetAiLogicBank();
                bank->FillSuggestEntries();
                bank->Build(*affordances);
            }
            affordances->Unload();
            CAffordanceBank::Destroy();
        }
        CAiCandidateCache::Create();
    }
}

// These free functions accept a null manager: the update does nothing and the registration returns
// the null handle.
void AiManagerUpdate(CAiManager* manager, float dt)
{
    if (manager != nullptr)
        manager->Update(dt);
}

CAiHandle AiRegisterAgent(CAiManager* manager, int32_t logicIndex, CActor* character, int32_t characterId, int32_t kind)
{
    return manager != nullptr ? manager->RegisterAgent(logicIndex, character, characterId, kind) : kNullAiHandle;
}
