/*
 * Records sound-effect requests without playing them. PlaySe only counts and remembers its
 * request, while PlaySe3d takes a voice from a fixed table and returns a handle that the stop and
 * query calls look up through VoiceOf. No step ages the voices, so each stays taken until StopSe
 * or ResetSeVoices frees it.
 */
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
    // Counts real changes only: on, on, off adds two.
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
    // Takes no entry in the voice table, so GetPlayingSeCount does not change.
    g_lastSeId = id;
    g_lastSeVolume = volume;
    ++g_sePlayCount;
    return kSeSilentHandle;
}

int32_t GetSePlayCount() { return g_sePlayCount; }
int32_t GetLastSeId() { return g_lastSeId; }
int32_t GetLastSeVolume() { return g_lastSeVolume; }

namespace {

// A handle is the voice index in bits 0-9 and a generation above it, so a
// handle kept after its voice was stopped and reused no longer names it.
struct SeVoice
{
    int32_t handle = kSeNoHandle;
    int32_t id = -1;
    Vector4 position;
    float range = 0;
};

SeVoice s_voices[kSeVoiceCount];
int32_t s_generation = 0;

SeVoice* VoiceOf(int32_t handle)
{
    if (handle == kSeNoHandle || handle < 0)
        return nullptr;
    // The mask picks out the voice index, which needs kSeVoiceCount to be a power of two.
    SeVoice& voice = s_voices[handle & (kSeVoiceCount - 1)];
    // The whole handle must match, generation included. If voice 5 was given 3077 (generation 3)
    // and is later reused as 4101 (generation 4), 3077 finds nothing.
    return voice.handle == handle ? &voice : nullptr;
}

}  // namespace

int32_t PlaySe3d(int32_t id, int32_t volume, const Vector4& position, float range)
{
    plat::TraceCall("PlaySe3d");
    (void)volume;
    // The lowest free voice wins. With none free the call returns the no-handle value and the
    // generation does not advance.
    for (int32_t i = 0; i < kSeVoiceCount; ++i) {
        if (s_voices[i].handle != kSeNoHandle)
            continue;
        // 13 generation bits keep every handle below the no-handle value.
        s_generation = (s_generation + 1) & 0x1FFF;
        s_voices[i].handle = (s_generation << 10) | i;
        s_voices[i].id = id;
        s_voices[i].position = position;
        s_voices[i].range = range;
        return s_voices[i].handle;
    }
    return kSeNoHandle;
}

void StopSe(int32_t handle, int32_t)
{
    plat::TraceCall("StopSe");
    if (SeVoice* voice = VoiceOf(handle))
        *voice = SeVoice{};
}

bool IsSePlaying(int32_t handle) { return VoiceOf(handle) != nullptr; }

int32_t GetPlayingSeCount()
{
    int32_t count = 0;
    for (const SeVoice& voice : s_voices)
        count += voice.handle != kSeNoHandle ? 1 : 0;
    return count;
}

int32_t GetPlayingSeId(int32_t handle)
{
    const SeVoice* voice = VoiceOf(handle);
    return voice != nullptr ? voice->id : -1;
}

bool GetPlayingSePlace(int32_t handle, Vector4* position, float* range)
{
    const SeVoice* voice = VoiceOf(handle);
    // Both outputs are left untouched when the handle names no voice; otherwise both pointers are
    // written, so neither may be null.
    if (voice == nullptr)
        return false;
    *position = voice->position;
    *range = voice->range;
    return true;
}

void ResetSeVoices()
{
    // The generation runs on across a reset, so handles given out before it do not match the next
    // voices started.
    for (SeVoice& voice : s_voices)
        voice = SeVoice{};
}
