/*
 * Builds a cube and a skinned bar in memory and writes variants of them as .flver files. Both
 * builders fill a FlverModelDesc by hand: a material whose layout comes from a vertex format, the
 * bones, and one mesh whose vertices are encoded with that same format. The cube's options choose
 * encoding, indexing and chunking; WriteFlverSeeds steps through combinations of them, passes each
 * model to WriteFlver and saves the bytes.
 */
#include "flver/FlverSeeds.h"

#include "graphics/MaterialManager.h"

#include <algorithm>
#include <fstream>

namespace {

struct Face
{
    std::array<float, 3> normal, u, v;
};

// Right-handed: u × v = normal, so corners (−u−v, +u−v, +u+v, −u+v) run
// counter-clockwise seen from outside.
const Face kFaces[6] = {
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
};

// f must be the format the vertices are encoded with, as the layout stored here describes their
// bytes. An empty texture gives a material without textures.
FlverMaterial MakeMaterial(const std::string& definition, const std::string& texture, const FlverVertexFormat& f)
{
    FlverMaterial material;
    material.name = "material";
    material.definition = definition;
    if (!texture.empty())
        material.textures.push_back({texture, "g_Diffuse"});
    material.layouts.push_back(MakeFlverLayout(f));
    return material;
}

}  // namespace

// kind indexes the table directly and must be at least 0 and below kBuiltinMaterialKindCount.
std::string FlverKindDefinition(int kind) { return std::string("N:\\material\\") + kBuiltinMaterialKindNames[kind]; }

FlverModelDesc MakeFlverCube(const FlverCubeOptions& o)
{
    FlverModelDesc model;
    model.chunked = o.chunked;
    model.boxMin = {-o.half, -o.half, -o.half};
    model.boxMax = {o.half, o.half, o.half};
    model.materials.push_back(MakeMaterial(o.definition, o.texture, o.format));
    FlverBone root;
    root.name = "root";
    root.boxMin = model.boxMin;
    root.boxMax = model.boxMax;
    model.bones.push_back(root);

    std::vector<FlverVertex> corners;
    const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
    const uint32_t colours[6] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFF00FFFF, 0xFFFF00FF, 0xFFFFFF00};
    for (int f = 0; f < 6; ++f)
        for (int c = 0; c < 4; ++c) {
            FlverVertex v;
            // Side 0 has normal +x, u = -z and v = +y, so with half 1 its corner 1 (su 1, sv -1)
            // lies at (1, -1, -1).
            for (int a = 0; a < 3; ++a)
                v.position[a] = o.half * (kFaces[f].normal[a] + su[c] * kFaces[f].u[a] + sv[c] * kFaces[f].v[a]);
            v.normal = kFaces[f].normal;
            v.uv = {su[c] > 0 ? 1.0f : 0.0f, sv[c] > 0 ? 0.0f : 1.0f};
            v.colour = colours[f];
            corners.push_back(v);
        }
    // Side f owns the vertices 4f to 4f + 3; side 2 gives 8 9 10 and 8 10 11.
    std::vector<uint16_t> indices;
    for (uint16_t f = 0; f < 6; ++f)
        for (uint16_t k : {0, 1, 2, 0, 2, 3})
            indices.push_back(uint16_t(4 * f + k));

    FlverMesh mesh;
    mesh.cull = o.cull;
    FlverDecodeEntry decode;
    if (o.indexed) {
        mesh.vertices = EncodeFlverVertices(o.format, corners, &decode);
        mesh.indices = indices;
        // Two chunks of 18 indices, three sides each; start and count are in indices here and in
        // bytes of vertex data below.
        if (o.chunked)
            mesh.chunks = {{0, 18}, {18, 18}};
    } else {
        std::vector<FlverVertex> expanded;
        for (uint16_t index : indices)
            expanded.push_back(corners[index]);
        mesh.vertices = EncodeFlverVertices(o.format, expanded, &decode);
        mesh.vertexCount = uint32_t(expanded.size());
        uint32_t stride = uint32_t(MakeFlverLayout(o.format).stride);
        if (o.chunked)
            mesh.chunks = {{0, 18 * stride}, {18 * stride, 18 * stride}};
    }
    if (o.format.position != FlverPosition::Float)
        mesh.decode.push_back(decode);
    model.meshes.push_back(mesh);
    return model;
}

