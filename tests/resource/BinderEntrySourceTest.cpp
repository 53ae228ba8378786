#include "resource/BinderEntrySource.h"

#include "binder/BinderWriter.h"
#include "fs/PackReader.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct Binder
{
    explicit Binder(const CBinderWriter& writer) : image(writer.Build())
    {
        EXPECT_TRUE(reader.Attach(image.data(), static_cast<uint32_t>(image.size())));
    }
    std::vector<uint8_t> image;
    CPackReader reader;
};

CBinderWriter ModelBinder(uint16_t firstId, uint16_t step)
{
    CBinderWriter writer;
    writer.AddText(firstId, "c0000.flver", "model!");
    writer.AddText(static_cast<uint16_t>(firstId + step), "tex/c0000.gim", "texture");
    writer.AddText(static_cast<uint16_t>(firstId + 2 * step), "c0000.tae", "ta");
    return writer;
}

TEST(BinderEntrySourceTest, EntriesByIndexAndByName)
{
    Binder binder(ModelBinder(0, 1));
    CBinderEntrySource source(&binder.reader);
    ASSERT_EQ(source.Count(), 3);
    const char* names[] = {"c0000.flver", "tex/c0000.gim", "c0000.tae"};
    const int32_t sizes[] = {6, 7, 2};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_STREQ(source.Name(i), names[i]);
        EXPECT_EQ(source.Size(i), sizes[i]);
        ASSERT_NE(source.Data(i), nullptr);
    }
    EXPECT_EQ(std::memcmp(source.Data(1), "texture", 7), 0);
    EXPECT_EQ(source.Name(3), nullptr);
    EXPECT_EQ(source.Size(3), -1);
    EXPECT_EQ(source.Data(-1), nullptr);

    EXPECT_EQ(source.FindSizeByName("C0000.TAE"), 2);  // whole names, case folded
    EXPECT_EQ(source.FindSizeByName(".tae"), -1);
    EXPECT_EQ(source.FindDataByName("c0000.flver"), source.Data(0));
    int32_t size = 0;
    EXPECT_EQ(source.FindByName(".gim", &size), source.Data(1));  // a part of the name, exact case
    EXPECT_EQ(size, 7);
    EXPECT_EQ(source.FindByName(".GIM", &size), nullptr);
    EXPECT_EQ(source.FindByName(".ani", nullptr), nullptr);
    EXPECT_EQ(source.Query(), 0);
    EXPECT_EQ(source.GetReader(), &binder.reader);
}

TEST(BinderEntrySourceTest, NamesGoByIdWhileSizesAndDataGoByIndex)
{
    Binder binder(ModelBinder(5, 2));  // ids 5, 7, 9 at indices 0, 1, 2
    CBinderEntrySource source(&binder.reader);
    EXPECT_EQ(source.Name(0), nullptr);  // no entry of id 0
    EXPECT_EQ(source.Size(0), 6);        // the first entry's size
    EXPECT_STREQ(source.Name(7), "tex/c0000.gim");
    EXPECT_EQ(source.Size(7), -1);  // no entry at index 7
    EXPECT_EQ(source.Data(7), nullptr);
}

TEST(BinderEntrySourceTest, AnOverlayComesFirst)
{
    CBinderWriter overlayWriter;
    overlayWriter.AddText(0, "c0000.tae", "overlay tae");
    Binder overlayBinder(overlayWriter);
    Binder binder(ModelBinder(0, 1));
    CBinderEntrySource overlay(&overlayBinder.reader);
    CBinderEntrySource source(&binder.reader, &overlay);

    EXPECT_EQ(source.Count(), 4);
    EXPECT_STREQ(source.Name(0), "c0000.tae");
    EXPECT_STREQ(source.Name(1), "c0000.flver");
    EXPECT_EQ(source.Size(3), 2);
    EXPECT_EQ(source.FindSizeByName("c0000.tae"), 11);
    EXPECT_EQ(source.FindSizeByName("c0000.flver"), 6);
    EXPECT_EQ(source.FindDataByName("c0000.tae"), overlay.Data(0));
    int32_t size = 0;
    EXPECT_EQ(source.FindByName(".gim", &size), binder.reader.GetEntryData(1));
    EXPECT_EQ(size, 7);
}

}  // namespace
