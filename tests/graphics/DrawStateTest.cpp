/*
 * Checks the command words that the drawing code writes, and the matrices it leaves behind. The
 * recorder counts words from its last mark, so a test first brings the state to a known point,
 * marks, and then looks only at what the next calls add. A word carries its command in the top
 * byte and its argument in the low 24 bits. Several tests repeat a call to show that a cached
 * state is sent only when it changes. The matrix tests first supply their own matrix stack, which
 * the 2D and camera setup work on.
 */
#include "GraphicsTestSupport.h"

#include "graphics/Camera.h"
#include "graphics/DrawSystem.h"
#include "graphics/GeState.h"
#include "graphics/GeStateCache.h"
#include "graphics/LightStateCache.h"
#include "graphics/MathConstants.h"
#include "graphics/Ortho2D.h"
#include "graphics/SpriteQuad.h"
#include "graphics/TextureState.h"
#include "platform/display/GeCommands.h"

#include <cmath>
#include <vector>

namespace {

class DrawStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::GuInit();
        m_list.Start();
    }
    ListRecorder m_list;
};

TEST_F(DrawStateTest, SetGeStateWritesOneCommandAndNothingPastTheTable)
{
    plat::GuDrawContext context;
    // 22 is past the end of the state table and -1 is before its start; neither may write a word.
    SetGeState(&context, 22, true);
    SetGeState(&context, -1, true);
    EXPECT_EQ(m_list.Count(), 0);
    SetGeState(&context, 4, true);
    ASSERT_EQ(m_list.Count(), 1);
    EXPECT_EQ(m_list.Words()[0], 0x21000001u);
}

TEST_F(DrawStateTest, ScissorStateUsesTheRectangleOrTheWholeBuffer)
{
    plat::GuDrawContext context;
    // Left, top, right and bottom, with the last two inclusive. Each corner is packed as y << 10 |
    // x, so the first word carries 20 << 10 | 10.
    context.scissor[0] = 10;
    context.scissor[1] = 20;
    context.scissor[2] = 99;
    context.scissor[3] = 199;
    SetGeState(&context, 2, true);
    ASSERT_EQ(m_list.Count(), 4);
    EXPECT_EQ(m_list.Words()[0], 0xD4000000u | 20u << 10 | 10u);
    EXPECT_EQ(m_list.Words()[1], 0xD5000000u | 199u << 10 | 99u);
    EXPECT_EQ(m_list.Words()[2], 0x15000000u);
    EXPECT_EQ(context.scissorOn, 1);
    m_list.Mark();
    SetGeState(&context, 2, false);
    // With the scissor off the whole 480 by 272 buffer is used, whose last pixel is 479, 271.
    EXPECT_EQ(m_list.Words()[1], 0xD5000000u | 271u << 10 | 479u);
    EXPECT_EQ(context.scissorOn, 0);
}

TEST_F(DrawStateTest, LightEnableIsSentOnlyOnChange)
{
    CLightStateCache lights;
    // Clears the shared state bits, so light 2 starts off and enabling it is a change. Light 3 is
    // off already, so switching it off sends nothing.
    plat::GuGetDrawContext().states = 0;
    lights.SetLightEnabled(2, true);
    lights.SetLightEnabled(2, true);
    EXPECT_EQ(m_list.Count(), 1);
    m_list.Mark();
    lights.SetLightEnabled(3, false);
    EXPECT_EQ(m_list.Count(), 0);
    EXPECT_TRUE(lights.IsEnabled(2));
}

TEST_F(DrawStateTest, DefaultTextureNeedsSixWords)
{
    uint32_t words[8] = {};
    uint32_t* cursor = words;
    // Space is counted in bytes: 20 hold five words, one too few, and nothing may be written. 24
    // are exactly enough and leave 0.
    uint32_t space = 20;
    EXPECT_EQ(EmitTextureState(nullptr, &cursor, &space, kTextureStateImage), 0);
    EXPECT_EQ(cursor, words);
    space = 24;
    EXPECT_EQ(EmitTextureState(nullptr, &cursor, &space, kTextureStateImage), 1);
    EXPECT_EQ(cursor, words + 6);
    EXPECT_EQ(space, 0u);
    EXPECT_EQ(words[3] & 0xFFFF, 8u);  // buffer width of the white texel
}

