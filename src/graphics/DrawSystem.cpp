/*
 * Runs the display engine's frames: BeginFrame records into one half of the list buffer,
 * CloseFrameList adds the closing passes, and PresentFrame flips the display, then launches the
 * recorded half through the swap list. The picture a list makes is therefore shown by the next
 * PresentFrame, not by its own. The two buffers after the render target trade places at each
 * present: while one is shown, the other serves as depth buffer and then takes the converted
 * picture. Configure sets the memory layout Initialize builds on, and the lock is held from
 * BeginFrame to the end of PresentFrame.
 */
#include "graphics/DrawSystem.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "graphics/Camera.h"
#include "graphics/DirectionalLight.h"
#include "graphics/GeStateCache.h"
#include "graphics/MathConstants.h"
#include "graphics/Ortho2D.h"
#include "graphics/SpriteQuad.h"
#include "platform/display/Display.h"
#include "platform/display/GeCommands.h"
#include "platform/display/GeExecute.h"
#include "platform/display/GeList.h"
#include "platform/display/GeMemory.h"
#include "platform/kernel/Clock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

CDrawSystem g_drawSystem;

namespace {

// Sixteen 4 × 4 matrices of signed 4-bit values; only entry 0 is selected, the
// others repeat it.
const int8_t kDitherMatrix0[16] = {0, 4, 1, 5, 6, 2, 7, 3, 1, 5, 0, 4, 7, 3, 6, 2};

constexpr uint32_t kDepthAreaSize = 0x44000;
constexpr uint32_t kLayoutSize = 0x1BC000;

void OnSignal(int32_t signal)
{
    // Lists are executed as they are launched and the flip is made by the game
    // thread, so nothing should signal.
    std::fprintf(stderr, "draw system: unexpected engine signal %d\n", signal);
}

}  // namespace

uint32_t CDrawSystem::RenderFormat() const
{
    return m_settings.renderTargetIs16Bit ? plat::kGePixel5551 : plat::kGePixel8888;
}

void CDrawSystem::Configure(const DrawSystemSettings& settings)
{
    m_settings = settings;
    m_renderTargetSize = settings.renderTargetIs16Bit ? 0x44000 : 0x88000;
    m_displayBufferSize = settings.displayIs16Bit ? 0x44000 : 0x88000;
    // A negative reservation counts as 0. With a 32-bit target, a 16-bit display and nothing
    // reserved, the free area starts at 0x88000 + 0x44000 + 0x44000 = 0x110000 and holds 0x1BC000
    // - 0x88000 - 0x44000 = 0xF0000 bytes, ending at 0x200000. The subtraction is unsigned, so the
    // reservation must not exceed what the two buffers leave.
    auto reserved = uint32_t(std::max(settings.reservedVideoMemory, 0));
    m_freeSize = kLayoutSize - reserved - m_renderTargetSize - m_displayBufferSize;
    m_freeOffset = m_renderTargetSize + m_displayBufferSize + kDepthAreaSize + reserved;
}

void* CDrawSystem::GetFreeVideoMemory(uint32_t* size) const
{
    if (size != nullptr)
        *size = m_freeSize;
    return static_cast<uint8_t*>(plat::GeEdramGetAddr()) + m_freeOffset;
}

