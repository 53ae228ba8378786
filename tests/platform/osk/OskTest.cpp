#include "platform/osk/Osk.h"

#include "platform/pad/Pad.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// One dialog over a record the test owns, driven by the pad and the script.
class OskTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::OskReset();
        plat::PadReset();
    }
    void TearDown() override
    {
        plat::OskReset();
        plat::PadReset();
    }

    int32_t Start(int32_t limit, int32_t inputType, const char16_t* initial = nullptr)
    {
        m_output.assign(size_t(limit) + 1, u'#');
        m_data.inputType = inputType;
        m_data.initialText = initial;
        m_data.output = m_output.data();
        m_data.outputLength = limit + 1;
        m_data.outputLimit = limit;
        m_params.dataCount = 1;
        m_params.data = &m_data;
        return plat::OskInitStart(&m_params);
    }
    static void Script(std::string_view verb, std::vector<std::string_view> args = {})
    {
        EXPECT_TRUE(plat::OskHandleScriptEvent(verb, args));
    }
    static void Press(uint32_t button)
    {
        plat::PadInjectPress(button);
        EXPECT_EQ(plat::OskUpdate(2), 0);
        plat::PadInjectRelease(button);
        plat::OskUpdate(2);  // refused once the press quit the dialog
    }
    // Quit → shut down → none; the output as a string.
    std::u16string Finish()
    {
        EXPECT_EQ(plat::OskGetStatus(), plat::kOskStatusQuit);
        EXPECT_EQ(plat::OskShutdownStart(), 0);
        EXPECT_EQ(plat::OskGetStatus(), plat::kOskStatusShuttingDown);
        EXPECT_EQ(plat::OskGetStatus(), plat::kOskStatusNone);
        return std::u16string(m_output.data());
    }

    plat::OskData m_data;
    plat::OskParams m_params;
    std::vector<char16_t> m_output;
};

TEST_F(OskTest, RunsThroughItsStatesAndWritesTheTypedText)
{
    EXPECT_EQ(plat::OskGetStatus(), plat::kOskStatusNone);
    ASSERT_EQ(Start(8, plat::kOskInputAll, u"ab"), 0);
    EXPECT_LT(Start(8, plat::kOskInputAll), 0);  // one at a time
    EXPECT_LT(plat::OskShutdownStart(), 0);      // not quit yet
    EXPECT_EQ(plat::OskGetStatus(), plat::kOskStatusStarting);
    EXPECT_EQ(plat::OskGetStatus(), plat::kOskStatusVisible);
    Script("osktype", {"cd"});
    Script("oskaccept");
    EXPECT_EQ(Finish(), u"abcd");
    EXPECT_EQ(m_data.result, plat::kOskResultChanged);
}

TEST_F(OskTest, RefusesAnUnusableBlock)
{
    EXPECT_LT(plat::OskInitStart(nullptr), 0);
    plat::OskParams empty;
    EXPECT_LT(plat::OskInitStart(&empty), 0);
    plat::OskData noOutput;
    empty.dataCount = 1;
    empty.data = &noOutput;
    EXPECT_LT(plat::OskInitStart(&empty), 0);
    EXPECT_EQ(plat::OskGetStatus(), plat::kOskStatusNone);
}

TEST_F(OskTest, FullWidthInputConvertsAndTheLimitHolds)
{
    ASSERT_EQ(Start(3, plat::kOskInputFullWidth), 0);
    plat::OskGetStatus();
    Script("osktype", {"A", "b1"});  // "A b1": space becomes U+3000, the fourth is past the limit
    Script("oskaccept");
    EXPECT_EQ(Finish(), u"\uFF21\u3000\uFF42");
}

// The full-width keyboard has digits, letters, symbols and kana only: a
// kanji, a Latin letter with a mark or a half-width kana typed into it is
// dropped; the kana's marks, middle dot and long vowel are kept.
TEST_F(OskTest, FullWidthInputTakesOnlyItsKeyboardsClasses)
{
    ASSERT_EQ(Start(16, plat::kOskInputFullWidth), 0);
    plat::OskGetStatus();
    Script("osktype", {"\"Lu\"\u6751\u00e9\uff71\u3042\u30a2\u30fc\u30fb\u309b!"});
    Script("oskaccept");
    EXPECT_EQ(Finish(), u"\uFF02\uFF2C\uFF55\uFF02\u3042\u30A2\u30FC\u30FB\u309B\uFF01");
}

TEST_F(OskTest, TheKeyMapTypesDeletesAndCancelKeepsTheInitialText)
{
    ASSERT_EQ(Start(8, plat::kOskInputFullWidth, u"\u3042"), 0);
    plat::OskGetStatus();
    Press(plat::kPadButtonRight);  // い
    Press(plat::kPadButtonCircle);
    Press(plat::kPadButtonUp);  // the last row wraps round: ４
    Press(plat::kPadButtonCircle);
    Press(plat::kPadButtonCross);  // deletes ４
    Press(plat::kPadButtonStart);
    EXPECT_EQ(Finish(), u"\u3042\u3044");
    EXPECT_EQ(m_data.result, plat::kOskResultChanged);

    ASSERT_EQ(Start(8, plat::kOskInputFullWidth, u"\u3042"), 0);
    plat::OskGetStatus();
    Press(plat::kPadButtonCircle);
    Press(plat::kPadButtonSelect);
    EXPECT_EQ(Finish(), u"\u3042");
    EXPECT_EQ(m_data.result, plat::kOskResultCancelled);

    ASSERT_EQ(Start(8, plat::kOskInputAll, u"x"), 0);
    plat::OskGetStatus();
    Press(plat::kPadButtonStart);
    EXPECT_EQ(Finish(), u"x");
    EXPECT_EQ(m_data.result, plat::kOskResultUnchanged);
}

TEST_F(OskTest, AnInitialTextLongerThanTheLimitIsCut)
{
    ASSERT_EQ(Start(2, plat::kOskInputAll, u"abcdef"), 0);
    plat::OskGetStatus();
    Script("oskcancel");
    EXPECT_EQ(Finish(), u"ab");
}

}  // namespace
