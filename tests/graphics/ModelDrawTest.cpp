/*
 * Draws FLVER models and checks the result at two levels. Record draws straight into a command
 * list and returns its words as id and argument pairs, for tests about which commands are sent,
 * skipped or restored. Render runs whole frames through the graphics system and render manager,
 * after which tests read pixels back from the render target. Both use models that LoadModel reads
 * from an in-memory binder, with textures resolved by name through a global map. The fixture
 * rebuilds the shared state for each test, and models must be deleted before the binder blocks and
 * textures they use.
 */
#include "GraphicsTestSupport.h"

#include "flver/FlverSeeds.h"
#include "foundation/memory/HeapAlloc.h"
#include "graphics/Camera.h"
#include "graphics/DrawSystem.h"
#include "graphics/FlverModel.h"
#include "graphics/GeStateCache.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/MaterialManager.h"
#include "graphics/ModelDrawData.h"
#include "graphics/ModelEntrySource.h"
#include "graphics/ModelInstance.h"
#include "graphics/RenderManager.h"
#include "graphics/SceneLightSystem.h"
#include "graphics/TextureImageHolder.h"
#include "image/ImageWriters.h"
#include "platform/display/Display.h"
#include "platform/display/GeCommands.h"
#include "platform/kernel/Clock.h"

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Binder entries in heap blocks (engine memory), by name.
class TestBinder final : public CModelEntrySource
{
public:
    // The binder owns its blocks, so models loaded from them have to be gone by now.
    ~TestBinder() override
    {
        for (auto& entry : m_entries)
            FreeToOwnerHeap(entry.data);
    }
    // Copies the bytes, so the caller's vector may be a temporary. Names aren't checked for
    // duplicates.
    void Add(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        auto* data = static_cast<uint8_t*>(AllocFromHeap(uint32_t(bytes.size()), kHeapGameResource));
        std::memcpy(data, bytes.data(), bytes.size());
        m_entries.push_back({name, data, int32_t(bytes.size())});
    }
    int32_t Count() const override { return int32_t(m_entries.size()); }
    // The pointer holds until the next Add, which may move the entries.
    const char* Name(int32_t i) const override
    {
        return i >= 0 && i < Count() ? m_entries[size_t(i)].name.c_str() : nullptr;
    }
    // Absence is -1, so that it differs from an empty entry. With duplicate names the first one
    // wins here and in FindDataByName, which keeps size and data matched.
    int32_t FindSizeByName(const char* name) const override
    {
        for (const Entry& e : m_entries)
            if (e.name == name)
                return e.size;
        return -1;
    }
    const uint8_t* FindDataByName(const char* name) const override
    {
        for (const Entry& e : m_entries)
            if (e.name == name)
                return e.data;
        return nullptr;
    }

private:
    struct Entry
    {
        std::string name;
        uint8_t* data;
        int32_t size;
    };
    std::vector<Entry> m_entries;
};

// Textures by name for the models; the colour a name resolves to can be
// changed between model loads.
std::map<std::string, CTextureImage*> s_textures;
// Counts calls to ReleaseTexture. It is a global, so SetUp has to zero it between tests.
int s_textureReleases = 0;

// Hands out the address of the map's own slot. std::map doesn't move its elements when names are
// added, so the address stays good until the map is cleared, but AddTexture with a known name puts
// another image in the slot.
CTextureImage** FindTexture(const char* name, void** handle)
{
    auto found = s_textures.find(name);
    if (found == s_textures.end())
        return nullptr;
    *handle = &found->second;
    return &found->second;
}
// Nothing is freed here; the images belong to the fixture's holders.
void ReleaseTexture(void*) { ++s_textureReleases; }

struct Command
{
    uint8_t id;
    uint32_t argument;
};

// A list word has the command id in its top 8 bits and the argument in the lower 24: 0x04030024
// becomes id 4 with argument 0x030024.
std::vector<Command> Commands(const ListRecorder& list)
{
    std::vector<Command> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back({uint8_t(list.Words()[i] >> 24), list.Words()[i] & 0xFFFFFF});
    return out;
}

int CountOf(const std::vector<Command>& commands, uint8_t id)
{
    return int(std::count_if(commands.begin(), commands.end(), [&](const Command& c) { return c.id == id; }));
}

// The submission commands alone: vertex type, base, addresses, primitive.
std::vector<uint8_t> SubmissionOf(const std::vector<Command>& commands)
{
    // State commands are dropped, so the sequence can be compared whole whatever state a draw
    // happens to set.
    std::vector<uint8_t> out;
    for (const Command& c : commands)
        if (c.id == plat::kGeVertexType || c.id == plat::kGeBase || c.id == plat::kGeVertexAddr ||
            c.id == plat::kGeIndexAddr || c.id == plat::kGePrim)
            out.push_back(c.id);
    return out;
}

