/*
 * Creates, loads, clones and binds texture images, and compares their reference counts, memory
 * blocks and recorded GE commands with the expected ones. A CTextureImage holds counted image and
 * palette blocks; handles, sets and holders are tested as owners or borrowers of such images. The
 * fixture notes how much image memory is in use before a test and expects the same amount
 * afterwards, so a test has to release what it creates. Tests that check a bind mark the list
 * first and then look up single commands in it.
 */
#include "GraphicsTestSupport.h"

#include "binder/BinderWriter.h"
#include "foundation/memory/HeapRegistry.h"
#include "foundation/util/LittleEndian.h"
#include "fs/PackReader.h"
#include "graphics/Texture.h"
#include "graphics/TextureImage.h"
#include "graphics/TextureImageHolder.h"
#include "graphics/TextureSet.h"
#include "image/ImageWriters.h"
#include "platform/display/GeCommands.h"

#include <vector>

namespace {

class TextureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_heaps.Build();
        m_memory.Install();
        plat::GuInit();
        m_list.Start();
        // Taken once the heaps, the library and the list are running, so their own use is not
        // counted as a leak.
        m_baseline = ImageMemory::Used();
    }
    void TearDown() override
    {
        // Has to be read before the image memory is removed. Local owners of a test are already
        // destroyed here, as its body has ended.
        EXPECT_EQ(ImageMemory::Used(), m_baseline) << "image memory leaked";
        m_memory.Remove();
        m_heaps.Destroy();
    }
    // The argument of the first word of the command in what was recorded.
    int64_t Recorded(uint8_t command) const
    {
        // Only the first match counts. The return type is wider than the 24-bit argument, so -1
        // for a command that was not recorded cannot be mistaken for one.
        for (int i = 0; i < m_list.Count(); ++i)
            if (m_list.Words()[i] >> 24 == command)
                return m_list.Words()[i] & 0xFFFFFF;
        return -1;
    }
    // A GIM file in one colour. The tests tell such pictures apart by their size.
    static std::vector<uint8_t> Gim(uint32_t width, uint32_t height)
    {
        image::RgbaImage picture;
        picture.width = width;
        picture.height = height;
        // Widened before the multiplication, so that the product is not computed in 32 bits.
        picture.texels.assign(size_t(width) * height, 0xFF336699);
        std::vector<uint8_t> bytes;
        image::WriteGim({{picture, 3, 1, 3}}, &bytes, nullptr);
        return bytes;
    }

    GraphicsHeaps m_heaps;
    ImageMemory m_memory;
    ListRecorder m_list;
    uint32_t m_baseline = 0;
};

TEST_F(TextureTest, NonPowerOfTwoImageScalesItsCoordinatesAndBindsTheNextPowers)
{
    CTextureImage* image = CreateTextureImage();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(CreateImageBlock(image, kPixel8888, 300, 200, 1, 1, nullptr), 1);
    EXPECT_EQ(image->infoFlags, 0x60u);
    // Scales a coordinate of 1.0 to the edge of the picture and not of the padded texture: 300 /
    // 512 is about 0.586, and 200 / 256 is about 0.781.
    EXPECT_FLOAT_EQ(image->uvScale[0], 300.0f / 512.0f);
    EXPECT_FLOAT_EQ(image->uvScale[1], 200.0f / 256.0f);
    m_list.Mark();
    ASSERT_EQ(BindTextureImage(image), 1);
    // The size command takes powers of two as exponents, height in the second byte and width in
    // the lowest: 2^8 = 256 and 2^9 = 512.
    EXPECT_EQ(Recorded(plat::kGeTexSize0), 8 << 8 | 9);  // 512 × 256
    // The block is laid out at the bound size, and bound with its stride.
    EXPECT_EQ(Recorded(plat::kGeTexBufWidth0) & 0xFFFF, 512);
    EXPECT_EQ(ImageLevelPitch(image->imageBlock, 0), 512u * 4);
    // The padding is part of the block: 524288 bytes, where 300 × 200 texels alone would take
    // 240000.
    EXPECT_EQ(ImageLevelBytes(image->imageBlock, 0), 512u * 4 * 256);
    ReleaseTextureImage(image);
}

