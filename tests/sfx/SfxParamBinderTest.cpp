/*
 * Writes effect files from source text, some damaged on purpose, and feeds them to the parameter
 * binder from an archive, from single files and from memory. The tests check which effects it
 * keeps, that a refused one is reported and cannot be spawned, and that a running effect keeps its
 * parameters. The player looks effects up through a plain pointer to the binder, so the binder has
 * to outlive it. The last test loads a resource directly, without binder or player.
 */
#include "resource/ResourceTestSupport.h"

#include "binder/BinderWriter.h"
#include "resource/FileDataManager.h"
#include "resource/KeyedDataResource.h"
#include "sfx/SfxInstance.h"
#include "sfx/SfxParamBinder.h"
#include "sfx/SfxParamFixup.h"
#include "sfx/SfxPlayer.h"
#include "sfx/SfxWriter.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Has exactly the records 0 and 1, so index 1 is the last valid one. Damage lines are appended to
// it, hence the closing line break.
const char kGood[] = "record root\nrecord sprite\n";

// Reports a failure with EXPECT because gtest's ASSERT macros need a function that returns void;
// the caller then gets the empty bytes.
std::vector<uint8_t> Write(const std::string& source)
{
    std::string error;
    std::vector<uint8_t> bytes = sfx::WriteSource(source, &error);
    EXPECT_FALSE(bytes.empty()) << error;
    return bytes;
}

class SfxParamBinderTest : public restest::ResourceTest
{
protected:
    // The file data manager and its buckets come first, since the binder's archives and files are
    // found through them.
    void SetUp() override
    {
        ResourceTest::SetUp();
        CFileDataManager::Create();
        ASSERT_TRUE(g_fileDataManager->AllocateBuckets());
        m_binder = std::make_unique<CSfxParamBinder>();
        m_binder->Reset();
        ASSERT_NE(g_sfxParamManager, nullptr);
        m_player = std::make_unique<CSfxPlayer>();
        m_player->OpenTable();
        m_player->SetBinder(m_binder.get());
    }

    // Undoes the set-up in reverse: the player drops its instances while the binder still stands,
    // and the binder goes while the file cache still does.
    void TearDown() override
    {
        m_player.reset();
        m_binder.reset();
        g_fileDataManager->FreeBuckets();
        CFileDataManager::Destroy();
        ResourceTest::TearDown();
    }

    SfxHandle Spawn(int32_t id)
    {
        const Vector4 position{0, 0, 0, 1}, rotation{0, 0, 0, 1};
        // The record points at two locals, so it is good only for the length of this call.
        return m_player->Spawn(id, SfxSpawnRecord{&position, &rotation, 1.0f, -1, 0});
    }

    std::unique_ptr<CSfxParamBinder> m_binder;
    std::unique_ptr<CSfxPlayer> m_player;
};

// One bad effect: the id gives the file its name, the text labels the trace, and the source is one
// that can be written but must not load.
struct Refusal
{
    int32_t id;
    const char* what;
    std::string source;
};

// Called once to build the archive and once to check it, so it must give the same list each time.
// The ids keep clear of 3 and 12, which the good entries use. In the last case record 1 has child
// 2, and record 2 gives its own index as 1: following the links would make record 1 again without
// end.
std::vector<Refusal> Refusals()
{
    return {
        {100, "no records", "record root\ndamage count 0\n"},
        {101, "193 records", "record root\ndamage count 193\n"},
        {102, "a record offset past the file", std::string(kGood) + "damage offset 1 0\n"},
        {103, "a record whose kind's size runs past the file", std::string(kGood) + "damage offset 1 -40\n"},
        {104, "a version other than its kind's", "record root\nrecord sprite version=6\n"},
        {105, "a type code no kind has", "record root\nrecord sprite type=7\n"},
        {106, "a first record that is no root", "record sprite\n"},
        {107, "a track of no keys", std::string(kGood) + "damage keys 1 alpha 0\n"},
        {108, "a track's values past the file", std::string(kGood) + "damage values 1 width\n"},
        {109, "a track's keys past the file", std::string(kGood) + "damage keys 1 width 70000\n"},
        {112, "a sibling chain back to itself", std::string(kGood) + "damage cycle 1\n"},
        {113, "children that make their parent again", "record root\nrecord sprite child=2\nrecord sprite index=1\n"},
    };
}

