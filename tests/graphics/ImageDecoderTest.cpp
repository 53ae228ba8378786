/*
 * Feeds picture files made in memory by the writers to the image decoder and checks the texels it
 * stores, the row layout and the refusals. The round-trip cases write a small picture in one
 * format, decode it and compare it texel by texel through Shown, which resolves palettes and
 * widens packed colours. The single tests below them look at raw bytes where a format has a rule
 * of its own, such as nibble order or clipped runs. The refusal cases break a good file in one
 * place and expect no image. The fixture compares heap use before and after a test, so an image
 * that is not released fails it.
 */
#include "GraphicsTestSupport.h"

#include "foundation/util/LittleEndian.h"
#include "graphics/ImageDecoder.h"
#include "graphics/TextureImage.h"
#include "image/ImageWriters.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using image::RgbaImage;

// A picture of five colours over an odd width, optionally with a clear one.
RgbaImage Picture(bool withClear)
{
    // Five colours fit a 4-bit palette. Alpha is either 0 or 0xFF because the TIM2 cases store it
    // in the range 0 to 128: both ends come back exactly, but 0x80 would return as 0x7F and fail
    // the exact comparison.
    const uint32_t colours[5] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFF80C040, withClear ? 0x00000000u : 0xFF102030};
    RgbaImage picture;
    picture.width = 7;
    picture.height = 5;
    // Moving two colours along per row makes neighbouring rows differ, so a swapped or repeated
    // row shows up. Row 0 starts with colour 0, row 1 with colour 2, row 2 with colour 4. The
    // width of 7 leaves half a byte over in 4-bit rows.
    for (uint32_t y = 0; y < picture.height; ++y)
        for (uint32_t x = 0; x < picture.width; ++x)
            picture.texels.push_back(colours[(x + 2 * y) % 5]);
    return picture;
}

// A texel of an engine direct format widened back to 8 bits a channel.
uint32_t Expand(uint32_t v, uint32_t format)
{
    // Red sits in the low bits. The low bits lost in packing are filled with zeros, not copied
    // from the high ones, so a 5-bit 31 becomes 0xF8 and not 0xFF. That is enough for comparing,
    // since the round-trip test passes the expected colour through here too.
    switch (format) {
    case kPixel5650:
        return (v & 31) << 3 | (v >> 5 & 63) << 10 | (v >> 11 & 31) << 19 | 0xFF000000u;
    case kPixel5551:
        return (v & 31) << 3 | (v >> 5 & 31) << 11 | (v >> 10 & 31) << 19 | (v >> 15 ? 0xFF000000u : 0);
    case kPixel4444:
        return (v & 15) << 4 | (v >> 4 & 15) << 12 | (v >> 8 & 15) << 20 | (v >> 12 & 15) << 28;
    default:
        return v;
    }
}

uint32_t ReadTexel(const uint8_t* row, uint32_t x, uint32_t bits)
{
    switch (bits) {
    case 4:
        // The even texel is in the low nibble: from a first byte of 0x10, x = 0 reads 0 and x = 1
        // reads 1.
        return row[x / 2] >> (x & 1 ? 4 : 0) & 0xF;
    case 8:
        return row[x];
    case 16:
        return LoadLe16(row + 2 * x);
    default:
        return LoadLe32(row + 4 * x);
    }
}

// What the decoded image shows at (x, y) of a level, as 8-8-8-8.
uint32_t Shown(CTextureImage* image, int32_t level, uint32_t x, uint32_t y)
{
    // The format comes from the image block itself, so this follows what the decoder chose to
    // store and not what the source file held.
    const uint32_t format = LoadLe16(image->imageBlock + ImageBlock::kFormat);
    const uint32_t bits = BitsPerTexel(format);
    const uint8_t* row =
        GetImageLevel(image, level, 0) + size_t(y) * ImageLevelPitch(image->imageBlock, uint32_t(level));
    const uint32_t texel = ReadTexel(row, x, bits);
    // Formats below kPixelIndex4 hold the colour in the texel. From there on the texel is an
    // index, and the palette is read like a row of pixels in its own format, with the index as x.
    if (format < kPixelIndex4)
        return Expand(texel, format);
    const uint32_t paletteFormat = LoadLe16(image->paletteBlock + ImageBlock::kFormat);
    return Expand(ReadTexel(GetPaletteLevel(image, 0, 0), texel, BitsPerTexel(paletteFormat)), paletteFormat);
}

class ImageDecoderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The heaps must exist before the allocators that draw on them are installed, and the
        // baseline is taken last so that it includes whatever the setup itself uses.
        m_heaps.Build();
        m_memory.Install();
        m_baseline = ImageMemory::Used();
    }
    void TearDown() override
    {
        // The heap is measured while it still exists. The allocators then go back to the defaults
        // before the heaps under them are destroyed.
        EXPECT_EQ(ImageMemory::Used(), m_baseline) << "image memory leaked";
        m_memory.Remove();
        m_heaps.Destroy();
    }
    CTextureImage* Load(const std::vector<uint8_t>& bytes, int32_t picture = 0)
    {
        return LoadTextureImage(bytes.data(), int32_t(bytes.size()), picture, false, nullptr);
    }
    GraphicsHeaps m_heaps;
    ImageMemory m_memory;
    uint32_t m_baseline = 0;
};

struct RoundTrip
{
    const char* name;
    bool withClear;        // the format keeps alpha
    // The expected colour is encoded to this format and expanded again, so a 16-bit file is
    // compared at the precision it can hold. With 3 nothing is rounded.
    uint32_t shownFormat;  // the direct format the colours pass through (3: exact)
    uint32_t levels;
    int32_t picture;
    // Kept as a function because the case list is built before a fixture is set up; the file is
    // written when the test runs.
    std::function<bool(const RgbaImage&, std::vector<uint8_t>*)> write;
};

// gtest calls this to print a parameter; without it a failure would show the struct as raw bytes.
void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }

// Deriving from the decoder fixture brings the heaps and the leak check to each parameter.
class ImageRoundTripTest : public ImageDecoderTest, public ::testing::WithParamInterface<RoundTrip>
{};

TEST_P(ImageRoundTripTest, DecodedTexelsAreThePngTexels)
{
    const RoundTrip& c = GetParam();
    // Through PNG, as the tool reads its sources.
    RgbaImage source;
    ASSERT_TRUE(image::ReadPng(image::WritePng(Picture(c.withClear)), &source, nullptr));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(c.write(source, &bytes));
    // A size of 0 or below is not known: the file's own length holds it.
    for (const int32_t size : {int32_t(bytes.size()), 0, -5}) {
        // The same bytes are decoded under a known size and two unknown ones, and the result must
        // not depend on which was given.
        CTextureImage* decoded = LoadTextureImage(bytes.data(), size, c.picture, false, nullptr);
        ASSERT_NE(decoded, nullptr) << "size " << size;
        RgbaImage level = source;
        for (uint32_t l = 0; l < c.levels; ++l) {
            for (uint32_t y = 0; y < level.height; ++y)
                for (uint32_t x = 0; x < level.width; ++x)
                    ASSERT_EQ(Shown(decoded, int32_t(l), x, y),
                              Expand(image::EncodeTexel(level.At(x, y), c.shownFormat), c.shownFormat))
                        << "level " << l << " at " << x << "," << y << ", size " << size;
            // The expected picture of the next level is the halved current one, so level l of the
            // file is compared with the source halved l times.
            level = image::HalveImage(level);
        }
        // Levels count from 0, so asking for the level numbered c.levels is one past the last and
        // must give null.
        EXPECT_EQ(GetImageLevel(decoded, int32_t(c.levels), 0), nullptr);
        ReleaseTextureImage(decoded);
    }
}

