#include "platform/display/GeCommands.h"
#include "platform/display/GeExecute.h"
#include "platform/display/GeList.h"
#include "platform/display/GeMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace plat;

namespace {

// Video memory of the mixed frame: an 8-8-8-8 frame of 96 × 64 (stride 128)
// at 0, a 5-6-5 frame at 256 KiB, an off-screen 64 × 64 picture at 512 KiB
// sampled later in the same list, the depth buffer at 1 MiB, vertices at
// 1.5 MiB.
constexpr int32_t kStride = 128, kWidth = 96, kHeight = 64;
constexpr uint32_t kFrame16 = 0x40000, kPicture = 0x80000, kDepth = 0x100000, kVertices = 0x180000;
constexpr uint32_t kCompared[][2] = {{0, kStride* kHeight * 4},
                                     {kFrame16, kStride* kHeight * 2},
                                     {kPicture, 64 * 64 * 4},
                                     {kDepth, kStride* kHeight * 2}};

struct Random
{
    uint32_t state;
    uint32_t Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    float Between(float low, float high) { return low + (high - low) * float(Next() % 10000) / 10000.0f; }
};

struct ScreenVertex
{
    float u, v;
    uint32_t colour;
    float x, y, z;
};
constexpr uint32_t kScreenType =
    3u << kGeVertexTexShift | 7u << kGeVertexColourShift | 3u << kGeVertexPosShift | kGeVertexThrough;

struct LitVertex
{
    float w0, w1;
    float u, v;
    uint32_t colour;
    float nx, ny, nz;
    float x, y, z;
};
constexpr uint32_t kLitType = 3u << kGeVertexWeightShift | 1u << kGeVertexWeightCountShift | 3u << kGeVertexTexShift |
                              7u << kGeVertexColourShift | 3u << kGeVertexNormalShift | 3u << kGeVertexPosShift;
constexpr uint32_t kUnskinnedType =
    3u << kGeVertexTexShift | 7u << kGeVertexColourShift | 3u << kGeVertexNormalShift | 3u << kGeVertexPosShift;

class GeThreads : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_list = static_cast<uint32_t*>(GeMainArenaAlloc(kListBytes, 64));
        s_palettes = static_cast<uint32_t*>(GeMainArenaAlloc(2 * 16 * 4, 64));
        s_indexTexture = static_cast<uint8_t*>(GeMainArenaAlloc(32 * 32 / 2, 64));
        Random random{99};
        for (int i = 0; i < 32; ++i)
            s_palettes[i] = random.Next() | 0x80000000u;
        for (int i = 0; i < 32 * 32 / 2; ++i)
            s_indexTexture[i] = uint8_t(random.Next());
    }

    void TearDown() override { GeSetThreadCount(1); }

    // Triangles of random screen vertices with their own colours, some of them
    // spanning many tiles.
    static void ScreenTriangles(Random& random, int count, float width, float height, float uvScale)
    {
        auto* v = static_cast<ScreenVertex*>(GuGetMemory(uint32_t(count) * 3 * sizeof(ScreenVertex)));
        ASSERT_NE(v, nullptr);
        for (int i = 0; i < count * 3; ++i) {
            float x = random.Between(-8, width + 8), y = random.Between(-8, height + 8);
            v[i] = {x * uvScale, y * uvScale, random.Next(), x, y, random.Between(0, 60000)};
        }
        GuDrawArray(kGePrimTriangles, kScreenType, count * 3, nullptr, v);
    }

    static void Sprites(Random& random, int count, float width, float height, float texels)
    {
        auto* v = static_cast<ScreenVertex*>(GuGetMemory(uint32_t(count) * 2 * sizeof(ScreenVertex)));
        ASSERT_NE(v, nullptr);
        for (int i = 0; i < count; ++i) {
            float x = random.Between(-4, width), y = random.Between(-4, height);
            float w = random.Between(1, 40), h = random.Between(1, 30), z = random.Between(0, 60000);
            uint32_t colour = random.Next();
            float u = random.Between(0, texels), t = random.Between(0, texels);
            v[2 * i] = {u, t, colour, x, y, z};
            v[2 * i + 1] = {u + random.Between(1, texels), t + random.Between(1, texels), colour, x + w, y + h, z};
        }
        GuDrawArray(kGePrimSprites, kScreenType, count * 2, nullptr, v);
    }

    // Lit, fogged, perspective triangles, skinned or not; some cross the near
    // plane.
    static void SceneTriangles(Random& random, int count, bool skinned)
    {
        auto* v = static_cast<LitVertex*>(GuGetMemory(uint32_t(count) * 3 * sizeof(LitVertex)));
        ASSERT_NE(v, nullptr);
        for (int i = 0; i < count; ++i) {
            float cx = random.Between(-4, 4), cy = random.Between(-3, 3), cz = random.Between(-9, -1.5f);
            for (int k = 0; k < 3; ++k) {
                float w0 = random.Between(0, 1);
                v[3 * i + k] = {w0,
                                1 - w0,
                                random.Between(0, 1),
                                random.Between(0, 1),
                                random.Next() | 0xFF000000u,
                                random.Between(-1, 1),
                                random.Between(-1, 1),
                                1,
                                cx + random.Between(-2, 2),
                                cy + random.Between(-2, 2),
                                cz + random.Between(-1.4f, 1.4f)};
            }
        }
        GuDrawArray(kGePrimTriangles, skinned ? kLitType : kUnskinnedType, count * 3, nullptr, v);
    }

    static void Target(uint32_t format, uint32_t offset)
    {
        GuDrawBuffer(format, offset, kStride);
        GuDepthBuffer(kDepth, kStride);
        GuDispBuffer(kWidth, kHeight, offset, kStride);
        GuOffset(2048 - kWidth / 2, 2048 - kHeight / 2);
        GuViewport(2048, 2048, kWidth, kHeight);
        GuDepthRange(65000, 100);
        GuScissor(3, 5, 93, 61);
        GuEnable(kGuScissorTest);
    }

    // One list with a bit of everything the engine draws.
    static void DrawMixedFrame()
    {
        auto* vram = static_cast<uint8_t*>(GeEdramGetAddr());
        Random random{2024};
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        const float perspective[16] = {1.2f, 0, 0, 0, 0, 1.6f, 0, 0, 0, 0, -11.0f / 9, -1, 0, 0, -20.0f / 9, 0};
        const float bone[16] = {0.9f, 0.1f, 0, 0, -0.1f, 0.9f, 0, 0, 0, 0, 1, 0, 0.3f, -0.2f, 0, 1};
        const int8_t dither[16] = {-4, 0, -3, 1, 2, -2, 3, -1, -3, 1, -4, 0, 3, -1, 2, -2};

        GuStart(kGeContextDirect, s_list, kListBytes);
        // The off-screen picture, sampled further down.
        GuDrawBuffer(kGePixel8888, kPicture, 64);
        GuDispBuffer(64, 64, kPicture, 64);
        GuScissor(0, 0, 64, 64);
        GuEnable(kGuScissorTest);
        GuClearColor(0xFF204060);
        GuClear(kGuClearColour | kGuClearStencil);
        GuDisable(kGuTexture2D);
        GuShadeModel(1);
        ScreenTriangles(random, 40, 64, 64, 1);

        // The 8-8-8-8 frame: clear, lit and fogged scene with depth.
        Target(kGePixel8888, 0);
        GuClearColor(0x00102030);
        GuClearDepth(0);
        GuClearStencil(0x40);
        GuClear(kGuClearColour | kGuClearStencil | kGuClearDepth);
        GuSetMatrix(kGuProjection, perspective);
        GuSetMatrix(kGuView, identity);
        GuSetMatrix(kGuModel, identity);
        GuBoneMatrix(0, bone);
        GuBoneMatrix(1, identity);
        GuEnable(kGuDepthTest);
        GuDepthFunc(kGeGreaterEqual);
        GuEnable(kGuClipPlanes);
        GuEnable(kGuLighting);
        GuEnable(kGuLight0);
        const float direction[3] = {0.3f, 0.5f, 0.8f};
        GuLight(0, 0, 2, direction);
        GuLightColor(0, 2, 0xFFE0C0);
        GuAmbient(0xFF303030);
        GuAmbientColor(0xFF404040);
        GuMaterial(2, 0x909090);
        GuColorMaterial(2);
        GuEnable(kGuFog);
        GuFog(2, 9, 0x406080);
        GuEnable(kGuCullFace);
        GuFrontFace(1);
        SceneTriangles(random, 60, false);
        GuDisable(kGuCullFace);
        GuSetMatrix(kGuModel, identity);
        // Skinned and textured by the off-screen picture, without depth writes.
        GuEnable(kGuTexture2D);
        GuTexMode(kGePixel8888, 0, 0, 0);
        GuTexImage(0, 64, 64, 64, vram + kPicture);
        GuTexFilter(1, 1);
        GuTexFunc(0, 1);
        GuTexWrap(0, 1);
        GuDepthMask(1);
        SceneTriangles(random, 40, true);
        GuDepthMask(0);
        GuDisable(kGuLighting);
        GuDisable(kGuFog);

        // The depth cleared again, then colour without the stencil on a part.
        GuClearDepth(30000);
        GuClear(kGuClearDepth);
        GuScissor(20, 10, 70, 50);
        GuClearColor(0x00405060);
        GuClear(kGuClearColour | kGuClearDepth);
        GuScissor(3, 5, 93, 61);
        // Sprites blended over it with the alpha test, sampling the picture.
        GuEnable(kGuBlend);
        GuBlendFunc(0, 2, 3, 0, 0);
        GuEnable(kGuAlphaTest);
        GuAlphaFunc(kGeGreater, 0x30, 0xFF);
        GuTexFunc(0, 1);
        Sprites(random, 30, kWidth, kHeight, 64);
        GuDisable(kGuAlphaTest);
        // Additive, then a palette texture whose palette changes between draws.
        GuBlendFunc(0, 2, 10, 0, 0xFFFFFF);
        GuTexMode(kGePixelIndex4, 0, 0, 1);
        GuTexImage(0, 32, 32, 32, s_indexTexture);
        GuTexFilter(0, 0);
        GuClutMode(kGePixel8888, 0, 0xFF, 0);
        GuClutLoad(2, s_palettes);
        ScreenTriangles(random, 30, kWidth, kHeight, 0.5f);
        GuClutLoad(2, s_palettes + 16);
        Sprites(random, 20, kWidth, kHeight, 32);
        GuDisable(kGuBlend);
        // A texture inside the frame being drawn: drawn in one piece.
        GuTexMode(kGePixel8888, 0, 0, 0);
        GuTexImage(0, 64, 64, kStride, vram);
        GuTexFunc(3, 0);
        GuDisable(kGuDepthTest);
        Sprites(random, 6, kWidth, kHeight, 64);
        // Clamped to rows 32..63 of the frame: the rows the coordinates reach
        // are in it, so one piece again.
        GuTexImage(0, 64, 32, kStride, vram + kStride * 4 * 32);
        GuTexWrap(1, 1);
        Sprites(random, 6, kWidth, kHeight, 30);
        GuTexWrap(0, 0);
        // A narrower scissor keeps the batch, but rows 40..63, drawn just
        // before and outside it, are read here: drawn first.
        GuDisable(kGuTexture2D);
        ScreenTriangles(random, 20, kWidth, kHeight, 1);
        GuEnable(kGuTexture2D);
        GuScissor(3, 5, 93, 30);
        GuTexImage(0, 64, 16, kStride, vram + kStride * 4 * 40);
        GuTexWrap(1, 1);
        Sprites(random, 8, kWidth, 30, 14);
        GuTexWrap(0, 0);
        GuScissor(3, 5, 93, 61);
        // Vertices in video memory beside the buffers, set up when the batch
        // is drawn; then 16-bit screen positions in rows 62 and 63 of this
        // frame, outside what is binned so far, read before a taller scissor
        // draws over them later in the same batch.
        GuDisable(kGuTexture2D);
        auto* placed = reinterpret_cast<ScreenVertex*>(vram + kVertices);
        for (int i = 0; i < 60; ++i)
            placed[i] = {0,
                         0,
                         random.Next(),
                         random.Between(-8, kWidth + 8),
                         random.Between(-8, kHeight + 8),
                         random.Between(0, 60000)};
        GuDrawArray(kGePrimTriangles, kScreenType, 60, nullptr, placed);
        auto* positions = reinterpret_cast<int16_t*>(vram + 62 * kStride * 4);
        for (int i = 0; i < 3 * 48; ++i)
            positions[i] =
                int16_t(i % 3 == 2 ? random.Next() % 30000 : random.Next() % (i % 3 == 0 ? kWidth : kHeight));
        GuDrawArray(kGePrimTriangles, 2u << kGeVertexPosShift | kGeVertexThrough, 48, nullptr, positions);
        GuScissor(3, 5, 93, 64);
        ScreenTriangles(random, 10, kWidth, kHeight, 1);
        GuScissor(3, 5, 93, 61);
        GuEnable(kGuTexture2D);

        // The frame-end conversion into 5-6-5 with dither, then more on top.
        Target(kGePixel5650, kFrame16);
        GuDepthMask(1);
        GuTexImage(0, 128, 64, kStride, vram);
        GuTexFilter(0, 0);
        GuTexFunc(0, 0);
        GuEnable(kGuDither);
        GuSetDither(dither);
        auto* copy = static_cast<ScreenVertex*>(GuGetMemory(2 * sizeof(ScreenVertex)));
        copy[0] = {0, 0, 0xFFFFFFFF, 0, 0, 0};
        copy[1] = {kWidth, kHeight, 0xFFFFFFFF, kWidth, kHeight, 0};
        GuDrawArray(kGePrimSprites, kScreenType, 2, nullptr, copy);
        GuDepthMask(0);
        GuEnable(kGuDepthTest);
        GuDepthFunc(kGeGreaterEqual);
        GuEnable(kGuBlend);
        GuBlendFunc(0, 2, 3, 0, 0);
        GuTexImage(0, 64, 64, 64, vram + kPicture);
        GuTexFilter(1, 1);
        ScreenTriangles(random, 40, kWidth, kHeight, 0.6f);
        // A texture whose last rows would lie in this frame, sampled only
        // above it: drawn in tiles.
        GuTexMode(kGePixel5650, 0, 0, 0);
        GuTexImage(0, 128, 64, kStride, vram + kFrame16 - 32 * kStride * 2);
        GuTexWrap(1, 1);
        Sprites(random, 10, kWidth, kHeight, 14);
        GuFinish();
    }

    // Video memory after the mixed frame drawn with threads.
    static std::vector<uint8_t> Frame(uint32_t threads, uint64_t* pixels)
    {
        GeSetThreadCount(threads);
        GeReset();
        GuInit();
        std::memset(GeEdramGetAddr(), 0, GeEdramGetSize());
        DrawMixedFrame();
        *pixels = GeGetStats().pixels;
        std::vector<uint8_t> bytes;
        const auto* vram = static_cast<const uint8_t*>(GeEdramGetAddr());
        for (const auto& range : kCompared)
            bytes.insert(bytes.end(), vram + range[0], vram + range[0] + range[1]);
        return bytes;
    }

    static constexpr uint32_t kListBytes = 0x40000;
    static inline uint32_t* s_list = nullptr;
    static inline uint32_t* s_palettes = nullptr;
    static inline uint8_t* s_indexTexture = nullptr;
};