TEST_F(SfxParamBinderTest, TheBinderLoadsEffectFilesAndRefusesBadOnesByName)
{
    CBinderWriter writer;
    const std::vector<uint8_t> good = Write(kGood);
    uint16_t entry = 0;
    writer.AddEntry(entry++, "sfx0003.bin", good);
    // Leading zeros do not count: 0003 and 3 are both effect 3.
    writer.AddEntry(entry++, "sfx3.bin", good);  // the same effect again
    writer.AddEntry(entry++, "sfx12.bin", good);
    // This name and the next would give id 1 if the prefix or the extension were not checked; the
    // search for effect 1 below shows that neither is taken.
    writer.AddEntry(entry++, "fx0001.bin", good);
    writer.AddEntry(entry++, "sfx0001.dat", good);
    writer.AddEntry(entry++, "readme.txt", good);
    for (const Refusal& r : Refusals()) {
        char name[32];
        std::snprintf(name, sizeof name, "sfx%04d.bin", int(r.id));
        writer.AddEntry(entry++, name, Write(r.source));
    }
    WriteHostFile("sfx/params.bnd", writer.Build());

    // The capture encloses the load alone, so the text searched below holds nothing from the
    // spawns.
    testing::internal::CaptureStderr();
    // Bad entries are left out one by one; they do not make the whole load fail.
    ASSERT_TRUE(m_binder->Load("host0:/sfx/params.bnd"));
    const std::string said = testing::internal::GetCapturedStderr();

    // Entries are counted, not distinct effects: two names for effect 3 and one for 12 make 3, and
    // the first two share one resource with two references.
    EXPECT_EQ(m_binder->GetCount(), 3);
    const CSfxParamResource* three = m_binder->FindEffect(3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->GetRefCount(), 2);
    EXPECT_EQ(m_binder->GetEntry(0), three);
    EXPECT_EQ(m_binder->GetEntry(1), three);
    EXPECT_NE(m_binder->FindEffect(12), nullptr);
    EXPECT_EQ(m_binder->FindEffect(1), nullptr);
    EXPECT_TRUE(m_binder->GetRecord(12, 1).IsValid());
    EXPECT_FALSE(m_binder->GetRecord(12, 2).IsValid());
    EXPECT_FALSE(m_binder->GetRecord(12, -1).IsValid());
    EXPECT_NE(Spawn(12), kSfxHandleEmpty);
    for (const Refusal& r : Refusals()) {
        SCOPED_TRACE(r.what);
        char name[32];
        // Must format the name as it was done for the archive, since the captured text is searched
        // for it.
        std::snprintf(name, sizeof name, "sfx%04d.bin", int(r.id));
        EXPECT_EQ(m_binder->FindEffect(r.id), nullptr);
        EXPECT_EQ(Spawn(r.id), kSfxHandleEmpty);
        const size_t first = said.find(name);
        ASSERT_NE(first, std::string::npos) << said;
        // Searching on from one past the first hit finds a second mention, so each refused file is
        // named exactly once.
        EXPECT_EQ(said.find(name, first + 1), std::string::npos) << said;
    }
    // The instance of effect 12 is still live and goes before the binder releases its parameters.
    m_player->KillAll();

    // Nothing is left once the binder lets go.
    m_binder->ReleaseAll();
    EXPECT_EQ(m_binder->GetCount(), 0);
    // Releasing takes down the parameter manager as well, which the set-up found in place.
    EXPECT_EQ(g_sfxParamManager, nullptr);
    EXPECT_EQ(g_fileDataManager->Find("params.bnd"), nullptr);
}

