/*
 * Checks the bank of numbered message slots, from the path that belongs to a slot to the texts it
 * serves. An ordinary file is parsed when loaded and readable at once. A pinned talk file stays
 * packed in its table; Resume inflates it into a shared resource cache on a small heap, and after
 * Suspend the copy may be evicted. The tests size that heap so that two inflated files cannot
 * coexist, which makes eviction happen on demand. The fixture also checks that the game-resource
 * heap gets back all its memory.
 */
#include "resource/MessageBank.h"

#include "ResourceTestSupport.h"
#include "fmg/FmgWriter.h"
#include "resource/FileDataManager.h"
#include "resource/FileDataResource.h"
#include "resource/MessageTable.h"

#include <cstring>

namespace {

// A group is a first id followed by its texts, so {0, {text, "short"}} makes messages 0 and 1. The
// helper uses EXPECT because the fatal ASSERT macros cannot be used in a function that returns a
// value.
std::vector<uint8_t> Fmg(const std::vector<fmg::Group>& groups, bool compress = false)
{
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_TRUE(fmg::WriteGroups(groups, &image, &error)) << error;
    if (!compress)
        return image;
    std::vector<uint8_t> packed;
    EXPECT_TRUE(fmg::Compress(image, &packed));
    return packed;
}

class MessageBankTest : public restest::ResourceTest
{
protected:
    // Room for one inflated talk file of kLongText bytes, not two.
    uint32_t ConversationHeapSize() const override { return 48u << 10; }
    // Two such texts need 60000 bytes and the heap has 48 * 1024 = 49152, so one inflated file
    // fits and a second does not.
    static constexpr size_t kLongText = 30000;

    void SetUp() override
    {
        ResourceTest::SetUp();
        m_heap = GetHeap(kHeapGameResource);
        // Measured before the bank is made, so the bank's own memory is part of the check in
        // TearDown.
        m_freeBefore = m_heap->GetFreeSize();
        CMessageBank::Create();
        m_bank = GetMessageBank();
        ASSERT_NE(m_bank, nullptr);
    }

    void TearDown() override
    {
        CMessageBank::Destroy();
        EXPECT_EQ(GetMessageBank(), nullptr);
        EXPECT_EQ(m_heap->GetFreeSize(), m_freeBefore);  // every table and buffer given back
        ResourceTest::TearDown();
    }

    // A talk file whose message 0 is a long text starting with first.
    void WriteTalkFile(int32_t talkId, char first)
    {
        std::string text(kLongText, 'x');
        // The first letter marks which file a text came from; the rest is the same filler in all
        // of them.
        text[0] = first;
        char name[32];
        std::snprintf(name, sizeof(name), "msg/tc%03d.zipfmg", talkId);
        WriteHostFile(name, Fmg({{0, {text, "short"}}}, true));
    }

    bool LoadTalk(int32_t talkId)
    {
        char path[48];
        std::snprintf(path, sizeof(path), "host0:/msg/tc%03d.zipfmg", talkId);
        // The final true makes the table pinned, so a successful load does not yet mean that texts
        // can be read.
        return m_bank->Load(m_heap, TalkFileToMessageSlot(talkId), path, true, true);
    }

    // The slot must be loaded, since its table is used without a null check. The result is null
    // when the table holds no inflated copy.
    const CResourceCacheEntry* CopyOf(int32_t slot) const { return m_bank->GetTable(slot)->GetCachedCopy(); }

