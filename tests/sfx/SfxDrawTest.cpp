/*
 * Checks sprite drawing at three depths: the matrices built to face a camera, the state left in
 * the graphics state cache, and the command words written to the display list. The matrix tests
 * build a camera whose two matrices agree and hand it to the global draw and graphics systems,
 * which the code under test reads. The list tests render sprites of loaded effects and turn the
 * recorded words back into text, following jumps and dumping vertices. Much of this state is
 * global, so the tests that inspect it reset it first.
 */
#include "SfxEffectFixture.h"

#include "graphics/DrawSystem.h"
#include "graphics/SceneLightSystem.h"
#include "platform/display/GeCommands.h"
#include "platform/display/GeExecute.h"
#include "sfx/SfxDrawSupport.h"
#include "sfx/SfxSpriteRecord.h"
#include "sfx/elements/SfxSprite.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <set>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A camera at position, turned by yaw about y after a pitch about x; its
// view is the inverse of its camera-to-world matrix.
CCamera TurnedCamera(float yawDegrees, float pitchDegrees, const Vector4& position)
{
    CCamera camera;
    const Vector4 q = SfxQuatMultiply(SfxQuatAxis(1, yawDegrees * kPi / 180), SfxQuatAxis(0, pitchDegrees * kPi / 180));
    camera.cameraToWorld = SfxMatrixOfRotation(q);
    for (int i = 0; i < 3; ++i)
        camera.cameraToWorld(3, i) = (&position.x)[i];
    Matrix44 view;
    // The transpose undoes a pure rotation, whose axes have unit length and stand square to each
    // other; a scaled camera matrix would need a real inverse.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            view(r, c) = camera.cameraToWorld(c, r);
    // Points are row vectors with the translation in row 3, so the inverse's translation is the
    // negated position taken through the transposed rotation. That sends the camera's own position
    // to the origin.
    for (int c = 0; c < 3; ++c)
        view(3, c) = -(position.x * view(0, c) + position.y * view(1, c) + position.z * view(2, c));
    camera.view = view;
    return camera;
}

Vector4 Row(const Matrix44& m, int row) { return Vector4{m(row, 0), m(row, 1), m(row, 2), 0}; }

