/*
 * Writes small binders and data files to the host file system, loads them through the resource
 * managers and checks what the entries hold. Managers share an entry by its key and count
 * references, so a Release has to follow each successful Acquire. Asynchronous loads are driven by
 * polling UpdateLoad until it reports that it is done. After each test the fixture compares the
 * free size of the game-resource heap with its value from before, so a forgotten release or a leak
 * in a refused load fails the test.
 */
#include "ModelResourceTestSupport.h"

#include "binder/BinderWriter.h"
#include "fs/PackReader.h"
#include "foundation/util/LittleEndian.h"
#include "flver/FlverSeeds.h"
#include "graphics/FlverModel.h"
#include "graphics/ModelDrawData.h"
#include "graphics/TextureImageHolder.h"
#include "graphics/TextureSet.h"
#include "graphics/Texture.h"
#include "hmd/HmdSamples.h"
#include "image/ImageWriters.h"
#include "ani/AniWriter.h"
#include "facedata/FaceDataWriter.h"
#include "graphics/MotionSet.h"
#include "resource/ChrAnimBinder.h"
#include "chr/AttachmentModel.h"
#include "graphics/CharacterModel.h"
#include "graphics/FaceInstance.h"
#include "graphics/ModelAttachment.h"
#include "graphics/PartModel.h"
#include "resource/CharacterModelResources.h"
#include "resource/GameModelServices.h"
#include "resource/ChrAnimBinderManager.h"
#include "tae/TaeWriter.h"
#include "resource/ChrActionManager.h"
#include "resource/ChrModelBinder.h"
#include "resource/EventFileManager.h"
#include "resource/ChrModelManager.h"
#include "resource/FaceDataManager.h"
#include "resource/FaceDataResource.h"
#include "resource/FileDataManager.h"
#include "resource/HmdModelManager.h"
#include "resource/MapModelManager.h"
#include "resource/ModelBinderResources.h"
#include "resource/MotionSetHolder.h"
#include "resource/ObjModelManager.h"
#include "resource/SceneModelManager.h"
#include "resource/SceneModelResource.h"
#include "graphics/MqbReader.h"
#include "mqb/MqbWriter.h"
#include "resource/WeaponModelManager.h"
#include "resource/HmdModel.h"
#include "resource/FileDataResource.h"
#include "resource/FlverModelManager.h"
#include "resource/FlverModelResource.h"
#include "resource/LayoutFileManager.h"
#include "resource/TextureListManager.h"
#include "resource/TextureManager.h"
#include "resource/TextureResource.h"

#include <cstring>

namespace {

// Makes an image file of 2 by 2 pictures. The colour goes up by one per picture, so the pictures
// of one file differ from each other.
std::vector<uint8_t> Gim(int pictures, uint32_t colour = 0xFF0000FF)
{
    std::vector<image::GimPicture> list;
    for (int i = 0; i < pictures; ++i) {
        image::GimPicture picture;
        picture.picture.width = picture.picture.height = 2;
        picture.picture.texels.assign(4, colour + uint32_t(i));
        list.push_back(picture);
    }
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_TRUE(image::WriteGim(list, &out, &error)) << error;
    return out;
}

// Managers are destroyed in the reverse of this order, so the file data manager, listed first,
// goes last, after the managers that may still hold its files.
class ModelResourcesTest : public restest::ModelResourceTest
{
protected:
    ModelResourcesTest()
        : ModelResourceTest({restest::Kind<g_fileDataManager>(), restest::Kind<g_textureManager>(),
                             restest::Kind<g_textureListManager>(), restest::Kind<g_layoutFileManager>(),
                             restest::Kind<g_flverModelManager>(), restest::Kind<g_faceDataManager>(),
                             restest::Kind<g_chrModelManager>(), restest::Kind<g_chrAnimBinderManager>(),
                             restest::Kind<g_hmdModelManager>(), restest::Kind<g_mapModelManager>(),
                             restest::Kind<g_objModelManager>(), restest::Kind<g_weaponModelManager>(),
                             restest::Kind<g_chrActionManager>(), restest::Kind<g_eventFileManager>(),
                             restest::Kind<g_sceneModelManager>()})
    {
    }

    void SetUp() override
    {
        ModelResourceTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so the failure has to
        // be looked for before the heap is used.
        if (HasFatalFailure())
            return;
        // Taken after the managers and their buckets exist, so their own memory does not count as
        // a leak.
        m_freeBefore = GetHeap(kHeapGameResource)->GetFreeSize();
    }
    void TearDown() override
    {
        // Pending loads have to finish first, as they may still hold memory. The comparison also
        // has to come before the base TearDown, which frees the buckets that were part of the
        // starting value.
        RunLoader();
        EXPECT_EQ(GetHeap(kHeapGameResource)->GetFreeSize(), m_freeBefore) << "an entry outlived its release";
        ModelResourceTest::TearDown();
    }

