#include "platform/display/GeCommands.h"
#include "platform/display/GeExecute.h"
#include "platform/display/GeList.h"
#include "platform/display/GeMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <tuple>
#include <utility>

using namespace plat;

namespace {

constexpr int32_t kStride = 64;
constexpr uint32_t kDepthOffset = 0x100000;  // video-memory offset of the depth buffer

// A small target: an 8-8-8-8 (or 16-bit) colour buffer of stride 64 at video
// offset 0, a depth buffer at 1 MiB, scissor (0, 0)-(32, 32). Every drawing
// test runs single-threaded and tiled on several threads.
class GeTarget : public ::testing::Test
{
protected:
    virtual uint32_t Threads() const = 0;

    void SetUp() override
    {
        GeSetThreadCount(Threads());
        GeReset();
        GuInit();
        std::memset(GeEdramGetAddr(), 0, GeEdramGetSize());
        if (s_list == nullptr)
            s_list = static_cast<uint32_t*>(GeMainArenaAlloc(kListBytes, 64));
        ASSERT_NE(s_list, nullptr);
    }

    void Begin(uint32_t format = kGePixel8888)
    {
        GuStart(kGeContextDirect, s_list, kListBytes);
        GuDrawBuffer(format, 0, kStride);
        GuDepthBuffer(kDepthOffset, kStride);
        GuDispBuffer(32, 32, 0, kStride);
        GuOffset(2048 - 16, 2048 - 16);
        GuViewport(2048, 2048, 32, 32);
        GuDepthRange(65000, 100);
        GuScissor(0, 0, 32, 32);
        GuEnable(kGuScissorTest);
        GuFrontFace(1);
        GuShadeModel(1);
    }

    uint32_t Pixel(int x, int y) const
    {
        uint32_t v;
        std::memcpy(&v, static_cast<uint8_t*>(GeEdramGetAddr()) + (y * kStride + x) * 4, 4);
        return v;
    }
    uint16_t Pixel16(int x, int y) const
    {
        uint16_t v;
        std::memcpy(&v, static_cast<uint8_t*>(GeEdramGetAddr()) + (y * kStride + x) * 2, 2);
        return v;
    }
    void SetPixel(int x, int y, uint32_t v)
    {
        std::memcpy(static_cast<uint8_t*>(GeEdramGetAddr()) + (y * kStride + x) * 4, &v, 4);
    }
    uint16_t Depth(int x, int y) const
    {
        uint16_t v;
        std::memcpy(&v, static_cast<uint8_t*>(GeEdramGetAddr()) + kDepthOffset + (y * kStride + x) * 2, 2);
        return v;
    }

    // A sprite in screen coordinates with a colour per sprite and optional
    // texture coordinates.
    struct SpriteVertex
    {
        float u, v;
        uint32_t colour;
        float x, y, z;
    };
    static constexpr uint32_t kSpriteType =
        3u << kGeVertexTexShift | 7u << kGeVertexColourShift | 3u << kGeVertexPosShift | kGeVertexThrough;

    void DrawSprite(float x0, float y0, float x1, float y1, uint32_t colour, float u1 = 0, float v1 = 0)
    {
        auto* v = static_cast<SpriteVertex*>(GuGetMemory(2 * sizeof(SpriteVertex)));
        ASSERT_NE(v, nullptr);
        v[0] = {0, 0, colour, x0, y0, 0};
        v[1] = {u1, v1, colour, x1, y1, 0};
        GuDrawArray(kGePrimSprites, kSpriteType, 2, nullptr, v);
    }

    void TearDown() override { GeSetThreadCount(1); }

