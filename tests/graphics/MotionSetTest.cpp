/*
 * Checks which motion an animation id leads to: straight from the slots of a CMotionSet, through a
 * CMotionLibrary built from the set and optional event data, or from the .ani entries of a binder.
 * The fixture serializes a single motion and adds it under many ids, so the tests tell motions
 * apart by id and pointer, not by content. A library is built after the slots are filled and takes
 * effect on the set's lookups once SetLibrary is called.
 */
#include "graphics/MotionSet.h"

#include "binder/BinderWriter.h"
#include "foundation/memory/HeapAlloc.h"
#include "graphics/AniBinder.h"
#include "graphics/Motion.h"
#include "graphics/MotionLibrary.h"
#include "graphics/TaeData.h"
#include "tae/TaeWriter.h"

#include "graphics/MotionTestSupport.h"

namespace {

class MotionSetTest : public MotionTest
{
protected:
    void SetUp() override
    {
        MotionTest::SetUp();
        m_image = WriteMotion(OneNodeMotion(30, {TranslationKey(0, 0)}));
        m_set = std::make_unique<CMotionSet>(GetHeap(kHeapGameResource));
    }
    // The set goes before the event data its library may have been built from. m_tae is still null
    // in tests that made none, and it is passed on just the same.
    void TearDown() override
    {
        m_set.reset();
        DeleteInHeap(m_tae);
        MotionTest::TearDown();
    }

    // A failed assertion ends only this helper; the calling test goes on.
    void AddIds(std::initializer_list<int32_t> ids)
    {
        for (int32_t id : ids)
            ASSERT_TRUE(m_set->AddAniById(m_image.data(), static_cast<int32_t>(m_image.size()), id, false)) << id;
    }

    // The image stays in a member because the created object is used after this call returns.
    // There is room for one at a time: a second call overwrites both the bytes and the pointer, so
    // the first object must be deleted before it.
    const CTaeData* MakeTae(const tae::File& file)
    {
        std::string error;
        // ASSERT cannot be used in a function that returns a value, so callers check the result
        // where it matters.
        EXPECT_TRUE(tae::Write(file, &m_taeImage, &error)) << error;
        m_tae = CTaeData::Create(m_taeImage.data(), static_cast<int32_t>(m_taeImage.size()), GetHeap(kHeapGameResource),
                                 false);
        return m_tae;
    }

    // A negative source means no reference, so the id stands for its own motion; otherwise the id
    // borrows the motion of source. Each animation gets one event, which makes an event count of 1
    // a sign that the entry was found.
    static tae::Animation Anim(uint32_t id, int32_t source = -1)
    {
        tae::Animation animation;
        animation.id = id;
        animation.events = {{0.0f, 0.1f, true, 1, {}}};
        if (source >= 0) {
            animation.hasReference = true;
            animation.sourceId = source;
        }
        return animation;
    }

