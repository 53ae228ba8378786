/*
 * Records two small display lists and writes the capture of each to a file in the directory given.
 * For both, GuStart opens the list, the drawing calls fill it, and FinishAndCapture ends it and
 * collects the bytes. The two lists share one buffer, so the first must be finished before the
 * second starts. The exit code is 2 for wrong arguments, 1 when memory or a file fails, and 0 once
 * both files are written.
 */
#include "platform/display/GeCapture.h"
#include "platform/display/GeCommands.h"
#include "platform/display/GeExecute.h"
#include "platform/display/GeList.h"
#include "platform/display/GeMemory.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace plat;

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: gecapture seeds <directory>   (captures of small lists, the fuzz seeds)\n");
    return 2;
}

// Replaces an existing file. The directory is not made here, so a missing one makes the open fail
// and the result false.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

// The order and widths of these fields must agree with the type word passed to GuDrawArray. The
// colour's alignment pads the 14 bytes of data to 16, which is the step from one vertex to the
// next.
struct Vertex
{
    uint16_t u, v;
    uint32_t colour;
    int16_t x, y, z;
};

// Finishes the list being recorded, which runs it, and returns its capture.
std::vector<uint8_t> FinishAndCapture()
{
    std::vector<uint8_t> bytes;
    // The capture has to be asked for before GuFinish, because that call runs the list. The bytes
    // arrive through the pointer, so the vector must live until GuFinish returns.
    GeCaptureNextList(&bytes);
    GuFinish();
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || std::string(argv[1]) != "seeds")
        return Usage();
    const std::string directory = argv[2];
    constexpr uint32_t kListBytes = 0x2000;
    auto* list = static_cast<uint32_t*>(GeMainArenaAlloc(kListBytes, 64));
    auto* texture = static_cast<uint16_t*>(GeMainArenaAlloc(8 * 8 * 2, 16));
    if (list == nullptr || texture == nullptr)
        return 1;
    for (int i = 0; i < 64; ++i)
        texture[i] = uint16_t(i * 0x0421);
    GuInit();
    int written = 0;

    // An empty list: the state and video memory, one range.
    GuStart(kGeContextDirect, list, kListBytes);
    if (WriteFile(directory + "/empty", FinishAndCapture()))
        ++written;

    // A textured, depth-tested triangle fan and a sprite.
    GuStart(kGeContextDirect, list, kListBytes);
    GuDrawBuffer(kGePixel5650, 0, 64);
    GuDepthBuffer(0x10000, 64);
    // Thirty-two rows of 64 two-byte pixels take 0x1000 bytes, so colour drawing stays well below
    // the depth buffer at 0x10000.
    GuScissor(0, 0, 32, 32);
    GuEnable(kGuScissorTest);
    GuEnable(kGuDepthTest);
    GuEnable(kGuTexture2D);
    GuTexMode(kGePixel5551, 0, 0, 0);
    GuTexImage(0, 8, 8, 8, texture);
    // One block holds the four fan vertices and, from index 4, the two of the sprite.
    auto* v = static_cast<Vertex*>(GuGetMemory(6 * sizeof(Vertex)));
    const Vertex fan[4] = {{0, 0, 0xFF204080, 2, 2, 10},
                           {8, 0, 0xFF80FF20, 30, 4, 20},
                           {8, 8, 0xFFFFFFFF, 28, 30, 30},
                           {0, 8, 0x80000000, 3, 25, 40}};
    std::memcpy(v, fan, sizeof(fan));
    const uint32_t type =
        2u << kGeVertexTexShift | 7u << kGeVertexColourShift | 2u << kGeVertexPosShift | kGeVertexThrough;
    GuDrawArray(kGePrimTriangleFan, type, 4, nullptr, v);
    // A sprite is given by two opposite corners. From (4, 4) to (12, 12) it covers 8 by 8 pixels,
    // one for each texel of the texture.
    v[4] = {0, 0, 0xFFFFFFFF, 4, 4, 5};
    v[5] = {8, 8, 0xFFFFFFFF, 12, 12, 5};
    GuDrawArray(kGePrimSprites, type, 2, nullptr, v + 4);
    if (WriteFile(directory + "/drawn", FinishAndCapture()))
        ++written;
    return written == 2 ? 0 : 1;
}