    static constexpr uint32_t kListBytes = 0x10000;
    static uint32_t* s_list;
};

// Taken first, at the start of the arena: list dumps show offsets from it.
uint32_t* GeTarget::s_list = static_cast<uint32_t*>(GeMainArenaAlloc(kListBytes, 64));

class GeFixture : public GeTarget, public ::testing::WithParamInterface<uint32_t>
{
protected:
    uint32_t Threads() const override { return GetParam(); }
};

std::string ThreadsName(uint32_t threads) { return threads == 1 ? "OneThread" : std::to_string(threads) + "Threads"; }

INSTANTIATE_TEST_SUITE_P(Threads, GeFixture, ::testing::Values(1u, 4u),
                         [](const auto& info) { return ThreadsName(info.param); });

// A table of cases, each run with both thread counts.
template <typename Case>
class GeCases : public GeTarget, public ::testing::WithParamInterface<std::tuple<Case, uint32_t>>
{
protected:
    uint32_t Threads() const override { return std::get<1>(this->GetParam()); }
    const Case& Param() const { return std::get<0>(this->GetParam()); }
};

struct CaseName
{
    template <typename Info>
    std::string operator()(const Info& info) const
    {
        return std::string(std::get<0>(info.param).name) + "_" + ThreadsName(std::get<1>(info.param));
    }
};

TEST_P(GeFixture, ShortFrameDumpsAsExpected)
{
    GuStart(kGeContextDirect, s_list, kListBytes);
    GuClearColor(0x00112233);
    GuClearDepth(0);
    GuClear(kGuClearColour | kGuClearDepth);
    GuDisable(kGuTexture2D);
    DrawSprite(0, 0, 8, 8, 0xFF0000FF);
    GuFinish();
    std::string dump;
    ASSERT_TRUE(GeDumpList(GeDeviceAddress(s_list), &dump));
    // The reserved vertex blocks sit right after their jumps.
    EXPECT_EQ(dump, "base 0x080000\n"
                    "jump 0x000020\n"
                    "clearmode 0x000501\n"
                    "vtype 0x80011C\n"
                    "base 0x080000\n"
                    "vaddr 0x000008\n"
                    "prim 6 2\n"
                    "clearmode 0x000000\n"
                    "texture 0x000000\n"
                    "base 0x080000\n"
                    "jump 0x000074\n"
                    "vtype 0x80019F\n"
                    "base 0x080000\n"
                    "vaddr 0x000044\n"
                    "prim 6 2\n"
                    "finish 0x000000\n"
                    "end 0x000000\n");
}

TEST_P(GeFixture, ClearFillsColourAndDepthInsideTheDrawSize)
{
    Begin();
    GuClearColor(0x80332211);
    GuClearDepth(1234);
    GuClearStencil(0);
    GuClear(kGuClearColour | kGuClearStencil | kGuClearDepth);
    GuFinish();
    // The GE never sees the clear colour's alpha; the stencil clears alpha.
    EXPECT_EQ(Pixel(0, 0), 0x00332211u);
    EXPECT_EQ(Pixel(31, 31), 0x00332211u);
    EXPECT_EQ(Pixel(32, 0), 0u);
    EXPECT_EQ(Depth(5, 5), 1234);
}

TEST_P(GeFixture, ClearWithoutTheStencilKeepsAlphaAndDepthAloneKeepsColour)
{
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            SetPixel(x, y, uint32_t(x + y) << 24 | 0x445566);
    Begin();
    GuClearColor(0xFF332211);
    GuClearDepth(777);
    GuClear(kGuClearColour | kGuClearDepth);
    GuFinish();
    EXPECT_EQ(Pixel(3, 4), 7u << 24 | 0x332211);
    EXPECT_EQ(Pixel(31, 31), 62u << 24 | 0x332211);
    EXPECT_EQ(Depth(5, 5), 777u);
    Begin();
    GuClearColor(0x00FFFFFF);
    GuClearDepth(99);
    GuClear(kGuClearDepth);
    GuFinish();
    EXPECT_EQ(Pixel(3, 4), 7u << 24 | 0x332211);
    EXPECT_EQ(Depth(5, 5), 99u);
}

TEST_P(GeFixture, ClearIgnoresTheBoundTexture)
{
    auto* texels = static_cast<uint32_t*>(GeMainArenaAlloc(64, 16));
    Begin();
    GuEnable(kGuTexture2D);
    GuTexMode(kGePixel8888, 0, 0, 0);
    GuTexImage(0, 2, 2, 4, texels);  // all zero: modulating would give black
    GuClearColor(0x00445566);
    GuClear(kGuClearColour);
    GuFinish();
    EXPECT_EQ(Pixel(3, 3) & 0xFFFFFF, 0x445566u);
}

TEST_P(GeFixture, FlatSpriteCoversItsPixelsOnly)
{
    Begin();
    GuDisable(kGuTexture2D);
    DrawSprite(2, 3, 6, 5, 0xFF00FF00);
    GuFinish();
    EXPECT_EQ(Pixel(2, 3) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(Pixel(5, 4) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(Pixel(6, 4), 0u);
    EXPECT_EQ(Pixel(2, 5), 0u);
    EXPECT_EQ(Pixel(1, 3), 0u);
}

TEST_P(GeFixture, ScissorClipsSprites)
{
    Begin();
    GuScissor(4, 4, 8, 8);
    DrawSprite(0, 0, 16, 16, 0xFFFFFFFF);
    GuFinish();
    EXPECT_EQ(Pixel(3, 4), 0u);
    EXPECT_NE(Pixel(4, 4), 0u);
    EXPECT_NE(Pixel(7, 7), 0u);
    EXPECT_EQ(Pixel(8, 7), 0u);
}

// A 2 × 2 texture in each format, drawn 1:1 with nearest filtering; the
// expected pixels are the texels as 8-8-8-8.
struct TextureCase
{
    const char* name;
    uint32_t format;
    uint8_t texels[16];
    uint32_t texelBytes;  // bytes of one row of the 2 × 2 image at buffer width 16 ... see fill
    uint32_t expected[4];
};

class GeTextureFormats : public GeCases<TextureCase>
{};

TEST_P(GeTextureFormats, TexturedSpriteShowsTexels)
{
    const TextureCase& c = Param();
    // Buffer width 16 texels keeps every row 16-byte aligned for all formats.
    auto* texture = static_cast<uint8_t*>(GeMainArenaAlloc(16 * 4 * 2, 16));
    auto* palette = static_cast<uint32_t*>(GeMainArenaAlloc(64, 16));
    ASSERT_NE(texture, nullptr);
    std::memset(texture, 0, 128);
    uint32_t bits = c.format == kGePixel8888 || c.format == kGePixelIndex32 ? 32
                    : c.format == kGePixelIndex4                            ? 4
                    : c.format == kGePixelIndex8                            ? 8
                                                                            : 16;
    uint32_t rowBytes = 16 * bits / 8;
    uint32_t pairBytes = bits == 4 ? 1 : 2 * bits / 8;
    std::memcpy(texture, c.texels, pairBytes);
    std::memcpy(texture + rowBytes, c.texels + pairBytes, pairBytes);
    const uint32_t pal[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0x80FFFFFF};
    std::memcpy(palette, pal, sizeof(pal));

    Begin();
    GuEnable(kGuTexture2D);
    GuTexMode(c.format, 0, 0, 0);
    GuTexImage(0, 2, 2, 16, texture);
    GuTexFunc(3, 1);  // replace, RGBA
    GuTexFilter(0, 0);
    GuClutMode(kGePixel8888, 0, 0xFF, 0);
    GuClutLoad(1, palette);
    DrawSprite(0, 0, 2, 2, 0xFFFFFFFF, 2, 2);
    GuFinish();
    // Drawing leaves the alpha channel (the stencil) alone.
    EXPECT_EQ(Pixel(0, 0), c.expected[0] & 0xFFFFFF) << c.name;
    EXPECT_EQ(Pixel(1, 0), c.expected[1] & 0xFFFFFF) << c.name;
    EXPECT_EQ(Pixel(0, 1), c.expected[2] & 0xFFFFFF) << c.name;
    EXPECT_EQ(Pixel(1, 1), c.expected[3] & 0xFFFFFF) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, GeTextureFormats,
    ::testing::Combine(
        ::testing::Values(
            TextureCase{"5650",
                        kGePixel5650,
                        {0x1F, 0x00, 0xE0, 0x07, 0x00, 0xF8, 0xFF, 0xFF},
                        0,
                        {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF}},
            TextureCase{"5551",
                        kGePixel5551,
                        {0x1F, 0x80, 0xE0, 0x83, 0x00, 0xFC, 0xFF, 0xFF},
                        0,
                        {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF}},
            TextureCase{"4444",
                        kGePixel4444,
                        {0x0F, 0xF0, 0xF0, 0xF0, 0x00, 0xFF, 0x88, 0xF8},
                        0,
                        {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFF888888}},
            TextureCase{
                "8888",
                kGePixel8888,
                {0x11, 0x22, 0x33, 0xFF, 0x44, 0x55, 0x66, 0xFF, 0x77, 0x88, 0x99, 0xFF, 0xAA, 0xBB, 0xCC, 0xFF},
                0,
                {0xFF332211, 0xFF665544, 0xFF998877, 0xFFCCBBAA}},
            TextureCase{"index8", kGePixelIndex8, {0, 1, 2, 3}, 0, {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0x80FFFFFF}},
            TextureCase{"index4", kGePixelIndex4, {0x10, 0x32}, 0, {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0x80FFFFFF}},
            TextureCase{"index16",
                        kGePixelIndex16,
                        {0, 0, 1, 0, 2, 0, 3, 0},
                        0,
                        {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0x80FFFFFF}},
            TextureCase{"index32",
                        kGePixelIndex32,
                        {0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0},
                        0,
                        {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0x80FFFFFF}}),
        ::testing::Values(1u, 4u)),
    CaseName());

TEST_P(GeFixture, SwizzledTextureReadsBlocksOfSixteenBytesByEightRows)
{
    // A 32 × 8 index-8 texture: two blocks side by side. Texel (x, y) holds
    // x + y * 32 in the plain layout; swizzled, block 1 starts at byte 128.
    auto* texture = static_cast<uint8_t*>(GeMainArenaAlloc(256, 16));
    auto* palette = static_cast<uint32_t*>(GeMainArenaAlloc(1024, 16));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 32; ++x)
            texture[(x / 16) * 128 + y * 16 + x % 16] = uint8_t(x + y * 32);
    for (uint32_t i = 0; i < 256; ++i)
        palette[i] = 0xFF000000u | i;
    Begin();
    GuEnable(kGuTexture2D);
    GuTexMode(kGePixelIndex8, 0, 0, 1);
    GuTexImage(0, 32, 8, 32, texture);
    GuTexFunc(3, 0);
    GuTexFilter(0, 0);
    GuClutMode(kGePixel8888, 0, 0xFF, 0);
    GuClutLoad(32, palette);
    DrawSprite(0, 0, 32, 8, 0xFFFFFFFF, 32, 8);
    GuFinish();
    EXPECT_EQ(Pixel(0, 0) & 0xFF, 0u);
    EXPECT_EQ(Pixel(17, 0) & 0xFF, 17u);
    EXPECT_EQ(Pixel(3, 5) & 0xFF, 3u + 5 * 32);
    EXPECT_EQ(Pixel(31, 7) & 0xFF, 255u);
}

TEST_P(GeFixture, SwizzledNarrowTextureRowsAreWholeBlocks)
{
    // 16 × 16 index-4 texels: 8 bytes a row, stored in one column of 16-byte
    // blocks. Texel (x, y) holds (x + y) mod 16.
    auto* texture = static_cast<uint8_t*>(GeMainArenaAlloc(256, 16));
    auto* palette = static_cast<uint32_t*>(GeMainArenaAlloc(64, 16));
    std::memset(texture, 0, 256);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t& byte = texture[(y / 8) * 128 + (y % 8) * 16 + x / 2];
            byte = uint8_t(byte | ((x + y) & 15) << ((x & 1) * 4));
        }
    for (uint32_t i = 0; i < 16; ++i)
        palette[i] = 0xFF000000u | i;
    Begin();
    GuEnable(kGuTexture2D);
    GuTexMode(kGePixelIndex4, 0, 0, 1);
    GuTexImage(0, 16, 16, 16, texture);
    GuTexFunc(3, 0);
    GuTexFilter(0, 0);
    GuClutMode(kGePixel8888, 0, 0xFF, 0);
    GuClutLoad(2, palette);
    DrawSprite(0, 0, 16, 16, 0xFFFFFFFF, 16, 16);
    GuFinish();
    for (auto [x, y] : {std::pair{0, 0}, std::pair{5, 3}, std::pair{2, 9}, std::pair{15, 15}})
        EXPECT_EQ(Pixel(x, y) & 0xFF, uint32_t((x + y) & 15)) << x << "," << y;
}

// 4-bit textures one texel wide: each row still takes a whole byte (a whole
// 16-byte block when swizzled), both for sampling and for the check that the
// texture lies inside engine memory.
TEST_P(GeFixture, FourBitTextureOneTexelWideTakesWholeBytes)
{
    auto* palette = static_cast<uint32_t*>(GeMainArenaAlloc(64, 16));
    ASSERT_NE(palette, nullptr);
    for (uint32_t i = 0; i < 16; ++i)
        palette[i] = 0xFF000000u | i;
    auto* vram = static_cast<uint8_t*>(GeEdramGetAddr());
    auto draw = [&](uint8_t* texels, int32_t swizzle) {
        Begin();
        GuEnable(kGuTexture2D);
        GuTexMode(kGePixelIndex4, 0, 0, swizzle);
        GuTexImage(0, 1, 2, 1, texels);
        GuTexFunc(3, 0);
        GuTexFilter(0, 0);
        GuClutMode(kGePixel8888, 0, 0xFF, 0);
        GuClutLoad(2, palette);
        DrawSprite(0, 0, 1, 2, 0xFFFFFFFF, 1, 2);
        GuFinish();
        return GeExecuteList(GeDeviceAddress(s_list));
    };

    // Rows one byte apart: texel (0, 1) is byte 1.
    uint8_t* plain = vram + 0x180000;
    plain[0] = 0x05;
    plain[1] = 0x09;
    EXPECT_TRUE(draw(plain, 0));
    EXPECT_EQ(Pixel(0, 0) & 0xFF, 5u);
    EXPECT_EQ(Pixel(0, 1) & 0xFF, 9u);

    // Two rows need two bytes; one byte before the end of video memory is refused.
    EXPECT_FALSE(draw(vram + GeEdramGetSize() - 1, 0));
    EXPECT_TRUE(draw(vram + GeEdramGetSize() - 2, 0));
    // Swizzled, the texture is one block of 8 rows of 16 bytes.
    EXPECT_FALSE(draw(vram + GeEdramGetSize() - 127, 1));
    EXPECT_TRUE(draw(vram + GeEdramGetSize() - 128, 1));
}

TEST_P(GeFixture, DepthTestKeepsTheNearerOfTwoTriangles)
{
    struct Vertex
    {
        uint32_t colour;
        float x, y, z;
    };
    auto* v = static_cast<Vertex*>(GeMainArenaAlloc(6 * sizeof(Vertex), 16));
    // Far red triangle drawn after a near green one over the same pixels; the
    // depth test (greater or equal: larger is nearer) keeps green.
    v[0] = {0xFF00FF00, 0, 0, 40000};
    v[1] = {0xFF00FF00, 16, 0, 40000};
    v[2] = {0xFF00FF00, 0, 16, 40000};
    v[3] = {0xFF0000FF, 0, 0, 1000};
    v[4] = {0xFF0000FF, 16, 0, 1000};
    v[5] = {0xFF0000FF, 0, 16, 60000};
    Begin();
    GuClearDepth(0);
    GuClear(kGuClearDepth);
    GuDisable(kGuTexture2D);
    GuEnable(kGuDepthTest);
    GuDepthFunc(kGeGreaterEqual);
    GuDepthMask(0);
    GuDrawArray(kGePrimTriangles, 7u << kGeVertexColourShift | 3u << kGeVertexPosShift | kGeVertexThrough, 6, nullptr,
                v);
    GuFinish();
    EXPECT_EQ(Pixel(1, 1) & 0xFFFFFF, 0x00FF00u);  // red is farther here
    EXPECT_EQ(Depth(1, 1), 40000);
    EXPECT_EQ(Pixel(1, 13) & 0xFFFFFF, 0x0000FFu);  // red is nearer near its third vertex
    EXPECT_EQ(Pixel(15, 15), 0u);
}

TEST_P(GeFixture, BackFacesAreCulledWithCounterClockwiseFront)
{
    struct Vertex
    {
        uint32_t colour;
        float x, y, z;
    };
    auto* v = static_cast<Vertex*>(GeMainArenaAlloc(6 * sizeof(Vertex), 16));
    // Clockwise on screen (y down) is front with order 1.
    v[0] = {0xFFFFFFFF, 0, 0, 0};
    v[1] = {0xFFFFFFFF, 8, 0, 0};
    v[2] = {0xFFFFFFFF, 0, 8, 0};
    v[3] = {0xFFFFFFFF, 16, 16, 0};
    v[4] = {0xFFFFFFFF, 16, 24, 0};
    v[5] = {0xFFFFFFFF, 24, 16, 0};
    Begin();
    GuDisable(kGuTexture2D);
    GuEnable(kGuCullFace);
    GuDrawArray(kGePrimTriangles, 7u << kGeVertexColourShift | 3u << kGeVertexPosShift | kGeVertexThrough, 6, nullptr,
                v);
    GuFinish();
    EXPECT_NE(Pixel(1, 1), 0u);
    EXPECT_EQ(Pixel(17, 17), 0u);
}

struct BlendCase
{
    const char* name;
    int32_t op, src, dst;
    uint32_t srcFix, dstFix;
    uint32_t source, destination, expected;
};

class GeBlend : public GeCases<BlendCase>
{};

TEST_P(GeBlend, BlendsSourceOverDestination)
{
    const BlendCase& c = Param();
    SetPixel(0, 0, c.destination);
    Begin();
    GuDisable(kGuTexture2D);
    GuEnable(kGuBlend);
    GuBlendFunc(c.op, c.src, c.dst, c.srcFix, c.dstFix);
    DrawSprite(0, 0, 1, 1, c.source);
    GuFinish();
    EXPECT_EQ(Pixel(0, 0) & 0xFFFFFF, c.expected & 0xFFFFFF) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Presets, GeBlend,
    ::testing::Combine(
        ::testing::Values(BlendCase{"alpha", 0, 2, 3, 0, 0, 0x80FF0000, 0xFF0000FF, 0x80007F},
                          BlendCase{"additive", 0, 2, 10, 0, 0xFFFFFF, 0x80204060, 0xFF101010, 0x203040},
                          BlendCase{"doubling", 0, 0, 0, 0xFFFFFF, 0, 0xFFFFFFFF, 0xFF408090, 0x80FFFF},
                          BlendCase{"sourceonly", 0, 10, 10, 0xFFFFFF, 0, 0xFF123456, 0xFF999999, 0x123456},
                          BlendCase{"subtract", 2, 2, 10, 0, 0xFFFFFF, 0xFF101010, 0xFF808080, 0x707070},
                          BlendCase{"minimum", 3, 2, 10, 0, 0xFFFFFF, 0xFF104080, 0xFF808010, 0x104010},
                          BlendCase{"maximum", 4, 2, 10, 0, 0xFFFFFF, 0xFF104080, 0xFF808010, 0x808080},
                          BlendCase{"difference", 5, 2, 10, 0, 0xFFFFFF, 0xFF104080, 0xFF808010, 0x704070}),
        ::testing::Values(1u, 4u)),
    CaseName());

TEST_P(GeFixture, AlphaTestDropsFragmentsBelowTheReference)
{
    Begin();
    GuDisable(kGuTexture2D);
    GuEnable(kGuAlphaTest);
    GuAlphaFunc(kGeGreaterEqual, 0x40, 0xFF);
    DrawSprite(0, 0, 1, 1, 0x3FFFFFFF);
    DrawSprite(1, 0, 2, 1, 0x40FFFFFF);
    GuFinish();
    EXPECT_EQ(Pixel(0, 0), 0u);
    EXPECT_EQ(Pixel(1, 0) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_P(GeFixture, ConversionTo5650AddsTheDitherMatrix)
{
    // An 8-8-8-8 source copied into a 5-6-5 buffer with dithering on: each
    // channel gets the matrix value of its pixel before it is cut. With depth
    // writes off (as the frame-end pass) the copy takes its short path; both
    // must give the same pixels.
    auto* source = static_cast<uint32_t*>(GeMainArenaAlloc(16 * 4 * 4, 16));
    for (int i = 0; i < 64; ++i)
        source[i] = 0xFF848484;  // 132: 5 bits give 16 with remainder 4, 6 bits 33 with 0
    const int8_t dither[16] = {0, 4, 1, 5, 6, 2, 7, 3, 1, 5, 0, 4, 7, 3, 6, 2};
    for (int depthMask : {0, 1}) {
        std::memset(GeEdramGetAddr(), 0, 64 * 1024);
        Begin(kGePixel5650);
        GuDepthMask(depthMask);
        GuEnable(kGuTexture2D);
        GuTexMode(kGePixel8888, 0, 0, 0);
        GuTexImage(0, 16, 4, 16, source);
        GuTexFunc(0, 0);
        GuTexFilter(0, 0);
        GuEnable(kGuDither);
        GuSetDither(dither);
        DrawSprite(0, 0, 4, 4, 0xFFFFFFFF, 4, 4);
        GuFinish();
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                int d = dither[y * 4 + x];
                uint32_t v = 132 + uint32_t(d);
                uint16_t expected = uint16_t(v >> 3 | (v >> 2) << 5 | (v >> 3) << 11);
                EXPECT_EQ(Pixel16(x, y), expected) << x << "," << y << " depth mask " << depthMask;
            }
        }
    }
}

TEST_P(GeFixture, TransformedTriangleLandsThroughViewportAndOffset)
{
    struct Vertex
    {
        uint32_t colour;
        float x, y, z;
    };
    auto* v = static_cast<Vertex*>(GeMainArenaAlloc(3 * sizeof(Vertex), 16));
    // Clip space = positions (identity matrices): the right half of the view.
    v[0] = {0xFFFFFFFF, 0, 1, 0};
    v[1] = {0xFFFFFFFF, 1, 1, 0};
    v[2] = {0xFFFFFFFF, 1, -1, 0};
    Begin();
    GuDisable(kGuTexture2D);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    GuSetMatrix(kGuProjection, identity);
    GuSetMatrix(kGuView, identity);
    GuSetMatrix(kGuModel, identity);
    GuDrawArray(kGePrimTriangles, 7u << kGeVertexColourShift | 3u << kGeVertexPosShift, 3, nullptr, v);
    GuFinish();
    EXPECT_NE(Pixel(30, 1), 0u);
    EXPECT_NE(Pixel(17, 1), 0u);
    EXPECT_EQ(Pixel(14, 1), 0u);
    EXPECT_EQ(Pixel(17, 30), 0u);
}

// A triangle facing the viewer lit by one directional light: ambient ×
// material ambient + diffuse × material diffuse × N·L.
struct LightCase
{
    const char* name;
    float direction[3];
    uint32_t expectedRed;
};

class GeLighting : public GeCases<LightCase>
{};

TEST_P(GeLighting, DirectionalLightShadesByTheNormal)
{
    struct Vertex
    {
        float nx, ny, nz;
        float x, y, z;
    };
    auto* v = static_cast<Vertex*>(GeMainArenaAlloc(3 * sizeof(Vertex), 16));
    v[0] = {0, 0, 1, -1, 1, 0};
    v[1] = {0, 0, 1, 1, 1, 0};
    v[2] = {0, 0, 1, -1, -1, 0};
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Begin();
    GuSetMatrix(kGuProjection, identity);
    GuSetMatrix(kGuView, identity);
    GuSetMatrix(kGuModel, identity);
    GuDisable(kGuTexture2D);
    GuEnable(kGuLighting);
    GuEnable(kGuLight0);
    GuLight(0, 0, 2, Param().direction);
    GuLightColor(0, 2, 0xFFFFFF);
    GuLightColor(0, 1, 0x000000);
    GuAmbient(0xFF202020);
    GuAmbientColor(0xFF404040);
    GuMaterial(2, 0x808080);
    GuColorMaterial(0);
    GuDrawArray(kGePrimTriangles, 3u << kGeVertexNormalShift | 3u << kGeVertexPosShift, 3, nullptr, v);
    GuFinish();
    // 0x20 × 0x40 / 255 = 8 of ambient.
    EXPECT_NEAR(double(Pixel(2, 2) & 0xFF), double(Param().expectedRed), 1.0) << Param().name;
}

INSTANTIATE_TEST_SUITE_P(Directions, GeLighting,
                         ::testing::Combine(::testing::Values(LightCase{"facing", {0, 0, 1}, 8 + 128},
                                                              LightCase{"sixty", {0, 0.8660254f, 0.5f}, 8 + 64},
                                                              LightCase{"behind", {0, 0, -1}, 8}),
                                            ::testing::Values(1u, 4u)),
                         CaseName());

TEST_P(GeFixture, SkinnedVerticesBlendTheirBonesWeightsFirst)
{
    // Weights, then colour, then position: two float weights of one half each;
    // bone 0 moves x by −2, bone 1 leaves it, so the right-half triangle lands
    // in the left half.
    struct Vertex
    {
        float w0, w1;
        uint32_t colour;
        float x, y, z;
    };
    static_assert(sizeof(Vertex) == 24);
    auto* v = static_cast<Vertex*>(GeMainArenaAlloc(3 * sizeof(Vertex), 16));
    v[0] = {0.5f, 0.5f, 0xFFFFFFFF, 0, 1, 0};
    v[1] = {0.5f, 0.5f, 0xFFFFFFFF, 1, 1, 0};
    v[2] = {0.5f, 0.5f, 0xFFFFFFFF, 1, -1, 0};
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float moved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -2, 0, 0, 1};
    Begin();
    GuDisable(kGuTexture2D);
    GuSetMatrix(kGuProjection, identity);
    GuSetMatrix(kGuView, identity);
    GuSetMatrix(kGuModel, identity);
    GuBoneMatrix(0, moved);
    GuBoneMatrix(1, identity);
    GuDrawArray(kGePrimTriangles,
                3u << kGeVertexWeightShift | 1u << kGeVertexWeightCountShift | 7u << kGeVertexColourShift |
                    3u << kGeVertexPosShift,
                3, nullptr, v);
    GuFinish();
    EXPECT_NE(Pixel(14, 1), 0u);
    EXPECT_EQ(Pixel(17, 1), 0u);
}

