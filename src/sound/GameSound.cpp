/*
 * Stores volume levels, a bank name and music numbers in file-level variables and answers later
 * questions from them; most of the calls that act also report to the call trace. The current, menu
 * and prepared music numbers are separate, with -1 for none. A prepared number becomes current
 * through StartPreparedBgm, while the direct play calls set the current one without touching it.
 */
#include "sound/GameSound.h"

#include "platform/host/CallTrace.h"

#include <cstddef>

namespace {
// Starts at 0 although the slots start at full, so GetMasterVolume answers 0 until the first
// SetMasterVolume.
int32_t s_masterVolume = 0;
int32_t s_volumeSlots[CGameSound::kVolumeSlotCount] = {127, 127, 127};
int32_t s_characterVolume = CGameSound::kFullCharacterVolume;

int32_t ClampVolume(int32_t volume) { return volume < 0 ? 0 : volume > 127 ? 127 : volume; }
}  // namespace

void CGameSound::Init() { plat::TraceCall("CGameSound::Init"); }

void CGameSound::PostInit() { plat::TraceCall("CGameSound::PostInit"); }

void CGameSound::PreShutdown() { plat::TraceCall("CGameSound::PreShutdown"); }

void CGameSound::Shutdown() { plat::TraceCall("CGameSound::Shutdown"); }

void CGameSound::Update() { plat::TraceCall("CGameSound::Update"); }

void CGameSound::SetMasterVolume(int32_t volume)
{
    plat::TraceCall("CGameSound::SetMasterVolume");
    // Clamped before scaling, which also keeps the product below within 32 bits.
    if (volume < 0)
        volume = 0;
    if (volume > kFullScale)
        volume = kFullScale;
    // Integer division rounds down, with 129 input steps to one output step: 128 gives 0, 129
    // gives 1, 8192 gives 63 and 16383 gives 127.
    s_masterVolume = volume * 127 / kFullScale;
}

int32_t CGameSound::GetMasterVolume() { return s_masterVolume; }

int32_t CGameSound::GetVolumeSlot(int32_t slot)
{
    return slot >= 0 && slot < kVolumeSlotCount ? s_volumeSlots[slot] : 0;
}

void CGameSound::SetVolumeSlot(int32_t slot, int32_t value)
{
    // Only the slot is checked; the value is stored as given. SetBgmVolume and SetSeVolume clamp
    // before they call this.
    if (slot >= 0 && slot < kVolumeSlotCount)
        s_volumeSlots[slot] = value;
}

int32_t CGameSound::GetCharacterVolume() { return s_characterVolume; }

void CGameSound::SetCharacterVolume(int32_t volume) { s_characterVolume = ClampVolume(volume); }

void SetBgmVolume(int32_t volume) { CGameSound::SetVolumeSlot(CGameSound::kBgmSlot, ClampVolume(volume)); }

void SetSeVolume(int32_t volume) { CGameSound::SetVolumeSlot(CGameSound::kSeSlot, ClampVolume(volume)); }

namespace {
char s_seBank[32] = {};
int32_t s_currentBgm = -1;
int32_t s_menuBgm = -1;
int32_t s_preparedBgm = -1;
float s_lastStopSeconds = -1.0f;
constexpr int32_t kMaxBgmNumber = 9999;
}

void ResetBgmPrepareFlag() { plat::TraceCall("ResetBgmPrepareFlag"); }

void CancelPreparedBgm()
{
    plat::TraceCall("CancelPreparedBgm");
    // Drops only the waiting number; the current music stays as it was.
    s_preparedBgm = -1;
}

int32_t LoadSeBank(const char* name)
{
    plat::TraceCall("LoadSeBank");
    std::size_t n = 0;
    // Stops one short of the buffer to leave room for the terminator, so a name of 40 characters
    // keeps its first 31. A null name skips the loop and leaves the bank name empty.
    if (name != nullptr)
        for (; n + 1 < sizeof(s_seBank) && name[n] != '\0'; ++n)
            s_seBank[n] = name[n];
    s_seBank[n] = '\0';
    return 1;
}

void UnloadSeBank()
{
    plat::TraceCall("UnloadSeBank");
    s_seBank[0] = '\0';
}

const char* GetLoadedSeBank() { return s_seBank; }

void StopAllSoundsAndWait() { plat::TraceCall("StopAllSoundsAndWait"); }

void StopAllSeVoices(int32_t) { plat::TraceCall("StopAllSeVoices"); }

void StopBgmChannel(int32_t channel, float fadeSeconds) { StopBgmChannel(channel, false, fadeSeconds); }

void StopBgmChannel(int32_t, bool, float fadeSeconds)
{
    plat::TraceCall("StopBgmChannel");
    // Only the fade time is kept. Unlike StopBgmAndWait, this leaves the current music number
    // unchanged.
    s_lastStopSeconds = fadeSeconds;
}

float GetLastBgmStopSeconds() { return s_lastStopSeconds; }

void StopMenuBgm()
{
    plat::TraceCall("StopMenuBgm");
    s_menuBgm = -1;
}

void PlayBgmNow(int32_t number, int32_t)
{
    plat::TraceCall("PlayBgmNow");
    s_currentBgm = number;
}

int32_t GetCurrentBgmNumber() { return s_currentBgm; }

void LoadMenuBgm(int32_t number)
{
    plat::TraceCall("LoadMenuBgm");
    s_menuBgm = number;
}

int32_t GetMenuBgmNumber() { return s_menuBgm; }

void StopSasPlayerAndWait() { plat::TraceCall("StopSasPlayerAndWait"); }

bool IsBgmIdle() { return true; }

bool PrepareBgm(int32_t number, int32_t, int32_t)
{
    plat::TraceCall("PrepareBgm");
    // A refused number returns before the store, so one prepared earlier stays prepared.
    if (number < 1 || number > kMaxBgmNumber)
        return false;
    s_preparedBgm = number;
    return true;
}

bool IsBgmPrepared() { return s_preparedBgm >= 0; }

int32_t GetPreparedBgmNumber() { return s_preparedBgm; }

void StartPreparedBgm()
{
    plat::TraceCall("StartPreparedBgm");
    if (s_preparedBgm < 0)
        return;
    s_currentBgm = s_preparedBgm;
    // Cleared once used, so a second start does nothing until PrepareBgm succeeds again.
    s_preparedBgm = -1;
}

void PlayBgmWhenPrepared(int32_t number, int32_t, int32_t)
{
    plat::TraceCall("PlayBgmWhenPrepared");
    // Goes past the prepared number altogether: one already waiting is still there afterwards.
    s_currentBgm = number;
}

void StopBgmAndWait(int32_t)
{
    plat::TraceCall("StopBgmAndWait");
    s_currentBgm = -1;
}