    uint32_t m_freeBefore = 0;
};

// The key is the file name without directory and extension. The image in menu/b therefore yields
// the entry already loaded from menu/a, and two releases are due.
TEST_F(ModelResourcesTest, TexturesAreSharedByFileName)
{
    WriteHostFile("menu/a/staff_bg_01.gim", Gim(1));
    WriteHostFile("menu/b/staff_bg_01.gim", Gim(1));
    char path[64];
    std::snprintf(path, sizeof(path), "host0:/menu/a/staff_bg_%02d.gim", 1);
    CTextureResource* first = g_textureManager->Acquire(path, false);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->GetName(), "staff_bg_01");
    ASSERT_NE(first->GetTexture(), nullptr);
    EXPECT_NE(*first->GetImageSlot(), nullptr);
    EXPECT_EQ(g_textureManager->Acquire("host0:/menu/b/staff_bg_01.gim", false), first);
    EXPECT_EQ(first->GetRefCount(), 2);
    // A blocking load of a path without a file gives null and leaves nothing to release.
    EXPECT_EQ(g_textureManager->Acquire("host0:/missing.gim", false), nullptr);
    g_textureManager->Release(first);
    g_textureManager->Release(first);
}

TEST_F(ModelResourcesTest, AsynchronousTextureThatDoesNotDecodeIsStillDone)
{
    // Starts like an image file but ends after seven bytes, so the read succeeds and only the
    // decoding fails.
    WriteHostFile("bad.gim", {'M', 'I', 'G', '.', 1, 2, 3});
    CTextureResource* entry = g_textureManager->AcquireAsync("host0:/bad.gim", false, false);
    ASSERT_NE(entry, nullptr);
    int32_t done = 0;
    // Calls the file manager and then the entry until UpdateLoad answers. The limit of 100 rounds
    // turns a load that never ends into a failed check and not a hanging test.
    for (int i = 0; i < 100 && done == 0; ++i) {
        GetFileManager().IsIdle();
        done = entry->UpdateLoad();
    }
    // Done means that the load is over, not that there is an image. A caller that needs the
    // picture has to look at the image slot, and the file is let go in either case.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(*entry->GetImageSlot(), nullptr);
    EXPECT_EQ(entry->GetFile(), nullptr);
    g_textureManager->Release(entry);
}

TEST_F(ModelResourcesTest, BinderTexturesListTheirFurtherImages)
{
    CBinderWriter writer;
    // Three pictures in one file become the entries "x", "x_01" and "x_02". With "y" that makes
    // four, as the text file is passed over.
    writer.AddEntry(0, "x.gim", Gim(3));
    writer.AddEntry(1, "readme.txt", std::vector<uint8_t>{1, 2});
    writer.AddEntry(2, "y.gim", Gim(1));
    WriteHostFile("tex.bnd", writer.Build());
    CTextureListResource* list = g_textureListManager->Acquire("host0:/tex.bnd", "tex", false);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 4);
    const char* names[] = {"x", "x_01", "x_02", "y"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(list->Get(i)->GetName(), names[i]);
        EXPECT_NE(*list->Get(i)->GetImageSlot(), nullptr) << i;
    }
    // Further pictures point back to the first one of their file as their parent.
    EXPECT_EQ(list->Get(1)->GetParent(), list->Get(0));
    // The key "tex" alone decides. No other.bnd was written, so the path is not opened for a key
    // that is already held.
    EXPECT_EQ(g_textureListManager->Acquire("host0:/other.bnd", "tex", false), list);
    g_textureListManager->Release(list);
    g_textureListManager->Release(list);

    CBinderWriter empty;
    empty.AddEntry(0, "readme.txt", std::vector<uint8_t>{1});
    WriteHostFile("none.bnd", empty.Build());
    // A binder without a single image gives no list at all, unlike a model binder without a model.
    EXPECT_EQ(g_textureListManager->Acquire("host0:/none.bnd", "none", false), nullptr);
    // The textures belonged to the list and left the cache with its last release.
    EXPECT_EQ(g_textureManager->Find("x"), nullptr);
}

TEST_F(ModelResourcesTest, LayoutFilesAreSharedByKey)
{
    WriteHostFile("menu/Drb/Village.drb", {1, 2, 3, 4});
    // The caller chooses the key here, and it keeps its extension. The second call finds the entry
    // by that key although nothing was written at its path.
    CLayoutFileResource* entry = g_layoutFileManager->Acquire("host0:/menu/Drb/Village.drb", "Village.drb");
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->GetSize(), 4);
    EXPECT_EQ(g_layoutFileManager->Acquire("host0:/elsewhere/Village.drb", "Village.drb"), entry);
    // A missing layout file still gives an entry, with null data and size 0. It counts as a
    // reference like the others and has to be released.
    CLayoutFileResource* missing = g_layoutFileManager->Acquire("host0:/nothing.drb", "nothing");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetData(), nullptr);
    EXPECT_EQ(missing->GetSize(), 0);
    g_layoutFileManager->Release(missing);
    g_layoutFileManager->Release(entry);
    g_layoutFileManager->Release(entry);
}