TEST_F(DrawStateTest, PrecompiledListIsCalledInTwoWords)
{
    auto* block = static_cast<uint32_t*>(plat::GeMainArenaAlloc(64, 16));
    TextureState state;
    state.precompiledList = block;
    uint32_t words[8] = {};
    uint32_t* cursor = words;
    // A null space pointer is accepted, in which case no remaining room is tracked.
    EXPECT_EQ(EmitTextureState(&state, &cursor, nullptr, kTextureStateImage), 1);
    ASSERT_EQ(cursor - words, 2);
    uint32_t address = plat::GeDeviceAddress(block);
    // The address is split over two words: bits 24 to 27 go into the base word and the low 24 bits
    // into the call. For example, 0x08123450 gives 0x10080000 and 0x0A123450.
    EXPECT_EQ(words[0], 0x10000000u | (address >> 24 & 0xF) << 16);
    EXPECT_EQ(words[1], 0x0A000000u | (address & 0xFFFFFF));
}

TEST_F(DrawStateTest, MipmappedTextureHalvesLevelsAndAddsThePalette)
{
    TextureDescriptor texture;
    texture.pixelFormat = 5;
    texture.width = 100;  // rounds up to 128 for the size, to the alignment for the buffer width
    texture.height = 64;
    texture.bitsPerPixel = 8;
    texture.alignment = 16;
    texture.levelCount = 2;
    auto* pixels = static_cast<uint8_t*>(plat::GeMainArenaAlloc(16384, 16));
    texture.levels[0] = pixels;
    // Level 0 needs 112 * 64 = 7168 bytes at 8 bits a texel, so the second level at 8192 does not
    // overlap it.
    texture.levels[1] = pixels + 8192;
    PaletteDescriptor palette{3, pixels};
    TextureState state;
    state.levelMode = 4;
    state.texture = &texture;
    state.palette = &palette;
    state.paletteBlocks = 32;
    state.extraMask = 0x800 | 0x400;
    state.wrapU = 1;
    std::vector<uint32_t> words(64);
    uint32_t* cursor = words.data();
    ASSERT_EQ(EmitTextureState(&state, &cursor, nullptr, kTextureStateImage | kTextureStateExtra), 1);
    // Two mode words, three for each of the two levels, one single word, four for the palette and
    // two for the extra state: 15 in all.
    ASSERT_EQ(cursor - words.data(), 2 + 6 + 1 + 4 + 2);
    EXPECT_EQ(words[0], 0xC2000000u | 1u << 8 | 1u << 16);
    EXPECT_EQ(words[3] & 0xFFFF, 112u);  // 100 rounded up to 16 texels
    // Sizes are sent as powers of two, height above width: 64 is 2^6, and 100 rounds up to 128,
    // which is 2^7. The second level has one less in both.
    EXPECT_EQ(words[4], 0xB8000000u | 6u << 8 | 7u);
    EXPECT_EQ(words[6] & 0xFFFF, 64u);  // 50 rounded up to 16
    EXPECT_EQ(words[7], 0xB9000000u | 5u << 8 | 6u);
    EXPECT_EQ(words[8], 0xCB000000u);
    EXPECT_EQ(words[9], 0xC500FF03u);
    // The low digit is the palette's format 3, and the 0x20 in word 12 is the 32 palette blocks.
    EXPECT_EQ(words[12], 0xC4000020u);
    EXPECT_EQ(words[13], 0xC6000101u);
    EXPECT_EQ(words[14], 0xC7000001u);
}

TEST(Math, SrtMatrixWithUnitScaleAndNoRotationIsATranslation)
{
    Matrix44 m;
    BuildSrtMatrix(&m, {1, 1, 1, 0}, {0, 0, 0, 0}, {1, 2, 3, 0});
    // Relies on a new matrix being the identity; the translation then goes into row 3.
    Matrix44 expected;
    expected(3, 0) = 1;
    expected(3, 1) = 2;
    expected(3, 2) = 3;
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(m.m[i], expected.m[i]) << i;
}

TEST(Math, SrtRotatesAboutXThenZThenY)
{
    // Three different angles and three different scales, so that another order of rotation gives
    // another point.
    const float a = 0.3f, b = 0.5f, c = 0.7f;
    Matrix44 m;
    BuildSrtMatrix(&m, {2, 3, 4, 0}, {a, b, c, 0}, {0, 0, 0, 0});
    Vector4 p{1, 1, 1, 1};
    Vector4 got = TransformPoint(m, p);
    // Scale, then x, then z, then y, one at a time.
    float x = 2, y = 3, z = 4;
    // Both results come from the old y and z. Storing y first would feed the rotated value into
    // z1.
    float y1 = y * std::cos(a) - z * std::sin(a), z1 = y * std::sin(a) + z * std::cos(a);
    y = y1;
    z = z1;
    float x2 = x * std::cos(c) - y * std::sin(c), y2 = x * std::sin(c) + y * std::cos(c);
    x = x2;
    y = y2;
    float x3 = x * std::cos(b) + z * std::sin(b), z3 = -x * std::sin(b) + z * std::cos(b);
    x = x3;
    z = z3;
    EXPECT_NEAR(got.x, x, 1e-5);
    EXPECT_NEAR(got.y, y, 1e-5);
    EXPECT_NEAR(got.z, z, 1e-5);
}

