#include "world/GameCameraControl.h"

#include "platform/host/CallTrace.h"

void CGameCameraControl::Init(bool multiplayer, float coordinate)
{
    plat::TraceCall("CGameCameraControl::Init");
    m_multiplayer = multiplayer ? 1 : 0;
    m_coordinate = coordinate;
    m_anchor = {coordinate + 2.0f, kAnchorHeight, kAnchorDepth, 1.0f};
    ++m_initCount;
}