TEST_F(ModelResourcesTest, FlverModelsComeWithTheirBinderTextures)
{
    CBinderWriter writer;
    FlverCubeOptions options;
    // The model names its texture by a full path with another extension. The file name "cube" is
    // what ties it to "cube.gim" in the binder.
    options.texture = "N:\\model\\obj\\tex\\cube.tga";
    writer.AddEntry(0, "cube.gim", Gim(1));
    writer.AddEntry(1, "o000100.flver", WriteFlver(MakeFlverCube(options)));
    writer.AddEntry(2, "other.flver", WriteFlver(MakeFlverCube({})));
    WriteHostFile("model/obj/o000100.bnd", writer.Build());

    // Both ways of loading must give the same model. The transient one has let go of its binder
    // file by the time it is returned, the other still holds it.
    for (bool transient : {false, true}) {
        CFlverModelResource* entry =
            g_flverModelManager->Acquire("host0:/model/obj/o000100.bnd", "o000100", true, transient);
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(entry->GetModel(), nullptr);
        EXPECT_STREQ(entry->GetModel()->GetName(), "o000100.flver");
        EXPECT_EQ(entry->GetTextureCount(), 1);
        EXPECT_EQ(entry->GetFile() == nullptr, transient);
        const CTexture* texture = entry->GetModel()->GetTextures().Get(0);
        ASSERT_NE(texture, nullptr);
        // The model has to use the very image held by the cached texture entry, not one of its
        // own.
        EXPECT_EQ(texture->GetImage(), *entry->GetTexture(0)->GetImageSlot());
        EXPECT_EQ(entry->UpdateLoad(), 1);
        g_flverModelManager->Release(entry);
    }

    // Without a name: the first ".flver" entry; from a held binder.
    CFileDataResource* file = g_fileDataManager->Acquire("host0:/model/obj/o000100.bnd", nullptr, false);
    ASSERT_NE(file, nullptr);
    CFlverModelResource* first = g_flverModelManager->AcquireFrom(file, nullptr, true, false);
    EXPECT_EQ(first, nullptr);  // a cache entry needs a name
    // The name picks "other.flver" from the binder, although "o000100.flver" comes before it.
    CFlverModelResource* named = g_flverModelManager->AcquireFrom(file, "other", true, false);
    ASSERT_NE(named, nullptr);
    EXPECT_STREQ(named->GetModel()->GetName(), "other.flver");
    g_flverModelManager->Release(named);
    g_fileDataManager->Release(file);
}

// The entry finishes loading with no model in it, so a caller must check GetModel even after
// UpdateLoad gives 1. Only a path without a file gives null in place of an entry.
TEST_F(ModelResourcesTest, BinderWithoutAModelStillGivesAnEntry)
{
    CBinderWriter writer;
    writer.AddEntry(0, "cube.gim", Gim(1));
    WriteHostFile("model/obj/o2.bnd", writer.Build());
    CFlverModelResource* entry = g_flverModelManager->AcquireAsync("host0:/model/obj/o2.bnd", "o2", true, false);
    ASSERT_NE(entry, nullptr);
    int32_t done = 0;
    for (int i = 0; i < 100 && done == 0; ++i) {
        GetFileManager().IsIdle();
        done = entry->UpdateLoad();
    }
    EXPECT_EQ(done, 1);
    EXPECT_EQ(entry->GetModel(), nullptr);
    // Polling a finished entry again changes nothing and still reports 1.
    EXPECT_EQ(entry->UpdateLoad(), 1);
    EXPECT_EQ(g_flverModelManager->Acquire("host0:/missing.bnd", "gone", true, false), nullptr);
    g_flverModelManager->Release(entry);
}

TEST_F(ModelResourcesTest, CharacterBindersCarryModelAndFaceData)
{
    std::vector<uint8_t> broken = WriteFaceData({{1, {}}}, {});
    // The word at 16 is the offset of the key table. With 0x10000 there the first ".fac" entry is
    // refused, and the binder has to go on to the second.
    StoreLe32(broken.data() + 16, 0x10000);  // key table past the image
    CBinderWriter writer;
    writer.AddEntry(0, "c0100.flver", WriteFlver(MakeFlverCube({})));
    writer.AddEntry(1, "c0100_a.fac", broken);
    // Key 100 appears twice, to show which record Find returns. The pair {9, 1} ties value 9 to
    // the record at index 1, the one keyed 200.
    writer.AddEntry(2, "c0100.fac", WriteFaceData({{100, {5}}, {200, {6}}, {100, {7}}}, {{9, 1}}));
    WriteHostFile("model/chr/c0100.bnd", writer.Build());
    for (bool transient : {false, true}) {
        // The refusal is expected to write to stderr. The capture ends before the first ASSERT, as
        // leaving the test early would keep it running.
        testing::internal::CaptureStderr();
        CChrModelBinder* binder = g_chrModelManager->Acquire("host0:/model/chr/c0100.bnd", "c0100", transient);
        std::string log = testing::internal::GetCapturedStderr();
        ASSERT_NE(binder, nullptr);
        EXPECT_NE(log.find("fac: key table past the image"), std::string::npos) << log;
        ASSERT_NE(binder->GetModel(), nullptr);
        ASSERT_NE(binder->GetFace(), nullptr);
        const uint8_t* record = binder->GetFace()->Find(100);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(LoadLe32(record + 4), 5u);  // the first of two records keyed 100
        EXPECT_EQ(binder->GetFace()->Find(300), nullptr);
        uint32_t value = 0;
        const uint8_t* target = nullptr;
        // The target is a pointer to the record itself, whose first word is its key, so index 1
        // reads back as 200. There is one pair, hence index 1 is refused below.
        ASSERT_TRUE(binder->GetFace()->GetPair(0, &value, &target));
        EXPECT_EQ(value, 9u);
        EXPECT_EQ(LoadLe32(target), 200u);
        EXPECT_FALSE(binder->GetFace()->GetPair(1, &value, &target));
        EXPECT_EQ(binder->UpdateLoad(), 1);
        g_chrModelManager->Release(binder);
    }

    // A binder without a ".flver" entry is built with a model entry that
    // holds no model (the FLVER cache answers one either way) and no face.
    CBinderWriter faceOnly;
    faceOnly.AddEntry(0, "c0200.fac", WriteFaceData({}, {}));
    WriteHostFile("model/chr/c0200.bnd", faceOnly.Build());
    CChrModelBinder* bare = g_chrModelManager->AcquireAsync("host0:/model/chr/c0200.bnd", "c0200", false);
    ASSERT_NE(bare, nullptr);
    int32_t done = 0;
    for (int i = 0; i < 100 && done == 0; ++i) {
        GetFileManager().IsIdle();
        done = bare->UpdateLoad();
    }
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(bare->IsBuilt());
    ASSERT_NE(bare->GetModel(), nullptr);
    EXPECT_EQ(bare->GetModel()->GetModel(), nullptr);
    EXPECT_EQ(bare->GetFace(), nullptr);
    g_chrModelManager->Release(bare);
}

