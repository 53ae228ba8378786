/*
 * Compares the graphics commands that the state cache really sends, word for word and in order,
 * with expected dumps. Dump marks the list, runs one operation and decodes what was added. The
 * reset tests cover the full start-up sequence, and the table of bucket cases covers the changes
 * between kinds of drawing. Because the cache drops a state that already has the wanted value,
 * each case depends on what was set before it.
 */
#include "graphics/GeStateCache.h"

#include "GraphicsTestSupport.h"
#include "platform/display/GeExecute.h"
#include "platform/display/GeList.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// The commands recorded by run, one decoded command a line.
template <typename F>
std::string Dump(ListRecorder& list, F&& run)
{
    // Set-up commands recorded earlier stay out of the dump, since counting starts at this mark.
    list.Mark();
    run();
    std::string out;
    for (int i = 0; i < list.Count(); ++i)
        out += plat::GeDecodeCommand(list.Words()[i]) + "\n";
    return out;
}

// Every state off (scissor off restores the whole screen; the doubled colour,
// state 21, lives in the texture function word), then scissor, depth test,
// lighting, face culling, texturing, alpha test and clip planes on, then the
// cache's defaults. The texture function is left unknown and not sent.
const std::string kResetDump = "alphatest 0x000000\n"
                               "depthtest 0x000000\n"
                               "scissor1 0x000000\n"
                               "scissor2 0x043DDF\n"
                               "stenciltest 0x000000\n"
                               "blend 0x000000\n"
                               "cull 0x000000\n"
                               "dither 0x000000\n"
                               "fog 0x000000\n"
                               "clip 0x000000\n"
                               "texture 0x000000\n"
                               "lighting 0x000000\n"
                               "light0 0x000000\n"
                               "light1 0x000000\n"
                               "light2 0x000000\n"
                               "light3 0x000000\n"
                               "linesmooth 0x000000\n"
                               "patchcull 0x000000\n"
                               "colourtest 0x000000\n"
                               "logicop 0x000000\n"
                               "reversenormals 0x000000\n"
                               "patchface 0x000000\n"
                               "texfunc 0x000000\n"
                               "scissor1 0x000000\n"
                               "scissor2 0x043DDF\n"
                               "depthtest 0x000001\n"
                               "lighting 0x000001\n"
                               "cull 0x000001\n"
                               "texture 0x000001\n"
                               "alphatest 0x000001\n"
                               "clip 0x000001\n"
                               "shade 0x000001\n"
                               "cullorder 0x000001\n"
                               "ambient 0x000000\n"
                               "ambientalpha 0x0000FF\n"
                               "depthfunc 0x000007\n"
                               "depthmask 0x000000\n"
                               "depthoffset 0x000000\n"
                               "blendmode 0x000032\n"
                               "blendsrcfix 0x000000\n"
                               "blenddstfix 0x000000\n"
                               "alphafunc 0xFF0107\n"
                               "texoffsetu 0\n"
                               "texoffsetv 0\n"
                               "texscaleu 1\n"
                               "texscalev 1\n"
                               "specpower 1\n"
                               "matambient 0x000000\n"
                               "matalpha 0x000000\n"
                               "matdiffuse 0x000000\n"
                               "matspecular 0x000000\n"
                               "colourmaterial 0x000007\n"
                               "fogfar -1\n"
                               "fogdist 0\n"
                               "fogcolour 0x000000\n";

// After the reset: the whole screen, depth range 65000..100, the texture
// set-up sent directly. Depth function 7, clip planes on and depth offset 0
// are already so and cost nothing.
const std::string kFrameDump = "scissor1 0x000000\n"
                               "scissor2 0x043DDF\n"
                               "viewportsz -32450\n"
                               "viewportcz 32550\n"
                               "minz 0x000064\n"
                               "maxz 0x00FDE8\n"
                               "texfilter 0x000105\n"
                               "texwrap 0x000000\n"
                               "texfunc 0x000100\n"
                               "texmapmode 0x000000\n"
                               "texlevelmode 0x000000\n"
                               "lightmode 0x000001\n";

class GeStateCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The library is initialised before recording starts, so its own commands are not part of
        // a dump.
        plat::GuInit();
        m_list.Start();
    }

    ListRecorder m_list;
};

TEST_F(GeStateCacheTest, ResetSendsEveryStateAndTheDefaults)
{
    // The word 0x043DDF is the last pixel of the screen: 271 × 1024 + 479, for 272 rows and 480
    // columns.
    EXPECT_EQ(Dump(m_list, [] { ResetGeState(); }), kResetDump);
    // The reset also has to leave the cache object in place; the checks below read through it.
    ASSERT_NE(g_geStateCache, nullptr);
    int32_t blend[5];
    g_geStateCache->GetBlendFunc(blend);
    // The same two factors are in the dump's blend mode 0x32: the low digit 2 is the source, the
    // next digit 3 the destination.
    EXPECT_EQ(blend[1], 2);
    EXPECT_EQ(blend[2], 3);
    // Both answers match the last word sent for each state: clip planes were switched off and then
    // on again, fog only off.
    EXPECT_TRUE(g_geStateCache->IsEnabled(plat::kGuClipPlanes));
    EXPECT_FALSE(g_geStateCache->IsEnabled(plat::kGuFog));
}

TEST_F(GeStateCacheTest, DefaultFrameStateIsTheResetAndTheFrameSetUp)
{
    // The depth numbers follow from the range 65000 to 100: the scale is (100 - 65000) / 2 =
    // -32450 and the centre (100 + 65000) / 2 = 32550. The limits go out sorted, 100 as 0x64 and
    // 65000 as 0xFDE8.
    EXPECT_EQ(Dump(m_list, [] { SetDefaultFrameState(false); }), kResetDump + kFrameDump);
}

TEST_F(GeStateCacheTest, SixteenBitTargetAddsDitheringWithMatrixZero)
{
    // The flag only appends: the same reset and set-up run first, then dithering is switched on
    // and the four matrix rows are sent.
    EXPECT_EQ(Dump(m_list, [] { SetDefaultFrameState(true); }), kResetDump + kFrameDump +
                                                                    "dither 0x000001\n"
                                                                    "dither0 0x5140\n"
                                                                    "dither1 0x3726\n"
                                                                    "dither2 0x4051\n"
                                                                    "dither3 0x2637\n");
}

// One bucket operation run on the frame's default state, after disturb has
// changed it: from the frame start it sends only what differs; from a
// state where everything it sets differs it sends each of its commands.
// Run a second time it sends only what it sends past the cache.
struct BucketStateCase
{
    // Also becomes the end of the test's name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    // Plain function pointers, so the lambdas in the table cannot capture anything and work on the
    // global cache.
    void (*disturb)();
    void (*operation)();
    // What the first run sends, in order; an empty string means that every state already had its
    // value.
    const char* dump;
    // What an immediate second run sends. Empty by default, since the first run has left the cache
    // with all the wanted values; only a command that bypasses the cache shows up again.
    const char* repeat = "";
};

// Found by the test library through the argument's type; a failure then prints the case's name
// instead of the raw bytes of the struct.
void PrintTo(const BucketStateCase& c, std::ostream* out) { *out << c.name; }

class BucketStateTest : public GeStateCacheTest, public ::testing::WithParamInterface<BucketStateCase>
{};

TEST_P(BucketStateTest, SendsTheChangedStatesInOrder)
{
    // This and the disturbance are recorded before the mark, so they shape the cache's state
    // without showing in the dump.
    SetDefaultFrameState(false);
    GetParam().disturb();
    // The two runs must stay in this order with nothing between them: the second one measures what
    // the first left behind.
    EXPECT_EQ(Dump(m_list, GetParam().operation), GetParam().dump);
    EXPECT_EQ(Dump(m_list, GetParam().operation), GetParam().repeat);
}

void Undisturbed() {}

