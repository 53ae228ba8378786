#pragma once

#include "chr/action/StateTableView.h"
#include "resource/cache/ResourceManager.h"

#include <cstdint>

class CFileDataResource;

// One character action file: its contents in place (the file entry held)
// or, for a transient acquisition, a copy. The image is checked whole when
// it is cached and never changed; CStateTableView reads it.
class CChrActionResource final : public CResource
{
public:
    CChrActionResource() = default;
    ~CChrActionResource() override;
    const uint8_t* GetData() const { return m_data; }
    int32_t GetSize() const { return m_size; }
    CStateTableView GetStateTable() const { return CStateTableView(m_data, uint32_t(m_size)); }

private:
    friend class CChrActionManager;
    bool Build(CFileDataResource* file, bool transient, const char* name);
    const uint8_t* m_data = nullptr;
    int32_t m_size = 0;
    CFileDataResource* m_file = nullptr;
    uint8_t* m_copy = nullptr;
};

// The cache of relocated character action files, by action file name.
// Name-keyed, in the game-resource heap, with the default bucket count.
class CChrActionManager final : public CResourceManager
{
public:
    CChrActionManager();

    // The manager behind g_chrActionManager (null when the heap has no room).
    static void Create();
    // Destroys it (entries still referenced are not destroyed) and clears
    // g_chrActionManager; nothing when there is none.
    static void Destroy();

    // The entry is cached only once its file was read and passed
    // CStateTableView::Check (a refusal prints one line); null otherwise.
    CChrActionResource* Acquire(const char* path, const char* name, bool transient);
};

extern CChrActionManager* g_chrActionManager;
