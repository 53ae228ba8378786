#pragma once

#include <cstdint>

// Stand-in until the effect parameter files are read: the list of effects
// the players may spawn, filled from the entries "sfx%04d.bin" of the
// parameter binder. Holds up to 2,000 effects with ids 0-9,999; the records
// themselves are not read yet (GetRecord answers null).
class CSfxParamBinder
{
public:
    static constexpr int32_t kCapacity = 2000;
    static constexpr int32_t kMaxEffectId = 9999;

    // Forgets every effect.
    void Reset();
    // Adds every "sfx%04d.bin" entry of the binder file at path. False when
    // the file cannot be read or is no binder (the list is kept as it was).
    bool Load(const char* path);
    // Adds one effect id; false outside 0-9,999, when present or when full.
    bool AddEffect(int32_t effectId);
    bool FindEffect(int32_t effectId) const;
    const void* GetRecord(int32_t effectId, int32_t recordIndex) const;
    // Forgets every effect (the parameter resources go with the real files).
    void ReleaseAll() { Reset(); }

    int32_t GetCount() const { return m_count; }

private:
    int32_t m_ids[kCapacity] = {};
    int32_t m_count = 0;
};
