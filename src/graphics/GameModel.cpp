/*
 * Sets up a drawable model with its instance and bone tables, poses it, answers bone and dummy
 * queries and submits it for drawing. SetupFromResource makes a model over a resource's draw data
 * and passes it to SetupFromModel, which builds the instance, the matrices and the pointer table.
 * Poses enter through m_bonePointers: Update hands the table to the instance once it is marked as
 * changed, while the world matrix queries read it directly and so see a new pose earlier. Products
 * put the inner frame on the left and the world on the right.
 */
#include "graphics/GameModel.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/util/LittleEndian.h"
#include "graphics/FlverFormat.h"
#include "graphics/FlverModel.h"
#include "graphics/ModelDrawData.h"
#include "graphics/ModelInstance.h"
#include "graphics/ModelResource.h"
#include "graphics/MotionBoneMap.h"
#include "graphics/RenderManager.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

GameModelServices s_services;

float LoadFloat(const uint8_t* p)
{
    uint32_t bits = LoadLe32(p);
    float value;
    // The bits are copied because reading an integer through a float pointer would break the
    // aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

Vector4 LoadVector3(const uint8_t* p, float w) { return {LoadFloat(p), LoadFloat(p + 4), LoadFloat(p + 8), w}; }

// A zero-length (or non-finite) vector stays zero.
Vector4 Normalised(const Vector4& v)
{
    float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // For (3, 0, 4) the length is 5 and the scale 0.2, giving (0.6, 0, 0.8).
    float scale = length > 0 && std::isfinite(length) ? 1.0f / length : 0.0f;
    return {v.x * scale, v.y * scale, v.z * scale, 0};
}

Vector4 Cross(const Vector4& a, const Vector4& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0};
}

void SetRow(Matrix44& m, int row, const Vector4& v)
{
    m(row, 0) = v.x;
    m(row, 1) = v.y;
    m(row, 2) = v.z;
    m(row, 3) = v.w;
}

// The dummy's own frame: z forward, y up, x = y × z, at its position.
Matrix44 DummyMatrix(const uint8_t* dummy)
{
    Vector4 z = Normalised(LoadVector3(dummy + flver::kDummyForward, 0));
    Vector4 y = Normalised(LoadVector3(dummy + flver::kDummyUp, 0));
    Matrix44 m;
    // Up (0, 1, 0) and forward (0, 0, 1) give x = (1, 0, 0). The row has unit length only when up
    // and forward are perpendicular.
    SetRow(m, 0, Cross(y, z));
    SetRow(m, 1, y);
    SetRow(m, 2, z);
    SetRow(m, 3, LoadVector3(dummy + flver::kDummyPosition, 1));
    return m;
}

}  // namespace

void SetGameModelServices(const GameModelServices& services) { s_services = services; }
const GameModelServices& GetGameModelServices() { return s_services; }

// Row 3, the translation, is left as it is; w of the three axis rows becomes 0.
void NormaliseAxes(Matrix44* matrix)
{
    for (int row = 0; row < 3; ++row) {
        Vector4 axis = Normalised({(*matrix)(row, 0), (*matrix)(row, 1), (*matrix)(row, 2), 0});
        SetRow(*matrix, row, axis);
    }
}

CGameModel::~CGameModel() { Teardown(); }

// Keeps m_model and m_resource, so that SetupFromModel can rebuild the tables for a model already
// held.
void CGameModel::ReleaseTables()
{
    DeleteInHeap(m_instance);
    m_instance = nullptr;
    FreeToOwnerHeap(m_boneMatrices);
    FreeToOwnerHeap(m_bonePointers);
    m_boneMatrices = nullptr;
    m_bonePointers = nullptr;
    m_boneCount = 0;
}

void CGameModel::Teardown()
{
    ReleaseTables();
    // The model is deleted only when it was made by SetupFromResource. One given straight to
    // SetupFromModel stays with its owner and is merely forgotten here.
    if (m_resource != nullptr) {
        // The model object goes first: it holds texture references of its own.
        DeleteInHeap(m_model);
        m_resource->ReleaseModelReference();
        m_resource = nullptr;
    }
    m_model = nullptr;
}