// The GE takes a float argument as its upper 24 bits, which drops the lowest 8 bits of the
// mantissa. For example 64 is 0x42800000 and is sent as 0x428000.
uint32_t Float24(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits >> 8;
}

class ModelDrawTest : public ::testing::Test
{
protected:
    // The heaps have to exist before the graphics system and the material manager, which allocate
    // from them. The kinds and texture services must be in place before the first model loads,
    // because loading looks both up.
    void SetUp() override
    {
        // A virtual clock keeps real time out of the frames, so results don't depend on how fast
        // the machine runs.
        plat::UseVirtualClock(1000000);
        plat::DisplayReset();
        plat::DisplaySetHeadless(true);
        m_heaps.Build();
        m_memory.Install();
        g_graphicsSystem.Configure();
        ASSERT_TRUE(g_graphicsSystem.Initialize());
        CMaterialParamNameMap names;
        CreateMaterialManager(kHeapGameResource)->RegisterBuiltinKinds(names);
        SetModelTextureServices({FindTexture, ReleaseTexture});
        s_textures.clear();
        s_textureReleases = 0;
        // Puts the origin 10 units in front of the camera, the distance that ScreenOf counts on.
        m_camera.view(3, 2) = -10;
    }
    // The models go first: deleting them gives back textures through the services, and their draw
    // data refers to the binder's blocks. The heaps go last among the owners of memory.
    void TearDown() override
    {
        for (CFlverModel* model : m_models)
            DeleteInHeap(model);
        m_holders.clear();
        m_binder.reset();
        SetModelTextureServices({});
        DestroyMaterialManager();
        // The graphics system is global and outlives the fixture's camera, so it must not keep the
        // pointer.
        g_graphicsSystem.SetCurrentCamera(nullptr);
        g_graphicsSystem.Finalize();
        DestroyRenderManager();
        m_memory.Remove();
        m_heaps.Destroy();
        plat::UseRealClock();
    }

    // A 2 × 2 texture of one colour under name.
    void AddTexture(const std::string& name, uint32_t colour)
    {
        // The picture goes through the GIM writer and the normal loader, so the models get a
        // texture loaded the way a file would be. Names are registered without an extension:
        // "cube" serves the cube's cube.tga.
        image::GimPicture picture;
        picture.picture.width = picture.picture.height = 2;
        picture.picture.texels.assign(4, colour);
        std::vector<uint8_t> gim;
        std::string error;
        ASSERT_TRUE(image::WriteGim({picture}, &gim, &error)) << error;
        auto holder = std::make_unique<CTextureImageHolder>();
        ASSERT_EQ(holder->Load(gim.data(), int32_t(gim.size()), 0, false, GetHeap(kHeapGameResource)), 1);
        s_textures[name] = holder->GetImage();
        // The map has a plain pointer and the holder owns the image. Replacing a name leaves the
        // old holder in this list, so models that took the earlier image can go on drawing with
        // it.
        m_holders.push_back(std::move(holder));
    }

    // Returns null when the model isn't found or doesn't load. Other models are remembered for
    // TearDown, so tests must not delete them without also taking them out of m_models. Tests that
    // load several descriptions give them different names, because the binder keeps the earlier
    // entries.
    CFlverModel* LoadModel(const FlverModelDesc& desc, const std::string& name = "model")
    {
        if (m_binder == nullptr)
            m_binder = std::make_unique<TestBinder>();
        m_binder->Add(name + ".flver", WriteFlver(desc));
        CFlverModel* model = FindFlverInBinder(*m_binder, name.c_str(), false);
        if (model != nullptr)
            m_models.push_back(model);
        return model;
    }

