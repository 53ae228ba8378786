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

namespace {

int32_t g_sePlayCount = 0;
int32_t g_lastSeId = -1;
int32_t g_lastSeVolume = 0;

}  // namespace

int32_t PlaySe(int32_t id, int32_t volume)
{
    g_lastSeId = id;
    g_lastSeVolume = volume;
    ++g_sePlayCount;
    return kSeStandInHandle;
}

int32_t GetSePlayCount() { return g_sePlayCount; }
int32_t GetLastSeId() { return g_lastSeId; }
int32_t GetLastSeVolume() { return g_lastSeVolume; }