TEST_F(ModelResourcesTest, FaceDataWithCountsOrOffsetsPastTheImageIsRefused)
{
    // Gives a fresh good image for each case, so the changes do not add up.
    auto image = [] { return WriteFaceData({{1, {2}}}, {{3, 0}}); };
    struct Case
    {
        uint32_t offset, value;
    };
    // Byte offset and the value written there. 12 and 20 are counts, 16 and 24 are offsets.
    // 0xFFFFFFF0 would be -16 if read as signed and could slip under a check against the image
    // size.
    const Case cases[] = {{12, 1000}, {16, 0xFFFFFFF0u}, {20, 1000}, {24, 0x10000}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = image();
        StoreLe32(bytes.data() + c.offset, c.value);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(CFaceDataResource::Check(bytes.data(), uint32_t(bytes.size()))) << c.offset;
        testing::internal::GetCapturedStderr();
    }
    std::vector<uint8_t> bytes = image();
    // An offset equal to the image size points at the first byte past the end, the smallest value
    // that must be refused.
    StoreLe32(bytes.data() + 28, uint32_t(bytes.size()));  // the record's offset
    testing::internal::CaptureStderr();
    EXPECT_FALSE(CFaceDataResource::Check(bytes.data(), uint32_t(bytes.size())));
    testing::internal::GetCapturedStderr();
    // The unchanged image passes, which shows that the refusals above come from the changed words
    // alone.
    EXPECT_TRUE(CFaceDataResource::Check(image().data(), uint32_t(image().size())));
}

// The sample character's motions and events, by the writers of tools/.
struct SampleMotions
{
    // Holds finished file images: two motions and one event file, ready to go into a binder under
    // any name a test likes.
    std::vector<uint8_t> idle, walk, tae;
    // Builds from the text sources in the data directory, so those files must be present. The flag
    // is false for the motion that the tests store as ".ani" and true for the one stored as
    // ".zipani". EXPECT is used because ASSERT cannot return from a constructor.
    SampleMotions()
    {
        const std::string dir = std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/model/chr/c0100_00/";
        std::string warning, error;
        EXPECT_TRUE(ani::BuildFromSourceFile(dir + "a0000.ani.txt", false, &idle, &warning, &error)) << error;
        EXPECT_TRUE(ani::BuildFromSourceFile(dir + "a0001.ani.txt", true, &walk, &warning, &error)) << error;
        EXPECT_TRUE(tae::BuildFromSourceFile(dir + "c0100.tae.txt", &tae, &error)) << error;
    }
};

TEST_F(ModelResourcesTest, AnimationBindersCountZipaniOnceAndTakeTheFirstGoodTae)
{
    SampleMotions m;
    std::vector<uint8_t> oldTae = m.tae;
    StoreLe32(oldTae.data() + 32, 2);  // a version the events do not read
    CBinderWriter writer;
    writer.AddEntry(0, "a0000.ani", m.idle);
    writer.AddEntry(1, "a0001.zipani", m.walk);
    // The refused event file comes first, so the binder has to look past it to find the good one.
    writer.AddEntry(2, "old.tae", oldTae);
    writer.AddEntry(3, "c0100.tae", m.tae);
    WriteHostFile("model/chr/c0100_00.anibnd", writer.Build());
    CChrAnimBinder* binder = g_chrAnimBinderManager->Acquire("host0:/model/chr/c0100_00.anibnd", "c0100_00", false);
    ASSERT_NE(binder, nullptr);
    ASSERT_NE(binder->GetMotionSet(), nullptr);
    EXPECT_EQ(binder->GetMotionSet()->GetCapacity(), 2);  // ".zipani" is not also counted as ".ani"
    EXPECT_EQ(binder->GetMotionSet()->GetDefaultId(), 0);
    ASSERT_NE(binder->GetTaeData(), nullptr);
    // The motion from the ".zipani" entry is found under id 1, the number in its name.
    EXPECT_NE(binder->GetMotionSet()->FindMotion(1), nullptr);

    CBinderWriter none;
    none.AddEntry(0, "c0100.tae", m.tae);
    WriteHostFile("model/chr/none.anibnd", none.Build());
    // Valid events are not enough: a binder without motions is refused as a whole.
    EXPECT_EQ(g_chrAnimBinderManager->Acquire("host0:/model/chr/none.anibnd", "none", false), nullptr);
    g_chrAnimBinderManager->Release(binder);
}