TEST_F(SfxParamBinderTest, AFileIsAddedByTheIdOfItsName)
{
    WriteHostFile("sfx/sfx0044.bin", Write(kGood));
    WriteHostFile("sfx/effect.bin", Write(kGood));
    EXPECT_TRUE(m_binder->AddFile("host0:/sfx/sfx0044.bin"));
    // This name holds no id, so the file is refused although its content is good.
    EXPECT_FALSE(m_binder->AddFile("host0:/sfx/effect.bin"));
    EXPECT_FALSE(m_binder->AddFile("host0:/sfx/sfx0045.bin"));  // not there
    EXPECT_NE(m_binder->FindEffect(44), nullptr);
    EXPECT_EQ(m_binder->GetCount(), 1);
    // The copy is the cache's own: it lives on when the bytes go.
    std::vector<uint8_t> bytes = Write(kGood);
    ASSERT_TRUE(m_binder->AddImage(45, bytes.data(), uint32_t(bytes.size())));
    // Keeps the size and so the same buffer: a resource that still pointed here would read 0xEE
    // instead of version 7.
    bytes.assign(bytes.size(), 0xEE);
    EXPECT_TRUE(m_binder->GetRecord(45, 1).IsValid());
    EXPECT_EQ(m_binder->GetRecord(45, 1).GetVersion(), 7);
    EXPECT_FALSE(m_binder->AddImage(10000, bytes.data(), uint32_t(bytes.size())));
    // An effect held is not replaced under its running effects.
    const std::vector<uint8_t> other = Write("record root\nrecord sprite version=7 life=9\n");
    const SfxHandle running = Spawn(45);
    EXPECT_FALSE(m_binder->AddImage(45, other.data(), uint32_t(other.size())));
    // The other image has life 9, so -1 proves that the first one is still in place.
    EXPECT_EQ(m_binder->GetRecord(45, 1).GetLife(), -1);
    EXPECT_TRUE(m_player->IsAlive(running));
    // Effects 44 and 45; the refused images add nothing.
    EXPECT_EQ(m_binder->GetCount(), 2);
}

TEST_F(SfxParamBinderTest, AnEffectOfTheRootAloneEndsAndIsDeleted)
{
    const std::vector<uint8_t> root = Write("record root\n");
    ASSERT_TRUE(m_binder->AddImage(7, root.data(), uint32_t(root.size())));
    const SfxHandle handle = Spawn(7);
    ASSERT_NE(handle, kSfxHandleEmpty);
    // Read across several updates, so each use comes after a check that the handle is still alive.
    // The third update deletes the instance and the pointer with it.
    CSfxInstance* instance = m_player->Find(handle);
    EXPECT_EQ(instance->GetFirstChild(), nullptr);
    EXPECT_EQ(instance->GetReferenceCount(), 0);
    m_player->Update(1.0f);  // nothing left: asks for its stop
    ASSERT_TRUE(m_player->IsAlive(handle));
    EXPECT_EQ(instance->GetFlags() & CSfxInstance::kFlagStop, CSfxInstance::kFlagStop);
    EXPECT_EQ(instance->GetState(), CSfxElement::kStateRunning);
    m_player->Update(1.0f);  // ends
    ASSERT_TRUE(m_player->IsAlive(handle));
    EXPECT_EQ(instance->GetState(), CSfxElement::kStateEnded);
    m_player->Update(1.0f);  // deleted
    EXPECT_FALSE(m_player->IsAlive(handle));
}

// Links that name no record inside the table give none when followed, so the
// file loads: the root's unused first child, a parent, own index, first child
// or next sibling past the records or below -1.
TEST_F(SfxParamBinderTest, LinksPastTheRecordsLoadAndGiveNone)
{
    const std::vector<uint8_t> bytes = Write("record root child=40\n"
                                             "record sprite parent=9 next=2\n"
                                             "record coneemitter index=-2 child=77 next=300\n");
    // A failure prints the loader's own reason.
    ASSERT_TRUE(m_binder->AddImage(8, bytes.data(), uint32_t(bytes.size()))) << SfxParamFixupError();
    // The table holds records 0 to 2, so the root's child link of 40 leads nowhere.
    EXPECT_FALSE(m_binder->GetRecord(8, 40).IsValid());
    const SfxHandle handle = Spawn(8);
    ASSERT_NE(handle, kSfxHandleEmpty);
    // Record 1 makes its sprite; record 2's own index names none.
    const CSfxInstance* instance = m_player->Find(handle);
    ASSERT_NE(instance->GetFirstChild(), nullptr);
    EXPECT_EQ(instance->GetFirstChild()->GetNextSibling(), nullptr);
    // An effect of the root alone is gone after three updates; being alive after four shows that
    // the sprite keeps this one running.
    for (int i = 0; i < 4; ++i)
        m_player->Update(1.0f);
    EXPECT_TRUE(m_player->IsAlive(handle));
    m_player->KillAll();
}

TEST(SfxParamResourceTest, NoFileIsTakenWithoutTheEffectsCheck)
{
    std::string error;
    // The same good source the other tests load, so the refusal comes from the hook being null.
    const std::vector<uint8_t> bytes = sfx::WriteSource(kGood, &error);
    SetSfxParamPrepareHook(nullptr);
    CSfxParamResource resource;
    EXPECT_FALSE(resource.Load(bytes.data(), uint32_t(bytes.size()), nullptr, false));
}

}  // namespace
