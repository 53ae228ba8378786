#pragma once

#include "resource/cache/ResourceManager.h"

#include <cstdint>

class CChrAnimBinder;
class CFileDataResource;
class CHeap;
class CMqbReader;

// A scene binder: the scene description of its ".mqb" entry (read in place
// in the binder's contents, which the entry keeps for its whole life) and
// the binder's animations. Made in the heap its acquirer names.
class CSceneModelResource final : public CResource
{
public:
    CSceneModelResource() = default;
    // Releases the animations, destroys the reader, releases the file entry.
    ~CSceneModelResource() override;

    // 1 once the scene description is read; 0 while the read runs, and for
    // a binder without ".mqb" entry or with one the reader refused (then
    // HasFailed: the build is not tried again).
    int32_t UpdateLoad();
    bool HasFailed() const { return m_failed != 0; }
    CMqbReader* GetReader() const { return m_reader; }
    CChrAnimBinder* GetAnimations() const { return m_animations; }

private:
    friend class CSceneModelManager;
    bool Build();

    CFileDataResource* m_file = nullptr;
    CHeap* m_heap = nullptr;
    CChrAnimBinder* m_animations = nullptr;
    CMqbReader* m_reader = nullptr;
    uint8_t m_failed = 0;
};