TEST_F(ModelResourcesTest, MergesAreBoundedAndNeverCircular)
{
    SampleMotions m;
    // Six binders with one motion each, ids 0 to 5: one to merge into, four that fit and one too
    // many.
    CChrAnimBinder* binders[6] = {};
    for (int i = 0; i < 6; ++i) {
        CBinderWriter writer;
        char name[32];
        std::snprintf(name, sizeof(name), "a%04d.ani", i);
        writer.AddEntry(0, name, m.idle);
        // The buffer is used again for the file's path, as the entry name was needed only for the
        // call above.
        std::snprintf(name, sizeof(name), "model/chr/b%d.anibnd", i);
        WriteHostFile(name, writer.Build());
        char path[64], key[16];
        std::snprintf(path, sizeof(path), "host0:/%s", name);
        std::snprintf(key, sizeof(key), "b%d", i);
        binders[i] = g_chrAnimBinderManager->Acquire(path, key, false);
        ASSERT_NE(binders[i], nullptr) << i;
    }
    CChrAnimBinder& a = *binders[0];
    // A character bound to the set before the merges plays from it after.
    const CMotionSet* bound = a.GetMotionSet();
    // Merging a binder with itself counts as success but adds nothing, while null is a failure.
    EXPECT_EQ(a.Merge(&a), 1);
    EXPECT_EQ(a.GetMergedCount(), 0);
    EXPECT_EQ(a.Merge(nullptr), 0);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(a.Merge(binders[i]), 1) << i;
    EXPECT_EQ(a.Merge(binders[1]), 1);  // merged already
    EXPECT_EQ(a.Merge(binders[5]), 0);  // a fifth
    // The merges extend the set in place and do not replace it, so a pointer taken earlier stays
    // good. The capacity of 5 is its own motion and the four merged ones.
    EXPECT_EQ(a.GetMotionSet(), bound);
    EXPECT_EQ(a.GetMotionSet()->GetCapacity(), 5);
    for (int id = 0; id < 5; ++id)
        EXPECT_NE(a.GetMotionSet()->FindSlotMotion(id), nullptr) << id;
    // Merging back would make the two hold each other for ever.
    EXPECT_EQ(binders[1]->Merge(&a), 0);
    // The binder that holds the others is released first. The heap check after the test then shows
    // whether it dropped its hold on the four merged ones.
    for (CChrAnimBinder* binder : binders)
        g_chrAnimBinderManager->Release(binder);
}

// The argument has no effect: each call returns the same sample ground.
std::vector<uint8_t> Hmd(uint32_t)
{
    std::string error;
    std::vector<uint8_t> image = hmdtool::WriteHmd(hmdtool::MakeSampleGround(), &error);
    EXPECT_FALSE(image.empty()) << error;
    return image;
}

// Models and collision data are listed separately, both in the order of the binder. The names run
// b, a, c on purpose, so sorting by name would fail the test.
TEST_F(ModelResourcesTest, MapBindersListTheirModelsInBinderOrder)
{
    CBinderWriter writer;
    writer.AddEntry(0, "m0001_b.flver", WriteFlver(MakeFlverCube({})));
    writer.AddEntry(1, "m0001_a.hmd", Hmd(2));
    writer.AddEntry(2, "m0001_a.flver", WriteFlver(MakeFlverCube({})));
    writer.AddEntry(3, "m0001_c.flver", WriteFlver(MakeFlverCube({})));
    writer.AddEntry(4, "m0001_b.hmd", Hmd(0));
    WriteHostFile("model/map/m0001.bnd", writer.Build());
    CMapModelResource* map = g_mapModelManager->Acquire("host0:/model/map/m0001.bnd", "m0001", false);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetFlverCount(), 3);
    EXPECT_STREQ(map->GetFlver(0)->GetName(), "m0001_b");
    EXPECT_STREQ(map->GetFlver(1)->GetName(), "m0001_a");
    EXPECT_STREQ(map->GetFlver(2)->GetName(), "m0001_c");
    ASSERT_EQ(map->GetHmdCount(), 2);
    EXPECT_STREQ(map->GetHmd(0)->GetName(), "m0001_a");
    ASSERT_NE(map->GetHmd(0)->GetModel(), nullptr);
    const CHmdModel& hmd = *map->GetHmd(0)->GetModel();
    EXPECT_GT(hmd.GetPartCount(), 0);
    EXPECT_EQ(hmd.GetPart(-1), hmd.GetPart(5));  // the shared empty part
    g_mapModelManager->Release(map);

    CBinderWriter noModels;
    noModels.AddEntry(0, "m0002.hmd", Hmd(1));
    // Collision data alone does not make a map, and a binder without a ".flver" entry gives null.
    WriteHostFile("model/map/m0002.bnd", noModels.Build());
    EXPECT_EQ(g_mapModelManager->Acquire("host0:/model/map/m0002.bnd", "m0002", false), nullptr);
}