// A bone of weight 0 is passed over only where its products are finite: one
// holding infinity still makes the vertex NaN (0 × infinity), and the
// triangle is not drawn.
TEST_P(GeFixture, UnweightedBonesArePassedOverOnlyWhenFinite)
{
    struct Vertex
    {
        float w0, w1;
        uint32_t colour;
        float x, y, z;
    };
    auto* v = static_cast<Vertex*>(GeMainArenaAlloc(3 * sizeof(Vertex), 16));
    v[0] = {1, 0, 0xFFFFFFFF, 0, 1, 0};
    v[1] = {1, 0, 0xFFFFFFFF, 1, 1, 0};
    v[2] = {1, 0, 0xFFFFFFFF, 1, -1, 0};
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (float far : {1e30f, std::numeric_limits<float>::infinity()}) {
        const float unused[16] = {far, 0, 0, 0, 0, far, 0, 0, 0, 0, far, 0, far, far, far, 1};
        std::memset(GeEdramGetAddr(), 0, 32 * 4 * kStride);
        Begin();
        GuDisable(kGuTexture2D);
        GuSetMatrix(kGuProjection, identity);
        GuSetMatrix(kGuView, identity);
        GuSetMatrix(kGuModel, identity);
        GuBoneMatrix(0, identity);
        GuBoneMatrix(1, unused);
        GuDrawArray(kGePrimTriangles,
                    3u << kGeVertexWeightShift | 1u << kGeVertexWeightCountShift | 7u << kGeVertexColourShift |
                        3u << kGeVertexPosShift,
                    3, nullptr, v);
        GuFinish();
        // 1e30 × 0 is 0 (bone 1 adds nothing, whether passed over or not);
        // infinity × 0 is NaN.
        EXPECT_EQ(Pixel(17, 1) != 0, far == 1e30f) << far;
    }
}