    // One frame over the clear colour with the given submissions, read back
    // from the render target (half intensity, no brightness pass).
    template <typename Submit>
    void Render(Submit submit, uint32_t clear = 0x80404040)
    {
        // Two frames are run: an empty one, then the one with the submissions.
        g_graphicsSystem.SetCurrentCamera(&m_camera);
        g_graphicsSystem.SetClearColour(clear);
        g_graphicsSystem.BeginFrame(1);
        g_graphicsSystem.EndFrame(0);
        g_graphicsSystem.BeginFrame(1);
        submit();
        // Submitted models wait in the render manager, so they have to be flushed into the frame's
        // list before it is closed. The instances that submit refers to must live until then.
        GetRenderManager()->Flush();
        CDrawSystem& system = *g_graphicsSystem.GetDrawSystem();
        system.CloseFrameList(2);
        system.PresentFrame(0);
        g_graphicsSystem.EndFrame(0);
    }
    static uint32_t Pixel(int x, int y)
    {
        // Rows are 512 pixels apart although the screen is 480 wide, so (240, 136) is word 136 *
        // 512 + 240 = 69872. The mask drops alpha and leaves red in the lowest byte.
        return static_cast<const uint32_t*>(plat::GeEdramGetAddr())[y * 512 + x] & 0xFFFFFF;
    }
    // Model space to the pixel it lands on (45° field of view, camera 10 back).
    static std::pair<int, int> ScreenOf(float x, float y)
    {
        // Half the screen height, 136 pixels, covers 10 * tan(22.5°) = 4.14 units, which makes
        // about 32.8 pixels a unit. This holds for points in the plane z = 0; nearer ones land
        // further from the centre. Screen y grows downwards, hence the minus sign below.
        float scale = 136.0f / (10.0f * std::tan(22.5f * 3.1415927f / 180.0f));
        return {int(240 + x * scale), int(136 - y * scale)};
    }
    static uint32_t PixelAt(float x, float y)
    {
        auto [px, py] = ScreenOf(x, y);
        return Pixel(px, py);
    }

    // Records a draw of the data with the instance into a fresh list.
    std::vector<Command> Record(CModelDrawData& data, CModelDrawParams* instance, int draws = 1)
    {
        // Forgetting the cached state makes the first draw send what it needs, whatever ran
        // before.
        ResetGeState();
        m_list.Start();
        for (int i = 0; i < draws; ++i) {
            // From the mark on the recorder counts anew, so with two draws the result holds the
            // second one's commands alone.
            if (i == 1)
                m_list.Mark();
            data.DrawWith(nullptr, nullptr, instance);
        }
        return Commands(m_list);
    }

    GraphicsHeaps m_heaps;
    ImageMemory m_memory;
    CCamera m_camera;
    ListRecorder m_list;
    std::unique_ptr<TestBinder> m_binder;
    std::vector<CFlverModel*> m_models;
    std::vector<std::unique_ptr<CTextureImageHolder>> m_holders;
};

TEST_F(ModelDrawTest, FourSubmissionPathsSendTheirAddresses)
{
    using namespace plat;
    // One combination of indexed and chunked, with the commands expected in order and the count in
    // each primitive command.
    struct Case
    {
        bool indexed, chunked;
        std::vector<uint8_t> submission;
        std::vector<uint32_t> counts;
    };
    // An indexed draw sends base and address twice, for indices and then for vertices. A chunked
    // draw repeats the whole group for each chunk, here 18 + 18 in place of 36.
    const Case cases[] = {
        {true, false, {kGeVertexType, kGeBase, kGeIndexAddr, kGeBase, kGeVertexAddr, kGePrim}, {36}},
        {false, false, {kGeVertexType, kGeBase, kGeVertexAddr, kGePrim}, {36}},
        {true,
         true,
         {kGeVertexType, kGeBase, kGeIndexAddr, kGeBase, kGeVertexAddr, kGePrim, kGeVertexType, kGeBase, kGeIndexAddr,
          kGeBase, kGeVertexAddr, kGePrim},
         {18, 18}},
        {false,
         true,
         {kGeVertexType, kGeBase, kGeVertexAddr, kGePrim, kGeVertexType, kGeBase, kGeVertexAddr, kGePrim},
         {18, 18}},
    };
    for (const Case& c : cases) {
        FlverCubeOptions options;
        options.indexed = c.indexed;
        options.chunked = c.chunked;
        options.format = {FlverPosition::Short, FlverNormal::None, FlverTexCoord::None, FlverColour::None,
                          FlverWeights::None};
        CFlverModel* model =
            LoadModel(MakeFlverCube(options), c.indexed ? (c.chunked ? "ic" : "i") : (c.chunked ? "c" : "n"));
        ASSERT_NE(model, nullptr);
        CModelInstance instance(1);
        std::vector<Command> commands = Record(*model->GetDrawData(), &instance);
        EXPECT_EQ(SubmissionOf(commands), c.submission) << c.indexed << c.chunked;
        std::vector<uint32_t> counts;
        const CModelMesh& mesh = *model->GetDrawData()->GetMesh(0);
        for (const Command& command : commands) {
            if (command.id == kGePrim) {
                // The primitive command has the type from bit 16 up and the count in the low 16
                // bits. Type 3 is a list of triangles.
                EXPECT_EQ(command.argument >> 16, 3u);
                counts.push_back(command.argument & 0xFFFF);
            }
            if (command.id == kGeVertexType) {
                // 0x100 is the short position format, the one component this cube has. The index
                // bit is added for indexed meshes alone.
                EXPECT_EQ(command.argument, (c.indexed ? 0x1000u : 0u) | 0x100u);
            }
            // Chunks may start further into the vertex data, so the address is compared for whole
            // meshes. The command carries the low 24 bits and the base command before it the rest.
            if (command.id == kGeVertexAddr && !c.chunked) {
                EXPECT_EQ(command.argument, GeDeviceAddress(mesh.vertexData) & 0xFFFFFF);
            }
        }
        EXPECT_EQ(counts, c.counts);
    }
}

