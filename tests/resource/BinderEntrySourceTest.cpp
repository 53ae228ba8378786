/*
 * Checks how the entries of a binder, an archive of named and numbered blobs, are reached through
 * CBinderEntrySource and CBinderView. ModelBinder describes a three-entry archive, Binder builds
 * it in memory and attaches a reader, and a source answers lookups over that reader, with an
 * optional overlay source consulted first. The view tests add a small heap setup, because an open
 * view takes memory from the temporary heap and has to give it back.
 */
#include "resource/BinderEntrySource.h"

#include "foundation/memory/Heap.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/memory/FixedVector.h"
#include "resource/BinderView.h"

#include "binder/BinderWriter.h"
#include "fs/PackReader.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The reader works on the image's memory, so the two stay together. Members are destroyed in
// reverse order: with image declared first, the reader goes before the bytes it refers to.
struct Binder
{
    explicit Binder(const CBinderWriter& writer) : image(writer.Build())
    {
        // ASSERT_TRUE returns from the function and cannot be used in a constructor, so a failed
        // attach is recorded and the test runs on.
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
    // Out of range gives null for names and data but -1 for sizes, which no real entry can have.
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
    // When ids equal indices, as in the test above, the two kinds of lookup cannot be told apart;
    // these ids separate them.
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

    // Overlay entries take the first numbers and the source's own follow: 1 + 3 = 4. Name(1) is
    // therefore own id 0, and Size(3) is own index 2, the two bytes of "ta".
    EXPECT_EQ(source.Count(), 4);
    EXPECT_STREQ(source.Name(0), "c0000.tae");
    EXPECT_STREQ(source.Name(1), "c0000.flver");
    EXPECT_EQ(source.Size(3), 2);
    // "overlay tae" has 11 bytes; a result of 2 would mean the source's own entry had won.
    EXPECT_EQ(source.FindSizeByName("c0000.tae"), 11);
    EXPECT_EQ(source.FindSizeByName("c0000.flver"), 6);
    EXPECT_EQ(source.FindDataByName("c0000.tae"), overlay.Data(0));
    int32_t size = 0;
    EXPECT_EQ(source.FindByName(".gim", &size), binder.reader.GetEntryData(1));
    EXPECT_EQ(size, 7);
}

class BinderViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_entries.Attach(m_storage, 4);
        m_config.AttachEntries(&m_entries);
        m_config.AddTypedHeap(255, kHeapTypeRoot, 1u << 20, 16, "root", 1);
        m_config.AddHeap(0, 64u << 10, 16, "system", 1);
        m_config.AddHeap(1, 64u << 10, 16, "temporary", 1);
        ASSERT_NE(CreateHeapManager(), nullptr);
        ASSERT_TRUE(GetHeapManager()->Build(m_config)) << GetHeapManager()->GetBuildError();
    }
    void TearDown() override
    {
        // The heaps are destroyed through the manager, so they have to go before it does.
        GetHeapManager()->DestroyAll();
        DestroyHeapManager();
    }

private:
    HeapConfigEntry m_storage[4] = {};
    CFixedVector<HeapConfigEntry> m_entries;
    HeapConfig m_config{kHeapTypeStandard};
};

TEST_F(BinderViewTest, TwoSourcesOverOneReaderLiveInTheTemporaryHeapWhileTheViewIsOpen)
{
    const std::vector<uint8_t> image = ModelBinder(0, 1).Build();
    CHeap* temporary = GetHeap(kHeapTemporary);
    const uint32_t free = temporary->GetFreeSize();
    {
        CBinderView view;
        ASSERT_TRUE(view.Open(image.data(), static_cast<uint32_t>(image.size())));
        EXPECT_LT(temporary->GetFreeSize(), free);
        ASSERT_NE(view.GetSource(0), nullptr);
        ASSERT_NE(view.GetSource(1), nullptr);
        EXPECT_NE(view.GetSource(0), view.GetSource(1));
        EXPECT_EQ(view.GetSource(1)->GetReader(), &view.GetReader());
        EXPECT_EQ(view.GetSource(2), nullptr);
        EXPECT_STREQ(view.GetSource(0)->Name(2), "c0000.tae");
        EXPECT_EQ(view.GetReader().GetImage(), image.data());  // viewed, not copied

        // A failed Open on an open view also closes it: the sources are gone and the free size is
        // back at its starting value.
        EXPECT_FALSE(view.Open(image.data(), 16));  // too short for a binder
        EXPECT_FALSE(view.IsOpen());
        EXPECT_EQ(view.GetSource(0), nullptr);
        EXPECT_EQ(temporary->GetFreeSize(), free);
        // Opened again so that the end of this scope has something to release; the check after it
        // covers the destructor.
        ASSERT_TRUE(view.Open(image.data(), static_cast<uint32_t>(image.size())));
    }
    EXPECT_EQ(temporary->GetFreeSize(), free);
}

}  // namespace