void ExpectNear(const Vector4& a, const Vector4& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

Vector4 Scaled(const Vector4& v, float s) { return Vector4{v.x * s, v.y * s, v.z * s, 0}; }

class SfxDrawTest : public SfxEffectTest
{
protected:
    void TearDown() override
    {
        // The folding flag lives in the global draw system and would otherwise carry over into the
        // tests that follow.
        g_drawSystem.SetViewFolded(1);
        SfxEffectTest::TearDown();
    }
    // The draw system takes the camera (its matrices are what quads read).
    void UseCamera(CCamera& camera, bool folded)
    {
        g_drawSystem.SetViewFolded(folded ? 1 : 0);
        g_drawSystem.SetCamera(&camera);
        g_graphicsSystem.SetCurrentCamera(&camera);
    }
};

TEST_F(SfxDrawTest, BillboardAxesFollowTheCameraAndTheRoll)
{
    CCamera camera = TurnedCamera(30, -20, Vector4{1, 2, 3, 1});
    UseCamera(camera, false);
    const Vector4 r = Row(camera.cameraToWorld, 0), u = Row(camera.cameraToWorld, 1);
    struct Case
    {
        const char* name;
        float roll;
        bool stretch;
        Vector4 x, y;
    };
    // Width is 2 and height 1. A quarter roll takes right to up and up to minus right. Without the
    // stretch flag the size turns with the sprite's own axes, so x becomes 2 up. With it the size
    // applies along the camera's axes after the roll: what now points up gets the height 1, and
    // what points sideways gets the width 2.
    const Case cases[] = {
        {"roll 0", 0, false, Scaled(r, 2), u},
        {"roll pi/2", kPi / 2, false, Scaled(u, 2), Scaled(r, -1)},
        {"roll pi/2, stretched after", kPi / 2, true, u, Scaled(r, -2)},
    };
    SfxSpriteRecord quad;
    for (const Case& c : cases) {
        const Matrix44 m = quad.BillboardMatrix(2, 1, c.roll, c.stretch);
        ExpectNear(Row(m, 0), c.x, c.name);
        ExpectNear(Row(m, 1), c.y, c.name);
        ExpectNear(Row(m, 2), Row(camera.cameraToWorld, 2), c.name);
    }
}

TEST_F(SfxDrawTest, ABillboardUnderATurnedCameraIsAnUprightRectangleOnTheScreen)
{
    CCamera camera = TurnedCamera(30, -20, Vector4{1, 2, 3, 1});
    const Vector4 centre{2, 1.5f, -6, 1};
    const Vector4 viewCentre = TransformPoint(camera.view, centre);
    for (bool folded : {true, false}) {
        SCOPED_TRACE(folded ? "view folded into the model matrix" : "view apart");
        UseCamera(camera, folded);
        SfxSpriteRecord quad;
        quad.position = centre;
        const Matrix44 m = quad.BillboardMatrix(3, 1.5f, 0, false);
        for (const Vector4& corner :
             {Vector4{-0.5f, -0.5f, 0, 1}, Vector4{0.5f, 0.5f, 0, 1}, Vector4{0.5f, -0.5f, 0, 1}}) {
            Vector4 p = TransformPoint(m, corner);
            // With the view folded in, the billboard matrix already leads to view space; applying
            // the view again would transform the corner twice.
            if (!folded)
                p = TransformPoint(camera.view, p);
            // In view space a corner lies at the centre plus its share of the size: corner (0.5,
            // 0.5) of a 3 by 1.5 quad is 1.5 right and 0.75 up, at the centre's depth.
            EXPECT_NEAR(p.x, viewCentre.x + corner.x * 3, 1e-4f);
            EXPECT_NEAR(p.y, viewCentre.y + corner.y * 1.5f, 1e-4f);
            EXPECT_NEAR(p.z, viewCentre.z, 1e-4f);
        }
    }
}

TEST_F(SfxDrawTest, CameraFacingFramesWithoutACameraOrWithoutHorizontalAxes)
{
    // The fixture leaves the current camera null, and each of the three builders then falls back
    // to the identity.
    const Matrix44 identity;
    for (const Matrix44& m : {SfxBillboardMatrix(), SfxUprightMatrix(), SfxUprightMatrixRolled(1.0f)})
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(m.m[i], identity.m[i]) << i;
    // A camera looking straight down: its right and back axes have no
    // horizontal part here.
    CCamera camera;
    camera.cameraToWorld = Matrix44{};
    camera.cameraToWorld(0, 0) = 0;
    camera.cameraToWorld(0, 1) = 1;
    camera.cameraToWorld(1, 1) = 0;
    camera.cameraToWorld(1, 2) = 1;
    camera.cameraToWorld(2, 2) = 0;
    camera.cameraToWorld(2, 0) = 0;
    camera.cameraToWorld(2, 1) = 0;
    g_graphicsSystem.SetCurrentCamera(&camera);
    // Flattening these axes leaves zero length. The exact comparisons would fail on NaN, so they
    // also check that a zero vector is not divided by its length.
    const Matrix44 upright = SfxUprightMatrix();
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(upright(0, c), 0.0f);
        EXPECT_EQ(upright(2, c), 0.0f);
    }
    EXPECT_EQ(upright(1, 1), 1.0f);
}

