#pragma once

#include "world/GameCameraControl.h"

#include <cstdint>

class CMsbMap;

// Stand-in for the quest stage until it is built: it keeps its state word
// and what it was handed (the map, the quest) and places nothing. Tests
// move its state. Calls are reported to the call trace.
class CStage
{
public:
    static constexpr int32_t kStateMade = 0;
    static constexpr int32_t kStateRunning = 1;
    static constexpr int32_t kStateFinished = 2;

    // g_stage on the game-resource heap (null when it has no room). Nothing
    // when one exists.
    static void Create();
    static void Destroy();
    static CStage* Get();

    void ReadMap(const CMsbMap* msb);
    // The objects of the arrangement table on the map.
    void ArrangeObjects();
    void SetupQuest(int32_t questId, int32_t value);
    // State 0 becomes 1; other states stay.
    void Start();
    void Update(float dt);

    int32_t GetState() const { return m_state; }
    void SetState(int32_t state) { m_state = state; }
    CGameCameraControl& GetCameraControl() { return m_cameraControl; }
    const CGameCameraControl& GetCameraControl() const { return m_cameraControl; }

    const CMsbMap* GetMap() const { return m_map; }
    int32_t GetQuestId() const { return m_questId; }
    int32_t GetQuestValue() const { return m_questValue; }
    int32_t GetUpdateCount() const { return m_updates; }

private:
    CGameCameraControl m_cameraControl;
    const CMsbMap* m_map = nullptr;
    int32_t m_state = kStateMade;
    int32_t m_questId = -1;
    int32_t m_questValue = 0;
    int32_t m_updates = 0;
};
