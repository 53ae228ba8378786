/*
 * Lays out a FlverModelDesc as one byte image and encodes vertices into the chosen formats.
 * WriteFlver appends the header, the fixed-size tables, then strings and sub-tables, and last the
 * block of vertex and index data, filling in offsets as the parts find their place.
 * MakeFlverLayout and EncodeFlverVertices both take their stride from Place, so a material's
 * layout and a mesh's bytes agree when built from the same format. Vertices have to be encoded
 * before WriteFlver is called, since it copies them as they are.
 */
#include "flver/FlverWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Positions are handed out as offsets, not pointers, because the vector may move whenever it
// grows. U8 to Vec overwrite bytes that exist already, so space must be reserved first; multi-byte
// values go low byte first.
class ImageBuilder
{
public:
    std::vector<uint8_t> bytes;

    uint32_t Size() const { return uint32_t(bytes.size()); }
    void Align(uint32_t alignment)
    {
        while (bytes.size() % alignment != 0)
            bytes.push_back(0);
    }
    // Reserved bytes are zero, so a field that is not written afterwards reads as 0. With count 0
    // the result is simply the current end.
    uint32_t Reserve(uint32_t count)
    {
        uint32_t at = Size();
        bytes.resize(bytes.size() + count, 0);
        return at;
    }
    void U8(uint32_t at, uint8_t value) { bytes[at] = value; }
    void U16(uint32_t at, uint16_t value)
    {
        bytes[at] = uint8_t(value);
        bytes[at + 1] = uint8_t(value >> 8);
    }
    void U32(uint32_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = uint8_t(value >> (8 * i));
    }
    void F32(uint32_t at, float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        U32(at, bits);
    }
    void Vec(uint32_t at, const std::array<float, 3>& v)
    {
        for (int i = 0; i < 3; ++i)
            F32(at + 4 * i, v[i]);
    }
    // An empty name is written absent, as offset 0.
    uint32_t String(const std::string& text)
    {
        // Offset 0 lies in the header, so no stored string can have it.
        if (text.empty())
            return 0;
        uint32_t at = Size();
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
        // Lets the tables reserved after a string begin on a multiple of 4: "root" takes 5 bytes
        // with its terminator and is padded to 8.
        Align(4);
        return at;
    }
    uint32_t Blob(const uint8_t* data, size_t size, uint32_t alignment)
    {
        Align(alignment);
        uint32_t at = Size();
        bytes.insert(bytes.end(), data, data + size);
        return at;
    }
};

constexpr uint32_t kHeader = 128, kDummy = 64, kMaterial = 32, kBone = 128, kMesh = 100;

}  // namespace

