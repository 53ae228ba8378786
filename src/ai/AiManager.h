#pragma once

#include <cstdint>

class CAiAgent;

// Stands in for the AI manager until the artificial intelligence is built:
// its lifetime, its modes and the part of its set-up and shutdown that builds
// and drops the AI parameter banks. Game thread only.
class CAiManager
{
public:
    static constexpr int32_t kModeMapArea = 0;
    static constexpr int32_t kModeQuestField = 1;

    // Allocates the manager from the game-resource heap (none when that
    // fails); an existing manager is kept.
    static bool Create();
    static CAiManager* Get();
    // Destroys the manager; nothing without one.
    static void Destroy();

    int32_t GetMode() const { return m_mode; }

    // The agent whose key (a character handle) is key; null: the stand-in
    // keeps no agents.
    CAiAgent* FindAgentByKey(int32_t) const { return nullptr; }
    // Removes an agent; nothing for null (and the stand-in has none).
    void RemoveAgent(CAiAgent*) {}

    // Registers the scene's agents and sets the mode (0 or 1; other modes do
    // nothing).
    void BeginMode(int32_t mode);
    // In order: drops an affordance bank that still exists, then the AI logic
    // bank.
    void Shutdown();

private:
    int32_t m_mode = kModeQuestField;
};

// Mode 1 builds the AI logic bank: the affordance bank is created and
// loaded, the logic bank created, filled with its suggestion rows and built
// from the affordance tables, then the affordance bank unloaded and
// destroyed. Mode 0 builds nothing. Null manager: nothing.
void AiManagerSetup(CAiManager* manager, int32_t mode);
// The per-frame update (dt in seconds).
void AiManagerUpdate(CAiManager* manager, float dt);
