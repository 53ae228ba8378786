/*
 * Keeps the draw state of one model copy and sends it to the state cache, the draw system and the
 * scene light system. Most setters only store a value; BeginDraw, ApplyLights and ApplyFog read
 * the stored values when the model is drawn, and EndDraw takes the depth offset back. The light
 * set and fog index last applied are recorded in the scene light system, which the instances
 * share, so a repeated index needs no second send. Each of four light slots holds either a light
 * the instance created, marked by a bit in m_ownedLights, or a borrowed pointer. The overlay
 * classes lay fixed settings over the same path.
 */
#include "graphics/ModelInstance.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "graphics/DrawSystem.h"
#include "graphics/GeStateCache.h"
#include "graphics/GenericLight.h"
#include "graphics/SceneLightSystem.h"
#include "platform/display/GeCommands.h"
#include "platform/display/GeList.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

const float kUnitScale[2] = {1.0f, 1.0f};
const float kZeroOffset[2] = {0, 0};

// The blend modes of a translucent model colour: {operation, source,
// destination, fixed source, fixed destination}.
struct BlendRow
{
    int32_t operation, source, destination;
    uint32_t sourceFix, destinationFix;
};
// Indexed by m_blendMode. Row 1 only keeps the numbering: BeginDraw turns blending off for mode 1
// and does not read it.
const BlendRow kInstanceBlends[6] = {
    {0, 2, 3, 0, 0},
    {0, 0, 0, 0, 0},
    {0, 2, 3, 0, 0},
    {0, 0, 10, 0, 0},
    {0, 2, 10, 0, 0xffffffffu},
    {2, 2, 10, 0, 0xffffffffu},
};

}  // namespace

float WrapUnit(float value)
{
    if (!std::isfinite(value))
        return 0;
    // Subtracting the floor also brings negatives into range: −0.25 has floor −1 and gives 0.75.
    float wrapped = value - std::floor(value);
    // A tiny negative such as −1e-9 rounds to exactly 1.0 after the subtraction; it becomes 0 so
    // that the result stays below 1.
    return wrapped < 1.0f ? wrapped : 0.0f;
}

const float* CModelDrawParams::GetTextureScale(int32_t) const { return kUnitScale; }
const float* CModelDrawParams::GetTextureOffset(int32_t) const { return kZeroOffset; }

CBoneVisibility::CBoneVisibility(int32_t count)
{
    if (count <= 0)
        return;
    m_bytes = static_cast<uint8_t*>(AllocFromHeap(uint32_t(count), kHeapSystem));
    if (m_bytes == nullptr)
        return;
    // The count is set only once the bytes exist. After a failed allocation it stays 0, every
    // index is out of range and all bones count as visible.
    m_count = count;
    ResetAll();
}

CBoneVisibility::~CBoneVisibility() { FreeToOwnerHeap(m_bytes); }

void CBoneVisibility::Set(int32_t index, uint8_t value)
{
    if (index >= 0 && index < m_count)
        m_bytes[index] = value;
}

// The range tests come first, so m_bytes is not read when the set is empty and the pointer null.
bool CBoneVisibility::IsVisible(int32_t index) const { return index < 0 || index >= m_count || m_bytes[index] != 0; }

void CBoneVisibility::ResetAll()
{
    if (m_bytes != nullptr)
        std::memset(m_bytes, 1, uint32_t(m_count));
}

CModelInstance::CModelInstance(int32_t boneCount)
{
    if (boneCount > 0) {
        CHeap* heap = GetHeap(kHeapGameResource);
        if (heap != nullptr) {
            m_storage = static_cast<Matrix44*>(heap->AllocAligned(sizeof(Matrix44) * uint32_t(boneCount), 64));
            m_pointers = static_cast<Matrix44**>(heap->AllocAligned(sizeof(Matrix44*) * uint32_t(boneCount), 64));
        }
        // Both blocks are needed. If either is missing, m_boneCount stays 0 and the matrix loops
        // and setters do nothing; the destructor gives back the block that was had.
        if (m_storage != nullptr && m_pointers != nullptr) {
            m_boneCount = boneCount;
            for (int32_t i = 0; i < boneCount; ++i) {
                ::new (&m_storage[i]) Matrix44();
                m_pointers[i] = &m_storage[i];
            }
        }
    }
    // Sized by m_boneCount, not by the argument, so that it agrees with the matrices really held.
    m_visibility = NewInHeap<CBoneVisibility>(kHeapSystem, m_boneCount);
}

