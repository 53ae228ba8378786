/*
 * Builds a FlverModelDesc from an OBJ model and a text sidecar. The sidecar is read first: its
 * bones, dummies and chunked flag go straight into the model, while kinds, layouts and group
 * options wait in tables keyed by name. The OBJ's materials are converted in their own order, so
 * that a face's material id is also its index in the model. Then each shape is split into one mesh
 * per material, and its vertices and drawing order are gathered and encoded. A failure leaves a
 * message in error and the model partly filled.
 */
#include "flver/FlverFromObj.h"

#include "graphics/MaterialManager.h"

#include <tiny_obj_loader.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// The built-in kind names as a sidecar writes them, in the engine's order.
const char* const kKindNamesUtf8[kBuiltinMaterialKindCount] = {
    "標準モデル.mtd",
    "通常モデル.mtd",
    "標準モデル_半透明.mtd",
    "頂点カラー付き.mtd",
    "頂点カラー付き_半透明.mtd",
    "頂点カラー付き_加算.mtd",
    "頂点カラー付き_減算.mtd",
};

// The options of one OBJ group; the defaults also serve a group that the sidecar does not mention.
// primitive is 0 for a list, 1 for a strip and 2 for a fan, and axis is 0 to 2 for x to z.
struct GroupOptions
{
    std::string bone;
    std::string skin[2];
    int axis = 1;
    float low = 0, high = 1;
    uint8_t primitive = 0;
    bool indexed = true;
    uint8_t cull = 1;
    float alpha = 1.0f;
};

// Bones map to their index in model->bones. The other tables are looked up by material or group
// name once the OBJ is loaded, so a name that the OBJ lacks has no effect. A repeated kind or
// layout replaces the earlier one.
struct Sidecar
{
    std::map<std::string, int> bones;
    std::map<std::string, std::string> kinds;
    std::map<std::string, FlverVertexFormat> layouts;
    std::map<std::string, GroupOptions> groups;
};

bool Fail(std::string* error, const std::string& where, const std::string& what)
{
    *error = where + ": " + what;
    return false;
}

// Gives the position of word in names, so the order of each list is part of its meaning: "short"
// in none, float, short, byte gives 2. Without a match out keeps its value.
bool ParseEncoding(const std::string& word, int* out, std::initializer_list<const char*> names)
{
    int i = 0;
    for (const char* name : names) {
        if (word == name) {
            *out = i;
            return true;
        }
        ++i;
    }
    return false;
}