TEST_F(ModelDrawTest, BoneMatricesLoadOncePerBoneSet)
{
    FlverModelDesc desc = MakeFlverSkinnedBar(FlverKindDefinition(0));
    desc.meshes.push_back(desc.meshes[0]);  // same palette
    desc.meshes.push_back(desc.meshes[0]);
    desc.meshes[2].palette = {1, 0};  // same bones, but its own set order counts the same bits
    desc.meshes.push_back(desc.meshes[0]);
    // The bones in use are compared as a set of bits. Palettes {0, 1} and {1, 0} both give binary
    // 11 and share the loaded matrices, while {1} gives 10 and has to load its one matrix.
    desc.meshes[3].palette = {1};
    CFlverModel* model = LoadModel(desc);
    ASSERT_NE(model, nullptr);
    CModelInstance instance(2);
    std::vector<Command> commands = Record(*model->GetDrawData(), &instance);
    // Two matrices for the first mesh, none for the next two, one for the last.
    EXPECT_EQ(CountOf(commands, plat::kGeBoneSelect), 3);
    EXPECT_EQ(CountOf(commands, plat::kGePrim), 4);
    for (const Command& command : commands) {
        if (command.id == plat::kGeVertexType) {
            EXPECT_EQ(command.argument & 0x1F000u, 0x1C000u | 0x1000u);
        }
    }
}

TEST_F(ModelDrawTest, SecondMeshOfOneMaterialSendsNoTextureTransformOrCull)
{
    AddTexture("cube", 0xFF0000FF);
    FlverModelDesc desc = MakeFlverCube({});
    // The copy keeps material 0, so the state set for the first mesh is still right for it. Its
    // primitive is the one thing that differs.
    desc.meshes.push_back(desc.meshes[0]);
    desc.meshes[1].primitive = 3;
    CFlverModel* model = LoadModel(desc);
    ASSERT_NE(model, nullptr);
    CModelInstance instance(1);
    std::vector<Command> commands = Record(*model->GetDrawData(), &instance);
    auto firstPrim =
        std::find_if(commands.begin(), commands.end(), [](const Command& c) { return c.id == plat::kGePrim; });
    ASSERT_NE(firstPrim, commands.end());
    auto lastPrimAt =
        std::find_if(commands.rbegin(), commands.rend(), [](const Command& c) { return c.id == plat::kGePrim; });
    // Takes what follows the first primitive, up to and including the last: base() of a reverse
    // iterator is one past the element found. Commands after the last primitive, which put state
    // back at the end of the draw, are left out on purpose.
    std::vector<Command> rest(firstPrim + 1, lastPrimAt.base());
    for (uint8_t id : {uint8_t(plat::kGeTexScaleU), uint8_t(plat::kGeTexOffsetU), uint8_t(plat::kGeCullOrder),
                       uint8_t(0xA0), uint8_t(plat::kGeMaterialDiffuse)})
        EXPECT_EQ(CountOf(rest, id), 0) << int(id);
    // Primitive 3 draws as a strip.
    auto lastPrim = std::find_if(rest.begin(), rest.end(), [](const Command& c) { return c.id == plat::kGePrim; });
    ASSERT_NE(lastPrim, rest.end());
    // Type 3 in the file becomes type 4, a triangle strip, in the command.
    EXPECT_EQ(lastPrim->argument >> 16, 4u);
}