TEST_F(TextureTest, OneTexelImageBindsWithABufferOfEightTexels)
{
    CTextureImage* image = CreateTextureImage();
    ASSERT_EQ(CreateImageBlock(image, kPixel5650, 1, 1, 1, 1, nullptr), 1);
    EXPECT_EQ(image->infoFlags, 0u);
    // The buffer width has a lower bound of its own: 8 texels of 2 bytes are 16 bytes a row,
    // though the picture is one texel wide.
    EXPECT_EQ(image->state.bufferWidth, 8);
    m_list.Mark();
    ASSERT_EQ(BindTextureImage(image), 1);
    // 2^0 by 2^0 gives the argument 0. This also shows that the command was recorded, as a missing
    // one would give -1.
    EXPECT_EQ(Recorded(plat::kGeTexSize0), 0);
    EXPECT_EQ(Recorded(plat::kGeTexBufWidth0) & 0xFFFF, 8);
    ReleaseTextureImage(image);
}

TEST_F(TextureTest, FramesWrapAndLevelsStopAtTheCount)
{
    CTextureImage* image = CreateTextureImage();
    ASSERT_EQ(CreateImageBlock(image, kPixelIndex8, 16, 16, 2, 3, nullptr), 1);
    EXPECT_EQ(image->infoFlags, kImageInfoLevels | kImageInfoFrames);
    // The arguments are level, then frame. With three frames -1 wraps to 2, and below 4 wraps to
    // 1.
    EXPECT_EQ(GetImageLevel(image, 0, -1), GetImageLevel(image, 0, 2));
    EXPECT_EQ(GetImageLevel(image, 1, 4), GetImageLevel(image, 1, 1));
    EXPECT_NE(GetImageLevel(image, 0, 1), GetImageLevel(image, 0, 0));
    // Levels do not wrap: of two levels only 0 and 1 exist, and the others give null.
    EXPECT_EQ(GetImageLevel(image, 2, 0), nullptr);
    EXPECT_EQ(GetImageLevel(image, -1, 0), nullptr);
    // Level 1 of frame 0 follows level 0's 16 rows of 16 bytes.
    EXPECT_EQ(GetImageLevel(image, 1, 0) - GetImageLevel(image, 0, 0), 256);
    // One bad value per row: no width, a width past 512, nine levels, no frames. Each must be
    // refused with 0.
    for (auto [w, h, levels, frames] :
         {std::tuple{0u, 4u, 1u, 1u}, {513u, 4u, 1u, 1u}, {4u, 4u, 9u, 1u}, {4u, 4u, 1u, 0u}})
        EXPECT_EQ(CreateImageBlock(image, kPixel8888, w, h, levels, frames, nullptr), 0) << w << " " << levels;
    // An 8-bit index reaches 256 entries, so 257 is one too many.
    EXPECT_EQ(CreatePaletteBlock(image, kPixel8888, 257, 1, 1, nullptr), 0);
    ReleaseTextureImage(image);
}

