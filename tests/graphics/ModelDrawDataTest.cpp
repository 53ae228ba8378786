/*
 * Writes FLVER images from editable descriptions, loads them with CModelDrawData::Setup and checks
 * what the loader made of them, or that it refused them. A test changes a model description,
 * WriteFlver turns it into bytes, and the fixture's Load puts those bytes in a heap block that
 * Setup reads. Faults that a description can't express are patched into the bytes afterwards,
 * using the offsets WriteFlver reports in a FlverImageMap. Loaded data can point into the image,
 * so the image has to stay alive for as long as the data is queried.
 */
#include "GraphicsTestSupport.h"

#include "flver/FlverSeeds.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/util/LittleEndian.h"
#include "graphics/MaterialManager.h"
#include "graphics/ModelDrawData.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace {

// A FLVER image in a heap block (engine memory), as the game holds it.
class HeapImage
{
public:
    explicit HeapImage(const std::vector<uint8_t>& bytes)
    {
        m_size = uint32_t(bytes.size());
        m_data = static_cast<uint8_t*>(AllocFromHeap(m_size, kHeapGameResource));
        std::memcpy(m_data, bytes.data(), m_size);
    }
    // The block is freed by its pointer alone, so the heap id used for the allocation isn't kept.
    ~HeapImage() { FreeToOwnerHeap(m_data); }
    // A copy would free the same block a second time, so copying is ruled out.
    HeapImage(const HeapImage&) = delete;
    HeapImage& operator=(const HeapImage&) = delete;
    const uint8_t* Data() const { return m_data; }
    uint32_t Size() const { return m_size; }

private:
    uint8_t* m_data = nullptr;
    uint32_t m_size = 0;
};

class ModelDrawDataTest : public ::testing::Test
{
protected:
    // The heaps come first because the material manager is created in one of them. The kinds are
    // registered before any load, since a loaded material already carries the kind pointer found
    // for its definition.
    void SetUp() override
    {
        m_heaps.Build();
        CMaterialManager* manager = CreateMaterialManager(kHeapGameResource);
        CMaterialParamNameMap names;
        manager->RegisterBuiltinKinds(names);
    }
    // Runs in the reverse order of use: the data goes before the image it points into, and both go
    // before the heaps that hold their memory.
    void TearDown() override
    {
        m_data.Release();
        m_image.reset();
        DestroyMaterialManager();
        m_heaps.Destroy();
    }
    // Returns Setup's verdict. The new image is built before the assignment frees the old one, so
    // pointers into an earlier image end with this call. Setup runs on the same m_data each time,
    // which means that tests loading in a loop also cover loading over an earlier result.
    bool Load(const std::vector<uint8_t>& bytes)
    {
        m_image = std::make_unique<HeapImage>(bytes);
        return m_data.Setup(m_image->Data(), m_image->Size(), GetHeap(kHeapGameResource));
    }

    GraphicsHeaps m_heaps;
    std::unique_ptr<HeapImage> m_image;
    CModelDrawData m_data;
};