TEST_F(ModelResourcesTest, SceneBindersReadTheirDescriptionAndAnimations)
{
    SampleMotions m;
    mqbw::File scene;
    scene.params = {mqbw::IntParam("BgmId", 3)};
    mqbw::File refused = scene;
    // Differs from the good scene only in its version, which the reader does not accept.
    refused.version = 110;
    CBinderWriter good, noMqb, bad;
    good.AddEntry(0, "scn0001.mqb", mqbw::Write(scene));
    good.AddEntry(1, "a0000.ani", m.idle);
    noMqb.AddEntry(0, "a0000.ani", m.idle);
    bad.AddEntry(0, "scn0003.mqb", mqbw::Write(refused));
    WriteHostFile("model/scn/scn0001.bnd", good.Build());
    WriteHostFile("model/scn/scn0002.bnd", noMqb.Build());
    WriteHostFile("model/scn/scn0003.bnd", bad.Build());
    CHeap* heap = GetHeap(kHeapGameResource);
    // Also stops when the entry has failed, because UpdateLoad keeps giving 0 then and cannot be
    // told from a load that is still running.
    auto poll = [](CSceneModelResource* entry) {
        int32_t done = 0;
        for (int i = 0; i < 100 && done == 0 && !entry->HasFailed(); ++i) {
            GetFileManager().IsIdle();
            done = entry->UpdateLoad();
        }
        return done;
    };

    CSceneModelResource* entry = g_sceneModelManager->AcquireAsync("host0:/model/scn/scn0001.bnd", "scn0001", heap);
    ASSERT_NE(entry, nullptr);
    // The entry is returned before its file is read, so the reader is null until polling reports
    // 1.
    EXPECT_EQ(entry->GetReader(), nullptr);
    ASSERT_EQ(poll(entry), 1);
    ASSERT_NE(entry->GetReader(), nullptr);
    EXPECT_EQ(entry->GetReader()->FindSceneParam("BgmId").GetInt(), 3);
    EXPECT_EQ(entry->GetReader()->ResolveName("actor"), nullptr);  // the world places nothing yet
    ASSERT_NE(entry->GetAnimations(), nullptr);
    EXPECT_NE(entry->GetAnimations()->GetMotionSet(), nullptr);
    // The null heap does no harm here, as the entry is cached already and nothing has to be built.
    EXPECT_EQ(g_sceneModelManager->AcquireAsync("host0:/model/scn/scn0001.bnd", "scn0001", nullptr), entry);
    g_sceneModelManager->Release(entry);
    g_sceneModelManager->Release(entry);

    // Without a ".mqb" entry, or with one the reader refuses: failed, for good.
    for (const char* name : {"scn0002", "scn0003"}) {
        std::string path = std::string("host0:/model/scn/") + name + ".bnd";
        CSceneModelResource* failed = g_sceneModelManager->AcquireAsync(path.c_str(), name, heap);
        ASSERT_NE(failed, nullptr);
        EXPECT_EQ(poll(failed), 0) << name;
        EXPECT_TRUE(failed->HasFailed()) << name;
        // A failed entry stays failed when polled again. It still counts as a reference and is
        // released like a good one.
        EXPECT_EQ(failed->UpdateLoad(), 0) << name;
        EXPECT_EQ(failed->GetReader(), nullptr);
        EXPECT_EQ(failed->GetAnimations(), nullptr);
        g_sceneModelManager->Release(failed);
    }
    // The same call as above with a null heap, but the entry has left the cache since, so it would
    // have to be built and is refused.
    EXPECT_EQ(g_sceneModelManager->AcquireAsync("host0:/model/scn/scn0001.bnd", "scn0001", nullptr), nullptr);
    EXPECT_EQ(g_sceneModelManager->AcquireAsync(nullptr, "nopath", heap), nullptr);
    EXPECT_EQ(g_sceneModelManager->AcquireAsync("host0:/model/scn/none.bnd", "none", heap), nullptr);
}

// An object binder gives a model, a motion set and collision data together. The weapon binder
// holds a motion only and goes through the asynchronous path.
TEST_F(ModelResourcesTest, ObjectAndWeaponBinders)
{
    SampleMotions m;
    CBinderWriter object;
    object.AddEntry(0, "o000100.flver", WriteFlver(MakeFlverCube({})));
    object.AddEntry(1, "a0000.ani", m.idle);
    object.AddEntry(2, "o000100_col.hmd", Hmd(1));
    WriteHostFile("model/obj/o000100.bnd", object.Build());
    CObjModelResource* obj = g_objModelManager->Acquire("host0:/model/obj/o000100.bnd", "o000100", false);
    ASSERT_NE(obj, nullptr);
    ASSERT_NE(obj->GetModel(), nullptr);
    EXPECT_NE(obj->GetModel()->GetModel(), nullptr);
    ASSERT_NE(obj->GetMotionSet(), nullptr);
    ASSERT_NE(obj->GetHmd(), nullptr);
    EXPECT_NE(obj->GetHmd()->GetModel(), nullptr);
    // Two areas using the same object share it.
    EXPECT_EQ(g_objModelManager->Acquire("host0:/model/obj/o000100.bnd", "o000100", false), obj);
    g_objModelManager->Release(obj);
    g_objModelManager->Release(obj);

    CBinderWriter weapon;
    weapon.AddEntry(0, "a0000.ani", m.idle);
    WriteHostFile("model/weapon/wp0001.bnd", weapon.Build());
    CObjModelResource* wp = g_weaponModelManager->AcquireAsync("host0:/model/weapon/wp0001.bnd", "wp0001", true);
    ASSERT_NE(wp, nullptr);
    int32_t done = 0;
    for (int i = 0; i < 100 && done == 0; ++i) {
        GetFileManager().IsIdle();
        done = wp->UpdateLoad();
    }
    EXPECT_EQ(done, 1);
    // The model entry is there without a model inside. The motion in the binder is not taken up
    // either, so both animation getters give null.
    EXPECT_EQ(wp->GetModel()->GetModel(), nullptr);
    EXPECT_EQ(wp->GetAnimations(), nullptr);
    EXPECT_EQ(wp->GetMotionSet(), nullptr);
    g_weaponModelManager->Release(wp);
}