TEST_F(TextureTest, ClonesShareOrCountTheirReferences)
{
    CTextureImage* image = CreateTextureImage();
    ASSERT_EQ(CreateImageBlock(image, kPixelIndex4, 8, 8, 1, 1, nullptr), 1);
    ASSERT_EQ(CreatePaletteBlock(image, kPixel8888, 16, 1, 1, nullptr), 1);
    // Without flags a clone is the same object with one more reference, and each holder has to
    // release it once.
    EXPECT_EQ(CloneTextureImage(image, 0), image);
    EXPECT_EQ(image->refCount, 2);
    ReleaseTextureImage(image);
    EXPECT_EQ(image->refCount, 1);

    CTextureImage* clone = CloneTextureImage(image, 3);  // bit 1 is dropped: a copy
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone, image);
    // The copy is a new CTextureImage over the same blocks. The count of sharers is stored in the
    // block itself, as a little-endian u16.
    EXPECT_EQ(clone->imageBlock, image->imageBlock);
    EXPECT_EQ(LoadLe16(image->imageBlock + ImageBlock::kRefCount), 2);
    // The bind state points at a palette record. Had the copy kept the pointer to the source's
    // record, it would dangle once the source is released.
    EXPECT_EQ(clone->state.palette, &clone->palette);  // its own bind record
    // A block at the last count a u16 holds takes no further holder.
    StoreLe16(image->paletteBlock + ImageBlock::kRefCount, 0xFFFE);
    EXPECT_EQ(CloneTextureImage(image, 1), nullptr);
    // Puts back the true count, one for the image and one for its clone. Otherwise the releases
    // below would not bring it to zero, and the block would stay allocated.
    StoreLe16(image->paletteBlock + ImageBlock::kRefCount, 2);
    ReleaseTextureImage(clone);
    // The refused clone must not leave a count behind: the image block was at 2 before it, and one
    // release brings it to 1.
    EXPECT_EQ(LoadLe16(image->imageBlock + ImageBlock::kRefCount), 1);
    ReleaseTextureImage(image);
    EXPECT_EQ(CloneTextureImage(nullptr, 0), nullptr);
}

TEST_F(TextureTest, EmptyHandleBindsTheWhiteTexel)
{
    CTexture texture;
    m_list.Mark();
    ASSERT_EQ(texture.Bind(), 1);
    // The command carries only the low 24 bits of the address, hence the mask. A command that was
    // not recorded would turn into 0xFFFFFFFF and could not match.
    EXPECT_EQ(uint32_t(Recorded(plat::kGeTexAddr0)), plat::GeDeviceAddress(GetWhiteTexel()) & 0xFFFFFF);
    EXPECT_EQ(texture.GetWidth(), 0u);
}

TEST_F(TextureTest, HandlesOwnLoadsAndBorrowAttachments)
{
    const std::vector<uint8_t> gim = Gim(4, 2);
    CTexture owner;
    ASSERT_EQ(owner.Load(gim.data(), int32_t(gim.size()), 0, false, nullptr), 1);
    EXPECT_TRUE(owner.IsOwned());
    EXPECT_EQ(owner.GetWidth(), 4u);
    EXPECT_EQ(GetTextureHeight(&owner), 2u);
    // A copy of the pointer that serves as the slot to attach to. It is declared outside the block
    // so that it outlives the borrower.
    CTextureImage* slot = owner.GetImage();
    {
        CTexture borrower;
        borrower.Attach(&slot);
        EXPECT_EQ(borrower.GetSourceSlot(), &slot);
        EXPECT_FALSE(borrower.IsOwned());
        borrower.Release();
        EXPECT_EQ(borrower.GetImage(), slot);  // a borrower keeps its pointer
        EXPECT_EQ(borrower.GetSourceSlot(), nullptr);
    }
    // The borrower is destroyed by now and the count is still 1, so borrowing neither took nor
    // gave back a reference.
    EXPECT_EQ(owner.GetImage()->refCount, 1);
    // Three bytes are no picture. The failed load still drops the image held before, so slot must
    // not be used from here on.
    EXPECT_EQ(owner.Load(gim.data(), 3, 0, false, nullptr), 0);
    EXPECT_EQ(owner.GetImage(), nullptr);
}