TEST_P(GeFixture, IndexedStripSharesVertices)
{
    struct Vertex
    {
        uint32_t colour;
        float x, y, z;
    };
    auto* v = static_cast<Vertex*>(GeMainArenaAlloc(4 * sizeof(Vertex), 16));
    auto* index = static_cast<uint16_t*>(GeMainArenaAlloc(8, 16));
    v[0] = {0xFF0000FF, 0, 0, 0};
    v[1] = {0xFF0000FF, 8, 0, 0};
    v[2] = {0xFF0000FF, 0, 8, 0};
    v[3] = {0xFF0000FF, 8, 8, 0};
    const uint16_t order[4] = {0, 1, 2, 3};
    std::memcpy(index, order, sizeof(order));
    Begin();
    GuDisable(kGuTexture2D);
    GuEnable(kGuCullFace);
    GuDrawArray(kGePrimTriangleStrip,
                2u << kGeVertexIndexShift | 7u << kGeVertexColourShift | 3u << kGeVertexPosShift | kGeVertexThrough, 4,
                index, v);
    GuFinish();
    // Both triangles of the strip are front and cover the square.
    EXPECT_NE(Pixel(1, 1), 0u);
    EXPECT_NE(Pixel(6, 6), 0u);
    EXPECT_EQ(Pixel(8, 8), 0u);
}