TEST_F(DrawStateTest, CacheSendsAStateOnceAndRebuildsAtReset)
{
    // The reset writes words of its own, so the mark has to come after it.
    ResetGeState();
    m_list.Mark();
    g_geStateCache->Enable(plat::kGuBlend);
    g_geStateCache->Enable(plat::kGuBlend);
    EXPECT_EQ(m_list.Count(), 1);
    m_list.Mark();
    g_geStateCache->Enable(plat::kGuDepthTest);  // on after the reset
    EXPECT_EQ(m_list.Count(), 0);
}

TEST_F(DrawStateTest, TranslucentEndLeavesAlphaTestOffUntilOverlayEnd)
{
    ResetGeState();
    BeginTranslucentState();
    EndTranslucentState();
    // The alpha test stays off through the overlay as well, and only EndOverlayState turns it on
    // again.
    EXPECT_FALSE(g_geStateCache->IsEnabled(plat::kGuAlphaTest));
    BeginOverlayState();
    EXPECT_FALSE(g_geStateCache->IsEnabled(plat::kGuAlphaTest));
    EndOverlayState();
    EXPECT_TRUE(g_geStateCache->IsEnabled(plat::kGuAlphaTest));
}

TEST_F(DrawStateTest, FadeBlendIsReplacedByTheNextDefaultBlend)
{
    ResetGeState();
    g_geStateCache->SetBlendFunc(0, 8, 9, 0, 0);
    m_list.Mark();
    g_geStateCache->SetBlendFunc(0, 2, 3, 0, 0);
    // A changed blend function costs three words, and the same one again costs none.
    EXPECT_EQ(m_list.Count(), 3);
    m_list.Mark();
    g_geStateCache->SetBlendFunc(0, 2, 3, 0, 0);
    EXPECT_EQ(m_list.Count(), 0);
}

TEST_F(DrawStateTest, MaterialColourSendsOnlyTheColoursThatDiffer)
{
    ResetGeState();
    m_list.Mark();
    g_geStateCache->SetMaterialColour(0xFF102030);
    EXPECT_EQ(m_list.Count(), 4);  // ambient + alpha, diffuse, specular
    m_list.Mark();
    g_geStateCache->SetMaterialColour(0xFF102030);
    EXPECT_EQ(m_list.Count(), 0);
}

TEST_F(DrawStateTest, FillRectWithTheSameColourTwiceSendsTheMaterialOnce)
{
    ResetGeState();
    const int32_t rect[4] = {10, 10, 20, 20};
    m_list.Mark();
    g_drawSystem.FillRect(rect, 0x80FF0000);
    int first = m_list.Count();
    m_list.Mark();
    g_drawSystem.FillRect(rect, 0x80FF0000);
    int second = m_list.Count();
    // Words that both fills need cancel out in the difference, leaving only what the second call
    // could skip.
    EXPECT_EQ(first - second, 4 + 1);  // material colours and texturing off
}

TEST_F(DrawStateTest, Ortho2DRestoresViewAndProjection)
{
    // Room for 64 matrices, the sum of the four depths given below: 8 + 8 + 40 + 8.
    float stack[64][16];
    plat::GumSetMatrixStack(stack, 8, 8, 40, 8);
    Matrix44 view, projection, model;
    // A different mark in each matrix, so a wrongly restored one can be told from the others.
    view(3, 0) = 5;
    projection(0, 0) = 2;
    model(3, 1) = 7;
    plat::GumMatrixMode(plat::kGuView);
    plat::GumLoadMatrix(view.m);
    plat::GumMatrixMode(plat::kGuProjection);
    plat::GumLoadMatrix(projection.m);
    plat::GumMatrixMode(plat::kGuModel);
    plat::GumLoadMatrix(model.m);
    EXPECT_EQ(BeginOrtho2D(1, 0, 1), 1);
    Matrix44 inside;
    inside(3, 2) = 9;
    // Loaded without choosing a mode, so it counts on the model matrix being current after
    // BeginOrtho2D. The read after EndOrtho2D counts on the same; element 14 is row 3, column 2.
    plat::GumLoadMatrix(inside.m);
    EndOrtho2D();
    EXPECT_FLOAT_EQ(plat::GumGetMatrix()[14], 9);  // the model keeps what 2D left
    plat::GumMatrixMode(plat::kGuView);
    EXPECT_FLOAT_EQ(plat::GumGetMatrix()[12], 5);
    plat::GumMatrixMode(plat::kGuProjection);
    EXPECT_FLOAT_EQ(plat::GumGetMatrix()[0], 2);
}

