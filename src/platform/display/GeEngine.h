#pragma once

#include "platform/display/GeCommands.h"

#include <cstdint>

// The software engine's registers and the drawing entry. Shared by the
// interpreter (GeExecute.cpp) and the drawing stages: primitive set-up
// (GeSetup.cpp), vertices (GeVertex.cpp), binning (GeBins.cpp),
// rasterization (GeRaster.cpp), fragments (GeFragment.cpp) and textures
// (GeTexture.cpp).
namespace plat::ge {

struct Light
{
    float param[kGeLightParamCount] = {};
    uint32_t type = 0, components = 0;
    uint32_t ambient = 0, diffuse = 0, specular = 0;
};

struct Engine
{
    // Power-on registers: all zero but the texture scale (1, 1).
    Engine()
    {
        reg[kGeTexScaleU] = 0x3F8000;
        reg[kGeTexScaleV] = 0x3F8000;
    }

    uint32_t reg[256] = {};
    uint32_t base = 0;
    uint32_t vertexAddr = 0, indexAddr = 0;
    float world[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    float view[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    float proj[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float texMatrix[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    float bones[8][12] = {};
    uint32_t worldIndex = 0, viewIndex = 0, projIndex = 0, texIndex = 0, boneIndex = 0;
    uint32_t lightSelect = 0;
    Light lights[4];
    uint8_t clut[1024] = {};
    uint32_t clutVersion = 0;  // counts palette loads
    int8_t dither[4][4] = {};
    bool failed = false;
};

// The registers GeExecuteList runs lists against.
Engine& GetEngine();

// With a capture asked for (GeCapture.h): records the engine's state and video
// memory before the list at listAddress runs and logs what it reads; after
// it, EndCapture writes the capture. Nothing otherwise.
void BeginCapture(uint32_t listAddress);
void EndCapture();

// Draws a primitive of count vertices from the engine's vertex (and index)
// address; advances the vertex address. False (with a diagnostic) when the
// vertex, index or texture data lies outside engine memory.
// With more than one raster thread the primitive is binned and drawn at the
// next FlushBins; pixels counts what is drawn.
bool DrawPrimitive(Engine& engine, uint32_t primitive, uint32_t count, uint64_t* pixels);

// Draws every binned primitive; returns when all pixels are in memory.
void FlushBins(uint64_t* pixels);
// Whether size bytes at data overlap the frame or depth buffer that binned
// primitives draw to (so reading them needs a flush first).
bool TouchesBinnedBuffers(const void* data, uint32_t size);
// Threads that draw tiles, the calling one included; 1 draws each primitive
// as it comes. Flushes first.
void SetRasterThreads(uint32_t threads, uint64_t* pixels);
uint32_t RasterThreads();

// GeSetDrawing's setting.
bool Drawing();

inline float Float(const Engine& e, uint8_t command) { return GeFloatFrom24(e.reg[command]); }
inline bool Enabled(const Engine& e, uint8_t command) { return (e.reg[command] & 1) != 0; }

}  // namespace plat::ge
