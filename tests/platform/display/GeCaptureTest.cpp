/*
 * Captures a display list as it runs, overwrites video memory, the texture and the list buffer,
 * and checks that the restored capture draws the same picture; then it damages copies of a capture
 * and checks that each is refused with its own message. DrawFrame builds a list that sets
 * registers, a list that draws, and a list that calls the second and is the one captured. The
 * buffers are allocated once for the suite, so SetUp refills the texture and palette and clears
 * video memory before each test.
 */
#include "platform/display/GeCapture.h"
#include "platform/display/GeCommands.h"
#include "platform/display/GeExecute.h"
#include "platform/display/GeList.h"
#include "platform/display/GeMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace plat;

namespace {

constexpr uint32_t kListBytes = 0x4000;
constexpr int32_t kStride = 64;

struct SpriteVertex
{
    float u, v;
    uint32_t colour;
    float x, y, z;
};

class GeCaptureTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_list = static_cast<uint32_t*>(GeMainArenaAlloc(kListBytes, 64));
        s_texture = static_cast<uint8_t*>(GeMainArenaAlloc(16 * 16, 16));
        s_palette = static_cast<uint32_t*>(GeMainArenaAlloc(256 * 4, 64));
    }

    void SetUp() override
    {
        GeReset();
        GuInit();
        std::memset(GeEdramGetAddr(), 0, GeEdramGetSize());
        // 7 is odd, so the 256 texels take each byte value once and the sprite uses every palette
        // entry.
        for (int i = 0; i < 16 * 16; ++i)
            s_texture[i] = uint8_t(i * 7);
        for (int i = 0; i < 256; ++i)
            s_palette[i] = 0xFF000000u | uint32_t(i) * 0x010305u;
    }

    // An 8-bit palette texture stretched over a sprite, set up partly by an
    // earlier list (the capture must carry those registers too), drawn by a
    // list that calls another, as a frame is; the calling list is captured.
    // Its device address.
    static uint32_t DrawFrame(std::vector<uint8_t>* capture)
    {
        GuStart(kGeContextDirect, s_list, kListBytes);
        GuDrawBuffer(kGePixel8888, 0, kStride);
        GuScissor(0, 0, 32, 32);
        GuEnable(kGuScissorTest);
        GuClutMode(kGePixel8888, 0, 0xFF, 0);
        GuClutLoad(32, s_palette);
        GuFinish();
        GuStart(kGeContextCall, s_list + kListBytes / 8, kListBytes / 2);
        GuEnable(kGuTexture2D);
        GuTexMode(kGePixelIndex8, 0, 0, 0);
        GuTexImage(0, 16, 16, 16, s_texture);
        GuTexFunc(3, 1);
        auto* v = static_cast<SpriteVertex*>(GuGetMemory(2 * sizeof(SpriteVertex)));
        // Two opposite corners make a sprite: 16 × 16 texels over 32 × 32 pixels, so each texel
        // fills 2 × 2 pixels.
        v[0] = {0, 0, 0xFFFFFFFF, 0, 0, 0};
        v[1] = {16, 16, 0xFFFFFFFF, 32, 32, 0};
        GuDrawArray(kGePrimSprites,
                    3u << kGeVertexTexShift | 7u << kGeVertexColourShift | 3u << kGeVertexPosShift | kGeVertexThrough,
                    2, nullptr, v);
        GuFinish();
        uint32_t* frame = s_list + kListBytes / 4 * 3;
        GuStart(kGeContextDirect, frame, kListBytes / 4);
        GuCallList(s_list + kListBytes / 8);
        // Must come before GuFinish, which runs the list: the request is pending until then and
        // used up afterwards.
        GeCaptureNextList(capture);
        EXPECT_TRUE(GeCapturePending());
        GuFinish();
        EXPECT_FALSE(GeCapturePending());
        return GeDeviceAddress(frame);
    }

    static std::vector<uint8_t> Picture()
    {
        // Takes 32 full rows of 64 pixels, so columns 32 to 63, which the scissor keeps the sprite
        // out of, are compared as well.
        const auto* vram = static_cast<const uint8_t*>(GeEdramGetAddr());
        return std::vector<uint8_t>(vram, vram + kStride * 32 * 4);
    }

    static inline uint32_t* s_list = nullptr;
    static inline uint8_t* s_texture = nullptr;
    static inline uint32_t* s_palette = nullptr;
};

