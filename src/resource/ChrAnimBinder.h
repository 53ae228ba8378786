#pragma once

#include "resource/cache/ResourceManager.h"

#include <cstdint>

class CFileDataResource;
class CMotionLibrary;
class CMotionSet;
class CTaeData;

// A character's animations out of a binder: the motion set of its ".ani" or
// ".zipani" entries, the events of its first usable ".tae" entry and the
// motion-id table over both; other binders' motions may be merged in.
class CChrAnimBinder final : public CResource
{
public:
    static constexpr int32_t kMaxMerged = 4;

    CChrAnimBinder() = default;
    // Drops the motions (and those of the merged binders), releases the
    // merged binders, destroys the TAE data, motion set and table, and
    // releases the file entry.
    ~CChrAnimBinder() override;

    // 1 when other's motions are now in this set (also for itself or one
    // merged already); 0 for null, a full merge list, other having merged
    // this binder (in any depth: the two would hold each other for ever) or
    // no room.
    int32_t Merge(CChrAnimBinder* other);

    CMotionSet* GetMotionSet() const { return m_motionSet; }
    CTaeData* GetTaeData() const { return m_tae; }
    CMotionLibrary* GetMotionTable() const { return m_table; }
    int32_t GetMergedCount() const { return m_mergedCount; }

private:
    friend class CChrAnimBinderManager;
    bool Build(CFileDataResource* file, bool transient, CHeap* heap);
    bool HasMerged(const CChrAnimBinder* other) const;
    void ResetMotions();

    CFileDataResource* m_file = nullptr;
    CMotionSet* m_motionSet = nullptr;
    CTaeData* m_tae = nullptr;
    CMotionLibrary* m_table = nullptr;
    CChrAnimBinder* m_merged[kMaxMerged] = {};
    int32_t m_mergedCount = 0;
};