std::vector<RoundTrip> RoundTrips()
{
    std::vector<RoundTrip> cases;
    const char* gimNames[8] = {"Gim5650",   "Gim5551",   "Gim4444",    "Gim8888",
                               "GimIndex4", "GimIndex8", "GimIndex16", "GimIndex32"};
    // The index is also the pixel format number. Format 0 (5650) has no alpha, so it gets the
    // opaque picture. Formats 4 to 7 are indexed with an 8888 palette, so their colours are exact.
    // The lambda copies f because it runs long after the loop has ended.
    for (uint32_t f = 0; f < 8; ++f)
        cases.push_back({gimNames[f], f != 0, f < 4 ? f : 3u, 1, 0, [f](const RgbaImage& p, std::vector<uint8_t>* out) {
                             return image::WriteGim({{p, f, 1, 3}}, out, nullptr);
                         }});
    cases.push_back({"GimMipmaps", true, 3, 3, 0, [](const RgbaImage& p, std::vector<uint8_t>* out) {
                         return image::WriteGim({{p, 3, 3, 3}}, out, nullptr);
                     }});
    // The palette is 4444 here, so the colours lose precision in the palette and not in the
    // texels; shownFormat is 2 for that reason.
    cases.push_back({"GimIndex4MipmapsPalette4444", true, 2, 2, 0, [](const RgbaImage& p, std::vector<uint8_t>* out) {
                         return image::WriteGim({{p, 4, 2, 2}}, out, nullptr);
                     }});
    // The first picture differs from the second in size and format, so a reader that ignored the
    // picture index would fail on the first comparisons.
    cases.push_back({"GimSecondPicture", true, 3, 1, 1, [](const RgbaImage& p, std::vector<uint8_t>* out) {
                         return image::WriteGim({{image::HalveImage(p), 0, 1, 3}, {p, 3, 1, 3}}, out, nullptr);
                     }});
    const char* timNames[6] = {"", "Tim2Type1", "Tim2Type2", "Tim2Type3", "Tim2Index4", "Tim2Index8"};
    // TIM2 types start at 1, hence the unused name at index 0. Type 1 is 16-bit and passes through
    // 5551; type 2 is 24-bit and has no alpha, so it is given the opaque picture.
    for (uint32_t t = 1; t <= 5; ++t)
        cases.push_back(
            {timNames[t], t == 1 || t >= 3, t == 1 ? 1u : 3u, 1, 0, [t](const RgbaImage& p, std::vector<uint8_t>* out) {
                 return image::WriteTim2({{p, t, 1, 3, false}}, false, out, nullptr);
             }});
    cases.push_back({"Tim2Index8Interleaved", true, 3, 1, 0, [](const RgbaImage& p, std::vector<uint8_t>* out) {
                         return image::WriteTim2({{p, 5, 1, 3, true}}, false, out, nullptr);
                     }});
    cases.push_back({"Tim2Index8Palette16Bit", true, 1, 1, 0, [](const RgbaImage& p, std::vector<uint8_t>* out) {
                         return image::WriteTim2({{p, 5, 1, 1, true}}, false, out, nullptr);
                     }});
    cases.push_back({"Tim2MipmapsAligned", false, 3, 3, 0, [](const RgbaImage& p, std::vector<uint8_t>* out) {
                         return image::WriteTim2({{p, 2, 3, 3, false}}, true, out, nullptr);
                     }});
    // Picture 0 is a 4-bit image of half the size with its own palette. Reaching picture 1 means
    // stepping over the header, texels and palette of the first.
    cases.push_back({"Tim2SecondPicture", false, 3, 1, 1, [](const RgbaImage& p, std::vector<uint8_t>* out) {
                         return image::WriteTim2({{image::HalveImage(p), 4, 1, 3, false}, {p, 5, 1, 2, false}}, false,
                                                 out, nullptr);
                     }});
    struct Bmp
    {
        const char* name;
        image::BmpOptions options;
        bool alpha;
        uint32_t shown;
    };
    // The options are copied into the lambda, since b refers to a temporary list that is gone when
    // the test runs. Bmp16 is compared as 5551 and Bmp16Rgb565 as 5650; of these cases just Bmp32
    // carries alpha.
    for (const Bmp& b :
         {Bmp{"Bmp4", {4, false, false, false}, false, 3}, Bmp{"Bmp4Rle", {4, true, false, false}, false, 3},
          Bmp{"Bmp8", {8, false, false, true}, false, 3}, Bmp{"Bmp8Rle", {8, true, false, true}, false, 3},
          Bmp{"Bmp4RleTopDown", {4, true, false, true}, false, 3}, Bmp{"Bmp16", {16, false, false, false}, false, 1},
          Bmp{"Bmp16Rgb565", {16, false, true, true}, false, 0}, Bmp{"Bmp24", {24, false, false, false}, false, 3},
          Bmp{"Bmp24TopDown", {24, false, false, true}, false, 3}, Bmp{"Bmp32", {32, false, false, false}, true, 3}})
        cases.push_back(
            {b.name, b.alpha, b.shown, 1, 0, [o = b.options](const RgbaImage& p, std::vector<uint8_t>* out) {
                 return image::WriteBmp(p, o, out, nullptr);
             }});
    struct Tga
    {
        const char* name;
        image::TgaOptions options;
        bool alpha;
        uint32_t shown;
    };
    // For the colour-mapped types 1 and 9 the alpha depends on the map's entry width, the third
    // option: Tga1 with 24 bits is opaque, while Tga1Map32TopDown and Tga9 with 32 bits keep the
    // clear colour.
    for (const Tga& t :
         {Tga{"Tga1", {1, 8, 24, false}, false, 3}, Tga{"Tga1Map32TopDown", {1, 8, 32, true}, true, 3},
          Tga{"Tga2Bits16", {2, 16, 32, false}, false, 1}, Tga{"Tga2Bits24", {2, 24, 32, true}, false, 3},
          Tga{"Tga2Bits32", {2, 32, 32, false}, true, 3}, Tga{"Tga9", {9, 8, 32, false}, true, 3},
          Tga{"Tga10", {10, 32, 32, false}, true, 3}, Tga{"Tga10TopDown", {10, 24, 32, true}, false, 3}})
        cases.push_back(
            {t.name, t.alpha, t.shown, 1, 0, [o = t.options](const RgbaImage& p, std::vector<uint8_t>* out) {
                 return image::WriteTga(p, o, out, nullptr);
             }});
    return cases;
}

