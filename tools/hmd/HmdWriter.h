#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes hit-model (".hmd") images: a header, the material table and names,
// the part table, then each part's vertices (w = 1), face normals and box
// tree. Trees split a part's faces at the median of the longest axis into a
// child and its sibling until a leaf holds at most leafFaces faces; internal
// nodes hold no faces.
//
// A material's face-filter flags are the second byte of its entry, which is
// also the second byte of the name's offset: each name is placed at the
// first offset at or after the last name whose bits 8..15 equal its flags.
namespace hmdtool {

struct Vec3
{
    float x = 0, y = 0, z = 0;
};

struct Material
{
    std::string name;  // "12_rock": the first two characters give the attribute
    uint8_t flags = 0;
};

struct Face
{
    uint16_t v[3] = {};
    int8_t material = -1;  // -1: none
};

struct Part
{
    int16_t id = 0;
    Vec3 position;
    std::vector<Vec3> vertices;
    std::vector<Face> faces;  // counter-clockwise seen from the front
};

struct Model
{
    std::vector<Material> materials;
    std::vector<Part> parts;
};

// Empty on a model the format cannot hold (more than 32767 vertices or 65535
// normals in a part, an index past its vertices); error says why.
std::vector<uint8_t> WriteHmd(const Model& model, std::string* error, uint32_t leafFaces = 8);

// One part per OBJ group (or object); materials by their "usemtl" names, the
// flags from a "flags N" line of the material in its ".mtl" file.
bool ReadObj(const std::string& path, Model* model, std::string* error);

// A flat square of side 2 × half at height y, made of two faces facing up.
Part MakeGroundPart(int16_t id, float centreX, float centreZ, float half, float y, int8_t material);
// A wall facing +z or -z etc.: a quad through four corners given in order
// counter-clockwise from its front.
Part MakeQuadPart(int16_t id, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, int8_t material);

}  // namespace hmdtool
