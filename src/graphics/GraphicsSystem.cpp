/*
 * Starts and stops the graphics parts in a set order and brackets each frame. Initialize sets
 * m_drawSystem, which BeginFrame requires, and m_inFrame pairs BeginFrame with EndFrame, so a
 * repeated begin or a stray end does nothing. The filter, fonts and render manager may be null,
 * and the frame methods test each one before using it.
 */
#include "graphics/GraphicsSystem.h"

#include "platform/kernel/System.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapBuffer.h"
#include "fs/FileSync.h"
#include "graphics/DrawSystem.h"
#include "graphics/FadeSet.h"
#include "graphics/FontEntry.h"
#include "graphics/FontRegistry.h"
#include "graphics/RenderManager.h"
#include "graphics/SceneLightSystem.h"
#include "graphics/TextRenderer.h"
#include "graphics/ScreenFilter.h"

CGraphicsSystem g_graphicsSystem;
int32_t g_meshRendererEnabled = 0;

namespace {

constexpr uint32_t kListSize = 0x80000;

// Builds the entry of one font file, or null when the file is missing or
// empty (the slot then stays empty).
CFontEntry* MakeFontEntry(const char* name, const char* path)
{
    CFontEntry* entry = NewInHeap<CFontEntry>(kHeapTemporary, name, path);
    if (entry != nullptr && !entry->IsLoaded()) {
        DeleteInHeap(entry);
        entry = nullptr;
    }
    return entry;
}

constexpr const char* kMainFontPath = "game:/font/MainFont.bnd";
constexpr const char* kMasterFontPath = "game:/font/AllCCM_Master.bnd";

CFontRegistry* LoadFonts()
{
    CFontEntryList entries;
    CFontEntry* mainEntry = MakeFontEntry("MainFont.ccm", kMainFontPath);
    // Every text of the game is drawn in the main font.
    if (mainEntry == nullptr)
        plat::ReportFileFault(kMainFontPath, "cannot be read", true);
    entries.Add(mainEntry);
    // The null takes a place of its own, so the title font is the third entry added and not the
    // second.
    entries.Add(nullptr);
    entries.Add(MakeFontEntry("TitleFont.ccm", "game:/font/TitleFont.bnd"));
    CFontRegistry* registry = NewInHeap<CFontRegistry>(kHeapSystem);
    if (registry != nullptr) {
        CSystemHeapBuffer master;
        LoadFileSync(master, kMasterFontPath, false);
        // The size is taken before the call because Detach gives the buffer up, and C++ does not
        // fix the order in which the arguments of Load are evaluated.
        const uint32_t size = master.GetSize();
        registry->Load(master.Detach(), size, entries, 1);
        CTextRenderer* main = registry->GetFont(0);
        if (main != nullptr)
            main->SetCharCallback(MainFontGlyphColour);
        // Tells two faults apart: no font at all points to the master file, while a font with zero
        // pages points to the main font file. A null mainEntry was already reported above, so it
        // is left out here.
        if (mainEntry != nullptr && main != nullptr && !main->HasFont())
            plat::ReportFileFault(kMasterFontPath, "holds no readable MainFont.ccm", true);
        else if (mainEntry != nullptr && main != nullptr && main->GetPageCount() == 0)
            plat::ReportFileFault(kMainFontPath, "holds no readable font page", true);
    }
    entries.Clear();
    return registry;
}

}  // namespace

CGraphicsSystem::CGraphicsSystem() = default;

void CGraphicsSystem::Configure()
{
    DrawSystemSettings settings;
    settings.displayIs16Bit = 1;
    settings.renderTargetIs16Bit = 0;
    settings.reservedVideoMemory = 0;
    settings.twoVblanksPerFrame = 1;
    g_drawSystem.Configure(settings);
    g_drawSystem.SetViewFolded(1);
    g_meshRendererEnabled = 1;
}

bool CGraphicsSystem::Initialize()
{
    if (m_drawSystem != nullptr)
        return true;
    // On failure m_drawSystem stays null, so a later Initialize tries again and BeginFrame keeps
    // returning early.
    if (!g_drawSystem.Initialize(kListSize))
        return false;
    m_drawSystem = &g_drawSystem;
    m_screenFilter = NewInHeap<CScreenFilter>(kHeapSystem, m_drawSystem);
    m_fontRegistry = LoadFonts();
    m_renderManager = CreateRenderManager();
    CSceneLightSystem::Create(8, 0, 2);
    CreateFadeSet();
    return true;
}

void CGraphicsSystem::Finalize()
{
    // The filter was built with a pointer to the draw system, so it is deleted before that system
    // shuts down.
    DeleteInHeap(m_fontRegistry);
    m_fontRegistry = nullptr;
    DeleteInHeap(m_screenFilter);
    m_screenFilter = nullptr;
    DestroyFadeSet();
    CSceneLightSystem::Destroy();
    if (m_drawSystem != nullptr)
        m_drawSystem->Shutdown();
    m_drawSystem = nullptr;
    // Without this, a teardown inside an open frame would leave the flag set, and BeginFrame would
    // refuse every frame after a new Initialize.
    m_inFrame = 0;
}

void CGraphicsSystem::PreFrame()
{
    if (m_fontRegistry != nullptr)
        m_fontRegistry->FrameStep();
}

void CGraphicsSystem::BeginFrame(uint8_t withScene)
{
    if (m_inFrame || m_drawSystem == nullptr)
        return;
    m_inFrame = 1;
    m_drawSystem->BeginFrame(0);
    // The clear colour goes to the filter when there is one, and straight to the draw system
    // otherwise.
    if (m_screenFilter != nullptr)
        m_screenFilter->BeginFrame(m_clearColour);
    else
        m_drawSystem->SetClearColour(m_clearColour);
    if (withScene) {
        if (m_renderManager != nullptr)
            m_renderManager->BeginFrame(m_currentCamera);
        if (g_sceneLightSystem != nullptr)
            g_sceneLightSystem->BeginFrame();
    }
}

void CGraphicsSystem::EndFrame(uint32_t flags)
{
    if (!m_inFrame)
        return;
    // The order matters: the queued buckets are flushed first, the filter is drawn over them, and
    // only then is the list closed. A frame begun with withScene 0 does not open the render
    // manager's frame, hence the IsFrameOpen test.
    if (m_renderManager != nullptr && m_renderManager->IsFrameOpen())
        m_renderManager->Flush();
    if (m_screenFilter != nullptr)
        m_screenFilter->Draw();
    m_drawSystem->EndFrame(flags);
    m_inFrame = 0;
}

void CGraphicsSystem::FillScreen(uint32_t colour)
{
    if (m_drawSystem != nullptr)
        m_drawSystem->FillScreen(colour);
}