TEST_F(ModelResourcesTest, MotionSetHolderTakesTheAniEntries)
{
    SampleMotions m;
    CBinderWriter writer;
    writer.AddEntry(0, "a0000.ani", m.idle);
    writer.AddEntry(1, "cam.txt", std::vector<uint8_t>{1});
    // Kept in a local, because the reader is attached to these bytes and the holder loads from
    // them through it.
    std::vector<uint8_t> image = writer.Build();
    CPackReader reader;
    ASSERT_TRUE(reader.Attach(image.data(), uint32_t(image.size())));
    CMotionSetHolder holder;
    EXPECT_EQ(holder.Get(), nullptr);
    // Only the ".ani" entry counts, and the text file beside it does not disturb the load.
    EXPECT_EQ(holder.LoadFromBinder(reader, GetHeap(kHeapGameResource), true), 1);
    ASSERT_NE(holder.Get(), nullptr);
    EXPECT_NE(holder.Get()->FindSlotMotion(0), nullptr);
    // Empties the holder while the heap is still there, and it answers null again as it did before
    // the load.
    holder.Clear();
    EXPECT_EQ(holder.Get(), nullptr);
}

// Lays out 32-bit words in little-endian order. Words({0, 21, 1}) gives 12 bytes with 21 at offset
// 4 and 1 at offset 8, where the tests read them back.
std::vector<uint8_t> Words(std::initializer_list<uint32_t> words)
{
    std::vector<uint8_t> out(4 * words.size());
    size_t i = 0;
    for (uint32_t w : words)
        StoreLe32(out.data() + 4 * i++, w);
    return out;
}

TEST_F(ModelResourcesTest, ActionFilesAreCachedOnlyWhenValid)
{
    // A header without blocks: every offset absent.
    WriteHostFile("ChrAct2/0000100.ca2", Words({0, 104, 7, 0, 0, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}));
    // Differs from the file above only in its second word, 105 in place of 104, and is refused for
    // it.
    WriteHostFile("ChrAct2/0000200.ca2", Words({0, 105, 7, 0, 0, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}));
    for (bool transient : {false, true}) {
        CChrActionResource* action = g_chrActionManager->Acquire("host0:/ChrAct2/0000100.ca2", "0000100", transient);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(LoadLe32(action->GetData() + 8), 7u);
        g_chrActionManager->Release(action);
    }
    EXPECT_EQ(g_chrActionManager->Acquire("host0:/ChrAct2/0000200.ca2", "0000200", false), nullptr);
    // A refused file must not stay in the cache, or a later lookup by key would find an entry that
    // was never valid.
    EXPECT_EQ(g_chrActionManager->Find("0000200"), nullptr);
}

// Accepts images of at least 8 bytes whose word at 4 starts with the digit 2.
class KindTwoOwner final : public CEventFileOwner
{
public:
    bool AcceptEventFile(const uint8_t* image, uint32_t size, const char*) const override
    {
        // The size is checked before the word at 4 is read, which needs all 8 bytes.
        if (image == nullptr || size < 8)
            return false;
        uint32_t kind = LoadLe32(image + 4);
        // Drops digits from the right until the leading one is left: 21 and 23 end at 2 and are
        // accepted, 31 ends at 3 and is not. Zero stays zero and is refused.
        while (kind >= 10)
            kind /= 10;
        return kind == 2;
    }
};

TEST_F(ModelResourcesTest, EventFilesOfOneNumberShareTheirKey)
{
    WriteHostFile("event/quest/m0001.evd", Words({0, 21, 1}));
    WriteHostFile("event/village/m0001.evd", Words({0, 23, 2}));
    WriteHostFile("event/village/m0002.evd", Words({0, 31, 2}));
    KindTwoOwner player;
    CEventFileResource* quest = g_eventFileManager->Acquire(&player, "host0:/event/quest/m0001.evd", "m0001");
    ASSERT_NE(quest, nullptr);
    // The key has no directory in it, so the village file with the same number yields the quest
    // entry already held. The word at 8 is 1 from the quest file, not 2.
    EXPECT_EQ(g_eventFileManager->Acquire(&player, "host0:/event/village/m0001.evd", "m0001"), quest);
    EXPECT_EQ(LoadLe32(quest->GetData() + 8), 1u);
    // The owner decides whether a file is taken: kind 31 is refused. The next call has no owner
    // and fails even though the entry is cached.
    EXPECT_EQ(g_eventFileManager->Acquire(&player, "host0:/event/village/m0002.evd", "m0002"), nullptr);
    EXPECT_EQ(g_eventFileManager->Acquire(nullptr, "host0:/event/quest/m0001.evd", "m0001"), nullptr);
    EXPECT_EQ(g_eventFileManager->Acquire(&player, "host0:/event/none.evd", "m0003"), nullptr);
    g_eventFileManager->Release(quest);
    g_eventFileManager->Release(quest);
}

