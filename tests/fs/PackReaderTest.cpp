/*
 * Builds binder images with the writer, attaches a reader and checks look-ups by id, name and
 * index against what was written. With Attach the image stays with the caller and must outlive the
 * reader's use of it, while LoadFile allocates from a given heap and the reader returns that
 * memory itself. Damaged images go through the opening calls in a parameterised suite, and a
 * separate test opens valid images that end exactly at the limits. Together they fix both sides of
 * the bounds checks.
 */
#include "fs/PackReader.h"

#include "binder/BinderWriter.h"
#include "foundation/memory/HeapRegistry.h"
#include "fs/FsTestSupport.h"
#include "fs/MalformedPacks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Entry data is not treated as terminated, so the length comes from the caller. Null becomes a
// visible marker, which makes a failed look-up show up as a text mismatch instead of a crash.
std::string Text(const uint8_t* data, int32_t size)
{
    return data == nullptr ? std::string("<null>") : std::string(reinterpret_cast<const char*>(data), size);
}

uint32_t Size(const std::vector<uint8_t>& image) { return static_cast<uint32_t>(image.size()); }

TEST(PackReaderTest, LookupById)
{
    CBinderWriter writer;
    writer.AddText(5, "five.bin", "5");
    const auto image = writer.Build();
    CPackReader reader;
    ASSERT_TRUE(reader.Attach(image.data(), Size(image)));
    PackEntry entry;
    // The result is the index in the table, or -1 on a miss. The entry pointer may be null when
    // only the index matters.
    EXPECT_EQ(reader.FindById(5, &entry), 0);
    EXPECT_EQ(entry.id, 5);
    EXPECT_EQ(entry.dataSize, 1u);
    EXPECT_EQ(entry.dataOffset % 16, 0u);
    EXPECT_EQ(reader.FindById(6, &entry), -1);
    EXPECT_EQ(reader.FindById(4, nullptr), -1);
    // Cut to 16 bits, 0x10005 would be 5, an id that exists.
    EXPECT_EQ(reader.FindById(0x10005, nullptr), -1);  // above 16 bits, never truncated
    EXPECT_STREQ(reader.GetNameById(5), "five.bin");

    // Many ids, written out of order: the table is sorted and searchable.
    CBinderWriter many;
    for (uint16_t id : {900, 3, 77, 12, 500, 1, 65535, 0})
        many.AddText(id, nullptr, std::to_string(id));
    many.AddEntryWithoutData(40, "empty");
    const auto manyImage = many.Build();
    // Attaching again moves the same reader to the new image without a Release in between.
    ASSERT_TRUE(reader.Attach(manyImage.data(), Size(manyImage)));
    // Eight texts and the one entry without data.
    ASSERT_EQ(reader.GetEntryCount(), 9);
    for (uint16_t id : {0, 1, 3, 12, 77, 500, 900, 65535}) {
        const int32_t index = reader.FindById(id, &entry);
        ASSERT_GE(index, 0) << id;
        EXPECT_EQ(Text(reader.EntryData(&entry), static_cast<int32_t>(entry.dataSize)), std::to_string(id));
        EXPECT_EQ(reader.GetNameById(id), nullptr);
    }
    // Each absent id lies right beside a present one, such as 2 between 1 and 3, to catch a search
    // that settles for a neighbour.
    for (uint32_t id : {2u, 13u, 899u, 65534u})
        EXPECT_EQ(reader.FindById(id, nullptr), -1) << id;
    // An entry without data is not found by id and has no data by index.
    EXPECT_EQ(reader.FindById(40, nullptr), -1);
    const int32_t emptyIndex = 4;  // 0 1 3 12 40
    ASSERT_TRUE(reader.GetEntry(emptyIndex, &entry));
    EXPECT_EQ(entry.id, 40);
    EXPECT_EQ(reader.GetEntryData(emptyIndex), nullptr);
    EXPECT_STREQ(reader.GetEntryName(emptyIndex), "empty");
}

