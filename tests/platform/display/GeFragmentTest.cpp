/*
 * Draws each scene twice, once through the reference fragment path and once through the
 * specialised one, and compares the resulting video memory byte for byte. DrawCase derives its old
 * pixels, texels, registers and vertices from a seed, so both pictures start from the same state
 * and a failing seed can be drawn again alone. The second test compares a plain texture copy in
 * the same way. GeSetReferenceFragments is a global switch, set before each picture and turned off
 * in TearDown.
 */
#include "platform/display/GeCommands.h"
#include "platform/display/GeExecute.h"
#include "platform/display/GeList.h"
#include "platform/display/GeMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace plat;

namespace {

// A 64 × 48 target at video offset 0 (stride 64) over random old pixels,
// its depth buffer at 128 KiB.
constexpr int32_t kStride = 64, kWidth = 64, kHeight = 48;
// Colour takes at most 64 × 48 × 4 = 0x3000 bytes and depth starts at 0x20000, so comparing
// 0x30000 bytes covers both and the gap between them, where a stray write would show.
constexpr uint32_t kDepthOffset = 0x20000, kCompared = 0x30000;
constexpr uint32_t kListBytes = 0x10000, kTexelBytes = 32 * 32 * 4;

// An xorshift generator: equal starting states give equal sequences, and a state of 0 stays 0.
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
    uint32_t Below(uint32_t n) { return Next() % n; }
    // Takes 10000 even steps and never reaches high: Between(0, 65535) ends at about 65528.4.
    float Between(float low, float high) { return low + (high - low) * float(Next() % 10000) / 10000.0f; }
};

struct ScreenVertex
{
    float u, v;
    uint32_t colour;
    float x, y, z;
};
// Must describe ScreenVertex field by field: float texture coordinates, a 32-bit colour, float
// position. The through bit marks positions as already in pixels, so no matrix applies.
constexpr uint32_t kScreenType =
    3u << kGeVertexTexShift | 7u << kGeVertexColourShift | 3u << kGeVertexPosShift | kGeVertexThrough;

struct SceneVertex
{
    float u, v;
    uint32_t colour;
    float x, y, z;
};
// The same layout without the through bit, so these vertices pass through the matrices and the
// viewport.
constexpr uint32_t kSceneType = 3u << kGeVertexTexShift | 7u << kGeVertexColourShift | 3u << kGeVertexPosShift;

class GeFragmentTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_list = static_cast<uint32_t*>(GeMainArenaAlloc(kListBytes, 64));
        s_texels = static_cast<uint8_t*>(GeMainArenaAlloc(kTexelBytes, 64));
        s_palette = static_cast<uint8_t*>(GeMainArenaAlloc(1024, 64));
    }
    void TearDown() override { GeSetReferenceFragments(false); }

    // Every state register a fragment reads, at random, and primitives of
    // every kind over the target: screen-space triangles and sprites (one
    // of them a texel a pixel), and perspective triangles through a
    // projection, fogged when fog is on.
    static void DrawCase(uint32_t seed)
    {
        // The product wraps in 32 bits and spreads neighbouring seeds far apart; the 1 keeps seed
        // 0 from giving state 0.
        Random r{seed * 2654435761u + 1};
        auto* vram = static_cast<uint8_t*>(GeEdramGetAddr());
        // Blending and the depth test read what is already there, so the old contents must be
        // varied and the same for both pictures.
        for (uint32_t i = 0; i < kCompared; ++i)
            vram[i] = uint8_t(r.Next());
        for (uint32_t i = 0; i < kTexelBytes; ++i)
            s_texels[i] = uint8_t(r.Next());
        for (uint32_t i = 0; i < 1024; ++i)
            s_palette[i] = uint8_t(r.Next());
        // Registers that a case leaves alone, such as the depth limits in three cases of four,
        // then hold their reset values and not those of the previous case.
        GeReset();
        GuInit();
        GuStart(kGeContextDirect, s_list, kListBytes);
        GuDrawBuffer(r.Below(4), 0, kStride);
        GuDepthBuffer(kDepthOffset, kStride);
        // The viewport centre 2048 less the offsets 2016 and 2024 gives pixel (32, 24), the middle
        // of the target.
        GuOffset(2048 - kWidth / 2, 2048 - kHeight / 2);
        GuViewport(2048, 2048, kWidth, kHeight);
        GuDepthRange(65000, 100);
        // C++ leaves the order in which these arguments are evaluated open, so a seed may stand
        // for another scene under another compiler.
        GuScissor(int32_t(r.Below(8)), int32_t(r.Below(8)), kWidth - int32_t(r.Below(8)),
                  kHeight - int32_t(r.Below(8)));
        GuEnable(kGuScissorTest);
        // Sends 1 in one case out of oneIn and an explicit 0 otherwise.
        auto on = [&](uint8_t command, uint32_t oneIn) { GuSendCommand(command, r.Below(oneIn) == 0 ? 1 : 0); };
        GuSendCommand(kGeTextureEnable, r.Below(4) != 0);
        GuSendCommand(kGeTexFormat, r.Below(8));
        uint32_t levels = r.Below(2);
        GuSendCommand(kGeTexMode, r.Below(2) | levels << 16);
        uint32_t address = GeDeviceAddress(s_texels);
        // Level 0 is 16 texels wide and level 1 is 8. At its largest, level 0 takes 32 × 16 texels
        // of 4 bytes, 2048 bytes, exactly the half of the buffer that lies before level 1.
        for (uint32_t level = 0; level <= levels; ++level) {
            uint32_t logWidth = 4 - level, logHeight = r.Below(2) == 0 ? 3 - level : 4 - level;
            GuSendCommand(uint8_t(kGeTexAddr0 + level), (address + level * kTexelBytes / 2) & 0xFFFFFF);
            // The address is split over two registers: its low 24 bits go in the one above, its
            // top byte shares this one with the buffer width.
            GuSendCommand(uint8_t(kGeTexBufWidth0 + level), (address >> 24) << 16 | (16u >> level) << r.Below(2));
            GuSendCommand(uint8_t(kGeTexSize0 + level), logHeight << 8 | logWidth);
        }
        GuSendCommand(kGeTexFilter, r.Below(8) | r.Below(8) << 8);
        GuSendCommand(kGeTexWrap, r.Below(2) | r.Below(2) << 8);
        GuSendCommand(kGeTexLevelMode, r.Below(3) | (r.Next() & 0xFF) << 16);
        GuSendCommand(kGeClutFormat, r.Below(4) | r.Below(4) << 2 | (r.Next() & 0xFF) << 8 | r.Below(4) << 16);
        GuClutLoad(32, s_palette);
        GuSendCommand(kGeTexFunc, r.Below(8) | r.Below(2) << 8 | r.Below(2) << 16);
        GuSendCommand(kGeTexEnvColour, r.Next() & 0xFFFFFF);
        on(kGeFogEnable, 2);
        GuFog(r.Between(-5, 1), r.Between(2, 12), r.Next());
        GuSendCommand(kGeAlphaTestEnable, r.Below(3) == 0);
        GuSendCommand(kGeAlphaFunc,
                      r.Below(8) | (r.Next() & 0xFF) << 8 | (r.Below(2) == 0 ? 0xFF : r.Next() & 0xFF) << 16);
        GuSendCommand(kGeDepthTestEnable, r.Below(2));
        GuSendCommand(kGeDepthFunc, r.Below(8));
        GuSendCommand(kGeDepthMask, r.Below(3) == 0);
        if (r.Below(4) == 0) {
            // The minimum stays below 0x8000 and the maximum at or above it, so the depth range is
            // never empty.
            GuSendCommand(kGeMinZ, r.Next() & 0x7FFF);
            GuSendCommand(kGeMaxZ, 0x8000 | (r.Next() & 0x7FFF));
        }
        GuSendCommand(kGeBlendEnable, r.Below(3) != 0);
        // By chance alone a given combination would come up once in 16 × 16 × 8 = 2048 draws, so
        // three are listed and each is taken in about a quarter of the cases.
        uint32_t blends[][3] = {{2, 3, 0}, {2, 10, 0}, {0, 0, 0}, {r.Below(16), r.Below(16), r.Below(8)}};
        const uint32_t* blend = blends[r.Below(4)];
        GuSendCommand(kGeBlendMode, blend[0] | blend[1] << 4 | blend[2] << 8);
        GuSendCommand(kGeBlendSrcFix, r.Next() & 0xFFFFFF);
        GuSendCommand(kGeBlendDstFix, r.Next() & 0xFFFFFF);
        GuSendCommand(kGeDitherEnable, r.Below(2));
        int8_t dither[16];
        for (int8_t& d : dither)
            d = int8_t(int32_t(r.Below(16)) - 8);
        GuSetDither(dither);
        GuSendCommand(kGeShadeModel, r.Below(3) != 0);
        if (r.Below(10) == 0)
            GuSendCommand(kGeClearMode, 1 | r.Below(8) << 8);

        float texels = 16;
        // Vertices 0 to 11 make four triangles, 12 to 21 five sprites with random corners, and 22
        // and 23 the one-to-one sprite.
        auto* screen = static_cast<ScreenVertex*>(GuGetMemory(24 * sizeof(ScreenVertex)));
        ASSERT_NE(screen, nullptr);
        // Texture coordinates from -16 to 32 on a texture 16 wide reach past both edges, so
        // wrapping and clamping matter; positions go up to 6 pixels outside the target.
        for (int i = 0; i < 12; ++i)
            screen[i] = {r.Between(-texels, 2 * texels), r.Between(-texels, 2 * texels), r.Next(),
                         r.Between(-6, kWidth + 6),      r.Between(-6, kHeight + 6),     r.Between(0, 65535)};
        GuDrawArray(kGePrimTriangles, kScreenType, 12, nullptr, screen);
        for (int i = 12; i < 22; ++i)
            screen[i] = {r.Between(-texels, 2 * texels), r.Between(-texels, 2 * texels), r.Next(),
                         r.Between(-6, kWidth + 6),      r.Between(-6, kHeight + 6),     r.Between(0, 65535)};
        // A texel a pixel, at texel centres: the copy and the nearest texel.
        float x = float(r.Below(20)), y = float(r.Below(20)), w = float(1 + r.Below(15)), h = float(1 + r.Below(15));
        uint32_t white = r.Below(2) == 0 ? 0xFFFFFFFFu : r.Next();
        screen[22] = {float(r.Below(4)), float(r.Below(4)), white, x, y, r.Between(0, 65535)};
        // Adding the same w and h to the texture and the screen corner is what makes the scale one
        // to one.
        screen[23] = {screen[22].u + w, screen[22].v + h, white, x + w, y + h, screen[22].z};
        GuDrawArray(kGePrimSprites, kScreenType, 12, nullptr, screen + 12);

        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        // Depth -1 maps to -1 and depth -10 to (110 - 20) / 9 / 10 = 1, so the scene's depths of
        // -9 to -1.5 lie between the near and far planes, while its x and y can run off the sides.
        const float perspective[16] = {1.2f, 0, 0, 0, 0, 1.6f, 0, 0, 0, 0, -11.0f / 9, -1, 0, 0, -20.0f / 9, 0};
        GuSetMatrix(kGuProjection, perspective);
        GuSetMatrix(kGuView, identity);
        GuSetMatrix(kGuModel, identity);
        auto* scene = static_cast<SceneVertex*>(GuGetMemory(12 * sizeof(SceneVertex)));
        ASSERT_NE(scene, nullptr);
        for (int i = 0; i < 12; ++i)
            scene[i] = {r.Between(-1, 2), r.Between(-1, 2), r.Next(),
                        r.Between(-4, 4), r.Between(-3, 3), r.Between(-9, -1.5f)};
        // The same 12 vertices give 4 separate triangles or a strip of 10.
        GuDrawArray(r.Below(2) == 0 ? kGePrimTriangles : kGePrimTriangleStrip, kSceneType, 12, nullptr, scene);
        EXPECT_FALSE(GuOverflowed());
        GuFinish();
    }

    static std::vector<uint8_t> Picture(uint32_t seed, bool reference)
    {
        // Set before DrawCase, since the list is built and run inside it.
        GeSetReferenceFragments(reference);
        DrawCase(seed);
        const auto* vram = static_cast<const uint8_t*>(GeEdramGetAddr());
        return std::vector<uint8_t>(vram, vram + kCompared);
    }

    static inline uint32_t* s_list = nullptr;
    static inline uint8_t* s_texels = nullptr;
    static inline uint8_t* s_palette = nullptr;
};