bool CDrawSystem::Initialize(uint32_t listSize)
{
    // The list buffer doubles as the mark of a finished set-up: a second call returns true and
    // ignores its listSize.
    if (m_listBuffer != nullptr)
        return true;
    m_pacer.SetInterval(m_settings.twoVblanksPerFrame);
    m_lock.Create("DrawSystem CS");
    m_halfSize = listSize / 2;
    CHeap* heap = GetHeap(kHeapSystem);
    m_listBuffer = heap != nullptr ? static_cast<uint32_t*>(heap->AllocAligned(listSize, 64)) : nullptr;
    // The swap list is static: taken once from engine memory and kept.
    static uint32_t* swapList = static_cast<uint32_t*>(plat::GeMainArenaAlloc(kSwapListSize, 64));
    m_swapList = swapList;
    // A failure undoes the buffer and the lock, so a later call can try again; the swap list
    // stays.
    if (m_listBuffer == nullptr || m_swapList == nullptr) {
        std::fprintf(stderr, "draw system: no memory for the display lists\n");
        if (m_listBuffer != nullptr)
            FreeToOwnerHeap(m_listBuffer);
        m_listBuffer = nullptr;
        m_lock.Delete();
        return false;
    }
    std::memset(m_listBuffer, 0, listSize);
    m_halves[0] = m_listBuffer;
    // m_halfSize is in bytes but the pointer steps in 4-byte words: a listSize of 0x80000 puts the
    // second half 0x10000 words, or 0x40000 bytes, further on.
    m_halves[1] = m_listBuffer + m_halfSize / 4;
    m_currentHalf = 0;
    m_skipFirstSync = 1;
    m_inFrame = 0;
    // No valid index equals -1, so the SetDitherMatrix(0) below gets past its early return and
    // uploads the matrix.
    m_ditherIndex = -1;

    plat::GuInit();
    plat::GeReset();
    std::memset(plat::GeEdramGetAddr(), 0, plat::GeEdramGetSize());
    // The set-up list borrows half 0. It is finished and synced before this method returns, so the
    // first BeginFrame can record over it.
    plat::GuStart(plat::kGeContextDirect, m_halves[0], m_halfSize);
    plat::GuSetSignalHandler(OnSignal);

    auto* vram = static_cast<uint8_t*>(plat::GeEdramGetAddr());
    m_renderTargetOffset = 0;
    plat::GuDrawBuffer(RenderFormat(), m_renderTargetOffset, kStride);
    m_shownOffset = m_renderTargetSize;
    plat::GuDispBuffer(480, 272, m_shownOffset, kStride);
    m_workOffset = m_shownOffset + m_displayBufferSize;
    plat::GuDepthBuffer(m_workOffset, kStride);
    m_renderTargetAddress = vram + m_renderTargetOffset;
    m_shownAddress = vram + m_shownOffset;
    m_workAddress = vram + m_workOffset;

    // Centres the screen in the engine's coordinate space: the viewport centre 2048 less the
    // offset 1808 is 240, half of 480, and likewise 136 for the height.
    plat::GuOffset(2048 - 240, 2048 - 136);
    plat::GuViewport(2048, 2048, 480, 272);
    // Depth runs backwards: near maps to 65000 and far to 100. This is why the test is
    // greater-or-equal and depth is cleared to 0; the three must change together.
    plat::GuDepthRange(65000, 100);
    plat::GuDepthFunc(plat::kGeGreaterEqual);
    plat::GuScissor(0, 0, 480, 272);
    plat::GuSendCommand(plat::kGeCullOrder, 1);
    plat::GuSendCommand(plat::kGeShadeModel, 1);
    plat::GuAmbient(0xFF000000u);
    plat::GuEnable(plat::kGuScissorTest);
    plat::GuEnable(plat::kGuDepthTest);

    for (int32_t i = 0; i < 4; ++i) {
        // SetLight applies the values at once and keeps no pointer, so a local light is enough.
        CDirectionalLight light;
        SetLight(i, &light);
    }

    plat::GuEnable(plat::kGuLighting);
    plat::GuEnable(plat::kGuCullFace);
    plat::GuTexImage(0, 128, 128, 128, GetFreeVideoMemory(nullptr));
    plat::GuEnable(plat::kGuTexture2D);
    plat::GuFog(0, 1, 0xFFFFFFFFu);
    plat::GuDisable(plat::kGuFog);
    plat::GuDisable(plat::kGuClipPlanes);
    plat::GuBlendFunc(0, 2, 3, 0, 0);
    plat::GuEnable(plat::kGuBlend);
    plat::GuTexFunc(0, 1);
    plat::GuTexMapMode(0, 0, 0);
    plat::GuAlphaFunc(plat::kGeGreaterEqual, 1, 0xFF);
    SetDitherMatrix(0);
    if (m_settings.renderTargetIs16Bit)
        plat::GuEnable(plat::kGuDither);
    else
        plat::GuDisable(plat::kGuDither);

    plat::GumSetMatrixStack(m_matrixStack, 8, 8, 40, 8);
    plat::GuAmbient(0xFF000000u);
    plat::GuAmbientColor(0xFFFFFFFFu);
    plat::GuMaterial(6, 0xFFFFFF);

    plat::GuClearColor(0);
    plat::GuClearDepth(0);
    plat::GuClearStencil(0);
    plat::GuClear(plat::kGuClearColour | plat::kGuClearStencil | plat::kGuClearDepth);
    plat::GuFinish();
    plat::GuSync(0, 0);

    m_pacer.Wait();
    plat::GuDisplay(true);
    plat::DisplaySetFrameBuf(m_shownAddress, kStride, plat::kGePixel5650, plat::kDisplaySetNextFrame);
    return true;
}

void CDrawSystem::Shutdown()
{
    if (m_listBuffer == nullptr)
        return;
    // The engine must be done with the lists before their memory is freed below.
    plat::GuSync(0, 0);
    plat::DisplaySetFrameBuf(nullptr, 0, 0, plat::kDisplaySetNextFrame);
    std::memset(plat::GeEdramGetAddr(), 0, plat::GeEdramGetSize());
    plat::GuSetSignalHandler(nullptr);
    plat::GuTerm();
    FreeToOwnerHeap(m_listBuffer);
    m_listBuffer = nullptr;
    m_halves[0] = m_halves[1] = nullptr;
    m_inFrame = 0;
    m_lock.Delete();
}

