#include "graphics/GraphicsSystem.h"

CGraphicsSystem g_graphicsSystem;
int32_t g_meshRendererEnabled = 0;

CGraphicsSystem::CGraphicsSystem() = default;

void CGraphicsSystem::Configure() { g_meshRendererEnabled = 1; }

bool CGraphicsSystem::Initialize() { return true; }

void CGraphicsSystem::Finalize() {}

void CGraphicsSystem::PreFrame() {}

void CGraphicsSystem::BeginFrame(uint8_t)
{
  if (m_inFrame)
    return;
  m_inFrame = 1;
}

void CGraphicsSystem::EndFrame(uint32_t)
{
  if (!m_inFrame)
    return;
  m_inFrame = 0;
}

void CGraphicsSystem::FillScreen(uint32_t) {}
