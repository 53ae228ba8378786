#include "graphics/RenderManager.h"

#include "foundation/memory/HeapAlloc.h"
#include "graphics/DrawSystem.h"

namespace {
CRenderManager* s_renderManager = nullptr;
}  // namespace

void CRenderManager::BeginFrame(CCamera* camera)
{
    if (camera != nullptr)
        g_drawSystem.SetCamera(camera);
    m_frameOpen = true;
}

void CRenderManager::Flush()
{
    if (!m_frameOpen)
        return;
    m_frameOpen = false;
}

CRenderManager* CreateRenderManager()
{
    if (s_renderManager == nullptr)
        s_renderManager = NewInHeap<CRenderManager>(kHeapSystem);
    return s_renderManager;
}

void DestroyRenderManager()
{
    DeleteInHeap(s_renderManager);
    s_renderManager = nullptr;
}

CRenderManager* GetRenderManager() { return s_renderManager; }
