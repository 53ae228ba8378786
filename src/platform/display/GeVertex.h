#pragma once

#include "platform/display/GeEngine.h"
#include "platform/display/GeRasterTypes.h"
#include "platform/display/GeSimd.h"

// Vertex set-up and clipping: a call's vertices decoded, skinned,
// transformed, lit, clipped against w (and the near plane), projected and
// culled into screen-space triangles and sprites, in list order. The call is
// copied out of the engine first, so its set-up can run later and on any
// thread and give the same primitives.
namespace plat::ge {

struct Layout
{
    uint32_t size = 0;
    uint32_t weightOff = 0, texOff = 0, colourOff = 0, normalOff = 0, posOff = 0;
    uint32_t weightType = 0, texType = 0, colourType = 0, normalType = 0, posType = 0;
    uint32_t weightCount = 0, indexType = 0;
    bool through = false;
};

Layout MakeLayout(uint32_t vertexType);

// The registers lighting reads, and what of each light is the same for
// every vertex: its direction or position in view space (worked out as each
// vertex would) and its colours.
struct Lighting
{
    uint32_t colourMaterial = 0;
    Colour materialAmbient{}, materialDiffuse{}, materialSpecular{}, ambient{};
    bool reverseNormals = false;
    float specularPower = 0;
    bool lightOn[4] = {};
    Light lights[4];
    float toLight[4][3] = {};   // directional: the direction in view space
    float position[4][3] = {};  // point and spot: the position in view space
    float spot[4][3] = {};      // spot: the direction in view space
    float spotLength[4] = {};   // and its length
    Colour lightAmbient[4] = {}, lightDiffuse[4] = {}, lightSpecular[4] = {};
};

// A 3 × 4 matrix's four rows of three, each in the first lanes of four.
struct MatrixRows
{
    F4 row[4];
};

// One call: its vertices (and indices) and everything setting them up reads.
struct CallVertices
{
    Layout layout;
    uint32_t primitive = 0, count = 0;
    uint32_t vertexCount = 0;  // the vertices the call reads (the highest index + 1 when indexed)
    const uint8_t* vertices = nullptr;
    const uint8_t* indices = nullptr;  // null: not indexed
    float world[12], view[12], proj[16];
    MatrixRows worldRows, viewRows, boneRows[8];
    F4 projRows[4];
    // Every bone entry bounded (see the skinning).
    bool bonesBounded = false;
    bool lit = false;
    Lighting lighting;
    float texW = 1, texH = 1, scaleU = 1, scaleV = 1, offU = 0, offV = 0;
    Colour material{};
    float fogFar = 0, fogDist = 0;
    float sx = 0, sy = 0, sz = 0, cx = 0, cy = 0, cz = 0;
    bool cull = false, nearPlane = false, frontClockwise = false;
    bool clearMode = false;
};

// Copies the call of count vertices at vertices (indices: null when not
// indexed; vertexCount vertices are read) out of the engine's registers.
// texture is the bound texture's level 0 size source.
void CaptureCall(const Engine& e, const Layout& layout, uint32_t primitive, uint32_t count, const uint8_t* vertices,
                 const uint8_t* indices, uint32_t vertexCount, const Target& target, CallVertices* call);

// The triangles (lists, strips, fans) or sprites the call makes.
uint32_t CallPrimitives(const CallVertices& call);

// Where set-up primitives go, in list order.
struct PrimitiveSink
{
    void (*triangle)(void* context, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                     const ScreenVertex& provoking) = nullptr;
    void (*sprite)(void* context, const ScreenVertex& a, const ScreenVertex& b) = nullptr;
    void* context = nullptr;
};

// Sets up primitives first to last − 1 of the call (numbered as CallPrimitives
// counts them) and hands those clipping and culling keep to sink. Points and
// lines make nothing (one diagnostic).
void AssemblePrimitives(const CallVertices& call, uint32_t first, uint32_t last, const PrimitiveSink& sink);

// The rows of level 0 the call's texture coordinates reach (sprites in
// screen coordinates: exactly the rows sampled; others: the vertices' range
// and two rows either side); first > last when nothing is sampled.
void SampledTextureRows(const CallVertices& call, const Target& target, int32_t* first, int32_t* last);

}  // namespace plat::ge