TEST_F(ModelDrawTest, SecondModelOfTheSameMaterialSendsNoMaterialState)
{
    FlverCubeOptions options;
    options.definition = FlverKindDefinition(0);
    CFlverModel* model = LoadModel(MakeFlverCube(options));
    ASSERT_NE(model, nullptr);
    CModelInstance instance(1);
    // These globals remember what was bound last and survive from test to test. Clearing them
    // keeps a leftover value from making the first draw skip its material.
    g_meshLastBound[0] = g_meshLastBound[1] = g_meshLastBound[2] = g_meshLastBound[3] = 0;
    std::vector<Command> second = Record(*model->GetDrawData(), &instance, 2);
    for (uint8_t id : {uint8_t(plat::kGeMaterialAmbient), uint8_t(plat::kGeMaterialDiffuse),
                       uint8_t(plat::kGeMaterialAlpha), uint8_t(plat::kGeColourMaterial)})
        EXPECT_EQ(CountOf(second, id), 0) << int(id);
    // The first draw did send it.
    g_meshLastBound[0] = 0;
    // With entry 0 cleared the material counts as new, so its diffuse colour is sent once more.
    // This guards against the zero counts above passing because the command is missing altogether.
    std::vector<Command> first = Record(*model->GetDrawData(), &instance);
    EXPECT_EQ(CountOf(first, plat::kGeMaterialDiffuse), 1);
}

TEST_F(ModelDrawTest, CullByteTwoDrawsWithFaceOrderOne)
{
    FlverCubeOptions options;
    options.cull = 1;
    FlverModelDesc desc = MakeFlverCube(options);
    // The second mesh needs a material of its own, because a mesh that shares the previous one's
    // material sends no cull order.
    desc.materials.push_back(desc.materials[0]);
    desc.meshes.push_back(desc.meshes[0]);
    desc.meshes[1].material = 1;
    desc.meshes[1].cull = 2;
    CFlverModel* model = LoadModel(desc);
    ASSERT_NE(model, nullptr);
    CModelInstance instance(1);
    std::vector<uint32_t> orders;
    for (const Command& c : Record(*model->GetDrawData(), &instance))
        if (c.id == plat::kGeCullOrder)
            orders.push_back(c.argument);
    // Order 0 for the first mesh, 1 for the second; the end of the draw
    // finds 1 and sends nothing.
    EXPECT_EQ(orders, (std::vector<uint32_t>{0, 1}));
}

TEST_F(ModelDrawTest, FixedTextureTransformStaysAfterTheDraw)
{
    AddTexture("cube", 0xFF0000FF);
    CFlverModel* model = LoadModel(MakeFlverCube({}));
    ASSERT_NE(model, nullptr);
    CModelInstance instance(1);
    // With this flag the material's own scale and offset are used and the instance's scroll is
    // ignored. The draw also doesn't put the transform back, so the last values in the list are
    // the material's.
    instance.flags = kInstanceFixedTextureTransform;
    instance.SetTextureOffset(0.25f, 0.5f);
    std::vector<Command> commands = Record(*model->GetDrawData(), &instance);
    uint32_t lastScale = 0, lastOffset = 0;
    for (const Command& c : commands) {
        if (c.id == plat::kGeTexScaleU)
            lastScale = c.argument;
        if (c.id == plat::kGeTexOffsetU)
            lastOffset = c.argument;
    }
    EXPECT_EQ(lastScale, Float24(64));
    EXPECT_EQ(lastOffset, Float24(-32));
    // Without the flag the scroll is added and the draw ends at 1 and 0.
    instance.flags = 0;
    commands = Record(*model->GetDrawData(), &instance);
    std::vector<uint32_t> offsets;
    for (const Command& c : commands)
        if (c.id == plat::kGeTexOffsetU)
            offsets.push_back(c.argument);
    // The scroll of 0.25 is added to the offset of -32, giving -31.75, and the closing reset sends
    // 0.
    EXPECT_EQ(offsets, (std::vector<uint32_t>{Float24(-31.75f), Float24(0)}));
}

TEST_F(ModelDrawTest, TexturedCubeWithShortPositionsDraws)
{
    AddTexture("cube", 0xFF0000FF);
    FlverCubeOptions options;
    options.format = {FlverPosition::Short, FlverNormal::Short, FlverTexCoord::Short, FlverColour::None,
                      FlverWeights::None};
    options.definition = FlverKindDefinition(0);
    options.half = 2;
    CFlverModel* model = LoadModel(MakeFlverCube(options));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetTextureCount(), 1);
    CModelInstance instance(1);
    instance.SetModelColour(0xFFFFFFFF);
    Render([&] { model->Submit(&instance, 0); });
    uint32_t centre = PixelAt(0, 0);
    // The texture is red, which sits in the low byte. Lighting dims it, so the test asks for clear
    // red with hardly any green rather than an exact colour.
    EXPECT_GT(centre & 0xFF, 0x30u) << std::hex << centre;
    EXPECT_LT(centre >> 8 & 0xFF, 0x10u) << std::hex << centre;
    // The decode table puts the front face's edge at 2 units, 8 from the
    // camera: it lands at 2.5 on the plane of the origin.
    EXPECT_EQ(PixelAt(2.3f, 0), centre);
    // At 32.8 pixels a unit the face's edge falls near x = 322 on the screen. The two probes are
    // at 315 and 328, one on each side of it.
    EXPECT_EQ(PixelAt(2.7f, 0), 0x404040u);
}