TEST(PackReaderTest, LookupByNameTakesTheFirstMatchIgnoringCase)
{
    CBinderWriter writer;
    writer.AddText(1, "Model.FLVER", "first");
    writer.AddText(2, "model.flver", "second");
    writer.AddText(3, nullptr, "unnamed");
    writer.AddText(4, "tex_[a].gim", "bracket");
    const auto image = writer.Build();
    CPackReader reader;
    ASSERT_TRUE(reader.Attach(image.data(), Size(image)));
    EXPECT_TRUE(reader.HasNames());
    EXPECT_EQ(Text(reader.FindDataByName("MODEL.flver"), 5), "first");
    // The two matching entries hold 5 and 6 bytes, so 5 shows that the size also comes from the
    // first.
    EXPECT_EQ(reader.FindSizeByName("model.FLVER"), 5);
    EXPECT_EQ(Text(reader.FindDataByName("TEX_[A].GIM"), 7), "bracket");
    // Only ASCII letters fold: '[' is not '{'.
    EXPECT_EQ(reader.FindDataByName("tex_{a}.gim"), nullptr);
    EXPECT_EQ(reader.FindDataByName("model"), nullptr);
    EXPECT_EQ(reader.FindDataByName(nullptr), nullptr);
    EXPECT_EQ(reader.FindSizeByName("absent"), -1);
    EXPECT_EQ(reader.GetEntryName(2), nullptr);

    // Without the names flag nothing is found by name.
    writer.SetNames(false);
    const auto plain = writer.Build();
    ASSERT_TRUE(reader.Attach(plain.data(), Size(plain)));
    EXPECT_FALSE(reader.HasNames());
    EXPECT_EQ(reader.FindDataByName("Model.FLVER"), nullptr);
    EXPECT_EQ(reader.FindSizeByName("Model.FLVER"), -1);
    EXPECT_EQ(reader.GetEntryName(0), nullptr);
    // Dropping the names affects only name look-ups; the data is still reached by index.
    EXPECT_EQ(Text(reader.GetEntryData(0), 5), "first");
}

TEST(PackReaderTest, LookupByIndexAndNestedBinder)
{
    CBinderWriter inner;
    inner.AddText(0, "sm0001.flver", "inner model");
    inner.AddText(1, "sm0001.ani", "inner anim");
    CBinderWriter outer;
    outer.AddText(0, "s0001.gim", "texture");
    outer.AddBinder(1, "sm0001.bnd", inner);
    const auto image = outer.Build();

    CPackReader reader;
    ASSERT_TRUE(reader.Attach(image.data(), Size(image)));
    EXPECT_EQ(reader.GetEntryCount(), 2);
    EXPECT_EQ(Text(reader.GetEntryData(0), reader.GetEntrySize(0)), "texture");
    for (int32_t outside : {-1, 2}) {
        EXPECT_FALSE(reader.GetEntry(outside, nullptr));
        EXPECT_EQ(reader.GetEntryData(outside), nullptr);
        // A miss by index gives size 0, whereas FindSizeByName gives -1.
        EXPECT_EQ(reader.GetEntrySize(outside), 0);
        EXPECT_EQ(reader.GetEntryName(outside), nullptr);
    }
    EXPECT_EQ(reader.EntryData(nullptr), nullptr);

    CPackReader nested;
    // The nested reader is attached to the bytes the outer reader returned, so the outer image has
    // to outlive both.
    ASSERT_TRUE(nested.Attach(reader.GetEntryData(1), static_cast<uint32_t>(reader.GetEntrySize(1))));
    EXPECT_EQ(Text(nested.FindDataByName("SM0001.ANI"), 10), "inner anim");
    EXPECT_STREQ(nested.GetNameById(0), "sm0001.flver");
    // The outer image stays readable beside it.
    EXPECT_EQ(reader.FindSizeByName("sm0001.bnd"), reader.GetEntrySize(1));
}

class MalformedPackTest : public ::testing::TestWithParam<MalformedPack>
{};

