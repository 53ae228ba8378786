/*
 * Checks a hit-model image once, then reads it in place through small part views, and computes a
 * box and a sphere around the parts. Load clears the old state, copies the image if asked and
 * hands it to Parse, which runs the material and part checks before it makes any part. The vertex,
 * normal and node accessors do no range checks and rely on that pass. Parts and nodes are pointers
 * into the image, so it must stay in place and unchanged while the model is loaded. A failed check
 * goes through Fail, which empties the model but keeps its name.
 */
#include "resource/HmdModel.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/util/LittleEndian.h"
#include "resource/HitMath.h"
#include "resource/HmdFormat.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The image of a model with nothing loaded, and the record and root node of
// the shared empty part.
alignas(16) const uint8_t kEmptyImage[hmd::kHeaderSize] = {};
alignas(16) const uint8_t kZeroRecord[hmd::kPartSize] = {};
alignas(16) const uint8_t kZeroNode[hmd::kNodeHeaderSize] = {};

// One shared part over the zero record and zero node, made on first use; it lets GetPart return a
// usable part for a bad index instead of null.
const CHmdPart& EmptyPart()
{
    static const CHmdPart part;
    return part;
}

// Compares by subtraction so that offset + size is never formed and cannot wrap. With limit 40,
// offset 8 and size 32 fit, while offset 8 and size 33 do not.
bool Fits(uint64_t offset, uint64_t size, uint64_t limit) { return offset <= limit && size <= limit - offset; }

int16_t LoadS16(const uint8_t* p) { return static_cast<int16_t>(LoadLe16(p)); }

}  // namespace

