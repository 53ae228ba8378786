#include "sound/GameSound.h"

#include "platform/host/CallTrace.h"

#include <cstddef>

namespace {
int32_t s_masterVolume = 0;
int32_t s_volumeSlots[CGameSound::kVolumeSlotCount] = {127, 127, 127};
}

void CGameSound::Init() { plat::TraceCall("CGameSound::Init"); }

void CGameSound::PostInit() { plat::TraceCall("CGameSound::PostInit"); }

void CGameSound::PreShutdown() { plat::TraceCall("CGameSound::PreShutdown"); }

void CGameSound::Shutdown() { plat::TraceCall("CGameSound::Shutdown"); }

void CGameSound::Update() { plat::TraceCall("CGameSound::Update"); }

void CGameSound::SetMasterVolume(int32_t volume)
{
    plat::TraceCall("CGameSound::SetMasterVolume");
    if (volume < 0)
        volume = 0;
    if (volume > kFullScale)
        volume = kFullScale;
    s_masterVolume = volume * 127 / kFullScale;
}

int32_t CGameSound::GetMasterVolume() { return s_masterVolume; }

int32_t CGameSound::GetVolumeSlot(int32_t slot)
{
    return slot >= 0 && slot < kVolumeSlotCount ? s_volumeSlots[slot] : 0;
}

void CGameSound::SetVolumeSlot(int32_t slot, int32_t value)
{
    if (slot >= 0 && slot < kVolumeSlotCount)
        s_volumeSlots[slot] = value;
}

namespace {
char s_seBank[32] = {};
}

void ResetBgmPrepareFlag() { plat::TraceCall("ResetBgmPrepareFlag"); }

void CancelPreparedBgm() { plat::TraceCall("CancelPreparedBgm"); }

void LoadSeBank(const char* name)
{
    plat::TraceCall("LoadSeBank");
    std::size_t n = 0;
    if (name != nullptr)
        for (; n + 1 < sizeof(s_seBank) && name[n] != '\0'; ++n)
            s_seBank[n] = name[n];
    s_seBank[n] = '\0';
}

void UnloadSeBank()
{
    plat::TraceCall("UnloadSeBank");
    s_seBank[0] = '\0';
}

const char* GetLoadedSeBank() { return s_seBank; }

void StopAllSoundsAndWait() { plat::TraceCall("StopAllSoundsAndWait"); }

void StopAllSeVoices(int32_t) { plat::TraceCall("StopAllSeVoices"); }

void StopBgmChannel(int32_t, float) { plat::TraceCall("StopBgmChannel"); }

void StopMenuBgm() { plat::TraceCall("StopMenuBgm"); }

namespace {

int32_t g_lastPlayedBgm = -1;

}  // namespace

void PlayBgm(int32_t number, int32_t, bool)
{
    plat::TraceCall("PlayBgm");
    g_lastPlayedBgm = number;
}

int32_t GetLastPlayedBgm() { return g_lastPlayedBgm; }

void LoadMenuBgm(int32_t) { plat::TraceCall("LoadMenuBgm"); }

void StopSasPlayerAndWait() { plat::TraceCall("StopSasPlayerAndWait"); }

bool IsBgmIdle() { return true; }
