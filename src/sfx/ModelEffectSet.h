#pragma once

#include "sfx/SfxHandle.h"

#include <cstdint>

class CGameModel;

// Effects kept on dummy points of a game model: while the set is enabled
// each entry's effect is started at its dummy's world matrix and then
// follows it every update, taking the model's draw-layer mask and alpha.
// Disabling stops the effects, enabling again restarts them. An entry whose
// start found no dummy, whose effect ended or whose dummy went missing
// stays dead (state 4) until the set is disabled and enabled. The
// destructor stops nothing: the owner disables the set first.
class CModelEffectSet
{
public:
    static constexpr int32_t kCapacity = 1;
    enum State : uint8_t { kEmpty = 0, kPlaying = 1, kToStart = 2, kFailed = 4 };

    CModelEffectSet() = default;
    CModelEffectSet(const CModelEffectSet&) = delete;
    CModelEffectSet& operator=(const CModelEffectSet&) = delete;
    virtual ~CModelEffectSet() = default;

    // The entry's index, or -1 when the set is full.
    int32_t AddEffect(int32_t effectId, int32_t dummyId);
    // Nothing when unchanged. On: every entry in use is started again at the
    // next update; off: every entry's effect is stopped.
    void SetEnabled(bool on);
    // Nothing while disabled (or without a model); otherwise playing entries
    // follow, entries waiting start.
    void Update(const CGameModel* model, float dt);

    void StartEffect(int32_t index, const CGameModel* model);
    void FollowEffect(int32_t index, const CGameModel* model);
    void StopEffect(int32_t index, uint8_t newState);

    bool IsEnabled() const { return m_enabled != 0; }
    int32_t GetCount() const { return m_count; }
    uint8_t GetState(int32_t index) const { return InRange(index) ? m_states[index] : uint8_t{kEmpty}; }
    SfxHandle GetHandle(int32_t index) const { return InRange(index) ? m_entries[index].handle : kSfxHandleEmpty; }

private:
    struct Entry
    {
        SfxHandle handle = kSfxHandleEmpty;
        int32_t effectId = -1;
        int32_t dummyId = -1;
    };

    static bool InRange(int32_t index) { return index >= 0 && index < kCapacity; }

    Entry m_entries[kCapacity];
    uint8_t m_states[kCapacity] = {};
    uint8_t m_count = 0;
    uint8_t m_enabled = 0;
};
