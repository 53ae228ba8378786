#pragma once

#include "resource/cache/KeyedResourceManager.h"
#include "sfx/SfxRecord.h"

#include <cstdint>

class CFileDataResource;
class CHeap;
class CSfxParamResource;

// The cache of loaded effect parameter files, by effect id: number-keyed,
// 251 buckets in the game-resource heap, plus the binder file the files of
// LoadAll point into (held while the cache exists). Made by the effect
// manager's set-up, which also installs the files' load check.
class CSfxParamManager final : public CKeyedResourceManager
{
public:
    CSfxParamManager();

    // g_sfxParamManager with its buckets and the load check; an existing one
    // is kept.
    static void Create();
    // Releases the binder file, frees the buckets and destroys it; nothing
    // when there is none.
    static void Destroy();

    // Every entry "sfx%04d.bin" of the binder file at path, in order, into
    // entries (at most capacity): the cached resource of its id with one
    // more reference, or a new one over the entry's bytes (not copied) once
    // the file's check takes it. Entries that are no effect files are passed
    // over; a refused file is named on stderr and left out. Answers how many
    // were stored (0 when the binder cannot be read; one is held already).
    int32_t LoadAll(CSfxParamResource** entries, int32_t capacity, const char* path, CHeap* heap);
    // Reads the whole file at path and loads it for effectId (LoadImage).
    CSfxParamResource* LoadOne(const char* path, int32_t effectId);
    // Keeps a checked copy of the image (the cache's heap) under effectId with
    // one reference. Null, nothing kept, when the id is held already (its
    // running effects read their records in that file), the copy cannot be
    // had or the check refuses the image (named on stderr as name).
    CSfxParamResource* LoadImage(int32_t effectId, const uint8_t* data, uint32_t size, const char* name);

    // Drops the binder file.
    void ReleaseBinder();
    const CFileDataResource* GetBinderFile() const { return m_binder; }

private:
    CFileDataResource* m_binder = nullptr;
};

extern CSfxParamManager* g_sfxParamManager;

// The effects the players may spawn: up to 2,000 entries (a resource of the
// parameter cache each, an id the binder file holds twice listed twice) with
// ids 0-9,999, and the records of each.
class CSfxParamBinder
{
public:
    static constexpr int32_t kCapacity = 2000;
    static constexpr int32_t kMaxEffectId = 9999;

    CSfxParamBinder() = default;
    CSfxParamBinder(const CSfxParamBinder&) = delete;
    CSfxParamBinder& operator=(const CSfxParamBinder&) = delete;
    ~CSfxParamBinder() { ReleaseAll(); }

    // Makes the parameter cache when there is none and clears the entries
    // (what they hold is not released).
    void Reset();
    // Loads every effect file of the binder at path (LoadAll). False when the
    // binder cannot be read or no cache exists.
    bool Load(const char* path);
    // Loads the file at path as the effect its name "sfx%04d.<any>" gives.
    // False for a name without an id of 0-9,999, an id held already or a
    // file not loaded.
    bool AddFile(const char* path);
    // Loads an effect file held in memory (copied) as effectId; false when it
    // is refused, the id is held already or lies outside 0-9,999.
    bool AddImage(int32_t effectId, const uint8_t* data, uint32_t size);
    // The file of the effect (an id in 0-9,999 taken as int16), null when not
    // loaded.
    const CSfxParamResource* FindEffect(int32_t effectId) const;
    // Record recordIndex of the effect; invalid outside its records or for an
    // effect not loaded.
    SfxRecord GetRecord(int32_t effectId, int32_t recordIndex) const;
    // Releases every entry's resource, the binder file, and destroys the
    // parameter cache.
    void ReleaseAll();

    int32_t GetCount() const { return m_count; }
    const CSfxParamResource* GetEntry(int32_t index) const
    {
        return index >= 0 && index < m_count ? m_entries[index] : nullptr;
    }

private:
    void AddEntry(CSfxParamResource* resource);

    CSfxParamResource* m_entries[kCapacity] = {};
    int32_t m_count = 0;
};

// The effect id an entry name "sfx%04d.bin" gives (up to four digits after
// "sfx", ".bin" anywhere in the name); -1 for any other name.
int32_t SfxEffectIdOfName(const char* name);
