/*
 * Checks how action codes become the key guide's text. Three setters, numbered 59, 60 and 61,
 * store codes; each code maps to a message id, and the texts found in the message bank are joined
 * into one line. The fixture attaches a small bank with one message for each part and one for the
 * key name.
 */
#include "menu/KeyGuideCodes.h"

#include "gamedata/VillageTestFixture.h"
#include "menu/UiSystem.h"
#include "resource/MessageBank.h"
#include "fmg/FmgWriter.h"

namespace {

class KeyGuideCodesTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        Boot();
        CUiSystem::Create();
        CMessageBank::Create();
        std::string error;
        ASSERT_TRUE(fmg::WriteMessages({{9900, "talk"}, {9906, "O"}, {9910, "hold"}, {9920, "menu"}}, &m_image, &error))
            << error;
        ASSERT_TRUE(GetMessageBank()->Attach(GetHeap(kHeapGameResource), kKeyGuideMessageSlot, m_image.data(),
                                             static_cast<uint32_t>(m_image.size())));
        // The guide's codes are kept outside the fixture, so they are cleared here or a code from
        // an earlier test would win.
        ActionKeyGuideReset();
    }

    void TearDown() override
    {
        CMessageBank::Destroy();
        CUiSystem::Destroy();
        VillageTestFixture::TearDown();
    }

    std::vector<uint8_t> m_image;
};

TEST_F(KeyGuideCodesTest, TheFirstSetterOfAFrameWins)
{
    EXPECT_FALSE(ActionKeyGuideIsVisible());
    EXPECT_EQ(ActionKeyGuideSet59(1), 1);
    // A second set without a reset between them is refused with 0, and the first code stays.
    EXPECT_EQ(ActionKeyGuideSet59(3), 0);
    EXPECT_EQ(ActionKeyGuideGet59(), 1);
    EXPECT_TRUE(ActionKeyGuideIsVisible());
    UiFlagSet(kKeyGuideFlag, 0);
    EXPECT_FALSE(ActionKeyGuideIsVisible());
    CString256 text;
    ActionKeyGuideBuildText(text);
    EXPECT_STREQ(text.c_str(), "");
}

TEST_F(KeyGuideCodesTest, TextsJoinSquareTriangleCircleWithSpacesBetweenPresentParts)
{
    CString256 text;
    ActionKeyGuideSet61(1);
    ActionKeyGuideBuildText(text);
    EXPECT_STREQ(text.c_str(), "menu");
    EXPECT_EQ(ActionKeyGuideTextLength(), 4);
    // The order of the calls does not matter: the codes are set as 61, 59, 60, but the text runs
    // 60, 61, 59.
    ActionKeyGuideSet59(1);
    ActionKeyGuideSet60(1);
    ActionKeyGuideBuildText(text);
    EXPECT_STREQ(text.c_str(), "hold menu talk");
    CString256 key;
    ActionKeyGuideKeyName(key);
    EXPECT_STREQ(key.c_str(), "O");
    EXPECT_EQ(ActionKeyGuideKeyNameLength(), 1);
}

TEST_F(KeyGuideCodesTest, UnknownCodesShowNothingAndAMissingDestinationSaysSo)
{
    struct Case
    {
        int32_t value;
        int32_t code;
        int32_t id;
    };
    // Code 1 of value 60 is 9910, so code 7 is 9916 and 8 is past the end. For 59, code 7 gives
    // 9907, since 9906 holds the key name. A large code such as 12345 is used as the message id
    // itself.
    for (const Case& c : {Case{59, 7, 9907}, Case{59, 12345, 12345}, Case{60, 7, 9916}, Case{60, 8, -1},
                          Case{60, -1, -1}, Case{61, 1, 9920}, Case{61, 2, -1}, Case{61, 0, -1}})
        EXPECT_EQ(ActionKeyGuideMessageId(c.value, c.code), c.id) << c.value << " " << c.code;
    // The bank has no message 12345, so a fixed notice appears instead of an empty text.
    ActionKeyGuideSet59(12345);
    CString256 text;
    ActionKeyGuideBuildText(text);
    EXPECT_STREQ(text.c_str(), "\x88\xDA\x93\xAE\x90\xE6\x83\x81\x83\x62\x83\x5A\x81\x5B\x83\x57\x82\xAA\x82\xA0\x82"
                               "\xE8\x82\xDC\x82\xB9\x82\xF1");
    ActionKeyGuideReset();
    // Code 9 has no message id. The guide still counts as visible, but its text is empty and its
    // length is -1, not 0.
    ActionKeyGuideSet60(9);
    EXPECT_TRUE(ActionKeyGuideIsVisible());
    ActionKeyGuideBuildText(text);
    EXPECT_STREQ(text.c_str(), "");
    EXPECT_EQ(ActionKeyGuideTextLength(), -1);
}

}  // namespace
