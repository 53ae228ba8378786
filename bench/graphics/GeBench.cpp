// Frames per second of the software graphics engine against the frame budget
// of 1/30 s: a frame of 2,000 textured, depth-tested, lit triangles covering
// the screen, and a full-screen sprite pass (the frame-end conversion). Each
// runs single-threaded (threads:1, the reference) and on every core.
#include "GeBenchThreads.h"
#include "platform/display/GeCommands.h"
#include "platform/display/GeExecute.h"
#include "platform/display/GeList.h"
#include "platform/display/GeMemory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <thread>

using namespace plat;

namespace {

// 256 KiB of command list, reused from the start by each frame of both benchmarks.
constexpr uint32_t kListBytes = 0x40000;
constexpr uint32_t kRenderTarget = 0;
// The buffers are packed end to end. The 32-bit target takes 512 × 272 × 4 = 0x88000 bytes, and
// 16-bit depth after it takes 512 × 272 × 2 = 0x44000, which puts the display buffer at 0xCC000. A
// change of stride or format moves these offsets.
constexpr uint32_t kDepthBuffer = 0x88000;
constexpr uint32_t kDisplayBuffer = 0xCC000;

// Pointers into the engine's main arena, where the list, texture and vertices have to be for the
// engine to read them. Nothing here frees them.
struct Scene
{
    uint32_t* list = nullptr;
    uint32_t* texture = nullptr;
    uint8_t* vertices = nullptr;
};

// The static initialiser runs once, on the first call, so both benchmarks share the same
// allocations however often the library calls them again.
Scene& GetScene()
{
    static Scene scene = [] {
        Scene s;
        s.list = static_cast<uint32_t*>(GeMainArenaAlloc(kListBytes, 64));
        s.texture = static_cast<uint32_t*>(GeMainArenaAlloc(64 * 64 * 4, 16));
        // A checkerboard of 8 × 8 texel squares: bit 3 of x ^ y is set at (8, 0), which is light,
        // and clear at (8, 8), which is dark.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                s.texture[y * 64 + x] = ((x ^ y) & 8) ? 0xFF80C0E0u : 0xFF204060u;
        // Room for 6,000 vertices of 32 bytes, 192,000 bytes in all. It must grow with the grid or
        // with the Vertex structure below.
        s.vertices = static_cast<uint8_t*>(GeMainArenaAlloc(3 * 2000 * 32, 16));
        return s;
    }();
    return scene;
}

// The state both passes start from; they differ here only in the format and offset of the colour
// buffer.
void CommonState(uint32_t format, uint32_t target)
{
    // The stride is 512 pixels although 480 are visible, and the buffer offsets above are computed
    // from it.
    GuDrawBuffer(format, target, 512);
    GuDepthBuffer(kDepthBuffer, 512);
    GuDispBuffer(480, 272, 0, 512);
    // Places the 480 × 272 screen in the middle of the engine's larger coordinate space: the
    // viewport centre 2048 minus 1808 gives x = 240, and 2048 minus 1912 gives y = 136.
    GuOffset(2048 - 240, 2048 - 136);
    GuViewport(2048, 2048, 480, 272);
    // The range is reversed, so nearer points get larger depth values. The clear to 0 and the
    // greater-or-equal test of the triangle pass depend on this.
    GuDepthRange(65000, 100);
    GuScissor(0, 0, 480, 272);
    GuEnable(kGuScissorTest);
    GuFrontFace(1);
    GuShadeModel(1);
}

// 2,000 triangles of a 50 × 20 grid over the whole screen, each cell two
// triangles, lit by one directional light, textured and depth tested.
void BM_TexturedLitTriangles(benchmark::State& state)
{
    Scene& s = GetScene();
    // The order of the fields must follow the vertex format given to GuDrawArray: texture, normal,
    // position. Eight floats make the 32 bytes that GetScene allocates for each vertex.
    struct Vertex
    {
        float u, v;
        float nx, ny, nz;
        float x, y, z;
    };
    auto* v = reinterpret_cast<Vertex*>(s.vertices);
    int n = 0;
    // 20 × 50 cells of six vertices leave n at 6,000. The geometry is written once, before timing
    // starts.
    for (int gy = 0; gy < 20; ++gy) {
        for (int gx = 0; gx < 50; ++gx) {
            // With identity matrices these are already clip coordinates. Column 0 runs from -1 to
            // -0.96 and column 49 ends at 1, so the grid fills the screen exactly.
            float x0 = -1 + 2.0f * gx / 50, x1 = -1 + 2.0f * (gx + 1) / 50;
            float y0 = 1 - 2.0f * gy / 20, y1 = 1 - 2.0f * (gy + 1) / 20;
            Vertex a{0, 0, 0, 0, 1, x0, y0, 0.1f}, b{1, 0, 0, 0, 1, x1, y0, 0.1f};
            Vertex c{0, 1, 0, 0, 1, x0, y1, 0.2f}, d{1, 1, 0, 0, 1, x1, y1, 0.2f};
            // The cell is split along its b–c diagonal into a, b, c and b, d, c. Both have the
            // same winding, so face culling treats the two halves alike.
            v[n++] = a;
            v[n++] = b;
            v[n++] = c;
            v[n++] = b;
            v[n++] = d;
            v[n++] = c;
        }
    }
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float direction[3] = {0, 0, 1};
    GeSetThreadCount(uint32_t(state.range(0)));
    for (auto _ : state) {
        GuInit();
        GuStart(kGeContextDirect, s.list, kListBytes);
        CommonState(kGePixel8888, kRenderTarget);
        // Zero is the far end of the reversed range, so the first triangle over a pixel passes the
        // test.
        GuClearDepth(0);
        GuClear(kGuClearColour | kGuClearDepth);
        GuSetMatrix(kGuProjection, identity);
        GuSetMatrix(kGuView, identity);
        GuSetMatrix(kGuModel, identity);
        GuEnable(kGuDepthTest);
        GuDepthFunc(kGeGreaterEqual);
        GuEnable(kGuLighting);
        GuEnable(kGuLight0);
        GuLight(0, 0, 2, direction);
        GuLightColor(0, 2, 0xFFFFFF);
        GuAmbient(0xFF202020);
        GuMaterial(7, 0xFF808080);
        GuColorMaterial(0);
        GuEnable(kGuCullFace);
        GuEnable(kGuTexture2D);
        GuTexMode(kGePixel8888, 0, 0, 0);
        GuTexImage(0, 64, 64, 64, s.texture);
        GuTexFilter(1, 1);
        GuTexFunc(0, 1);
        // Draws the 6,000 vertices in sequence; the null pointer stands where an index array would
        // go.
        GuDrawArray(kGePrimTriangles, 3u << kGeVertexTexShift | 3u << kGeVertexNormalShift | 3u << kGeVertexPosShift, n,
                    nullptr, v);
        GuFinish();
    }
    // Read after the loop, because the engine's statistics describe its last list, which here is a
    // frame of this benchmark.
    SetGeCounters(state);
    // The thread count is global to the engine, so it is put back for whichever benchmark runs
    // next.
    GeSetThreadCount(1);
}
}  // namespace

