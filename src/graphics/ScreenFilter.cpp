#include "graphics/ScreenFilter.h"

#include "graphics/DrawSystem.h"

void CScreenFilter::BeginFrame(uint32_t clearColour)
{
  if (m_drawSystem != nullptr)
    m_drawSystem->SetClearColour(clearColour);
  m_colour = 0;
}

void CScreenFilter::Draw()
{
  if (m_drawSystem == nullptr || (m_colour >> 24) == 0)
    return;
  m_drawSystem->FillScreen(m_colour);
}