// Stops at the first bad statement. Parents and dummies look up their bone as the line is read, so
// the bone must come earlier; a group's bones are looked up only when its mesh is built.
bool ReadSidecar(const std::string& path, FlverModelDesc* model, Sidecar* side, std::string* error)
{
    std::ifstream in(path);
    if (!in)
        return Fail(error, path, "cannot be read");
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string where = path + ":" + std::to_string(number);
        if (size_t hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        std::istringstream words(line);
        std::string verb;
        if (!(words >> verb))
            continue;
        if (verb == "bone") {
            FlverBone bone;
            std::string parent;
            words >> bone.name >> parent;
            for (float* v : {&bone.translation[0], &bone.translation[1], &bone.translation[2], &bone.rotation[0],
                             &bone.rotation[1], &bone.rotation[2], &bone.scale[0], &bone.scale[1], &bone.scale[2]})
                words >> *v;
            // One failed read leaves the stream failed, so this single test covers the name, the
            // parent and all nine numbers.
            if (!words)
                return Fail(error, where, "bone needs a name, a parent and nine numbers");
            if (parent != "-") {
                auto found = side->bones.find(parent);
                if (found == side->bones.end())
                    return Fail(error, where, "unknown parent " + parent);
                bone.parent = int16_t(found->second);
                // Keep the first-child and next-sibling links the skeleton walk uses.
                FlverBone& up = model->bones[size_t(found->second)];
                // The index the bone will have once it is appended below. The links are set before
                // that push_back, which may move the vector's storage and leave up dangling.
                int16_t index = int16_t(model->bones.size());
                if (up.child < 0) {
                    up.child = index;
                } else {
                    // A further child goes to the end of the sibling chain: with children 1, 2 and
                    // 3 the parent holds child 1, bone 1 holds sibling 2 and bone 2 holds sibling
                    // 3, in sidecar order.
                    int16_t last = up.child;
                    while (model->bones[size_t(last)].sibling >= 0)
                        last = model->bones[size_t(last)].sibling;
                    model->bones[size_t(last)].sibling = index;
                }
            }
            side->bones[bone.name] = int(model->bones.size());
            model->bones.push_back(bone);
        } else if (verb == "kind") {
            std::string material, name;
            words >> material >> name;
            int index = -1;
            for (int i = 0; i < kBuiltinMaterialKindCount; ++i)
                if (name == kKindNamesUtf8[i])
                    index = i;
            if (index < 0)
                return Fail(error, where, "unknown material kind " + name);
            // The name was matched in kKindNamesUtf8, but the entry of kBuiltinMaterialKindNames
            // at the same index is stored, so the two tables must stay in step.
            side->kinds[material] = kBuiltinMaterialKindNames[index];
        } else if (verb == "layout") {
            std::string material, p, n, u, c, w;
            words >> material >> p >> n >> u >> c >> w;
            FlverVertexFormat f;
            int v[5];
            if (!ParseEncoding(p, &v[0], {"float", "short", "byte"}) ||
                !ParseEncoding(n, &v[1], {"none", "float", "short", "byte"}) ||
                !ParseEncoding(u, &v[2], {"none", "float", "short", "byte"}) ||
                !ParseEncoding(c, &v[3], {"none", "8888", "4444"}) ||
                !ParseEncoding(w, &v[4], {"none", "byte", "float"}))
                return Fail(error, where, "layout needs a material and five encodings");
            // The casts take list positions as enumerator values, so the word lists above have to
            // follow the order of the enums.
            f.position = FlverPosition(v[0]);
            f.normal = FlverNormal(v[1]);
            f.texture = FlverTexCoord(v[2]);
            f.colour = FlverColour(v[3]);
            f.weights = FlverWeights(v[4]);
            side->layouts[material] = f;
        } else if (verb == "group") {
            std::string name, option;
            words >> name;
            // A second statement for the same group adds to the options already set rather than
            // starting afresh.
            GroupOptions& g = side->groups[name];
            while (words >> option) {
                size_t equals = option.find('=');
                std::string key = option.substr(0, equals);
                std::string value = equals == std::string::npos ? "" : option.substr(equals + 1);
                int parsed = 0;
                if (key == "bone") {
                    g.bone = value;
                } else if (key == "skin") {
                    // skin=a,b,y,0.5,1.5 gives the bones a and b, axis 1, low 0.5 and high 1.5.
                    // Missing trailing parts stay empty and are refused.
                    std::istringstream parts(value);
                    std::string axis, low, high;
                    std::getline(parts, g.skin[0], ',');
                    std::getline(parts, g.skin[1], ',');
                    std::getline(parts, axis, ',');
                    std::getline(parts, low, ',');
                    std::getline(parts, high, ',');
                    if (!ParseEncoding(axis, &g.axis, {"x", "y", "z"}) || low.empty() || high.empty())
                        return Fail(error, where, "skin=BONE0,BONE1,AXIS,LOW,HIGH");
                    g.low = std::stof(low);
                    g.high = std::stof(high);
                } else if (key == "primitive" && ParseEncoding(value, &parsed, {"list", "strip", "fan"})) {
                    g.primitive = uint8_t(parsed);
                } else if (key == "indexed" && (value == "0" || value == "1")) {
                    g.indexed = value == "1";
                } else if (key == "alpha" && !value.empty()) {
                    g.alpha = std::clamp(std::stof(value), 0.0f, 1.0f);
                } else if (key == "cull" && ParseEncoding(value, &parsed, {"0", "1", "2"})) {
                    g.cull = uint8_t(parsed);
                } else {
                    // A known key with an unfit value, such as primitive=quad, ends up here as
                    // well, since the conditions above test key and value together.
                    return Fail(error, where, "unknown group option " + option);
                }
            }
        } else if (verb == "chunked") {
            int on = 0;
            words >> on;
            model->chunked = on != 0;
        } else if (verb == "dummy") {
            FlverDummy d;
            std::string bone;
            words >> d.reference >> bone;
            for (float* v : {&d.position[0], &d.position[1], &d.position[2], &d.forward[0], &d.forward[1],
                             &d.forward[2], &d.up[0], &d.up[1], &d.up[2]})
                words >> *v;
            auto found = side->bones.find(bone);
            if (!words || found == side->bones.end())
                return Fail(error, where, "dummy needs a reference, a known bone and nine numbers");
            d.bone = int16_t(found->second);
            model->dummies.push_back(d);
        } else {
            return Fail(error, where, "unknown statement " + verb);
        }
    }
    return true;
}