CModelInstance::~CModelInstance()
{
    for (int32_t i = 0; i < 4; ++i)
        FreeOwnLight(i);
    DeleteInHeap(m_visibility);
    FreeToOwnerHeap(m_storage);
    FreeToOwnerHeap(m_pointers);
}

// Bone matrices, borrowed lights, the light set, fog index, alpha reference, blend mode, depth
// offset and render buckets keep their values.
void CModelInstance::Reset()
{
    flags = 0;
    m_textureScale[0] = m_textureScale[1] = 1.0f;
    m_textureOffset[0] = m_textureOffset[1] = 0;
    m_modelColour = 0xff000000u;
    m_ambientColour = m_diffuseColour = 0xffffffffu;
    m_thirdColour = 0;
    m_textureOverride = nullptr;
    m_paramByte = 48;
    m_frameOffset = 0;
    // FreeOwnLight leaves the slot's pointer as it was, so it is cleared here before ApplyLights
    // can send a deleted light.
    for (int32_t i = 0; i < 4; ++i)
        if (m_ownedLights >> i & 1) {
            FreeOwnLight(i);
            m_lights[i] = nullptr;
        }
}

void CModelInstance::BeginDraw()
{
    CGeStateCache* cache = g_geStateCache;
    if (cache == nullptr)
        return;
    cache->SetDepthOffset(m_depthOffset);
    cache->SetAmbient(m_modelColour);
    // A pixel passes when its alpha is at least the reference. The default of 1 drops only alpha
    // 0, and a reference of 0 turns the test off.
    if (m_alphaReference > 0) {
        cache->Enable(plat::kGuAlphaTest);
        cache->SetAlphaFunc(plat::kGeGreaterEqual, m_alphaReference, 0xff);
    } else {
        cache->Disable(plat::kGuAlphaTest);
    }
    // Alpha is the top byte: 0x80ffffff gives 128 and blends, while 0xff000000 gives 255 and
    // leaves the blend state untouched. The mode limit keeps the index inside the six table rows.
    if (m_modelColour >> 24 < 255 && m_blendMode <= 5) {
        if (m_blendMode == 1) {
            cache->Disable(plat::kGuBlend);
        } else {
            const BlendRow& row = kInstanceBlends[m_blendMode];
            cache->Enable(plat::kGuBlend);
            cache->SetBlendFunc(row.operation, row.source, row.destination, row.sourceFix, row.destinationFix);
        }
    }
}

void CModelInstance::EndDraw()
{
    // Only the depth offset is taken back; alpha test, ambient and blending stay as BeginDraw left
    // them.
    if (m_depthOffset != 0 && g_geStateCache != nullptr)
        g_geStateCache->SetDepthOffset(0);
}

// Splits the colour so that ambient carries its alpha and diffuse its RGB: 0x20808080 gives
// ambient 0x20ffffff and diffuse 0xff808080.
void CModelInstance::SetColour(uint32_t colour)
{
    m_ambientColour = colour | 0x00ffffffu;
    m_diffuseColour = colour | 0xff000000u;
}

void CModelInstance::SetTextureScale(float u, float v)
{
    m_textureScale[0] = u;
    m_textureScale[1] = v;
}

void CModelInstance::SetTextureOffset(float u, float v)
{
    m_textureOffset[0] = u;
    m_textureOffset[1] = v;
}

void CModelInstance::AddTextureOffset(float du, float dv)
{
    m_textureOffset[0] = WrapUnit(m_textureOffset[0] + du);
    m_textureOffset[1] = WrapUnit(m_textureOffset[1] + dv);
}

void CModelInstance::WrapTextureOffset()
{
    m_textureOffset[0] = WrapUnit(m_textureOffset[0]);
    m_textureOffset[1] = WrapUnit(m_textureOffset[1]);
}

void CModelInstance::SetBoneMatrixCopy(int32_t index, const Matrix44& matrix)
{
    alignas(64) Matrix44 buffer = matrix;
    SetBoneMatrix(index, buffer);
}

void CModelInstance::SetBoneMatrix(int32_t index, const Matrix44& matrix)
{
    if (index < 0 || index >= m_boneCount)
        return;
    m_storage[index] = matrix;
    // CopyBoneMatrixPointers may have aimed this entry at someone else's matrix. Without pointing
    // it back, the new value would be stored but not seen through GetBoneMatrices.
    m_pointers[index] = &m_storage[index];
}