TEST_F(SfxDrawTest, AnchorTwoRaisesByHalfTheHeightTheRectangleShows)
{
    SfxSpriteRecord quad;
    // The shown height is the height times the v extent: 4 * 0.25 = 1, so the centre rises by 0.5,
    // from 2 to 2.5. With the full extent below it rises by 2, to 4.
    quad.DrawBillboard(Vector4{1, 2, 3, 1}, 0xFFFFFFFF, 0, 2, nullptr, true, 0, 1, 4, 0, 0, 1, 0.25f, 0, false);
    EXPECT_FLOAT_EQ(quad.position.y, 2.5f);
    SfxSetupSprite(Vector4{1, 2, 3, 1}, 0, 0, 2, nullptr, 1, 4, 0, 0, 1, 1.0f);
    EXPECT_FLOAT_EQ(GetSfxSharedSprite().position.y, 4.0f);  // dv 1: the lower edge on the point
    SfxSetupSprite(Vector4{1, 2, 3, 1}, 0, 0, 7, nullptr, 1, 4, 0, 0, 1, 1.0f);
    EXPECT_FLOAT_EQ(GetSfxSharedSprite().position.y, 2.0f);  // other anchors: at the point
}

TEST_F(SfxDrawTest, BlendModesSetTheBlendAndTheAlphaTest)
{
    ResetGeState();
    CGeStateCache& cache = *g_geStateCache;
    int32_t alpha[3], blend[5];
    SfxSpriteRecord quad;
    // Both draws go through the same cache, so the second must undo what the first set: blending
    // comes on and the alpha reference falls from 128 to 1.
    quad.DrawBillboard(Vector4{0, 0, -5, 1}, 0xFFFFFFFF, 1, 0, nullptr, true, 0, 1, 1, 0, 0, 1, 1, 0, false);
    cache.GetAlphaFunc(alpha);
    EXPECT_FALSE(cache.IsEnabled(plat::kGuBlend));
    EXPECT_TRUE(cache.IsEnabled(plat::kGuAlphaTest));
    EXPECT_EQ(alpha[0], int32_t(plat::kGeGreaterEqual));
    EXPECT_EQ(alpha[1], 128);  // alpha 127 fails, 128 passes
    quad.DrawBillboard(Vector4{0, 0, -5, 1}, 0xFFFFFFFF, 0, 0, nullptr, true, 0, 1, 1, 0, 0, 1, 1, 0, false);
    cache.GetAlphaFunc(alpha);
    EXPECT_TRUE(cache.IsEnabled(plat::kGuBlend));
    EXPECT_EQ(alpha[1], 1);  // only alpha 0 fails

    SfxSetBlendMode(4);
    cache.GetBlendFunc(blend);
    // Mode 7 has to leave the blend function as mode 4 set it, which is why the values are read
    // before and after.
    SfxSetBlendMode(7);
    int32_t kept[5];
    cache.GetBlendFunc(kept);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(kept[i], blend[i]) << i;
    EXPECT_EQ(blend[0], 0);
    EXPECT_EQ(blend[2], 10);
    EXPECT_EQ(uint32_t(blend[4]), 0xFFFFFFu);

    SfxSetBlendAndAlphaTest(1, 0);
    EXPECT_FALSE(cache.IsEnabled(plat::kGuAlphaTest));
}

TEST_F(SfxDrawTest, DepthComesBackOnWithOffsetZero)
{
    ResetGeState();
    m_list.Mark();
    SfxSetDepth(false, 300);
    SfxSetDepth(true, 0);
    EXPECT_FALSE(g_geStateCache->IsEnabled(plat::kGuDepthTest));
    SfxRestoreDepth();
    EXPECT_TRUE(g_geStateCache->IsEnabled(plat::kGuDepthTest));
    // The last depth offset sent is 0.
    uint32_t offset = 1;
    // The command is in the top 8 bits of a word and its argument in the low 24. The start value 1
    // makes the check fail if no offset was sent at all, and the last match wins over earlier
    // ones.
    for (int i = 0; i < m_list.Count(); ++i)
        if (m_list.Words()[i] >> 24 == plat::kGeDepthOffset)
            offset = m_list.Words()[i] & 0xFFFFFF;
    EXPECT_EQ(offset, 0u);
}

