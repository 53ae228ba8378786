#include "sound/SePlayer.h"

#include "platform/host/CallTrace.h"

namespace {
Matrix44 s_listener;
bool s_muted = false;
int32_t s_muteChanges = 0;
}

void UpdateSePlayer(const Matrix44& listener)
{
    plat::TraceCall("UpdateSePlayer");
    s_listener = listener;
}

const Matrix44& GetSePlayerListener() { return s_listener; }

void MuteAllSe(bool on)
{
    plat::TraceCall("MuteAllSe");
    if (s_muted != on)
        ++s_muteChanges;
    s_muted = on;
}

bool IsAllSeMuted() { return s_muted; }

int32_t GetMuteAllSeChangeCount() { return s_muteChanges; }