// The stages made for each state (texel format and filter, texture function,
// fog, tests, blend factors and equations, dithering, buffer format) give the
// bytes of the reference path, in colour and depth.
TEST_F(GeFragmentTest, EveryStateDrawsTheReferencePixels)
{
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        std::vector<uint8_t> reference = Picture(seed, true);
        std::vector<uint8_t> specialised = Picture(seed, false);
        size_t differing = 0, first = 0;
        // The counter is raised only where bytes differ, so first keeps the earliest difference
        // while the count covers them all.
        for (size_t i = 0; i < reference.size(); ++i)
            if (reference[i] != specialised[i] && differing++ == 0)
                first = i;
        EXPECT_EQ(differing, 0u) << "seed " << seed << ", first at byte 0x" << std::hex << first;
        if (differing != 0)
            break;
    }
}

// The frame-end copy (an 8-8-8-8 texture a texel a pixel, replaced or
// modulated by white, no tests or blending) into every buffer format, with
// and without dither, over widths that end between fours of pixels.
TEST_F(GeFragmentTest, TheFrameEndCopyDrawsTheReferencePixels)
{
    auto picture = [](uint32_t format, bool dither, uint32_t function, bool reference) {
        GeSetReferenceFragments(reference);
        Random r{format * 16 + (dither ? 8 : 0) + function};
        auto* vram = static_cast<uint8_t*>(GeEdramGetAddr());
        for (uint32_t i = 0; i < kCompared; ++i)
            vram[i] = uint8_t(r.Next());
        for (uint32_t i = 0; i < kTexelBytes; ++i)
            s_texels[i] = uint8_t(r.Next());
        GeReset();
        GuInit();
        GuStart(kGeContextDirect, s_list, kListBytes);
        GuDrawBuffer(format, 0, kStride);
        GuScissor(0, 0, kWidth, kHeight);
        GuEnable(kGuScissorTest);
        GuDepthMask(1);
        GuSendCommand(kGeDitherEnable, dither);
        const int8_t matrix[16] = {-8, 7, -3, 2, 5, -6, 0, 1, -1, 3, -4, 6, 4, -2, 7, -7};
        GuSetDither(matrix);
        GuEnable(kGuTexture2D);
        GuTexMode(kGePixel8888, 0, 0, 0);
        GuTexImage(0, 32, 32, 32, s_texels);
        GuTexFilter(1, 1);
        GuTexFunc(int32_t(function), 0);
        auto* v = static_cast<ScreenVertex*>(GuGetMemory(8 * sizeof(ScreenVertex)));
        // The widths leave 1, 1, 0 and 3 pixels after whole fours, and the left edges at 0, 2, 4
        // and 6 vary where the fours begin. The furthest corner is (37, 39), so the scissor cuts
        // nothing.
        const float widths[4] = {1, 5, 16, 31}, heights[4] = {3, 9, 1, 30};
        for (int i = 0; i < 4; ++i) {
            float x = float(i * 2), y = float(i * 3), w = widths[i], h = heights[i];
            v[2 * i] = {0, 0, 0xFFFFFFFF, x, y, 0};
            v[2 * i + 1] = {w, h, 0xFFFFFFFF, x + w, y + h, 0};
        }
        GuDrawArray(kGePrimSprites, kScreenType, 8, nullptr, v);
        GuFinish();
        // This is the whole target at 4 bytes a pixel; a 16-bit format uses the first half, and
        // the rest must stay as it was filled.
        return std::vector<uint8_t>(vram, vram + kStride * kHeight * 4);
    };
    // Four formats, dither off and on, and two texture functions make 16 combinations, each drawn
    // by both paths from the same starting state.
    for (uint32_t format = 0; format < 4; ++format)
        for (bool dither : {false, true})
            for (uint32_t function : {0u, 3u})
                EXPECT_TRUE(picture(format, dither, function, true) == picture(format, dither, function, false))
                    << "format " << format << (dither ? ", dithered" : "") << ", function " << function;
}

}  // namespace