TEST_F(GeThreads, MixedFrameIsTheSameOnEveryThreadCount)
{
    uint64_t referencePixels = 0;
    std::vector<uint8_t> reference = Frame(1, &referencePixels);
    // Something of every buffer was drawn.
    size_t offset = 0;
    for (const auto& range : kCompared) {
        bool drawn = false;
        for (uint32_t i = 0; i < range[1] && !drawn; ++i)
            drawn = reference[offset + i] != 0;
        EXPECT_TRUE(drawn) << "buffer at 0x" << std::hex << range[0];
        offset += range[1];
    }
    for (uint32_t threads : {2u, 4u, 7u}) {
        uint64_t pixels = 0;
        std::vector<uint8_t> frame = Frame(threads, &pixels);
        ASSERT_EQ(frame.size(), reference.size());
        size_t differing = 0, first = 0;
        for (size_t i = 0; i < frame.size(); ++i)
            if (frame[i] != reference[i] && differing++ == 0)
                first = i;
        EXPECT_EQ(differing, 0u) << threads << " threads, first at byte " << first;
        EXPECT_EQ(pixels, referencePixels) << threads << " threads";
    }
}

TEST_F(GeThreads, CallsOfMoreTrianglesThanTheBinsHoldDrawInBatches)
{
    // 21,000 triangles in one call and 4,500 calls of one triangle each:
    // more than the bins hold at once, drawn in several batches.
    constexpr int kTriangles = 21000;
    auto* v = static_cast<ScreenVertex*>(GeMainArenaAlloc(kTriangles * 3 * sizeof(ScreenVertex), 16));
    ASSERT_NE(v, nullptr);
    Random random{7};
    // Small triangles, crossing tile borders often.
    for (int i = 0; i < kTriangles * 3; ++i) {
        if (i % 3 == 0)
            v[i] = {0, 0, random.Next(), random.Between(-4, kWidth + 4), random.Between(-4, kHeight + 4), 0};
        else
            v[i] = {0, 0, random.Next(), v[i - i % 3].x + random.Between(-6, 6), v[i - i % 3].y + random.Between(-6, 6),
                    0};
        v[i].z = random.Between(0, 60000);
    }
    auto frame = [&](uint32_t threads, uint64_t* pixels) {
        GeSetThreadCount(threads);
        GeReset();
        GuInit();
        std::memset(GeEdramGetAddr(), 0, GeEdramGetSize());
        GuStart(kGeContextDirect, s_list, kListBytes);
        Target(kGePixel8888, 0);
        GuDisable(kGuTexture2D);
        GuEnable(kGuDepthTest);
        GuDepthFunc(kGeGreaterEqual);
        GuEnable(kGuBlend);
        GuBlendFunc(0, 2, 3, 0, 0);
        GuDrawArray(kGePrimTriangles, kScreenType, kTriangles * 3, nullptr, v);
        for (int i = 0; i < 4500; ++i)
            GuDrawArray(kGePrimTriangles, kScreenType, 3, nullptr, v + 3 * i);
        EXPECT_FALSE(GuOverflowed());
        GuFinish();
        *pixels = GeGetStats().pixels;
        const auto* vram = static_cast<const uint8_t*>(GeEdramGetAddr());
        std::vector<uint8_t> bytes(vram, vram + kStride * kHeight * 4);
        bytes.insert(bytes.end(), vram + kDepth, vram + kDepth + kStride * kHeight * 2);
        return bytes;
    };
    uint64_t referencePixels = 0, pixels = 0;
    std::vector<uint8_t> reference = frame(1, &referencePixels);
    EXPECT_TRUE(frame(4, &pixels) == reference);
    EXPECT_EQ(pixels, referencePixels);
}