// Reserves the header and four tables, fills them while strings and sub-tables are appended
// behind, then lays out the vertex and index data. map, when given, is cleared and receives the
// offsets of the parts; its per-material, per-bone and per-mesh lists get one entry for each
// element, in order.
std::vector<uint8_t> WriteFlver(const FlverModelDesc& model, FlverImageMap* map)
{
    FlverImageMap local;
    FlverImageMap& m = map != nullptr ? *map : local;
    m = {};
    ImageBuilder out;
    out.Reserve(kHeader);
    std::memcpy(out.bytes.data(),
                "FLVER\0L\0"
                "00010",
                12);
    out.U32(0x14, uint32_t(model.dummies.size()));
    out.U32(0x18, uint32_t(model.materials.size()));
    out.U32(0x1C, uint32_t(model.bones.size()));
    out.U32(0x20, uint32_t(model.meshes.size()));
    out.Vec(0x28, model.boxMin);
    out.Vec(0x34, model.boxMax);
    out.U8(0x5D, model.chunked ? 1 : 0);

    // The header gets only counts for these four tables, so their order and adjacency are fixed.
    // One dummy, one material and one bone put them at 128, 192, 224 and 352.
    uint32_t dummies = out.Reserve(kDummy * uint32_t(model.dummies.size()));
    m.materials = out.Reserve(kMaterial * uint32_t(model.materials.size()));
    m.bones = out.Reserve(kBone * uint32_t(model.bones.size()));
    m.meshes = out.Reserve(kMesh * uint32_t(model.meshes.size()));

    for (size_t i = 0; i < model.dummies.size(); ++i) {
        const FlverDummy& d = model.dummies[i];
        uint32_t at = dummies + kDummy * uint32_t(i);
        out.Vec(at, d.position);
        out.U32(at + 0x0C, d.attribute);
        out.Vec(at + 0x10, d.forward);
        out.U16(at + 0x1C, uint16_t(d.reference));
        // Signed indices keep their bits: -1 is written as 0xFFFF.
        out.U16(at + 0x1E, uint16_t(d.bone));
        out.Vec(at + 0x20, d.up);
        out.U16(at + 0x2C, uint16_t(d.parentBone));
        out.U8(at + 0x2E, d.useParent);
    }

    for (size_t i = 0; i < model.materials.size(); ++i) {
        const FlverMaterial& material = model.materials[i];
        uint32_t at = m.materials + kMaterial * uint32_t(i);
        out.U32(at, out.String(material.name));
        out.U32(at + 4, out.String(material.definition));
        if (material.textureTable) {
            uint32_t table = out.Reserve(16 + 16 * uint32_t(material.textures.size()));
            // rawTextureCount, when not negative, replaces the stored count but not the number of
            // entries written.
            int count = material.rawTextureCount >= 0 ? material.rawTextureCount : int(material.textures.size());
            out.U8(table, uint8_t(count));
            out.U32(at + 8, table);
            for (size_t t = 0; t < material.textures.size(); ++t) {
                uint32_t path = out.String(material.textures[t].path);
                uint32_t type = out.String(material.textures[t].type);
                out.U32(table + 16 + 16 * uint32_t(t), path);
                out.U32(table + 20 + 16 * uint32_t(t), type);
            }
        }
        if (!material.layouts.empty()) {
            // A chain of offsets: the material points to a count and a list, the list to one
            // record per layout. Each record has a 16-byte head and 20 bytes a member, so three
            // members take 76 bytes.
            uint32_t table = out.Reserve(8);
            uint32_t list = out.Reserve(4 * uint32_t(material.layouts.size()));
            out.U32(table, uint32_t(material.layouts.size()));
            out.U32(table + 4, list);
            out.U32(at + 0x14, table);
            m.materialLayoutLists.push_back(list);
            for (size_t l = 0; l < material.layouts.size(); ++l) {
                const FlverLayout& layout = material.layouts[l];
                uint32_t record = out.Reserve(16 + 20 * uint32_t(layout.members.size()));
                out.U16(record, uint16_t(layout.members.size()));
                out.U16(record + 2, uint16_t(layout.stride));
                for (size_t k = 0; k < layout.members.size(); ++k) {
                    out.U32(record + 16 + 20 * uint32_t(k) + 8, layout.members[k].type);
                    out.U32(record + 16 + 20 * uint32_t(k) + 12, layout.members[k].semantic);
                }
                out.U32(list + 4 * uint32_t(l), record);
            }
        } else {
            m.materialLayoutLists.push_back(0);
        }
    }

    for (size_t i = 0; i < model.bones.size(); ++i) {
        const FlverBone& bone = model.bones[i];
        uint32_t at = m.bones + kBone * uint32_t(i);
        out.Vec(at, bone.translation);
        uint32_t name = out.String(bone.name);
        out.U32(at + 0x0C, name);
        m.boneNames.push_back(name);
        out.Vec(at + 0x10, bone.rotation);
        out.U16(at + 0x1C, uint16_t(bone.parent));
        out.U16(at + 0x1E, uint16_t(bone.child));
        out.Vec(at + 0x20, bone.scale);
        out.U16(at + 0x2C, uint16_t(bone.sibling));
        out.Vec(at + 0x30, bone.boxMin);
        out.Vec(at + 0x40, bone.boxMax);
    }

    // Tables first, then the data block, whose offsets the tables need: the
    // data offsets are patched once the block is laid out.
    struct Pending
    {
        // 0 stands for a mesh without a buffer table; the second pass then writes no chunks for
        // it.
        uint32_t chunkRecords = 0;
    };
    std::vector<Pending> pending(model.meshes.size());
    for (size_t i = 0; i < model.meshes.size(); ++i) {
        const FlverMesh& mesh = model.meshes[i];
        uint32_t at = m.meshes + kMesh * uint32_t(i);
        out.U8(at, mesh.kind);
        out.U8(at + 1, mesh.material);
        out.U8(at + 2, mesh.cull);
        out.U8(at + 3, mesh.primitive);
        out.U32(at + 4, uint32_t(mesh.indices.size()));
        out.U32(at + 8, mesh.vertexCount);
        out.U16(at + 0x0C, uint16_t(mesh.bone));
        // All 28 slots are written, unused ones as 0xFFFF; palette entries beyond 28 are left out.
        for (int n = 0; n < 28; ++n)
            out.U16(at + 0x0E + 2 * n, n < int(mesh.palette.size()) ? uint16_t(mesh.palette[n]) : 0xFFFF);
        out.U8(at + 0x47, uint8_t(mesh.paletteInUse >= 0 ? mesh.paletteInUse : int(mesh.palette.size())));
        if (mesh.bufferTable) {
            // A mesh without chunks still gets one record, which the second pass makes cover the
            // whole mesh.
            size_t chunks = std::max<size_t>(mesh.chunks.size(), 1);
            uint32_t table = out.Reserve(8);
            pending[i].chunkRecords = out.Reserve(16 * uint32_t(chunks));
            out.U32(table, uint32_t(chunks));
            out.U32(table + 4, pending[i].chunkRecords);
            out.U32(pending[i].chunkRecords, mesh.layoutIndex);
            out.U32(at + 0x58, table);
        }
        m.meshChunks.push_back(pending[i].chunkRecords);
        if (!mesh.decode.empty()) {
            uint32_t table = out.Reserve(8);
            uint32_t entries = out.Reserve(48 * uint32_t(mesh.decode.size()));
            out.U32(table, uint32_t(mesh.decode.size()));
            out.U32(table + 4, entries);
            for (size_t e = 0; e < mesh.decode.size(); ++e) {
                out.U32(entries + 48 * uint32_t(e), mesh.decode[e].flags);
                out.Vec(entries + 48 * uint32_t(e) + 0x10, mesh.decode[e].scale);
                out.Vec(entries + 48 * uint32_t(e) + 0x20, mesh.decode[e].offset);
            }
            out.U32(at + 0x5C, table);
        }
    }

    out.Align(16);
    // Offsets of vertex and index data are stored relative to this point: data at 1040 with the
    // block at 1024 is written as 16.
    m.dataBlock = out.Size();
    out.U32(0x0C, m.dataBlock);
    for (size_t i = 0; i < model.meshes.size(); ++i) {
        const FlverMesh& mesh = model.meshes[i];
        uint32_t at = m.meshes + kMesh * uint32_t(i);
        uint32_t vertexOffset = 0, indexOffset = 0;
        if (!mesh.vertices.empty()) {
            vertexOffset = out.Blob(mesh.vertices.data(), mesh.vertices.size(), 16) - m.dataBlock;
            out.U32(at + 0x50, uint32_t(mesh.vertices.size()));
            out.U32(at + 0x54, vertexOffset);
        }
        if (!mesh.indices.empty()) {
            std::vector<uint8_t> raw;
            for (uint16_t index : mesh.indices) {
                raw.push_back(uint8_t(index));
                raw.push_back(uint8_t(index >> 8));
            }
            indexOffset = out.Blob(raw.data(), raw.size(), 16) - m.dataBlock;
            out.U32(at + 0x48, uint32_t(raw.size()));
            out.U32(at + 0x4C, indexOffset);
        }
        // The map, unlike the image, gets absolute offsets; for a mesh without vertices or indices
        // that is the start of the block.
        m.meshVertexData.push_back(m.dataBlock + vertexOffset);
        m.meshIndexData.push_back(m.dataBlock + indexOffset);
        if (pending[i].chunkRecords == 0)
            continue;
        bool indexed = !mesh.indices.empty();
        std::vector<FlverChunk> chunks = mesh.chunks;
        if (chunks.empty())
            chunks.push_back({0, indexed ? uint32_t(mesh.indices.size()) : uint32_t(mesh.vertices.size())});
        for (size_t c = 0; c < chunks.size(); ++c) {
            uint32_t record = pending[i].chunkRecords + 16 * uint32_t(c);
            // Chunks of an indexed mesh count indices and are doubled to bytes here; those of an
            // unindexed mesh are in bytes already. An indexed {18, 18} becomes offset 36 into the
            // indices and length 36.
            out.U32(record + 4, indexed ? chunks[c].count * 2 : chunks[c].count);
            out.U32(record + 8, indexed ? indexOffset + chunks[c].start * 2 : vertexOffset + chunks[c].start);
        }
    }
    out.Align(16);
    out.U32(0x10, out.Size() - m.dataBlock);
    return out.bytes;
}

