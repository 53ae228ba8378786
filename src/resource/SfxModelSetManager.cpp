/*
 * Builds effect model sets, each a model with optional animations, out of numbered inner binders,
 * and caches them by number. Acquire fetches one set, AcquireAllFrom one for each fitting entry of
 * a binder; both go through Build on a cache miss. Build registers the inner binder as a file
 * entry, because the model and animation managers load from such entries, and a transient build
 * lets go of it at the end.
 */
#include "resource/SfxModelSetManager.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "fs/PackReader.h"
#include "graphics/MotionSet.h"
#include "resource/ChrAnimBinder.h"
#include "resource/ChrAnimBinderManager.h"
#include "resource/FileDataManager.h"
#include "resource/FileDataResource.h"
#include "resource/FlverModelManager.h"
#include "resource/FlverModelResource.h"
#include "resource/ResourceAcquisition.h"
#include "resource/ResourceKindManager.h"
#include "resource/SfxSetNames.h"

#include <cstdio>
#include <cstring>

CSfxModelSetManager* g_sfxModelSetManager = nullptr;

// Reads the digits between the prefix and the last dot: with prefix "sm", "sm0012.bnd" gives 12,
// while "sm.bnd", "sm12a.bnd" and "sm12345.bnd" give -1.
int32_t SfxSetNumberOfName(const char* name, const char* prefix)
{
    if (name == nullptr)
        return -1;
    const char* dot = std::strrchr(name, '.');
    size_t stem = dot != nullptr ? static_cast<size_t>(dot - name) : std::strlen(name);
    size_t prefixLength = std::strlen(prefix);
    // One to four digits are allowed, which keeps the number at 9999 or below and the sum below
    // free of overflow.
    if (stem <= prefixLength || stem > prefixLength + 4 || std::strncmp(name, prefix, prefixLength) != 0)
        return -1;
    int32_t number = 0;
    for (size_t i = prefixLength; i < stem; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return -1;
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

namespace {

void ReleaseFile(CFileDataResource*& file)
{
    if (file != nullptr && g_fileDataManager != nullptr)
        g_fileDataManager->Release(file);
    // Cleared even when the file manager is already gone, so no stale pointer remains.
    file = nullptr;
}

bool OpenBinder(CPackReader& pack, const CFileDataResource* binder)
{
    // The size is tested while still signed; a negative one would turn into a huge length in the
    // cast.
    return binder != nullptr && binder->GetData() != nullptr && binder->GetSize() > 0 &&
           pack.Attach(binder->GetData(), static_cast<uint32_t>(binder->GetSize()));
}

}  // namespace

CSfxModelSet::~CSfxModelSet()
{
    if (m_model != nullptr && g_flverModelManager != nullptr)
        g_flverModelManager->Release(m_model);
    if (m_animations != nullptr && g_chrAnimBinderManager != nullptr)
        g_chrAnimBinderManager->Release(m_animations);
    ReleaseFile(m_file);
}

// On false the acquisition code releases the set, and the destructor frees whatever was gathered
// so far. A missing model is no failure: the set stays cached without one.
bool CSfxModelSet::Build(CFileDataResource* binder, int32_t number, bool transient)
{
    CPackReader pack;
    if (!OpenBinder(pack, binder) || g_fileDataManager == nullptr)
        return false;
    char name[64];
    char entryName[80];
    // Number 12 gives "sm0012", and the inner binder is then "sm0012.bnd".
    std::snprintf(name, sizeof name, "sm%04d", number);
    std::snprintf(entryName, sizeof entryName, "%s.bnd", name);
    // A binder without the set's inner binder gives no set: there is nothing
    // to register.
    const uint8_t* data = pack.FindDataByName(entryName);
    int32_t size = pack.FindSizeByName(entryName);
    if (data == nullptr || size <= 0)
        return false;
    m_file = g_fileDataManager->Adopt(entryName, const_cast<uint8_t*>(data), size, false);
    if (m_file == nullptr)
        return false;
    if (g_flverModelManager != nullptr)
        m_model = g_flverModelManager->AcquireFrom(m_file, name, false, transient);
    if (m_model != nullptr && g_chrAnimBinderManager != nullptr) {
        m_animations = g_chrAnimBinderManager->AcquireFrom(m_file, name, transient);
        CMotionSet* motions = m_animations != nullptr ? m_animations->GetMotionSet() : nullptr;
        // Animations without a single motion are given back, so a non-null m_animations has
        // something to play.
        if (m_animations != nullptr && (motions == nullptr || motions->GetMotionCount() == 0)) {
            g_chrAnimBinderManager->Release(m_animations);
            m_animations = nullptr;
        }
    }
    // Only now may the file entry go, as both AcquireFrom calls above read from it.
    if (transient)
        ReleaseFile(m_file);
    return true;
}

CSfxModelSetManager::CSfxModelSetManager() : CKeyedResourceManager(::GetHeap(kHeapGameResource), kDefaultBucketCount) {}

void CSfxModelSetManager::Create() { CreateResourceKindManager(g_sfxModelSetManager); }

void CSfxModelSetManager::Destroy() { DestroyResourceKindManager(g_sfxModelSetManager); }

CSfxModelSet* CSfxModelSetManager::Acquire(CFileDataResource* binder, int32_t number, bool transient)
{
    if (binder == nullptr || number < 0)
        return nullptr;
    // The number alone is the key: a cached set is returned whichever binder it came from, and
    // transient matters only when the set is built.
    return AcquireKeyedResource<CSfxModelSet>(
        this, static_cast<ResourceKey>(number), [this] { return NewInHeap<CSfxModelSet>(GetHeap()); },
        [&](CSfxModelSet& set) { return set.Build(binder, number, transient); });
}

// On success the caller owns the array, allocated in the game-resource heap, and one reference on
// each non-null set in it. On failure the result is null and count is left untouched.
CSfxModelSet** CSfxModelSetManager::AcquireAllFrom(CFileDataResource* binder, bool transient, int32_t* count)
{
    CPackReader pack;
    if (!OpenBinder(pack, binder))
        return nullptr;
    CSfxModelSet* list[kMaxSetsPerBinder];
    int32_t listCount = 0;
    // The list stops at 256 before acquiring: a set past it would keep a
    // reference nobody releases.
    for (int32_t i = 0; i < pack.GetEntryCount() && listCount < kMaxSetsPerBinder; ++i) {
        const char* name = pack.GetEntryName(i);
        if (name == nullptr || std::strstr(name, ".bnd") == nullptr)
            continue;
        int32_t number = SfxSetNumberOfName(name, "sm");
        // A bad name or failed set still takes a place as null, so the caller must check each
        // element.
        list[listCount++] = number >= 0 ? Acquire(binder, number, transient) : nullptr;
    }
    // Room for at least one pointer is requested, so a binder without sets gives a real array with
    // count 0 and null keeps meaning failure.
    auto** sets = static_cast<CSfxModelSet**>(
        AllocFromHeap(sizeof(CSfxModelSet*) * static_cast<size_t>(listCount > 0 ? listCount : 1), kHeapGameResource));
    if (sets == nullptr) {
        // Without the array the caller could not release these references, so they are given back
        // here.
        for (int32_t i = 0; i < listCount; ++i) {
            if (list[i] != nullptr)
                Release(list[i]);
        }
        return nullptr;
    }
    for (int32_t i = 0; i < listCount; ++i)
        sets[i] = list[i];
    if (count != nullptr)
        *count = listCount;
    return sets;
}