// Each vertex of an indexed call is decoded once: the picture must be the
// one of the same triangles listed out, also when the next call reuses the
// vertex memory with other contents and other bone matrices, and where
// triangles are clipped (vertex 5 lies behind the eye, then behind the near
// plane with clip planes on).
TEST_P(GeFixture, IndexedTrianglesDrawAsTheirListedVertices)
{
    struct Vertex
    {
        float w0, w1;
        uint32_t colour;
        float x, y, z;
    };
    constexpr int kSide = 4, kTriangles = 2 * (kSide - 1) * (kSide - 1);
    auto* grid = static_cast<Vertex*>(GeMainArenaAlloc(kSide * kSide * sizeof(Vertex), 16));
    auto* listed = static_cast<Vertex*>(GeMainArenaAlloc(3 * kTriangles * sizeof(Vertex), 16));
    auto* index = static_cast<uint16_t*>(GeMainArenaAlloc(3 * kTriangles * 2, 16));
    int n = 0;
    for (int y = 0; y + 1 < kSide; ++y)
        for (int x = 0; x + 1 < kSide; ++x) {
            uint16_t a = uint16_t(y * kSide + x), b = uint16_t(a + 1), c = uint16_t(a + kSide), d = uint16_t(c + 1);
            for (uint16_t i : {a, b, c, b, d, c})
                index[n++] = i;
        }
    auto fill = [&](uint32_t salt) {
        for (int i = 0; i < kSide * kSide; ++i) {
            float w = float(i % kSide) / float(kSide - 1);
            grid[i] = {1 - w,
                       w,
                       0xFF000000u | (uint32_t(i) * 0x1F3D5Bu + salt),
                       -0.9f + 1.8f * float(i % kSide) / (kSide - 1) + 0.013f * float(i),
                       -0.9f + 1.8f * float(i / kSide) / (kSide - 1),
                       i == 5 ? (salt == 0 ? -6.0f : -3.0f) : 0.1f * float(i % 3)};
        }
        for (int i = 0; i < 3 * kTriangles; ++i)
            listed[i] = grid[index[i]];
    };
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float bent[16] = {0.9f, 0.3f, 0, 0, -0.3f, 0.9f, 0, 0, 0, 0, 1, 0, 0.2f, -0.1f, 0, 1};
    const float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.5f, 0.25f, 0, 0, 0.3f, 1.2f};
    const uint32_t type = 3u << kGeVertexWeightShift | 1u << kGeVertexWeightCountShift | 7u << kGeVertexColourShift |
                          3u << kGeVertexPosShift;
    auto frame = [&](bool indexed) {
        std::memset(GeEdramGetAddr(), 0, GeEdramGetSize());
        Begin();
        GuDisable(kGuTexture2D);
        GuSetMatrix(kGuProjection, projection);
        GuSetMatrix(kGuView, identity);
        GuSetMatrix(kGuModel, identity);
        for (int call = 0; call < 2; ++call) {
            fill(uint32_t(call) * 0x404040u);
            GuBoneMatrix(0, call == 0 ? identity : bent);
            GuBoneMatrix(1, call == 0 ? bent : identity);
            if (call == 0)
                GuDisable(kGuClipPlanes);
            else
                GuEnable(kGuClipPlanes);
            GuDrawArray(kGePrimTriangles, type | (indexed ? 2u << kGeVertexIndexShift : 0), 3 * kTriangles,
                        indexed ? index : nullptr, indexed ? static_cast<void*>(grid) : listed);
            GuFinish();
            GuStart(kGeContextDirect, s_list, kListBytes);
        }
        GuFinish();
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                pixels.push_back(Pixel(x, y));
        return pixels;
    };
    std::vector<uint32_t> listedFrame = frame(false);
    EXPECT_EQ(frame(true), listedFrame);
    EXPECT_GT(std::count_if(listedFrame.begin(), listedFrame.end(), [](uint32_t p) { return p != 0; }), 100);
}

