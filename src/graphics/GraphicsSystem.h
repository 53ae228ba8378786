#pragma once

#include <cstdint>

class CDrawSystem;
class CFontRegistry;
class CScreenFilter;
class CRenderManager;
class CCamera;

// The record through which the application starts graphics, drives every
// frame and shuts graphics down. One static instance (g_graphicsSystem).
// Order of use: Configure (before the heaps), Initialize (after the heaps,
// mounts and caches); per frame PreFrame, BeginFrame(1), the tasks' draw,
// EndFrame(0); Finalize at teardown.
class CGraphicsSystem
{
public:
    static constexpr uint32_t kDefaultClearColour = 0x80000000u;

    CGraphicsSystem();

    // First start-up stage: fixes the draw system's settings (16-bit display,
    // 32-bit render target, two vertical blanks per frame). No allocation.
    void Configure();
    // Second start-up stage: draw system with its list buffer (system heap),
    // screen filter, fonts (a missing font file is tolerated), render manager,
    // scene light system and fade set. False when the draw system could not
    // get its list buffer; the other parts may then be missing.
    bool Initialize();
    // Mirror of Initialize. The render manager is kept.
    void Finalize();

    // Font registry's frame step.
    void PreFrame();
    // Opens the frame's display list, clears it to the clear colour and sets the
    // default state. withScene non-zero also opens the render manager's frame
    // with the current camera. Nothing when a frame is already open.
    void BeginFrame(uint8_t withScene);
    // Flushes the render buckets (when their frame is open), draws the screen
    // filter, closes, paces and shows the frame. Nothing unless in frame.
    void EndFrame(uint32_t flags);

    void ResetClearColour() { m_clearColour = kDefaultClearColour; }
    void FillScreen(uint32_t colour);

    CDrawSystem* GetDrawSystem() const { return m_drawSystem; }
    CFontRegistry* GetFontRegistry() const { return m_fontRegistry; }
    CScreenFilter* GetScreenFilter() const { return m_screenFilter; }
    CRenderManager* GetRenderManager() const { return m_renderManager; }

    CCamera* GetCurrentCamera() const { return m_currentCamera; }
    void SetCurrentCamera(CCamera* camera) { m_currentCamera = camera; }
    uint32_t GetClearColour() const { return m_clearColour; }
    void SetClearColour(uint32_t colour) { m_clearColour = colour; }
    int32_t GetDrawLayerMask() const { return m_drawLayerMask; }
    void SetDrawLayerMask(int32_t mask) { m_drawLayerMask = mask; }
    bool IsInFrame() const { return m_inFrame != 0; }

private:
    CDrawSystem* m_drawSystem = nullptr;
    CFontRegistry* m_fontRegistry = nullptr;
    CScreenFilter* m_screenFilter = nullptr;
    CRenderManager* m_renderManager = nullptr;
    CCamera* m_currentCamera = nullptr;
    uint32_t m_clearColour = kDefaultClearColour;
    int32_t m_drawLayerMask = -1;
    uint8_t m_inFrame = 0;
};

extern CGraphicsSystem g_graphicsSystem;

// Read by the mesh renderer; set to 1 by CGraphicsSystem::Configure.
extern int32_t g_meshRendererEnabled;