// Deletes the light only if the instance made it, then clears the ownership bit. The pointer is
// left stale, so a caller must overwrite the slot or not read it again. The index must be 0..3.
void CModelInstance::FreeOwnLight(int32_t index)
{
    if (m_ownedLights >> index & 1)
        DeleteInHeap(m_lights[index]);
    m_ownedLights &= ~(1u << index);
}

int32_t CModelInstance::CreateOwnLights()
{
    for (int32_t i = 0; i < 4; ++i) {
        FreeOwnLight(i);
        m_lights[i] = NewInHeap<CGenericLight>(kHeapGameResource);
        // A slot whose light could not be had stays null with its bit clear, so later code treats
        // it as not owned; the return value is 1 all the same.
        if (m_lights[i] == nullptr)
            continue;
        m_lights[i]->kind = i < 3 ? 0 : 1;
        m_ownedLights |= 1u << i;
    }
    return 1;
}

// The index is kept even when no such set is found. Owned slots take copies of the set's lights,
// but ApplyLights sends the set itself while the index is 0 or more.
void CModelInstance::SetLightSet(int32_t index)
{
    m_lightSet = index;
    CLightSet* set = g_sceneLightSystem != nullptr ? g_sceneLightSystem->GetLightSets().Get(index) : nullptr;
    if (set == nullptr)
        return;
    for (int32_t i = 0; i < 4; ++i)
        if (m_ownedLights >> i & 1)
            if (const CLight* light = set->GetLightConst(i))
                light->CopyTo(*m_lights[i]);
}

// The light is borrowed: its bit stays clear, so the instance will not delete it and the caller
// must keep it alive while the slot holds it. Slots are sent only while m_lightSet is negative.
void CModelInstance::SetLight(int32_t index, CGenericLight* light)
{
    if (index < 0 || index >= 4)
        return;
    FreeOwnLight(index);
    m_lights[index] = light;
}

void CModelInstance::CopyLightsFrom(const CModelInstance& other)
{
    for (int32_t i = 0; i < 4; ++i)
        SetLight(i, other.m_lights[i]);
}

void CModelInstance::SetOwnLightFrom(int32_t index, const CGenericLight& light)
{
    if (index >= 0 && index < 4 && (m_ownedLights >> index & 1))
        light.CopyTo(*m_lights[index]);
}

void CModelInstance::BlendLightSets(int32_t from, int32_t to, float t)
{
    // Makes ApplyLights send the slots, where the blend result is written, instead of a scene set.
    m_lightSet = -1;
    if (g_sceneLightSystem == nullptr)
        return;
    CLightSet* first = g_sceneLightSystem->GetLightSets().Get(from);
    CLightSet* second = g_sceneLightSystem->GetLightSets().Get(to);
    for (int32_t i = 0; i < 4; ++i) {
        if ((m_ownedLights >> i & 1) == 0)
            continue;
        // The first set's light is the starting value and is then blended with the second's by t.
        // If the first is missing, the blend starts from what the slot already held; if the second
        // is missing, the first stays unblended.
        if (const CLight* light = first != nullptr ? first->GetLightConst(i) : nullptr)
            light->CopyTo(*m_lights[i]);
        if (const CLight* light = second != nullptr ? second->GetLightConst(i) : nullptr) {
            CGenericLight target;
            light->CopyTo(target);
            m_lights[i]->Lerp(target, t);
        }
    }
}

CGenericLight* CModelInstance::GetOwnLight(int32_t index) const
{
    // Owned lights are handed out only while the slots are what ApplyLights sends.
    if (m_lightSet != -1 || index < 0 || index >= 4 || (m_ownedLights >> index & 1) == 0)
        return nullptr;
    return m_lights[index];
}

int32_t CModelInstance::ApplyLights()
{
    if (flags & kInstanceKeepLights)
        return -1;
    CGeStateCache* cache = g_geStateCache;
    CSceneLightSystem* system = g_sceneLightSystem;
    if (m_lightSet >= 0) {
        CLightSet* set = system != nullptr ? system->GetLightSets().Get(m_lightSet) : nullptr;
        if (set == nullptr) {
            if (cache != nullptr)
                cache->Disable(plat::kGuLighting);
            // With lighting off no set is in force: the next instance of the
            // set applied before must send its lights again.
            if (system != nullptr)
                system->SetCurrentLightSet(-2);
            return -1;
        }
        // The shared record says this set was sent last, so the four sends can be skipped.
        if (m_lightSet == system->GetCurrentLightSet())
            return m_lightSet;
        for (int32_t i = 0; i < 4; ++i) {
            const CLight* light = set->GetLightConst(i);
            g_drawSystem.SetLight(i, light);
            if (light != nullptr && cache != nullptr)
                cache->Enable(plat::kGuLighting);
        }
        system->SetCurrentLightSet(m_lightSet);
        return m_lightSet;
    }
    // Slots are sent on every call, since different instances all record −1 and the number cannot
    // tell their lights apart.
    for (int32_t i = 0; i < 4; ++i) {
        g_drawSystem.SetLight(i, m_lights[i]);
        if (m_lights[i] != nullptr && cache != nullptr)
            cache->Enable(plat::kGuLighting);
    }
    if (system != nullptr)
        system->SetCurrentLightSet(-1);
    return -1;
}

