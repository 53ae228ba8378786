#pragma once

#include "resource/cache/KeyedResourceManager.h"

#include <cstdint>

class CFileDataResource;
class CHeap;
class CStmDataResource;

// The logic programs of one binder file, cached by logic index. The
// programs' bytes stay inside the binder's file data, which the binder holds
// until Unload.
class CAiLogicBinder
{
public:
    static constexpr int32_t kAreaCapacity = 500;

    CAiLogicBinder();
    CAiLogicBinder(const CAiLogicBinder&) = delete;
    CAiLogicBinder& operator=(const CAiLogicBinder&) = delete;
    virtual ~CAiLogicBinder();

    bool AllocateBuckets() { return m_cache.AllocateBuckets(); }
    // Releases the file data and frees the buckets.
    virtual void Unload();

    // Reads every "com%04d.stm" entry of the binder at path into area (at most
    // kAreaCapacity: further entries are not read) and answers the count.
    // Entries of size 0, without a name, without ".stm", without a number, or
    // whose bytes are refused are skipped; a number read twice takes another
    // reference of the first program. 0 for a null area or path, or a file
    // that cannot be read as a pack.
    int32_t Load(CStmDataResource** area, const char* path, CHeap* heap);

    // A program of bytes the caller keeps for the binder's life, under a
    // logic index, as Load takes an entry; null when refused.
    CStmDataResource* Adopt(const uint8_t* data, uint32_t size, int32_t logicIndex);

    // The program of a logic index, or null.
    CStmDataResource* Find(int32_t logicIndex) const;
    // Drops one reference of a program; destroyed with its last.
    void Release(CStmDataResource* program);

private:
    CStmDataResource* Add(const uint8_t* data, uint32_t size, int32_t number, const char* path, const char* name);

    CKeyedResourceManager m_cache;
    CFileDataResource* m_fileData = nullptr;
};