// A 3D draw's world matrix is replaced on the engine by the 2D pass's own, so
// the first 2D strip (drawn without a matrix update) is not moved by it.
TEST_F(DrawStateTest, Ortho2DSendsTheIdentityWorldMatrix)
{
    float stack[64][16];
    plat::GumSetMatrixStack(stack, 8, 8, 40, 8);
    Matrix44 model;
    model(3, 0) = 100;
    plat::GumMatrixMode(plat::kGuModel);
    plat::GumLoadMatrix(model.m);
    // Sends the translated matrix first, so that the 2D pass has something to replace. The mark
    // then leaves it out of the words searched below.
    plat::GumUpdateMatrix();
    m_list.Mark();
    EXPECT_EQ(BeginOrtho2D(0, 0, 1), 1);
    std::vector<uint32_t> world;
    for (int i = 0; i < m_list.Count(); ++i) {
        const uint32_t word = m_list.Words()[i];
        // The matrix elements follow the select command under the next command number, each a
        // 24-bit float in the low bits.
        if (word >> 24 == plat::kGeWorldSelect + 1u)
            world.push_back(word & 0xFFFFFF);
    }
    // Four rows of three elements, so element 9 is the first of the last row, the x translation.
    ASSERT_EQ(world.size(), 12u) << "one world matrix sent";
    EXPECT_EQ(world[9], 0u) << "no translation left";
    EXPECT_EQ(world[0], plat::GeFloat24(1.0f));
    EndOrtho2D();
}

TEST_F(DrawStateTest, SetCameraKeepsTheViewButLoadsIdentity)
{
    float stack[64][16];
    plat::GumSetMatrixStack(stack, 8, 8, 40, 8);
    ResetGeState();
    CCamera camera;
    camera.view(3, 2) = -50;
    g_drawSystem.SetCamera(&camera);
    plat::GumMatrixMode(plat::kGuView);
    // The library's view stays at the identity while the draw system keeps the real one. Code that
    // needs the camera's view has to ask the draw system.
    EXPECT_FLOAT_EQ(plat::GumGetMatrix()[14], 0);
    EXPECT_FLOAT_EQ(g_drawSystem.GetViewMatrix()(3, 2), -50);
    // Perspective: y scale cot(22.5°), the w column −1.
    EXPECT_NEAR(g_drawSystem.GetProjectionMatrix()(1, 1), 1 / std::tan(22.5 * 3.14159265 / 180), 1e-5);
    EXPECT_FLOAT_EQ(g_drawSystem.GetProjectionMatrix()(2, 3), -1);
    // A world point in front of the camera lands inside the clip volume.
    Vector4 clip = TransformPoint(g_drawSystem.GetViewProjection(), {0, 0, 0, 1});
    // The view puts the origin at z = -50, and the w column of -1 turns that into w = 50.
    EXPECT_GT(clip.w, 0);
    EXPECT_LT(std::fabs(clip.z / clip.w), 1);
}

TEST_F(DrawStateTest, StripsSplitAtMultiplesOfTheStripWidth)
{
    // Each strip is one sprite quad: its four vertices follow a jump in the list.
    DrawStrips(256, 256, 3, 0xFFFFFFFF, 10, 0, 150, 32, 0, 0, 150, 32);
    std::vector<float> widths;
    const uint32_t* w = m_list.Words();
    for (int i = 0; i < m_list.Count(); ++i) {
        // The quad's vertices lie in the list directly behind the jump word, so they are read from
        // the next word on.
        if ((w[i] >> 24) == plat::kGeJump) {
            const auto* v = reinterpret_cast<const SpriteQuadVertex*>(w + i + 1);
            widths.push_back(v[1].x - v[0].x);
        }
    }
    ASSERT_EQ(widths.size(), 3u);
    // The source runs from 10 to 160 and is cut at 64 and 128, which gives 64 - 10 = 54, then 64,
    // then 160 - 128 = 32.
    EXPECT_FLOAT_EQ(widths[0], 54);
    EXPECT_FLOAT_EQ(widths[1], 64);
    EXPECT_FLOAT_EQ(widths[2], 32);  // ends at 160, the source end
}

}  // namespace
