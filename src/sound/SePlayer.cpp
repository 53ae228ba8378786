#include "sound/SePlayer.h"

#include "platform/host/CallTrace.h"

namespace {
Matrix44 s_listener;
}

void UpdateSePlayer(const Matrix44& listener)
{
    plat::TraceCall("UpdateSePlayer");
    s_listener = listener;
}

const Matrix44& GetSePlayerListener() { return s_listener; }
