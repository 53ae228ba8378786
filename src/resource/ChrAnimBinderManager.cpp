/*
 * Builds cached animation binders from pack files and merges the motions of one into another. Both
 * acquire calls hand a file reference to Build, which first checks the pack, then fills the motion
 * set, then the events and last the motion table made from both. m_file shows who owns the
 * reference: once Build has set it, it belongs to the entry, otherwise the caller gives it back. A
 * merge keeps a reference on the other binder, and the destructor returns those.
 */
#include "resource/ChrAnimBinderManager.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "fs/PackReader.h"
#include "graphics/MotionLibrary.h"
#include "graphics/MotionSet.h"
#include "graphics/TaeData.h"
#include "resource/ChrAnimBinder.h"
#include "resource/FileDataManager.h"
#include "resource/FileDataResource.h"
#include "resource/ResourceAcquisition.h"
#include "resource/ResourceKindManager.h"

#include <cstring>

CChrAnimBinderManager* g_chrAnimBinderManager = nullptr;

namespace {

constexpr uint32_t kTaeVersionOffset = 32;

// Matches anywhere in the name and by exact case. A .zipani name does not contain .ani, so callers
// test for both.
bool Contains(const char* name, const char* part) { return name != nullptr && std::strstr(name, part) != nullptr; }

void ReleaseFile(CFileDataResource*& file)
{
    if (file != nullptr && g_fileDataManager != nullptr)
        g_fileDataManager->Release(file);
    file = nullptr;
}

}  // namespace

CChrAnimBinder::~CChrAnimBinder()
{
    // Must come before the merged binders are released, because it still calls into them.
    ResetMotions();
    for (int32_t i = 0; i < m_mergedCount; ++i)
        if (g_chrAnimBinderManager != nullptr)
            g_chrAnimBinderManager->Release(m_merged[i]);
    DeleteInHeap(m_tae);
    DeleteInHeap(m_motionSet);
    DeleteInHeap(m_table);
    ReleaseFile(m_file);
}

void CChrAnimBinder::ResetMotions()
{
    if (m_motionSet != nullptr)
        m_motionSet->UnloadStreamed();
    // The recursion ends because Merge refuses a binder that already holds this one.
    for (int32_t i = 0; i < m_mergedCount; ++i)
        m_merged[i]->ResetMotions();
}

bool CChrAnimBinder::HasMerged(const CChrAnimBinder* other) const
{
    for (int32_t i = 0; i < m_mergedCount; ++i)
        if (m_merged[i] == other || m_merged[i]->HasMerged(other))
            return true;
    return false;
}

bool CChrAnimBinder::Build(CFileDataResource* file, bool transient, CHeap* heap)
{
    CPackReader reader;
    if (file == nullptr || file->GetData() == nullptr || !reader.Attach(file->GetData(), uint32_t(file->GetSize())))
        return false;
    // No reference is added: the entry takes over the caller's, even if a later step fails, and
    // the destructor returns it if it is still held.
    m_file = file;
    int32_t count = 0;
    for (int32_t i = 0; i < reader.GetEntryCount(); ++i)
        if (Contains(reader.GetEntryName(i), ".zipani") || Contains(reader.GetEntryName(i), ".ani"))
            ++count;
    if (count == 0)
        return false;
    m_motionSet = NewInHeap<CMotionSet>(heap, heap);
    if (m_motionSet == nullptr || !m_motionSet->Reserve(count))
        return false;
    for (int32_t i = 0; i < reader.GetEntryCount(); ++i) {
        const char* name = reader.GetEntryName(i);
        const uint8_t* data = reader.GetEntryData(i);
        int32_t size = reader.GetEntrySize(i);
        if (Contains(name, ".zipani"))
            m_motionSet->AddStreamed(data, size, name, transient);
        else if (Contains(name, ".ani"))
            m_motionSet->AddAni(data, size, name, transient);
    }
    m_motionSet->SetDefaultId(m_motionSet->GetSlotId(0));
    for (int32_t i = 0; i < reader.GetEntryCount() && m_tae == nullptr; ++i) {
        const uint8_t* data = reader.GetEntryData(i);
        int32_t size = reader.GetEntrySize(i);
        // Needs 36 bytes, the four at offset 32 included, before the version is checked; an
        // unusable entry is passed over for the next.
        if (!Contains(reader.GetEntryName(i), ".tae") || data == nullptr || size <= 0 ||
            uint32_t(size) < kTaeVersionOffset + 4 || !CTaeData::IsVersion(data, size, CTaeData::kVersion))
            continue;
        m_tae = CTaeData::Create(data, size, heap, transient);
    }
    m_table = NewInHeap<CMotionLibrary>(heap);
    // A table that cannot be made or built does not fail the build: the set just goes without a
    // library.
    if (m_table != nullptr && m_table->Build(*m_motionSet, m_tae))
        m_motionSet->SetLibrary(m_table);
    return true;
}