// gtest uses these names in the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Formats, ImageRoundTripTest, ::testing::ValuesIn(RoundTrips()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageDecoderTest, FourBitBmpSwapsItsNibbles)
{
    RgbaImage picture;
    picture.width = 5;
    picture.height = 1;
    picture.texels = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005};  // indices 0..4
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(image::WriteBmp(picture, {4, false, false, false}, &bytes, nullptr));
    // The BMP header stores the offset of the pixel data at byte 10, behind a palette of varying
    // length.
    const uint32_t pixels = LoadLe32(bytes.data() + 10);
    EXPECT_EQ(bytes[pixels], 0x01);  // the file's left texel is high
    EXPECT_EQ(bytes[pixels + 1], 0x23);
    CTextureImage* decoded = Load(bytes);
    ASSERT_NE(decoded, nullptr);
    const uint8_t* row = GetImageLevel(decoded, 0, 0);
    // BMP puts the left texel in the high nibble and the decoded layout puts it in the low one, so
    // 0x01 turns into 0x10 and 0x23 into 0x32.
    EXPECT_EQ(row[0], 0x10);
    EXPECT_EQ(row[1], 0x32);
    EXPECT_EQ(row[2], 0x44);  // past the 5 texels the edge texel repeats
    ReleaseTextureImage(decoded);
}

TEST_F(ImageDecoderTest, RunLengthBmpClipsRunsToTheRowInEveryRow)
{
    // 4 × 2, 8 bits: run 4 of 0x11, end of line, run 6 of 0x12 in the last
    // stored row, end of bitmap. The writer makes the header and palette.
    RgbaImage picture;
    picture.width = 4;
    picture.height = 2;
    picture.texels.assign(8, 0xFF000000);
    std::vector<uint8_t> bmp;
    ASSERT_TRUE(image::WriteBmp(picture, {8, true, false, false}, &bmp, nullptr));
    // Cuts off the writer's own run data and keeps the header and palette, so the hand-made codes
    // follow directly.
    bmp.resize(LoadLe32(bmp.data() + 10));
    for (uint8_t b : {4, 0x11, 0, 0, 6, 0x12, 0, 1})
        bmp.push_back(b);
    // The file size at byte 2 has to match the new length, because the header still holds the
    // length of the file the writer made.
    StoreLe32(bmp.data() + 2, uint32_t(bmp.size()));
    CTextureImage* decoded = Load(bmp);
    ASSERT_NE(decoded, nullptr);
    const uint8_t* top = GetImageLevel(decoded, 0, 0);
    // Rows are stored bottom-up, so the first run lands in the bottom row, which is second in
    // memory. The checks read raw indices, so the colours behind 0x11 and 0x12 do not matter.
    const uint8_t* bottom = top + ImageRowBytes(8, 4);
    for (uint32_t x = 0; x < 4; ++x) {
        EXPECT_EQ(bottom[x], 0x11) << x;
        EXPECT_EQ(top[x], 0x12) << x;
    }
    EXPECT_EQ(top[4], 0) << "the run passed its row";
    ReleaseTextureImage(decoded);

    // A delta past the last row's end stops that row's runs in the same way.
    bmp.resize(LoadLe32(bmp.data() + 10));
    // After two texels of 0x12 the code 0, 2, 9, 0 moves nine to the right, to x = 11 in a row of
    // four. The run of three 0x13 that follows must write nothing, which leaves texels 2 and 3 at
    // zero.
    for (uint8_t b : {4, 0x11, 0, 0, 2, 0x12, 0, 2, 9, 0, 3, 0x13, 0, 1})
        bmp.push_back(b);
    StoreLe32(bmp.data() + 2, uint32_t(bmp.size()));
    decoded = Load(bmp);
    ASSERT_NE(decoded, nullptr);
    top = GetImageLevel(decoded, 0, 0);
    EXPECT_EQ(LoadLe32(top), 0x00001212u);
    ReleaseTextureImage(decoded);
}