// Defined outside the unnamed namespace, as is GeBenchThreads, because the model benchmarks in the
// same program call them too.
void SetGeCounters(benchmark::State& state)
{
    state.counters["primitives"] = double(GeGetStats().primitives);
    state.counters["pixels"] = double(GeGetStats().pixels);
    // As a rate counter this is iterations divided by elapsed time; one iteration is one frame in
    // the benchmarks that draw frames.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The strict comparison avoids registering a count twice: 6 cores give 1, 4, 6, and 8 cores give
// 1, 4, 8. hardware_concurrency may return 0 when the number is unknown, and the lower bound then
// gives 1 and 2.
void GeBenchThreads(benchmark::internal::Benchmark* b)
{
    uint32_t cores = std::max(2u, std::thread::hardware_concurrency());
    b->ArgName("threads")->Arg(1);
    for (uint32_t n : {4u, 8u})
        if (n < cores)
            b->Arg(n);
    b->Arg(cores);
}

namespace {

BENCHMARK(BM_TexturedLitTriangles)->Apply(GeBenchThreads)->Unit(benchmark::kMillisecond)->UseRealTime();

// The frame-end conversion: the 8-8-8-8 render target copied, dithered, into
// a 5-6-5 display buffer in eight 64-pixel strips.
void BM_FullScreenSpritePass(benchmark::State& state)
{
    Scene& s = GetScene();
    const int8_t dither[16] = {0, 4, 1, 5, 6, 2, 7, 3, 1, 5, 0, 4, 7, 3, 6, 2};
    // The colour buffer of the triangle pass is read here as a texture, so it needs an address
    // rather than the offset that CommonState takes.
    void* target = static_cast<uint8_t*>(GeEdramGetAddr()) + kRenderTarget;
    GeSetThreadCount(uint32_t(state.range(0)));
    for (auto _ : state) {
        GuInit();
        GuStart(kGeContextDirect, s.list, kListBytes);
        CommonState(kGePixel5650, kDisplayBuffer);
        // Switches off the stages that could reject or recolour a copied pixel, so the pass is a
        // plain copy plus dithering.
        for (int32_t off : {kGuDepthTest, kGuAlphaTest, kGuBlend, kGuLighting, kGuFog, kGuCullFace})
            GuDisable(off);
        GuDepthMask(1);
        GuEnable(kGuDither);
        GuSetDither(dither);
        GuAmbientColor(0xFFFFFFFF);
        GuEnable(kGuTexture2D);
        GuTexMode(kGePixel8888, 0, 0, 0);
        // The texture is declared 512 × 512 to have power-of-two sides, but the strips sample only
        // its first 272 rows.
        GuTexImage(0, 512, 512, 512, target);
        GuTexFilter(5, 1);
        GuTexFunc(0, 0);
        // Eight strips of 64 span 512 pixels. The last starts at 448, and the scissor cuts it off
        // at 480.
        for (int i = 0; i < 8; ++i) {
            GuSpriteSize(64, 272, 64, 272);
            GuSprite(64 * i, 0, 0, 64 * i, 0);
        }
        GuFinish();
    }
    SetGeCounters(state);
    GeSetThreadCount(1);
}
BENCHMARK(BM_FullScreenSpritePass)->Apply(GeBenchThreads)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Supplies the program's only main, which also runs the benchmarks that the model file registers.
BENCHMARK_MAIN();