    std::vector<uint8_t> m_image;
    std::vector<uint8_t> m_taeImage;
    std::unique_ptr<CMotionSet> m_set;
    CTaeData* m_tae = nullptr;
};

TEST_F(MotionSetTest, SlotsHoldMotionsUntilFull)
{
    ASSERT_TRUE(m_set->Reserve(2));
    AddIds({4, 2});
    // The first motion added becomes the default, whatever its id.
    EXPECT_EQ(m_set->GetDefaultId(), 4);
    EXPECT_FALSE(m_set->AddAniById(m_image.data(), static_cast<int32_t>(m_image.size()), 7, false));
    EXPECT_EQ(m_set->GetMotionCount(), 2);
    EXPECT_EQ(m_set->GetIdAt(1), 2);
    EXPECT_EQ(m_set->GetIdAt(2), -1);
    EXPECT_EQ(m_set->FindMotion(2)->GetId(), 2);
    EXPECT_EQ(m_set->FindMotion(3), nullptr);

    CMotionSet other(GetHeap(kHeapGameResource));
    ASSERT_TRUE(other.Reserve(2));
    EXPECT_TRUE(other.AddMotion(m_set->FindMotion(4)));
    EXPECT_FALSE(other.AddMotion(m_set->FindMotion(4)));  // id held already
    // Each of the two sets holds one reference to the shared motion, and the refused second add
    // took none.
    EXPECT_EQ(m_set->FindMotion(4)->GetReferences(), 2);
    m_set.reset();  // the shared motion lives on in the other set
    EXPECT_EQ(other.FindMotion(4)->GetReferences(), 1);
    EXPECT_EQ(other.FindMotion(4)->GetNodeCount(), 1);
}

TEST_F(MotionSetTest, WithALibraryOnlyListedIdsAreFound)
{
    ASSERT_TRUE(m_set->Reserve(3));
    AddIds({0, 1});
    CMotionLibrary library;
    ASSERT_TRUE(library.Build(*m_set, nullptr));
    // Added after the build, so the library does not list 5. FindMotion goes by the library and
    // misses it, while FindSlotMotion searches the slots and finds it.
    AddIds({5});
    m_set->SetLibrary(&library);
    EXPECT_NE(m_set->FindMotion(1), nullptr);
    EXPECT_EQ(m_set->FindMotion(5), nullptr);
    EXPECT_NE(m_set->FindSlotMotion(5), nullptr);
    // With a library set, count and ids come from its two entries, not from the three filled
    // slots.
    EXPECT_EQ(m_set->GetMotionCount(), 2);
    EXPECT_EQ(m_set->GetIdAt(1), 1);
    EXPECT_EQ(m_set->GetIdAt(2), -1);
}

TEST_F(MotionSetTest, TaeRedirectMapsTwoIdsToOneMotion)
{
    ASSERT_TRUE(m_set->Reserve(2));
    AddIds({0, 1});
    tae::File file;
    file.sections.resize(1);
    // Id 2 borrows motion 1. Id 3 points at 9, which the set does not hold, so it gets no entry
    // and three are left.
    file.sections[0].animations = {Anim(0), Anim(1), Anim(2, 1), Anim(3, 9)};
    const CTaeData* tae = MakeTae(file);
    ASSERT_NE(tae, nullptr);
    CMotionLibrary library;
    ASSERT_TRUE(library.Build(*m_set, tae));
    m_set->SetLibrary(&library);
    ASSERT_EQ(library.GetCount(), 3);  // 3 names a motion the set lacks
    EXPECT_EQ(library.FindSourceId(2), 1);
    EXPECT_EQ(m_set->FindMotion(2), m_set->FindMotion(1));
    EXPECT_EQ(library.FindSourceId(3), -1);
    EXPECT_TRUE(library.FindTaeEntry(2).IsValid());
    EXPECT_EQ(library.FindTaeEntry(2).GetCount(), 1);
}

TEST_F(MotionSetTest, AnEmptyLibraryIsNotBuilt)
{
    ASSERT_TRUE(m_set->Reserve(1));
    CMotionLibrary library;
    // With neither motions nor events there is nothing to list. Build says so by failing, and the
    // lookups then answer with their not-found values.
    EXPECT_FALSE(library.Build(*m_set, nullptr));
    EXPECT_EQ(library.GetCount(), 0);
    EXPECT_EQ(library.FindSourceId(0), -1);
    EXPECT_EQ(library.GetEntry(0), nullptr);
}

// This library holds 0, 1 -> 0 and 3; the other holds 1 -> 1 and 2 -> 2. Merging takes over only
// 2, and id 1 still leads to 0.
TEST_F(MotionSetTest, MergeKeepsThisLibrarysEntryForAnIdInBoth)
{
    ASSERT_TRUE(m_set->Reserve(4));
    AddIds({0, 1, 3});
    tae::File redirect;
    redirect.sections.resize(1);
    redirect.sections[0].animations = {Anim(1, 0)};
    CMotionLibrary mine, theirs;
    ASSERT_TRUE(mine.Build(*m_set, MakeTae(redirect)));  // 0, 1 -> 0, 3
    CMotionSet other(GetHeap(kHeapGameResource));
    ASSERT_TRUE(other.Reserve(2));
    ASSERT_TRUE(other.AddAniById(m_image.data(), static_cast<int32_t>(m_image.size()), 1, false));
    ASSERT_TRUE(other.AddAniById(m_image.data(), static_cast<int32_t>(m_image.size()), 2, false));
    ASSERT_TRUE(theirs.Build(other, nullptr));  // 1, 2
    ASSERT_TRUE(mine.Merge(theirs));
    ASSERT_EQ(mine.GetCount(), 4);
    // Entry i has id i: the new 2 was put between 1 and 3 and not appended, so the entries stay in
    // id order.
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(mine.GetEntry(i)->animationId, i);
    EXPECT_EQ(mine.FindSourceId(1), 0);
    EXPECT_EQ(mine.FindSourceId(2), 2);
    // Merging an empty library succeeds and changes nothing.
    EXPECT_TRUE(mine.Merge(CMotionLibrary()));
    EXPECT_EQ(mine.GetCount(), 4);
}

TEST_F(MotionSetTest, LookupsOnLibrariesOfEverySize)
{
    ASSERT_TRUE(m_set->Reserve(1));
    AddIds({0});
    // The sizes cover no listed animation, one, two and many. All ids borrow motion 0, so one slot
    // is enough for 10000 entries.
    for (int32_t size : {0, 1, 2, 10000}) {
        tae::File file;
        file.sections.resize(1);
        for (int32_t id = 0; id < size; ++id)
            file.sections[0].animations.push_back(Anim(static_cast<uint32_t>(id), 0));
        // MakeTae is about to overwrite the bytes and the pointer, so the previous object goes
        // first. The library of the previous round has ended by then.
        DeleteInHeap(m_tae);
        m_tae = nullptr;
        CMotionLibrary library;
        if (size == 0) {
            // Without listed animations the motion in the slot still gets an entry of its own.
            EXPECT_TRUE(library.Build(*m_set, MakeTae(file)));  // motion 0 itself
            EXPECT_EQ(library.GetCount(), 1);
            continue;
        }
        ASSERT_TRUE(library.Build(*m_set, MakeTae(file))) << size;
        ASSERT_EQ(library.GetCount(), size);
        for (int32_t id = 0; id < size; ++id)
            ASSERT_EQ(library.FindSourceId(id), 0) << size << " " << id;
        // Ids just below the first and just above the last entry try both ends of the search.
        for (int32_t absent : {-1, size, size + 1, 32767})
            EXPECT_EQ(library.FindSourceId(absent), -1) << size << " " << absent;
    }
    CMotionLibrary empty;
    EXPECT_EQ(empty.FindSourceId(0), -1);
    EXPECT_FALSE(empty.FindTaeEntry(0).IsValid());
}

TEST_F(MotionSetTest, FileNamesGiveTheIds)
{
    ASSERT_TRUE(m_set->Reserve(2));
    EXPECT_TRUE(m_set->AddAni(m_image.data(), static_cast<int32_t>(m_image.size()), "chr/a0123.ani", false));
    // A name that yields no number is refused, although a slot is still free.
    EXPECT_FALSE(m_set->AddAni(m_image.data(), static_cast<int32_t>(m_image.size()), "idle.ani", false));
    EXPECT_NE(m_set->FindMotion(123), nullptr);
}

struct NameCase
{
    const char* name;
    int32_t id;
};

class AnimIdFromNameTest : public ::testing::TestWithParam<NameCase>
{};

// Folder and extension are cut off, and the last four characters are read as a number:
// game:/model/chr/c0100/a9999.ani gives 9999. Shorter names work too, so dir.d/7.ani gives 7. A
// letter in front of the digits gives 0, as in a123, while a letter behind them gives -1, as in
// x012a. An empty name, or a path that ends in a slash, also gives -1.
TEST_P(AnimIdFromNameTest, ReadsTheLastFourCharacters)
{
    EXPECT_EQ(AnimIdFromName(GetParam().name), GetParam().id) << GetParam().name;
}

// "a12" pads to " a12": the number stops at the letter.
INSTANTIATE_TEST_SUITE_P(Names, AnimIdFromNameTest,
                         ::testing::Values(NameCase{"x0123", 123}, NameCase{"a0001.zipani", 1},
                                           NameCase{"game:/model/chr/c0100/a9999.ani", 9999}, NameCase{"x012a", -1},
                                           NameCase{"a123", 0}, NameCase{"a12", 0}, NameCase{"12", 12},
                                           NameCase{"", -1}, NameCase{"dir.d/7.ani", 7}, NameCase{"abc/", -1}));

TEST_F(MotionSetTest, AniBinderTakesTheAniEntriesOfABinder)
{
    ASSERT_TRUE(CAniBinder::Create());
    // There is one instance at a time, so a second Create fails until Destroy is called.
    EXPECT_FALSE(CAniBinder::Create());
    CBinderWriter without;
    without.AddText(0, "c0100.tae", "not a motion");
    const std::vector<uint8_t> plain = without.Build();
    // A binder without .ani entries is refused and leaves no motion set behind.
    EXPECT_FALSE(CAniBinder::Get()->Load(plain.data(), static_cast<uint32_t>(plain.size())));
    EXPECT_EQ(CAniBinder::GetMotionSet(), nullptr);

    CBinderWriter with;
    with.AddEntry(0, "a0010.ani", m_image);
    with.AddEntry(1, "a0011.ani", m_image);
    with.AddText(2, "readme.txt", "x");
    const std::vector<uint8_t> image = with.Build();
    ASSERT_TRUE(CAniBinder::Get()->Load(image.data(), static_cast<uint32_t>(image.size())));
    ASSERT_NE(CAniBinder::GetMotionSet(), nullptr);
    // The set is sized by the two .ani entries; readme.txt takes no slot.
    EXPECT_EQ(CAniBinder::GetMotionSet()->GetCapacity(), 2);
    EXPECT_NE(CAniBinder::GetMotionSet()->FindMotion(11), nullptr);
    // Unload drops the set but keeps the instance, which Destroy then removes.
    CAniBinder::Get()->Unload();
    EXPECT_EQ(CAniBinder::GetMotionSet(), nullptr);
    CAniBinder::Destroy();
    EXPECT_EQ(CAniBinder::Get(), nullptr);
}

}  // namespace
