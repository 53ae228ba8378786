#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

// The sound-effect player's per-frame update: it keeps the last listener
// matrix it was given (the place positional effects would be heard from).
void UpdateSePlayer(const Matrix44& listener);
const Matrix44& GetSePlayerListener();

// Mutes (on) or unmutes every live sound-effect voice. Nothing sounds on this
// host: the state is recorded and the calls that changed it counted.
void MuteAllSe(bool on);
bool IsAllSeMuted();
int32_t GetMuteAllSeChangeCount();

// The sound-effect player's one-shot play: nothing sounds; the plays are
// counted and the last id and volume kept. Every play answers the handle
// kSeSilentHandle.
constexpr int32_t kSeSilentHandle = 0xFFFFFF;
int32_t PlaySe(int32_t id, int32_t volume);
int32_t GetSePlayCount();
int32_t GetLastSeId();
int32_t GetLastSeVolume();

// Positional sound effects: a table of 1,024 voices that hands out handles,
// keeps each voice "playing" until it is stopped and reports every call
// (plat::TraceCall), so callers' keep-alive rules hold. Nothing sounds.
constexpr int32_t kSeNoHandle = 0xFFFFFF;
constexpr int32_t kSeVoiceCount = 1024;

// volume 0 ... 127; the handle, or kSeNoHandle when every voice is busy.
int32_t PlaySe3d(int32_t id, int32_t volume, const Vector4& position, float range);
// fade 0 stops at once; the voice is freed either way. Nothing for a
// handle that owns no voice.
void StopSe(int32_t handle, int32_t fade);
bool IsSePlaying(int32_t handle);

// Test seams: voices playing now, the id a handle plays
// (-1 when none), every voice freed.
int32_t GetPlayingSeCount();
int32_t GetPlayingSeId(int32_t handle);
// Where and how far the voice plays; false for a handle that owns none.
bool GetPlayingSePlace(int32_t handle, Vector4* position, float* range);
void ResetSeVoices();