TEST_F(SfxDrawTest, AnUnknownLightSetSwitchesLightingOff)
{
    ResetGeState();
    ASSERT_NE(CSceneLightSystem::Create(4, 0, 1), nullptr);
    // Lighting is switched on first so that the check below shows the call itself turning it off.
    g_geStateCache->Enable(plat::kGuLighting);
    SfxSpriteRecord quad;
    quad.lightSet = 2;
    EXPECT_EQ(SfxApplyLightSet(quad), -1);
    EXPECT_FALSE(g_geStateCache->IsEnabled(plat::kGuLighting));
    EXPECT_EQ(g_geStateCache->GetColourMaterial(), 7);
    quad.lightSet = -1;
    EXPECT_EQ(SfxApplyLightSet(quad), -1);
    CSceneLightSystem::Destroy();
    quad.lightSet = 0;
    EXPECT_EQ(SfxApplyLightSet(quad), -1);  // no light system at all
}

// The commands a list range holds, addresses as "@", each quad's vertices;
// the command words themselves into words when given.
std::string DecodeList(const uint32_t* start, const uint32_t* end, std::vector<uint32_t>* words = nullptr)
{
    // Base, vertex type and vertex address are commands of their own, so their latest values are
    // kept during the walk and used when a primitive arrives.
    std::string out;
    uint32_t base = 0, vertexType = 0, vertices = 0;
    for (const uint32_t* w = start; w < end;) {
        const uint32_t word = *w;
        const uint32_t command = word >> 24;
        if (words != nullptr)
            words->push_back(word);
        const std::string line = plat::GeDecodeCommand(word);
        const bool address = command == plat::kGeJump || command == plat::kGeVertexAddr || command == plat::kGeBase ||
                             command == plat::kGeIndexAddr || (command >= plat::kGeTexAddr0 && command <= 0xA7);
        // Addresses depend on where memory was handed out, so just the command name is kept;
        // otherwise the same drawing could give different text from run to run.
        out += (address ? line.substr(0, line.find(' ')) + " @" : line) + "\n";
        // A command carries 24 address bits and the base supplies the ones above: base 0x080000
        // and argument 0x123456 give 0x08123456.
        const uint32_t target = (base & 0x0F0000) << 8 | (word & 0xFFFFFF);
        if (command == plat::kGeBase)
            base = word & 0xFFFFFF;
        else if (command == plat::kGeVertexType)
            vertexType = word & 0xFFFFFF;
        else if (command == plat::kGeVertexAddr)
            vertices = target;
        else if (command == plat::kGePrim && vertexType == kSfxQuadVertexType) {
            // The low 16 bits are the vertex count. A vertex is eight floats and a colour, 36
            // bytes, and the whole run is resolved at once; a null answer skips the dump but keeps
            // the command's line.
            const uint32_t count = word & 0xFFFF;
            const auto* v = static_cast<const SfxQuadVertex*>(plat::GeHostAddress(vertices, count * 36));
            for (uint32_t i = 0; v != nullptr && i < count; ++i) {
                char text[128];
                std::snprintf(text, sizeof text, "  (%g,%g,%g) n(%g,%g,%g) #%08X uv(%g,%g)\n", double{v[i].x},
                              double{v[i].y}, double{v[i].z}, double{v[i].nx}, double{v[i].ny}, double{v[i].nz},
                              v[i].colour, double{v[i].u}, double{v[i].v});
                out += text;
            }
        }
        // The walk goes on at the jump's target, so the increment below must be skipped. A target
        // that does not resolve ends the walk with the text so far.
        if (command == plat::kGeJump) {
            w = static_cast<const uint32_t*>(plat::GeHostAddress(target, 4));
            if (w == nullptr)
                break;
            continue;
        }
        ++w;
    }
    return out;
}