int32_t CGameModel::SetupFromResource(CModelResource* resource, CHeap* heap)
{
    // These checks come before Teardown, so bad arguments leave the current model in place; a
    // failure further down leaves the object empty.
    if (resource == nullptr || resource->GetModelData() == nullptr || heap == nullptr)
        return 0;
    Teardown();
    CFlverModel* model = NewInHeap<CFlverModel>(heap, ::GetHeap(kHeapGameResource));
    if (model == nullptr)
        return 0;
    if (model->ShareDrawData(resource->GetModelData(), resource->GetModelName()) == 0) {
        DeleteInHeap(model);
        return 0;
    }
    // The reference is taken only after sharing has worked, so the failure path above has none to
    // give back.
    resource->AddModelReference();
    m_resource = resource;
    // Must be set before SetupFromModel: finding its argument equal to m_model, it releases just
    // the tables. Otherwise its Teardown would delete the very model being passed in.
    m_model = model;
    return SetupFromModel(model, heap);
}

int32_t CGameModel::SetupFromModel(CFlverModel* model, CHeap* heap)
{
    if (model == nullptr || heap == nullptr)
        return 0;
    if (model != m_model)
        Teardown();
    else
        ReleaseTables();
    m_model = model;
    CModelDrawData* data = model->GetDrawData();
    int32_t count = data != nullptr ? data->GetBoneCount() : 0;
    m_instance = CreateInstance(heap, count);
    if (m_instance != nullptr) {
        m_instance->flags |= kInstanceOwnColours;
        // The instance's own bone count: what it could allocate.
        count = m_instance->GetBoneCount();
    } else {
        count = 0;
    }
    if (count > 0) {
        m_boneMatrices = static_cast<Matrix44*>(heap->AllocAligned(sizeof(Matrix44) * uint32_t(count), 64));
        m_bonePointers = static_cast<Matrix44**>(heap->AllocAligned(sizeof(Matrix44*) * uint32_t(count), 8));
        // Both tables exist or neither does, so a non-zero m_boneCount is enough for the other
        // methods to index them.
        if (m_boneMatrices == nullptr || m_bonePointers == nullptr) {
            FreeToOwnerHeap(m_boneMatrices);
            FreeToOwnerHeap(m_bonePointers);
            m_boneMatrices = nullptr;
            m_bonePointers = nullptr;
            count = 0;
        }
        // The blocks are raw memory, so each matrix is constructed in place. The pointers start at
        // the model's own matrices and stay there until BindPose redirects them.
        for (int32_t i = 0; i < count; ++i) {
            const CModelBone* bone = data->GetBone(i);
            ::new (&m_boneMatrices[i]) Matrix44(bone != nullptr ? bone->bindPose : Matrix44());
            m_bonePointers[i] = &m_boneMatrices[i];
        }
    }
    m_boneCount = int16_t(count);
    m_world = Matrix44();
    // Needs m_model and m_instance in place, as it reads the materials of one and writes the
    // bucket and alpha reference of the other.
    UpdateTranslucency();
    return 1;
}

void CGameModel::Update(float)
{
    // Without an instance the flag stays set, so the table is sent by the first Update that finds
    // one.
    if ((m_flags & kBoneTableChanged) && m_instance != nullptr) {
        CopyBoneMatrixPointers(*m_instance, m_bonePointers, m_boneCount);
        m_flags = int16_t(m_flags & ~kBoneTableChanged);
    }
    if (m_model != nullptr)
        m_model->Update();
}

int32_t CGameModel::Draw(float depthBias)
{
    if (m_model == nullptr)
        return 0;
    CModelDrawData* data = m_model->GetDrawData();
    // With culling on and meshes present, a missing render manager means no frustum to test
    // against, and the model is not drawn. Without draw data or meshes the test is skipped and
    // Submit decides.
    if ((m_flags & kCulling) && data != nullptr && data->GetMeshCount() != 0) {
        CRenderManager* manager = GetRenderManager();
        Vector4 low, high;
        data->GetBox(&low, &high);
        if (manager == nullptr || manager->GetFrustum().TestBox(m_world, low, high) == 0)
            return 0;
    }
    return Submit(depthBias);
}