// Calls large enough to be set up on the pool (lit, fogged, skinned, culled
// and near-clipped triangles; indexed and plain strips and fans, drawn over
// one another in list order) give the single-threaded frame whatever the
// thread count.
TEST_F(GeThreads, LargeCallsSetUpOnThePoolAreTheSameOnEveryThreadCount)
{
    auto frame = [](uint32_t threads, uint64_t* pixels) {
        GeSetThreadCount(threads);
        GeReset();
        GuInit();
        std::memset(GeEdramGetAddr(), 0, GeEdramGetSize());
        auto* vram = static_cast<uint8_t*>(GeEdramGetAddr());
        Random random{31};
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        const float perspective[16] = {1.2f, 0, 0, 0, 0, 1.6f, 0, 0, 0, 0, -11.0f / 9, -1, 0, 0, -20.0f / 9, 0};
        const float bone[16] = {0.8f, 0.2f, 0, 0, -0.2f, 0.8f, 0, 0, 0, 0, 1, 0, -0.3f, 0.4f, 0, 1};
        GuStart(kGeContextDirect, s_list, kListBytes);
        Target(kGePixel8888, 0);
        GuClearColor(0xFF000000);
        GuClearDepth(0);
        GuClear(kGuClearColour | kGuClearDepth);
        GuSetMatrix(kGuProjection, perspective);
        GuSetMatrix(kGuView, identity);
        GuSetMatrix(kGuModel, identity);
        GuBoneMatrix(0, bone);
        GuBoneMatrix(1, identity);
        GuEnable(kGuDepthTest);
        GuDepthFunc(kGeGreaterEqual);
        GuEnable(kGuClipPlanes);
        GuEnable(kGuLighting);
        GuEnable(kGuLight0);
        const float direction[3] = {-0.4f, 0.6f, 0.7f};
        GuLight(0, 0, 2, direction);
        GuLightColor(0, 2, 0xC0E0FF);
        GuAmbient(0xFF303030);
        GuMaterial(2, 0xA0A0A0);
        GuColorMaterial(2);
        GuEnable(kGuFog);
        GuFog(2, 9, 0x604020);
        GuEnable(kGuCullFace);
        GuFrontFace(1);
        SceneTriangles(random, 600, false);
        // From here the last triangle drawn over a pixel wins.
        GuDepthFunc(kGeAlways);
        GuEnable(kGuTexture2D);
        GuTexMode(kGePixelIndex4, 0, 0, 1);
        GuTexImage(0, 32, 32, 32, s_indexTexture);
        GuTexFilter(1, 1);
        GuClutMode(kGePixel8888, 0, 0xFF, 0);
        GuClutLoad(2, s_palettes);
        GuTexFunc(0, 1);
        SceneTriangles(random, 600, true);
        // A wandering strip and fan of skinned vertices, indexed and plain,
        // culled.
        constexpr int kVertices = 700;
        auto* v = static_cast<LitVertex*>(GuGetMemory(kVertices * sizeof(LitVertex)));
        EXPECT_NE(v, nullptr);
        if (v == nullptr)
            return std::vector<uint8_t>();
        float x = 0, y = 0, z = -5;
        for (int i = 0; i < kVertices; ++i) {
            x = std::clamp(x + random.Between(-1.5f, 1.5f), -5.0f, 5.0f);
            y = std::clamp(y + random.Between(-1.5f, 1.5f), -4.0f, 4.0f);
            z = std::clamp(z + random.Between(-1, 1), -9.0f, -0.5f);
            float w0 = random.Between(0, 1);
            v[i] = {w0,
                    1 - w0,
                    random.Between(0, 1),
                    random.Between(0, 1),
                    random.Next() | 0xFF000000u,
                    random.Between(-1, 1),
                    random.Between(-1, 1),
                    1,
                    x,
                    y,
                    z};
        }
        auto* wide = static_cast<uint16_t*>(GuGetMemory(1800 * sizeof(uint16_t)));
        auto* narrow = static_cast<uint8_t*>(GuGetMemory(600));
        EXPECT_TRUE(wide != nullptr && narrow != nullptr);
        if (wide == nullptr || narrow == nullptr)
            return std::vector<uint8_t>();
        for (int i = 0; i < 1800; ++i)
            wide[i] = uint16_t(random.Next() % kVertices);
        for (int i = 0; i < 600; ++i)
            narrow[i] = uint8_t(random.Next() % 256);
        GuDrawArray(kGePrimTriangleStrip, kLitType | 2u << kGeVertexIndexShift, 1200, wide, v);
        GuDrawArray(kGePrimTriangleFan, kLitType | 1u << kGeVertexIndexShift, 600, narrow, v);
        GuDrawArray(kGePrimTriangles, kLitType | 2u << kGeVertexIndexShift, 1800, wide, v);
        GuClutLoad(2, s_palettes + 16);
        GuDrawArray(kGePrimTriangleStrip, kLitType, kVertices, nullptr, v);
        GuDrawArray(kGePrimTriangleFan, kLitType, kVertices, nullptr, v);
        EXPECT_FALSE(GuOverflowed());
        GuFinish();
        *pixels = GeGetStats().pixels;
        std::vector<uint8_t> bytes(vram, vram + kStride * kHeight * 4);
        bytes.insert(bytes.end(), vram + kDepth, vram + kDepth + kStride * kHeight * 2);
        return bytes;
    };
    uint64_t referencePixels = 0;
    std::vector<uint8_t> reference = frame(1, &referencePixels);
    EXPECT_GT(referencePixels, 0u);
    for (uint32_t threads : {2u, 4u, 7u}) {
        uint64_t pixels = 0;
        EXPECT_TRUE(frame(threads, &pixels) == reference) << threads << " threads";
        EXPECT_EQ(pixels, referencePixels) << threads << " threads";
    }
}