TEST_F(ImageDecoderTest, Tim2AlphaRunsToOneTwentyEight)
{
    RgbaImage picture;
    picture.width = 2;
    picture.height = 1;
    picture.texels = {0xFF112233, 0x80112233};
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(image::WriteTim2({{picture, 3, 1, 3, false}}, false, &bytes, nullptr));
    // The texels start after the 16-byte file header and the 48-byte picture header; bytes 3 and 7
    // from there are the two alphas.
    EXPECT_EQ(bytes[16 + 48 + 3], 0x80);
    EXPECT_EQ(bytes[16 + 48 + 7], 0x40);
    CTextureImage* decoded = Load(bytes);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(GetImageLevel(decoded, 0, 0)[3], 0xFF);
    // The way back is not exact in the middle of the range: 0x40 * 255 / 128 is 127.5, and 0x7F is
    // expected, not the 0x80 the picture started with.
    EXPECT_EQ(GetImageLevel(decoded, 0, 0)[7], 0x7F);
    ReleaseTextureImage(decoded);
}

TEST_F(ImageDecoderTest, InterleavedPaletteOrderIsUndoneOnlyWithoutBitSeven)
{
    RgbaImage picture;
    picture.width = 256;
    picture.height = 1;
    // Colour i has red equal to i, so the first byte of a palette entry tells which index it
    // belongs to.
    for (uint32_t i = 0; i < 256; ++i)
        picture.texels.push_back(0xFF000000u | i);
    for (bool interleaved : {true, false}) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(image::WriteTim2({{picture, 5, 1, 3, interleaved}}, false, &bytes, nullptr));
        // File header, picture header and 256 one-byte texels come before the palette.
        const size_t clut = 16 + 48 + 256;
        // The low bits give the type of the palette entries and bit 7 says they are stored in
        // plain order. With the bit clear, entries 8 to 15 and 16 to 23 of each group of 32 are
        // swapped, so stored entry 8 holds colour 16.
        EXPECT_EQ(bytes[16 + 18], interleaved ? 0x03 : 0x83);
        EXPECT_EQ(bytes[clut + 4 * 8], interleaved ? 16 : 8);  // entry 8 as stored
        CTextureImage* decoded = Load(bytes);
        ASSERT_NE(decoded, nullptr);
        const uint8_t* palette = GetPaletteLevel(decoded, 0, 0);
        // The samples take both ends of the swapped ranges, 40 as entry 8 of the second group, and
        // 0 and 255, which keep their place.
        for (uint32_t i : {0u, 8u, 15u, 16u, 23u, 40u, 255u})
            EXPECT_EQ(palette[4 * i], i) << interleaved;
        ReleaseTextureImage(decoded);
    }
}

TEST_F(ImageDecoderTest, TgaRunPacketCrossesIntoTheNextRow)
{
    // 3 × 2, 32 bits, top-down: a run of four (0x83) fills row 0 and the
    // first texel of row 1, then two literal texels.
    std::vector<uint8_t> tga(18, 0);
    // Type 10 is run-length true colour; bytes 12 and 14 hold width and height, 16 the bits per
    // pixel, and 0x20 in byte 17 marks the top row as stored first.
    tga[2] = 10;
    tga[12] = 3;
    tga[14] = 2;
    tga[16] = 32;
    tga[17] = 0x20;
    // In a packet byte the high bit means a run and the rest is the count less one: 0x83 repeats
    // one texel four times, 0x01 precedes two literal texels. Texels are in blue, green, red,
    // alpha order, so 1, 2, 3, 4 decodes to 0x04010203.
    for (uint8_t b : {0x83, 0x30, 0x20, 0x10, 0xFF, 0x01, 1, 2, 3, 4, 5, 6, 7, 8})
        tga.push_back(b);
    CTextureImage* decoded = Load(tga);
    ASSERT_NE(decoded, nullptr);
    const uint8_t* rows = GetImageLevel(decoded, 0, 0);
    for (uint32_t x = 0; x < 3; ++x)
        EXPECT_EQ(LoadLe32(rows + 4 * x), 0xFF302010u) << x;
    // Three 32-bit texels take 12 bytes but the second row starts at 16, so this is the fourth
    // texel of the run, and the two literals follow at 20 and 24.
    EXPECT_EQ(LoadLe32(rows + 16), 0xFF302010u);
    EXPECT_EQ(LoadLe32(rows + 20), 0x04010203u);
    EXPECT_EQ(LoadLe32(rows + 24), 0x08050607u);
    ReleaseTextureImage(decoded);
}