TEST_P(GeFixture, NonFiniteAndHugeCoordinatesDrawNothing)
{
    const float inf = 1.0f / 0.0f;
    const float values[] = {inf, -inf, 0.0f / 0.0f, 3e9f};
    Begin();
    GuDisable(kGuTexture2D);
    for (float bad : values) {
        DrawSprite(bad, 0, 4, 4, 0xFFFFFFFF);
        struct Vertex
        {
            uint32_t colour;
            float x, y, z;
        };
        auto* v = static_cast<Vertex*>(GuGetMemory(3 * sizeof(Vertex)));
        v[0] = {0xFFFFFFFF, 0, 0, 0};
        v[1] = {0xFFFFFFFF, bad, 0, 0};
        v[2] = {0xFFFFFFFF, 0, bad, 0};
        GuDrawArray(kGePrimTriangles, 7u << kGeVertexColourShift | 3u << kGeVertexPosShift | kGeVertexThrough, 3,
                    nullptr, v);
    }
    GuFinish();
    EXPECT_EQ(Pixel(1, 1), 0u);
}

TEST_P(GeFixture, TriangleCrossingTheNearPlaneDrawsItsFrontPart)
{
    struct Vertex
    {
        uint32_t colour;
        float x, y, z;
    };
    auto* v = static_cast<Vertex*>(GeMainArenaAlloc(3 * sizeof(Vertex), 16));
    // Eye space; the third vertex is behind the eye.
    v[0] = {0xFFFFFFFF, -1, -1, -2};
    v[1] = {0xFFFFFFFF, 1, -1, -2};
    v[2] = {0xFFFFFFFF, 0, 1, 1};
    // 90° field of view, aspect 1, near 1, far 100 (row vectors, w = −z).
    const float n = 1, f = 100;
    const float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, (f + n) / (n - f), -1, 0, 0, 2 * f * n / (n - f), 0};
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Begin();
    GuDisable(kGuTexture2D);
    GuEnable(kGuClipPlanes);
    GuSetMatrix(kGuProjection, projection);
    GuSetMatrix(kGuView, identity);
    GuSetMatrix(kGuModel, identity);
    GuDrawArray(kGePrimTriangles, 7u << kGeVertexColourShift | 3u << kGeVertexPosShift, 3, nullptr, v);
    GuFinish();
    // The edge at distance 2 lies on screen row 24; the near plane cuts the
    // triangle at row 21.3, so only the band between them is drawn.
    EXPECT_NE(Pixel(16, 23), 0u);
    EXPECT_EQ(Pixel(16, 25), 0u);
    EXPECT_EQ(Pixel(16, 19), 0u);
}

// One texel 0x80C04020 (alpha 0x80) under a fragment colour 0xFF204080,
// environment colour 0x00FFFFFF, through each texture function.
struct TexFuncCase
{
    const char* name;
    int32_t function, component;
    bool doubled;
    uint32_t expected;  // RGB of the result
};

class GeTextureFunction : public GeCases<TexFuncCase>
{};

TEST_P(GeTextureFunction, CombinesTexelAndFragment)
{
    const TexFuncCase& c = Param();
    auto* texel = static_cast<uint32_t*>(GeMainArenaAlloc(64, 16));
    texel[0] = 0x80C04020;
    Begin();
    GuEnable(kGuTexture2D);
    GuTexMode(kGePixel8888, 0, 0, 0);
    GuTexImage(0, 1, 1, 4, texel);
    GuTexFilter(0, 0);
    GuTexEnvColor(0xFFFFFF);
    GuTexFunc(c.function, c.component);
    if (c.doubled)
        GuEnable(kGuFragment2X);
    DrawSprite(0, 0, 1, 1, 0xFF204080, 1, 1);
    GuFinish();
    uint32_t p = Pixel(0, 0) & 0xFFFFFF;
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(double(p >> shift & 0xFF), double(c.expected >> shift & 0xFF), 1.0)
            << c.name << " channel " << shift;
}