// A large call set up on the pool after more small ones than the bins hold
// beside it: it is binned triangle by triangle and drawn in batches.
TEST_F(GeThreads, LargeCallsBeyondWhatTheBinsHoldDrawInBatches)
{
    constexpr int kTriangles = 10000;
    auto* v = static_cast<ScreenVertex*>(GeMainArenaAlloc(kTriangles * 3 * sizeof(ScreenVertex), 16));
    ASSERT_NE(v, nullptr);
    Random random{5};
    for (int i = 0; i < kTriangles * 3; ++i) {
        float x = i % 3 == 0 ? random.Between(-4, kWidth + 4) : v[i - i % 3].x + random.Between(-9, 9);
        float y = i % 3 == 0 ? random.Between(-4, kHeight + 4) : v[i - i % 3].y + random.Between(-9, 9);
        v[i] = {0, 0, random.Next(), x, y, random.Between(0, 60000)};
    }
    auto frame = [&](uint32_t threads, uint64_t* pixels) {
        GeSetThreadCount(threads);
        GeReset();
        GuInit();
        std::memset(GeEdramGetAddr(), 0, GeEdramGetSize());
        GuStart(kGeContextDirect, s_list, kListBytes);
        Target(kGePixel8888, 0);
        GuDisable(kGuTexture2D);
        GuEnable(kGuDepthTest);
        GuDepthFunc(kGeGreaterEqual);
        for (int i = 0; i < kTriangles / 300; ++i)
            GuDrawArray(kGePrimTriangles, kScreenType, 900, nullptr, v + 900 * i);
        GuEnable(kGuBlend);
        GuBlendFunc(0, 2, 3, 0, 0);
        GuDepthFunc(kGeAlways);
        GuDrawArray(kGePrimTriangles, kScreenType, kTriangles * 3, nullptr, v);
        GuFinish();
        *pixels = GeGetStats().pixels;
        const auto* vram = static_cast<const uint8_t*>(GeEdramGetAddr());
        std::vector<uint8_t> bytes(vram, vram + kStride * kHeight * 4);
        bytes.insert(bytes.end(), vram + kDepth, vram + kDepth + kStride * kHeight * 2);
        return bytes;
    };
    uint64_t referencePixels = 0;
    std::vector<uint8_t> reference = frame(1, &referencePixels);
    for (uint32_t threads : {2u, 4u}) {
        uint64_t pixels = 0;
        EXPECT_TRUE(frame(threads, &pixels) == reference) << threads << " threads";
        EXPECT_EQ(pixels, referencePixels) << threads << " threads";
    }
}

