#pragma once

#include "graphics/MathTypes.h"
#include "graphics/ModelEntrySource.h"

#include <cstdint>

class CFlverModel;
class CGenericLight;
class CHeap;
class CModelInstance;
class CModelResource;
class CMotionBoneMap;

// The game's drawable model: one FLVER model sharing a cached resource's
// draw data, its own instance with a table of bone matrices, and a world
// matrix. Owners place it, pose it, update and draw it every frame.
class CGameModel
{
public:
    // Flag bits.
    static constexpr int16_t kBoneTableChanged = 0x1;
    static constexpr int16_t kCulling = 0x2;

    CGameModel() = default;
    // Deletes the instance and the bone tables; with a resource held, gives
    // its reference back and deletes the model object.
    virtual ~CGameModel();
    CGameModel(const CGameModel&) = delete;
    CGameModel& operator=(const CGameModel&) = delete;

    // 0 without a resource or one without model data; keeps one reference,
    // makes a model object (heap) over the resource's draw data, then
    // SetupFromModel. A model set up before is torn down first.
    virtual int32_t SetupFromResource(CModelResource* resource, CHeap* heap);
    // The instance (with the header's bone count), the bone matrices at the
    // bind pose and the pointer table; world identity. 0 without a model.
    // A full heap leaves the instance or tables null (nothing then draws).
    virtual int32_t SetupFromModel(CFlverModel* model, CHeap* heap);
    // Sends a changed bone table to the instance, then updates the model.
    virtual void Update(float dt);
    // Culled against the render manager's frustum (when culling is on and
    // the model has meshes), else submitted. 1 when submitted.
    virtual int32_t Draw(float depthBias);
    // Queues the model in the instance's bucket by the world translation's
    // depth less the bias. 0 without model or instance.
    virtual int32_t Submit(float depthBias);
    // Draws at once, outside the buckets.
    virtual void Render();
    // Points bone i at the bone map's matrix i (identity when missing).
    virtual void BindPose(const CMotionBoneMap& map);
    virtual void SetLayerMask(int32_t mask);
    virtual void SetLightSet(int32_t index);
    virtual void SetLight(int32_t index, CGenericLight* light);
    // out = bone matrix × world. 0 outside 0..bone count − 1.
    virtual int32_t GetBoneWorldMatrix(int32_t index, Matrix44* out) const;
    // The world matrix of the first dummy with reference id; 0 when none.
    virtual int32_t GetDummyWorldMatrix(int32_t id, Matrix44* out) const;
    // Every dummy with the id, up to capacity; 1 when at least one.
    virtual int32_t GetDummyWorldMatrices(Matrix44* out, int32_t capacity, int32_t id) const;
    // The dummy's position in the world (w = 1); 0 when none.
    virtual int32_t GetDummyWorldPosition(int32_t id, Vector4* out) const;
    // Character hooks: nothing here.
    virtual void SetExpressionNow(int32_t, uint8_t) {}
    virtual void ReapplyExpression() {}
    virtual void SetAttachmentEnabled(int32_t, uint8_t) {}
    virtual void DisableAllAttachments() {}
    virtual void SetAttachmentParam(int32_t, int32_t) {}
    virtual int32_t SelectPart(int32_t) { return 0; }
    virtual int32_t GetSelectedPart() const { return -1; }
    // Material colours from the instance from now on.
    virtual void SetDiffuseColour(uint32_t colour);
    virtual void SetAmbientColour(uint32_t colour);
    // Below 255 the instance's blend mode replaces the materials' and an
    // opaque model moves to bucket 3; 255 brings the materials back.
    virtual void SetAlpha(uint8_t alpha);
    virtual void SetCulling(bool on);
    virtual void GetModelResource(CModelResource** out) const;
    // Null when the heap is full.
    virtual CModelInstance* CreateInstance(CHeap* heap, int32_t boneCount);

    // The same as GetDummyWorldMatrix: the matrix is returned.
    int32_t LoadDummyWorldMatrix(int32_t id, Matrix44* out) const { return GetDummyWorldMatrix(id, out); }
    // The FLVER header's bone count (0 without a model).
    int32_t GetBoneCount() const;
    // −1 when no bone has exactly that name.
    int32_t FindBoneByName(const char* name) const;
    // Null out of range.
    const char* GetBoneName(int32_t index) const;
    // Copies into the model's own bone matrix and points the table back at
    // it; ignored for null or out of range. Does not mark the table.
    void SetBoneMatrix(int32_t index, const Matrix44* matrix);
    uint8_t GetAlpha() const;
    bool HasTranslucentMaterial() const;
    // The union of the bone boxes under the world matrix; ±FLT_MAX without
    // bones.
    void GetBounds(Vector4* outMin, Vector4* outMax) const;
    // Feeds the first texture named name (file name without extension) from
    // the cached texture replacement (name when null) with "_%02d" of the
    // variant above 0. 0 when no texture has the name or the cache has no
    // such texture (nothing changes then).
    int32_t ReplaceTextureByName(const char* name, const char* replacement, int32_t variant);
    // Feeds texture index from the texture. 0 for an invalid texture or an
    // index outside the model's textures.
    int32_t AttachTextureResource(int32_t index, const ModelTextureSource& texture);
    // Default bucket again; alpha reference 1 with blending materials, else
    // 128.
    void UpdateTranslucency();

    Matrix44& GetWorldMatrix() { return m_world; }
    const Matrix44& GetWorldMatrix() const { return m_world; }
    void SetWorldMatrix(const Matrix44& world) { m_world = world; }
    CFlverModel* GetModel() const { return m_model; }
    CModelInstance* GetInstance() const { return m_instance; }
    CModelResource* GetResource() const { return m_resource; }
    int16_t GetFlags() const { return m_flags; }
    void MarkBoneTableChanged() { m_flags = int16_t(m_flags | kBoneTableChanged); }
    int32_t GetLayerMask() const { return m_layerMask; }
    int32_t GetFogIndex() const { return m_fogIndex; }
    void SetFogIndex(int32_t index) { m_fogIndex = index; }
    // The instance's bone count (what the tables hold).
    int32_t GetTableBoneCount() const { return m_boneCount; }
    Matrix44** GetBonePointers() const { return m_bonePointers; }
    Matrix44* GetBoneMatrices() const { return m_boneMatrices; }

protected:
    // Releases everything set up; the model is empty again.
    void Teardown();
    // The parent matrix of a dummy record (bone matrix × world), by its
    // parent or bone index.
    Matrix44 DummyParentMatrix(const uint8_t* dummy) const;

private:
    void ReleaseTables();

    Matrix44 m_world;
    CFlverModel* m_model = nullptr;
    CModelResource* m_resource = nullptr;
    CModelInstance* m_instance = nullptr;
    int16_t m_boneCount = 0;
    int16_t m_flags = kBoneTableChanged | kCulling;
    Matrix44* m_boneMatrices = nullptr;
    Matrix44** m_bonePointers = nullptr;
    int32_t m_layerMask = -1;
    int32_t m_fogIndex = 0;
};

// The three axes of a matrix scaled to unit length (a zero axis stays zero).
void NormaliseAxes(Matrix44* matrix);