INSTANTIATE_TEST_SUITE_P(
    Functions, GeTextureFunction,
    ::testing::Combine(::testing::Values(
                           // Texel R 0x20 G 0x40 B 0xC0; fragment R 0x80 G 0x40 B 0x20.
                           TexFuncCase{"modulate", 0, 1, false, 0x181010},
                           TexFuncCase{"modulatedoubled", 0, 1, true, 0x302020},
                           TexFuncCase{"decalrgba", 1, 1, false, 0x704050},  // texel over fragment by texel alpha 0x80
                           TexFuncCase{"decalrgb", 1, 0, false, 0xC04020},
                           TexFuncCase{"blend", 2, 0, false, 0xC87090},  // fragment × (1 − t) + env × t
                           TexFuncCase{"replace", 3, 1, false, 0xC04020}, TexFuncCase{"add", 4, 1, false, 0xE080A0}),
                       ::testing::Values(1u, 4u)),
    CaseName());

TEST_P(GeFixture, WrapRepeatsOrClampsAndLinearFilteringMixes)
{
    // A 2 × 1 texture, black and white, stretched over 8 pixels for u 0..4.
    auto* texels = static_cast<uint32_t*>(GeMainArenaAlloc(64, 16));
    texels[0] = 0xFF000000;
    texels[1] = 0xFFFFFFFF;
    auto draw = [&](int32_t wrap, int32_t filter, int row) {
        GuTexWrap(wrap, wrap);
        GuTexFilter(filter, filter);
        auto* v = static_cast<SpriteVertex*>(GuGetMemory(2 * sizeof(SpriteVertex)));
        v[0] = {0, 0, 0xFFFFFFFF, 0, float(row), 0};
        v[1] = {4, 1, 0xFFFFFFFF, 8, float(row + 1), 0};
        GuDrawArray(kGePrimSprites, kSpriteType, 2, nullptr, v);
    };
    Begin();
    GuEnable(kGuTexture2D);
    GuTexMode(kGePixel8888, 0, 0, 0);
    GuTexImage(0, 2, 1, 4, texels);
    GuTexFunc(3, 0);
    draw(0, 0, 0);  // repeat, nearest: u = 0.25, 0.75, ... → texel 0 0 1 1 0 0 1 1
    draw(1, 0, 1);  // clamp: texel 0 0 1 1 1 1 1 1
    draw(0, 1, 2);  // repeat, linear
    GuFinish();
    const uint32_t repeat[8] = {0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF};
    const uint32_t clamp[8] = {0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(Pixel(x, 0) & 0xFF, repeat[x]) << x;
        EXPECT_EQ(Pixel(x, 1) & 0xFF, clamp[x]) << x;
    }
    // Linear at u = 0.75 (between texel centres 0.5 and 1.5): one quarter white.
    EXPECT_NEAR(double(Pixel(1, 2) & 0xFF), 255 * 0.25, 1.0);
    // At u = 0.25 the repeat wraps to texel 1 on the left: one quarter white too.
    EXPECT_NEAR(double(Pixel(0, 2) & 0xFF), 255 * 0.25, 1.0);
}

TEST_P(GeFixture, FogMixesTowardsTheFogColourWithDistance)
{
    struct Vertex
    {
        uint32_t colour;
        float x, y, z;
    };
    // Eye-space triangles at distance 10 and 30 with fog from 0 to 40: a fog
    // factor of (40 − d) / 40 keeps 3/4 and 1/4 of the colour.
    auto* v = static_cast<Vertex*>(GeMainArenaAlloc(6 * sizeof(Vertex), 16));
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Orthographic-like projection: clip = eye, w 1, z from −1 to 1 for the depth range.
    const float projection[16] = {0.1f, 0, 0, 0, 0, 0.1f, 0, 0, 0, 0, 0.01f, 0, 0, 0, 0, 1};
    v[0] = {0xFF0000FF, -10, 10, -10};
    v[1] = {0xFF0000FF, 0, 10, -10};
    v[2] = {0xFF0000FF, -10, -10, -10};
    v[3] = {0xFF0000FF, 0, 10, -30};
    v[4] = {0xFF0000FF, 10, 10, -30};
    v[5] = {0xFF0000FF, 0, -10, -30};
    Begin();
    GuDisable(kGuTexture2D);
    GuSetMatrix(kGuProjection, projection);
    GuSetMatrix(kGuView, identity);
    GuSetMatrix(kGuModel, identity);
    GuEnable(kGuFog);
    GuFog(0, 40, 0x00FF00);
    GuDrawArray(kGePrimTriangles, 7u << kGeVertexColourShift | 3u << kGeVertexPosShift, 6, nullptr, v);
    GuFinish();
    uint32_t nearPixel = Pixel(2, 2), farPixel = Pixel(17, 2);
    EXPECT_NEAR(double(nearPixel & 0xFF), 255 * 0.75, 1.5);
    EXPECT_NEAR(double(nearPixel >> 8 & 0xFF), 255 * 0.25, 1.5);
    EXPECT_NEAR(double(farPixel & 0xFF), 255 * 0.25, 1.5);
    EXPECT_NEAR(double(farPixel >> 8 & 0xFF), 255 * 0.75, 1.5);
}

TEST_P(GeFixture, FrameBuffer5551KeepsTheStencilBit)
{
    // The clear sets the stencil (top) bit; drawing leaves it.
    Begin(kGePixel5551);
    GuClearColor(0);
    GuClearStencil(0xFF);
    GuClear(kGuClearColour | kGuClearStencil);
    GuDisable(kGuTexture2D);
    DrawSprite(0, 0, 1, 1, 0x00FF0000);  // blue, alpha 0
    GuFinish();
    EXPECT_EQ(Pixel16(0, 0), 0x8000 | 0x1F << 10);
    EXPECT_EQ(Pixel16(1, 0), 0x8000);
}