void CDrawSystem::BeginFrame(uint32_t flags)
{
    m_lock.Lock();
    if (m_inFrame) {
        // Kept balanced: the open frame's EndFrame gives back the one lock.
        m_lock.Unlock();
        return;
    }
    // The call context only records; nothing here is drawn until PresentFrame calls this half from
    // the swap list.
    plat::GuStart(plat::kGeContextCall, m_halves[m_currentHalf], m_halfSize);
    if ((flags & 1) == 0) {
        plat::GuClearColor(m_clearColour);
        plat::GuClearDepth(0);
        plat::GuClearStencil(0);
        plat::GuClear(plat::kGuClearColour | plat::kGuClearStencil | plat::kGuClearDepth | plat::kGuClearFast);
    }
    SetDefaultFrameState(m_settings.renderTargetIs16Bit != 0);
    m_inFrame = 1;
}

void CDrawSystem::EndFrame(uint32_t flags)
{
    // Without an open frame the lock is not held, so there is nothing to give back.
    if (!m_inFrame)
        return;
    CloseFrameList(flags);
    PresentFrame(flags);
}

void CDrawSystem::CloseFrameList(uint32_t flags)
{
    if ((flags & 2) == 0)
        DrawBrightnessPass();
    DrawConversionPass();
    plat::GuFinish();
    // Waits for the list launched by the previous frame, whose picture PresentFrame is about to
    // show. The first frame after Initialize has no such list.
    if (!m_skipFirstSync)
        plat::GuSync(0, 0);
}

void CDrawSystem::PresentFrame(uint32_t flags)
{
    // Flag 8 skips the wait and wins over flag 4, which waits for one vertical blank; both restart
    // the pacer.
    if (flags & 8) {
        m_pacer.Reset();
    } else if (flags & 4) {
        plat::DisplayWaitVblankStart();
        m_pacer.Reset();
    } else {
        m_pacer.Wait();
    }
    // Call the buffers A (shown) and B (work). The frame just recorded converts into A; after the
    // swap B is displayed, while the list uses A for depth and then overwrites it with the
    // picture. The next present swaps again and shows A.
    std::swap(m_shownOffset, m_workOffset);
    std::swap(m_shownAddress, m_workAddress);
    plat::DisplaySetFrameBuf(m_shownAddress, kStride, plat::kGePixel5650, plat::kDisplaySetImmediate);
    if ((flags & 0x10) == 0) {
        plat::GuStart(plat::kGeContextDirect, m_swapList, kSwapListSize);
        // The target has to be set on each launch, because the conversion pass at the end of the
        // previous list left drawing pointed at a display buffer.
        plat::GuDrawBuffer(RenderFormat(), m_renderTargetOffset, kStride);
        plat::GuDepthBuffer(m_workOffset, kStride);
        plat::GuCallList(m_halves[m_currentHalf]);
        plat::GuFinish();
        // Only a launched half is left alone for the engine. With flag 0x10 the half stays current
        // and the next frame records over it.
        m_currentHalf = 1 - m_currentHalf;
    }
    m_skipFirstSync = 0;
    m_inFrame = 0;
    m_lock.Unlock();
}

void CDrawSystem::DrawBrightnessPass()
{
    // The state cache must exist by now; this pass does not test it as SetCamera and FillRect do.
    CGeStateCache& c = *g_geStateCache;
    BeginOrtho2D(0, 0, 1);
    if (m_settings.renderTargetIs16Bit && c.IsEnabled(plat::kGuDither))
        c.Disable(plat::kGuDither);
    c.Disable(plat::kGuTexture2D);
    c.Disable(plat::kGuLighting);
    c.Disable(plat::kGuDepthTest);
    c.Disable(plat::kGuFog);
    c.Enable(plat::kGuBlend);
    c.SetMaterialColour(0xFFFFFFFFu);
    c.SetDepthMask(1);
    c.SetBlendFunc(0, 0, 0, 0xFFFFFF, 0);
    CSpriteQuad quad;
    quad.SetRect(0, 0, 480, 272);
    quad.SetColour(0xFFFFFFFFu, 255);
    quad.SetZ(1.0f);
    quad.Draw(0);
    // Puts back the states changed above, except that fog stays off and blending on. A 16-bit
    // target ends with dithering on even if it was off before the pass.
    c.Enable(plat::kGuDepthTest);
    c.Enable(plat::kGuLighting);
    c.Enable(plat::kGuTexture2D);
    c.SetDepthMask(0);
    c.SetBlendFunc(0, 2, 3, 0, 0);
    if (m_settings.renderTargetIs16Bit)
        c.Enable(plat::kGuDither);
    EndOrtho2D();
}

