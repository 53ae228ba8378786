#pragma once

#include <cstdint>

// The game's sound front end (silent on this host): start-up, the per-frame
// service and shutdown reach it, and it keeps the master volume, the sound
// system's three volume slots (127 at start) and the characters' volume; no
// sound plays.
class CGameSound
{
public:
    static constexpr int32_t kFullScale = 16383;

    static void Init();
    static void PostInit();
    static void PreShutdown();
    static void Shutdown();
    // The once-a-frame service of the sound system.
    static void Update();
    // volume 0..16383 (clamped), kept scaled to 0..127.
    static void SetMasterVolume(int32_t volume);
    static int32_t GetMasterVolume();

    // The sound system's three volume slots: slot 0 the stream a movie
    // plays its sound on (it borrows the music level while it runs), slot 1
    // the music, slot 2 the sound effects.
    static constexpr int32_t kVolumeSlotCount = 3;
    static constexpr int32_t kStreamSlot = 0, kBgmSlot = 1, kSeSlot = 2;
    // Slot 0..2; 0 outside.
    static int32_t GetVolumeSlot(int32_t slot);
    // Slot 0..2; nothing outside.
    static void SetVolumeSlot(int32_t slot, int32_t value);

    // The volume of the characters' sound effects, 0..127: 127 at start-up,
    // lowered while the quest's clear screen shows, 127 again when a field
    // scene ends.
    static constexpr int32_t kFullCharacterVolume = 127;
    static constexpr int32_t kQuietCharacterVolume = 32;
    static int32_t GetCharacterVolume();
    static void SetCharacterVolume(int32_t volume);
};

// The music and sound-effect volumes 0..127 (clamped) that the system
// settings apply: the music and effect volume slots.
void SetBgmVolume(int32_t volume);
void SetSeVolume(int32_t volume);

// The game flow's sound calls. No sound plays yet: each reports itself to the
// call trace and keeps what a later question reads (the loaded effect bank's
// name, the music number last started). Music is always idle and no effect is
// ever playing.
void ResetBgmPrepareFlag();
void CancelPreparedBgm();
// Keeps the name (up to 31 bytes) and answers 1; the bank holds no sound yet.
int32_t LoadSeBank(const char* name);
void UnloadSeBank();
// "" when no bank is loaded.
const char* GetLoadedSeBank();
void StopAllSoundsAndWait();
void StopAllSeVoices(int32_t fadeFrames);
void StopBgmChannel(int32_t channel, float fadeSeconds);
// immediate: cut the channel now rather than after fadeSeconds.
void StopBgmChannel(int32_t channel, bool immediate, float fadeSeconds);
void StopMenuBgm();
// Starts music number at volume 0..127 at once; it becomes the current music.
void PlayBgmNow(int32_t number, int32_t volume);
// The music last started (PlayBgmNow, StartPreparedBgm, PlayBgmWhenPrepared);
// -1 when none plays.
int32_t GetCurrentBgmNumber();
// Menu music 0 (the title) or 1 (the save and install screens).
void LoadMenuBgm(int32_t number);
// The menu music last loaded; -1 once stopped, or when none was.
int32_t GetMenuBgmNumber();
void StopSasPlayerAndWait();
bool IsBgmIdle();

// Music prepared for streaming, then started. The players record each call
// (call trace) and the numbers involved, and have no stream to wait for: a
// prepared number is ready at once and the players are always idle, so a
// caller that waits for either goes on in the same frame.
// Prepares "bgm%04d" without starting it; false (nothing prepared) for a
// number outside 1..9999.
bool PrepareBgm(int32_t number, int32_t volume, int32_t channel);
// A number is prepared.
bool IsBgmPrepared();
// -1 when none.
int32_t GetPreparedBgmNumber();
// The prepared number becomes the current music; nothing without one.
void StartPreparedBgm();
// Prepares and starts at once: number becomes the current music.
void PlayBgmWhenPrepared(int32_t number, int32_t volume, int32_t channel);
// Stops the channel; no music is current afterwards.
void StopBgmAndWait(int32_t channel);
// The fade of the last StopBgmChannel, in seconds (-1 before any).
float GetLastBgmStopSeconds();
// The voice table of SePlayer.h answers it.
bool IsSePlaying(int32_t handle);