TEST_F(ModelDrawTest, SkinnedBarBendsWithItsBones)
{
    FlverModelDesc desc = MakeFlverSkinnedBar(FlverKindDefinition(0));
    CFlverModel* model = LoadModel(desc);
    ASSERT_NE(model, nullptr);
    CModelInstance instance(2);
    instance.SetModelColour(0xFFFFFFFF);
    // Setting a bone to its own bind pose leaves the vertices where they were modelled, so the bar
    // stands upright.
    instance.SetBoneMatrix(1, model->GetDrawData()->GetBone(1)->bindPose);
    Render([&] { model->Submit(&instance, 0); });
    EXPECT_NE(PixelAt(0, 1.8f), 0x404040u);
    EXPECT_EQ(PixelAt(-0.8f, 1.1f), 0x404040u);
    // A quarter turn of the tip about Z at y = 1 lays the top half along −x.
    Matrix44 bent = Multiply(AxisRotation(2, 3.1415927f / 2), model->GetDrawData()->GetBone(1)->bindPose);
    // The rotation is the left factor and so acts first, before the bind pose moves the tip to y =
    // 1. A point 0.8 above the joint turns to x = -0.8 and ends at (-0.8, 1). In the other order
    // the tip would swing about the origin and miss the second probe.
    instance.SetBoneMatrix(1, bent);
    Render([&] { model->Submit(&instance, 0); });
    EXPECT_EQ(PixelAt(0, 1.8f), 0x404040u);
    EXPECT_NE(PixelAt(-0.8f, 1.05f), 0x404040u);
}

TEST_F(ModelDrawTest, KindsBlendAsTheirTableSays)
{
    // Loads a cube of the given kind without a texture, draws it over the 0x40 grey background and
    // returns the red byte at the centre.
    auto draw = [&](int kind, uint32_t modelColour, uint32_t flags = 0) {
        FlverCubeOptions options;
        options.definition = FlverKindDefinition(kind);
        options.texture = "";
        // The name holds both kind and colour because kind 0 is loaded twice into the same binder.
        CFlverModel* model =
            LoadModel(MakeFlverCube(options), "kind" + std::to_string(kind) + std::to_string(modelColour));
        CModelInstance instance(1);
        instance.SetModelColour(modelColour);
        instance.flags = flags;
        Render([&] { model->Submit(&instance, 0); });
        return PixelAt(0, 0) & 0xFF;
    };
    uint32_t opaque = draw(0, 0xFFFFFFFF);
    uint32_t translucent = draw(2, 0xFFFFFFFF);  // kind 8 at material alpha 255
    uint32_t additive = draw(5, 0xFFFFFFFF);
    uint32_t subtractive = draw(6, 0xFFFFFFFF);
    // Model alpha 128 lets the background through while the material's
    // blend setting is left alone (an opaque kind would turn blending off).
    uint32_t halfModel = draw(0, 0x80FFFFFF, kInstanceKeepBlend);
    EXPECT_EQ(translucent, opaque);
    // The results are clamped to a byte. If the opaque cube gave 0x80, the additive one would give
    // 0xC0 and the subtractive one 0. A difference of 2 is allowed for rounding.
    EXPECT_NEAR(int(additive), std::min(255, 0x40 + int(opaque)), 2);
    EXPECT_NEAR(int(subtractive), std::max(0, 0x40 - int(opaque)), 2);
    // Strictly between background and opaque colour proves a mix, whichever of the two is
    // brighter.
    EXPECT_GT(halfModel, std::min(opaque, 0x40u));
    EXPECT_LT(halfModel, std::max(opaque, 0x40u));
}