    CHeap* m_heap = nullptr;
    uint32_t m_freeBefore = 0;
    CMessageBank* m_bank = nullptr;
};

TEST_F(MessageBankTest, ALoadedSlotServesItsTextsAndAFilledSlotRefusesAnother)
{
    WriteHostFile("msg/ShockContents.fmg", Fmg({{1, {"first copy"}}}));
    WriteHostFile("msg/Other.fmg", Fmg({{1, {"second copy"}}}));
    WriteHostFile("msg/Broken.fmg", {1, 2, 3});

    EXPECT_FALSE(m_bank->IsLoaded(14));
    // An unfilled slot reports -1, not 0, so a count of zero stays free for a readable table
    // without messages.
    EXPECT_EQ(m_bank->GetMessageCount(14), -1);
    EXPECT_EQ(m_bank->GetMessage(14, 1), nullptr);
    ASSERT_TRUE(m_bank->Load(m_heap, 14, "host0:/msg/ShockContents.fmg", false, false));
    // A filled slot keeps its first file even when the second one is good; it has to be unloaded
    // before it can take another.
    EXPECT_FALSE(m_bank->Load(m_heap, 14, "host0:/msg/Other.fmg", false, false));
    EXPECT_STREQ(m_bank->GetMessage(14, 1), "first copy");
    EXPECT_EQ(m_bank->GetMessage(14, -1), nullptr);
    EXPECT_TRUE(m_bank->HasMessage(14, 1));
    EXPECT_FALSE(m_bank->HasMessage(14, 2));
    EXPECT_EQ(m_bank->GetMessageCount(14), 1);
    int32_t id = 0;
    // Counts by position, not by id: position 0 is the message with id 1, because the group starts
    // at 1.
    EXPECT_STREQ(m_bank->GetNthMessage(14, 0, &id), "first copy");
    EXPECT_EQ(id, 1);

    // Failed loads leave their slot empty.
    EXPECT_FALSE(m_bank->Load(m_heap, 15, "host0:/msg/Missing.fmg", false, false));
    EXPECT_FALSE(m_bank->Load(m_heap, 15, "host0:/msg/Broken.fmg", false, false));
    // The path is good here, so the refusal comes from the null heap alone.
    EXPECT_FALSE(m_bank->Load(nullptr, 15, "host0:/msg/Other.fmg", false, false));
    EXPECT_FALSE(m_bank->IsLoaded(15));

    // Slot numbers outside the bank are refused, not indexed.
    EXPECT_FALSE(m_bank->IsLoaded(328));
    EXPECT_FALSE(m_bank->IsLoaded(-1));
    EXPECT_FALSE(m_bank->Load(m_heap, 328, "host0:/msg/Other.fmg", false, false));
    EXPECT_EQ(m_bank->GetMessage(328, 1), nullptr);

    m_bank->Unload(14);
    // Unloading an empty slot does nothing, so callers need not track whether it was filled.
    m_bank->Unload(14);
    EXPECT_FALSE(m_bank->IsLoaded(14));
    ASSERT_TRUE(m_bank->Load(m_heap, 14, "host0:/msg/Other.fmg", false, false));
    EXPECT_STREQ(m_bank->GetMessage(14, 1), "second copy");
}

TEST_F(MessageBankTest, APinnedTalkFileHasTextsOnlyBetweenResumeAndSuspend)
{
    WriteTalkFile(700, 'A');
    ASSERT_TRUE(LoadTalk(700));
    const int32_t slot = 124;
    EXPECT_TRUE(m_bank->GetTable(slot)->IsPinned());
    EXPECT_EQ(m_bank->GetMessage(slot, 1), nullptr);  // before the first Resume
    EXPECT_EQ(m_bank->GetMessageCount(slot), -1);
    // The slot counts as filled although it has no texts yet, so a second load is refused.
    EXPECT_FALSE(LoadTalk(700));

    m_bank->Resume(slot);
    ASSERT_STREQ(m_bank->GetMessage(slot, 1), "short");
    EXPECT_EQ(std::strlen(m_bank->GetMessage(slot, 0)), kLongText);
    ASSERT_NE(CopyOf(slot), nullptr);
    EXPECT_EQ(CopyOf(slot)->GetDataHeap(), GetHeap(kHeapConversationUnpack));
    EXPECT_EQ(CopyOf(slot)->GetRefCount(), 2);  // the cache's and this table's

    // Resumes nest inside the table, which takes one reference on the cached copy however often it
    // is resumed. The first Suspend therefore leaves the count at 2, and only the second brings it
    // down to 1.
    m_bank->Resume(slot);
    m_bank->Suspend(slot);
    EXPECT_STREQ(m_bank->GetMessage(slot, 1), "short");
    EXPECT_EQ(CopyOf(slot)->GetRefCount(), 2);
    m_bank->Suspend(slot);  // evictable now, still readable
    EXPECT_STREQ(m_bank->GetMessage(slot, 1), "short");
    EXPECT_EQ(CopyOf(slot)->GetRefCount(), 1);

    // A Suspend with no Resume left must not give back the cache's reference.
    m_bank->Suspend(slot);
    // The surplus call makes the table let go of its copy, so no text is served, while the cache
    // keeps the entry with its own single reference.
    EXPECT_EQ(m_bank->GetMessage(slot, 1), nullptr);
    ASSERT_EQ(GetResourceCache()->GetEntryCount(), 1u);
    EXPECT_EQ(GetResourceCache()->GetEntry(0)->GetRefCount(), 1);
    m_bank->Resume(slot);  // found in the cache again
    EXPECT_STREQ(m_bank->GetMessage(slot, 1), "short");
    // Still one entry: the copy was found again, not inflated a second time beside the first.
    EXPECT_EQ(GetResourceCache()->GetEntryCount(), 1u);

    // Unload removes the entry although a reference is still held.
    m_bank->Unload(slot);
    EXPECT_EQ(GetResourceCache()->GetEntryCount(), 0u);
    EXPECT_FALSE(m_bank->IsLoaded(slot));
    m_bank->Resume(400);  // outside the bank: nothing
}

TEST_F(MessageBankTest, AnEvictedCopyIsInflatedAgainAtTheNextResume)
{
    WriteTalkFile(700, 'A');
    WriteTalkFile(899, 'B');
    ASSERT_TRUE(LoadTalk(700));
    ASSERT_TRUE(LoadTalk(899));
    const int32_t a = 124;
    // Talk file 899 maps to slot 124 + (899 - 700) = 323.
    const int32_t b = 323;

    m_bank->Resume(a);
    ASSERT_NE(m_bank->GetMessage(a, 0), nullptr);
    m_bank->Suspend(a);
    m_bank->Resume(b);  // needs A's room: A is evicted and told
    ASSERT_NE(m_bank->GetMessage(b, 0), nullptr);
    EXPECT_EQ(m_bank->GetMessage(b, 0)[0], 'B');
    // The evicted table must have dropped its pointer; otherwise this call would read memory that
    // now belongs to B.
    EXPECT_EQ(m_bank->GetMessage(a, 0), nullptr);
    EXPECT_EQ(CopyOf(a), nullptr);

    // B is in use, so A cannot be inflated and stays without text.
    m_bank->Resume(a);
    EXPECT_EQ(m_bank->GetMessage(a, 0), nullptr);
    // The Resume that found no room is still paired with a Suspend, as callers cannot tell from
    // the call itself that it failed.
    m_bank->Suspend(a);

    // With its last user gone B may be evicted, so the next Resume of A finds room and the roles
    // are reversed.
    m_bank->Suspend(b);
    m_bank->Resume(a);
    ASSERT_NE(m_bank->GetMessage(a, 0), nullptr);
    EXPECT_EQ(m_bank->GetMessage(a, 0)[0], 'A');
    EXPECT_EQ(m_bank->GetMessage(b, 0), nullptr);
    m_bank->Suspend(a);
}

TEST_F(MessageBankTest, ACopyHeldThroughACacheClearIsFreedByItsLastSuspend)
{
    WriteTalkFile(750, 'C');
    ASSERT_TRUE(LoadTalk(750));
    const int32_t slot = TalkFileToMessageSlot(750);
    CHeap* conversation = GetHeap(kHeapConversationUnpack);
    // Taken before the first Resume, when no inflated copy exists, so a return to this value
    // proves that the copy was freed.
    const uint32_t free = conversation->GetFreeSize();

    m_bank->Resume(slot);
    // Clearing unlists the entry but must not free it, because the table's reference still stands
    // and its texts are being read.
    GetResourceCache()->Clear();  // the scene ends while the talk still reads
    EXPECT_EQ(GetResourceCache()->GetEntryCount(), 0u);
    EXPECT_STREQ(m_bank->GetMessage(slot, 1), "short");
    // With the cache's reference gone, this gives up the last one. The copy is freed here, and
    // unlike after an ordinary Suspend the texts cannot be read any more.
    m_bank->Suspend(slot);
    EXPECT_EQ(m_bank->GetMessage(slot, 1), nullptr);
    EXPECT_EQ(conversation->GetFreeSize(), free);

    m_bank->Resume(slot);
    GetResourceCache()->Clear();
    m_bank->Unload(slot);  // held and unlisted: freed with the table
    EXPECT_EQ(conversation->GetFreeSize(), free);
}

TEST_F(MessageBankTest, AMalformedPinnedFileNeverServesTexts)
{
    // Built well formed, then damaged before packing, so that it inflates correctly and fails only
    // when its contents are parsed.
    std::vector<uint8_t> bad = Fmg({{0, {"text"}}});
    bad[12] = 0x7F;  // group count far past the end
    std::vector<uint8_t> packed;
    ASSERT_TRUE(fmg::Compress(bad, &packed));
    WriteHostFile("msg/tc800.zipfmg", packed);
    // Starts like a zlib stream but cannot be inflated, so it fails one stage earlier than the
    // file above.
    WriteHostFile("msg/tc801.zipfmg", {0x78, 0x9C, 1, 2, 3});
    // Loading a pinned file succeeds even when its contents are bad, since they are not examined
    // until Resume. An unpinned file with bad contents fails in Load itself.
    ASSERT_TRUE(m_bank->Load(m_heap, TalkFileToMessageSlot(800), "host0:/msg/tc800.zipfmg", false, true));
    ASSERT_TRUE(m_bank->Load(m_heap, TalkFileToMessageSlot(801), "host0:/msg/tc801.zipfmg", false, true));
    m_bank->Resume(TalkFileToMessageSlot(800));
    m_bank->Resume(TalkFileToMessageSlot(801));
    EXPECT_EQ(m_bank->GetMessageCount(TalkFileToMessageSlot(800)), -1);
    EXPECT_EQ(m_bank->GetMessageCount(TalkFileToMessageSlot(801)), -1);
    // Neither failed Resume may leave an entry behind in the cache.
    EXPECT_EQ(GetResourceCache()->GetEntryCount(), 0u);
}

TEST_F(MessageBankTest, TheBannedWordFileIsAttachedFromAWholeFileResource)
{
    WriteHostFile("msg/Forbidword.fmg", Fmg({{0, {"\x82\xA0\x82\xA2", "word"}}}));
    // The fixture makes no file manager, so this test creates its own and has to destroy it before
    // TearDown measures the heap.
    CFileDataManager::Create();
    ASSERT_TRUE(g_fileDataManager->AllocateBuckets());
    CFileDataResource* file = g_fileDataManager->Acquire("host0:/msg/Forbidword.fmg", nullptr, false);
    ASSERT_NE(file, nullptr);

    const int32_t slot = CMessageBank::kForbiddenWordSlot;
    EXPECT_EQ(slot, 327);
    // The table reads the texts straight from the resource's memory, so the file must stay
    // acquired until the slot is unloaded.
    ASSERT_TRUE(m_bank->Attach(m_heap, slot, file->GetData(), static_cast<uint32_t>(file->GetSize())));
    EXPECT_FALSE(m_bank->Attach(m_heap, slot, file->GetData(), static_cast<uint32_t>(file->GetSize())));
    // Slot 326 is free, so it is the null data that gets this refused, whatever size is given.
    EXPECT_FALSE(m_bank->Attach(m_heap, 326, nullptr, 10));
    EXPECT_STREQ(m_bank->GetMessage(slot, 0), "\x82\xA0\x82\xA2");
    EXPECT_STREQ(m_bank->GetMessage(slot, 1), "word");
    EXPECT_EQ(m_bank->GetMessageCount(slot), 2);
    m_bank->Unload(slot);  // the memory stays the resource's

    // A result of 1 shows that the file's own reference was the last one: attaching the memory to
    // the bank took none.
    EXPECT_EQ(g_fileDataManager->Release(file), 1);
    g_fileDataManager->FreeBuckets();
    CFileDataManager::Destroy();
}

// The sample disc's resident files, built from their sources as the disc
// build does, load into the slots the boot sequence gives them.
TEST_F(MessageBankTest, TheSampleDiscsResidentFilesLoad)
{
    const int32_t slots[] = {0, 2, 3, 4, 5, 6, 7, 18, 19, 327};
    for (int32_t slot : slots) {
        CString64 path;
        ASSERT_TRUE(GetMessageSlotPath(slot, path, nullptr));
        // Skips the prefix "game:/msg/": for slot 0, "game:/msg/MenuTitle.fmg" gives the name
        // "MenuTitle.fmg" and the stem "MenuTitle", which selects the text source to build.
        const std::string name = path.Data() + std::strlen("game:/msg/");
        const std::string stem = name.substr(0, name.rfind('.'));
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(fmg::BuildFromSourceFile(std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/msg/" + stem + ".txt",
                                             false, &image, &error))
            << error;
        WriteHostFile("msg/" + name, image);
        // The slots stay filled through the loop, so the files also have to fit in the heap
        // together; the fixture frees them with the bank.
        ASSERT_TRUE(m_bank->Load(m_heap, slot, ("host0:/msg/" + name).c_str(), false, false)) << name;
        EXPECT_GT(m_bank->GetMessageCount(slot), 0) << name;
        EXPECT_NE(m_bank->GetMessage(slot, 0), nullptr) << name;
    }
    EXPECT_STREQ(m_bank->GetMessage(4, 1), "\x82\xC9\x82\xDA\x82\xB5");  // "にぼし"
}

struct SlotPathCase
{
    int32_t slot;
    const char* path;  // null: never filled
    bool pinned;
};

class MessageSlotPathTest : public ::testing::TestWithParam<SlotPathCase>
{};

TEST_P(MessageSlotPathTest, EachSlotHasItsFile)
{
    CString64 path;
    // Starts true so that the function has to write false itself, also for a slot without a file,
    // where the path must come back empty.
    bool pinned = true;
    const SlotPathCase& c = GetParam();
    EXPECT_EQ(GetMessageSlotPath(c.slot, path, &pinned), c.path != nullptr);
    EXPECT_STREQ(path.Data(), c.path != nullptr ? c.path : "");
    EXPECT_EQ(pinned, c.pinned);
}

// The cases sit at the edges of the ranges: 124 and 323 are the first and last pinned talk slots,
// 324 has no file, and 326 and 327 are unpinned files. Slot 328 is outside the bank and is treated
// like one that is not filled.
INSTANTIATE_TEST_SUITE_P(
    Slots, MessageSlotPathTest,
    ::testing::Values(SlotPathCase{0, "game:/msg/MenuTitle.fmg", false},
                      SlotPathCase{7, "game:/msg/TutorialBreif.fmg", false}, SlotPathCase{9, nullptr, false},
                      SlotPathCase{19, "game:/msg/VlgTutorialBreif.fmg", false}, SlotPathCase{101, nullptr, false},
                      SlotPathCase{110, "game:/msg/StaffRoll.fmg", false},
                      SlotPathCase{116, "game:/msg/tc100.fmg", false}, SlotPathCase{123, "game:/msg/tc550.fmg", false},
                      SlotPathCase{124, "game:/msg/tc700.zipfmg", true},
                      SlotPathCase{323, "game:/msg/tc899.zipfmg", true}, SlotPathCase{324, nullptr, false},
                      SlotPathCase{326, "game:/msg/tc950.fmg", false},
                      SlotPathCase{327, "game:/msg/Forbidword.fmg", false}, SlotPathCase{328, nullptr, false}));

// Inside the range the slot is the talk id minus 576, so 700 gives 124 and 899 gives 323; one step
// outside at either end gives -1.
TEST(MessageTalkSlotTest, TalkIdsMapToSlots124To323)
{
    EXPECT_EQ(TalkFileToMessageSlot(699), -1);
    EXPECT_EQ(TalkFileToMessageSlot(700), 124);
    EXPECT_EQ(TalkFileToMessageSlot(899), 323);
    EXPECT_EQ(TalkFileToMessageSlot(900), -1);
}

// Ids 100, 550, 900 and 950 go to fixed slots, while 701 and 899 follow the same offset as the
// pinned files. An id with no slot gives 0 here, not the -1 of TalkFileToMessageSlot, so the two
// results must not be tested the same way.
TEST(MessageTalkSlotTest, TalkTextsComeFromTheCatsOrTheFixedSlots)
{
    const int32_t cases[][2] = {{950, 326}, {900, 325}, {701, 125}, {899, 323}, {100, 116},
                                {550, 123}, {101, 0},   {699, 0},   {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TalkTextMessageSlot(c[0]), c[1]) << c[0];
}

}  // namespace