// Copies the bits unchanged, as a cast would convert the number: 0.25f gives 0x3E800000. The face
// record is built from words, so a float has to go in this way.
uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// Follows the reference counts of a character's parts, textures and weapon from loading to
// destruction. The test takes its own reference to each resource first, so the entries outlive the
// character and their counts can be read afterwards.
TEST_F(ModelResourcesTest, CharacterModelsHoldTheCachesReferences)
{
    // The character with its fur variant and face row 5 (eye A from set 2).
    FlverCubeOptions fur;
    fur.texture = "N:\\model\\chr\\tex\\kenami.tga";
    CBinderWriter chr;
    chr.AddEntry(0, "c0100.flver", WriteFlver(MakeFlverCube(fur)));
    chr.AddEntry(1, "kenami.gim", Gim(1));
    // The replacement for "kenami". It is found later by joining "base_004" and the number 2 into
    // "base_004_02".
    chr.AddEntry(2, "base_004_02.gim", Gim(1, 0xFF00FF00));
    std::vector<uint32_t> row(12, 0);
    row[0] = 2u << 16;  // eye B 0, eye A 2
    // Word 2 of the row is expected back as the first offset of face channel 0.
    row[2] = FloatBits(0.25f);
    chr.AddEntry(3, "c0100.fac", WriteFaceData({{5, row}}, {}));
    WriteHostFile("model/chr/c0100.bnd", chr.Build());
    for (const char* part : {"hp0001", "bp0002"}) {
        CBinderWriter writer;
        writer.AddEntry(0, (std::string(part) + ".flver").c_str(), WriteFlver(MakeFlverCube({})));
        WriteHostFile(std::string("model/part/") + part + ".bnd", writer.Build());
    }
    CBinderWriter weapon;
    weapon.AddEntry(0, "wp0001.flver", WriteFlver(MakeFlverCube({})));
    WriteHostFile("model/weapon/wp0001.bnd", weapon.Build());

    // The character gets its parts and weapons through these services, so they have to be
    // installed before the first load.
    InstallGameModelServices();
    InstallAttachmentModels();
    CChrModelBinder* binder = g_chrModelManager->Acquire("host0:/model/chr/c0100.bnd", "c0100", false);
    CFlverModelResource* head = g_flverModelManager->Acquire("host0:/model/part/hp0001.bnd", "hp0001", false, false);
    CFlverModelResource* body = g_flverModelManager->Acquire("host0:/model/part/bp0002.bnd", "bp0002", false, false);
    CObjModelResource* wp = g_weaponModelManager->Acquire("host0:/model/weapon/wp0001.bnd", "wp0001", false);
    ASSERT_NE(binder, nullptr);
    ASSERT_NE(binder->GetModel(), nullptr);
    ASSERT_NE(binder->GetFace(), nullptr);
    ASSERT_NE(head, nullptr);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(wp, nullptr);
    // This lookup has no matching Release below. The texture is kept alive by the binder, which is
    // held until the end of the test.
    CTextureResource* variant = static_cast<CTextureResource*>(g_textureManager->Find("base_004_02"));
    ASSERT_NE(variant, nullptr);
    // Read before the character exists, because the binder that brought the texture already
    // counts.
    int16_t variantRefs = variant->GetRefCount();
    {
        // Lives in its own block, so that its destructor has run before the counts below are read.
        CCharacterModel character;
        CHeap* heap = GetHeap(kHeapGameResource);
        ASSERT_EQ(character.SetupFromResource(binder->GetModel(), heap), 1);
        // Head 1 and body 2 stand for "hp0001" and "bp0002", which the test has already loaded, so
        // the counts go up on those same entries.
        ASSERT_EQ(character.LoadHeadBody(1, 2, -1, -1, heap), 1);
        EXPECT_EQ(head->GetRefCount(), 3);  // ours, the part's model, the character's slot
        character.SetExpressionTable(binder->GetFace());
        character.SetExpression(5, 0);
        EXPECT_FLOAT_EQ(character.GetFaceInstance()->GetChannel(0).offset[0], 0.25f);
        // The expression has to reach the head part too, which has a face instance of its own.
        EXPECT_FLOAT_EQ(character.GetPart(0)->GetFaceInstance()->GetChannel(0).offset[0], 0.25f);
        EXPECT_EQ(character.ReplaceTextureByName("kenami", "base_004", 2), 1);
        // The swap takes exactly one reference to the new texture, and the character gives it back
        // when it is destroyed.
        EXPECT_EQ(variant->GetRefCount(), variantRefs + 1);
        // The call reports failure, yet the pattern number is remembered, as the next check shows.
        EXPECT_EQ(character.SetFurPattern(9), 0);  // no coat table loaded
        EXPECT_EQ(character.GetFurPattern(), 9);
        // The slot is enabled before the weapon goes in, and the attachment is then expected to be
        // visible.
        character.SetAttachmentEnabled(0, 1);
        character.AttachWeapon(1, heap, 0, 0);
        ASSERT_NE(character.GetAttachment(0), nullptr);
        EXPECT_TRUE(character.GetAttachment(0)->IsVisible());
        EXPECT_EQ(wp->GetRefCount(), 3);
        character.Update(1.0f / 30);
    }
    // Every count is back at its value from before the character, so the parts, the new texture,
    // the weapon and the face table were all let go.
    EXPECT_EQ(variant->GetRefCount(), variantRefs);
    EXPECT_EQ(head->GetRefCount(), 1);
    EXPECT_EQ(wp->GetRefCount(), 1);
    EXPECT_EQ(binder->GetFace()->GetRefCount(), 1);
    // Ids have four digits in the file names, so 10000 is the first one too large. It and -1 give
    // null.
    EXPECT_EQ(LoadHeadResource(10000, false), nullptr);
    EXPECT_EQ(LoadBodyResource(-1, false), nullptr);
    EXPECT_EQ(LoadWeaponResource(10000, true), nullptr);
    // Factory and services are removed in the reverse order of their installation, before the
    // managers behind them are destroyed in TearDown.
    SetAttachmentFactory(nullptr);
    RemoveGameModelServices();
    // Gives back the test's own references, the last ones, so that the heap is as full as before
    // when the fixture compares it.
    g_weaponModelManager->Release(wp);
    g_flverModelManager->Release(body);
    g_flverModelManager->Release(head);
    g_chrModelManager->Release(binder);
}

}  // namespace