TEST_P(GeFixture, MinifiedPrimitivesTakeTheNearestLevel)
{
    // Level 0 red 4 × 4, level 1 green 2 × 2.
    auto* level0 = static_cast<uint32_t*>(GeMainArenaAlloc(64, 16));
    auto* level1 = static_cast<uint32_t*>(GeMainArenaAlloc(32, 16));
    for (int i = 0; i < 16; ++i)
        level0[i] = 0xFF0000FF;
    for (int i = 0; i < 8; ++i)
        level1[i] = 0xFF00FF00;
    Begin();
    GuEnable(kGuTexture2D);
    GuTexMode(kGePixel8888, 1, 0, 0);
    GuTexImage(0, 4, 4, 4, level0);
    GuTexImage(1, 2, 2, 4, level1);
    GuTexFilter(4, 0);  // nearest within the nearest level
    GuTexFunc(3, 0);
    DrawSprite(0, 0, 4, 4, 0xFFFFFFFF, 4, 4);   // one texel a pixel
    DrawSprite(8, 0, 10, 2, 0xFFFFFFFF, 4, 4);  // four texels a pixel
    GuTexLevelMode(1, 1.0f);                    // constant level 1
    DrawSprite(16, 0, 20, 4, 0xFFFFFFFF, 4, 4);
    GuFinish();
    EXPECT_EQ(Pixel(1, 1) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(Pixel(9, 1) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(Pixel(17, 1) & 0xFFFFFF, 0x00FF00u);
}

TEST_P(GeFixture, TexturesArePerspectiveCorrect)
{
    // A wall from (−1, z −2) to (1, z −6), u 0 to 1 over a red and a white
    // texel. Pixel column 14 (ndc −0.094) sees u 0.34 (red) in perspective; an
    // affine interpolation would give 0.61 (white).
    struct Vertex
    {
        float u, v;
        float x, y, z;
    };
    auto* v = static_cast<Vertex*>(GeMainArenaAlloc(4 * sizeof(Vertex), 16));
    v[0] = {0, 0, -1, 1, -2};
    v[1] = {1, 0, 1, 1, -6};
    v[2] = {0, 1, -1, -1, -2};
    v[3] = {1, 1, 1, -1, -6};
    auto* texels = static_cast<uint32_t*>(GeMainArenaAlloc(16, 16));
    texels[0] = 0xFF0000FF;
    texels[1] = 0xFFFFFFFF;
    const float n = 1, f = 100;
    const float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, (f + n) / (n - f), -1, 0, 0, 2 * f * n / (n - f), 0};
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Begin();
    GuSetMatrix(kGuProjection, projection);
    GuSetMatrix(kGuView, identity);
    GuSetMatrix(kGuModel, identity);
    GuEnable(kGuTexture2D);
    GuTexMode(kGePixel8888, 0, 0, 0);
    GuTexImage(0, 2, 1, 4, texels);
    GuTexFilter(0, 0);
    GuTexWrap(1, 1);
    GuTexFunc(3, 0);
    GuDrawArray(kGePrimTriangleStrip, 3u << kGeVertexTexShift | 3u << kGeVertexPosShift, 4, nullptr, v);
    GuFinish();
    EXPECT_EQ(Pixel(14, 16) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(Pixel(17, 16) & 0xFFFFFF, 0xFFFFFFu);  // past u 0.5 (ndc 0)
    EXPECT_EQ(Pixel(9, 16) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(Pixel(20, 16), 0u);  // right of the far edge
}

TEST_P(GeFixture, BadVertexAddressStopsTheList)
{
    Begin();
    GuSendCommand(kGeVertexType, 7u << kGeVertexColourShift | 3u << kGeVertexPosShift | kGeVertexThrough);
    GuSendCommand(kGeBase, 0x0F << 16);
    GuSendCommand(kGeVertexAddr, 0xFFFF00);
    GuSendCommand(kGePrim, kGePrimSprites << 16 | 2);
    uint32_t* after = GuGetCursor();
    GuFinish();
    EXPECT_FALSE(GeExecuteList(GeDeviceAddress(s_list)));
    EXPECT_NE(after, nullptr);
}

TEST_P(GeFixture, FullListDropsCommandsButStillEnds)
{
    GuStart(kGeContextDirect, s_list, 64);
    for (int i = 0; i < 100; ++i)
        GuSendCommand(kGeNop, 0);
    EXPECT_TRUE(GuOverflowed());
    EXPECT_EQ(GuGetRoom(), 0u);
    EXPECT_EQ(GuFinish(), 64u);
    EXPECT_TRUE(GeExecuteList(GeDeviceAddress(s_list)));
}

TEST_P(GeFixture, CallListRunsAnotherListAndReturns)
{
    auto* sub = static_cast<uint32_t*>(GeMainArenaAlloc(256, 16));
    GuStart(kGeContextCall, sub, 256);
    GuDrawBuffer(kGePixel8888, 0, kStride);
    GuScissor(0, 0, 32, 32);
    GuEnable(kGuScissorTest);
    DrawSprite(0, 0, 1, 1, 0xFF0000FF);
    GuFinish();
    EXPECT_EQ(Pixel(0, 0), 0u);  // a call-context list does not run by itself
    GuStart(kGeContextDirect, s_list, kListBytes);
    GuCallList(sub);
    GuFinish();
    EXPECT_EQ(Pixel(0, 0) & 0xFFFFFF, 0x0000FFu);
}

TEST_P(GeFixture, RandomListsNeverReachOutsideEngineMemory)
{
    // Random command words (primitive counts kept small so the run stays
    // short) over random buffers, textures and addresses, some of them in
    // engine memory: every list must end or stop without touching anything else.
    auto* scratch = static_cast<uint8_t*>(GeMainArenaAlloc(4096, 16));
    for (int i = 0; i < 4096; ++i)
        scratch[i] = uint8_t(i * 37 + 11);
    uint32_t scratchAddress = GeDeviceAddress(scratch);
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return seed;
    };
    for (int list = 0; list < 200; ++list) {
        uint32_t* words = s_list;
        int count = 200;
        for (int i = 0; i < count; ++i) {
            uint32_t command = next() & 0xFF;
            uint32_t argument = next() & 0xFFFFFF;
            switch (next() % 4) {
            case 0:  // an address inside the scratch block
                argument = (scratchAddress + (next() % 4096)) & 0xFFFFFF;
                break;
            case 1:
                argument &= 0xFF;
                break;
            default:
                break;
            }
            if (command == kGePrim)
                argument = (argument & 0x70000) | (argument & 0xF);
            if (command == kGeBase)
                argument = (next() & 1) ? (scratchAddress >> 24 & 0xF) << 16 : argument;
            if (command == kGeEnd)
                command = kGeNop;
            words[i] = GeWord(uint8_t(command), argument);
        }
        words[count] = GeWord(kGeEnd, 0);
        GeExecuteList(GeDeviceAddress(s_list));
    }
    SUCCEED();
}

TEST(GeMemory, TranslatesBothArenasAndRefusesOthers)
{
    void* block = GeMainArenaAlloc(64, 64);
    ASSERT_NE(block, nullptr);
    uint32_t address = GeDeviceAddress(block);
    EXPECT_GE(address, kGeMainArenaBase);
    EXPECT_EQ(GeHostAddress(address, 64), block);
    EXPECT_EQ(GeDeviceAddress(GeEdramGetAddr()), kGeVideoMemoryBase);
    EXPECT_EQ(GeHostAddress(kGeVideoMemoryBase + kGeVideoMemorySize - 4, 8), nullptr);
    int local = 0;
    EXPECT_EQ(GeDeviceAddress(&local), 0u);
    EXPECT_EQ(GeMainArenaAlloc(16, 3), nullptr);
}

}  // namespace
