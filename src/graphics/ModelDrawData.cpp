/*
 * Turns a FLVER image in memory into materials, bones and meshes ready to draw, and answers
 * lookups on them. Setup drops the former model and calls Build, which checks the header and then
 * makes materials, texture names, bones and meshes in that order, because later steps read what
 * earlier ones made. Offsets are checked against the image before they are followed, and a refusal
 * returns false up to Setup, which frees the partly built model. The image is not copied: dummies,
 * bone records, vertices and indices stay pointers into it, so it must outlive the model.
 */
#include "graphics/ModelDrawData.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/util/LittleEndian.h"
#include "graphics/FlverFormat.h"
#include "graphics/MaterialManager.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

using namespace flver;

namespace {

float LoadFloat(const uint8_t* p)
{
    // The value passes through an integer and memcpy, since p need not be aligned and reading the
    // integer through a float pointer would break the aliasing rules.
    uint32_t bits = LoadLe32(p);
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

int16_t LoadS16(const uint8_t* p) { return static_cast<int16_t>(LoadLe16(p)); }

void LoadVector(const uint8_t* p, float out[3])
{
    for (int i = 0; i < 3; ++i)
        out[i] = LoadFloat(p + 4 * i);
}

// Reports the reason on stderr and returns false every time, so that a failed check can report and
// leave in one return statement.
bool Refuse(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::fputs("flver: ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
    return false;
}

// The bounds of the image being set up.
struct ImageBounds
{
    const uint8_t* image;
    uint32_t size;

    // Subtracting instead of adding keeps the test free of overflow. In an image of 100 bytes,
    // offset 90 with length 20 fails because 20 > 10, while offset 100 with length 0 passes.
    bool Holds(uint64_t offset, uint64_t length) const { return offset <= size && length <= size - offset; }
    // A zero-terminated string inside the image; offset 0 means none and
    // gives the empty string. Null when the string leaves the image.
    const char* String(uint32_t offset) const
    {
        if (offset == 0)
            return "";
        if (offset >= size)
            return nullptr;
        // The search stops at the end of the image, so an unterminated string is noticed without
        // reading past it.
        const void* end = std::memchr(image + offset, 0, size - offset);
        return end != nullptr ? reinterpret_cast<const char*>(image + offset) : nullptr;
    }
};

// The part of a path after its last backslash.
const char* FileNamePart(const char* path)
{
    const char* slash = std::strrchr(path, '\\');
    return slash != nullptr ? slash + 1 : path;
}

// Keeps at most 15 bytes and always ends in a zero, because the cleared last byte is never
// written. Longer texture names are cut, and BuildTextureNames compares them in that cut form.
void CopyCut(char (&out)[16], const char* text)
{
    std::memset(out, 0, sizeof(out));
    std::strncpy(out, text, sizeof(out) - 1);
}

// Translates one layout member into vertex type bits. Each semantic has its own bit range, so a
// layout's members can be combined with OR: a position and a normal, both of type 0x02, give 0x180
// | 0x060 = 0x1E0. An unknown semantic or type adds nothing.
int32_t MaskOfMember(uint32_t semantic, uint32_t type)
{
    switch (semantic) {
    case kSemanticPosition:
        return type == 0x02 ? 0x180 : type == 0x38 ? 0x080 : type == 0x41 ? 0x100 : 0;
    case kSemanticWeights:
        if (type == 0x03)
            return 0x600;
        if (type == 0x12 || type == 0x14)
            return 0x200;
        return type == 0x16 || type == 0x1A ? 0x400 : 0;
    case kSemanticNormal:
        return type == 0x02 ? 0x060 : type == 0x38 ? 0x020 : type == 0x41 ? 0x040 : 0;
    case kSemanticTexture:
        if (type == 0x01)
            return 0x003;
        if (type == 0x17 || type == 0x1B)
            return 0x002;
        return type == 0x34 || type == 0x3A ? 0x001 : 0;
    case kSemanticColour:
        return type == 0x10 ? 0x01C : type == 0x15 ? 0x018 : 0;
    default:
        return 0;
    }
}

// The pointers start as null, so that when a build stops halfway Release does not find garbage in
// the slots that were not reached.
template <typename T>
T** AllocPointers(CHeap* heap, int32_t count)
{
    void* block = AllocFromHeap(sizeof(T*) * uint32_t(count), heap);
    if (block != nullptr)
        std::memset(block, 0, sizeof(T*) * uint32_t(count));
    return static_cast<T**>(block);
}

}  // namespace

// Rotates in the plane of the two other axes, taken in cyclic order so that the signs come out
// alike for each axis. Axis 1 gives a = 2 and b = 0, so the sine goes to m(2, 0) and its negative
// to m(0, 2), the same as RotationY.
Matrix44 AxisRotation(int axis, float angle)
{
    Matrix44 m;
    float c = std::cos(angle), s = std::sin(angle);
    int a = (axis + 1) % 3, b = (axis + 2) % 3;
    m(a, a) = c;
    m(a, b) = s;
    m(b, a) = -s;
    m(b, b) = c;
    return m;
}

// Both parts count: meshes with the same bits still differ when their palettes had different
// numbers of entries.
bool BoneSet::operator==(const BoneSet& other) const
{
    return count == other.count && std::memcmp(bits, other.bits, sizeof(bits)) == 0;
}

// Applies scale, then the turns about x, z and y, then translation, the same order as
// BuildSrtMatrix. The translation is added at the end, while row 3 is still zero, so neither scale
// nor rotation affects it.
Matrix44 BoneLocalMatrix(const float translation[3], const float rotation[3], const float scale[3])
{
    Matrix44 m;
    m(0, 0) = scale[0];
    m(1, 1) = scale[1];
    m(2, 2) = scale[2];
    m = Multiply(m, AxisRotation(0, rotation[0]));
    m = Multiply(m, AxisRotation(2, rotation[2]));
    m = Multiply(m, AxisRotation(1, rotation[1]));
    m(3, 0) += translation[0];
    m(3, 1) += translation[1];
    m(3, 2) += translation[2];
    return m;
}

// Inverts by transposing the 3 × 3 part, which is the inverse only for a pure rotation; with scale
// in m the result is no longer the inverse. Row 3 uses the transposed part and so must come
// second. A plain shift by (5, 0, 0) gives (-5, 0, 0).
Matrix44 RigidInverse(const Matrix44& m)
{
    Matrix44 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r(i, j) = m(j, i);
    for (int j = 0; j < 3; ++j)
        r(3, j) = -(m(3, 0) * r(0, j) + m(3, 1) * r(1, j) + m(3, 2) * r(2, j));
    return r;
}

CModelMaterial::~CModelMaterial()
{
    FreeToOwnerHeap(textures);
    FreeToOwnerHeap(layouts);
}

// Indices 7 to 10 are the rows of the mesh renderer's blend table that hold real settings; 6 is
// opaque and the rows below it are empty.
bool CModelMaterial::UsesBlending() const
{
    return kind != nullptr && kind->hasBlend != 0 && kind->blendIndex >= 7 && kind->blendIndex <= 10;
}

const ModelTextureRef* CModelMaterial::GetTextureRef(int32_t index) const
{
    return index >= 0 && index < textureCount ? &textures[index] : nullptr;
}

// -1 stands for a reference that does not exist as well as for one not yet linked to a name;
// BindTexture turns texturing off for it.
int32_t CModelMaterial::GetTextureListIndex(int32_t index) const
{
    return index >= 0 && index < textureCount ? textures[index].listIndex : -1;
}

CModelMesh::~CModelMesh() { FreeToOwnerHeap(chunks); }

const char* CModelDrawData::GetTextureName(int32_t i) const
{
    return i >= 0 && i < m_textureNameCount ? m_textureNames[i].Data() : nullptr;
}

// Reads the box from the image at each call. Without a model both corners are the origin, with w =
// 1.
void CModelDrawData::GetBox(Vector4* outMin, Vector4* outMax) const
{
    float low[3] = {}, high[3] = {};
    if (m_image != nullptr) {
        LoadVector(m_image + kBoxMin, low);
        LoadVector(m_image + kBoxMax, high);
    }
    *outMin = {low[0], low[1], low[2], 1};
    *outMax = {high[0], high[1], high[2], 1};
}

// The former model is gone even when the new one is refused, so after a false return the object is
// empty. The heap provides all blocks made here, and must stay valid until they are released.
bool CModelDrawData::Setup(const uint8_t* image, uint32_t size, CHeap* heap)
{
    Release();
    // Set after Release, which clears it, and before Build, whose allocations use it.
    m_heap = heap;
    if (image == nullptr || heap == nullptr)
        return Refuse("no image");
    if (!Build(image, size)) {
        Release();
        return false;
    }
    return true;
}

// Checks the header's counts and places the record arrays, then runs the build steps. It leaves
// partial results behind on failure; Setup cleans them up.
bool CModelDrawData::Build(const uint8_t* image, uint32_t size)
{
    ImageBounds bounds{image, size};
    if (size < kHeaderSize)
        return Refuse("image of %u bytes is shorter than its header", size);
    m_image = image;
    uint32_t dataOffset = LoadLe32(image + kDataOffset);
    uint32_t dataSize = LoadLe32(image + kDataSize);
    if (!bounds.Holds(dataOffset, dataSize))
        return Refuse("data block past the image");
    m_data = image + dataOffset;
    m_dataSize = dataSize;
    uint32_t counts[4] = {LoadLe32(image + kDummyCount), LoadLe32(image + kMaterialCount), LoadLe32(image + kBoneCount),
                          LoadLe32(image + kMeshCount)};
    // The sum is formed in 64 bits, so large counts cannot wrap round and pass as small. The
    // arrays follow the header without gaps: dummies, materials, bones, meshes.
    uint64_t records = uint64_t(counts[0]) * kDummySize + uint64_t(counts[1]) * kMaterialSize +
                       uint64_t(counts[2]) * kBoneSize + uint64_t(counts[3]) * kMeshSize;
    if (counts[0] > size || counts[1] > size || counts[2] > size || counts[3] > size ||
        !bounds.Holds(kHeaderSize, records))
        return Refuse("record arrays past the image");
    // The draw's scratch matrices and the visited table in BuildBones are sized by kMaxBones.
    if (counts[2] > uint32_t(kMaxBones))
        return Refuse("%u bones, more than %d", counts[2], kMaxBones);
    // The counts are set before the arrays exist, which is why Release tests each array for null
    // before it walks it.
    m_dummyCount = int32_t(counts[0]);
    m_materialCount = int32_t(counts[1]);
    m_boneCount = int32_t(counts[2]);
    m_meshCount = int32_t(counts[3]);
    m_dummies = image + kHeaderSize;
    m_boneRecords = m_dummies + kDummySize * counts[0] + kMaterialSize * counts[1];
    // The order matters: texture names are collected from the finished materials, and meshes are
    // checked against the bone count and the materials' layouts. The first failure stops the
    // chain.
    return BuildMaterials(size) && BuildTextureNames() && BuildBones(size) && BuildMeshes(size);
}

// Makes one material per record: its name, its kind found by the definition's file name, its
// texture references and its vertex layouts.
bool CModelDrawData::BuildMaterials(uint32_t size)
{
    ImageBounds bounds{m_image, size};
    if (m_materialCount == 0)
        return true;
    m_materials = AllocPointers<CModelMaterial>(m_heap, m_materialCount);
    if (m_materials == nullptr)
        return Refuse("no room for %d materials", m_materialCount);
    const uint8_t* record = m_dummies + kDummySize * uint32_t(m_dummyCount);
    for (int32_t i = 0; i < m_materialCount; ++i, record += kMaterialSize) {
        CModelMaterial* material = NewInHeap<CModelMaterial>(m_heap);
        if (material == nullptr)
            return Refuse("no room for material %d", i);
        // Stored at once, so that Release can delete the material if a later check refuses it.
        m_materials[i] = material;
        material->heap = m_heap;
        const char* name = bounds.String(LoadLe32(record + kMaterialName));
        const char* definition = bounds.String(LoadLe32(record + kMaterialDefinition));
        if (name == nullptr || definition == nullptr)
            return Refuse("material %d: name or definition path without terminator", i);
        material->name.Assign(name);
        // Without a manager, a path or a registered definition the kind stays null; the mesh is
        // still drawn, but ApplyMaterial sends no colours or blending for it.
        if (CMaterialManager* manager = GetMaterialManager(); manager != nullptr && *definition != 0)
            material->kind = manager->FindKind(FileNamePart(definition));
        if (material->kind != nullptr) {
            float isDummy = 0;
            // GetParameter answers 0 for kinds without a parameter table, and dummyFlag then keeps
            // its initial value. Otherwise the float is truncated to an integer.
            if (material->kind->GetParameter(12, &isDummy) != 0)
                material->dummyFlag = int32_t(isDummy);
        }

        if (uint32_t table = LoadLe32(record + kMaterialTextures); table != 0) {
            if (!bounds.Holds(table, kTextureTableHeader))
                return Refuse("material %d: texture table past the image", i);
            // The count is one signed byte, so 0x80 and above read as negative and mean no
            // textures.
            int32_t count = static_cast<int8_t>(m_image[table]);
            if (count > 0) {
                if (!bounds.Holds(table + kTextureTableHeader, uint64_t(count) * kTextureRefSize))
                    return Refuse("material %d: texture references past the image", i);
                material->textures =
                    static_cast<ModelTextureRef*>(AllocFromHeap(sizeof(ModelTextureRef) * uint32_t(count), m_heap));
                if (material->textures == nullptr)
                    return Refuse("material %d: no room for its textures", i);
                material->textureCount = count;
                for (int32_t t = 0; t < count; ++t) {
                    const uint8_t* reference = m_image + table + kTextureTableHeader + kTextureRefSize * uint32_t(t);
                    const char* path = bounds.String(LoadLe32(reference));
                    const char* type = bounds.String(LoadLe32(reference + 4));
                    if (path == nullptr || type == nullptr)
                        return Refuse("material %d: texture %d name without terminator", i, t);
                    CopyCut(material->textures[t].name, FileNamePart(path));
                    CopyCut(material->textures[t].type, type);
                    // Marks the reference as unlinked until BuildTextureNames has made the list.
                    material->textures[t].listIndex = -1;
                }
            }
        }

        if (uint32_t table = LoadLe32(record + kMaterialLayouts); table != 0) {
            if (!bounds.Holds(table, 8))
                return Refuse("material %d: layout table past the image", i);
            uint32_t count = LoadLe32(m_image + table);
            uint32_t offsets = LoadLe32(m_image + table + 4);
            // A count above the image size cannot be genuine. Refusing it early also keeps the
            // allocation size below within reason.
            if (count > size || (count > 0 && !bounds.Holds(offsets, uint64_t(count) * 4)))
                return Refuse("material %d: layout list past the image", i);
            if (count > 0) {
                material->layouts =
                    static_cast<ModelVertexLayout*>(AllocFromHeap(sizeof(ModelVertexLayout) * count, m_heap));
                if (material->layouts == nullptr)
                    return Refuse("material %d: no room for its layouts", i);
                material->layoutCount = int32_t(count);
            }
            for (uint32_t l = 0; l < count; ++l) {
                uint32_t at = LoadLe32(m_image + offsets + 4 * l);
                if (!bounds.Holds(at, kLayoutHeader))
                    return Refuse("material %d: layout %u past the image", i, l);
                // A negative member count passes as an empty layout: the bounds test and the loop
                // are both skipped, and the mask stays 0.
                int32_t members = LoadS16(m_image + at);
                int32_t mask = 0;
                if (members > 0 && !bounds.Holds(at + kLayoutHeader, uint64_t(members) * kLayoutMemberSize))
                    return Refuse("material %d: layout %u members past the image", i, l);
                for (int32_t k = 0; k < members; ++k) {
                    const uint8_t* member = m_image + at + kLayoutHeader + kLayoutMemberSize * uint32_t(k);
                    mask |= MaskOfMember(LoadLe32(member + 0x0C), LoadLe32(member + 0x08));
                }
                // The stride is kept as stored, even when zero or negative; BuildMeshes and Submit
                // test for that before dividing by it.
                material->layouts[l] = {mask, LoadS16(m_image + at + 2)};
            }
        }
    }
    return true;
}

// Lists the texture names of all materials, one entry per reference, and links each reference to
// the first entry with its name. References a, b, a give the list a, b, a and the indices 0, 1, 0.
// These indices later select textures in the texture set.
bool CModelDrawData::BuildTextureNames()
{
    int32_t total = 0;
    for (int32_t i = 0; i < m_materialCount; ++i)
        total += m_materials[i]->textureCount;
    if (total == 0)
        return true;
    m_textureNames = static_cast<CString32*>(AllocFromHeap(sizeof(CString32) * uint32_t(total), m_heap));
    if (m_textureNames == nullptr)
        return Refuse("no room for %d texture names", total);
    // The block is raw memory, so each string is constructed in place. m_textureNameCount rises
    // with each one, and Release destroys exactly that many.
    for (int32_t i = 0; i < m_materialCount; ++i)
        for (int32_t t = 0; t < m_materials[i]->textureCount; ++t)
            ::new (&m_textureNames[m_textureNameCount++]) CString32(m_materials[i]->textures[t].name);
    for (int32_t i = 0; i < m_materialCount; ++i)
        for (int32_t t = 0; t < m_materials[i]->textureCount; ++t) {
            ModelTextureRef& reference = m_materials[i]->textures[t];
            for (int32_t n = 0; n < m_textureNameCount; ++n)
                if (std::strcmp(m_textureNames[n].Data(), reference.name) == 0) {
                    reference.listIndex = n;
                    break;
                }
        }
    return true;
}

// Makes the bones with their bind poses in model space and the inverses of these, then counts the
// bones reachable through the skeleton's links.
bool CModelDrawData::BuildBones(uint32_t size)
{
    ImageBounds bounds{m_image, size};
    if (m_boneCount == 0)
        return true;
    m_bones = AllocPointers<CModelBone>(m_heap, m_boneCount);
    if (m_bones == nullptr)
        return Refuse("no room for %d bones", m_boneCount);
    for (int32_t i = 0; i < m_boneCount; ++i) {
        const uint8_t* record = m_boneRecords + kBoneSize * uint32_t(i);
        CModelBone* bone = NewInHeap<CModelBone>(m_heap);
        if (bone == nullptr)
            return Refuse("no room for bone %d", i);
        m_bones[i] = bone;
        bone->record = record;
        int32_t parent = LoadS16(record + kBoneParent);
        // Parent 0 counts as no parent; any other must come earlier.
        if (parent >= m_boneCount || (parent > 0 && parent >= i))
            return Refuse("bone %d: parent %d is not an earlier bone", i, parent);
        const char* name = bounds.String(LoadLe32(record + kBoneName));
        if (name == nullptr)
            return Refuse("bone %d: name without terminator", i);
        bone->name.Assign(name);
        float t[3], r[3], s[3];
        LoadVector(record + kBoneTranslation, t);
        LoadVector(record + kBoneRotation, r);
        LoadVector(record + kBoneScale, s);
        bone->bindPose = BoneLocalMatrix(t, r, s);
        // The parent comes earlier in the array, so its pose is already in model space and one
        // product is enough: bone 5 with parent 2 gets its local matrix times the finished pose of
        // bone 2.
        if (parent > 0)
            bone->bindPose = Multiply(bone->bindPose, m_bones[parent]->bindPose);
        bone->inverseBindPose = RigidInverse(bone->bindPose);
    }

    // Depth first over first-child and next-sibling links from bone 0; each
    // bone is visited once, whatever the links say.
    bool visited[kMaxBones] = {};
    // Each bone visited takes one entry off and puts two on, so the depth stays within m_boneCount
    // + 1 even when the links form a loop.
    int32_t stack[kMaxBones * 2];
    int32_t depth = 0;
    stack[depth++] = 0;
    m_skeletonNodes = 0;
    while (depth > 0) {
        int32_t bone = stack[--depth];
        if (bone < 0 || bone >= m_boneCount || visited[bone])
            continue;
        visited[bone] = true;
        const uint8_t* record = m_boneRecords + kBoneSize * uint32_t(bone);
        // Only bone 0 may lack a parent. Another bone with a negative one is not counted, and its
        // links are not followed.
        if (bone != 0 && LoadS16(record + kBoneParent) < 0)
            continue;
        ++m_skeletonNodes;
        // The sibling goes on first so that the child comes off first, which finishes a branch
        // before its neighbours.
        stack[depth++] = LoadS16(record + kBoneSibling);
        stack[depth++] = LoadS16(record + kBoneChild);
    }
    return true;
}

// Reads the mesh records, resolves palettes, data pointers and chunks, and checks what the draw
// later uses without checking: material numbers, bone numbers and index values.
bool CModelDrawData::BuildMeshes(uint32_t size)
{
    ImageBounds bounds{m_image, size};
    if (m_meshCount == 0)
        return true;
    m_meshes = AllocPointers<CModelMesh>(m_heap, m_meshCount);
    if (m_meshes == nullptr)
        return Refuse("no room for %d meshes", m_meshCount);
    uint64_t dataStart = uint64_t(m_data - m_image);
    auto inData = [&](uint32_t offset, uint32_t length) {
        return offset <= m_dataSize && length <= m_dataSize - offset;
    };
    const uint8_t* record = m_boneRecords + kBoneSize * uint32_t(m_boneCount);
    bool chunked = m_image[kUsesChunks] != 0;
    for (int32_t i = 0; i < m_meshCount; ++i, record += kMeshSize) {
        CModelMesh* mesh = NewInHeap<CModelMesh>(m_heap);
        if (mesh == nullptr)
            return Refuse("no room for mesh %d", i);
        m_meshes[i] = mesh;
        mesh->heap = m_heap;
        mesh->record = record;
        mesh->kind = record[kMeshKind];
        mesh->material = record[kMeshMaterial];
        mesh->cull = record[kMeshCull];
        mesh->primitive = record[kMeshPrimitive];
        // Chunked meshes draw their chunks alone: the counts are not read.
        mesh->indexCount = chunked ? 0 : LoadLe32(record + kMeshIndexCount);
        mesh->vertexCount = chunked ? 0 : LoadLe32(record + kMeshVertexCount);
        mesh->rigidBone = LoadS16(record + kMeshBone);
        // DrawMesh indexes the material array with this number unchecked. A model without
        // materials therefore cannot have meshes.
        if (mesh->material >= m_materialCount)
            return Refuse("mesh %d: material %d of %d", i, mesh->material, m_materialCount);
        if (mesh->primitive > 3)
            return Refuse("mesh %d: primitive %d", i, mesh->primitive);

        if (mesh->kind == kMeshSkinned) {
            mesh->vertexTypeBits |= 0x1C000;
            mesh->paletteInUse = record[kMeshPaletteInUse];
            // The palette array has kMaxPaletteInUse places, and LoadBoneMatrices sends one matrix
            // for each entry in use.
            if (mesh->paletteInUse > kMaxPaletteInUse)
                return Refuse("mesh %d: %d palette entries in use, more than %d", i, mesh->paletteInUse,
                              kMaxPaletteInUse);
            for (int32_t n = 0; n < kPaletteSlots; ++n) {
                uint16_t entry = LoadLe16(record + kMeshPalette + 2 * uint32_t(n));
                // The first 0xFFFF ends the palette, and it may not fall among the entries in use:
                // with three in use, the entries 4, 7, 0xFFFF are refused at n = 2.
                if (entry == 0xFFFF) {
                    if (n < mesh->paletteInUse)
                        return Refuse("mesh %d: palette entry %d in use is empty", i, n);
                    break;
                }
                if (entry >= m_boneCount)
                    return Refuse("mesh %d: palette names bone %u of %d", i, entry, m_boneCount);
                // Entries beyond the usable part are not kept in the palette, yet still join the
                // mesh's bone set.
                if (n < kMaxPaletteInUse)
                    mesh->palette[n] = int16_t(entry);
                mesh->bones.Add(entry);
                ++mesh->bones.count;
            }
            for (int w = 0; w < 4; ++w)
                m_skinnedBones.bits[w] |= mesh->bones.bits[w];
        } else {
            // In a model without bones the number is not checked, because the draw takes the
            // model's own frame instead of this bone.
            if (m_boneCount > 0 && (mesh->rigidBone < 0 || mesh->rigidBone >= m_boneCount))
                return Refuse("mesh %d: bone %d of %d", i, mesh->rigidBone, m_boneCount);
            // A boneless model may carry any number here, so only one that fits the set is added.
            if (mesh->rigidBone >= 0 && mesh->rigidBone < kMaxBones)
                mesh->bones.Add(mesh->rigidBone);
            mesh->bones.count = 1;
        }

        uint32_t indexSize = LoadLe32(record + kMeshIndexSize);
        uint32_t indexOffset = LoadLe32(record + kMeshIndexData);
        uint32_t vertexSize = LoadLe32(record + kMeshVertexSize);
        uint32_t vertexOffset = LoadLe32(record + kMeshVertexData);
        // A size of zero leaves the pointer null, and Submit then draws nothing for this mesh.
        if (vertexSize != 0) {
            if (!inData(vertexOffset, vertexSize))
                return Refuse("mesh %d: vertex data outside the data block", i);
            mesh->vertexData = m_data + vertexOffset;
        }
        if (indexSize != 0) {
            if (!inData(indexOffset, indexSize))
                return Refuse("mesh %d: index data outside the data block", i);
            mesh->indexData = m_data + indexOffset;
            mesh->vertexTypeBits |= 0x1000;
        }

        uint32_t chunkCount = 0, chunkRecords = 0;
        if (uint32_t table = LoadLe32(record + kMeshBufferTable); table != 0) {
            if (!bounds.Holds(table, 8))
                return Refuse("mesh %d: buffer table past the image", i);
            chunkCount = LoadLe32(m_image + table);
            chunkRecords = LoadLe32(m_image + table + 4);
            if (chunkCount > size || !bounds.Holds(chunkRecords, uint64_t(chunkCount) * kChunkSize))
                return Refuse("mesh %d: chunks past the image", i);
            // The first chunk record gives the layout for the whole mesh, even when the image does
            // not draw by chunks.
            if (chunkCount > 0)
                mesh->layoutIndex = int32_t(LoadLe32(m_image + chunkRecords));
        }
        const CModelMaterial* material = m_materials[mesh->material];
        // This also refuses a mesh whose material has no layouts, so the lookup of the stride
        // below has an entry to read.
        if (mesh->layoutIndex < 0 || mesh->layoutIndex >= material->layoutCount)
            return Refuse("mesh %d: layout %d of %d", i, mesh->layoutIndex, material->layoutCount);
        int32_t stride = material->layouts[mesh->layoutIndex].stride;
        // Only whole vertices count: 1000 bytes at stride 24 hold 41. Without a positive stride
        // the number is 0, and then each index is refused.
        uint32_t vertices = stride > 0 ? vertexSize / uint32_t(stride) : 0;

        // Every index the engine will read must name a stored vertex.
        auto checkIndices = [&](const uint8_t* indices, uint32_t count) {
            for (uint32_t k = 0; k < count; ++k)
                if (LoadLe16(indices + 2 * k) >= vertices)
                    return false;
            return true;
        };
        if (chunked && chunkCount > 0) {
            mesh->chunks = static_cast<ModelChunk*>(AllocFromHeap(sizeof(ModelChunk) * chunkCount, m_heap));
            if (mesh->chunks == nullptr)
                return Refuse("mesh %d: no room for %u chunks", i, chunkCount);
            // Set before the chunks are checked; a refusal in the loop drops the mesh and its
            // array with the rest of the model.
            mesh->chunkCount = int32_t(chunkCount);
            for (uint32_t c = 0; c < chunkCount; ++c) {
                const uint8_t* chunk = m_image + chunkRecords + kChunkSize * c;
                uint32_t chunkSize = LoadLe32(chunk + 4);
                uint32_t chunkOffset = LoadLe32(chunk + 8);
                if (!inData(chunkOffset, chunkSize))
                    return Refuse("mesh %d: chunk %u outside the data block", i, c);
                // The address points at indices when the mesh has index data and at vertices
                // otherwise, the same distinction that Submit makes.
                mesh->chunks[c] = {chunkSize, m_data + chunkOffset};
                if (mesh->indexData != nullptr && !checkIndices(m_data + chunkOffset, chunkSize / 2))
                    return Refuse("mesh %d: chunk %u names a vertex past the vertex data", i, c);
            }
        } else if (mesh->indexData != nullptr) {
            // Widened to 64 bits because doubling a count such as 0x80000000 would give 0 in 32
            // bits and pass.
            if (uint64_t(mesh->indexCount) * 2 > indexSize)
                return Refuse("mesh %d: %u indices in %u bytes", i, mesh->indexCount, indexSize);
            // Without vertex data there is nothing to compare with, and Submit skips such a mesh
            // anyway.
            if (mesh->vertexData != nullptr && !checkIndices(mesh->indexData, mesh->indexCount))
                return Refuse("mesh %d: an index past the vertex data", i);
        } else if (mesh->vertexData != nullptr &&
                   uint64_t(mesh->vertexCount) * uint32_t(stride > 0 ? stride : 0) > vertexSize) {
            // Unindexed vertices are read in sequence, so count times stride must fit: 50 vertices
            // of 24 bytes need 1200.
            return Refuse("mesh %d: %u vertices past the vertex data", i, mesh->vertexCount);
        }

        if (uint32_t table = LoadLe32(record + kMeshDecodeTable); table != 0) {
            if (!bounds.Holds(table, 8))
                return Refuse("mesh %d: decode table past the image", i);
            uint32_t count = LoadLe32(m_image + table);
            uint32_t entries = LoadLe32(m_image + table + 4);
            if (count > size || (count > 0 && !bounds.Holds(entries, uint64_t(count) * kDecodeEntrySize)))
                return Refuse("mesh %d: decode entries past the image", i);
            for (uint32_t e = 0; e < count; ++e) {
                const uint8_t* entry = m_image + entries + kDecodeEntrySize * e;
                // Only entries with the lowest bit set change the decode matrix.
                if ((LoadLe32(entry) & 1) == 0)
                    continue;
                float scale[3], offset[3];
                LoadVector(entry + 0x10, scale);
                LoadVector(entry + 0x20, offset);
                for (int axis = 0; axis < 3; ++axis) {
                    // Scaling row by row and adding the offset to row 3 makes the matrix scale a
                    // stored position first and shift it afterwards. From the identity, scale 4
                    // and offset 10 turn 0.5 into 12. Several entries multiply their scales and
                    // add their offsets.
                    for (int k = 0; k < 4; ++k)
                        mesh->decode(axis, k) *= scale[axis];
                    mesh->decode(3, axis) += offset[axis];
                }
            }
        }
    }
    (void)dataStart;
    // Counted from the merged bits, because adding up the meshes' counts would count shared bones
    // twice: {1, 2} and {2, 3} make three bones.
    int32_t members = 0;
    for (uint32_t word : m_skinnedBones.bits)
        members += __builtin_popcount(word);
    m_skinnedBones.count = members;
    return true;
}

// Frees the objects, then the arrays that held them, and resets the fields, so it can be called on
// an empty or half-built model and again after itself. The counts are cleared last because the
// loops need them. Pointers handed out earlier to bones or names are invalid afterwards.
void CModelDrawData::Release()
{
    for (int32_t i = 0; m_materials != nullptr && i < m_materialCount; ++i)
        DeleteInHeap(m_materials[i]);
    for (int32_t i = 0; m_bones != nullptr && i < m_boneCount; ++i)
        DeleteInHeap(m_bones[i]);
    for (int32_t i = 0; m_meshes != nullptr && i < m_meshCount; ++i)
        DeleteInHeap(m_meshes[i]);
    FreeToOwnerHeap(m_materials);
    FreeToOwnerHeap(m_bones);
    FreeToOwnerHeap(m_meshes);
    // These strings were constructed in place in one block, so they are destroyed one by one
    // before the block is freed.
    for (int32_t i = 0; i < m_textureNameCount; ++i)
        m_textureNames[i].~CString32();
    FreeToOwnerHeap(m_textureNames);
    m_materials = nullptr;
    m_bones = nullptr;
    m_meshes = nullptr;
    m_textureNames = nullptr;
    m_textureNameCount = 0;
    m_dummyCount = m_materialCount = m_boneCount = m_meshCount = 0;
    m_skinnedBones = {};
    m_skeletonNodes = 0;
    m_image = nullptr;
    m_dummies = m_boneRecords = nullptr;
    m_data = nullptr;
    m_dataSize = 0;
    m_heap = nullptr;
}

// Gives the first match in file order. The result stays null without one, since FindDummies writes
// only matches.
const uint8_t* CModelDrawData::FindDummy(int16_t reference, uint32_t value, uint32_t mask) const
{
    const uint8_t* found = nullptr;
    FindDummies(&found, 1, reference, value, mask);
    return found;
}

// Collects dummies in file order until capacity is reached, and returns how many were written.
// Attributes are compared only in the bits of mask: attribute 0x35 matches value 0x05 under mask
// 0x0F, and mask 0 accepts any attribute. The results point into the image and end with it.
int32_t CModelDrawData::FindDummies(const uint8_t** out, int32_t capacity, int16_t reference, uint32_t value,
                                    uint32_t mask) const
{
    int32_t written = 0;
    for (int32_t i = 0; i < m_dummyCount && written < capacity; ++i) {
        const uint8_t* dummy = m_dummies + kDummySize * uint32_t(i);
        if (LoadS16(dummy + kDummyReference) == reference &&
            (LoadLe32(dummy + kDummyAttribute) & mask) == (value & mask))
            out[written++] = dummy;
    }
    return written;
}

// Gives the axis-aligned box around a bone's box once that is carried through the bind pose and
// then matrix. False for a bone that does not exist, with the outputs untouched.
bool CModelDrawData::GetBoneBox(int32_t index, const Matrix44& matrix, Vector4* outMin, Vector4* outMax) const
{
    const CModelBone* bone = GetBone(index);
    if (bone == nullptr || bone->record == nullptr)
        return false;
    float low[3], high[3];
    LoadVector(bone->record + kBoneBoxMin, low);
    LoadVector(bone->record + kBoneBoxMax, high);
    Matrix44 m = Multiply(bone->bindPose, matrix);
    // All eight corners are needed, since a rotation can make any of them the outermost. The bits
    // of corner pick high or low for x, y and z: corner 5 is high x, low y, high z.
    for (int corner = 0; corner < 8; ++corner) {
        Vector4 p{corner & 1 ? high[0] : low[0], corner & 2 ? high[1] : low[1], corner & 4 ? high[2] : low[2], 1};
        Vector4 q = TransformPoint(m, p);
        if (corner == 0) {
            *outMin = q;
            *outMax = q;
            // The first corner starts both limits, so the box is not stretched to include the
            // origin.
            continue;
        }
        outMin->x = std::fmin(outMin->x, q.x);
        outMin->y = std::fmin(outMin->y, q.y);
        outMin->z = std::fmin(outMin->z, q.z);
        outMax->x = std::fmax(outMax->x, q.x);
        outMax->y = std::fmax(outMax->y, q.y);
        outMax->z = std::fmax(outMax->z, q.z);
    }
    return true;
}
