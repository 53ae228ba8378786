/*
 * Exercises the two sfx set managers, which turn numbered entries of a binder file into sets and
 * cache them by that number. A test writes a binder to the host folder, acquires it through the
 * file data manager, acquires sets from it, checks keys, null slots and reference counts, then
 * releases what it took. The fixture prepares the heaps, graphics allocators and resource managers
 * the sets depend on. It also compares the free size of the game resource heap before and after
 * the test body, so a reference that is not given back shows up as a failure in TearDown.
 */
#include "ResourceTestSupport.h"

#include "ani/AniWriter.h"
#include "binder/BinderWriter.h"
#include "flver/FlverSeeds.h"
#include "foundation/memory/RootHeap.h"
#include "graphics/FlverModel.h"
#include "graphics/GraphicsAllocators.h"
#include "graphics/MapPartModel.h"
#include "graphics/MaterialManager.h"
#include "graphics/Texture.h"
#include "image/ImageWriters.h"
#include "platform/display/GeMemory.h"
#include "resource/ChrAnimBinderManager.h"
#include "resource/FileDataManager.h"
#include "resource/FileDataResource.h"
#include "resource/FlverModelManager.h"
#include "resource/FlverModelResource.h"
#include "resource/SfxModelSetManager.h"
#include "resource/SfxTextureSetManager.h"
#include "resource/TextureManager.h"
#include "sfx/SfxResourceSets.h"

namespace {

// The four texels fill the 2 by 2 picture. A failed write is reported with EXPECT, since a
// function that returns a value cannot use ASSERT; the caller then goes on with whatever bytes
// came out.
std::vector<uint8_t> Gim()
{
    image::GimPicture picture;
    picture.picture.width = picture.picture.height = 2;
    picture.picture.texels.assign(4, 0xFF00FF00u);
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_TRUE(image::WriteGim({picture}, &out, &error)) << error;
    return out;
}

// An inner model binder "smNNNN.bnd" holding "smNNNN.flver".
CBinderWriter ModelSet(int number)
{
    // Four digits with leading zeros are the form the set names use: 3 gives "sm0003.flver". The
    // buffer holds any int, as the longest takes 2 + 11 + 6 characters and the terminator, 20
    // bytes.
    char name[32];
    std::snprintf(name, sizeof name, "sm%04d.flver", number);
    CBinderWriter inner;
    inner.AddEntry(0, name, WriteFlver(MakeFlverCube({})));
    return inner;
}

class SfxSetsTest : public restest::ResourceTest
{
protected:
    void SetUp() override
    {
        // The block source must be in place before a root heap asks for its block, so it is set
        // ahead of the base SetUp.
        CRootHeap::SetBlockSource(
            [](uint32_t size) -> void* {
                // The static makes the arena allocation happen once per process. Later tests get
                // the same block again, which is why the matching free function does nothing. A
                // request above kRootBytes gets null instead of a block that is too small.
                static void* block = plat::GeMainArenaAlloc(kRootBytes, 64);
                return size <= kRootBytes ? block : nullptr;
            },
            [](void*) {});
        ResourceTest::SetUp();
        // Textures go to the game resource heap, the same heap whose free size is compared at the
        // end, so a leaked texture is noticed too.
        SetTextureHeapId(kHeapGameResource);
        SetGraphicsAllocators(GraphicsAllocTexture, GraphicsFree);
        SetGraphicsAllocator1(GraphicsAllocPreferDevice, GraphicsFree);
        CreateMaterialManager(kHeapGameResource);
        CFileDataManager::Create();
        CTextureManager::Create();
        CFlverModelManager::Create();
        CChrAnimBinderManager::Create();
        CSfxModelSetManager::Create();
        CSfxTextureSetManager::Create();
        for (CResourceManager* m : Managers())
            ASSERT_TRUE(m->AllocateBuckets());
        ASSERT_TRUE(g_sfxModelSetManager->AllocateBuckets());
        ASSERT_TRUE(g_sfxTextureSetManager->AllocateBuckets());
        // Noted after the managers exist and have their buckets, so that whatever those take from
        // this heap is part of the baseline and does not look like a leak.
        m_freeBefore = GetHeap(kHeapGameResource)->GetFreeSize();
    }

