/*
 * Loads a model image from a binder, feeds its textures from an outside cache, and queues and
 * draws it. LoadFromBinder wraps the image in a holder, sets the draw data up on it and then
 * builds one handle and one feed per texture name; ShareDrawData skips the image and borrows
 * finished draw data. Submit queues the model with the render manager, which calls Draw back with
 * the same instance and matrix. Each feed remembers where its reference must go back, and Unload
 * undoes everything in a fixed order before a new load and at destruction.
 */
#include "graphics/FlverModel.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "graphics/ModelDrawData.h"
#include "graphics/ModelEntrySource.h"
#include "graphics/ModelInstance.h"
#include "graphics/Texture.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

ModelTextureServices s_textureServices;
KeyedTextureServices s_keyedServices;

// Owns its copy: the block must come from a heap allocation, as the destructor gives it back to
// the heap it came from.
class CCopyingHolder final : public CModelDataHolder
{
public:
    CCopyingHolder(uint8_t* data, uint32_t size) : m_data(data), m_size(size) {}
    ~CCopyingHolder() override { FreeToOwnerHeap(m_data); }
    const uint8_t* GetData() const override { return m_data; }
    uint32_t GetSize() const override { return m_size; }

private:
    uint8_t* m_data;
    uint32_t m_size;
};

// Frees nothing; the bytes stay the binder's and must remain in place for as long as the model
// uses them.
class CReferencingHolder final : public CModelDataHolder
{
public:
    CReferencingHolder(const uint8_t* data, uint32_t size) : m_data(data), m_size(size) {}
    const uint8_t* GetData() const override { return m_data; }
    uint32_t GetSize() const override { return m_size; }

private:
    const uint8_t* m_data;
    uint32_t m_size;
};

// The file name without folder and extension.
void BareName(const char* name, char* out, size_t capacity)
{
    const char* start = name;
    for (const char* p = name; *p != '\0'; ++p)
        if (*p == '\\' || *p == '/')
            start = p + 1;
    // Cut to capacity − 1 characters before the extension is looked for. "tex/body.a.tga" becomes
    // "body.a.tga", then "body.a", as only the last dot counts.
    std::snprintf(out, capacity, "%s", start);
    if (char* dot = std::strrchr(out, '.'))
        *dot = '\0';
}

}  // namespace

void SetModelTextureServices(const ModelTextureServices& services) { s_textureServices = services; }
const ModelTextureServices& GetModelTextureServices() { return s_textureServices; }

ModelTextureSource FindModelTexture(const char* name)
{
    ModelTextureSource source;
    if (name == nullptr || s_textureServices.find == nullptr)
        return source;
    source.slot = s_textureServices.find(name, &source.entry);
    // The functions travel with the source, so a handle gives its reference back to the cache it
    // came from even after other services are set.
    source.addRef = s_textureServices.addRef;
    source.release = s_textureServices.release;
    return source;
}

void SetKeyedTextureServices(const KeyedTextureServices& services) { s_keyedServices = services; }

const KeyedTextureServices& GetKeyedTextureServices() { return s_keyedServices; }

ModelTextureSource FindKeyedModelTexture(uint32_t key)
{
    ModelTextureSource source;
    if (s_keyedServices.find == nullptr)
        return source;
    source.slot = s_keyedServices.find(key, &source.entry);
    source.addRef = s_keyedServices.addRef;
    source.release = s_keyedServices.release;
    return source;
}

CFlverModel::CFlverModel(CHeap* heap) : m_heap(heap), m_textures(GetHeap(kHeapSystem)) {}

CFlverModel::~CFlverModel() { Unload(); }

void CFlverModel::Unload()
{
    int32_t count = m_textures.GetCount();
    // ReleaseTextureFeed needs the handles, both for its index check and to empty them, so it runs
    // before m_textures is freed.
    if (m_feeds != nullptr) {
        for (int32_t i = 0; i < count; ++i)
            ReleaseTextureFeed(i);
        FreeToOwnerHeap(m_feeds);
        m_feeds = nullptr;
    }
    // Shared draw data must not keep pointing at this model's textures.
    if (m_drawData != nullptr && m_drawData->GetTextureSet() == &m_textures)
        m_drawData->SetTextureSet(nullptr);
    // Owned draw data goes before the holder, whose bytes it was set up on; borrowed draw data is
    // just let go.
    if (m_ownsDrawData)
        DeleteInHeap(m_drawData);
    m_drawData = nullptr;
    m_ownsDrawData = 0;
    m_textures.Free();
    DeleteInHeap(m_holder);
    m_holder = nullptr;
}