// Goes through the integer bits and memcpy, so p needs no alignment and the byte order is fixed by
// LoadLe32.
float HmdLoadFloat(const uint8_t* p)
{
    uint32_t bits = LoadLe32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

Vector4 HmdLoadVector(const uint8_t* p)
{
    return Vector4{HmdLoadFloat(p), HmdLoadFloat(p + 4), HmdLoadFloat(p + 8), HmdLoadFloat(p + 12)};
}

// Takes the attribute from the first two characters of the file name, without folder or extension;
// 9 is the fallback. "a/12_b.tga" gives 12 and "7.tga" gives 9, as its stem has one character. A
// stem that starts with two letters gives 0, because strtol finds no digits.
int32_t MaterialAttributeFromName(const char* name)
{
    if (name == nullptr)
        return 9;
    const char* base = name;
    for (const char* p = name; *p != '\0'; ++p)
        if (*p == '/' || *p == '\\')
            base = p + 1;
    size_t length = std::strlen(base);
    if (const char* dot = std::strrchr(base, '.'))
        length = static_cast<size_t>(dot - base);
    if (length < 2)
        return 9;
    // Two characters at most, read as the C library reads a number.
    char digits[3] = {base[0], base[1], '\0'};
    long value = std::strtol(digits, nullptr, 10);
    return value >= 0 && value <= 99 ? static_cast<int32_t>(value) : 9;
}

CHmdPart::CHmdPart() : m_record(kZeroRecord), m_root(kZeroNode) {}

// A null record or root is replaced by the zero block, so the getters can read through both
// pointers without a test. Neither block is owned.
CHmdPart::CHmdPart(const uint8_t* record, const uint8_t* root)
    : m_record(record != nullptr ? record : kZeroRecord), m_root(root != nullptr ? root : kZeroNode)
{
}

int16_t CHmdPart::GetPartId() const { return LoadS16(m_record + hmd::kPartId); }
int16_t CHmdPart::GetValueA() const { return LoadS16(m_record + hmd::kPartValueA); }
int16_t CHmdPart::GetValueB() const { return LoadS16(m_record + hmd::kPartValueB); }
int16_t CHmdPart::GetValueC() const { return LoadS16(m_record + hmd::kPartValueC); }

namespace {
// Replaces the stored fourth float with w = 1, the form the hit arithmetic expects of points.
Vector4 PointAt(const uint8_t* p)
{
    Vector4 v = HmdLoadVector(p);
    return HitVec(v.x, v.y, v.z);
}
}  // namespace

Vector4 CHmdPart::GetPosition() const { return PointAt(m_record + hmd::kPartPosition); }
Vector4 CHmdPart::GetVectorB() const { return PointAt(m_record + hmd::kPartVectorB); }
Vector4 CHmdPart::GetVectorC() const { return PointAt(m_record + hmd::kPartVectorC); }
Vector4 CHmdPart::GetCentre() const { return PointAt(m_root + hmd::kNodeCentre); }
float CHmdPart::GetRadius() const { return HmdLoadFloat(m_root + hmd::kNodeRadius); }
Vector4 CHmdPart::GetMin() const { return PointAt(m_root + hmd::kNodeBoxMin); }
Vector4 CHmdPart::GetMax() const { return PointAt(m_root + hmd::kNodeBoxMax); }
Vector4 CHmdPart::GetRootCentre() const { return PointAt(m_root + hmd::kNodeCentre); }

CHmdModel::CHmdModel() : m_image(kEmptyImage) {}

CHmdModel::~CHmdModel() { Release(); }

// Brings the model back to its constructed state and can be called again at any time. The image
// pointer returns to the empty image before the file copy goes, so it never points at a released
// block.
void CHmdModel::Release()
{
    if (m_parts != nullptr) {
        for (int32_t i = 0; i < m_partCount; ++i)
            m_parts[i].~CHmdPart();
        // The parts were made by placement new in a raw block, so each is destroyed by hand before
        // the block is freed.
        FreeToOwnerHeap(m_parts);
    }
    FreeToOwnerHeap(m_materials);
    m_parts = nullptr;
    m_materials = nullptr;
    m_partCount = 0;
    m_materialCount = 0;
    m_image = kEmptyImage;
    m_imageSize = 0;
    m_fileCopy.Release();
    m_name.Assign("");
}

// Without copy the model keeps reading the caller's block, which must then outlive the loaded
// state; with copy the caller may free it on return. Whatever was loaded before is gone even when
// this load fails.
bool CHmdModel::Load(const void* image, uint32_t size, const char* fileName, bool copy)
{
    Release();
    const char* base = fileName != nullptr ? fileName : "";
    for (const char* p = base; *p != '\0'; ++p)
        if (*p == '/' || *p == '\\')
            base = p + 1;
    m_name.Assign(base);
    if (image == nullptr)
        return Fail("no image", -1);
    const uint8_t* bytes = static_cast<const uint8_t*>(image);
    if (size < hmd::kHeaderSize)
        return Fail("the header is past the image", -1);
    if (copy) {
        void* block = m_fileCopy.Allocate(size);
        if (block == nullptr)
            return Fail("no room for the copy of the image", -1);
        std::memcpy(block, image, size);
        bytes = static_cast<const uint8_t*>(block);
    }
    return Parse(bytes, size);
}

// Reports the problem, empties the model and returns false, so a check can end with "return
// Fail(...)". An index below 0 means the problem belongs to no single part.
bool CHmdModel::Fail(const char* what, int32_t index)
{
    if (index >= 0)
        std::fprintf(stderr, "hmd: %s: part %d: %s\n", m_name.Data(), index, what);
    else
        std::fprintf(stderr, "hmd: %s: %s\n", m_name.Data(), what);
    // Keep the name: the model stays empty but says which file it was.
    char name[16];
    // Taken before Release, which blanks the name.
    std::memcpy(name, m_nameStorage, sizeof name);
    Release();
    m_name.Assign(name);
    return false;
}

bool CHmdModel::Parse(const uint8_t* image, uint32_t size)
{
    if (image == nullptr)
        return Fail("no image", -1);
    if (size < hmd::kHeaderSize)
        return Fail("the header is past the image", -1);
    // Set before the checks, because they read through these two members.
    m_image = image;
    m_imageSize = size;
    if (!CheckMaterials() || !CheckParts())
        return false;

    uint32_t partCount = LoadLe32(image + hmd::kPartCountOffset);
    uint32_t partTable = LoadLe32(image + hmd::kPartTableOffset);
    // An image of no parts still loads: an array of one keeps "loaded"
    // apart from "empty".
    uint32_t slots = partCount > 0 ? partCount : 1;
    // The checks have bounded the count by the image size, so neither this product nor the cast to
    // int32_t below can overflow.
    void* block = AllocFromHeap(sizeof(CHmdPart) * slots, kHeapGameResource);
    if (block == nullptr)
        return Fail("no room for the parts", -1);
    m_parts = static_cast<CHmdPart*>(block);
    m_partCount = static_cast<int32_t>(partCount);
    for (uint32_t i = 0; i < partCount; ++i) {
        const uint8_t* record = image + partTable + i * hmd::kPartSize;
        // Offset 0 means that the part has no tree; it then gets the zero node as its root.
        uint32_t root = LoadLe32(record + hmd::kPartRoot);
        ::new (&m_parts[i]) CHmdPart(record, root != 0 ? image + root : nullptr);
    }
    return true;
}

bool CHmdModel::CheckMaterials()
{
    uint32_t count = LoadLe32(m_image + hmd::kMaterialCountOffset);
    uint32_t table = LoadLe32(m_image + hmd::kMaterialTableOffset);
    // The 64-bit product keeps a huge count from wrapping into a small size that would pass. It
    // also bounds count * 2 in the allocation below.
    if (!Fits(table, uint64_t{count} * hmd::kMaterialSize, m_imageSize))
        return Fail("the material table is past the image", -1);
    if (count > 0) {
        m_materials = static_cast<uint8_t*>(AllocFromHeap(count * 2, kHeapGameResource));
        if (m_materials == nullptr)
            return Fail("no room for the material attributes", -1);
    }
    m_materialCount = static_cast<int32_t>(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = m_image + table + i * hmd::kMaterialSize;
        uint32_t nameOffset = LoadLe32(entry);
        // The terminator must lie inside the image too, since MaterialAttributeFromName scans the
        // name up to it.
        if (nameOffset >= m_imageSize || std::memchr(m_image + nameOffset, '\0', m_imageSize - nameOffset) == nullptr)
            return Fail("a material name is past the image", -1);
        // Two bytes for each material: the attribute at i * 2 and the flags at i * 2 + 1, so
        // material 3 uses bytes 6 and 7.
        m_materials[i * 2] =
            static_cast<uint8_t>(MaterialAttributeFromName(reinterpret_cast<const char*>(m_image + nameOffset)));
        m_materials[i * 2 + 1] = entry[hmd::kMaterialFlagsByte];
    }
    return true;
}

bool CHmdModel::CheckParts()
{
    uint32_t count = LoadLe32(m_image + hmd::kPartCountOffset);
    uint32_t table = LoadLe32(m_image + hmd::kPartTableOffset);
    if (!Fits(table, uint64_t{count} * hmd::kPartSize, m_imageSize))
        return Fail("the part table is past the image", -1);
    for (uint32_t i = 0; i < count; ++i) {
        // The record can be read here because the whole table was checked above; CheckFaces relies
        // on the same check for its part's record.
        uint32_t root = LoadLe32(m_image + table + i * hmd::kPartSize + hmd::kPartRoot);
        if (root != 0 && !CheckTree(i, root))
            return false;
    }
    return true;
}

bool CHmdModel::CheckTree(uint32_t partIndex, uint32_t rootOffset)
{
    // Every node on the way from the root, so a link back into it is seen;
    // and a bound on all visits, so shared subtrees cannot make the walk
    // grow without end.
    uint32_t path[hmd::kMaxTreeDepth * hmd::kMaxSiblingChain];
    uint32_t visits = 0;
    return CheckNode(partIndex, rootOffset, 0, path, 0, &visits);
}

// Walks one sibling chain in a loop and goes into children by recursion, so the stack depth
// follows the tree depth only. Since pathLength is passed by value, entries written below a child
// are dropped on return, and path holds just the ancestors and the earlier siblings at each level.
bool CHmdModel::CheckNode(uint32_t partIndex, uint32_t nodeOffset, uint32_t depth, uint32_t* path, uint32_t pathLength,
                          uint32_t* visits)
{
    int32_t part = static_cast<int32_t>(partIndex);
    if (depth >= hmd::kMaxTreeDepth)
        return Fail("the node tree is too deep", part);
    uint32_t chainLength = 0;
    for (uint32_t offset = nodeOffset; offset != 0;
         offset = LoadLe32(m_image + offset + hmd::kNodeSibling), ++chainLength) {
        for (uint32_t i = 0; i < pathLength; ++i)
            if (path[i] == offset)
                return Fail("a child or sibling chain revisits a node", part);
        if (chainLength >= hmd::kMaxSiblingChain)
            return Fail("a sibling chain is too long", part);
        // Must come before anything is read from the node, including the sibling link that the
        // loop header loads next.
        if (!Fits(offset, hmd::kNodeHeaderSize, m_imageSize))
            return Fail("a node is past the image", part);
        // Nodes reached by several links are counted on each visit. An image of 800 bytes allows
        // 800 / 80 = 10 visits, and the eleventh fails.
        if (++*visits > m_imageSize / hmd::kNodeHeaderSize)
            return Fail("the node tree holds more nodes than the image", part);
        if (!CheckFaces(partIndex, offset))
            return false;
        // Stays inside the array: 32 levels of at most 64 siblings make 2048 entries, the size
        // CheckTree reserves.
        path[pathLength++] = offset;
        uint32_t child = LoadLe32(m_image + offset + hmd::kNodeChild);
        if (child != 0 && !CheckNode(partIndex, child, depth + 1, path, pathLength, visits))
            return false;
    }
    return true;
}

// Checks the faces that follow the node header and each vertex and normal they name, which is what
// lets GetVertex and GetNormal read without tests.
bool CHmdModel::CheckFaces(uint32_t partIndex, uint32_t nodeOffset)
{
    int32_t part = static_cast<int32_t>(partIndex);
    uint32_t faceCount = LoadLe16(m_image + nodeOffset + hmd::kNodeFaceCount);
    uint32_t faces = nodeOffset + hmd::kNodeHeaderSize;
    if (!Fits(faces, uint64_t{faceCount} * hmd::kFaceSize, m_imageSize))
        return Fail("a face is past the image", part);
    const uint8_t* record = m_image + LoadLe32(m_image + hmd::kPartTableOffset) + partIndex * hmd::kPartSize;
    uint32_t vertices = LoadLe32(record + hmd::kPartVertices);
    uint32_t normals = LoadLe32(record + hmd::kPartNormals);
    for (uint32_t f = 0; f < faceCount; ++f) {
        const uint8_t* face = m_image + faces + f * hmd::kFaceSize;
        for (uint32_t k = 0; k < 3; ++k) {
            // The top bit is not part of the index: a stored 0x8003 means vertex 3, which takes
            // bytes 48 to 63 of the part's vertices.
            uint32_t index = LoadLe16(face + 2 * k) & hmd::kFaceVertexIndexMask;
            // Computed in 64 bits, so a large table offset plus the index cannot wrap back into
            // the image.
            if (!Fits(vertices + uint64_t{index} * hmd::kVertexSize, hmd::kVertexSize, m_imageSize))
                return Fail("a vertex is past the image", part);
        }
        uint32_t normal = LoadLe16(face + hmd::kFaceNormal);
        if (!Fits(normals + uint64_t{normal} * hmd::kNormalSize, hmd::kNormalSize, m_imageSize))
            return Fail("a normal is past the image", part);
    }
    return true;
}

// Never null: a bad index or an empty model gives the shared empty part.
const CHmdPart* CHmdModel::GetPart(int32_t index) const
{
    if (m_parts == nullptr || index < 0 || index >= m_partCount)
        return &EmptyPart();
    return &m_parts[index];
}

// The node must come from this model, as its link is an offset into this model's image. Offset 0
// ends the walk with null.
const uint8_t* CHmdModel::GetChild(const uint8_t* node) const
{
    uint32_t offset = LoadLe32(node + hmd::kNodeChild);
    return offset != 0 ? m_image + offset : nullptr;
}

const uint8_t* CHmdModel::GetSibling(const uint8_t* node) const
{
    uint32_t offset = LoadLe32(node + hmd::kNodeSibling);
    return offset != 0 ? m_image + offset : nullptr;
}

// The index must come from one of the part's faces with the top bit masked off; only those were
// range-checked at load.
Vector4 CHmdModel::GetVertex(const CHmdPart& part, uint32_t index) const
{
    uint32_t table = LoadLe32(part.GetRecord() + hmd::kPartVertices);
    return HmdLoadVector(m_image + table + index * hmd::kVertexSize);
}

Vector4 CHmdModel::GetNormal(const CHmdPart& part, uint32_t index) const
{
    uint32_t table = LoadLe32(part.GetRecord() + hmd::kPartNormals);
    return HmdLoadVector(m_image + table + index * hmd::kNormalSize);
}

// The caller owns the result, which is null when there is no room or the model is empty.
CHmdModelData* CHmdModel::CreateModelData()
{
    CHmdModelData* data = NewInHeap<CHmdModelData>(kHeapGameResource);
    if (data != nullptr && !data->Init(this)) {
        DeleteInHeap(data);
        return nullptr;
    }
    return data;
}

void CHitModelData::GetName(char* out, int32_t capacity) const { CString(out, capacity).Assign("unknown model"); }

// Joins the parts' boxes, starting from an inverted box so that the first one accepted sets both
// corners. Without parts everything is put at the origin.
void CHitModelData::ComputeBox()
{
    int32_t count = GetPartCount();
    if (count <= 0) {
        boxMin = boxMax = boxCentre = HitVec(0, 0, 0);
        return;
    }
    constexpr float kFar = 3.4028235e38f;
    boxMin = HitVec(kFar, kFar, kFar);
    boxMax = HitVec(-kFar, -kFar, -kFar);
    for (int32_t i = 0; i < count; ++i) {
        const CHitPartRef* ref = GetBoundsPartRef(i);
        if (ref == nullptr)
            continue;
        Vector4 min = ref->GetMin();
        Vector4 max = ref->GetMax();
        // Skips boxes with no width in x, such as the all-zero box of a part without a tree, which
        // would otherwise pull the origin in. Written as a negation so that a NaN is skipped as
        // well.
        if (!(min.x < max.x))
            continue;
        boxMin = HitMin(boxMin, min);
        boxMax = HitMax(boxMax, max);
    }
    boxCentre = HitAdd(boxMin, HitScale(HitSub(boxMax, boxMin), 0.5f));
}

// Puts a cube around each part's sphere, joins the cubes and takes the sphere through the corners
// of the result. It encloses the parts but is not the tightest: a single part of radius 1 gives
// the square root of 3, about 1.73.
void CHitModelData::ComputeSphere()
{
    int32_t count = GetPartCount();
    if (count <= 0) {
        sphereCentre = HitVec(0, 0, 0);
        sphereRadius = 0.0f;
        return;
    }
    constexpr float kFar = 3.4028235e38f;
    Vector4 min = HitVec(kFar, kFar, kFar);
    Vector4 max = HitVec(-kFar, -kFar, -kFar);
    for (int32_t i = 0; i < count; ++i) {
        const CHitPartRef* ref = GetBoundsPartRef(i);
        if (ref == nullptr)
            continue;
        Vector4 centre = ref->GetCentre();
        float radius = ref->GetRadius();
        Vector4 r{radius, radius, radius, 0.0f};
        min = HitMin(min, HitSub(centre, r));
        max = HitMax(max, HitAdd(centre, r));
    }
    sphereCentre = HitAdd(min, HitScale(HitSub(max, min), 0.5f));
    sphereRadius = HitLength(HitSub(min, sphereCentre));
}

CHmdModelData::~CHmdModelData() { DropRefs(); }

// Destroys the references but only forgets the model, which this object does not own.
void CHmdModelData::DropRefs()
{
    if (m_refs != nullptr) {
        for (int32_t i = 0; i < m_count; ++i)
            m_refs[i].~CHmdPartRef();
        FreeToOwnerHeap(m_refs);
    }
    m_refs = nullptr;
    m_count = 0;
    m_model = nullptr;
}

// Keeps a plain pointer to the model, so the model must outlive this object and stay loaded. A
// loaded model without parts is accepted and gets a zero box and sphere.
bool CHmdModelData::Init(const CHmdModel* model)
{
    DropRefs();
    if (model == nullptr || model->IsEmpty())
        return false;
    int32_t count = model->GetPartCount();
    if (count > 0) {
        void* block = AllocFromHeap(sizeof(CHmdPartRef) * static_cast<size_t>(count), kHeapGameResource);
        if (block == nullptr)
            return false;
        m_refs = static_cast<CHmdPartRef*>(block);
        for (int32_t i = 0; i < count; ++i)
            ::new (&m_refs[i]) CHmdPartRef(model->GetPart(i));
    }
    // The count is set before the bounds are computed, because GetPartRef answers null for every
    // index while it is 0.
    m_model = model;
    m_count = count;
    ComputeBox();
    ComputeSphere();
    return true;
}

const CHitPartRef* CHmdModelData::GetPartRef(int32_t index) const
{
    if (index < 0 || index >= m_count)
        return nullptr;
    return &m_refs[index];
}

void CHmdModelData::GetName(char* out, int32_t capacity) const
{
    CString(out, capacity).Assign(m_model != nullptr ? m_model->GetName() : "");
}
