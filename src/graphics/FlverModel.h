#pragma once

#include "foundation/text/String.h"
#include "graphics/MathTypes.h"
#include "graphics/ModelEntrySource.h"
#include "graphics/RenderManager.h"
#include "graphics/TextureSet.h"

#include <cstdint>

class CHeap;
class CModelDrawData;
class CModelDrawParams;
class CModelEntrySource;

// Owns or references the FLVER image a model reads.
class CModelDataHolder
{
public:
    virtual ~CModelDataHolder() = default;
    virtual const uint8_t* GetData() const = 0;
    virtual uint32_t GetSize() const = 0;
};

// A drawable model that the game model wrappers queue for drawing.
class CDrawableModel
{
public:
    virtual ~CDrawableModel() = default;
    virtual void Update() = 0;
    virtual void Submit(CModelDrawParams* instance, float depthBias) = 0;
    virtual void SubmitWithMatrix(CModelDrawParams* instance, const Matrix44* matrix, float depthBias) = 0;
};

// One loaded FLVER file: its draw data (owned or shared), its name and the
// textures its materials name.
class CFlverModel : public CDrawableModel, public CRenderItem
{
public:
    explicit CFlverModel(CHeap* heap);
    ~CFlverModel() override;
    CFlverModel(const CFlverModel&) = delete;
    CFlverModel& operator=(const CFlverModel&) = delete;

    void Update() override {}
    // Queues the model in the instance's bucket (2 without one) by the
    // depth of bone matrix 0's translation (the origin without bones).
    void Submit(CModelDrawParams* instance, float depthBias) override;
    // The same at the matrix's translation (as Submit without a matrix).
    void SubmitWithMatrix(CModelDrawParams* instance, const Matrix44* matrix, float depthBias) override;
    // Loads and parses the entry; 1, or 0 for a null name, a missing or
    // empty entry, an image that does not parse or no room. With copy the
    // image is copied into the model's heap, else the binder's is used.
    virtual int32_t LoadFromBinder(const CModelEntrySource& binder, const char* entryName, bool copy);
    // Draws someone else's draw data with this model's own textures.
    virtual int32_t ShareDrawData(CModelDrawData* data, const char* name);
    virtual int32_t Load(const CModelEntrySource& binder, const char* entryName, bool copy)
    {
        return LoadFromBinder(binder, entryName, copy);
    }
    // The render manager's callback: arguments {instance, matrix}.
    void Draw(const uintptr_t* arguments) override;

    const char* GetName() const { return m_name.Data(); }
    CModelDrawData* GetDrawData() const { return m_drawData; }
    const CTextureSet& GetTextures() const { return m_textures; }
    int32_t GetTextureCount() const;
    const char* GetTextureName(int32_t index) const;
    // Index of the first texture whose file name without folder and
    // extension is name; −1 when none.
    int32_t FindTextureByBareName(const char* name) const;
    // Feeds texture handle index from the source: a reference is taken on
    // it and the previous source's reference goes back to its own cache.
    // False for an invalid source or an index outside the handles.
    bool FeedTexture(int32_t index, const ModelTextureSource& source);
    // Gives the reference of handle index back and empties the handle (it
    // draws the white texel until fed again).
    void ReleaseTextureFeed(int32_t index);
    // The source feeding handle index; null when none.
    const ModelTextureSource* GetTextureFeed(int32_t index) const;

private:
    void BuildTextureSet();
    void Unload();

    CHeap* m_heap;
    CString32 m_name;
    CModelDataHolder* m_holder = nullptr;
    CModelDrawData* m_drawData = nullptr;
    uint8_t m_ownsDrawData = 0;
    CTextureSet m_textures;
    // One per texture handle: where its image comes from and whom its
    // reference goes back to.
    ModelTextureSource* m_feeds = nullptr;
};

// The entry "%s.flver" of name, or without one the first entry whose name
// holds ".flver"; loaded into a model of the game-resource heap. Null when
// none matches or the load fails.
CFlverModel* FindFlverInBinder(const CModelEntrySource& binder, const char* name, bool copy);
// Entries whose name holds ".flver".
int32_t CountFlverEntries(const CModelEntrySource& binder);