int32_t CGameModel::Submit(float depthBias)
{
    if (m_model == nullptr || m_instance == nullptr)
        return 0;
    // SetFogIndex on the model only stores the number; the instance receives it here. Render does
    // not pass through Submit and uses what the instance already has.
    m_instance->SetFogIndex(m_fogIndex);
    m_model->SubmitWithMatrix(m_instance, &m_world, depthBias);
    return 1;
}

void CGameModel::Render()
{
    if (m_model == nullptr)
        return;
    // The cast to the base comes first because the integer loses the type, and no later cast could
    // then apply the base's offset. The order is instance, then world matrix.
    const uintptr_t arguments[2] = {reinterpret_cast<uintptr_t>(static_cast<CModelDrawParams*>(m_instance)),
                                    reinterpret_cast<uintptr_t>(&m_world)};
    m_model->Draw(arguments);
}

void CGameModel::BindPose(const CMotionBoneMap& map)
{
    // The matrices are pointed at, not copied. They must live as long as the table refers to them,
    // and later changes to them show in GetBoneWorldMatrix without another BindPose.
    for (int32_t i = 0; i < m_boneCount; ++i)
        // The draw only reads through the table.
        m_bonePointers[i] = const_cast<Matrix44*>(map.GetMatrix(i));
    MarkBoneTableChanged();
}

void CGameModel::SetLayerMask(int32_t mask)
{
    // An unchanged mask returns early, so Update does not copy the bone table again for nothing.
    if (mask == m_layerMask)
        return;
    m_layerMask = mask;
    MarkBoneTableChanged();
}

void CGameModel::SetLightSet(int32_t index)
{
    if (m_instance != nullptr)
        m_instance->SetLightSet(index);
}

void CGameModel::SetLight(int32_t index, CGenericLight* light)
{
    if (m_instance != nullptr)
        m_instance->SetLight(index, light);
}

int32_t CGameModel::GetBoneWorldMatrix(int32_t index, Matrix44* out) const
{
    // Checked against the table's count, not GetBoneCount, because the tables can be empty when
    // the heap was full.
    if (out == nullptr || index < 0 || index >= m_boneCount)
        return 0;
    *out = Multiply(*m_bonePointers[index], m_world);
    return 1;
}

// Callers must have checked the model, its draw data and the dummy, as none is tested here.
Matrix44 CGameModel::DummyParentMatrix(const uint8_t* dummy) const
{
    const CModelDrawData* data = m_model->GetDrawData();
    // With a parent in use, the inverse bind pose takes the point into the bone's space and the
    // current bone matrix puts it at its posed place. For plain translations, a dummy at x = 3 on
    // a bone bound at 2 and now at 5 lands at 3 - 2 + 5 = 6, before the world matrix.
    if (dummy[flver::kDummyUseParent] != 0) {
        // The index is signed: 0xFFFF becomes -1, which means no bone and yields the world matrix
        // alone.
        int32_t parent = int16_t(LoadLe16(dummy + flver::kDummyParentBone));
        if (parent < 0 || parent >= m_boneCount)
            return m_world;
        // A dummy stored in model space follows its skinned bone.
        if (const CModelBone* bone = data->GetBone(parent))
            return Multiply(Multiply(bone->inverseBindPose, *m_bonePointers[parent]), m_world);
        return Multiply(*m_bonePointers[parent], m_world);
    }
    // Here the dummy is taken as relative to its bone already, so no inverse bind pose is applied.
    int32_t index = int16_t(LoadLe16(dummy + flver::kDummyBone));
    if (index < 0 || index >= m_boneCount)
        return m_world;
    return Multiply(*m_bonePointers[index], m_world);
}

int32_t CGameModel::GetDummyWorldMatrix(int32_t id, Matrix44* out) const
{
    const CModelDrawData* data = m_model != nullptr ? m_model->GetDrawData() : nullptr;
    const uint8_t* dummy = data != nullptr ? data->FindDummy(int16_t(id), 0, 0) : nullptr;
    if (dummy == nullptr || out == nullptr)
        return 0;
    *out = Multiply(DummyMatrix(dummy), DummyParentMatrix(dummy));
    return 1;
}