// Vertices read from pixels that primitives binned just before are drawing:
// read once those are drawn, so every thread count reads the same bytes.
TEST_F(GeThreads, VerticesReadFromPixelsDrawnEarlierInTheListAreTheSameOnEveryThreadCount)
{
    auto frame = [](uint32_t threads) {
        GeSetThreadCount(threads);
        GeReset();
        GuInit();
        std::memset(GeEdramGetAddr(), 0, GeEdramGetSize());
        auto* vram = static_cast<uint8_t*>(GeEdramGetAddr());
        Random random{99};
        GuStart(kGeContextDirect, s_list, kListBytes);
        Target(kGePixel8888, 0);
        GuDisable(kGuTexture2D);
        GuClearColor(0);
        GuClear(kGuClearColour);
        ScreenTriangles(random, 300, kWidth, kHeight, 1);
        // 16-bit positions in through mode, taken from rows 8 on of that frame.
        GuDrawArray(kGePrimTriangles, 2u << kGeVertexPosShift | kGeVertexThrough, 600, nullptr, vram + 8 * kStride * 4);
        GuFinish();
        return std::vector<uint8_t>(vram, vram + kStride * kHeight * 4);
    };
    std::vector<uint8_t> reference = frame(1);
    for (uint32_t threads : {2u, 4u, 7u})
        EXPECT_TRUE(frame(threads) == reference) << threads << " threads";
}

