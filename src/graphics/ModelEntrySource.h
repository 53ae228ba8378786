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

// How a model finds the shared textures its materials name (by file name
// without folder and extension), installed by the texture cache at start-up.
// Find answers the slot the texture's image lives in and a handle that holds
// one reference, or null; Release gives that reference back.
struct ModelTextureServices
{
    CTextureImage** (*find)(const char* name, void** handle) = nullptr;
    void (*release)(void* handle) = nullptr;
};
void SetModelTextureServices(const ModelTextureServices& services);
const ModelTextureServices& GetModelTextureServices();