TEST_F(ModelDrawTest, FogTrackFogsTheModel)
{
    // Static, so that the captureless row source below can reach it. The row starts with the near
    // and far distances as floats, followed by the colour bytes.
    static std::vector<uint8_t> fogRow(kFogRowSize, 0);
    // The cube's front face is 9 units from the camera, well past the far distance of 5, so the
    // fog covers it completely and the pixel is pure fog colour.
    float nearZ = 1, farZ = 5;
    std::memcpy(fogRow.data(), &nearZ, 4);
    std::memcpy(fogRow.data() + 4, &farZ, 4);
    fogRow[8] = 0xFF;  // red fog
    SetSceneLightRowSource([](int32_t table, int32_t id) {
        return table == 1 && id == 1 ? SceneLightRow{fogRow.data(), uint32_t(fogRow.size())} : SceneLightRow{};
    });
    ASSERT_EQ(g_sceneLightSystem->LoadColourTrack(0, 1), 1);
    g_sceneLightSystem->Update(0);
    FlverCubeOptions options;
    options.definition = FlverKindDefinition(0);
    options.texture = "";
    CFlverModel* model = LoadModel(MakeFlverCube(options));
    CModelInstance instance(1);
    instance.SetModelColour(0xFF000000);  // black without fog
    Render([&] { model->Submit(&instance, 0); });
    EXPECT_EQ(PixelAt(0, 0), 0u);
    // Until an index is set the instance has no fog, as the black pixel above shows. Index 0
    // selects the track loaded into slot 0.
    instance.SetFogIndex(0);
    Render([&] { model->Submit(&instance, 0); });
    EXPECT_EQ(PixelAt(0, 0), 0x0000FFu);
    // The flag wins over the fog index, which is still set.
    instance.flags = kInstanceNoFog;
    Render([&] { model->Submit(&instance, 0); });
    EXPECT_EQ(PixelAt(0, 0), 0u);
    // The light system and its row source are global, so both are cleared to keep the fog out of
    // later tests.
    g_sceneLightSystem->Clear();
    SetSceneLightRowSource(nullptr);
}

TEST_F(ModelDrawTest, ModelsSharingDrawDataKeepTheirOwnTextures)
{
    AddTexture("cube", 0xFF0000FF);
    FlverCubeOptions options;
    options.definition = FlverKindDefinition(0);
    CFlverModel* red = LoadModel(MakeFlverCube(options));
    ASSERT_NE(red, nullptr);
    AddTexture("cube", 0xFFFF0000);  // the name now resolves to blue
    CHeap* heap = GetHeap(kHeapGameResource);
    // The first argument is the heap the object is placed in, the second goes to its constructor.
    CFlverModel* blue = NewInHeap<CFlverModel>(heap, heap);
    // Registered before the assertion, so TearDown deletes it even if the test stops there.
    m_models.push_back(blue);
    // Sharing looks the texture names up again and now finds blue. The red model keeps the image
    // it took when it was loaded, though both use the same geometry and materials.
    ASSERT_EQ(blue->ShareDrawData(red->GetDrawData(), "blue"), 1);
    CModelInstance left(1), right(1);
    left.SetModelColour(0xFFFFFFFF);
    right.SetModelColour(0xFFFFFFFF);
    Matrix44 leftAt, rightAt;
    leftAt(3, 0) = -2.5f;
    rightAt(3, 0) = 2.5f;
    Render([&] {
        red->SubmitWithMatrix(&left, &leftAt, 0);
        blue->SubmitWithMatrix(&right, &rightAt, 0);
    });
    uint32_t l = PixelAt(-2.5f, 0), r = PixelAt(2.5f, 0);
    EXPECT_GT(l & 0xFF, l >> 16 & 0xFF) << std::hex << l;
    EXPECT_GT(r >> 16 & 0xFF, r & 0xFF) << std::hex << r;
    // Unloading gives each texture reference back.
    DeleteInHeap(blue);
    // The model is already deleted, so it has to leave the list before TearDown walks it. It was
    // added last, which makes pop_back the right removal.
    m_models.pop_back();
    // The shared data names one texture, so one release is due. The red model still has its own
    // reference.
    EXPECT_EQ(s_textureReleases, 1);
}

TEST_F(ModelDrawTest, FindFlverInBinderPicksByName)
{
    m_binder = std::make_unique<TestBinder>();
    // An entry that isn't a FLVER must be passed over, both by the search without a name and by
    // the count.
    m_binder->Add("a.tex", {1, 2, 3});
    EXPECT_EQ(FindFlverInBinder(*m_binder, nullptr, false), nullptr);
    FlverCubeOptions options;
    options.half = 1;
    m_binder->Add("x.flver.old", WriteFlver(MakeFlverCube(options)));
    options.half = 3;
    m_binder->Add("b.flver", WriteFlver(MakeFlverCube(options)));
    EXPECT_EQ(CountFlverEntries(*m_binder), 2);
    CFlverModel* first = FindFlverInBinder(*m_binder, nullptr, true);
    ASSERT_NE(first, nullptr);
    m_models.push_back(first);
    EXPECT_STREQ(first->GetName(), "x.flver.old");  // ".flver" in the middle, lowest index
    CFlverModel* named = FindFlverInBinder(*m_binder, "b", false);
    ASSERT_NE(named, nullptr);
    m_models.push_back(named);
    EXPECT_STREQ(named->GetName(), "b.flver");
    // A name that matches nothing gives null; there is no falling back to the first model.
    EXPECT_EQ(FindFlverInBinder(*m_binder, "c", false), nullptr);
}

