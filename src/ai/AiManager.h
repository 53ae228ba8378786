#pragma once

#include "ai/AiList.h"
#include "ai/AiLogicBinder.h"

#include <cstdint>

class CActor;
class CAiActorBrain;
class CAiBrainInterface;
class CAiLogicBrain;
class CAiMailbox;
class CAiSimpleBrain;
class CStmDataResource;

// Names an agent: slot index in the low 16 bits, generation (1..65535) in
// the high 16. 0 is the null handle.
using CAiHandle = uint32_t;
constexpr CAiHandle kNullAiHandle = 0;
inline uint32_t AiHandleSlot(CAiHandle handle) { return handle & 0xFFFFu; }
inline uint32_t AiHandleGeneration(CAiHandle handle) { return handle >> 16; }

// One AI-driven character: its brain and its mailbox, both owned.
class CAiAgent
{
public:
    CAiBrainInterface* GetBrain() const { return m_brain; }
    CAiMailbox* GetMailbox() const { return m_mailbox; }
    CAiActorBrain* GetActorBrain() const;
    CAiLogicBrain* GetLogicBrain() const;
    CAiSimpleBrain* GetSimpleBrain() const;
    CActor* GetCharacter() const;
    // -1 without a brain.
    int32_t GetKey() const;
    void Update(float dt);

private:
    friend class CAiManager;
    CAiBrainInterface* m_brain = nullptr;
    CAiMailbox* m_mailbox = nullptr;
};

// The root of the AI while a field scene runs: the logic binders and their
// programs, the agents and their handles, and the schedule that updates
// them. One instance in the game-resource heap. Game thread only.
class CAiManager
{
public:
    static constexpr int32_t kModeMapArea = 0;
    static constexpr int32_t kModeQuestField = 1;
    static constexpr uint32_t kAgentCapacity = 500;
    static constexpr int32_t kAgentKindLogic = 1;
    static constexpr int32_t kAgentKindActor = 0;

    // Allocates the manager from the game-resource heap (none when that
    // fails); an existing manager is kept.
    static bool Create();
    static CAiManager* Get();
    // Destroys the manager; nothing without one. Agents are not destroyed:
    // the scene removes them first.
    static void Destroy();

    CAiManager();
    CAiManager(const CAiManager&) = delete;
    CAiManager& operator=(const CAiManager&) = delete;
    ~CAiManager();

    int32_t GetMode() const { return m_mode; }

    // Registers the scene's agents and sets the mode (0 or 1; other modes do
    // nothing).
    void BeginMode(int32_t mode);
    // In order: the facade, an affordance bank that still exists, the AI
    // logic bank, every agent, the handle table, the programs and binders.
    void Shutdown();

    // The null handle when the character is null, the id negative, kind 1
    // has no logic index, or all 500 slots are taken (nothing is made then).
    // Kinds other than 1 get an actor brain.
    CAiHandle RegisterAgent(int32_t logicIndex, CActor* character, int32_t characterId, int32_t kind);
    void RemoveAgent(CAiHandle handle);
    void RemoveAllAgents();
    CAiAgent* ResolveAgent(CAiHandle handle) const;
    // The first agent of the update list whose key is key; null handle when
    // none.
    CAiHandle FindAgentByKey(int32_t key) const;
    // Empties the slot, generation and free-slot tables (agents still
    // registered are removed first).
    void ClearHandleTable();

    void SuspendCharacterAi(int32_t characterId);
    void ResumeCharacterAi(int32_t characterId);
    void StopCharacterAi(int32_t characterId);
    // The character's brain starts its current behaviour over at its next
    // update and the behaviour's kind-data word (the action code) is 0;
    // nothing without an agent or an actor brain.
    void RestartBehaviour(int32_t characterId);
    void SwitchCompanionProgram(int32_t characterId, int32_t logicIndex);
    void SwitchOtherProgram(int32_t characterId, int32_t logicIndex);

    void Update(float dt);
    // Loads the binders in mode 1.
    void LoadBinders();

    CAiLogicBinder& GetEnemyBinder() { return m_enemyBinder; }
    CAiLogicBinder& GetCompanionBinder() { return m_companionBinder; }
    int32_t GetEnemyProgramCount() const { return m_enemyCount; }
    int32_t GetCompanionProgramCount() const { return m_companionCount; }
    uint32_t GetUpdateListLength() const { return m_updateList.GetCount(); }
    uint32_t GetSlotCount() const { return m_slotCount; }
    // Takes the village probe permit (at most one actor brain probes a
    // frame).
    bool TakeProbePermit()
    {
        const bool had = m_probePermit != 0;
        m_probePermit = 0;
        return had;
    }

private:
    using UpdateList = CAiPooledList<CAiHandle, kAgentCapacity>;

    CAiHandle AllocateSlot();
    void FreeSlot(uint32_t index);
    CAiAgent* FindAgentOfCharacterId(int32_t characterId) const;
    void RegisterQuestAgents();
    void RegisterVillageAgents();
    void ReleasePrograms();

    CAiLogicBinder m_enemyBinder;
    CAiLogicBinder m_companionBinder;
    CStmDataResource* m_enemyPrograms[CAiLogicBinder::kAreaCapacity] = {};
    CStmDataResource* m_companionPrograms[CAiLogicBinder::kAreaCapacity] = {};
    int32_t m_enemyCount = 0;
    int32_t m_companionCount = 0;
    CAiAgent* m_slots[kAgentCapacity] = {};
    uint32_t m_generations[kAgentCapacity] = {};
    uint32_t m_freeSlots[kAgentCapacity] = {};
    uint32_t m_slotCount = 0;
    uint32_t m_freeCount = 0;
    UpdateList m_updateList;
    int32_t m_mode = kModeQuestField;
    UpdateList::Node* m_cursor = nullptr;
    uint8_t m_probePermit = 1;
    int32_t m_carry = 0;
};

// The manager's set-up for a mode: in mode 1 the binders are loaded and the
// AI logic bank is built (the affordance bank is created and loaded, the
// logic bank created, filled with its suggestion rows and built from the
// affordance tables, then the affordance bank unloaded and destroyed). In
// every mode the handle table is emptied. Null manager: nothing.
void AiManagerSetup(CAiManager* manager, int32_t mode);
// The per-frame update (dt in seconds); null manager: nothing.
void AiManagerUpdate(CAiManager* manager, float dt);
// As CAiManager::RegisterAgent; null manager: the null handle.
CAiHandle AiRegisterAgent(CAiManager* manager, int32_t logicIndex, CActor* character, int32_t characterId,
                          int32_t kind);
// Gives a village actor brain the walk route of its cat's activity row (a
// route id at 116 with the loop byte at 94, or up to four place ids at 96).
void SetUpWalkRoute(CAiActorBrain& brain, const struct CParamRowView& activity);
// Restarts the generation counter (tests of the handle sequence).
void ResetAiHandleGenerations();
