#pragma once

#include "flver/FlverWriter.h"

#include <string>

// Small models the tests and the fuzz seeds share.
struct FlverCubeOptions
{
    FlverVertexFormat format{FlverPosition::Float, FlverNormal::Float, FlverTexCoord::Float, FlverColour::None,
                             FlverWeights::None};
    std::string definition = "N:\\material\\none.mtd";
    std::string texture = "N:\\model\\tex\\cube.tga";
    bool indexed = true;
    bool chunked = false;
    // Half the cube's edge.
    float half = 1.0f;
    uint8_t cull = 1;
};

// A cube about the origin: 24 vertices (a face's four share its normal and
// UVs 0..1), 12 triangles wound counter-clockwise seen from outside, one
// rigid mesh on one root bone, one material.
FlverModelDesc MakeFlverCube(const FlverCubeOptions& options);

// A bar from y = 0 to y = 2 (x and z in −0.25..0.25), skinned over two
// bones: the root at the origin and its child at y = 1, the child's weight
// rising from 0 at y = 0.5 to 1 at y = 1.5. 8-bit weights, float positions.
FlverModelDesc MakeFlverSkinnedBar(const std::string& definition);

// The seven built-in kinds' definition paths ("N:\material\" + name).
std::string FlverKindDefinition(int kind);

// One file a layout and drawing path into dir; false when one cannot be written.
bool WriteFlverSeeds(const std::string& dir);