int32_t CChrAnimBinder::Merge(CChrAnimBinder* other)
{
    if (other == nullptr)
        return 0;
    if (other == this || HasMerged(other))
        return 1;
    if (m_mergedCount == kMaxMerged || other->HasMerged(this) || m_motionSet == nullptr ||
        other->m_motionSet == nullptr)
        return 0;
    CMotionSet& mine = *m_motionSet;
    CMotionSet& theirs = *other->m_motionSet;
    // Room for all own slots plus each id only the other has: capacity 10 and a set of 4 with one
    // shared id give 13.
    int32_t slots = mine.GetCapacity();
    for (int32_t i = 0; i < theirs.GetCapacity(); ++i) {
        int32_t id = theirs.GetSlotId(i);
        if (id >= 0 && mine.FindSlotMotion(id) == nullptr)
            ++slots;
    }
    if (slots == 0)
        return 0;
    CHeap* heap = ::GetHeap(kHeapGameResource);
    // The new set is built aside, so running out of room here leaves both binders as they were.
    CMotionSet* merged = NewInHeap<CMotionSet>(heap, heap);
    if (merged == nullptr || !merged->Reserve(slots)) {
        DeleteInHeap(merged);
        return 0;
    }
    // Own motions go in first, and the next loop skips ids already present, so this binder's
    // motion wins for a shared id.
    for (int32_t i = 0; i < mine.GetCapacity(); ++i)
        if (mine.GetSlotId(i) >= 0)
            merged->AddMotion(mine.FindSlotMotion(mine.GetSlotId(i)));
    for (int32_t i = 0; i < theirs.GetCapacity(); ++i) {
        int32_t id = theirs.GetSlotId(i);
        if (id >= 0 && merged->FindSlotMotion(id) == nullptr)
            merged->AddMotion(theirs.FindSlotMotion(id));
    }
    merged->SetDefaultId(merged->GetSlotId(0));
    // The set keeps its place: characters bound to it before the merge
    // play from it still. The old slots go with the spare set.
    m_motionSet->SwapMotions(*merged);
    DeleteInHeap(merged);
    if (m_table != nullptr && other->m_table != nullptr)
        m_table->Merge(*other->m_table);
    if (m_table != nullptr)
        m_motionSet->SetLibrary(m_table);
    // Keeps the other binder alive until this one's destructor releases it.
    other->AddRef();
    m_merged[m_mergedCount++] = other;
    return 1;
}

CChrAnimBinderManager::CChrAnimBinderManager() : CResourceManager(::GetHeap(kHeapGameResource), kDefaultBucketCount) {}

void CChrAnimBinderManager::Create() { CreateResourceKindManager(g_chrAnimBinderManager); }

void CChrAnimBinderManager::Destroy() { DestroyResourceKindManager(g_chrAnimBinderManager); }

CChrAnimBinder* CChrAnimBinderManager::Acquire(const char* path, const char* name, bool transient)
{
    if (path == nullptr)
        return nullptr;
    return AcquireResource<CChrAnimBinder>(
        this, name, [this] { return NewInHeap<CChrAnimBinder>(GetHeap()); },
        [&](CChrAnimBinder& entry) {
            if (g_fileDataManager == nullptr)
                return false;
            CHeap* heap = transient ? GetHeap()->GetBackHeap() : GetHeap();
            CFileDataResource* file = g_fileDataManager->Acquire(path, heap, false);
            if (file == nullptr)
                return false;
            // A transient build needs the file no longer once it succeeds, so it is released early
            // below; after a failure it stays for the entry's destructor.
            bool built = entry.Build(file, transient, GetHeap());
            // A build that kept the file gives it back with the entry.
            if (entry.m_file == nullptr)
                g_fileDataManager->Release(file);
            else if (transient && built)
                ReleaseFile(entry.m_file);
            return built;
        });
}

CChrAnimBinder* CChrAnimBinderManager::AcquireFrom(CFileDataResource* file, const char* name, bool transient)
{
    if (file == nullptr)
        return nullptr;
    return AcquireResource<CChrAnimBinder>(
        this, name, [this] { return NewInHeap<CChrAnimBinder>(GetHeap()); },
        [&](CChrAnimBinder& entry) {
            // Build takes over one reference, so one is added here and the caller's own stays
            // untouched in every outcome.
            file->AddRef();
            bool built = entry.Build(file, transient, GetHeap());
            if (entry.m_file == nullptr)
                g_fileDataManager->Release(file);
            else if (transient && built)
                ReleaseFile(entry.m_file);
            return built;
        });
}