FlverModelDesc MakeFlverSkinnedBar(const std::string& definition)
{
    FlverVertexFormat format{FlverPosition::Float, FlverNormal::Float, FlverTexCoord::None, FlverColour::None,
                             FlverWeights::Byte};
    FlverModelDesc model;
    model.boxMin = {-0.25f, 0, -0.25f};
    model.boxMax = {0.25f, 2, 0.25f};
    model.materials.push_back(MakeMaterial(definition, "", format));
    FlverBone root;
    root.name = "root";
    root.child = 1;
    FlverBone tip;
    tip.name = "tip";
    tip.parent = 0;
    tip.translation = {0, 1, 0};
    model.bones = {root, tip};

    // Rings of four corners at y = 0, 0.5, 1, 1.5, 2; the quads between
    // them face outwards.
    std::vector<FlverVertex> vertices;
    const float xs[4] = {-0.25f, 0.25f, 0.25f, -0.25f}, zs[4] = {0.25f, 0.25f, -0.25f, -0.25f};
    for (int ring = 0; ring < 5; ++ring)
        for (int c = 0; c < 4; ++c) {
            FlverVertex v;
            v.position = {xs[c], 0.5f * float(ring), zs[c]};
            // 2.8284 is about 2√2, so 0.25 becomes 0.7071 and the diagonal normals have length 1.
            v.normal = {xs[c] * 2.8284f, 0, zs[c] * 2.8284f};
            // From the bottom ring up t is 0, 0, 0.5, 1, 1.
            float t = std::min(1.0f, std::max(0.0f, (v.position[1] - 0.5f)));
            v.weights[0] = 1 - t;
            v.weights[1] = t;
            vertices.push_back(v);
        }
    FlverMesh mesh;
    mesh.kind = 1;
    mesh.cull = 1;
    mesh.palette = {0, 1};
    // Float positions are stored unscaled, so no decode entry is wanted.
    mesh.vertices = EncodeFlverVertices(format, vertices, nullptr);
    for (uint16_t ring = 0; ring < 4; ++ring)
        for (uint16_t c = 0; c < 4; ++c) {
            // The % 4 closes the ring: on ring 0 the last side has a = 3 and b = 0 and gives 3 0 4
            // and 3 4 7.
            uint16_t a = uint16_t(ring * 4 + c), b = uint16_t(ring * 4 + (c + 1) % 4);
            mesh.indices.insert(mesh.indices.end(), {a, b, uint16_t(b + 4), a, uint16_t(b + 4), uint16_t(a + 4)});
        }
    model.meshes.push_back(mesh);
    return model;
}

bool WriteFlverSeeds(const std::string& dir)
{
    std::vector<std::pair<std::string, FlverModelDesc>> seeds;
    FlverCubeOptions o;
    seeds.push_back({"cube-float", MakeFlverCube(o)});
    // o is changed step by step and never reset, so each cube inherits the settings made before
    // it; moving a push changes the later models.
    o.format = {FlverPosition::Short, FlverNormal::Short, FlverTexCoord::Short, FlverColour::Rgba8888,
                FlverWeights::None};
    o.chunked = true;
    seeds.push_back({"cube-short-chunked", MakeFlverCube(o)});
    o.format = {FlverPosition::Byte, FlverNormal::Byte, FlverTexCoord::Byte, FlverColour::Rgba4444, FlverWeights::None};
    o.indexed = false;
    seeds.push_back({"cube-byte-unindexed-chunked", MakeFlverCube(o)});
    o.chunked = false;
    seeds.push_back({"cube-byte-unindexed", MakeFlverCube(o)});
    seeds.push_back({"bar-skinned", MakeFlverSkinnedBar(FlverKindDefinition(0))});
    for (auto& [name, model] : seeds) {
        // Adds one default dummy, so that no seed's dummy table is empty.
        model.dummies.push_back({});
        std::vector<uint8_t> image = WriteFlver(model);
        // The folder must exist, as ofstream creates files but not folders.
        std::ofstream out(dir + "/" + name + ".flver", std::ios::binary);
        out.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
        if (!out)
            return false;
    }
    return true;
}