// A sprite in the top left tiles copies texels from rows 48..63 of its own
// frame, and a later call of the same batch draws over those rows: the copy
// shows what was there before (tiles are drawn down each column in turn, so
// without a flush between them the later call's tiles would come first).
TEST_F(GeThreads, APrimitiveDrawingOverTexelsSampledEarlierInTheBatchWaitsForThem)
{
    auto frame = [](uint32_t threads) {
        GeSetThreadCount(threads);
        GeReset();
        GuInit();
        auto* vram = static_cast<uint8_t*>(GeEdramGetAddr());
        std::memset(vram, 0, kStride * kHeight * 4);
        GuStart(kGeContextDirect, s_list, kListBytes);
        Target(kGePixel8888, 0);
        GuScissor(0, 0, kStride, kHeight);
        GuDisable(kGuTexture2D);
        GuClearColor(0xFF336699);
        GuClear(kGuClearColour | kGuClearStencil);
        // The copy: 32 × 16 texels at row 48 into x 64..95, rows 0..15.
        GuScissor(0, 0, kStride, 16);
        GuEnable(kGuTexture2D);
        GuTexMode(kGePixel8888, 0, 0, 0);
        GuTexImage(0, 32, 16, kStride, vram + 48 * kStride * 4);
        GuTexFilter(0, 0);
        GuTexFunc(3, 0);
        auto* copy = static_cast<ScreenVertex*>(GuGetMemory(2 * sizeof(ScreenVertex)));
        copy[0] = {0, 0, 0xFFFFFFFF, 64, 0, 0};
        copy[1] = {32, 16, 0xFFFFFFFF, 96, 16, 0};
        GuDrawArray(kGePrimSprites, kScreenType, 2, nullptr, copy);
        // Then rows 48..63 of the left tiles drawn over.
        GuScissor(0, 0, kStride, kHeight);
        GuDisable(kGuTexture2D);
        auto* over = static_cast<ScreenVertex*>(GuGetMemory(2 * sizeof(ScreenVertex)));
        over[0] = {0, 0, 0xFF00FF00, 0, 48, 0};
        over[1] = {0, 0, 0xFF00FF00, 64, 64, 0};
        GuDrawArray(kGePrimSprites, kScreenType, 2, nullptr, over);
        GuFinish();
        return std::vector<uint8_t>(vram, vram + kStride * kHeight * 4);
    };
    std::vector<uint8_t> reference = frame(1);
    uint32_t copied;
    std::memcpy(&copied, reference.data() + (8 * kStride + 70) * 4, 4);
    EXPECT_EQ(copied & 0xFFFFFF, 0x336699u);
    for (uint32_t threads : {2u, 4u})
        EXPECT_TRUE(frame(threads) == reference) << threads << " threads";
}

}  // namespace