void CDrawSystem::DrawConversionPass()
{
    // PresentFrame makes this same buffer the list's depth buffer, so the depth test and depth
    // writes are turned off below: from here on its memory holds colour. These calls go straight
    // to the platform layer, not through the state cache.
    plat::GuDrawBuffer(plat::kGePixel5650, m_shownOffset, kStride);
    plat::GuOffset(2048 - 240, 2048 - 136);
    plat::GuViewport(2048, 2048, 480, 272);
    plat::GuScissor(0, 0, 480, 272);
    for (int32_t state : {plat::kGuAlphaTest, plat::kGuDepthTest, plat::kGuScissorTest, plat::kGuStencilTest,
                          plat::kGuColourTest, plat::kGuBlend})
        plat::GuDisable(state);
    plat::GuBlendFunc(0, 2, 3, 0, 0);
    plat::GuDepthMask(1);
    plat::GuDepthFunc(plat::kGeAlways);
    plat::GuAlphaFunc(plat::kGeAlways, 0, 0);
    if (m_settings.displayIs16Bit)
        plat::GuEnable(plat::kGuDither);
    SetDitherMatrix(0);
    for (int32_t state : {plat::kGuFog, plat::kGuClipPlanes, plat::kGuLighting, plat::kGuCullFace})
        plat::GuDisable(state);
    plat::GuAmbient(0xFFFFFFFFu);
    plat::GuAmbientColor(0xFFFFFFFFu);
    plat::GuMaterial(6, 0xFFFFFF);
    plat::GuEnable(plat::kGuTexture2D);
    plat::GuTexMode(plat::kGePixel8888, 0, 0, 0);
    plat::GuTexImage(0, 512, 512, kStride, m_renderTargetAddress);
    plat::GuTexFunc(0, 0);
    plat::GuTexMapMode(0, 0, 0);
    // Copies the target in eight strips of 64 × 272 with matching texel and screen positions.
    // Together they span 512 pixels, the last strip starting at 448 and running past the 480
    // visible ones.
    for (int32_t i = 0; i < 8; ++i) {
        plat::GuSpriteSize(64, 272, 64, 272);
        plat::GuSprite(64 * i, 0, 0, 64 * i, 0);
    }
}

void CDrawSystem::SetDitherMatrix(int32_t index)
{
    index = std::clamp(index, 0, 15);
    if (index == m_ditherIndex)
        return;
    m_ditherIndex = index;
    plat::GuSetDither(kDitherMatrix0);
}

void CDrawSystem::SetLight(int32_t index, const CLight* light)
{
    if (light != nullptr) {
        m_lightState.SetLightEnabled(index, true);
        light->Apply(m_lightState, index);
    } else {
        m_lightState.SetLightEnabled(index, false);
    }
}

void CDrawSystem::SetCamera(CCamera* camera)
{
    if (camera == nullptr)
        return;
    camera->UpdateProjection();
    m_view = camera->view;
    m_cameraToWorld = camera->cameraToWorld;
    plat::GumMatrixMode(plat::kGuView);
    // With a folded view the engine gets the identity, but m_view and m_viewProjection still hold
    // the camera's real view.
    plat::GumLoadMatrix(m_viewFolded ? kIdentityMatrix.m : m_view.m);
    plat::GumMatrixMode(plat::kGuProjection);
    plat::GumLoadMatrix(camera->projection.m);
    plat::GumUpdateMatrix();
    m_projection = camera->projection;
    // World to clip: the view first, then the projection.
    m_viewProjection = Multiply(m_view, m_projection);
    // Leaves the model matrix current, so that matrix calls made after this do not change the
    // projection.
    plat::GumMatrixMode(plat::kGuModel);
    plat::GuDepthRange(65000, 100);
    if (g_geStateCache != nullptr)
        g_geStateCache->SetDepthFunc(plat::kGeGreaterEqual);
}

void CDrawSystem::FillRect(const int32_t rectangle[4], uint32_t colour)
{
    if (g_geStateCache != nullptr) {
        g_geStateCache->SetMaterialColour(colour);
        g_geStateCache->Disable(plat::kGuTexture2D);
    }
    // The rectangle is left, top, right, bottom: {10, 20, 110, 70} gives a 100 × 50 sprite at (10,
    // 20). Texturing stays off afterwards, and without a state cache the colour is not applied.
    int32_t width = rectangle[2] - rectangle[0], height = rectangle[3] - rectangle[1];
    plat::GuSpriteSize(width, height, width, height);
    plat::GuSprite(rectangle[0], rectangle[1], 0, 0, 0);
}

void CDrawSystem::FillScreen(uint32_t colour)
{
    const int32_t screen[4] = {0, 0, 480, 272};
    FillRect(screen, colour);
}

// Leaving loading sets interval 1, whatever Initialize took from the settings.
void SetDrawSystemLoadingPacing(bool loading) { g_drawSystem.GetPacer().SetInterval(loading ? 0 : 1); }
