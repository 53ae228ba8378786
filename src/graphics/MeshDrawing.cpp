/*
 * Draws a model's meshes through the GE command list. DrawWith starts the instance's state, fills
 * a shared scratch buffer with a world and a skinning matrix for each bone, and passes the meshes
 * to DrawMesh, which refreshes bones, material and texture on a change and then submits the
 * primitives. A ModelDrawRecord on the stack remembers what this draw has sent; its material part
 * is seeded from g_meshLastBound, which carries that state from one model to the next. The scratch
 * buffer and that cache are shared by all draws, so one draw must finish its meshes before another
 * starts.
 */
#include "graphics/DrawSystem.h"
#include "graphics/GeStateCache.h"
#include "graphics/MaterialManager.h"
#include "graphics/ModelInstance.h"
#include "graphics/RenderManager.h"
#include "graphics/Texture.h"
#include "graphics/TextureSet.h"
#include "platform/display/GeCommands.h"
#include "platform/display/GeList.h"
#include "platform/display/GeMemory.h"

namespace {

// Skinning matrices for the first 128 slots, bone world matrices for the next.
alignas(64) Matrix44 s_boneScratch[2 * CModelDrawData::kMaxBones];

const CModelDrawParams s_defaultParams;

// Primitive codes by the mesh's primitive field, which BuildMeshes holds to 0..3; fields 1 and 3
// give the same code.
constexpr uint32_t kPrimitives[4] = {3, 4, 5, 4};

struct BlendRow
{
    int32_t operation, source, destination;
    uint32_t sourceFix, destinationFix;
};
// Rows 0..5 are zeros; 6 is opaque (never sent).
const BlendRow kKindBlends[11] = {
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {0, 2, 3, 0, 0},
    {0, 2, 3, 0, 0},
    {0, 2, 10, 0, 0xffffffffu},
    {2, 2, 10, 0, 0xffffffffu},
};

// The global material cache: the material state last sent, across models.
enum { kCacheKind, kCacheAlpha, kCacheDiffuse, kCacheAmbient };

// Splits an address over two commands: bits 24..27 go to the base register and the low 24 bits
// into the command itself. 0x08A01234 sends base 0x080000 and then 0xA01234. The base goes first
// because the address command is completed with it.
void SendAddress(uint8_t command, const uint8_t* host)
{
    uint32_t address = plat::GeDeviceAddress(host);
    plat::GuSendCommand(plat::kGeBase, (address >> 24 & 0xF) << 16);
    plat::GuSendCommand(command, address & 0xFFFFFF);
}

void LoadBoneMatrices(const CModelMesh& mesh, const Matrix44* skinning, const Matrix44* world)
{
    plat::GumMatrixMode(plat::kGuModel);
    // Each bone matrix already takes a stored vertex through the decode step and the bone into
    // view space. The model matrix must therefore be the identity, or the vertices would be
    // transformed a second time.
    if (mesh.kind == 1) {
        static const Matrix44 kIdentity;
        plat::GumLoadMatrix(kIdentity.m);
        for (int32_t n = 0; n < mesh.paletteInUse; ++n) {
            Matrix44 bone = Multiply(mesh.decode, skinning[mesh.palette[n]]);
            plat::GuBoneMatrix(n, bone.m);
        }
    } else {
        // A model without bones draws its rigid meshes in the model's frame,
        // which the draw leaves in world[0].
        Matrix44 bone = Multiply(mesh.decode, world[skinning != nullptr ? mesh.rigidBone : 0]);
        plat::GumLoadMatrix(bone.m);
    }
    plat::GumUpdateMatrix();
}

// Chooses colours and blending from the material's kind and the instance's flags. The depth offset
// is set ahead of the early returns because the record does not track it. A material without a
// kind sends nothing more and leaves the record as it was.
void ApplyMaterial(const CModelMaterial& material, CModelDrawParams& instance, ModelDrawRecord& record,
                   CGeStateCache& cache)
{
    const uint32_t flags = instance.flags;
    if (flags & kInstanceMaterialDepthOffset)
        cache.SetDepthOffset(material.depthOffset);
    const CMaterialKind* kind = material.kind;
    if (kind == nullptr)
        return;
    uint32_t instanceDiffuse = instance.GetDiffuseColour();
    uint32_t instanceAmbient = instance.GetAmbientColour();
    if (record.kind == kind && record.alpha == material.alpha && record.diffuse == instanceDiffuse &&
        record.ambient == instanceAmbient)
        return;
    record.kind = kind;
    record.alpha = material.alpha;
    record.diffuse = instanceDiffuse;
    record.ambient = instanceAmbient;
    // The global copy is written together with the record, so that the next model's DrawWith
    // starts from what was really sent last.
    g_meshLastBound[kCacheKind] = reinterpret_cast<uintptr_t>(kind);
    g_meshLastBound[kCacheAlpha] = material.alpha;
    g_meshLastBound[kCacheDiffuse] = instanceDiffuse;
    g_meshLastBound[kCacheAmbient] = instanceAmbient;

    // A kind without its own colour counts as white. Modulating white by an instance channel of
    // 128 keeps 255, and by 64 gives 255 × 64 >> 7 = 127.
    uint32_t diffuse = kind->hasDiffuse ? kind->diffuseColour : 0xffffffffu;
    uint32_t ambient = kind->hasAmbient ? kind->ambientColour : 0xffffffffu;
    if (flags & kInstanceOwnColours) {
        diffuse = instanceDiffuse;
        ambient = instanceAmbient;
    } else if (flags & kInstanceModulateColours) {
        diffuse = ModulateColour(diffuse, instanceDiffuse);
        ambient = ModulateColour(ambient, instanceAmbient);
    }
    // The ambient alpha acts only as a switch: zero makes the result fully transparent, anything
    // else gives way to the material's alpha. Ambient 0x80ffffff with material alpha 200 becomes
    // 0xc8ffffff.
    uint32_t alpha = (ambient >> 24) != 0 ? material.alpha : 0;
    ambient = (ambient & 0x00ffffffu) | alpha << 24;
    if (flags & kInstanceOneColour) {
        cache.SetMaterialColour(alpha << 24 | (diffuse & 0x00ffffffu));
    } else {
        cache.SetMaterialDiffuse(diffuse & 0x00ffffffu);
        cache.SetMaterialAmbient(ambient);
    }
    cache.SetColourMaterial((flags & kInstanceNoColourMaterial) ? 0 : 7);
    cache.SetShadeModel(1);
    if (flags & kInstanceKeepBlend)
        return;
    int32_t blend = kind->hasBlend ? kind->blendIndex : kBlendOpaque;
    // The range test also keeps the index inside the 11 rows of kKindBlends.
    if (blend == kBlendOpaque || (flags & kInstanceNoBlend) || blend < 0 || blend > 10) {
        cache.Disable(plat::kGuBlend);
        return;
    }
    const BlendRow& row = kKindBlends[blend];
    cache.Enable(plat::kGuBlend);
    cache.SetBlendFunc(row.operation, row.source, row.destination, row.sourceFix, row.destinationFix);
}

void BindTexture(const CModelMaterial& material, int32_t materialIndex, CModelDrawParams& instance,
                 ModelDrawRecord& record, CGeStateCache& cache)
{
    const uint32_t flags = instance.flags;
    if ((flags & (kInstanceNoTexture | kInstanceTextureOverride)) || record.textures == nullptr) {
        cache.Disable(plat::kGuTexture2D);
        return;
    }
    int32_t count = record.textures->GetCount();
    int32_t index = material.GetTextureListIndex(0);
    if (flags & kInstanceTextureFrame) {
        index = instance.GetTextureFrame(index);
        // The unsigned comparison catches negative frames as well as those too high. With 4
        // textures, frames 9 and -1 both become 3; with none the index becomes -1, which turns
        // texturing off below.
        if (uint32_t(index) >= uint32_t(count))
            index = count - 1;
    }
    if (index != record.lastTexture) {
        record.lastTexture = index;
        if (index < 0) {
            cache.Disable(plat::kGuTexture2D);
        } else {
            if (const CTexture* texture = record.textures->Get(index))
                texture->Bind();
            cache.Enable(plat::kGuTexture2D);
        }
    }
    // The offset is minus half the scale, so texture coordinate 0.5 lands on 0 whatever the scale:
    // 64 × 0.5 - 32 = 0, and with an instance scale of 2, 128 × 0.5 - 64 = 0. The instance thus
    // scales about the middle of the texture.
    float scale[2] = {64, 64}, offset[2] = {-32, -32};
    if ((flags & kInstanceFixedTextureTransform) == 0) {
        if (flags & kInstanceScaleTexture) {
            const float* instanceScale = instance.GetTextureScale(materialIndex);
            for (int a = 0; a < 2; ++a) {
                scale[a] = 64 * instanceScale[a];
                offset[a] = -32 * instanceScale[a];
            }
        }
        const float* scroll = instance.GetTextureOffset(materialIndex);
        offset[0] += WrapUnit(scroll[0] * material.scrollU);
        offset[1] += WrapUnit(scroll[1] * material.scrollV);
    }
    cache.SetTextureScale(scale[0], scale[1]);
    cache.SetTextureOffset(offset[0], offset[1]);
}

// Sends one primitive for each chunk when the mesh has chunks, otherwise one for the whole mesh.
// With index data the chunk addresses point at indices into the mesh's vertex data; without it
// they point at vertices.
void Submit(const CModelMesh& mesh, uint32_t vertexType, int32_t stride)
{
    // Without vertex data the primitive would draw the previous mesh's.
    if (mesh.vertexData == nullptr || plat::GeDeviceAddress(mesh.vertexData) == 0)
        return;
    // The code sits above a 16-bit count: code 4 with 150 elements is sent as 0x40096.
    uint32_t primitive = kPrimitives[mesh.primitive & 3] << 16;
    auto sendType = [&] {
        if (vertexType != 0)
            plat::GuSendCommand(plat::kGeVertexType, vertexType);
    };
    if (mesh.chunks != nullptr) {
        for (int32_t c = 0; c < mesh.chunkCount; ++c) {
            const ModelChunk& chunk = mesh.chunks[c];
            uint32_t count;
            if (mesh.indexData != nullptr) {
                // Indices take two bytes each, so a chunk of 300 bytes holds 150.
                count = chunk.size / 2;
            } else {
                // A stride of zero or less gives no vertex count and would break the division
                // below.
                if (stride <= 0)
                    continue;
                count = chunk.size / uint32_t(stride);
            }
            sendType();
            if (mesh.indexData != nullptr) {
                SendAddress(plat::kGeIndexAddr, chunk.address);
                SendAddress(plat::kGeVertexAddr, mesh.vertexData);
            } else {
                SendAddress(plat::kGeVertexAddr, chunk.address);
            }
            plat::GuSendCommand(plat::kGePrim, primitive | (count & 0xFFFF));
        }
        return;
    }
    sendType();
    if (mesh.indexData != nullptr) {
        SendAddress(plat::kGeIndexAddr, mesh.indexData);
        SendAddress(plat::kGeVertexAddr, mesh.vertexData);
        plat::GuSendCommand(plat::kGePrim, primitive | (mesh.indexCount & 0xFFFF));
    } else {
        SendAddress(plat::kGeVertexAddr, mesh.vertexData);
        plat::GuSendCommand(plat::kGePrim, primitive | (mesh.vertexCount & 0xFFFF));
    }
}

}  // namespace

