#pragma once

#include <cstdint>

// Stands in for the effect manager until the effects are built: the
// singleton the boot sequence makes and drops, with its culling mode and
// draw mode.
class CSfxManager
{
public:
    // 1 village, 0 quest field, -1 none.
    void SetCullMode(int32_t mode) { m_cullMode = mode; }
    int32_t GetCullMode() const { return m_cullMode; }
    // 0 normal, 1 overlay.
    void SetMode(int32_t mode) { m_mode = mode; }
    int32_t GetMode() const { return m_mode; }
    void Update(float) {}
    void Draw() {}
    void ClearCurrent() {}

private:
    int32_t m_cullMode = -1;
    int32_t m_mode = 0;
};

// Allocates the manager from the game-resource heap (none when that fails);
// an existing manager is kept. False without manager.
bool CreateSfxManager();
// Destroys the manager; nothing without one.
void DestroySfxManager();
// The manager, null before CreateSfxManager and after DestroySfxManager.
CSfxManager* GetSfxManager();