TEST_F(ImageDecoderTest, TgaDescriptorAndBmpHeightChooseTheRowOrder)
{
    RgbaImage picture;
    picture.width = 1;
    picture.height = 2;
    picture.texels = {0xFF0000FF, 0xFF00FF00};
    for (bool topDown : {false, true}) {
        std::vector<uint8_t> tga, bmp;
        ASSERT_TRUE(image::WriteTga(picture, {2, 32, 32, topDown}, &tga, nullptr));
        ASSERT_TRUE(image::WriteBmp(picture, {32, false, false, topDown}, &bmp, nullptr));
        EXPECT_EQ(tga[17], topDown ? 0x20 : 0x00);
        // A negative height at byte 22 is how BMP says that the top row comes first.
        EXPECT_EQ(int32_t(LoadLe32(bmp.data() + 22)), topDown ? -2 : 2);
        for (const auto* bytes : {&tga, &bmp}) {
            CTextureImage* decoded = Load(*bytes);
            ASSERT_NE(decoded, nullptr);
            // Whatever order the file uses, red must be the first row in memory. The second is 16
            // bytes on, although a row holds a single 4-byte texel.
            EXPECT_EQ(LoadLe32(GetImageLevel(decoded, 0, 0)), 0xFF0000FFu);
            EXPECT_EQ(LoadLe32(GetImageLevel(decoded, 0, 0) + 16), 0xFF00FF00u);
            ReleaseTextureImage(decoded);
        }
    }
}

TEST_F(ImageDecoderTest, GimWithTwoImageBlocksUsesTheFirst)
{
    RgbaImage small = Picture(false), big = Picture(false);
    small.width = 1;
    small.height = 1;
    small.texels = {0xFF0000FF};
    std::vector<uint8_t> first, second;
    ASSERT_TRUE(image::WriteGim({{small, 3, 1, 3}}, &first, nullptr));
    ASSERT_TRUE(image::WriteGim({{big, 3, 1, 3}}, &second, nullptr));
    // Append the second picture's image block to the first picture.
    const uint32_t imageBlock = 48, blockSize = LoadLe32(second.data() + imageBlock + 4);
    std::vector<uint8_t> both(first);
    both.insert(both.end(), second.begin() + imageBlock, second.begin() + imageBlock + blockSize);
    // The picture block at 32 lies inside the root block at 16, so both sizes must grow by the
    // added block. Otherwise it would lie outside the picture and there would be no choice to
    // test.
    StoreLe32(both.data() + 16 + 4, LoadLe32(both.data() + 16 + 4) + blockSize);
    StoreLe32(both.data() + 32 + 4, LoadLe32(both.data() + 32 + 4) + blockSize);
    CTextureImage* decoded = Load(both);
    ASSERT_NE(decoded, nullptr);
    // The first image is 1 wide and the appended one 7, so the width tells which was taken.
    EXPECT_EQ(LoadLe16(decoded->imageBlock + ImageBlock::kWidth), 1);
    ReleaseTextureImage(decoded);
}

