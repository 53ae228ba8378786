#include "sfx/SfxParamBinder.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "resource/KeyedDataResource.h"
#include "resource/ResourceKindManager.h"

#include <cstring>

CSfxParamManager* g_sfxParamManager = nullptr;

namespace {

// The effect id of a name "sfx%04d.bin" (exactly four digits), else -1.
int32_t EffectIdOfName(const char* name)
{
    if (name == nullptr || std::strlen(name) != 11 || std::strncmp(name, "sfx", 3) != 0 ||
        std::strcmp(name + 7, ".bin") != 0)
        return -1;
    int32_t id = 0;
    for (int32_t i = 3; i < 7; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return -1;
        id = id * 10 + (name[i] - '0');
    }
    return id;
}

}  // namespace

CSfxParamManager::CSfxParamManager() : CKeyedResourceManager(::GetHeap(kHeapGameResource), kDefaultBucketCount) {}

void CSfxParamManager::Create()
{
    CreateResourceKindManager(g_sfxParamManager);
    if (g_sfxParamManager != nullptr && !g_sfxParamManager->HasBuckets())
        g_sfxParamManager->AllocateBuckets();
}

void CSfxParamManager::Destroy()
{
    if (g_sfxParamManager != nullptr)
        g_sfxParamManager->FreeBuckets();
    DestroyResourceKindManager(g_sfxParamManager);
}

void CSfxParamBinder::Reset() { m_count = 0; }

bool CSfxParamBinder::Load(const char* path)
{
    if (m_binder.IsOpen() || !m_binder.LoadFile(path, kHeapGameResource))
        return false;
    for (int32_t i = 0; i < m_binder.GetEntryCount(); ++i) {
        int32_t id = EffectIdOfName(m_binder.GetEntryName(i));
        const uint8_t* data = m_binder.GetEntryData(i);
        int32_t size = m_binder.GetEntrySize(i);
        if (id >= 0 && data != nullptr && size > 0)
            Add(id, data, static_cast<uint32_t>(size));
    }
    return true;
}

bool CSfxParamBinder::AddEffect(int32_t effectId) { return Add(effectId, nullptr, 0); }

bool CSfxParamBinder::Add(int32_t effectId, const uint8_t* data, uint32_t size)
{
    if (effectId < 0 || effectId > kMaxEffectId || FindEffect(effectId) || m_count >= kCapacity)
        return false;
    CSfxParamResource* resource = nullptr;
    if (data != nullptr && g_sfxParamManager != nullptr) {
        auto key = static_cast<ResourceKey>(effectId);
        if (CKeyedResource* hit = g_sfxParamManager->Find(key)) {
            hit->AddRef();
            resource = static_cast<CSfxParamResource*>(hit);
        } else {
            resource = NewInHeap<CSfxParamResource>(g_sfxParamManager->GetHeap());
            if (resource == nullptr || !resource->Load(data, size, nullptr, false)) {
                DeleteInHeap(resource);
                return false;
            }
            resource = static_cast<CSfxParamResource*>(g_sfxParamManager->InsertAndAddRef(resource, key));
        }
    }
    m_entries[m_count++] = Entry{effectId, resource};
    return true;
}

bool CSfxParamBinder::FindEffect(int32_t effectId) const
{
    if (effectId < 0 || effectId > kMaxEffectId)
        return false;
    for (int32_t i = 0; i < m_count; ++i) {
        if (m_entries[i].id == effectId)
            return true;
    }
    return false;
}

const void* CSfxParamBinder::GetRecord(int32_t /*effectId*/, int32_t /*recordIndex*/) const { return nullptr; }

void CSfxParamBinder::ReleaseAll()
{
    for (int32_t i = 0; i < m_count; ++i) {
        if (m_entries[i].resource != nullptr && g_sfxParamManager != nullptr)
            g_sfxParamManager->Release(m_entries[i].resource);
    }
    m_count = 0;
    m_binder.Release();
}
