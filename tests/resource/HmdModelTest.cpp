/*
 * Checks the loader for hit-model images: the attributes it derives from material names, the
 * bounds it computes from the parts, and its refusal of damaged images. The images come from the
 * writer tool, so each test states a model in source form and compares what the loaded model
 * reports. The damage tests take one good image, spoil a single field and expect the load to fail
 * with the model left empty. Fixture and helpers are shared through the support header, which also
 * owns the images that models point into.
 */
#include "resource/HmdModel.h"

#include "foundation/util/LittleEndian.h"
#include "resource/HitMath.h"
#include "resource/HmdFormat.h"
#include "resource/HmdTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <string>

namespace {

struct AttributeCase
{
    const char* name;
    int32_t attribute;
};

class MaterialAttributeTest : public ::testing::TestWithParam<AttributeCase>
{};

TEST_P(MaterialAttributeTest, ReadsTheTwoLeadingDigitsOfTheBaseName)
{
    EXPECT_EQ(MaterialAttributeFromName(GetParam().name), GetParam().attribute);
}

// Directories before either kind of slash are skipped, and a third digit is ignored, so "123"
// gives 12. Letters give 0, but a lone digit, a leading minus sign or an empty name gives 9.
INSTANTIATE_TEST_SUITE_P(Names, MaterialAttributeTest,
                         ::testing::Values(AttributeCase{"12_rock", 12}, AttributeCase{"7", 9},
                                           AttributeCase{"ab_x", 0}, AttributeCase{"123", 12},
                                           AttributeCase{"a/b/05grass.mtd", 5}, AttributeCase{"c:\\m\\7.mtd", 9},
                                           AttributeCase{"-5x", 9}, AttributeCase{"", 9}));

class HmdModelTest : public HmdTest
{};

TEST_F(HmdModelTest, KeepsAttributesAndFlagsBesideTheImage)
{
    hmdtool::Model source = hmdtool::MakeSampleTerrain(2, 1.0f);
    std::vector<uint8_t> image = Write(source);
    // The image is loaded without a copy, so comparing it with this snapshot proves that Load
    // writes nothing into the caller's buffer.
    std::vector<uint8_t> pristine = image;
    CHmdModel model;
    ASSERT_TRUE(model.Load(image.data(), static_cast<uint32_t>(image.size()), "dir/m0100_ground.hmd", false));
    // The directory is dropped and the rest cut to 15 characters: 12 for m0100_ground and 3 for
    // ".hm".
    EXPECT_STREQ(model.GetName(), "m0100_ground.hm");
    EXPECT_EQ(image, pristine);
    ASSERT_EQ(model.GetMaterialCount(), 3);
    EXPECT_EQ(model.GetMaterialAttribute(0), 5);
    EXPECT_EQ(model.GetMaterialAttribute(1), 49);
    EXPECT_EQ(model.GetMaterialAttribute(2), 60);
    EXPECT_EQ(model.GetMaterialFlags(0), 0);
    EXPECT_EQ(model.GetMaterialFlags(2), 0x8);
    ASSERT_EQ(model.GetPartCount(), 2);
    EXPECT_EQ(model.GetPart(0)->GetPartId(), 7);
    EXPECT_EQ(model.GetPart(1)->GetPartId(), 8);
    // Index 5 is past the two parts, yet the result is not null: it is a part with id 0, so a
    // caller cannot detect a bad index by a null check.
    EXPECT_EQ(model.GetPart(5)->GetPartId(), 0);
    EXPECT_FLOAT_EQ(model.GetPart(0)->GetMax().x, 2.0f);
}

TEST_F(HmdModelTest, ACopiedImageOutlivesTheCallersBuffer)
{
    std::vector<uint8_t> image = Write(hmdtool::MakeSampleGround());
    CHmdModel model;
    ASSERT_TRUE(model.Load(image.data(), static_cast<uint32_t>(image.size()), "ground.hmd", true));
    // Overwrites the buffer the model was loaded from; the bounds read next would change if the
    // model still pointed there.
    std::fill(image.begin(), image.end(), 0xCD);
    EXPECT_FLOAT_EQ(model.GetPart(0)->GetMax().x, 50.0f);
    model.Release();
    EXPECT_TRUE(model.IsEmpty());
    EXPECT_STREQ(model.GetName(), "");
}

TEST_F(HmdModelTest, APartWithoutTreeGetsTheZeroNode)
{
    hmdtool::Model source = hmdtool::MakeSampleGround();
    // A part with an id and a position but no faces, added after the single part of the sample
    // ground and so reached as index 1.
    hmdtool::Part bare;
    bare.id = 3;
    bare.position = {10, 20, 30};
    source.parts.push_back(bare);
    CHmdModel* model = Load(source);
    const CHmdPart* part = model->GetPart(1);
    ASSERT_NE(part->GetRoot(), nullptr);
    EXPECT_EQ(model->GetChild(part->GetRoot()), nullptr);
    EXPECT_FLOAT_EQ(part->GetPosition().y, 20.0f);
    // The position is kept from the file, but with no geometry the radius is exactly zero.
    EXPECT_EQ(part->GetRadius(), 0.0f);
    const CHmdModelData* data = DataOf(model);
    // The box skips it; the sphere counts it as a point at the origin.
    EXPECT_FLOAT_EQ(data->boxMin.x, -50.0f);
    EXPECT_FLOAT_EQ(data->boxMax.z, 50.0f);
    EXPECT_FLOAT_EQ(data->boxCentre.x, 0.0f);
    // The sphere is the box of the parts' spheres, widened on every axis.
    float partRadius = HitLength(HitVec(50, 0, 50));
    // The ground part reaches 50 in x and z, so its radius is about 70.71. The box around that
    // sphere reaches 70.71 on all three axes, and its corner lies 70.71 * sqrt(3), about 122.47,
    // from the centre.
    EXPECT_FLOAT_EQ(data->sphereRadius, partRadius * std::sqrt(3.0f));
}

TEST_F(HmdModelTest, AModelWithoutPartsHasZeroBounds)
{
    CHmdModel* model = Load(hmdtool::Model{});
    // Empty means that no image is loaded; an image with no parts still counts as loaded.
    EXPECT_FALSE(model->IsEmpty());
    EXPECT_EQ(model->GetPartCount(), 0);
    const CHmdModelData* data = DataOf(model);
    EXPECT_EQ(data->GetPartCount(), 0);
    // Unlike GetPart on the model, GetPartRef gives null for an index out of range.
    EXPECT_EQ(data->GetPartRef(0), nullptr);
    EXPECT_EQ(data->sphereRadius, 0.0f);
    EXPECT_EQ(data->boxMax.x, 0.0f);
    CHmdModel empty;
    EXPECT_EQ(empty.CreateModelData(), nullptr);
}

struct Breakage
{
    // Also becomes the test's name suffix, so it has to be unique and made of letters and digits.
    const char* what;
    std::function<void(std::vector<uint8_t>&)> spoil;
};

// Follows two offsets counted from the start of the image: the header's part table, then the first
// part's root node. A spoiler must call it before it changes either of them.
uint32_t Root(const std::vector<uint8_t>& image)
{
    return LoadLe32(&image[LoadLe32(&image[hmd::kPartTableOffset]) + hmd::kPartRoot]);
}

class MalformedHmdTest : public HmdTest, public ::testing::WithParamInterface<Breakage>
{};

TEST_P(MalformedHmdTest, IsRefusedWithOneLine)
{
    std::vector<uint8_t> image = Write(hmdtool::MakeSampleGround());
    GetParam().spoil(image);
    CHmdModel model;
    ::testing::internal::CaptureStderr();
    // The copying form of Load is used, so a refusal also has to leave no half-built copy behind
    // in the model.
    EXPECT_FALSE(model.Load(image.data(), static_cast<uint32_t>(image.size()), "bad.hmd", true));
    std::string log = ::testing::internal::GetCapturedStderr();
    // One newline means one message: the loader has to stop at the first fault and not report it
    // again on the way out.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("bad.hmd"), std::string::npos) << log;
    EXPECT_TRUE(model.IsEmpty());
    EXPECT_EQ(model.GetPartCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Images, MalformedHmdTest,
    ::testing::Values(
        Breakage{"MaterialTable",
                 [](std::vector<uint8_t>& i) { StoreLe32(&i[hmd::kMaterialCountOffset], 0x10000000); }},
        Breakage{"MaterialName",
                 [](std::vector<uint8_t>& i) {
                     // Points the first name one byte past the last valid position.
                     StoreLe32(&i[LoadLe32(&i[hmd::kMaterialTableOffset])], static_cast<uint32_t>(i.size()));
                 }},
        Breakage{"PartTable",
                 [](std::vector<uint8_t>& i) {
                     // The sample has one part, and from this offset its record ends 4 bytes
                     // beyond the image.
                     StoreLe32(&i[hmd::kPartTableOffset], static_cast<uint32_t>(i.size()) - hmd::kPartSize + 4);
                 }},
        Breakage{"Node",
                 [](std::vector<uint8_t>& i) {
                     // Leaves 8 bytes between the root node's start and the end of the image.
                     StoreLe32(&i[LoadLe32(&i[hmd::kPartTableOffset]) + hmd::kPartRoot],
                               static_cast<uint32_t>(i.size()) - 8);
                 }},
        Breakage{"Face", [](std::vector<uint8_t>& i) { StoreLe16(&i[Root(i) + hmd::kNodeFaceCount], 0xFFFF); }},
        Breakage{"Vertex", [](std::vector<uint8_t>& i) { StoreLe16(&i[Root(i) + hmd::kNodeHeaderSize + 2], 0x7FFF); }},
        Breakage{
            "Normal",
            [](std::vector<uint8_t>& i) { StoreLe16(&i[Root(i) + hmd::kNodeHeaderSize + hmd::kFaceNormal], 0xFFFF); }},
        Breakage{"ChildCycle", [](std::vector<uint8_t>& i) { StoreLe32(&i[Root(i) + hmd::kNodeChild], Root(i)); }},
        Breakage{"SiblingCycle", [](std::vector<uint8_t>& i) { StoreLe32(&i[Root(i) + hmd::kNodeSibling], Root(i)); }},
        Breakage{"Header", [](std::vector<uint8_t>& i) { i.resize(hmd::kHeaderSize - 1); }}),
    [](const ::testing::TestParamInfo<Breakage>& info) { return std::string(info.param.what); });

// Two faces to a leaf instead of the default eight force the writer to split further; the root
// must then have at least two children.
TEST_F(HmdModelTest, ADeepTreeFromTheWriterLoads)
{
    CHmdModel* model = Load(hmdtool::MakeSampleTerrain(40, 0.5f), 2);
    EXPECT_FALSE(model->IsEmpty());
    const uint8_t* root = model->GetPart(0)->GetRoot();
    ASSERT_NE(model->GetChild(root), nullptr);
    EXPECT_NE(model->GetSibling(model->GetChild(root)), nullptr);
}

}  // namespace