TEST_F(ModelDrawTest, InstanceBasics)
{
    CModelInstance instance(2);
    instance.SetBoneMatrix(2, Matrix44{});  // index equal to the count: ignored
    // A new instance's pointers lead to its own matrix storage, and the ignored call hasn't
    // changed that.
    EXPECT_EQ(instance.GetBoneMatrices()[1], instance.GetBoneMatrixStorage() + 1);
    Matrix44 animated[3];
    Matrix44* pointers[3] = {&animated[0], &animated[1], &animated[2]};
    // The instance has room for two, so the third pointer is dropped. The matrices themselves
    // aren't copied, so the caller's array must outlive the instance's use of it.
    CopyBoneMatrixPointers(instance, pointers, 3);  // two taken
    EXPECT_EQ(instance.GetBoneMatrices()[1], &animated[1]);
    instance.SetColour(0x20808080);
    // The colour is split in two: its alpha goes to the ambient colour, whose other channels are
    // white, and its channels go to the diffuse colour at full alpha.
    EXPECT_EQ(instance.GetAmbientColour(), 0x20ffffffu);
    EXPECT_EQ(instance.GetDiffuseColour(), 0xff808080u);
    instance.SetTextureOffset(0, 0);
    // The sums would reach about 370 and -730. Both directions have to wrap into the range from 0
    // up to but not including 1.
    for (int i = 0; i < 1000; ++i)
        instance.AddTextureOffset(0.37f, -0.73f);
    const float* offset = instance.GetTextureOffset(0);
    EXPECT_GE(offset[0], 0.0f);
    EXPECT_LT(offset[0], 1.0f);
    EXPECT_GE(offset[1], 0.0f);
    EXPECT_LT(offset[1], 1.0f);
    // At this size neighbouring floats are far more than 1 apart and the value doesn't fit an
    // integer, so the wrap can't rely on converting to one.
    instance.SetTextureOffset(1e30f, -1e30f);
    instance.WrapTextureOffset();
    EXPECT_GE(instance.GetTextureOffset(0)[0], 0.0f);
    CModelDrawParams defaults;
    EXPECT_FLOAT_EQ(defaults.GetTextureScale(0)[1], 1.0f);
    EXPECT_FLOAT_EQ(defaults.GetTextureOffset(0)[0], 0.0f);
    EXPECT_EQ(defaults.ApplyLights(), -1);
}

TEST_F(ModelDrawTest, OverlayInstancesDrawFlatAndSubtractive)
{
    COverlayInstance overlay(2);
    EXPECT_EQ(overlay.flags, 0x384d1u);
    // The overlay's default colours are the pair that SetColour(0x20808080) gives.
    EXPECT_EQ(overlay.GetAmbientColour(), 0x20ffffffu);
    EXPECT_EQ(overlay.GetDiffuseColour(), 0xff808080u);
    EXPECT_EQ(overlay.GetRenderBucket(), 4);
    EXPECT_EQ(overlay.GetDefaultRenderBucket(), 4);
    EXPECT_EQ(overlay.GetDepthOffset(), 80);
    CSingleBoneOverlayInstance single;
    EXPECT_EQ(single.flags, 0x300d1u);
    EXPECT_EQ(single.GetBoneCount(), 1);

    CFlverModel* model = LoadModel(MakeFlverCube({}));
    ASSERT_NE(model, nullptr);
    overlay.SetModelColour(0x40FFFFFF);
    std::vector<Command> commands = Record(*model->GetDrawData(), &overlay);
    // Read from the state cache after the draw has ended, so these are settings the draw leaves
    // behind.
    EXPECT_EQ(g_geStateCache->GetDepthMask(), 1);
    int32_t blend[5];
    g_geStateCache->GetBlendFunc(blend);
    EXPECT_EQ(blend[0], 2);
    EXPECT_EQ(blend[2], 10);
    // The model colour lights the draw; it ends with the ambient light back
    // at opaque black.
    std::vector<uint32_t> ambients;
    for (const Command& c : commands)
        if (c.id == plat::kGeAmbientColour)
            ambients.push_back(c.argument);
    // The argument has 24 bits, so the model colour 0x40FFFFFF shows up without its alpha.
    EXPECT_EQ(ambients, (std::vector<uint32_t>{0xFFFFFFu, 0u}));
}

}  // namespace