int32_t CFlverModel::LoadFromBinder(const CModelEntrySource& binder, const char* entryName, bool copy)
{
    if (entryName == nullptr)
        return 0;
    // From here the old model is gone, whatever the outcome; a null name above leaves it
    // untouched.
    Unload();
    m_drawData = NewInHeap<CModelDrawData>(m_heap);
    if (m_drawData == nullptr)
        return 0;
    // Owned from now on, so the early returns below can leave it in place: the next Unload or the
    // destructor frees the draw data and the holder.
    m_ownsDrawData = 1;
    int32_t size = binder.FindSizeByName(entryName);
    const uint8_t* data = size > 0 ? binder.FindDataByName(entryName) : nullptr;
    if (data == nullptr)
        return 0;
    if (copy) {
        uint8_t* block = static_cast<uint8_t*>(AllocFromHeap(uint32_t(size), m_heap));
        if (block == nullptr)
            return 0;
        std::memcpy(block, data, uint32_t(size));
        m_holder = NewInHeap<CCopyingHolder>(m_heap, block, uint32_t(size));
        // No holder owns the block yet, so it is freed here.
        if (m_holder == nullptr) {
            FreeToOwnerHeap(block);
            return 0;
        }
    } else {
        m_holder = NewInHeap<CReferencingHolder>(m_heap, data, uint32_t(size));
        if (m_holder == nullptr)
            return 0;
    }
    if (!m_drawData->Setup(m_holder->GetData(), m_holder->GetSize(), m_heap)) {
        std::fprintf(stderr, "flver: %s refused\n", entryName);
        return 0;
    }
    m_name.Assign(entryName);
    BuildTextureSet();
    return 1;
}

int32_t CFlverModel::ShareDrawData(CModelDrawData* data, const char* name)
{
    if (data == nullptr || name == nullptr)
        return 0;
    Unload();
    // The owner must keep data alive until this model is unloaded, as Unload still asks it for its
    // texture set.
    m_drawData = data;
    m_ownsDrawData = 0;
    m_name.Assign(name);
    BuildTextureSet();
    return 1;
}

void CFlverModel::BuildTextureSet()
{
    int32_t count = m_drawData->GetTextureNameCount();
    // A model without texture names, or without room for the handles, still counts as loaded; it
    // just attaches no set of its own.
    if (count <= 0 || !m_textures.Allocate(count) || m_textures.GetCount() != count)
        return;
    m_feeds = static_cast<ModelTextureSource*>(AllocFromHeap(sizeof(ModelTextureSource) * uint32_t(count), m_heap));
    // The block is raw memory, and FeedTexture first releases the old feed, so every entry must
    // start out empty.
    if (m_feeds != nullptr)
        for (int32_t i = 0; i < count; ++i)
            ::new (&m_feeds[i]) ModelTextureSource();
    for (int32_t i = 0; i < count && m_feeds != nullptr; ++i) {
        char name[32];
        BareName(m_drawData->GetTextureName(i), name, sizeof(name));
        FeedTexture(i, FindModelTexture(name));
    }
    m_drawData->SetTextureSet(&m_textures);
}

int32_t CFlverModel::FindTextureByBareName(const char* name) const
{
    if (name == nullptr)
        return -1;
    for (int32_t i = 0; i < GetTextureCount(); ++i) {
        const char* path = GetTextureName(i);
        if (path == nullptr)
            continue;
        // The wanted name must be bare as well and match in case: "Body" does not find
        // "tex/body.tga".
        char bare[64];
        BareName(path, bare, sizeof(bare));
        if (std::strcmp(bare, name) == 0)
            return i;
    }
    return -1;
}

bool CFlverModel::FeedTexture(int32_t index, const ModelTextureSource& source)
{
    if (!source.IsValid() || m_feeds == nullptr || index < 0 || index >= m_textures.GetCount())
        return false;
    // The new reference first: the old and the new source may be one entry.
    if (source.addRef != nullptr)
        source.addRef(source.entry);
    ReleaseTextureFeed(index);
    m_feeds[index] = source;
    // Attach comes last, because the release above empties the handle.
    m_textures.Get(index)->Attach(source.slot);
    return true;
}

void CFlverModel::ReleaseTextureFeed(int32_t index)
{
    if (m_feeds == nullptr || index < 0 || index >= m_textures.GetCount())
        return;
    ModelTextureSource& feed = m_feeds[index];
    if (feed.entry != nullptr && feed.release != nullptr)
        feed.release(feed.entry);
    feed = ModelTextureSource();
    if (CTexture* texture = m_textures.Get(index))
        texture->Set(nullptr, false);
}