TEST_F(TextureTest, PackWithMoreEntriesThanHandlesLoadsTheFirstOnes)
{
    CBinderWriter writer;
    // Three different sizes, so that a width tells which entry a handle received.
    const std::vector<uint8_t> a = Gim(2, 2), b = Gim(4, 4), c = Gim(8, 8);
    writer.AddEntry(0, "a.gim", a);
    writer.AddEntry(1, "b.gim", b);
    writer.AddEntry(2, "c.gim", c);
    const std::vector<uint8_t> image = writer.Build();
    CPackReader pack;
    ASSERT_TRUE(pack.Attach(image.data(), uint32_t(image.size())));
    CTextureSet set(GetHeap(kHeapGameResource));
    ASSERT_TRUE(set.Allocate(2));
    // The third entry has no handle, and the answer is 1 all the same.
    EXPECT_EQ(set.LoadFromPack(pack), 1);
    EXPECT_EQ(set.Get(0)->GetWidth(), 2u);
    EXPECT_EQ(set.Get(1)->GetWidth(), 4u);
    EXPECT_EQ(set.Get(2), nullptr);
    // Gives the images back and empties the set, which can then be allocated anew for the second
    // pack.
    set.Free();
    EXPECT_EQ(set.GetCount(), 0);

    // An empty entry is no picture (a size of 0 would mean "not known").
    CBinderWriter empty;
    empty.AddEntry(0, "a.gim", {});
    empty.AddEntry(1, "b.gim", b);
    const std::vector<uint8_t> second = empty.Build();
    ASSERT_TRUE(pack.Attach(second.data(), uint32_t(second.size())));
    ASSERT_TRUE(set.Allocate(2));
    EXPECT_EQ(set.LoadFromPack(pack), 1);
    // The empty entry leaves its handle without an image but keeps its place: the second entry
    // goes to handle 1 and does not move up.
    EXPECT_EQ(set.Get(0)->GetImage(), nullptr);
    EXPECT_EQ(set.Get(1)->GetWidth(), 4u);
    set.Free();
}

TEST_F(TextureTest, DeviceMemoryWantedButFullFallsBackToTheTextureHeap)
{
    // Heaps again with 8 KiB of device memory.
    m_memory.Remove();
    m_heaps.Destroy();
    // The fixture's heaps must be gone before other ones are built, and its image memory before
    // its heaps.
    GraphicsHeaps withDevice;
    withDevice.Build(true, 8192);
    m_memory.Install();
    CHeap* device = GetHeap(kHeapDeviceMemory);
    ASSERT_NE(device, nullptr);
    const std::vector<uint8_t> small = Gim(16, 16), big = Gim(64, 64);  // 1 KiB and 16 KiB of texels
    // The fourth argument asks for device memory. The 1 KiB picture fits into the 8 KiB, the 16
    // KiB one cannot, and the third load does not ask.
    CTextureImage* inDevice = LoadTextureImage(small.data(), int32_t(small.size()), 0, true, nullptr);
    CTextureImage* fallback = LoadTextureImage(big.data(), int32_t(big.size()), 0, true, nullptr);
    CTextureImage* unasked = LoadTextureImage(small.data(), int32_t(small.size()), 0, false, nullptr);
    ASSERT_NE(inDevice, nullptr);
    ASSERT_NE(fallback, nullptr);
    ASSERT_NE(unasked, nullptr);
    EXPECT_EQ(FindOwnerHeap(inDevice->imageBlock), device);
    EXPECT_EQ(FindOwnerHeap(fallback->imageBlock), GetHeap(kHeapGameResource));
    EXPECT_EQ(FindOwnerHeap(unasked->imageBlock), GetHeap(kHeapGameResource));
    ReleaseTextureImage(inDevice);
    ReleaseTextureImage(fallback);
    ReleaseTextureImage(unasked);
    // Releasing an image must return its block to the heap it came from, here the device heap.
    EXPECT_EQ(device->GetUsedSize(), 0u);
    m_memory.Remove();
    withDevice.Destroy();
    // The fixture's own heaps for its tear-down.
    m_heaps.Build();
    // TearDown compares with the baseline from SetUp, so the state restored here has to use as
    // much image memory as the first one did.
    m_memory.Install();
}

