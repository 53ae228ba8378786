/*
 * Lays a model out as one binary image and also makes models, from OBJ files or from four corners.
 * WriteHmd checks the whole model first, then appends header, material table, names, part table
 * and the data of each part to a growing Image. Blocks refer to each other by offsets from the
 * start of the image, filled in once the target's place is known. TreeWriter adds a tree of
 * bounding volumes for each part that has faces, with the faces themselves in its leaves.
 */
#include "hmd/HmdWriter.h"

#include "foundation/util/LittleEndian.h"
#include "resource/HmdFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <tiny_obj_loader.h>

namespace hmdtool {
namespace {

// Starts inside out, so the first point added becomes both min and max. It is meaningful only
// after at least one Add, which holds because no tree node is written for an empty face list.
struct Box
{
    Vec3 min{3.4e38f, 3.4e38f, 3.4e38f};
    Vec3 max{-3.4e38f, -3.4e38f, -3.4e38f};
    void Add(const Vec3& p)
    {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
};

// Places are kept as offsets, not pointers, since growing the vector can move its storage. The
// store methods only overwrite room already reserved and never extend the image.
class Image
{
public:
    uint32_t Size() const { return static_cast<uint32_t>(m_bytes.size()); }
    // Rounds the end up to the alignment and grows the image with zeros, padding included: at size
    // 37 the next 16-aligned block starts at 48. A field that is never stored therefore reads as
    // 0.
    uint32_t Reserve(uint32_t size, uint32_t align = 16)
    {
        uint32_t at = (Size() + align - 1) / align * align;
        m_bytes.resize(at + size, 0);
        return at;
    }
    void U16(uint32_t at, uint16_t v) { StoreLe16(&m_bytes[at], v); }
    void U32(uint32_t at, uint32_t v) { StoreLe32(&m_bytes[at], v); }
    void F32(uint32_t at, float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        StoreLe32(&m_bytes[at], bits);
    }
    void Vec(uint32_t at, const Vec3& v, float w)
    {
        F32(at, v.x);
        F32(at + 4, v.y);
        F32(at + 8, v.z);
        F32(at + 12, w);
    }
    // The pointer holds only until the next Reserve.
    uint8_t* At(uint32_t at) { return &m_bytes[at]; }
    std::vector<uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

Vec3 Sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The order of the vertices decides the side: (0,0,0), (0,0,1), (1,0,1) gives (0,1,0). A face
// without area keeps a zero normal, as there is no length to divide by.
Vec3 FaceNormal(const Part& part, const Face& face)
{
    Vec3 n = Cross(Sub(part.vertices[face.v[1]], part.vertices[face.v[0]]),
                   Sub(part.vertices[face.v[2]], part.vertices[face.v[0]]));
    float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (length > 0.0f)
        n = {n.x / length, n.y / length, n.z / length};
    return n;
}

// Writes a binary tree depth first: a node, then its whole first half, then its second. It keeps
// references to the image and the part, so both must outlive it.
class TreeWriter
{
public:
    TreeWriter(Image& image, const Part& part, uint32_t leafFaces) : m_image(image), m_part(part), m_leaf(leafFaces) {}