std::string Backslashes(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

}  // namespace

bool BuildFlverFromObj(const std::string& objPath, const std::string& sidecarPath, FlverModelDesc* model,
                       std::string* error)
{
    *model = {};
    Sidecar side;
    // The sidecar comes before the OBJ because the material and group loops look up its tables and
    // boxed is sized by its bone count.
    if (!ReadSidecar(sidecarPath, model, &side, error))
        return false;

    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warn, err;
    // The folder of the MTL file, with its slash: "models/cube.obj" gives "models/". Without a
    // slash find_last_of returns npos, npos + 1 wraps to 0 and base is empty.
    std::string base = objPath.substr(0, objPath.find_last_of('/') + 1);
    // The last argument turns off triangulation, so faces keep all their corners; the strip and
    // fan orders below depend on that.
    if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, objPath.c_str(), base.c_str(), false))
        return Fail(error, objPath, err.empty() ? "cannot be read" : err);

    for (const tinyobj::material_t& m : materials) {
        FlverMaterial material;
        material.name = m.name;
        auto kind = side.kinds.find(m.name);
        material.definition = std::string("N:\\material\\") + (kind != side.kinds.end() ? kind->second : "none.mtd");
        if (!m.diffuse_texname.empty())
            material.textures.push_back({Backslashes("N:\\model\\" + m.diffuse_texname), "g_Diffuse"});
        // The same lookup with the same fallback is made again for each mesh. Both must give one
        // format, as this layout describes the bytes that the mesh's vertices are encoded to.
        auto layout = side.layouts.find(m.name);
        FlverVertexFormat format = layout != side.layouts.end() ? layout->second : FlverVertexFormat{};
        material.layouts.push_back(MakeFlverLayout(format));
        model->materials.push_back(material);
    }
    if (model->materials.empty())
        return Fail(error, objPath, "has no materials");

    bool first = true;
    // A declared bone's box: the vertices of the rigid groups bound to it
    // (skinned vertices leave it at its place).
    std::vector<bool> boxed(model->bones.size(), false);
    for (const tinyobj::shape_t& shape : shapes) {
        GroupOptions options = side.groups.count(shape.name) ? side.groups[shape.name] : GroupOptions{};
        // One mesh per material the group's faces use, in order of first use.
        std::vector<int> used;
        for (int id : shape.mesh.material_ids)
            if (std::find(used.begin(), used.end(), id) == used.end())
                used.push_back(id);
        for (int materialId : used) {
            if (materialId < 0 || size_t(materialId) >= materials.size())
                return Fail(error, objPath, "group " + shape.name + " has faces without a material");
            const tinyobj::material_t& m = materials[size_t(materialId)];
            FlverVertexFormat format = side.layouts.count(m.name) ? side.layouts[m.name] : FlverVertexFormat{};
            FlverMesh mesh;
            mesh.material = uint8_t(materialId);
            mesh.cull = options.cull;
            mesh.primitive = options.primitive;
            int bone0 = -1, bone1 = -1;
            // skin wins when a group gives both skin and bone. Slot 0 of the palette is then BONE0
            // and slot 1 BONE1, matching weights[0] and weights[1] set below.
            if (!options.skin[0].empty()) {
                if (!side.bones.count(options.skin[0]) || !side.bones.count(options.skin[1]))
                    return Fail(error, sidecarPath, "group " + shape.name + " skins over an unknown bone");
                if (format.weights == FlverWeights::None)
                    return Fail(error, sidecarPath, "material " + m.name + " of a skinned group has no weights");
                bone0 = side.bones[options.skin[0]];
                bone1 = side.bones[options.skin[1]];
                mesh.kind = 1;
                mesh.palette = {int16_t(bone0), int16_t(bone1)};
            } else if (!options.bone.empty()) {
                if (!side.bones.count(options.bone))
                    return Fail(error, sidecarPath, "group " + shape.name + " names an unknown bone");
                mesh.bone = int16_t(side.bones[options.bone]);
            }

            std::vector<FlverVertex> vertices;
            // Corners with the same position, normal and texture indices share one vertex; the
            // same position with another normal or UV gets its own.
            std::map<std::tuple<int, int, int>, uint16_t> seen;
            std::vector<std::vector<uint16_t>> faces;
            size_t cursor = 0;
            for (size_t f = 0; f < shape.mesh.num_face_vertices.size(); ++f) {
                size_t count = shape.mesh.num_face_vertices[f];
                if (shape.mesh.material_ids[f] != materialId) {
                    // The indices of all faces lie end to end, so the cursor has to pass skipped
                    // faces too.
                    cursor += count;
                    continue;
                }
                std::vector<uint16_t> face;
                for (size_t k = 0; k < count; ++k) {
                    const tinyobj::index_t& idx = shape.mesh.indices[cursor + k];
                    auto key = std::make_tuple(idx.vertex_index, idx.normal_index, idx.texcoord_index);
                    auto found = seen.find(key);
                    if (found != seen.end() && options.indexed) {
                        face.push_back(found->second);
                        continue;
                    }
                    FlverVertex v;
                    for (int a = 0; a < 3; ++a) {
                        v.position[a] = attrib.vertices[3 * size_t(idx.vertex_index) + a];
                        if (idx.normal_index >= 0)
                            v.normal[a] = attrib.normals[3 * size_t(idx.normal_index) + a];
                    }
                    if (idx.texcoord_index >= 0) {
                        v.uv[0] = attrib.texcoords[2 * size_t(idx.texcoord_index)];
                        // The v axis is turned over: 0.25 in the OBJ becomes 0.75.
                        v.uv[1] = 1.0f - attrib.texcoords[2 * size_t(idx.texcoord_index) + 1];
                    }
                    if (!attrib.colors.empty()) {
                        uint32_t colour = 0xFF000000u;
                        for (int a = 0; a < 3; ++a) {
                            float c = std::clamp(attrib.colors[3 * size_t(idx.vertex_index) + a], 0.0f, 1.0f);
                            // Red lands in the low byte: (1, 0.5, 0) gives 255, 128 and 0, so
                            // 0xFF0080FF.
                            colour |= uint32_t(std::lround(c * 255)) << (8 * a);
                        }
                        v.colour = colour;
                    }
                    // The group's alpha replaces the top byte whether or not the OBJ has colours;
                    // 0.5 gives 0x80.
                    v.colour = (v.colour & 0x00FFFFFFu) | uint32_t(std::lround(options.alpha * 255)) << 24;
                    if (mesh.kind == 1) {
                        // With low 0.5 and high 1.5 a coordinate of 0.75 gives t = 0.25 and the
                        // weights 0.75 and 0.25. The clamp holds vertices beyond the ends at 0 or
                        // 1, and the two weights add up to 1.
                        float t = (v.position[size_t(options.axis)] - options.low) / (options.high - options.low);
                        t = std::clamp(t, 0.0f, 1.0f);
                        v.weights[0] = 1 - t;
                        v.weights[1] = t;
                    }
                    // Checked before the cast to 16 bits: the largest index handed out is 0xFFFE.
                    if (vertices.size() >= 0xFFFF)
                        return Fail(error, objPath, "group " + shape.name + " has too many vertices");
                    uint16_t index = uint16_t(vertices.size());
                    seen[key] = index;
                    vertices.push_back(v);
                    face.push_back(index);
                }
                cursor += count;
                faces.push_back(face);
            }

            // Each face in drawing order: a fan as it stands, a strip zigzagging
            // from both ends after its first corner, triangles as a fan split.
            std::vector<uint16_t> order;
            for (const std::vector<uint16_t>& face : faces) {
                size_t start = order.size();
                if (options.primitive == 0) {
                    // Corners 0 1 2 3 become the triangles 0 1 2 and 0 2 3.
                    for (size_t k = 1; k + 1 < face.size(); ++k)
                        order.insert(order.end(), {face[0], face[k], face[k + 1]});
                } else if (options.primitive == 2) {
                    order.insert(order.end(), face.begin(), face.end());
                } else {
                    // A six-cornered face is drawn as 0 1 5 2 4 3, a quad as 0 1 3 2. low and high
                    // meet after face.size() - 1 steps, so each corner is used once.
                    size_t low = 1, high = face.size() - 1;
                    order.push_back(face[0]);
                    for (size_t k = 1; k < face.size(); ++k)
                        order.push_back(k % 2 == 1 ? face[low++] : face[high--]);
                }
                if (options.primitive != 0 || model->chunked)
                    mesh.chunks.push_back({uint32_t(start), uint32_t(order.size() - start)});
            }
            // Separate triangles need no break between faces, so the per-face chunks give way to
            // one over the whole list: two quads give {0, 12}.
            if (options.primitive == 0 && model->chunked) {
                mesh.chunks.clear();
                mesh.chunks.push_back({0, uint32_t(order.size())});
            }
            // Drawn as one run, a second strip or fan would be joined to the first.
            if (options.primitive != 0 && !model->chunked && faces.size() > 1)
                return Fail(error, sidecarPath,
                            "group " + shape.name + ": strips and fans of several faces need chunked 1");

            FlverDecodeEntry decode;
            if (options.indexed) {
                mesh.vertices = EncodeFlverVertices(format, vertices, &decode);
                mesh.indices = order;
            } else {
                // Each entry of order becomes a vertex of its own, so a quad drawn as a list takes
                // six vertices. Only this path sets vertexCount.
                std::vector<FlverVertex> expanded;
                for (uint16_t index : order)
                    expanded.push_back(vertices[index]);
                mesh.vertices = EncodeFlverVertices(format, expanded, &decode);
                mesh.vertexCount = uint32_t(expanded.size());
            }
            uint32_t stride = uint32_t(MakeFlverLayout(format).stride);
            // Without indices a chunk is measured in bytes of vertex data: start 6 at a stride of
            // 32 becomes 192. Indexed chunks stay in indices, which WriteFlver converts.
            if (!options.indexed)
                for (FlverChunk& chunk : mesh.chunks) {
                    chunk.start *= stride;
                    chunk.count *= stride;
                }
            if (format.position != FlverPosition::Float)
                mesh.decode.push_back(decode);
            for (const FlverVertex& v : vertices) {
                for (int a = 0; a < 3; ++a) {
                    model->boxMin[a] = first ? v.position[a] : std::min(model->boxMin[a], v.position[a]);
                    model->boxMax[a] = first ? v.position[a] : std::max(model->boxMax[a], v.position[a]);
                }
                first = false;
                if (mesh.kind == 1 || mesh.bone < 0 || size_t(mesh.bone) >= model->bones.size())
                    continue;
                FlverBone& bone = model->bones[size_t(mesh.bone)];
                for (int a = 0; a < 3; ++a) {
                    const bool fresh = !boxed[size_t(mesh.bone)];
                    bone.boxMin[a] = fresh ? v.position[a] : std::min(bone.boxMin[a], v.position[a]);
                    bone.boxMax[a] = fresh ? v.position[a] : std::max(bone.boxMax[a], v.position[a]);
                }
                boxed[size_t(mesh.bone)] = true;
            }
            model->meshes.push_back(std::move(mesh));
        }
    }
    // Done last so that the root can take the finished model box. With no bones declared no group
    // can have named one, so no index changes.
    if (model->bones.empty())
        model->bones.push_back({"root", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, -1, -1, -1, model->boxMin, model->boxMax});
    return true;
}