// Files the readers refuse, each made from a good one by the writer and
// then broken; nothing they built is left behind.
struct Refusal
{
    const char* name;
    std::function<std::vector<uint8_t>()> make;
    int32_t picture = 0;
    // Sizes of 0 or below also mean an unknown size to the decoder, so a case that wants this
    // passes 0; -2 is replaced before the call.
    int32_t size = -2;  // -2: the file's own size
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class ImageRefusalTest : public ImageDecoderTest, public ::testing::WithParamInterface<Refusal>
{};

TEST_P(ImageRefusalTest, IsRefusedWithNothingLeaked)
{
    const Refusal& c = GetParam();
    const std::vector<uint8_t> bytes = c.make();
    const int32_t size = c.size == -2 ? int32_t(bytes.size()) : c.size;
    // Both ways in are tried. Here the loader makes the record itself and must clean up after the
    // failure; below, the caller makes it, sees 0 from the decode and still has to release it. The
    // fixture's teardown finds what either leaves behind.
    EXPECT_EQ(LoadTextureImage(bytes.data(), size, c.picture, false, nullptr), nullptr);
    CTextureImage* image = CreateTextureImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(DecodeImage(image, bytes.data(), size, c.picture), 0);
    ReleaseTextureImage(image);
}

std::vector<uint8_t> GoodGim(uint32_t format = 4)
{
    std::vector<uint8_t> bytes;
    // The default is a 4-bit indexed picture with two levels and an 8888 palette, so there is a
    // level table and a palette block to break.
    image::WriteGim({{Picture(true), format, 2, 3}}, &bytes, nullptr);
    return bytes;
}

// Offsets in a one-picture GIM from the writer: root 16, picture 32, image
// block 48 (its image header at 64), palette block after it.
constexpr size_t kGimImage = 64;

std::function<std::vector<uint8_t>()> GimWith(size_t offset, uint32_t value, bool wide = false)
{
    // The returned function copies the arguments and builds a new file at each call. The value is
    // written in 16 bits unless wide is set, which the block sizes and table offsets need.
    return [=] {
        std::vector<uint8_t> bytes = GoodGim();
        if (wide)
            StoreLe32(bytes.data() + offset, value);
        else
            StoreLe16(bytes.data() + offset, uint16_t(value));
        return bytes;
    };
}

// The palette block follows the image block, whose size is at 48 + 4. Adding the 16 bytes of block
// header gives the palette's image header, just as 48 + 16 gives kGimImage.
size_t GimPalette() { return 48 + LoadLe32(GoodGim().data() + 48 + 4) + 16; }

std::vector<uint8_t> Good(std::function<bool(std::vector<uint8_t>*)> write)
{
    std::vector<uint8_t> bytes;
    write(&bytes);
    return bytes;
}

std::vector<uint8_t> GoodTga(uint32_t type)
{
    return Good([=](std::vector<uint8_t>* out) {
        return image::WriteTga(Picture(false), {type, 32, 32, false}, out, nullptr);
    });
}

std::vector<uint8_t> GoodBmp(image::BmpOptions options)
{
    return Good([=](std::vector<uint8_t>* out) { return image::WriteBmp(Picture(false), options, out, nullptr); });
}

std::vector<Refusal> Refusals()
{
    return {
        {"GimUnder32Bytes",
         [] {
             auto b = GoodGim();
             b.resize(31);
             return b;
         }},
        {"GimWrongSignature", GimWith(9, 0x5858)},
        {"GimMissingPicture", [] { return GoodGim(); }, 1},
        {"GimImageBlockPastTheData", GimWith(48 + 4, 0x100000, true)},
        {"GimLevelTablePastTheData", GimWith(kGimImage + ImageBlock::kFrameCount, 5000)},
        {"GimLevelPastTheBlock", GimWith(kGimImage + ImageBlock::kTable, 0x7FFFFFF0, true)},
        {"GimWidth1024", GimWith(kGimImage + ImageBlock::kWidth, 1024)},
        {"GimZeroHeight", GimWith(kGimImage + ImageBlock::kHeight, 0)},
        {"GimNineLevels", GimWith(kGimImage + ImageBlock::kLevelCount, 9)},
        {"GimBitsDisagreeWithTheFormat", GimWith(kGimImage + ImageBlock::kBitsPerTexel, 8)},
        {"Gim300PaletteEntries",
         [] {
             auto b = GoodGim();
             // The width of a palette block is its number of entries, and 300 is more than an
             // 8-bit index can reach.
             StoreLe16(b.data() + GimPalette() + ImageBlock::kWidth, 300);
             return b;
         }},
        {"GimTruncatedFile",
         [] {
             auto b = GoodGim();
             // The block sizes in the headers still describe the full file.
             b.resize(b.size() - 40);
             return b;
         }},
        {"GimChildOfZeroSize", GimWith(48 + 4, 0, true)},
        {"Tim2IndexOutOfRange",
         [] {
             return Good([](auto* out) {
                 return image::WriteTim2({{Picture(false), 3, 1, 3, false}}, false, out, nullptr);
             });
         },
         1},
        {"Tim2NegativeIndex",
         [] {
             return Good([](auto* out) {
                 return image::WriteTim2({{Picture(false), 3, 1, 3, false}}, false, out, nullptr);
             });
         },
         -1},
        {"Tim2PicturePastTheEnd",
         [] {
             auto b = Good([](auto* out) {
                 return image::WriteTim2({{Picture(false), 3, 1, 3, false}}, false, out, nullptr);
             });
             b.resize(b.size() - 10);
             return b;
         }},
        {"Tim2PaletteTypeFour",
         [] {
             auto b = Good([](auto* out) {
                 return image::WriteTim2({{Picture(false), 5, 1, 3, false}}, false, out, nullptr);
             });
             // Keeps bit 7 set, as in a plain-order palette, and changes the entry type to 4.
             b[16 + 18] = 0x84;
             return b;
         }},
        {"Tim2ImageTypeSix",
         [] {
             auto b = Good([](auto* out) {
                 return image::WriteTim2({{Picture(false), 3, 1, 3, false}}, false, out, nullptr);
             });
             // The types the round-trip cases decode are 1 to 5.
             b[16 + 19] = 6;
             return b;
         }},
        {"BmpPixelOffsetPastTheEnd",
         [] {
             auto b = GoodBmp({24, false, false, false});
             StoreLe32(b.data() + 10, uint32_t(b.size() + 1));
             return b;
         }},
        {"BmpRowsPastTheEnd",
         [] {
             auto b = GoodBmp({24, false, false, false});
             // A row is 7 * 3 = 21 bytes padded to 24, so the cut takes the 3 bytes of padding and
             // one byte of the last texel.
             b.resize(b.size() - 4);
             return b;
         }},
        {"BmpTwoBitsPerPixel",
         [] {
             auto b = GoodBmp({24, false, false, false});
             StoreLe16(b.data() + 28, 2);
             return b;
         }},
        {"BmpDeltaPastTheImage",
         [] {
             auto b = GoodBmp({8, true, false, false});
             const uint32_t at = LoadLe32(b.data() + 10);
             // A delta of 3 right and 200 up: the column is inside the 7 texels of a row, so it is
             // the row, far above the 5 there are, that must cause the refusal.
             const uint8_t delta[] = {0, 2, 3, 200};
             std::copy(std::begin(delta), std::end(delta), b.begin() + at);
             return b;
         }},
        {"BmpRunLengthCutShort",
         [] {
             auto b = GoodBmp({4, true, false, false});
             b.resize(b.size() - 8);
             return b;
         }},
        {"BmpHugeWidth",
         [] {
             auto b = GoodBmp({24, false, false, false});
             // At 3 bytes a texel this row would take 6,442,450,941 bytes, more than 32 bits can
             // hold.
             StoreLe32(b.data() + 18, 0x7FFFFFFF);
             return b;
         }},
        {"BmpMostNegativeHeight",
         [] {
             auto b = GoodBmp({24, false, false, false});
             // A negative height is negated to get the row count, and this value has no positive
             // counterpart in 32 bits.
             StoreLe32(b.data() + 22, 0x80000000u);
             return b;
         }},
        {"TgaType3",
         [] {
             auto b = GoodTga(2);
             b[2] = 3;
             return b;
         }},
        {"TgaRunPastTheLastRow",
         [] {
             auto b = GoodTga(10);
             b.resize(18);
             b.push_back(0xFF);  // 128 texels of a 35-texel image
             // Completes the 4-byte texel of the run, so the file is refused for the length of the
             // run and not for missing data.
             for (int i = 0; i < 4; ++i)
                 b.push_back(0x40);
             return b;
         }},
        {"TgaColourMapPastTheEnd",
         [] {
             auto b = GoodTga(1);
             // 200 map entries of 4 bytes need 800 bytes, and 100 are left after the header.
             StoreLe16(b.data() + 5, 200);
             b.resize(18 + 100);
             return b;
         }},
        {"TgaColourMapOver256",
         [] {
             auto b = GoodTga(1);
             StoreLe16(b.data() + 5, 300);
             // 300 entries take 1200 of the 1500 bytes and the 35 indices fit in the rest, so the
             // entry count is the one thing wrong.
             b.resize(18 + 1500, 0);
             return b;
         }},
        {"TgaPixelsPastTheEnd",
         [] {
             auto b = GoodTga(2);
             b.resize(b.size() - 1);
             return b;
         }},
        {"KnownSizeOne", [] { return GoodGim(); }, 0, 1},
        {"KnownSizeThree", [] { return GoodGim(); }, 0, 3},
        // An unknown size leaves the file's own length as the bound.
        {"UnknownSizeGimImagePastTheRootBlock",
         [] {
             auto b = GoodGim();
             // The root block now ends at 16 + 48 = 64, just where the image header begins. The
             // bytes are still in memory, but the length the file states must stop the reader.
             StoreLe32(b.data() + 16 + 4, 48);
             return b;
         },
         0, 0},
        {"UnknownSizeBmpRowsPastItsFileSize",
         [] {
             auto b = GoodBmp({24, false, false, false});
             // The rows are complete in memory, but the stated file size ends 4 bytes early, as in
             // BmpRowsPastTheEnd, and with size 0 that is the bound.
             StoreLe32(b.data() + 2, uint32_t(b.size() - 4));
             return b;
         },
         0, 0},
    };
}

INSTANTIATE_TEST_SUITE_P(Files, ImageRefusalTest, ::testing::ValuesIn(Refusals()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