const ModelTextureSource* CFlverModel::GetTextureFeed(int32_t index) const
{
    if (m_feeds == nullptr || index < 0 || index >= m_textures.GetCount() || m_feeds[index].entry == nullptr)
        return nullptr;
    return &m_feeds[index];
}

int32_t CFlverModel::GetTextureCount() const { return m_drawData != nullptr ? m_drawData->GetTextureNameCount() : 0; }

const char* CFlverModel::GetTextureName(int32_t index) const
{
    return m_drawData != nullptr ? m_drawData->GetTextureName(index) : nullptr;
}

void CFlverModel::Submit(CModelDrawParams* instance, float depthBias)
{
    SubmitWithMatrix(instance, nullptr, depthBias);
}

void CFlverModel::SubmitWithMatrix(CModelDrawParams* instance, const Matrix44* matrix, float depthBias)
{
    CRenderManager* manager = GetRenderManager();
    if (manager == nullptr)
        return;
    Vector4 position{0, 0, 0, 1};
    // The sort point is row 3, the translation: the given matrix wins, then bone 0, then the
    // origin.
    if (matrix != nullptr) {
        position = {(*matrix)(3, 0), (*matrix)(3, 1), (*matrix)(3, 2), 1};
    } else if (instance != nullptr && instance->GetBoneCount() > 0 && instance->GetBoneMatrices()[0] != nullptr) {
        const Matrix44& bone = *instance->GetBoneMatrices()[0];
        position = {bone(3, 0), bone(3, 1), bone(3, 2), 1};
    }
    int32_t bucket = instance != nullptr ? instance->GetRenderBucket() : 2;
    // Only the addresses are queued, so instance and matrix must stay valid until Draw has used
    // them.
    manager->SubmitByDepth(bucket, this, reinterpret_cast<uintptr_t>(instance), reinterpret_cast<uintptr_t>(matrix),
                           position, depthBias);
}

void CFlverModel::Draw(const uintptr_t* arguments)
{
    if (m_drawData == nullptr)
        return;
    // Set on every draw, since models sharing this draw data each put their own set in it.
    if (m_textures.GetCount() > 0)
        m_drawData->SetTextureSet(&m_textures);
    auto* instance = reinterpret_cast<CModelDrawParams*>(arguments[0]);
    const auto* matrix = reinterpret_cast<const Matrix44*>(arguments[1]);
    const Matrix44* const* bones = instance != nullptr ? instance->GetBoneMatrices() : nullptr;
    // With fewer matrices than the model has bones, say 20 for 24, bones 20 to 23 would have none,
    // so no matrices are passed at all.
    if (instance != nullptr && instance->GetBoneCount() < m_drawData->GetBoneCount())
        bones = nullptr;
    m_drawData->DrawWith(matrix, bones, instance);
}

CFlverModel* FindFlverInBinder(const CModelEntrySource& binder, const char* name, bool copy)
{
    char wanted[64];
    const char* entry = nullptr;
    if (name != nullptr) {
        // The buffer holds 63 characters and ".flver" takes 6, so a name longer than 57 loses part
        // of the suffix.
        std::snprintf(wanted, sizeof(wanted), "%s.flver", name);
        entry = wanted;
    } else {
        for (int32_t i = 0; i < binder.Count() && entry == nullptr; ++i) {
            const char* candidate = binder.Name(i);
            if (candidate != nullptr && std::strstr(candidate, ".flver") != nullptr)
                entry = candidate;
        }
        if (entry == nullptr)
            return nullptr;
    }
    CHeap* heap = GetHeap(kHeapGameResource);
    CFlverModel* model = NewInHeap<CFlverModel>(heap, heap);
    if (model == nullptr)
        return nullptr;
    if (model->Load(binder, entry, copy) == 0) {
        // The destructor's Unload frees whatever the failed load left behind.
        DeleteInHeap(model);
        return nullptr;
    }
    return model;
}

int32_t CountFlverEntries(const CModelEntrySource& binder)
{
    int32_t count = 0;
    for (int32_t i = 0; i < binder.Count(); ++i) {
        const char* name = binder.Name(i);
        // The same test as the unnamed search in FindFlverInBinder, so a count of 0 means that
        // search returns null.
        if (name != nullptr && std::strstr(name, ".flver") != nullptr)
            ++count;
    }
    return count;
}