int32_t CGameModel::GetDummyWorldMatrices(Matrix44* out, int32_t capacity, int32_t id) const
{
    const CModelDrawData* data = m_model != nullptr ? m_model->GetDrawData() : nullptr;
    if (data == nullptr || out == nullptr || capacity <= 0)
        return 0;
    // Scratch room for the record pointers, one per output matrix. It is freed below before
    // returning.
    auto** found = static_cast<const uint8_t**>(
        AllocFromHeap(uint32_t(sizeof(const uint8_t*)) * uint32_t(capacity), kHeapTemporary));
    if (found == nullptr)
        return 0;
    int32_t count = data->FindDummies(found, capacity, int16_t(id), 0, 0);
    for (int32_t i = 0; i < count; ++i)
        out[i] = Multiply(DummyMatrix(found[i]), DummyParentMatrix(found[i]));
    FreeToOwnerHeap(found);
    // The caller learns only whether a dummy was found, not how many; matrices past the last one
    // found keep their old contents.
    return count > 0 ? 1 : 0;
}

// Transforms just the stored position by the parent matrix, so the dummy's axes need not be built.
int32_t CGameModel::GetDummyWorldPosition(int32_t id, Vector4* out) const
{
    const CModelDrawData* data = m_model != nullptr ? m_model->GetDrawData() : nullptr;
    const uint8_t* dummy = data != nullptr ? data->FindDummy(int16_t(id), 0, 0) : nullptr;
    if (dummy == nullptr || out == nullptr)
        return 0;
    *out = TransformPoint(DummyParentMatrix(dummy), LoadVector3(dummy + flver::kDummyPosition, 1));
    out->w = 1;
    return 1;
}

void CGameModel::SetDiffuseColour(uint32_t colour)
{
    if (m_instance == nullptr)
        return;
    // Both flags stay set for the life of the instance as far as this class goes: none of its
    // methods clears them.
    m_instance->flags |= kInstanceOwnColours | kInstanceNoColourMaterial;
    m_instance->SetDiffuseColour(colour);
}

void CGameModel::SetAmbientColour(uint32_t colour)
{
    if (m_instance == nullptr)
        return;
    m_instance->flags |= kInstanceOwnColours | kInstanceNoColourMaterial;
    m_instance->SetAmbientColour(colour);
}

void CGameModel::SetAlpha(uint8_t alpha)
{
    if (m_instance == nullptr)
        return;
    uint32_t colour = m_instance->GetModelColour();
    // Alpha is the top byte: 0xFF808080 set to alpha 128 becomes 0x80808080. An equal value
    // returns early and leaves bucket, flag and alpha reference untouched.
    if (colour >> 24 == alpha)
        return;
    m_instance->SetModelColour((colour & 0x00FFFFFFu) | uint32_t(alpha) << 24);
    // Full opacity undoes the fade: the flag goes first, then bucket and alpha reference are
    // worked out from the materials again.
    if (alpha == 255) {
        m_instance->flags &= ~kInstanceKeepBlend;
        UpdateTranslucency();
        return;
    }
    m_instance->flags |= kInstanceKeepBlend;
    // Only bucket 2 is moved; a model already in another bucket keeps its place.
    if (m_instance->GetRenderBucket() == 2)
        m_instance->SetRenderBucket(3);
    // At the reference of 128 used for materials without blending, pixels of a model faded to
    // alpha 100 would fall below it.
    m_instance->SetAlphaReference(1);
}

void CGameModel::SetCulling(bool on) { m_flags = on ? int16_t(m_flags | kCulling) : int16_t(m_flags & ~kCulling); }

// The pointer is handed out without adding a reference, and is null for a model set up directly
// through SetupFromModel.
void CGameModel::GetModelResource(CModelResource** out) const
{
    if (out != nullptr)
        *out = m_resource;
}

// An override must return an object that DeleteInHeap can delete, because ReleaseTables disposes
// of it that way.
CModelInstance* CGameModel::CreateInstance(CHeap* heap, int32_t boneCount)
{
    return NewInHeap<CModelInstance>(heap, boneCount);
}

// This count comes from the draw data and can exceed GetTableBoneCount when allocation failed, so
// loops over the bone tables need the latter.
int32_t CGameModel::GetBoneCount() const
{
    const CModelDrawData* data = m_model != nullptr ? m_model->GetDrawData() : nullptr;
    return data != nullptr ? data->GetBoneCount() : 0;
}