namespace {

// How one vertex component is stored; elementSize is also its alignment, and 0 elements means the
// component is absent.
struct Component
{
    int elementSize;
    int elements;
};

Component WeightsOf(FlverWeights w)
{
    return w == FlverWeights::None ? Component{0, 0} : Component{w == FlverWeights::Byte ? 1 : 4, 8};
}
Component TextureOf(FlverTexCoord t)
{
    switch (t) {
    case FlverTexCoord::Float:
        return {4, 2};
    case FlverTexCoord::Short:
        return {2, 2};
    case FlverTexCoord::Byte:
        return {1, 2};
    default:
        return {0, 0};
    }
}
Component ColourOf(FlverColour c)
{
    // A colour is one element of 4 or 2 bytes, so it is aligned as a whole.
    return c == FlverColour::None ? Component{0, 0} : c == FlverColour::Rgba8888 ? Component{4, 1} : Component{2, 1};
}
Component NormalOf(FlverNormal n)
{
    switch (n) {
    case FlverNormal::Float:
        return {4, 3};
    case FlverNormal::Short:
        return {2, 3};
    case FlverNormal::Byte:
        return {1, 3};
    default:
        return {0, 0};
    }
}
Component PositionOf(FlverPosition p)
{
    return p == FlverPosition::Float ? Component{4, 3} : p == FlverPosition::Short ? Component{2, 3} : Component{1, 3};
}

// Byte offsets of the five components (−1 when absent) and the stride.
struct Placement
{
    int offset[5];
    int stride;
};

// The components lie in the fixed order weights, texture, colour, normal, position, each aligned
// to its element size. Byte normals with float positions put the normal at 0 and the position at 4
// and give a stride of 16.
Placement Place(const FlverVertexFormat& f)
{
    Component parts[5] = {WeightsOf(f.weights), TextureOf(f.texture), ColourOf(f.colour), NormalOf(f.normal),
                          PositionOf(f.position)};
    Placement p{{-1, -1, -1, -1, -1}, 0};
    int cursor = 0, largest = 1;
    for (int i = 0; i < 5; ++i) {
        if (parts[i].elements == 0)
            continue;
        cursor = (cursor + parts[i].elementSize - 1) / parts[i].elementSize * parts[i].elementSize;
        p.offset[i] = cursor;
        cursor += parts[i].elementSize * parts[i].elements;
        largest = std::max(largest, parts[i].elementSize);
    }
    // Rounded up to the largest element so that the next vertex is aligned like the first.
    p.stride = (cursor + largest - 1) / largest * largest;
    return p;
}

// Rounds first and clamps afterwards: 2.0 at scale 128 is 256 and is held at 255 when that is
// high. The negated test also sends NaN to low, which would otherwise reach the integer cast.
int32_t Fixed(float value, float scale, int32_t low, int32_t high)
{
    float scaled = std::round(value * scale);
    if (!(scaled >= float(low)))
        return low;
    if (scaled > float(high))
        return high;
    return int32_t(scaled);
}

// out must already reach at + size; nothing grows here.
void Put(std::vector<uint8_t>& out, size_t at, const void* data, size_t size)
{
    std::memcpy(out.data() + at, data, size);
}

}  // namespace

