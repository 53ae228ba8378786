/*
 * Boots the game on the sample disc and checks its text drawing from the font slots down to the
 * pixels. The first test looks at which slots hold a font. The second fetches the title menu's
 * first message, measures and draws it with font 0, then reads the displayed picture back and
 * sorts its lit pixels into those inside and outside the measured box. Both rely on the fixture's
 * boot.
 */
#include "app/BootSequence.h"
#include "app/GameApp.h"
#include "foundation/memory/HeapManager.h"
#include "graphics/FontRegistry.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/TextRenderer.h"
#include "platform/display/Display.h"
#include "platform/kernel/Clock.h"
#include "platform/umd/Umd.h"
#include "resource/MessageBank.h"
#include "screens/SampleDiscBoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// "はじめから" in Shift-JIS: what the title menu's message 0 must read.
constexpr const char* kNewGame = "\x82\xcd\x82\xb6\x82\xdf\x82\xa9\x82\xe7";

// Graphics booted on the sample disc, with its real fonts.
class TitleTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartOnSampleDisc());
        // Set only after a successful start, because gtest calls TearDown even when SetUp fails
        // and there would be no app to finalize.
        m_started = true;
    }
    void TearDown() override
    {
        if (m_started)
            GameAppFinalize(g_gameApp);
        plat::UmdReset();
        plat::UseRealClock();
    }
    bool m_started = false;
};

TEST_F(TitleTextTest, FontsOfTheDiscLoadIntoTheirSlots)
{
    ASSERT_NE(g_fontRegistry, nullptr);
    // The count includes the empty slot 1, so it tells how far the slots reach and not how many
    // fonts are loaded.
    EXPECT_EQ(g_fontRegistry->GetCount(), 3);
    ASSERT_NE(g_fontRegistry->GetFont(0), nullptr);
    EXPECT_EQ(g_fontRegistry->GetFont(1), nullptr);
    ASSERT_NE(g_fontRegistry->GetFont(2), nullptr);
    EXPECT_TRUE(g_fontRegistry->GetFont(0)->HasFont());
    EXPECT_EQ(g_fontRegistry->GetFont(0)->GetFontHeight(), 16);
    EXPECT_GE(g_fontRegistry->GetFont(2)->GetPageCount(), 1);
    CcmGlyph glyph;
    // 0x82CD is the first character of kNewGame in Shift-JIS; a result of 0 would mean that the
    // font lacks it.
    EXPECT_NE(g_fontRegistry->GetFont(0)->GetGlyph(0x82CD, &glyph, false), 0u);
}

TEST_F(TitleTextTest, NewGameInFontZeroLeavesPixelsOnlyInsideItsMeasuredBox)
{
    CTextRenderer* font = g_fontRegistry != nullptr ? g_fontRegistry->GetFont(0) : nullptr;
    ASSERT_NE(font, nullptr);
    // The text comes from the disc's title menu messages, as the title draws it.
    CMessageBank* bank = GetMessageBank();
    ASSERT_NE(bank, nullptr);
    // The boot may have loaded this slot already, so it is loaded only when message 0 is not
    // there.
    if (bank->GetMessage(CBootSequence::kMenuTitleMessages.slot, 0) == nullptr) {
        ASSERT_TRUE(bank->Load(GetHeap(kHeapGameResource), CBootSequence::kMenuTitleMessages.slot,
                               CBootSequence::kMenuTitleMessages.path, false, false));
    }
    const char* text = bank->GetMessage(CBootSequence::kMenuTitleMessages.slot, 0);
    ASSERT_NE(text, nullptr);
    ASSERT_STREQ(text, kNewGame);
    float width = 0, height = 0;
    // Both frames are identical, so the picture read back is the same whichever of the two the
    // display is showing.
    for (int frame = 0; frame < 2; ++frame) {
        g_graphicsSystem.SetClearColour(0x80000000);
        g_graphicsSystem.BeginFrame(0);
        ASSERT_EQ(font->Begin(), CTextRenderer::kOk);
        ASSERT_EQ(font->MeasureText(text, &width, &height, false), CTextRenderer::kOk);
        ASSERT_EQ(font->DrawTextAt(text, 10, 10, 0), CTextRenderer::kOk);
        ASSERT_EQ(font->End(), CTextRenderer::kOk);
        g_graphicsSystem.EndFrame(0);
    }
    // Five characters at more than 10 pixels each.
    EXPECT_GT(width, 5 * 10.0f);
    EXPECT_FLOAT_EQ(height, 16.0f);
    std::vector<uint32_t> picture(480 * 272);
    ASSERT_TRUE(plat::DisplayReadPicture(picture.data()));
    // Rounded up so that a partly covered last column counts as inside: a width of 70.5 gives
    // right = 81, and x = 80 still belongs to the box. With a height of 16, the rows are 10 to 25.
    const int right = int(std::ceil(10 + width)), bottom = int(std::ceil(10 + height));
    int inside = 0, outside = 0;
    for (int y = 0; y < 272; ++y) {
        for (int x = 0; x < 480; ++x) {
            // The display's dither leaves black a little above 0.
            const uint32_t p = picture[size_t(y) * 480 + size_t(x)];
            // A pixel is skipped as black only if all three colour bytes are below 32. The top
            // byte is ignored.
            if ((p & 0xFF) < 0x20 && (p >> 8 & 0xFF) < 0x20 && (p >> 16 & 0xFF) < 0x20)
                continue;
            if (x >= 10 && x < right && y >= 10 && y < bottom)
                ++inside;
            else
                ++outside;
        }
    }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
    const char* path = "title_new_game.png";
    EXPECT_TRUE(plat::DisplayWriteScreenshot(path));
}

}  // namespace