// The instance's own set-up, lights and fog come before the cache test, so they run even without a
// state cache, just as EndDraw does in EndModelDraw.
void BeginModelDraw(const CModelDrawData& data, CModelDrawParams& instance)
{
    instance.BeginDraw();
    instance.ApplyLights();
    instance.ApplyFog();
    CGeStateCache* cache = g_geStateCache;
    if (cache == nullptr)
        return;
    if (data.GetTextureSet() == nullptr || (instance.flags & kInstanceNoTexture)) {
        cache->Disable(plat::kGuTexture2D);
    } else if (instance.flags & kInstanceTextureOverride) {
        if (const CTexture* texture = instance.GetTextureOverride()) {
            texture->Bind();
            cache->Enable(plat::kGuTexture2D);
        }
    }
}

void EndModelDraw(const CModelDrawData&, CModelDrawParams& instance)
{
    if (CGeStateCache* cache = g_geStateCache) {
        // DrawMesh may have left the front face at 0; later drawing through the cache expects 1
        // again.
        if (cache->GetFrontFace() == 0)
            cache->SetFrontFace(1);
        cache->SetShadeModel(1);
        if ((instance.flags & kInstanceFixedTextureTransform) == 0) {
            cache->SetTextureScale(1, 1);
            cache->SetTextureOffset(0, 0);
        }
    }
    instance.EndDraw();
}