// Every state the opaque and lit-depth beginnings set, the other way.
void DisturbDepthAndLight()
{
    // The frame defaults are depth test on, function 7, mask 0 and lighting on, so each of these
    // calls makes a real difference.
    g_geStateCache->Disable(plat::kGuDepthTest);
    g_geStateCache->SetDepthFunc(1);
    g_geStateCache->SetDepthMask(1);
    g_geStateCache->Disable(plat::kGuLighting);
    // Already off in the frame defaults. Stated here all the same so that the list of states is
    // complete; this is why fog appears even in the dumps that start undisturbed.
    g_geStateCache->Disable(plat::kGuFog);
    // Differs from the default 0xFF000000 in colour and in alpha, which travel as two commands, so
    // both ambient lines are expected.
    g_geStateCache->SetAmbient(0x80102030u);
    // Function 1 with reference 0 and mask 0 differs from the default word 0xFF0107, which holds
    // mask 0xFF, reference 1 and function 7.
    g_geStateCache->SetAlphaFunc(1, 0, 0);
}

// The opaque end restores the alpha test alone, so disturbing more would add nothing to its dump.
void DisturbAlpha() { g_geStateCache->SetAlphaFunc(1, 0, 0); }
// Leaves the state that a clip-free beginning creates, which the matching end has to undo.
void DisturbClip() { g_geStateCache->Disable(plat::kGuClipPlanes); }

// Cases come in pairs where it helps: from the frame start, and after a disturbance. The texture
// filter appears in both opaque beginnings and again in their repeats, because it is sent without
// asking the cache. Clip-free bucket 0 only switches the clip planes off and leaves the disturbed
// depth and light alone, while bucket 1 also sends the five commands that the lit-depth beginning
// sends.
const BucketStateCase kBucketStates[] = {
    {"OpaqueBeginAtFrameStart", Undisturbed, [] { BeginOpaqueState(); }, "fog 0x000001\ntexfilter 0x000107\n",
     "texfilter 0x000107\n"},
    {"OpaqueBegin", DisturbDepthAndLight, [] { BeginOpaqueState(); },
     "lighting 0x000001\n"
     "fog 0x000001\n"
     "texfilter 0x000107\n"
     "depthtest 0x000001\n"
     "depthfunc 0x000007\n"
     "depthmask 0x000000\n"
     "ambient 0x000000\n"
     "ambientalpha 0x0000FF\n"
     "alphafunc 0xFF0107\n",
     "texfilter 0x000107\n"},
    {"OpaqueEndAtFrameStart", Undisturbed, [] { EndOpaqueState(); }, ""},
    {"OpaqueEnd", DisturbAlpha, [] { EndOpaqueState(); }, "alphafunc 0xFF0107\n"},
    {"ClipFreeBeginBucket0", DisturbDepthAndLight, [] { BeginClipFreeState(0); }, "clip 0x000000\n"},
    {"ClipFreeBeginBucket1", DisturbDepthAndLight, [] { BeginClipFreeState(1); },
     "clip 0x000000\n"
     "depthtest 0x000001\n"
     "depthfunc 0x000007\n"
     "depthmask 0x000000\n"
     "lighting 0x000001\n"
     "fog 0x000001\n"},
    {"ClipFreeEndAtFrameStart", Undisturbed, [] { EndClipFreeState(0); }, ""},
    {"ClipFreeEnd", DisturbClip, [] { EndClipFreeState(1); }, "clip 0x000001\n"},
    {"LitDepthBeginAtFrameStart", Undisturbed, [] { BeginLitDepthState(); }, "fog 0x000001\n"},
    {"LitDepthBegin", DisturbDepthAndLight, [] { BeginLitDepthState(); },
     "depthtest 0x000001\n"
     "depthfunc 0x000007\n"
     "depthmask 0x000000\n"
     "lighting 0x000001\n"
     "fog 0x000001\n"},
};

// Names each instance after its case, so a failure reads OpaqueBegin and not a bare index.
INSTANTIATE_TEST_SUITE_P(Buckets, BucketStateTest, ::testing::ValuesIn(kBucketStates),
                         [](const ::testing::TestParamInfo<BucketStateCase>& info) { return info.param.name; });

}  // namespace