    void TearDown() override
    {
        // Checked before any bucket table is freed. The baseline was taken with the tables
        // allocated, so freeing them first could hide a leak or report a false one.
        EXPECT_EQ(GetHeap(kHeapGameResource)->GetFreeSize(), m_freeBefore) << "an entry outlived its release";
        g_sfxTextureSetManager->FreeBuckets();
        g_sfxModelSetManager->FreeBuckets();
        for (CResourceManager* m : Managers())
            m->FreeBuckets();
        // The managers go in the reverse order of their creation: the set managers first, the file
        // data manager last, because sets hold models, textures and files that belong to the
        // others.
        CSfxTextureSetManager::Destroy();
        CSfxModelSetManager::Destroy();
        CChrAnimBinderManager::Destroy();
        CFlverModelManager::Destroy();
        CTextureManager::Destroy();
        CFileDataManager::Destroy();
        DestroyMaterialManager();
        SetGraphicsAllocators(nullptr, nullptr);
        ResourceTest::TearDown();
    }

    // Reads the globals at the moment of the call, so it is of use only between the Create and
    // Destroy calls. The two set managers are not in the list; SetUp and TearDown handle their
    // buckets separately.
    std::vector<CResourceManager*> Managers()
    {
        return {g_fileDataManager, g_textureManager, g_flverModelManager, g_chrAnimBinderManager};
    }

    // Writes the binder below the host folder and acquires it by its "host0:" path. The result
    // carries one reference that the test must release itself.
    CFileDataResource* Binder(const char* name, const CBinderWriter& writer)
    {
        WriteHostFile(std::string("sfx/") + name, writer.Build());
        return g_fileDataManager->Acquire((std::string("host0:/sfx/") + name).c_str(), nullptr, false);
    }

