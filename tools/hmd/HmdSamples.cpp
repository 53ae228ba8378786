/*
 * Builds two sample models in memory, a flat square and a rolling grid with a wall, out of plain
 * parts and the quad helpers. Faces name their material by its place in the model's list, so
 * reordering a list changes what the faces mean.
 */
#include "hmd/HmdSamples.h"

#include <cmath>

namespace hmdtool {

Model MakeSampleGround()
{
    Model model;
    model.materials = {{"12_rock", 0}, {"60_wall", 0}};
    model.parts.push_back(MakeGroundPart(0, 0.0f, 0.0f, 50.0f, 0.0f, 0));
    return model;
}

Model MakeSampleTerrain(uint32_t cells, float cellSize)
{
    Model model;
    model.materials = {{"05grass.mtd", 0}, {"49_floor", 0}, {"60_wall", 0x8}};
    Part part;
    part.id = 7;
    for (uint32_t z = 0; z <= cells; ++z)
        for (uint32_t x = 0; x <= cells; ++x) {
            float fx = static_cast<float>(x) * cellSize;
            float fz = static_cast<float>(z) * cellSize;
            part.vertices.push_back({fx, 0.25f * std::sin(fx * 0.7f) * std::cos(fz * 0.5f), fz});
        }
    // Must match the row order in which the vertices were pushed: with 2 cells a row has 3
    // vertices, and at(1, 1) is 4. Above 181 cells the two faces a square pass the 0xFFFF that
    // WriteHmd takes in a part.
    auto at = [cells](uint32_t x, uint32_t z) { return static_cast<uint16_t>(z * (cells + 1) + x); };
    for (uint32_t z = 0; z < cells; ++z)
        for (uint32_t x = 0; x < cells; ++x) {
            int8_t material = static_cast<int8_t>((x + z) % 2);
            // Both triangles run in the order that makes FaceNormal point up, towards +y.
            part.faces.push_back(Face{{at(x, z), at(x, z + 1), at(x + 1, z + 1)}, material});
            part.faces.push_back(Face{{at(x, z), at(x + 1, z + 1), at(x + 1, z)}, material});
        }
    model.parts.push_back(std::move(part));
    // A wall along x = 0 facing +x.
    float top = static_cast<float>(cells) * cellSize;
    model.parts.push_back(MakeQuadPart(8, {0, 0, 0}, {0, 2, 0}, {0, 2, top}, {0, 0, top}, 2));
    return model;
}

}  // namespace hmdtool