// Draws one mesh, with the cheap rejections placed before any state is sent. It needs
// instance.drawRecord, which DrawWith sets only while it runs; without it nothing is drawn.
// mesh.material is used as an index unchecked, since BuildMeshes refuses meshes whose material
// does not exist.
void DrawMesh(const CModelMesh& mesh, const Matrix44* skinning, const Matrix44* world, CModelMaterial* const* materials,
              CModelDrawParams& instance)
{
    CGeStateCache* cache = g_geStateCache;
    ModelDrawRecord* record = instance.drawRecord;
    if (cache == nullptr || record == nullptr || materials == nullptr)
        return;
    if (!instance.IsMaterialVisible(mesh.material))
        return;
    // Only rigid meshes can be hidden through their bone. A skinned mesh hangs on several bones,
    // so it skips this test.
    if (mesh.kind == 0)
        if (const CBoneVisibility* visibility = instance.GetBoneVisibilityForDraw())
            if (!visibility->IsVisible(mesh.rigidBone))
                return;
    const CModelMaterial* material = materials[mesh.material];
    if (material == nullptr || mesh.layoutIndex >= material->layoutCount)
        return;
    const ModelVertexLayout& layout = material->layouts[mesh.layoutIndex];
    // The mesh adds its skinning and index bits to the attribute formats that BuildMaterials
    // gathered from the layout.
    uint32_t vertexType = mesh.vertexTypeBits | uint32_t(layout.mask);

    if (!(mesh.bones == record->loadedBones)) {
        LoadBoneMatrices(mesh, skinning, world);
        record->loadedBones = mesh.bones;
    }
    ApplyMaterial(*material, instance, *record, *cache);
    if (mesh.material != record->lastMaterial) {
        BindTexture(*material, mesh.material, instance, *record, *cache);
        if (mesh.cull == 0) {
            cache->Disable(plat::kGuCullFace);
        } else {
            cache->Enable(plat::kGuCullFace);
            cache->SetFrontFace(mesh.cull == 1 ? 0 : 1);
        }
        record->lastMaterial = mesh.material;
    }
    Submit(mesh, vertexType, layout.stride);
}

