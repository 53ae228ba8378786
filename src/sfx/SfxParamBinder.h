#pragma once

#include "fs/PackReader.h"
#include "resource/cache/KeyedResourceManager.h"

#include <cstdint>

class CSfxParamResource;

// The cache of loaded effect parameter files, by effect id: number-keyed, in
// the game-resource heap. Made by the effect manager's set-up.
class CSfxParamManager final : public CKeyedResourceManager
{
public:
    CSfxParamManager();
    // g_sfxParamManager with its buckets; an existing one is kept.
    static void Create();
    // Frees the buckets and destroys it; nothing when there is none.
    static void Destroy();
};

extern CSfxParamManager* g_sfxParamManager;

// Stand-in until the effect parameter files are read: the effects the
// players may spawn, one parameter resource each for the entries
// "sfx%04d.bin" of the parameter binder, which it keeps loaded (the
// resources point into it). Up to 2,000 effects with ids 0-9,999; records
// are not read yet (GetRecord answers null).
class CSfxParamBinder
{
public:
    static constexpr int32_t kCapacity = 2000;
    static constexpr int32_t kMaxEffectId = 9999;

    CSfxParamBinder() = default;
    CSfxParamBinder(const CSfxParamBinder&) = delete;
    CSfxParamBinder& operator=(const CSfxParamBinder&) = delete;
    ~CSfxParamBinder() { ReleaseAll(); }

    // Clears the entries (what they hold is not released).
    void Reset();
    // Loads every "sfx%04d.bin" entry of the binder file at path into the
    // parameter cache. False when the file cannot be read or is no binder,
    // or when a binder is loaded already.
    bool Load(const char* path);
    // An effect known without a file (its resource holds no data).
    bool AddEffect(int32_t effectId);
    bool FindEffect(int32_t effectId) const;
    const void* GetRecord(int32_t effectId, int32_t recordIndex) const;
    // Releases every resource and the binder file.
    void ReleaseAll();

    int32_t GetCount() const { return m_count; }

private:
    bool Add(int32_t effectId, const uint8_t* data, uint32_t size);

    struct Entry
    {
        int32_t id;
        CSfxParamResource* resource;
    };

    Entry m_entries[kCapacity] = {};
    int32_t m_count = 0;
    CPackReader m_binder;
};