// Checks that a layout's component formats become the right type mask and byte stride. The strides
// are the sums of the components: shorts with a 32-bit colour take 6 + 6 + 4 + 4 = 20 bytes, and
// float position, normal and texture coordinates with eight byte weights take 12 + 12 + 8 + 8 =
// 40.
TEST_F(ModelDrawDataTest, LayoutsGiveTheirVertexTypes)
{
    struct Case
    {
        FlverVertexFormat format;
        int32_t mask;
        int32_t stride;
    };
    const Case cases[] = {
        {{FlverPosition::Float, FlverNormal::None, FlverTexCoord::None, FlverColour::None, FlverWeights::None},
         0x180,
         12},
        {{FlverPosition::Short, FlverNormal::Short, FlverTexCoord::Short, FlverColour::Rgba8888, FlverWeights::None},
         0x100 | 0x040 | 0x002 | 0x01C,
         20},
        {{FlverPosition::Byte, FlverNormal::Byte, FlverTexCoord::Byte, FlverColour::Rgba4444, FlverWeights::None},
         0x080 | 0x020 | 0x001 | 0x018,
         10},
        {{FlverPosition::Float, FlverNormal::Float, FlverTexCoord::Float, FlverColour::None, FlverWeights::Byte},
         0x180 | 0x060 | 0x003 | 0x200,
         40},
        {{FlverPosition::Float, FlverNormal::None, FlverTexCoord::None, FlverColour::None, FlverWeights::Float},
         0x780,
         44},
    };
    for (const Case& c : cases) {
        FlverCubeOptions options;
        options.format = c.format;
        ASSERT_TRUE(Load(WriteFlver(MakeFlverCube(options)))) << c.mask;
        EXPECT_EQ(m_data.GetMaterial(0)->layouts[0].mask, c.mask);
        EXPECT_EQ(m_data.GetMaterial(0)->layouts[0].stride, c.stride);
        // The index format bit is held by the mesh, apart from the layout's mask, so it is the
        // same for all the formats above.
        EXPECT_EQ(m_data.GetMesh(0)->vertexTypeBits, 0x1000u);
    }
    ASSERT_TRUE(Load(WriteFlver(MakeFlverSkinnedBar(FlverKindDefinition(0)))));
    // A skinned mesh adds 0x1C000 to the index bit. The bar has two bones, and both are in its
    // palette.
    EXPECT_EQ(m_data.GetMesh(0)->vertexTypeBits, 0x1C000u | 0x1000u);
    EXPECT_EQ(m_data.GetSkinnedBones().count, 2);
    EXPECT_EQ(m_data.GetMesh(0)->paletteInUse, 2);
}

TEST_F(ModelDrawDataTest, MaterialsFindTheirKindsAndTextures)
{
    FlverModelDesc model = MakeFlverCube({});
    model.materials[0].definition = FlverKindDefinition(5);
    model.materials[0].textures.push_back({"N:\\tex\\second_with_a_long_name.tga", "g_Diffuse"});
    FlverMaterial other = model.materials[0];
    // No built-in kind has this name, so the material loads with a null kind and the image is not
    // refused.
    other.definition = "N:\\material\\NONE.MTD";
    other.textures = {{"cube.tga", "g_Diffuse"}};
    model.materials.push_back(other);
    FlverMaterial negative = other;
    // As a signed byte 0x80 is -128. A negative count has to read as no textures, although the
    // material still has one in its description.
    negative.rawTextureCount = 0x80;
    model.materials.push_back(negative);
    ASSERT_TRUE(Load(WriteFlver(model)));

    EXPECT_EQ(m_data.GetMaterial(0)->kind, GetMaterialManager()->FindKind(kBuiltinMaterialKindNames[5]));
    EXPECT_TRUE(m_data.GetMaterial(0)->UsesBlending());
    EXPECT_EQ(m_data.GetMaterial(1)->kind, nullptr);
    EXPECT_EQ(m_data.GetMaterial(2)->GetTextureRefCount(), 0);
    // Asking for a texture the material doesn't have gives -1, not a list index.
    EXPECT_EQ(m_data.GetMaterial(2)->GetTextureListIndex(0), -1);
    // Names lose their folders and are cut to 15 characters; a name used
    // twice is listed twice and both refer to the first.
    ASSERT_EQ(m_data.GetTextureNameCount(), 3);
    EXPECT_STREQ(m_data.GetTextureName(0), "cube.tga");
    EXPECT_STREQ(m_data.GetTextureName(1), "second_with_a_l");
    EXPECT_EQ(m_data.GetMaterial(0)->GetTextureListIndex(1), 1);
    // The list holds cube.tga, the cut second name and cube.tga again. Material 1 owns entry 2 but
    // is pointed at entry 0, where the name first occurs.
    EXPECT_EQ(m_data.GetMaterial(1)->GetTextureListIndex(0), 0);
}