TEST_P(MalformedPackTest, EveryOpenRefuses)
{
    const std::vector<uint8_t>& image = GetParam().image;
    // A block of exactly the image's size: the sanitizer sees any read past it.
    std::unique_ptr<uint8_t[]> block(new uint8_t[image.size()]);
    std::copy(image.begin(), image.end(), block.get());
    uint8_t* data = block.get();
    CPackReader reader;
    EXPECT_FALSE(reader.Attach(data, Size(image)));
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_FALSE(reader.Open(data, Size(image), false, kHeapNone));
    // A refused OpenOwned does not take ownership: the unique_ptr still deletes the block at the
    // end of the test.
    EXPECT_FALSE(reader.OpenOwned(data, Size(image), kHeapNone));
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_EQ(reader.GetEntryCount(), 0);
    EXPECT_EQ(reader.FindById(1, nullptr), -1);
    EXPECT_EQ(reader.FindDataByName("a.param"), nullptr);
    // Release must not free an image that was refused.
    reader.Release();
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores. The images are built before any test runs, so they cannot rely on a
// fixture.
INSTANTIATE_TEST_SUITE_P(Damage, MalformedPackTest, ::testing::ValuesIn(MalformedPacks()),
                         [](const ::testing::TestParamInfo<MalformedPack>& info) { return info.param.name; });

TEST(PackReaderTest, ImagesAtTheLimitsOpen)
{
    // No entries; a header of exactly 32 bytes.
    CBinderWriter empty;
    auto image = empty.Build();
    ASSERT_EQ(image.size(), 32u);
    CPackReader reader;
    EXPECT_TRUE(reader.Attach(image.data(), Size(image)));
    EXPECT_EQ(reader.GetEntryCount(), 0);
    EXPECT_EQ(reader.FindById(0, nullptr), -1);

    // The last entry's data ends exactly at the image's end, its name too.
    image = ValidPackForDamage();
    const uint32_t dataOffset = GetLe32(image, 48 + 4);
    // Offset plus size now equals the image size. One byte more is the DataEndOneBytePast case.
    const uint32_t exact = Size(image) - dataOffset;
    PutLe32(image, 48 + 8, exact);
    EXPECT_TRUE(reader.Attach(image.data(), Size(image)));
    EXPECT_EQ(reader.GetEntrySize(1), static_cast<int32_t>(exact));
    image.back() = 0;
    // The name starts on the last byte, which is zero, and reads as an empty string. One further
    // is the NameOffsetAtTheEnd case.
    PutLe32(image, 48 + 12, Size(image) - 1);
    EXPECT_TRUE(reader.Attach(image.data(), Size(image)));
    EXPECT_STREQ(reader.GetEntryName(1), "");
}

class PackReaderFileTest : public fstest::FileSystemTest
{};

TEST_F(PackReaderFileTest, LoadFileOwnsTheImageAndRefusesDamage)
{
    CBinderWriter writer;
    writer.AddText(7, "seven", "7777");
    WriteFile("host/pack.bnd", writer.Build());
    CHeap* heap = GetHeap(kHeapGameResource);
    const uint32_t freeBefore = heap->GetFreeSize();
    {
        CPackReader reader;
        ASSERT_TRUE(reader.LoadFile("host0:/pack.bnd", kHeapGameResource));
        EXPECT_EQ(reader.GetImageSize(), writer.Build().size());
        EXPECT_EQ(FindOwnerHeap(reader.GetImage()), heap);
        EXPECT_EQ(Text(reader.FindDataByName("SEVEN"), 4), "7777");
        EXPECT_LT(heap->GetFreeSize(), freeBefore);
        // A failed load also gives up the image held before it: the reader is closed and the heap
        // is back at its starting level.
        EXPECT_FALSE(reader.LoadFile("host0:/missing.bnd", kHeapGameResource));
        EXPECT_FALSE(reader.IsOpen());
        EXPECT_EQ(heap->GetFreeSize(), freeBefore);
        ASSERT_TRUE(reader.LoadFile("host0:/pack.bnd", kHeapGameResource));
    }
    EXPECT_EQ(heap->GetFreeSize(), freeBefore);  // the destructor freed it

    for (const MalformedPack& damaged : MalformedPacks()) {
        if (damaged.image.empty())
            continue;  // an empty file reads nothing
        WriteFile("host/damaged.bnd", damaged.image);
        CPackReader reader;
        EXPECT_FALSE(reader.LoadFile("host0:/damaged.bnd", kHeapGameResource)) << damaged.name;
        // The file was read into heap memory before its contents were refused, so the failing path
        // has to give that buffer back.
        EXPECT_EQ(heap->GetFreeSize(), freeBefore) << damaged.name;
    }
}

}  // namespace