int32_t CModelInstance::ApplyFog()
{
    CGeStateCache* cache = g_geStateCache;
    CSceneLightSystem* system = g_sceneLightSystem;
    if (m_fogIndex < 0 || (flags & kInstanceNoFog)) {
        if (cache != nullptr)
            cache->Disable(plat::kGuFog);
        // Recording −1 makes the next instance with a fog index fail the comparison below and send
        // its fog again.
        if (system != nullptr)
            system->SetCurrentFog(-1);
        return -1;
    }
    if (system == nullptr)
        return -1;
    if (m_fogIndex == system->GetCurrentFog())
        return m_fogIndex;
    const CFogTrack* fog = system->GetFogTracks().Get(m_fogIndex);
    if (cache != nullptr) {
        // A missing track, or one with both distances 0, means no fog. The index is recorded in
        // that case too, so the next instance with it returns early.
        if (fog != nullptr && (fog->nearZ != 0 || fog->farZ != 0)) {
            cache->Enable(plat::kGuFog);
            cache->SetFog(fog->nearZ, fog->farZ, fog->colour);
        } else {
            cache->Disable(plat::kGuFog);
        }
    }
    system->SetCurrentFog(m_fogIndex);
    return m_fogIndex;
}

// Earlier visibility values are lost and the new set starts all visible. A count of 0 or less
// leaves no set, and both getters return null.
void CModelInstance::ResizeBoneVisibility(int32_t count)
{
    DeleteInHeap(m_visibility);
    m_visibility = count > 0 ? NewInHeap<CBoneVisibility>(kHeapSystem, count) : nullptr;
}

COverlayInstance::COverlayInstance(int32_t boneCount) : CModelInstance(boneCount)
{
    // Includes kInstanceKeepLights, so ApplyLights returns at once and does not turn lighting back
    // on after BeginDraw has disabled it.
    flags |= 0x384d1u;
    SetColour(0x20808080u);
    SetModelColour(0xff000000u);
    SetDepthOffset(80);
    SetRenderBucket(4);
    SetDefaultRenderBucket(4);
}

void COverlayInstance::BeginDraw()
{
    // The base goes first because it may choose another blend mode from the model colour; the
    // overlay's own settings must be the last ones written.
    CModelInstance::BeginDraw();
    CGeStateCache* cache = g_geStateCache;
    if (cache == nullptr)
        return;
    cache->Disable(plat::kGuFog);
    cache->Disable(plat::kGuLighting);
    cache->Enable(plat::kGuBlend);
    cache->SetBlendFunc(2, 2, 10, 0, 0xffffffffu);
    cache->SetDepthMask(1);
    cache->SetAmbient(GetModelColour());
    cache->SetTextureScale(1, 1);
    cache->SetTextureOffset(0, 0);
}

void COverlayInstance::EndDraw()
{
    if (g_geStateCache != nullptr)
        g_geStateCache->SetAmbient(0xff000000u);
    CModelInstance::EndDraw();
}

// Assigns rather than adds: compared with the base overlay's 0x384d1, the bits kInstanceNoTexture
// and kInstanceFixedTextureTransform (0x8400 together) are dropped.
CSingleBoneOverlayInstance::CSingleBoneOverlayInstance() : COverlayInstance(1) { flags = 0x300d1u; }

void CopyBoneMatrixPointers(CModelInstance& instance, Matrix44* const* pointers, int32_t n)
{
    Matrix44** own = instance.GetBoneMatrices();
    int32_t count = n < instance.GetBoneCount() ? n : instance.GetBoneCount();
    // Only pointers change, so the given matrices must outlive their use by the instance. A
    // negative n copies nothing.
    for (int32_t i = 0; pointers != nullptr && own != nullptr && i < count; ++i)
        own[i] = pointers[i];
}