TEST_F(ModelDrawDataTest, AbsentNamesAreEmptyAndChunkedMeshesIgnoreTheirCounts)
{
    // Offset 0 means no name: not the file's first bytes.
    FlverModelDesc model = MakeFlverSkinnedBar(FlverKindDefinition(0));
    model.materials[0].name.clear();
    model.materials[0].definition.clear();
    model.materials[0].textures = {{"bar.tga", ""}};
    model.bones[1].name.clear();
    ASSERT_TRUE(Load(WriteFlver(model)));
    EXPECT_STREQ(m_data.GetMaterial(0)->name.Data(), "");
    EXPECT_EQ(m_data.GetMaterial(0)->kind, nullptr);
    EXPECT_STREQ(m_data.GetMaterial(0)->textures[0].type, "");
    EXPECT_STREQ(m_data.GetBone(1)->name.Data(), "");
    // Bone 0 keeps its name, which shows that the empty results above come from the absent names
    // and not from a reader that finds none.
    EXPECT_STREQ(m_data.GetBone(0)->name.Data(), model.bones[0].name.c_str());

    // With the header's chunk byte set the mesh's counts are fill bytes the
    // reader never takes; its chunks are what is drawn.
    FlverModelDesc chunked = MakeFlverCube({});
    chunked.chunked = true;
    chunked.meshes[0].chunks = {{0, 18}, {18, 18}};
    FlverImageMap map;
    std::vector<uint8_t> bytes = WriteFlver(chunked, &map);
    // The two count fields are overwritten after writing. If the reader took them, the counts
    // would be huge and the load would fail or the zero checks below would.
    StoreLe32(bytes.data() + map.meshes + 0x04, 0xCDCDCDCDu);
    StoreLe32(bytes.data() + map.meshes + 0x08, 0xCDCDCDCDu);
    ASSERT_TRUE(Load(bytes));
    ASSERT_EQ(m_data.GetMesh(0)->chunkCount, 2);
    // Chunk sizes are in bytes: 18 indices of 2 bytes make 36.
    EXPECT_EQ(m_data.GetMesh(0)->chunks[1].size, 36u);
    EXPECT_EQ(m_data.GetMesh(0)->indexCount, 0u);
    EXPECT_EQ(m_data.GetMesh(0)->vertexCount, 0u);
}

TEST_F(ModelDrawDataTest, BonesBuildTheirBindPoses)
{
    FlverModelDesc model = MakeFlverSkinnedBar(FlverKindDefinition(0));
    FlverBone third;
    third.name = "third";
    third.parent = 1;
    third.translation = {0, 0.5f, 0};
    third.rotation = {0, 0, float(M_PI / 2)};
    model.bones[1].child = 2;
    model.bones.push_back(third);
    FlverBone loose;
    loose.name = "loose";
    loose.parent = 0;  // parent 0 is built as a root
    loose.translation = {5, 0, 0};
    // Bone 0 is moved far up so that wrongly including it would show: bone 1 would then sit at y =
    // 11 instead of 1.
    model.bones[0].translation = {0, 10, 0};
    model.bones.push_back(loose);
    ASSERT_TRUE(Load(WriteFlver(model)));

    // Bone 1's parent is bone 0, which counts as none: its own translation.
    const Matrix44& tip = m_data.GetBone(1)->bindPose;
    EXPECT_FLOAT_EQ(tip(3, 1), 1.0f);
    const Matrix44& third3 = m_data.GetBone(2)->bindPose;
    // Bone 2 adds its 0.5 to bone 1's 1. Translations are in row 3 of the matrix.
    EXPECT_FLOAT_EQ(third3(3, 1), 1.5f);
    // A quarter turn about Z takes x onto y.
    EXPECT_NEAR(third3(0, 1), 1.0f, 1e-6);
    EXPECT_FLOAT_EQ(m_data.GetBone(3)->bindPose(3, 0), 5.0f);
    // A bind pose times its inverse has to give the identity, which is what a default Matrix44
    // holds.
    Matrix44 product = Multiply(third3, m_data.GetBone(2)->inverseBindPose);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product.m[i], Matrix44{}.m[i], 1e-6) << i;
    // Four bones are written but three nodes are expected: the loose bone names a parent, yet no
    // child link set here leads to it.
    EXPECT_EQ(m_data.GetSkeletonNodeCount(), 3);
    EXPECT_STREQ(m_data.GetBone(2)->name.Data(), "third");
}