    // 24 MiB, or 25165824 bytes.
    static constexpr uint32_t kRootBytes = 24u << 20;
    uint32_t m_freeBefore = 0;
};

// The result has one slot for an inner binder, in binder order, whether or not a set came of it.
// Here three inner binders give count 3: "other.bnd" has no number in its name, so slot 1 is null
// although a valid model lies inside, and "readme.txt" takes no slot at all.
TEST_F(SfxSetsTest, ModelSetsByNumberWithNullSlotsAndTheCache)
{
    CBinderWriter writer;
    writer.AddBinder(0, "sm0003.bnd", ModelSet(3));
    writer.AddBinder(1, "other.bnd", ModelSet(4));
    writer.AddBinder(2, "sm0010.bnd", ModelSet(10));
    writer.AddEntry(3, "readme.txt", std::vector<uint8_t>{1, 2, 3});
    CFileDataResource* binder = Binder("sfx_model_a.bnd", writer);
    ASSERT_NE(binder, nullptr);

    // Starts at -1 so that the 3 below can only have been written by the call.
    int32_t count = -1;
    CSfxModelSet** sets = g_sfxModelSetManager->AcquireAllFrom(binder, false, &count);
    ASSERT_NE(sets, nullptr);
    ASSERT_EQ(count, 3);
    ASSERT_NE(sets[0], nullptr);
    EXPECT_EQ(sets[0]->GetKey(), 3u);
    EXPECT_EQ(sets[1], nullptr);
    ASSERT_NE(sets[2], nullptr);
    EXPECT_EQ(sets[2]->GetKey(), 10u);
    ASSERT_NE(sets[0]->GetModel(), nullptr);
    EXPECT_NE(sets[0]->GetModel()->GetModel(), nullptr);
    // ModelSet packs a model and no motion file, so the set exists without animations.
    EXPECT_EQ(sets[0]->GetAnimations(), nullptr);
    EXPECT_NE(sets[0]->GetFile(), nullptr);

    // Set 3 from another binder is the cached one.
    CBinderWriter otherWriter;
    otherWriter.AddBinder(0, "sm0003.bnd", ModelSet(3));
    CFileDataResource* other = Binder("sfx_model_b.bnd", otherWriter);
    CSfxModelSet* again = g_sfxModelSetManager->Acquire(other, 3, false);
    EXPECT_EQ(again, sets[0]);
    // One reference came from AcquireAllFrom and one from Acquire, although the second call named
    // a different binder. The number alone decides which set is found.
    EXPECT_EQ(again->GetRefCount(), 2);
    // A number the binder lacks gives no set; so do a negative one and none.
    EXPECT_EQ(g_sfxModelSetManager->Acquire(other, 5, false), nullptr);
    EXPECT_EQ(g_sfxModelSetManager->Acquire(other, -1, false), nullptr);
    EXPECT_EQ(g_sfxModelSetManager->Acquire(nullptr, 3, false), nullptr);
    // With no binder the count is left as it was. The release loop below relies on it still being
    // 3.
    EXPECT_EQ(g_sfxModelSetManager->AcquireAllFrom(nullptr, false, &count), nullptr);
    EXPECT_EQ(count, 3);

    // This is the same object as sets[0]. The two references are given back separately, here and
    // in the loop.
    g_sfxModelSetManager->Release(again);
    for (int32_t i = 0; i < count; ++i) {
        if (sets[i] != nullptr)
            g_sfxModelSetManager->Release(sets[i]);
    }
    // The array belongs to the caller, apart from the sets it points to. It is freed last because
    // the loop above still reads the pointers from it.
    FreeToOwnerHeap(sets);
    g_fileDataManager->Release(other);
    g_fileDataManager->Release(binder);
}

// Looks sets up by number alone, without a binder. Set 6 holds a motion next to its model, set 7 a
// model only, and 8 was not loaded, so the two null results have different causes.
TEST_F(SfxSetsTest, EffectsFindTheMotionsOfASetThatHasThem)
{
    ani::Motion motion;
    std::string error;
    ASSERT_TRUE(ani::ParseSource("frames 10\nnode Root format 3\nkey 0 T 0 0 0 R 0 0 0\nkey 10 T 1 0 0 R 0 0 0\n",
                                 &motion, &error))
        << error;
    std::vector<uint8_t> ani;
    ASSERT_TRUE(ani::Write(motion, &ani, &error)) << error;
    CBinderWriter moving = ModelSet(6);
    moving.AddEntry(1, "a0000.ani", ani);
    CBinderWriter writer;
    writer.AddBinder(0, "sm0006.bnd", moving);
    writer.AddBinder(1, "sm0007.bnd", ModelSet(7));
    CFileDataResource* binder = Binder("sfx_model_c.bnd", writer);
    ASSERT_NE(binder, nullptr);
    int32_t count = 0;
    CSfxModelSet** sets = g_sfxModelSetManager->AcquireAllFrom(binder, false, &count);
    ASSERT_EQ(count, 2);
    // The lookups take no reference that has to be given back: the single release per set below
    // must be enough to bring the heap to its starting size.
    ASSERT_NE(FindSfxModelMotion(6), nullptr);
    EXPECT_EQ(FindSfxModelMotion(6), sets[0]->GetAnimations());
    EXPECT_EQ(FindSfxModelMotion(7), nullptr);  // a set without motions
    EXPECT_EQ(FindSfxModelMotion(8), nullptr);  // no set
    EXPECT_NE(FindSfxModel(7), nullptr);
    for (int32_t i = 0; i < count; ++i)
        g_sfxModelSetManager->Release(sets[i]);
    FreeToOwnerHeap(sets);
    g_fileDataManager->Release(binder);
}

// Two of the four entries become sets. "tex.gim" has no number and "s0002.txt" is no image name,
// and neither leaves a null slot, unlike an unnumbered inner binder in the model sets. The name
// decides, not the content: entry "s0007.gim" is undecodable but still gives set 7, with a texture
// whose image is null.
TEST_F(SfxSetsTest, TextureSetsSkipOtherNamesAndLetTheirFileGo)
{
    CBinderWriter writer;
    writer.AddEntry(0, "s0001.gim", Gim());
    writer.AddEntry(1, "tex.gim", Gim());
    writer.AddEntry(2, "s0002.txt", std::vector<uint8_t>{1});
    writer.AddEntry(3, "s0007.gim", std::vector<uint8_t>{1, 2, 3, 4});  // not decodable
    CFileDataResource* binder = Binder("sfx_texture_a.bnd", writer);
    ASSERT_NE(binder, nullptr);

    int32_t count = 0;
    CSfxTextureSet** sets = g_sfxTextureSetManager->AcquireAllFrom(binder, false, &count);
    ASSERT_NE(sets, nullptr);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(sets[0]->GetKey(), 1u);
    ASSERT_NE(sets[0]->GetTexture(), nullptr);
    EXPECT_EQ(sets[0]->GetTexture()->GetWidth(), 2u);
    EXPECT_EQ(sets[1]->GetKey(), 7u);
    EXPECT_EQ(sets[1]->GetTexture()->GetImage(), nullptr);
    // One reference is the test's own and one is held by each of the two sets.
    EXPECT_EQ(binder->GetRefCount(), 3);
    for (int32_t i = 0; i < count; ++i)
        EXPECT_TRUE(sets[i]->ReleaseFileIfFinished());
    // The first call gave the file reference back, so a second has nothing to release and says so
    // by returning false. Were it to release again, the count below would be 0 instead of 1.
    EXPECT_FALSE(sets[0]->ReleaseFileIfFinished());
    EXPECT_EQ(binder->GetRefCount(), 1);

    // The set stays cached after it has let its file go. Acquire adds a reference, which is
    // released at once so that one release per set in the loop still balances.
    EXPECT_EQ(g_sfxTextureSetManager->Acquire(binder, 1, false), sets[0]);
    g_sfxTextureSetManager->Release(sets[0]);
    for (int32_t i = 0; i < count; ++i)
        g_sfxTextureSetManager->Release(sets[i]);
    FreeToOwnerHeap(sets);
    // Here a missing binder sets the count to 0, from 2, while the model set manager leaves its
    // count alone.
    EXPECT_EQ(g_sfxTextureSetManager->AcquireAllFrom(nullptr, false, &count), nullptr);
    EXPECT_EQ(count, 0);
    g_fileDataManager->Release(binder);
}

// Follows the references through a texture replacement: the model takes one on the set when it
// replaces a texture and drops it on restore or on destruction.
TEST_F(SfxSetsTest, EffectModelTexturesComeFromTheTextureSetsAndGoBack)
{
    CBinderWriter sets;
    sets.AddEntry(0, "s0004.gim", Gim());
    CFileDataResource* binder = Binder("sfx_texture_b.bnd", sets);
    ASSERT_NE(binder, nullptr);
    CSfxTextureSet* set = g_sfxTextureSetManager->Acquire(binder, 4, false);
    ASSERT_NE(set, nullptr);

    CBinderWriter models;
    FlverCubeOptions options;
    // The model's texture is later looked up as "sm0001", which is this path without its folders
    // and extension.
    options.texture = "N:\\sfx\\tex\\sm0001.tga";
    models.AddEntry(0, "sm0001.flver", WriteFlver(MakeFlverCube(options)));
    CFileDataResource* file = Binder("sm0001.bnd", models);
    ASSERT_NE(file, nullptr);
    CFlverModelResource* resource = g_flverModelManager->AcquireFrom(file, "sm0001", false, false);
    ASSERT_NE(resource, nullptr);
    {
        // The inner scope ends the model's life before the counts are checked, so that its
        // destructor is tested as well.
        CMapPartModel model;
        ASSERT_EQ(model.SetupFromResource(resource, GetHeap(kHeapGameResource)), 1);
        // One reference for the test and one for the model.
        EXPECT_EQ(resource->GetRefCount(), 2);
        // No set 5 is loaded, so nothing is replaced and the result is 0.
        EXPECT_EQ(model.ReplaceTextureFromList("sm0001", 5), 0);
        ASSERT_EQ(model.ReplaceTextureFromList("sm0001", 4), 1);
        EXPECT_EQ(set->GetRefCount(), 2);
        // The model's texture slot points at the set's own image, not at a copy. The reference
        // taken on the set is what keeps that image alive.
        EXPECT_EQ(model.GetModel()->GetTextures().Get(0)->GetImage(), set->GetTexture()->GetImage());
        model.RestoreReplacedTextures();
        EXPECT_EQ(set->GetRefCount(), 1);
        // Replaced once more and left that way, so that the destructor has a reference to give
        // back without RestoreReplacedTextures.
        ASSERT_EQ(model.ReplaceTextureFromList("sm0001", 4), 1);
    }
    // The model gave every reference back, replaced or not.
    EXPECT_EQ(set->GetRefCount(), 1);
    EXPECT_EQ(resource->GetRefCount(), 1);
    g_flverModelManager->Release(resource);
    g_sfxTextureSetManager->Release(set);
    g_fileDataManager->Release(file);
    g_fileDataManager->Release(binder);
}

}  // namespace
