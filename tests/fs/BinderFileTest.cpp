/*
 * Builds binder packs in memory, saves them under the test tree's host folder and reads them back
 * through the "host0:" device with a reader on the game resource heap. Lookups go from name to
 * index to data and size, and comparing entry text shows which of several similar entries was
 * picked. Heap free size, taken before a load, tells whether a release or a refused load gave its
 * memory back.
 */
#include "fs/BinderFile.h"

#include "binder/BinderWriter.h"
#include "fs/FsTestSupport.h"
#include "fs/MalformedPacks.h"

#include <string>

namespace {

class BinderFileTest : public fstest::FileSystemTest
{
protected:
    void WriteBinder(const char* name, const CBinderWriter& writer)
    {
        WriteFile(std::string("host/") + name, writer.Build());
    }

    static std::string Text(const CBinderFile& binder, const char* name)
    {
        const int32_t index = binder.FindIndexByName(name);
        const uint8_t* data = binder.GetDataByIndex(index);
        // A failed lookup gives index -1, for which the data pointer is null. The check must come
        // first, since building a string from a null pointer is undefined.
        if (data == nullptr)
            return "<null>";
        return std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(binder.GetSizeByIndex(index)));
    }
};

TEST_F(BinderFileTest, FindsByFileNamePartLastMatchWinning)
{
    CBinderWriter inner;
    inner.AddText(0, "inner.param", "nested");
    CBinderWriter writer;
    writer.AddText(0, "data\\param\\foo.PARAM", "first foo");
    writer.AddText(1, "other/param/Foo.param", "second foo");
    writer.AddText(2, "data/Bar.param", "bar upper");
    writer.AddText(3, "data/bar.param", "bar lower");
    // Entry 4 has text but no name, so it can be reached by index but not by lookup.
    writer.AddText(4, nullptr, "no name");
    writer.AddText(5, "plain.param", "no folder");
    writer.AddBinder(6, "data\\sub.bnd", inner);
    WriteBinder("resident.bnd", writer);

    CBinderFile binder(GetHeap(kHeapGameResource));
    ASSERT_EQ(binder.Load("host0:/resident.bnd"), 1);
    EXPECT_TRUE(binder.IsLoaded());
    // Only the file-name parts count, without regard to case; the later of
    // two entries of one file name wins, whatever their folders.
    EXPECT_EQ(binder.FindIndexByName("Param/Foo.param"), 1);
    EXPECT_EQ(Text(binder, "foo.param"), "second foo");
    EXPECT_EQ(Text(binder, "x\\y\\FOO.PARAM"), "second foo");
    // Names differing only in case are one name here: the later wins.
    EXPECT_EQ(Text(binder, "BAR.PARAM"), "bar lower");
    EXPECT_EQ(Text(binder, "plain.param"), "no folder");
    EXPECT_EQ(Text(binder, "game:/param/plain.param"), "no folder");
    // The unnamed entry is skipped, not matched by an empty name.
    EXPECT_EQ(binder.FindIndexByName(""), -1);
    // Nothing follows the slash, so the file-name part is empty and this acts like the empty name
    // above.
    EXPECT_EQ(binder.FindIndexByName("data/"), -1);
    EXPECT_EQ(binder.FindIndexByName("missing.param"), -1);
    EXPECT_EQ(binder.FindIndexByName(nullptr), -1);
    EXPECT_EQ(binder.GetDataByName(nullptr), nullptr);
    EXPECT_EQ(binder.GetDataByIndex(-1), nullptr);
    // The entries are numbered 0 to 6, so 7 is the first index past the end.
    EXPECT_EQ(binder.GetDataByIndex(7), nullptr);
    EXPECT_EQ(Text(binder, "no name"), "<null>");

    // A nested binder read through a second reader over its entry.
    const int32_t nestedIndex = binder.FindIndexByName("SUB.BND");
    ASSERT_EQ(nestedIndex, 6);
    CPackReader nested;
    ASSERT_TRUE(
        nested.Attach(binder.GetDataByIndex(nestedIndex), static_cast<uint32_t>(binder.GetSizeByIndex(nestedIndex))));
    EXPECT_EQ(FindPackIndexByFileName(nested, "a/inner.param"), 0);
    // The count 6 is the length of "nested"; no terminator is expected in the entry.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(nested.GetEntryData(0)), 6), "nested");
}

TEST_F(BinderFileTest, LoadKeepsHeldDataAndReleaseForgetsIt)
{
    CBinderWriter first;
    first.AddText(0, "a.param", "old");
    WriteBinder("first.bnd", first);
    CBinderWriter second;
    second.AddText(0, "a.param", "new");
    WriteBinder("second.bnd", second);

    CHeap* heap = GetHeap(kHeapGameResource);
    const uint32_t freeBefore = heap->GetFreeSize();
    CBinderFile binder(heap);
    EXPECT_EQ(binder.GetDataByName("a.param"), nullptr);
    EXPECT_EQ(binder.Load("host0:/missing.bnd"), 0);
    ASSERT_EQ(binder.Load("host0:/first.bnd"), 1);
    // A reader that already holds a binder refuses another load and keeps the old data; call
    // Release first.
    EXPECT_EQ(binder.Load("host0:/second.bnd"), 0);
    EXPECT_EQ(Text(binder, "a.param"), "old");

    binder.Release();
    EXPECT_FALSE(binder.IsLoaded());
    EXPECT_EQ(binder.GetDataByName("a.param"), nullptr);
    EXPECT_EQ(binder.FindIndexByName("a.param"), -1);
    EXPECT_EQ(binder.GetDataByIndex(0), nullptr);
    // The reader still exists here, so Release itself must return the memory, not the destructor.
    EXPECT_EQ(heap->GetFreeSize(), freeBefore);
    // The file refused above now loads, so that refusal came from the held data and not from the
    // file.
    ASSERT_EQ(binder.Load("host0:/second.bnd"), 1);
    EXPECT_EQ(Text(binder, "a.param"), "new");
}

TEST_F(BinderFileTest, MalformedBindersAreRefused)
{
    CHeap* heap = GetHeap(kHeapGameResource);
    const uint32_t freeBefore = heap->GetFreeSize();
    for (const MalformedPack& damaged : MalformedPacks()) {
        WriteFile("host/damaged.bnd", damaged.image);
        CBinderFile binder(heap);
        EXPECT_EQ(binder.Load("host0:/damaged.bnd"), 0) << damaged.name;
        EXPECT_FALSE(binder.IsLoaded()) << damaged.name;
        EXPECT_EQ(binder.FindIndexByName("a.param"), -1) << damaged.name;
        // Checked while the reader is still alive: the failed Load has to free what it took,
        // without help from the destructor.
        EXPECT_EQ(heap->GetFreeSize(), freeBefore) << damaged.name;
    }
}

}  // namespace