TEST_F(ModelDrawDataTest, DecodeTableScalesAndOffsetsPositions)
{
    FlverModelDesc model = MakeFlverCube({});
    // Entries that start with 0 are skipped. For the others the scales multiply and the offsets
    // add up unscaled, so x = 1 gives 2 * 2 + 10 + 1 = 15. Applying the entries one after another
    // would give (2 + 10) * 2 + 1 = 25.
    model.meshes[0].decode = {{1, {2, 3, 4}, {10, 20, 30}}, {0, {100, 100, 100}, {1, 1, 1}}, {1, {2, 2, 2}, {1, 0, 0}}};
    ASSERT_TRUE(Load(WriteFlver(model)));
    Vector4 p = TransformPoint(m_data.GetMesh(0)->decode, {1, 1, 1, 1});
    EXPECT_FLOAT_EQ(p.x, 1 * 2 * 2 + 10 + 1);
    EXPECT_FLOAT_EQ(p.y, 1 * 3 * 2 + 20);
    EXPECT_FLOAT_EQ(p.z, 1 * 4 * 2 + 30);
}

TEST_F(ModelDrawDataTest, DummiesAreFoundByReferenceAndMask)
{
    FlverModelDesc model = MakeFlverCube({});
    model.dummies = {{{1, 0, 0}, 0x10, {0, 0, 1}, 7}, {{2, 0, 0}, 0x20, {0, 0, 1}, 7}, {{3, 0, 0}, 0x21, {0, 0, 1}, 8}};
    ASSERT_TRUE(Load(WriteFlver(model)));
    const uint8_t* found[4] = {};
    // With room for no results nothing is written, even though two dummies match.
    EXPECT_EQ(m_data.FindDummies(found, 0, 7, 0, 0), 0);
    EXPECT_EQ(found[0], nullptr);
    EXPECT_EQ(m_data.FindDummies(found, 4, 7, 0, 0), 2);
    // The last two arguments are a value and a mask. Of the two dummies with reference 7, 0x10 &
    // 0xF0 differs from 0x20 and 0x20 & 0xF0 equals it, so one is left. A mask of 0 lets both
    // through.
    EXPECT_EQ(m_data.FindDummies(found, 4, 7, 0x20, 0xF0), 1);
    // Results point into the image itself, where the dummy records start at byte 128 and take 64
    // bytes each.
    EXPECT_EQ(found[0], m_image->Data() + 128 + 64);
    EXPECT_EQ(m_data.FindDummy(8, 0, 0), m_image->Data() + 128 + 128);
    EXPECT_EQ(m_data.FindDummy(9, 0, 0), nullptr);

    Vector4 low, high;
    Matrix44 shift;
    shift(3, 0) = 10;
    ASSERT_TRUE(m_data.GetBoneBox(0, shift, &low, &high));
    EXPECT_FLOAT_EQ(low.x, 9);
    EXPECT_FLOAT_EQ(high.x, 11);
    // The cube has a single bone, so index 1 is out of range and gives false.
    EXPECT_FALSE(m_data.GetBoneBox(1, shift, &low, &high));
}