void CModelDrawData::Draw(const Matrix44* world, const Matrix44* const* bones, CModelInstance* instance)
{
    DrawWith(world, bones, instance);
}

// Null parameters select the shared defaults, a null world the identity, and a missing bone matrix
// that bone's bind pose. The bone matrices given are relative to the model, since the model's own
// matrix is applied after them.
void CModelDrawData::DrawWith(const Matrix44* world, const Matrix44* const* bones, CModelDrawParams* given)
{
    if (m_image == nullptr)
        return;
    CModelDrawParams& instance = given != nullptr ? *given : const_cast<CModelDrawParams&>(s_defaultParams);
    BeginModelDraw(*this, instance);
    Matrix44 w = world != nullptr ? *world : Matrix44{};
    // With the view multiplied in here, each matrix derived from w ends in view space.
    w = Multiply(w, g_drawSystem.GetViewMatrix());

    Matrix44* skinning = s_boneScratch;
    Matrix44* worlds = s_boneScratch + kMaxBones;
    for (int32_t i = 0; i < m_boneCount; ++i) {
        const CModelBone* bone = m_bones[i];
        const Matrix44& animated = bones != nullptr && bones[i] != nullptr ? *bones[i] : bone->bindPose;
        worlds[i] = Multiply(animated, w);
        // The inverse bind pose carries a vertex from the model's rest position into the bone's
        // frame, and worlds[i] carries it out again. For a rigid bone left in its bind pose the
        // two cancel and w remains.
        skinning[i] = Multiply(bone->inverseBindPose, worlds[i]);
    }
    if (m_boneCount == 0) {
        // Rigid meshes of a model without bones are drawn in the model's frame.
        skinning = nullptr;
        worlds[0] = w;
    }

    ModelDrawRecord record;
    // The slots are read by number in the order of the kCache names, so that enum and these four
    // lines must change together.
    record.kind = reinterpret_cast<const CMaterialKind*>(g_meshLastBound[0]);
    record.alpha = uint8_t(g_meshLastBound[1]);
    record.diffuse = uint32_t(g_meshLastBound[2]);
    record.ambient = uint32_t(g_meshLastBound[3]);
    record.textures = m_textureSet;
    ModelDrawRecord* previous = instance.drawRecord;
    instance.drawRecord = &record;
    for (int32_t i = 0; i < m_meshCount; ++i) {
        const CModelMesh& mesh = *m_meshes[i];
        DrawMesh(mesh, skinning, worlds, m_materials, instance);
    }
    EndModelDraw(*this, instance);
    // The record lives on this stack frame, so the pointer must not outlast the call; restoring
    // the earlier value also lets draws with the same parameters nest.
    instance.drawRecord = previous;
}