TEST_F(GeCaptureTest, ARestoredCaptureDrawsTheSamePicture)
{
    std::vector<uint8_t> capture;
    uint32_t list = DrawFrame(&capture);
    std::vector<uint8_t> picture = Picture();
    // Without this, a frame that drew nothing would match another empty one and the test would
    // pass.
    ASSERT_NE(picture, std::vector<uint8_t>(picture.size(), 0));

    // Everything the list read or started from is lost...
    GeReset();
    // The undrawn part of the picture is 0, so a filler other than 0 makes the comparison fail if
    // the capture does not bring video memory back.
    std::memset(GeEdramGetAddr(), 0x5A, GeEdramGetSize());
    std::memset(s_texture, 0, 16 * 16);
    std::memset(s_list, 0, kListBytes);
    // ...and comes back with the capture: the list's own words, its vertices,
    // the texels, the palette and registers set by the earlier list.
    uint32_t restored = 0;
    std::string error;
    ASSERT_TRUE(GeRestoreCapture(capture.data(), capture.size(), &restored, &error)) << error;
    // Memory returns to the addresses it came from, so the addresses held inside the lists stay
    // valid.
    EXPECT_EQ(restored, list);
    // Texel 17 was 119 and has been zeroed, so 119 here can only come from the capture.
    EXPECT_EQ(s_texture[17], uint8_t(17 * 7));
    ASSERT_TRUE(GeExecuteList(restored));
    EXPECT_EQ(Picture(), picture);
}

TEST_F(GeCaptureTest, DamagedCapturesAreRefusedAndChangeNothing)
{
    std::vector<uint8_t> capture;
    DrawFrame(&capture);
    ASSERT_GT(capture.size(), GeEdramGetSize());
    // Video memory follows the engine's state; the range count follows it.
    size_t videoAt = 16 + kGeCaptureEngineBytes, rangeCount = videoAt + 4 + GeEdramGetSize();
    uint32_t videoSize = 0, ranges = 0;
    std::memcpy(&videoSize, capture.data() + videoAt, 4);
    std::memcpy(&ranges, capture.data() + rangeCount, 4);
    ASSERT_EQ(videoSize, GeEdramGetSize());
    ASSERT_GT(ranges, 0u);
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    // Returns a copy with one 32-bit word replaced, so each case carries a single fault and the
    // original stays whole.
    auto changed = [&](size_t offset, uint32_t value) {
        std::vector<uint8_t> bytes = capture;
        std::memcpy(bytes.data() + offset, &value, 4);
        return bytes;
    };
    std::vector<uint8_t> longer = capture;
    longer.push_back(0);
    // 0x100000 is the 1048576 of the video memory message. A first range claiming the whole arena
    // asks for more bytes than the capture has left, so it is reported as cut short.
    const Case cases[] = {
        {"empty", {}, "not an engine capture"},
        {"magic", changed(0, 0x12345678), "not an engine capture"},
        {"version", changed(8, 2), "capture version 2 is not 1"},
        {"video memory", changed(videoAt, 0x100000), "capture of 1048576 bytes of video memory"},
        {"header only", std::vector<uint8_t>(capture.begin(), capture.begin() + 16), "capture cut short"},
        {"last byte missing", std::vector<uint8_t>(capture.begin(), capture.end() - 1), "capture cut short"},
        {"too many ranges", changed(rangeCount, kGeCaptureMaxRanges + 1), "capture of 1048577 ranges"},
        {"range in video memory", changed(rangeCount + 4, kGeVideoMemoryBase), "capture range outside the main arena"},
        {"range past the arena", changed(rangeCount + 8, kGeMainArenaSize), "capture cut short"},
        {"trailing byte", longer, "bytes after the capture"},
    };
    // The filler and the 7 in list mark what a refused capture must leave alone. The trailing byte
    // lies at the very end, so video memory may be written only after the whole capture has been
    // checked.
    std::memset(GeEdramGetAddr(), 0x5A, GeEdramGetSize());
    for (const Case& c : cases) {
        uint32_t list = 7;
        std::string error;
        EXPECT_FALSE(GeRestoreCapture(c.bytes.data(), c.bytes.size(), &list, &error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(list, 7u) << c.name;
        EXPECT_EQ(static_cast<uint8_t*>(GeEdramGetAddr())[100], 0x5A) << c.name;
    }
}

}  // namespace
