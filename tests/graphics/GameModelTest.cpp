/*
 * Drives game models built from small generated cubes through set-up, posing, culling, drawing and
 * queries, and compares the results with hand-worked matrices, counts and pixels. AddModel turns a
 * description into a cached resource, the model takes a reference on it during set-up, and its
 * draws land in the render manager's buckets while a frame is open. The fixture owns the
 * resources. Where references are counted, the model lives in an inner block, so the count can be
 * read again after its destructor has run.
 */
#include "GameModelTestSupport.h"

#include "graphics/GameModel.h"
#include "graphics/GroundModel.h"
#include "graphics/ModelDrawData.h"
#include "graphics/ModelInstance.h"
#include "graphics/MotionBoneMap.h"
#include "graphics/Texture.h"

#include <cfloat>

namespace {

Matrix44 Translation(float x, float y, float z)
{
    // A new matrix is the identity, so only the translation is written. Vectors are rows here,
    // which puts it in row 3.
    Matrix44 m;
    m(3, 0) = x;
    m(3, 1) = y;
    m(3, 2) = z;
    return m;
}

void ExpectRow(const Matrix44& m, int row, float x, float y, float z, float w)
{
    EXPECT_NEAR(m(row, 0), x, 1e-5f) << "row " << row;
    EXPECT_NEAR(m(row, 1), y, 1e-5f) << "row " << row;
    EXPECT_NEAR(m(row, 2), z, 1e-5f) << "row " << row;
    EXPECT_NEAR(m(row, 3), w, 1e-5f) << "row " << row;
}

// The cube with a box, its root bone raised to y = 1 and two dummies of
// reference 7 (one on the bone, one following it from model space) and
// one of reference 9.
FlverModelDesc DummyCube()
{
    FlverModelDesc desc = MakeFlverCube({});
    desc.boxMin = {-1, -1, -1};
    desc.boxMax = {1, 1, 1};
    // This bind height of 1 is what tells the two kinds of dummy apart: a dummy on the bone is
    // placed relative to it, while one in model space has it taken out.
    desc.bones[0].translation = {0, 1, 0};
    FlverDummy onBone;
    onBone.position = {1, 2, 3};
    // Lengths 2 and 3 instead of 1: the queries return unit axes only if they normalise these
    // vectors.
    onBone.forward = {0, 0, 2};
    onBone.up = {0, 3, 0};
    onBone.reference = 7;
    onBone.bone = 0;
    FlverDummy followsBone = onBone;
    followsBone.reference = 9;
    followsBone.useParent = 1;
    followsBone.parentBone = 0;
    FlverDummy second = onBone;
    second.position = {0, 0, 0};
    // The order counts. A query for a single matrix of reference 7 takes onBone, the first match,
    // and a query for several fills its array in this order, passing over the dummy of reference
    // 9.
    desc.dummies = {onBone, followsBone, second};
    return desc;
}

class GameModelTest : public GameModelFixture
{};

TEST_F(GameModelTest, SetupKeepsTheResourceAndBuildsTheBindPose)
{
    TestModelResource* resource = AddModel(DummyCube(), "cube");
    ASSERT_NE(resource, nullptr);
    {
        CGameModel model;
        EXPECT_EQ(model.GetFlags(), 3);
        // A null resource is refused and leaves the model usable: the next call sets up the same
        // object.
        EXPECT_EQ(model.SetupFromResource(nullptr, GetHeap(kHeapGameResource)), 0);
        ASSERT_EQ(model.SetupFromResource(resource, GetHeap(kHeapGameResource)), 1);
        // Exactly one reference is held, so the refused call took none.
        EXPECT_EQ(resource->refs, 1);
        EXPECT_EQ(model.GetBoneCount(), 1);
        EXPECT_EQ(model.GetTableBoneCount(), 1);
        EXPECT_EQ(model.FindBoneByName("root"), 0);
        EXPECT_STREQ(model.GetBoneName(0), "root");
        EXPECT_EQ(model.FindBoneByName("no such bone"), -1);
        EXPECT_EQ(model.GetBoneName(1), nullptr);
        // Bone 0 starts at its bind pose; the instance gets the table at the
        // first update.
        ExpectRow(*model.GetBonePointers()[0], 3, 0, 1, 0, 1);
        ASSERT_NE(model.GetInstance(), nullptr);
        // Pointers are compared, not matrices: until an update runs, the instance still uses a
        // different table from the model.
        EXPECT_NE(model.GetInstance()->GetBoneMatrices()[0], model.GetBonePointers()[0]);
        model.Update(1.0f / 30);
        EXPECT_EQ(model.GetInstance()->GetBoneMatrices()[0], model.GetBonePointers()[0]);
        EXPECT_EQ(model.GetFlags() & CGameModel::kBoneTableChanged, 0);
        // A pose redirects the table and marks it.
        CMotionBoneMap map;
        map.AddName("root");
        // The table will point straight at this matrix, as the pointer check below shows, so it
        // has to outlive every use of the pose.
        Matrix44 posed = Translation(0, 4, 0);
        map.SetMatrix(0, &posed);
        model.BindPose(map);
        // Update cleared this flag above and BindPose raises it again, which tells the next update
        // to hand the table to the instance.
        EXPECT_NE(model.GetFlags() & CGameModel::kBoneTableChanged, 0);
        model.Update(1.0f / 30);
        EXPECT_EQ(model.GetInstance()->GetBoneMatrices()[0], &posed);
        // The resource's draw data points into this model, so the model's destructor has to take
        // that pointer back before its textures go.
        EXPECT_EQ(resource->GetModelData()->GetTextureSet(), &model.GetModel()->GetTextures());
    }
    EXPECT_EQ(resource->refs, 0);
    // The shared draw data forgets the textures of a model that is gone.
    EXPECT_EQ(resource->GetModelData()->GetTextureSet(), nullptr);
}

TEST_F(GameModelTest, CullingFollowsTheFrustum)
{
    FlverModelDesc cube = DummyCube();
    FlverModelDesc empty = cube;
    // Without meshes the model has nothing to test against the frustum, though it keeps the same
    // box and bone.
    empty.meshes.clear();
    TestModelResource* withMeshes = AddModel(cube, "cube");
    TestModelResource* withoutMeshes = AddModel(empty, "empty");
    CGameModel model, meshless;
    ASSERT_EQ(model.SetupFromResource(withMeshes, GetHeap(kHeapGameResource)), 1);
    ASSERT_EQ(meshless.SetupFromResource(withoutMeshes, GetHeap(kHeapGameResource)), 1);
    CRenderManager* manager = GetRenderManager();

    // No camera yet: a model with meshes counts as outside; one without
    // meshes is never culled.
    OpenFrame(nullptr);
    EXPECT_EQ(model.Draw(0), 0);
    EXPECT_EQ(meshless.Draw(0), 1);
    // Turning culling off skips the frustum test altogether, so even the missing camera no longer
    // stops the draw.
    model.SetCulling(false);
    EXPECT_EQ(model.Draw(0), 1);
    model.SetCulling(true);
    CloseFrame();

    OpenFrame(&m_camera);
    EXPECT_EQ(model.Draw(0), 1);
    // Only this frame's draw is counted; those accepted in the frame before are no longer in the
    // bucket.
    EXPECT_EQ(manager->GetCount(2), 1);
    // The fixture's camera stands at z = 10 and looks towards negative z, so z = 40 lies 30 units
    // behind it.
    model.GetWorldMatrix() = Translation(0, 0, 40);  // behind the camera
    EXPECT_EQ(model.Draw(0), 0);
    model.GetWorldMatrix() = Translation(400, 0, 0);  // far to the side
    EXPECT_EQ(model.Draw(0), 0);
    // Still 1: a culled draw returns 0 and adds nothing to the bucket.
    EXPECT_EQ(manager->GetCount(2), 1);
    CloseFrame();

    // A model that was never set up refuses to draw, whether through Draw or through Submit.
    CGameModel unset;
    EXPECT_EQ(unset.Draw(0), 0);
    EXPECT_EQ(unset.Submit(0), 0);
}

TEST_F(GameModelTest, AlphaMovesBucketsAndAlphaReference)
{
    TestModelResource* opaque = AddModel(DummyCube(), "cube");
    FlverCubeOptions glassOptions;
    // This definition gives the cube a translucent material, which starts with an alpha reference
    // of 1 without any call to SetAlpha.
    glassOptions.definition = FlverKindDefinition(2);
    TestModelResource* glass = AddModel(MakeFlverCube(glassOptions), "glass");
    CGameModel model, translucent;
    ASSERT_EQ(model.SetupFromResource(opaque, GetHeap(kHeapGameResource)), 1);
    ASSERT_EQ(translucent.SetupFromResource(glass, GetHeap(kHeapGameResource)), 1);
    // The instance exists only after a successful set-up, so the reference is taken here and not
    // earlier.
    CModelInstance& instance = *model.GetInstance();
    EXPECT_EQ(instance.GetRenderBucket(), 2);
    EXPECT_EQ(instance.GetAlphaReference(), 128);
    EXPECT_EQ(model.GetAlpha(), 255);

    // Anything drawn at alpha 128 has to blend, so three things change together: bucket 2 becomes
    // 3, the alpha reference drops from 128 to 1, and the blend flag is set.
    model.SetAlpha(128);
    EXPECT_EQ(instance.GetRenderBucket(), 3);
    EXPECT_EQ(instance.GetAlphaReference(), 1);
    EXPECT_NE(instance.flags & kInstanceKeepBlend, 0u);
    EXPECT_EQ(model.GetAlpha(), 128);
    // Full alpha has to undo all three changes; one left behind would keep an opaque model in the
    // wrong bucket or with the wrong alpha test.
    model.SetAlpha(255);
    EXPECT_EQ(instance.GetRenderBucket(), 2);
    EXPECT_EQ(instance.GetAlphaReference(), 128);
    EXPECT_EQ(instance.flags & kInstanceKeepBlend, 0u);

    EXPECT_TRUE(translucent.HasTranslucentMaterial());
    EXPECT_EQ(translucent.GetInstance()->GetAlphaReference(), 1);
    EXPECT_FALSE(model.HasTranslucentMaterial());
}

TEST_F(GameModelTest, BoneAndDummyQueries)
{
    TestModelResource* resource = AddModel(DummyCube(), "cube");
    CGameModel model;
    ASSERT_EQ(model.SetupFromResource(resource, GetHeap(kHeapGameResource)), 1);
    model.SetWorldMatrix(Translation(10, 0, 0));
    Matrix44 current = Translation(0, 5, 0);
    model.SetBoneMatrix(0, &current);
    // The model has one bone, so index 1 is out of range. Neither this call nor the null one below
    // may disturb bone 0, which is checked by its height of 5.
    model.SetBoneMatrix(1, &current);  // ignored
    model.SetBoneMatrix(0, nullptr);   // ignored

    Matrix44 out;
    EXPECT_EQ(model.GetBoneWorldMatrix(1, &out), 0);
    EXPECT_EQ(model.GetBoneWorldMatrix(-1, &out), 0);
    ASSERT_EQ(model.GetBoneWorldMatrix(0, &out), 1);
    // Bone matrix first, then the world: (0, 5, 0) moved by (10, 0, 0) gives (10, 5, 0).
    ExpectRow(out, 3, 10, 5, 0, 1);

    // On the bone: unit axes from the scaled vectors, position through the
    // bone's current matrix and the world.
    ASSERT_EQ(model.GetDummyWorldMatrix(7, &out), 1);
    // The dummy's axes come out as the rows of the matrix, with the forward vector in row 2 and
    // the up vector in row 1.
    ExpectRow(out, 0, 1, 0, 0, 0);
    ExpectRow(out, 1, 0, 1, 0, 0);
    ExpectRow(out, 2, 0, 0, 1, 0);
    // (1, 2, 3) on the bone rises by 5 to (1, 7, 3), and the world then moves x to 11.
    ExpectRow(out, 3, 11, 7, 3, 1);
    Matrix44 loaded;
    ASSERT_EQ(model.LoadDummyWorldMatrix(7, &loaded), 1);
    // Compared byte for byte, without a tolerance: both calls have to produce the same matrix.
    EXPECT_EQ(std::memcmp(&loaded, &out, sizeof out), 0);
    // Following the bone from model space: the bind pose is taken out first.
    ASSERT_EQ(model.GetDummyWorldMatrix(9, &out), 1);
    // In model space the height 2 first loses the bind pose's 1, then gains the bone's 5: 2 - 1 +
    // 5 = 6, where the dummy on the bone got 7.
    ExpectRow(out, 3, 11, 6, 3, 1);
    Vector4 position;
    ASSERT_EQ(model.GetDummyWorldPosition(9, &position), 1);
    EXPECT_NEAR(position.y, 6, 1e-5f);
    EXPECT_EQ(position.w, 1);
    // Reference 8 belongs to no dummy, and both queries report that with 0.
    EXPECT_EQ(model.GetDummyWorldMatrix(8, &out), 0);
    EXPECT_EQ(model.GetDummyWorldPosition(8, &position), 0);

    Matrix44 several[4];
    // The result means success and is not a count: two dummies have reference 7, and both are
    // written.
    EXPECT_EQ(model.GetDummyWorldMatrices(several, 4, 7), 1);
    ExpectRow(several[0], 3, 11, 7, 3, 1);
    ExpectRow(several[1], 3, 10, 5, 0, 1);
    EXPECT_EQ(model.GetDummyWorldMatrices(several, 4, 8), 0);

    Vector4 low, high;
    model.GetBounds(&low, &high);
    EXPECT_LE(low.x, high.x);
    CGameModel unset;
    unset.GetBounds(&low, &high);
    // An unset model gives an inverted box, low above high. It is the neutral start for a union,
    // since taking the minimum and maximum with a real box yields that box.
    EXPECT_EQ(low.x, FLT_MAX);
    EXPECT_EQ(high.x, -FLT_MAX);
    EXPECT_EQ(unset.GetDummyWorldMatrix(7, &out), 0);
    EXPECT_EQ(unset.GetBoneWorldMatrix(0, &out), 0);
    EXPECT_EQ(unset.FindBoneByName("root"), -1);
}

TEST_F(GameModelTest, ReplaceTextureByNameFeedsTheVariant)
{
    TestTextureCaches& caches = TestTextureCaches::Get();
    // Cached before the model is made, because set-up looks its textures up. The entry stays at
    // the same address when more are added later, so this reference remains valid.
    TestTextureCaches::Entry& kenami = caches.AddNamed("kenami", 0xFF0000FF);
    FlverCubeOptions options;
    // The cache knows the texture by its bare name, so the folders and the extension have to be
    // cut from this path before the lookup.
    options.texture = "N:\\model\\tex\\kenami.tga";
    TestModelResource* resource = AddModel(MakeFlverCube(options), "cat");
    {
        CGameModel model;
        ASSERT_EQ(model.SetupFromResource(resource, GetHeap(kHeapGameResource)), 1);
        CFlverModel& flver = *model.GetModel();
        // The resource's own model holds a reference as well, so later counts are compared with
        // this number instead of a fixed one.
        int baseRefs = kenami.refs;
        EXPECT_GE(baseRefs, 1);
        CTexture* handle = flver.GetTextures().Get(0);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(handle->GetImage(), kenami.image);

        // Not cached: nothing changes.
        EXPECT_EQ(model.ReplaceTextureByName("kenami", "base_004", 2), 0);
        EXPECT_EQ(handle->GetImage(), kenami.image);
        EXPECT_EQ(kenami.refs, baseRefs);
        EXPECT_EQ(model.ReplaceTextureByName("no_such", "base_004", 2), 0);

        TestTextureCaches::Entry& variant = caches.AddNamed("base_004_02", 0xFF00FF00);
        EXPECT_EQ(model.ReplaceTextureByName("kenami", "base_004", 2), 1);
        EXPECT_EQ(handle->GetImage(), variant.image);
        EXPECT_EQ(variant.refs, 1);
        // The swap moved one reference from the old image to the new one.
        EXPECT_EQ(kenami.refs, baseRefs - 1);
        // The same twice keeps one reference.
        EXPECT_EQ(model.ReplaceTextureByName("kenami", "base_004", 2), 1);
        EXPECT_EQ(variant.refs, 1);

        TestTextureCaches::Entry& plain = caches.AddNamed("base_004", 0xFFFF0000);
        // Number 0 adds no suffix and asks for base_004 itself.
        EXPECT_EQ(model.ReplaceTextureByName("kenami", "base_004", 0), 1);
        EXPECT_EQ(handle->GetImage(), plain.image);
        EXPECT_EQ(variant.refs, 0);

        // A slot number outside the texture set, on either side, is refused, and so is the failed
        // lookup two lines further down.
        EXPECT_EQ(model.AttachTextureResource(1, FindModelTexture("kenami")), 0);
        EXPECT_EQ(model.AttachTextureResource(-1, FindModelTexture("kenami")), 0);
        EXPECT_EQ(model.AttachTextureResource(0, FindModelTexture("missing")), 0);
        EXPECT_EQ(model.AttachTextureResource(0, FindModelTexture("kenami")), 1);
        EXPECT_EQ(plain.refs, 0);
    }
    // The model's own references are all given back.
    EXPECT_EQ(caches.Named("base_004")->refs, 0);
    // A count of 1 also shows that the three lookups of kenami above, two of them refused, left no
    // stray reference.
    EXPECT_EQ(caches.Named("kenami")->refs, 1);  // the resource's own model
}

TEST_F(GameModelTest, ColoursAndHooks)
{
    TestModelResource* resource = AddModel(DummyCube(), "cube");
    CGameModel model;
    ASSERT_EQ(model.SetupFromResource(resource, GetHeap(kHeapGameResource)), 1);
    model.SetDiffuseColour(0xFF112233);
    model.SetAmbientColour(0xFF445566);
    // Each colour call sets a flag bit of its own, so both bits have to be present after the two
    // calls.
    EXPECT_EQ(model.GetInstance()->flags & 0x10001u, 0x10001u);
    EXPECT_EQ(model.GetInstance()->GetDiffuseColour(), 0xFF112233u);
    EXPECT_EQ(model.GetInstance()->GetAmbientColour(), 0xFF445566u);
    // Clears the flag raised during set-up; otherwise the checks below could not tell which call
    // had set it.
    model.Update(0);
    // A mask of -1 leaves the flag down, while the mask 4 below raises it.
    model.SetLayerMask(-1);
    EXPECT_EQ(model.GetFlags() & CGameModel::kBoneTableChanged, 0);
    model.SetLayerMask(4);
    EXPECT_EQ(model.GetLayerMask(), 4);
    EXPECT_NE(model.GetFlags() & CGameModel::kBoneTableChanged, 0);
    EXPECT_EQ(model.SelectPart(0), 0);
    EXPECT_EQ(model.GetSelectedPart(), -1);
    CModelResource* out = nullptr;
    model.GetModelResource(&out);
    EXPECT_EQ(out, resource);
}

TEST_F(GameModelTest, GroundModelLiesFlatJustAboveThePosition)
{
    TestModelResource* resource = AddModel(MakeFlverCube({}), "shadow");
    {
        CGroundModel ground;
        EXPECT_EQ(ground.Setup(nullptr, GetHeap(kHeapGameResource)), 0);
        ASSERT_EQ(ground.Setup(resource, GetHeap(kHeapGameResource)), 1);
        EXPECT_EQ(resource->refs, 1);
        // The sizes 0.5 and 0.75 go to x and z. The y scale is 0, which flattens the cube, and the
        // height is raised by 0.03, from 1.0 to 1.03.
        ground.Place({2, 1.0f, 3, 1}, 0.5f, 0.75f);
        const Matrix44& bone = *ground.GetDrawState()->GetBoneMatrices()[0];
        ExpectRow(bone, 0, 0.5f, 0, 0, 0);
        ExpectRow(bone, 1, 0, 0, 0, 0);
        ExpectRow(bone, 2, 0, 0, 0.75f, 0);
        ExpectRow(bone, 3, 2, 1.03f, 3, 1);
        OpenFrame(&m_camera);
        ground.Draw();
        // Ground models go to bucket 4, not to bucket 2 where the ordinary cube was counted.
        EXPECT_EQ(GetRenderManager()->GetCount(4), 1);
        CloseFrame();
    }
    EXPECT_EQ(resource->refs, 0);
}

// Reads back what the subtractive ground overlay leaves on a grey ground:
// the overlay colour's alpha (0x20) is not the strength, the material path
// turns it into the material's own alpha, so the shadow's texels decide.
TEST_F(GameModelTest, GroundShadowSubtractsItsTexelsAtFullStrength)
{
    FlverCubeOptions options;
    options.definition = FlverKindDefinition(0);
    TestModelResource* resource = AddModel(MakeFlverCube(options), "shadow");
    // Ten units above the ground, looking down.
    CCamera above;
    // World y becomes view depth and is then lowered by 10, so the ground at y = 0 lies at depth
    // -10, in front of the camera. World z becomes the screen's vertical axis, reversed.
    above.view = Matrix44();
    above.view(1, 1) = 0;
    above.view(1, 2) = 1;
    above.view(2, 1) = -1;
    above.view(2, 2) = 0;
    above.view(3, 2) = -10;
    auto centre = [&](uint32_t texel) {
        // Replaces the cube's texture before Setup looks it up. The shadow is local to this call,
        // so it is gone before the next call frees the image it used.
        TestTextureCaches::Get().AddNamed("cube", texel);
        CGroundModel shadow;
        EXPECT_EQ(shadow.Setup(resource, GetHeap(kHeapGameResource)), 1);
        shadow.Place({0, 0, 0, 1}, 1, 1);
        g_graphicsSystem.SetCurrentCamera(&above);
        // Each colour channel is 0x60 = 96, the ground level that the sums below start from. An
        // empty frame runs before the one that draws the shadow.
        g_graphicsSystem.SetClearColour(0x80606060);
        g_graphicsSystem.BeginFrame(1);
        g_graphicsSystem.EndFrame(0);
        OpenFrame(&above);
        shadow.Draw();
        CloseFrame();
        // Row 136, column 240 is the middle of the 480 × 272 screen, in a buffer 512 pixels wide.
        // The lowest byte is one colour channel, which is enough for grey.
        return static_cast<const uint32_t*>(plat::GeEdramGetAddr())[136 * 512 + 240] & 0xFFu;
    };
    uint32_t opaque = centre(0xFFFFFFFF);
    uint32_t quarter = centre(0x40FFFFFF);
    uint32_t grey = centre(0xFF404040);
    // 96 less texel colour × the overlay's 0x80 diffuse × texel alpha:
    // 128 (down to black), 128 × 64 / 255 and 64 × 128 / 255.
    EXPECT_EQ(opaque, 0u);
    // Both sums take away about 32: 128 × 64 / 255 and 64 × 128 / 255 are each 32.1, and 96 - 32 =
    // 64. The tolerance covers rounding along the way.
    EXPECT_NEAR(double(quarter), 64.0, 2.0);
    EXPECT_NEAR(double(grey), 64.0, 2.0);
}

}  // namespace