// Each broken image is refused with one line naming the fault.
TEST_F(ModelDrawDataTest, MalformedImagesAreRefused)
{
    using DescEdit = std::function<void(FlverModelDesc&)>;
    using ImageEdit = std::function<void(std::vector<uint8_t>&, const FlverImageMap&)>;
    // One way to break a model. The desc edit runs before writing and the image edit after it;
    // either may be null.
    struct Case
    {
        const char* what;
        bool skinned;
        DescEdit desc;
        ImageEdit image;
    };
    auto put32 = [](std::vector<uint8_t>& b, uint32_t at, uint32_t v) { StoreLe32(b.data() + at, v); };
    const Case cases[] = {
        {"record arrays past the image", false, nullptr, [&](auto& b, auto&) { put32(b, 0x18, 1000); }},
        {"name offset past the image", false, nullptr,
         [&](auto& b, auto& m) { put32(b, m.materials, uint32_t(b.size()) + 4); }},
        {"name without terminator", false, nullptr,
         [&](auto& b, auto& m) {
             // The image's last byte becomes a letter and the bone's name is pointed at it, so the
             // string would run off the end.
             b.back() = 'A';
             put32(b, m.bones + 0x0C, uint32_t(b.size()) - 1);
         }},
        {"parent past the bones", true, [](auto& d) { d.bones[1].parent = 5; }, nullptr},
        {"parent not earlier", true, [](auto& d) { d.bones[1].parent = 1; }, nullptr},
        {"129 bones", false, [](auto& d) { d.bones.resize(129, d.bones[0]); }, nullptr},
        {"nine palette entries in use", true, [](auto& d) { d.meshes[0].palette = {0, 1, 0, 1, 0, 1, 0, 1, 0}; },
         nullptr},
        {"palette names a missing bone", true,
         [](auto& d) {
             // The bar has bones 0 and 1, so 2 is the first missing index.
             d.meshes[0].palette = {0, 2};
         },
         nullptr},
        {"rigid bone past the bones", false, [](auto& d) { d.meshes[0].bone = 1; }, nullptr},
        {"material past the materials", false, [](auto& d) { d.meshes[0].material = 1; }, nullptr},
        {"layout past the layouts", false, [](auto& d) { d.meshes[0].layoutIndex = 1; }, nullptr},
        {"vertex data outside the block", false, nullptr,
         [&](auto& b, auto& m) { put32(b, m.meshes + 0x54, 0x100000); }},
        {"chunk outside the block", false, [](auto& d) { d.chunked = true; },
         [&](auto& b, auto& m) { put32(b, m.meshChunks[0] + 8, 0x100000); }},
        {"index past the vertex data", false, [](auto& d) { d.meshes[0].indices[5] = 24; }, nullptr},
        {"index in a chunk past the vertex data", false,
         [](auto& d) {
             d.chunked = true;
             d.meshes[0].chunks = {{0, 36}};
             // The chunk covers all 36 indices. The cube has 24 vertices, so 30 in the last index
             // is out of range and must be caught through the chunk.
             d.meshes[0].indices[35] = 30;
         },
         nullptr},
    };
    for (const Case& c : cases) {
        FlverModelDesc model = c.skinned ? MakeFlverSkinnedBar(FlverKindDefinition(0)) : MakeFlverCube({});
        if (c.desc)
            c.desc(model);
        FlverImageMap map;
        std::vector<uint8_t> bytes = WriteFlver(model, &map);
        if (c.image)
            c.image(bytes, map);
        // The capture surrounds just the load, so the log holds nothing but what Setup printed.
        testing::internal::CaptureStderr();
        bool loaded = Load(bytes);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(loaded) << c.what;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << c.what << ": " << log;
        // A refused load must leave no meshes behind, neither its own nor those of an earlier
        // load.
        EXPECT_EQ(m_data.GetMeshCount(), 0) << c.what;
    }
    // The unbroken forms load.
    EXPECT_TRUE(Load(WriteFlver(MakeFlverCube({}))));
    // m_data has been through a run of refusals by now, so this also shows that a refusal doesn't
    // spoil later loads.
    EXPECT_TRUE(Load(WriteFlver(MakeFlverSkinnedBar(FlverKindDefinition(0)))));
}

}  // namespace