bool IsStateCommand(uint32_t command)
{
    static const std::set<uint32_t> kState = {
        plat::kGeLightingEnable,   plat::kGeCullEnable,       plat::kGeBlendEnable,      plat::kGeAlphaTestEnable,
        plat::kGeDepthTestEnable,  plat::kGeBlendMode,        plat::kGeBlendSrcFix,      plat::kGeBlendDstFix,
        plat::kGeAlphaFunc,        plat::kGeDepthOffset,      plat::kGeColourMaterial,   plat::kGeLight0Enable,
        plat::kGeLight0Enable + 1, plat::kGeLight0Enable + 2, plat::kGeLight0Enable + 3,
    };
    return kState.count(command) != 0;
}

class SfxSpriteListTest : public SfxDrawTest
{
protected:
    // The commands of the sprite of each spawn, rendered one after the other
    // from a reset state under a camera turned 10 degrees.
    std::vector<std::string> Render(const std::string& sprite, int32_t count)
    {
        Load(m_id, OneSprite(sprite + "track width 0 0 2\ntrack height 0 0 1\ntrack red 0 0 200\n"));
        std::vector<SfxHandle> handles;
        for (int32_t i = 0; i < count; ++i)
            handles.push_back(Spawn(m_id, Vector4{1, 2, -10, 1}));
        ++m_id;
        Step();
        CCamera camera = TurnedCamera(10, 0, Vector4{0, 1, 0, 1});
        m_list.Start();
        // The state is reset once, before the first sprite, so a later sprite finds what the
        // earlier one left in the cache. A reset inside the loop would make each sprite send its
        // state again.
        ResetGeState();
        UseCamera(camera, true);
        std::vector<std::string> lists;
        for (SfxHandle handle : handles) {
            m_list.Mark();
            Find(Instance(handle), 1)->Render();
            m_words.clear();
            lists.push_back(DecodeList(m_list.Words(), plat::GuGetCursor(), &m_words));
        }
        Player()->KillAll();
        return lists;
    }
    int32_t m_id = 1;
    std::vector<uint32_t> m_words;  // the last sprite's
};

TEST_F(SfxSpriteListTest, TheCommandsOfASpriteInEachDrawMode)
{
    const char* modes[] = {
        "drawmode 0\nblend 4\nanglez 0.5\n",
        "drawmode 1\nblend 1\nanchor 2\nspin 0.25\ncolumns 4\nrows 2\nfirstcell 5\n",
        "drawmode 2\nblend 0\ndepthtest 1\ndepthoffset 100\nlit 1\n",
    };
    std::string all;
    for (const char* mode : modes)
        all += "# " + std::string(mode) + Render(mode, 1)[0];
    const std::filesystem::path golden = std::filesystem::path(LUMITARA_TEST_DATA_DIR) / "sfx" / "sprite_list.txt";
    // With the variable set, to whatever value, the file is rewritten and nothing is compared, so
    // checking needs a run without it.
    if (std::getenv("LUMITARA_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(golden, std::ios::binary) << all;
        return;
    }
    // Binary mode keeps the line ends as written. A missing file reads as empty text and so fails
    // against the decoded commands.
    std::ifstream in(golden, std::ios::binary);
    const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, expected) << "the commands differ from " << golden.string();
}

TEST_F(SfxSpriteListTest, ASecondIdenticalSpriteSendsNoStateCommand)
{
    // Depth-tested without an offset, as most sprites are: what the first
    // set stays for the second, which sends only its own draw (texture
    // switch, matrix, vertices).
    const std::vector<std::string> lists = Render("drawmode 1\nblend 0\ndepthtest 1\n", 2);
    EXPECT_NE(lists[0], lists[1]);
    // An empty list would pass the loop below without checking anything.
    ASSERT_FALSE(m_words.empty());
    for (uint32_t word : m_words)
        EXPECT_FALSE(IsStateCommand(word >> 24)) << plat::GeDecodeCommand(word);
    EXPECT_NE(lists[1].find("prim 5 6"), std::string::npos);
}

}  // namespace
