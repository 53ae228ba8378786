#pragma once

#include "foundation/text/String.h"
#include "graphics/MathTypes.h"

#include <cstdint>

class CHeap;
class CMaterialKind;
class CModelDrawParams;
class CModelInstance;
class CTextureSet;

// A set of bone indices 0..127 with the number of entries that made it.
struct BoneSet
{
    uint32_t bits[4] = {};
    int32_t count = 0;

    void Add(int32_t bone) { bits[bone >> 5 & 3] |= 1u << (bone & 31); }
    bool operator==(const BoneSet& other) const;
};

struct ModelTextureRef
{
    char name[16];
    char type[16];
    int32_t listIndex;
};

struct ModelVertexLayout
{
    int32_t mask;
    int32_t stride;
};

class CModelMaterial
{
public:
    CModelMaterial() = default;
    CModelMaterial(const CModelMaterial&) = delete;
    CModelMaterial& operator=(const CModelMaterial&) = delete;
    virtual ~CModelMaterial();

    // True when the kind's blend setting is on with index 7..10.
    bool UsesBlending() const;
    int32_t GetTextureRefCount() const { return textureCount; }
    // Null outside 0..count-1.
    const ModelTextureRef* GetTextureRef(int32_t index) const;
    // −1 without references or outside them.
    int32_t GetTextureListIndex(int32_t index) const;

    CHeap* heap = nullptr;
    CMaterialKind* kind = nullptr;
    int32_t dummyFlag = 1;
    ModelTextureRef* textures = nullptr;
    int32_t textureCount = 0;
    ModelVertexLayout* layouts = nullptr;
    int32_t layoutCount = 0;
    CString32 name;
    uint8_t alpha = 255;
    int16_t depthOffset = 0;
    float scrollU = 1.0f, scrollV = 1.0f;
};

class CModelBone
{
public:
    Matrix44 bindPose;
    Matrix44 inverseBindPose;
    const uint8_t* record = nullptr;
    CString32 name;
};

struct ModelChunk
{
    uint32_t size;
    const uint8_t* address;
};

class CModelMesh
{
public:
    CModelMesh() = default;
    CModelMesh(const CModelMesh&) = delete;
    CModelMesh& operator=(const CModelMesh&) = delete;
    ~CModelMesh();

    Matrix44 decode;
    BoneSet bones;
    const uint8_t* record = nullptr;
    uint32_t vertexTypeBits = 0;
    int32_t layoutIndex = 0;
    const uint8_t* vertexData = nullptr;
    const uint8_t* indexData = nullptr;
    ModelChunk* chunks = nullptr;
    int32_t chunkCount = 0;
    CHeap* heap = nullptr;

    // The record's fields, read once at set-up.
    uint8_t kind = 0, material = 0, cull = 0, primitive = 0;
    uint32_t indexCount = 0, vertexCount = 0;
    int16_t rigidBone = 0;
    int16_t palette[8] = {};
    int32_t paletteInUse = 0;
};

// The drawable form of one FLVER image: materials, bones and meshes made from
// it, pointing into it (the image must outlive them).
class CModelDrawData
{
public:
    static constexpr int32_t kMaxBones = 128;
    static constexpr int32_t kMaxPaletteInUse = 8;

    CModelDrawData() = default;
    CModelDrawData(const CModelDrawData&) = delete;
    CModelDrawData& operator=(const CModelDrawData&) = delete;
    virtual ~CModelDrawData() { Release(); }

    // Releases what was there, checks the image against its size and builds
    // everything from it. False, with one line on stderr and nothing kept,
    // when the image does not hold together or an allocation failed.
    bool Setup(const uint8_t* image, uint32_t size, CHeap* heap);
    void Release();

    // Queues nothing: records the model's engine commands into the current
    // list. world and bones may be null (identity, bind pose).
    void Draw(const Matrix44* world, const Matrix44* const* bones, CModelInstance* instance);
    // The same with any draw parameters (null: the defaults).
    void DrawWith(const Matrix44* world, const Matrix44* const* bones, CModelDrawParams* instance);

    // The first dummy record whose reference id is reference and whose
    // attribute word matches value under mask; null when none.
    const uint8_t* FindDummy(int16_t reference, uint32_t value, uint32_t mask) const;
    int32_t FindDummies(const uint8_t** out, int32_t capacity, int16_t reference, uint32_t value, uint32_t mask) const;
    // The bone's box corners through matrix × bind pose. False without a bone.
    bool GetBoneBox(int32_t bone, const Matrix44& matrix, Vector4* outMin, Vector4* outMax) const;

    const uint8_t* GetImage() const { return m_image; }
    int32_t GetMaterialCount() const { return m_materialCount; }
    int32_t GetBoneCount() const { return m_boneCount; }
    int32_t GetMeshCount() const { return m_meshCount; }
    int32_t GetDummyCount() const { return m_dummyCount; }
    CModelMaterial* GetMaterial(int32_t i) const { return i >= 0 && i < m_materialCount ? m_materials[i] : nullptr; }
    CModelBone* GetBone(int32_t i) const { return i >= 0 && i < m_boneCount ? m_bones[i] : nullptr; }
    CModelMesh* GetMesh(int32_t i) const { return i >= 0 && i < m_meshCount ? m_meshes[i] : nullptr; }
    int32_t GetSkeletonNodeCount() const { return m_skeletonNodes; }
    const BoneSet& GetSkinnedBones() const { return m_skinnedBones; }
    int32_t GetTextureNameCount() const { return m_textureNameCount; }
    const char* GetTextureName(int32_t i) const;
    void SetTextureSet(CTextureSet* set) { m_textureSet = set; }
    CTextureSet* GetTextureSet() const { return m_textureSet; }
    void GetBox(Vector4* outMin, Vector4* outMax) const;

private:
    bool Build(const uint8_t* image, uint32_t size);
    bool BuildMaterials(uint32_t size);
    bool BuildTextureNames();
    bool BuildBones(uint32_t size);
    bool BuildMeshes(uint32_t size);

    CHeap* m_heap = nullptr;
    const uint8_t* m_image = nullptr;
    CString32* m_textureNames = nullptr;
    int32_t m_textureNameCount = 0;
    CTextureSet* m_textureSet = nullptr;
    const uint8_t* m_dummies = nullptr;
    const uint8_t* m_boneRecords = nullptr;
    int32_t m_skeletonNodes = 0;
    CModelMaterial** m_materials = nullptr;
    CModelBone** m_bones = nullptr;
    CModelMesh** m_meshes = nullptr;
    int32_t m_dummyCount = 0, m_materialCount = 0, m_boneCount = 0, m_meshCount = 0;
    BoneSet m_skinnedBones;
    const uint8_t* m_data = nullptr;
    uint32_t m_dataSize = 0;
};

// The bone's local matrix: scale, then rotation about X, Z and Y, then
// translation (row vectors, the first applied first).
Matrix44 BoneLocalMatrix(const float translation[3], const float rotation[3], const float scale[3]);
// A turn about axis 0 (x), 1 (y) or 2 (z), counter-clockwise looking down
// the axis towards the origin.
Matrix44 AxisRotation(int axis, float radians);
// Transposed rotation, translation rotated back and negated.
Matrix44 RigidInverse(const Matrix44& m);