// Members are listed as position, weights, normal, texture, colour, which is not the order of the
// bytes in a vertex; that comes from Place. A component set to None has no member.
FlverLayout MakeFlverLayout(const FlverVertexFormat& f)
{
    FlverLayout layout;
    switch (f.position) {
    case FlverPosition::Float:
        layout.members.push_back({0x02, 0});
        break;
    case FlverPosition::Short:
        layout.members.push_back({0x41, 0});
        break;
    case FlverPosition::Byte:
        layout.members.push_back({0x38, 0});
        break;
    }
    if (f.weights != FlverWeights::None)
        layout.members.push_back({f.weights == FlverWeights::Byte ? 0x12u : 0x03u, 1});
    if (f.normal != FlverNormal::None)
        layout.members.push_back({f.normal == FlverNormal::Float   ? 0x02u
                                  : f.normal == FlverNormal::Short ? 0x41u
                                                                   : 0x38u,
                                  3});
    if (f.texture != FlverTexCoord::None)
        layout.members.push_back({f.texture == FlverTexCoord::Float   ? 0x01u
                                  : f.texture == FlverTexCoord::Short ? 0x17u
                                                                      : 0x34u,
                                  5});
    if (f.colour != FlverColour::None)
        layout.members.push_back({f.colour == FlverColour::Rgba8888 ? 0x10u : 0x15u, 10});
    layout.stride = int16_t(Place(f).stride);
    return layout;
}