// Scans the bones in order and returns the first match; the comparison is case-sensitive.
int32_t CGameModel::FindBoneByName(const char* name) const
{
    const CModelDrawData* data = m_model != nullptr ? m_model->GetDrawData() : nullptr;
    if (data == nullptr || name == nullptr)
        return -1;
    for (int32_t i = 0; i < data->GetBoneCount(); ++i) {
        const CModelBone* bone = data->GetBone(i);
        if (bone != nullptr && std::strcmp(bone->name.Data(), name) == 0)
            return i;
    }
    return -1;
}

const char* CGameModel::GetBoneName(int32_t index) const
{
    const CModelDrawData* data = m_model != nullptr ? m_model->GetDrawData() : nullptr;
    const CModelBone* bone = data != nullptr ? data->GetBone(index) : nullptr;
    return bone != nullptr ? bone->name.Data() : nullptr;
}

void CGameModel::SetBoneMatrix(int32_t index, const Matrix44* matrix)
{
    if (matrix == nullptr || index < 0 || index >= m_boneCount)
        return;
    m_boneMatrices[index] = *matrix;
    // Undoes an earlier BindPose for this bone. If the pointer did change, the caller has to call
    // MarkBoneTableChanged before Update will send it.
    m_bonePointers[index] = &m_boneMatrices[index];
}

uint8_t CGameModel::GetAlpha() const
{
    return m_instance != nullptr ? uint8_t(m_instance->GetModelColour() >> 24) : 255;
}

bool CGameModel::HasTranslucentMaterial() const
{
    const CModelDrawData* data = m_model != nullptr ? m_model->GetDrawData() : nullptr;
    for (int32_t i = 0; data != nullptr && i < data->GetMaterialCount(); ++i)
        if (const CModelMaterial* material = data->GetMaterial(i); material != nullptr && material->UsesBlending())
            return true;
    return false;
}

void CGameModel::GetBounds(Vector4* outMin, Vector4* outMax) const
{
    *outMin = {FLT_MAX, FLT_MAX, FLT_MAX, 1};
    *outMax = {-FLT_MAX, -FLT_MAX, -FLT_MAX, 1};
    const CModelDrawData* data = m_model != nullptr ? m_model->GetDrawData() : nullptr;
    for (int32_t i = 0; data != nullptr && i < data->GetBoneCount(); ++i) {
        Vector4 low, high;
        if (!data->GetBoneBox(i, m_world, &low, &high))
            continue;
        outMin->x = std::fmin(outMin->x, low.x);
        outMin->y = std::fmin(outMin->y, low.y);
        outMin->z = std::fmin(outMin->z, low.z);
        outMax->x = std::fmax(outMax->x, high.x);
        outMax->y = std::fmax(outMax->y, high.y);
        outMax->z = std::fmax(outMax->z, high.z);
    }
}

int32_t CGameModel::ReplaceTextureByName(const char* name, const char* replacement, int32_t variant)
{
    if (m_model == nullptr || name == nullptr)
        return 0;
    // The slot is found by the old name, before the replacement's name is built.
    int32_t index = m_model->FindTextureByBareName(name);
    if (index < 0)
        return 0;
    // Base "face" with variant 3 gives "face_03"; variant 0 or below gives "face". Names are cut
    // at 79 characters.
    char wanted[80];
    const char* base = replacement != nullptr ? replacement : name;
    if (variant > 0)
        std::snprintf(wanted, sizeof wanted, "%s_%02d", base, variant);
    else
        std::snprintf(wanted, sizeof wanted, "%s", base);
    return AttachTextureResource(index, FindModelTexture(wanted));
}

int32_t CGameModel::AttachTextureResource(int32_t index, const ModelTextureSource& texture)
{
    if (m_model == nullptr || index < 0 || index >= m_model->GetTextureCount())
        return 0;
    return m_model->FeedTexture(index, texture) ? 1 : 0;
}

// Discards the bucket and alpha reference that SetAlpha chose, so it runs on setup and on the
// return to alpha 255.
void CGameModel::UpdateTranslucency()
{
    if (m_instance == nullptr)
        return;
    m_instance->SetRenderBucket(m_instance->GetDefaultRenderBucket());
    m_instance->SetAlphaReference(HasTranslucentMaterial() ? 1 : 128);
}
