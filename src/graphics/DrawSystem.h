#pragma once

#include "foundation/thread/CriticalSection.h"
#include "graphics/FramePacer.h"
#include "graphics/LightStateCache.h"
#include "graphics/MathTypes.h"

#include <cstdint>

class CCamera;
class CLight;

// Settings fixed at start-up by CGraphicsSystem::Configure.
struct DrawSystemSettings
{
    int32_t displayIs16Bit = 1;
    int32_t renderTargetIs16Bit = 0;
    int32_t reservedVideoMemory = 0;
    int32_t twoVblanksPerFrame = 1;
};

// Owns the graphics engine: list memory, video-memory layout, display
// buffers, frame pacing and the recording, closing, showing and executing of
// every frame. One static instance (g_drawSystem). The scene renders at half
// intensity into a 32-bit render target; at frame end a pass doubles it and a
// second pass copies it, dithered, into the 16-bit display buffer not on
// display, which also served as the frame's depth buffer.
class CDrawSystem
{
public:
    static constexpr uint32_t kHalfListSize = 0x40000;
    static constexpr uint32_t kSwapListSize = 768;
    static constexpr int32_t kStride = 512;

    CDrawSystem() = default;

    // Stores the settings and lays out video memory.
    void Configure(const DrawSystemSettings& settings);
    // Allocates the list buffer (system heap, 64-byte aligned), initialises the
    // engine, the buffers and the default state, clears and shows buffer X.
    // False when the list buffer or the swap list cannot be had (nothing
    // started).
    bool Initialize(uint32_t listSize);
    void Shutdown();
    bool IsInitialized() const { return m_listBuffer != nullptr; }

    // Takes the lock and opens the frame's list. flags bit 0: no clear. While a
    // frame is open it only takes the lock... and gives it back at once.
    void BeginFrame(uint32_t flags);
    // Closes the list (bit 1: no brightness pass), waits for the previous
    // frame's list, paces (bit 2: one vblank wait, bit 3: none), flips and
    // launches the list (bit 4: not launched). Nothing unless in frame.
    void EndFrame(uint32_t flags);

    void CloseFrameList(uint32_t flags);
    void PresentFrame(uint32_t flags);
    void DrawBrightnessPass();
    void DrawConversionPass();

    // The free area of video memory (host address) and its size.
    void* GetFreeVideoMemory(uint32_t* size) const;
    // Index 0..15 (clamped); emits the four dither rows when it changes.
    void SetDitherMatrix(int32_t index);
    // With a light: marks the slot on and applies the light; null marks it off.
    void SetLight(int32_t index, const CLight* light);
    void SetCamera(CCamera* camera);
    // rectangle {left, top, right, bottom} in screen pixels.
    void FillRect(const int32_t rectangle[4], uint32_t colour);
    void FillScreen(uint32_t colour);

    void SetClearColour(uint32_t colour) { m_clearColour = colour; }
    uint32_t GetClearColour() const { return m_clearColour; }
    CFramePacer& GetPacer() { return m_pacer; }
    CLightStateCache& GetLightState() { return m_lightState; }
    CCriticalSection& GetLock() { return m_lock; }
    const DrawSystemSettings& GetSettings() const { return m_settings; }
    bool IsInFrame() const { return m_inFrame != 0; }
    int32_t GetCurrentHalf() const { return m_currentHalf; }
    uint32_t GetShownOffset() const { return m_shownOffset; }
    uint32_t GetWorkOffset() const { return m_workOffset; }
    uint32_t GetRenderTargetOffset() const { return m_renderTargetOffset; }
    const Matrix44& GetViewMatrix() const { return m_view; }
    const Matrix44& GetProjectionMatrix() const { return m_projection; }
    const Matrix44& GetViewProjection() const { return m_viewProjection; }
    const Matrix44& GetCameraToWorld() const { return m_cameraToWorld; }
    bool IsViewFolded() const { return m_viewFolded != 0; }
    void SetViewFolded(uint8_t folded) { m_viewFolded = folded; }
    uint32_t* GetListHalf(int32_t half) const { return m_halves[half & 1]; }

private:
    uint32_t RenderFormat() const;

    DrawSystemSettings m_settings;
    uint32_t m_shownOffset = 0;
    uint32_t m_renderTargetOffset = 0;
    uint32_t m_workOffset = 0;
    uint32_t m_renderTargetSize = 0, m_displayBufferSize = 0;
    uint32_t m_freeOffset = 0, m_freeSize = 0;
    alignas(16) float m_matrixStack[64][16] = {};
    int32_t m_currentHalf = 0;
    uint32_t* m_halves[2] = {};
    uint32_t* m_listBuffer = nullptr;
    uint32_t m_halfSize = 0;
    uint32_t* m_swapList = nullptr;
    CFramePacer m_pacer;
    uint8_t m_inFrame = 0;
    uint8_t m_skipFirstSync = 1;
    uint32_t m_clearColour = 0;
    int32_t m_ditherIndex = -1;
    Matrix44 m_view, m_cameraToWorld, m_projection, m_viewProjection;
    uint8_t* m_renderTargetAddress = nullptr;
    uint8_t* m_shownAddress = nullptr;
    uint8_t* m_workAddress = nullptr;
    CLightStateCache m_lightState;
    CCriticalSection m_lock;
    uint8_t m_viewFolded = 1;
};

extern CDrawSystem g_drawSystem;

// The loading mode's frame pacing (for SetLoadingModeHooks): one vertical
// blank per frame while loading, two otherwise.
void SetDrawSystemLoadingPacing(bool loading);