// Short and byte positions are scaled into -1..1 over the box of the vertices passed in, and
// decode returns what undoes it: position = stored * half + centre. For x from 0 to 4 both centre
// and half are 2, so x = 3 becomes 0.5, which is 16384 as a short. decode may be null, but the
// scale is then lost, which suits float positions only.
std::vector<uint8_t> EncodeFlverVertices(const FlverVertexFormat& f, const std::vector<FlverVertex>& vertices,
                                         FlverDecodeEntry* decode)
{
    Placement p = Place(f);
    std::array<float, 3> centre{0, 0, 0}, half{1, 1, 1};
    if (f.position != FlverPosition::Float && !vertices.empty()) {
        std::array<float, 3> low = vertices[0].position, high = vertices[0].position;
        for (const FlverVertex& v : vertices)
            for (int a = 0; a < 3; ++a) {
                low[a] = std::min(low[a], v.position[a]);
                high[a] = std::max(high[a], v.position[a]);
            }
        for (int a = 0; a < 3; ++a) {
            centre[a] = (low[a] + high[a]) / 2;
            half[a] = (high[a] - low[a]) / 2;
            // Vertices that all share one coordinate give half 0; using 1 avoids dividing by it,
            // and the axis is stored as 0.
            if (half[a] <= 0)
                half[a] = 1;
        }
    }
    // For float positions or no vertices this is the identity: scale 1, offset 0.
    if (decode != nullptr)
        *decode = {1, half, centre};

    std::vector<uint8_t> out(vertices.size() * size_t(p.stride), 0);
    for (size_t i = 0; i < vertices.size(); ++i) {
        const FlverVertex& v = vertices[i];
        size_t base = i * size_t(p.stride);
        if (p.offset[0] >= 0)
            for (int w = 0; w < 8; ++w) {
                // A full weight of 1 is stored as 128.
                if (f.weights == FlverWeights::Byte)
                    out[base + p.offset[0] + w] = uint8_t(Fixed(v.weights[w], 128, 0, 255));
                else
                    Put(out, base + p.offset[0] + 4 * w, &v.weights[w], 4);
            }
        if (p.offset[1] >= 0)
            for (int a = 0; a < 2; ++a) {
                // The mesh renderer always scales by 64 and offsets by −32.
                float stored = (v.uv[a] + 32.0f) / 64.0f;
                // A UV of 0 is stored as 0.5 and 1 as 33/64. As shorts they are 16384 and 16896,
                // as bytes 64 and 66, so a byte resolves only half a unit of UV.
                if (f.texture == FlverTexCoord::Float) {
                    Put(out, base + p.offset[1] + 4 * a, &stored, 4);
                } else if (f.texture == FlverTexCoord::Short) {
                    uint16_t raw = uint16_t(Fixed(stored, 32768, 0, 65535));
                    Put(out, base + p.offset[1] + 2 * a, &raw, 2);
                } else {
                    out[base + p.offset[1] + a] = uint8_t(Fixed(stored, 128, 0, 255));
                }
            }
        if (p.offset[2] >= 0) {
            if (f.colour == FlverColour::Rgba8888) {
                Put(out, base + p.offset[2], &v.colour, 4);
            } else {
                // Keeps the upper four bits of each channel, red lowest: 0xFF0080FF becomes
                // 0xF08F.
                uint16_t raw = uint16_t((v.colour >> 4 & 0xF) | (v.colour >> 12 & 0xF) << 4 |
                                        (v.colour >> 20 & 0xF) << 8 | (v.colour >> 28 & 0xF) << 12);
                Put(out, base + p.offset[2], &raw, 2);
            }
        }
        if (p.offset[3] >= 0)
            for (int a = 0; a < 3; ++a) {
                if (f.normal == FlverNormal::Float) {
                    Put(out, base + p.offset[3] + 4 * a, &v.normal[a], 4);
                } else if (f.normal == FlverNormal::Short) {
                    // -32768 is left out so that -1 and 1 are stored with the same magnitude.
                    int16_t raw = int16_t(Fixed(v.normal[a], 32767, -32767, 32767));
                    Put(out, base + p.offset[3] + 2 * a, &raw, 2);
                } else {
                    // The casts keep the two's complement bits: -1 becomes -127, stored as 0x81.
                    out[base + p.offset[3] + a] = uint8_t(int8_t(Fixed(v.normal[a], 127, -127, 127)));
                }
            }
        for (int a = 0; a < 3; ++a) {
            float value = (v.position[a] - centre[a]) / half[a];
            if (f.position == FlverPosition::Float) {
                Put(out, base + p.offset[4] + 4 * a, &v.position[a], 4);
            } else if (f.position == FlverPosition::Short) {
                int16_t raw = int16_t(Fixed(value, 32767, -32767, 32767));
                Put(out, base + p.offset[4] + 2 * a, &raw, 2);
            } else {
                out[base + p.offset[4] + a] = uint8_t(int8_t(Fixed(value, 127, -127, 127)));
            }
        }
    }
    return out;
}