// A GIM of one INDEX4 picture whose picture holds a second palette (of other
// colours) after its first.
std::vector<uint8_t> GimWithTwoPalettes()
{
    image::RgbaImage picture;
    picture.width = picture.height = 2;
    picture.texels = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFF000000};
    image::RgbaImage other = picture;
    other.texels = {0xFF111111, 0xFF222222, 0xFF333333, 0xFF444444};
    std::vector<uint8_t> first, second;
    image::WriteGim({{picture, 4, 1, 3}}, &first, nullptr);
    image::WriteGim({{other, 4, 1, 3}}, &second, nullptr);
    // The image block starts at byte 48 and has its size 4 bytes in, so adding that size leads to
    // the palette block behind it, whose size is stored the same way.
    const uint32_t palette = 48 + LoadLe32(second.data() + 48 + 4);
    const uint32_t bytes = LoadLe32(second.data() + palette + 4);
    first.insert(first.end(), second.begin() + palette, second.begin() + palette + bytes);
    // The blocks at 16 and 32 enclose the picture's data. Both must grow by the appended bytes, or
    // the second palette would lie beyond their end.
    StoreLe32(first.data() + 16 + 4, LoadLe32(first.data() + 16 + 4) + bytes);
    StoreLe32(first.data() + 32 + 4, LoadLe32(first.data() + 32 + 4) + bytes);
    return first;
}

TEST_F(TextureTest, HolderCountsBlocksAndMakesPaletteVariants)
{
    const std::vector<uint8_t> gim = GimWithTwoPalettes();
    {
        // The holders live in an inner scope and release their images at its end, before the
        // fixture looks for leaks.
        CTextureImageHolder source, variant, missing;
        ASSERT_EQ(source.Load(gim.data(), int32_t(gim.size()), 0, false, nullptr), 1);
        EXPECT_EQ(source.Load(gim.data(), int32_t(gim.size()), 0, false, nullptr), 0);  // already holds one
        EXPECT_EQ(source.GetStats().types[0].count, 1);
        EXPECT_EQ(source.GetStats().types[1].count, 1);
        EXPECT_EQ(source.GetStats().types[2].count, 2);
        CTextureImage* slot = source.GetImage();
        // Palette 1 is the appended one. The variant is a clone of the image in the slot that
        // keeps its image block and replaces the palette block.
        ASSERT_EQ(
            CTextureImageHolder::LoadPaletteVariant(variant, &slot, gim.data(), int32_t(gim.size()), 1, false, nullptr),
            1);
        CTextureImage* clone = variant.GetImage();
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(clone->imageBlock, slot->imageBlock);
        EXPECT_NE(clone->paletteBlock, slot->paletteBlock);
        EXPECT_EQ(LoadLe16(slot->paletteBlock + ImageBlock::kRefCount), 1);  // the source keeps its palette
        EXPECT_EQ(clone->palette.address, GetPaletteLevel(clone, 0, 0));     // and the clone binds its own
        // The first entry of the second palette, as the first texel of the other picture set it.
        EXPECT_EQ(LoadLe32(GetPaletteLevel(clone, 0, 0)), 0xFF111111u);
        // No such palette: the clone stays, the answer is 0.
        EXPECT_EQ(
            CTextureImageHolder::LoadPaletteVariant(missing, &slot, gim.data(), int32_t(gim.size()), 2, false, nullptr),
            0);
        EXPECT_NE(missing.GetImage(), nullptr);
        // A slot that exists but holds no image: there is nothing to clone, so the call answers 0.
        CTextureImage* empty = nullptr;
        CTextureImageHolder none;
        EXPECT_EQ(
            CTextureImageHolder::LoadPaletteVariant(none, &empty, gim.data(), int32_t(gim.size()), 0, false, nullptr),
            0);
    }
}

}  // namespace