    // Writes the node for faces and answers its offset.
    uint32_t Write(std::vector<uint32_t> faces, uint32_t depth)
    {
        Box box;
        for (uint32_t f : faces)
            for (uint16_t v : m_part.faces[f].v)
                box.Add(m_part.vertices[v]);
        // The centre is the middle of the box, but the radii reach to the farthest vertex, not to
        // the box corner. The horizontal one leaves out y: a farthest vertex at (3, 4, 0) from the
        // centre gives 5 and 3.
        Vec3 centre{(box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f, (box.min.z + box.max.z) * 0.5f};
        float radius = 0.0f, horizontal = 0.0f;
        for (uint32_t f : faces)
            for (uint16_t v : m_part.faces[f].v) {
                Vec3 d = Sub(m_part.vertices[v], centre);
                radius = std::max(radius, std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
                horizontal = std::max(horizontal, std::sqrt(d.x * d.x + d.z * d.z));
            }
        bool leaf = faces.size() <= m_leaf || depth + 1 >= hmd::kMaxTreeDepth || faces.size() > 0xFFFF * 2;
        // An inner node stores a face count of 0 and reserves only its header; a leaf has its
        // faces directly behind the header. A leaf made at the depth limit can hold more than
        // m_leaf faces.
        uint32_t faceCount = leaf ? static_cast<uint32_t>(faces.size()) : 0;
        uint32_t node = m_image.Reserve(hmd::kNodeHeaderSize + faceCount * hmd::kFaceSize);
        m_image.U16(node + hmd::kNodeFaceCount, static_cast<uint16_t>(faceCount));
        m_image.Vec(node + hmd::kNodeBoxMin, box.min, 1.0f);
        m_image.Vec(node + hmd::kNodeBoxMax, box.max, 1.0f);
        m_image.Vec(node + hmd::kNodeCentre, centre, 1.0f);
        m_image.F32(node + hmd::kNodeRadius, radius);
        m_image.F32(node + hmd::kNodeHorizontalRadius, horizontal);
        if (leaf) {
            for (uint32_t i = 0; i < faceCount; ++i) {
                const Face& face = m_part.faces[faces[i]];
                uint32_t at = node + hmd::kNodeHeaderSize + i * hmd::kFaceSize;
                for (uint32_t k = 0; k < 3; ++k)
                    m_image.U16(at + 2 * k, face.v[k]);
                // Normals are stored in the part's own face order, so the face's original index
                // finds its normal even after the sorting has moved the face.
                m_image.U16(at + hmd::kFaceNormal, static_cast<uint16_t>(faces[i]));
                *m_image.At(at + hmd::kFaceMaterial) = static_cast<uint8_t>(face.material);
            }
            return node;
        }
        Vec3 extent = Sub(box.max, box.min);
        // Splits along the longest side of the box. On a tie x wins over both others and z wins
        // over y.
        int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.z >= extent.y ? 2 : 1);
        auto key = [&](uint32_t f) {
            float sum = 0.0f;
            for (uint16_t v : m_part.faces[f].v) {
                const Vec3& p = m_part.vertices[v];
                sum += axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
            }
            // The sum is three times the centroid's coordinate, which sorts the same way without
            // dividing.
            return sum;
        };
        std::sort(faces.begin(), faces.end(), [&](uint32_t a, uint32_t b) { return key(a) < key(b); });
        // Halving by count and not by position leaves neither side empty, even when all keys are
        // equal: 5 faces become 2 and 3. Each level is thus smaller than the one above.
        size_t half = faces.size() / 2;
        uint32_t first = Write(std::vector<uint32_t>(faces.begin(), faces.begin() + half), depth + 1);
        uint32_t second = Write(std::vector<uint32_t>(faces.begin() + half, faces.end()), depth + 1);
        m_image.U32(node + hmd::kNodeChild, first);
        // The parent names only its first child, and that child names the second. The sibling
        // field of the root and of each second child stays 0.
        m_image.U32(first + hmd::kNodeSibling, second);
        return node;
    }

private:
    Image& m_image;
    const Part& m_part;
    uint32_t m_leaf;
};

}  // namespace

// Returns an empty vector and sets error when the model cannot be stored; on success error is left
// alone.
std::vector<uint8_t> WriteHmd(const Model& model, std::string* error, uint32_t leafFaces)
{
    // These checks must precede the layout, because the code below indexes vertices unchecked and
    // narrows face counts and face indices to 16 bits.
    for (const Part& part : model.parts) {
        if (part.vertices.size() > hmd::kFaceVertexIndexMask + 1u || part.faces.size() > 0xFFFFu) {
            *error = "a part has more vertices or faces than the format holds";
            return {};
        }
        for (const Face& face : part.faces)
            for (uint16_t v : face.v)
                if (v >= part.vertices.size()) {
                    *error = "a face names a vertex the part does not have";
                    return {};
                }
    }
    Image image;
    // Reserved first so that the header lies at offset 0 and its field constants serve directly as
    // image offsets.
    image.Reserve(hmd::kHeaderSize);
    uint32_t materialCount = static_cast<uint32_t>(model.materials.size());
    uint32_t partCount = static_cast<uint32_t>(model.parts.size());
    image.U32(hmd::kMaterialCountOffset, materialCount);
    image.U32(hmd::kPartCountOffset, partCount);
    uint32_t materials = image.Reserve(materialCount * hmd::kMaterialSize);
    image.U32(hmd::kMaterialTableOffset, materials);
    for (uint32_t i = 0; i < materialCount; ++i) {
        const Material& material = model.materials[i];
        uint32_t cursor = image.Size();
        uint32_t at = cursor;
        // The flags have no field of their own: they are bits 8 to 15 of the name's offset, so the
        // name is moved to a place whose offset carries them. From 0x0450, flags 0x08 move it to
        // 0x0800. Flags 0x00 would give 0x0000, which is behind the cursor, so it goes to 0x10000.
        // Flags 0x04 leave it where it is.
        if (((at >> 8) & 0xFF) != material.flags) {
            at = (cursor & ~0xFFFFu) | (uint32_t{material.flags} << 8);
            if (at < cursor)
                at += 0x10000;
        }
        // An alignment of 1 makes the room begin exactly at the cursor, covering the gap and the
        // name with its closing zero.
        image.Reserve(at - cursor + static_cast<uint32_t>(material.name.size()) + 1, 1);
        std::memcpy(image.At(at), material.name.c_str(), material.name.size() + 1);
        image.U32(materials + i * hmd::kMaterialSize, at);
    }
    // The whole table is reserved before any part's data, so the records stay next to each other
    // and can be found by index.
    uint32_t parts = image.Reserve(partCount * hmd::kPartSize);
    image.U32(hmd::kPartTableOffset, parts);
    for (uint32_t p = 0; p < partCount; ++p) {
        const Part& part = model.parts[p];
        uint32_t record = parts + p * hmd::kPartSize;
        image.Vec(record + hmd::kPartPosition, part.position, 1.0f);
        image.U16(record + hmd::kPartId, static_cast<uint16_t>(part.id));
        uint32_t vertices = image.Reserve(static_cast<uint32_t>(part.vertices.size()) * hmd::kVertexSize);
        for (size_t v = 0; v < part.vertices.size(); ++v)
            image.Vec(vertices + static_cast<uint32_t>(v) * hmd::kVertexSize, part.vertices[v], 1.0f);
        // One normal a face, at the face's own index.
        uint32_t normals = image.Reserve(static_cast<uint32_t>(part.faces.size()) * hmd::kNormalSize);
        for (size_t f = 0; f < part.faces.size(); ++f)
            image.Vec(normals + static_cast<uint32_t>(f) * hmd::kNormalSize, FaceNormal(part, part.faces[f]), 0.0f);
        image.U32(record + hmd::kPartVertices, vertices);
        image.U32(record + hmd::kPartNormals, normals);
        // A part without faces gets no tree and its root offset stays 0.
        if (!part.faces.empty()) {
            std::vector<uint32_t> faces(part.faces.size());
            for (uint32_t f = 0; f < faces.size(); ++f)
                faces[f] = f;
            // A leaf size of 0 counts as 1; otherwise a single face would still be split and leave
            // an empty half.
            uint32_t root = TreeWriter(image, part, leafFaces == 0 ? 1 : leafFaces).Write(std::move(faces), 0);
            image.U32(record + hmd::kPartRoot, root);
        }
    }
    return image.Take();
}

// The model is replaced only once the file has parsed. A failure after that returns false with the
// model partly filled, so it should be used only on true.
bool ReadObj(const std::string& path, Model* model, std::string* error)
{
    tinyobj::ObjReader reader;
    tinyobj::ObjReaderConfig config;
    // The face loop below reads the indices in threes and depends on this.
    config.triangulate = true;
    if (!reader.ParseFromFile(path, config)) {
        *error = reader.Error().empty() ? "cannot read " + path : reader.Error();
        return false;
    }
    *model = Model{};
    for (const tinyobj::material_t& source : reader.GetMaterials()) {
        Material material;
        material.name = source.name;
        // A "flags" entry of the material file is not a standard one, so the parser keeps it as
        // text. Base 0 accepts both "8" and "0x8", and only the low 8 bits are kept.
        auto flags = source.unknown_parameter.find("flags");
        if (flags != source.unknown_parameter.end())
            material.flags = static_cast<uint8_t>(std::strtoul(flags->second.c_str(), nullptr, 0));
        model->materials.push_back(material);
    }
    // Faces hold their material as int8_t, with -1 for none, so the indices must stay in its
    // positive range.
    if (model->materials.size() > 127) {
        *error = "more than 127 materials";
        return false;
    }
    const tinyobj::attrib_t& attrib = reader.GetAttrib();
    int16_t id = 0;
    for (const tinyobj::shape_t& shape : reader.GetShapes()) {
        Part part;
        part.id = id++;
        // OBJ files number vertices through the whole file, while a part numbers its own from 0 in
        // order of first use. Faces 10 11 12 and 12 11 13 become 0 1 2 and 2 1 3. The table is new
        // for each shape, so a vertex used by two shapes is copied into both parts.
        std::vector<int> remap(attrib.vertices.size() / 3, -1);
        const std::vector<tinyobj::index_t>& indices = shape.mesh.indices;
        for (size_t f = 0; f * 3 + 2 < indices.size(); ++f) {
            Face face;
            for (int k = 0; k < 3; ++k) {
                int v = indices[f * 3 + k].vertex_index;
                if (v < 0 || static_cast<size_t>(v) >= remap.size()) {
                    *error = "a face names a vertex the file does not have";
                    return false;
                }
                if (remap[v] < 0) {
                    remap[v] = static_cast<int>(part.vertices.size());
                    part.vertices.push_back(
                        {attrib.vertices[3 * v], attrib.vertices[3 * v + 1], attrib.vertices[3 * v + 2]});
                }
                face.v[k] = static_cast<uint16_t>(remap[v]);
            }
            int material = f < shape.mesh.material_ids.size() ? shape.mesh.material_ids[f] : -1;
            face.material = static_cast<int8_t>(material >= 0 ? material : -1);
            part.faces.push_back(face);
        }
        model->parts.push_back(std::move(part));
    }
    return true;
}

// The corners go round in the order that makes both normals point to +y.
Part MakeGroundPart(int16_t id, float centreX, float centreZ, float half, float y, int8_t material)
{
    return MakeQuadPart(id, {centreX - half, y, centreZ - half}, {centreX - half, y, centreZ + half},
                        {centreX + half, y, centreZ + half}, {centreX + half, y, centreZ - half}, material);
}

// The corners must follow each other round the edge, as the quad is cut along the line from a to
// c; the order of a, b and c sets the side it faces.
Part MakeQuadPart(int16_t id, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, int8_t material)
{
    Part part;
    part.id = id;
    // The middle of a and c is the centre when the quad is a parallelogram: (0,0,0) and (0,2,10)
    // give (0,1,5). The vertices stay as given and are not made relative to it.
    part.position = {(a.x + c.x) * 0.5f, (a.y + c.y) * 0.5f, (a.z + c.z) * 0.5f};
    part.vertices = {a, b, c, d};
    part.faces.push_back(Face{{0, 1, 2}, material});
    part.faces.push_back(Face{{0, 2, 3}, material});
    return part;
}

}  // namespace hmdtool
