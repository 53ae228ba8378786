#pragma once

#include <cstdint>

// The named entries of a binder as the model loaders read them. The resource
// layer's binder entry source implements it; graphics never sees binders.
class CModelEntrySource
{
public:
    virtual ~CModelEntrySource() = default;
    virtual int32_t Count() const = 0;
    // Null when there is no such entry or it has no name.
    virtual const char* Name(int32_t i) const = 0;
    // The size of the entry of that name; −1 when absent.
    virtual int32_t FindSizeByName(const char* name) const = 0;
    virtual const uint8_t* FindDataByName(const char* name) const = 0;
};

struct CTextureImage;

// A texture of one of the shared caches as a model's texture handle takes
// it: the slot its image lives in and the cache entry, with the cache's own
// reference operations (so each holder gives its reference back to the
// cache it came from).
struct ModelTextureSource
{
    CTextureImage** slot = nullptr;
    void* entry = nullptr;
    void (*release)(void* entry) = nullptr;
    // Null when the lookup itself took the holder's reference.
    void (*addRef)(void* entry) = nullptr;

    bool IsValid() const { return slot != nullptr && entry != nullptr && release != nullptr; }
};

// How a model finds the shared textures its materials name (by file name
// without folder and extension), installed by the texture cache at start-up.
// Find answers the slot the texture's image lives in and its entry, or null;
// with AddRef it takes no reference (AddRef takes one per holder), without
// it the lookup itself takes the holder's reference. Release gives one back.
struct ModelTextureServices
{
    CTextureImage** (*find)(const char* name, void** entry) = nullptr;
    void (*release)(void* entry) = nullptr;
    void (*addRef)(void* entry) = nullptr;
};
void SetModelTextureServices(const ModelTextureServices& services);
const ModelTextureServices& GetModelTextureServices();
// The texture manager's texture of that name; invalid when absent. No
// reference is taken.
ModelTextureSource FindModelTexture(const char* name);

// The same over the number-keyed texture cache (effect texture sets),
// installed by that cache when it is made.
struct KeyedTextureServices
{
    CTextureImage** (*find)(uint32_t key, void** entry) = nullptr;
    void (*release)(void* entry) = nullptr;
    void (*addRef)(void* entry) = nullptr;
};
void SetKeyedTextureServices(const KeyedTextureServices& services);
const KeyedTextureServices& GetKeyedTextureServices();
ModelTextureSource FindKeyedModelTexture(uint32_t key);
