/*
 * Drives the text reveal and the choice list of a talk with hand-fed frame times and pad bits,
 * without a window or a script. The reveal tests set a text, step it by about one character's time
 * and compare the byte length of the shown part. The choice tests fill a fake source with rows,
 * let Setup read them into the list and then feed Input or read the rows back.
 */
#include "field/TalkTextReveal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr float kStep = CTalkTextReveal::kTimePerCharacter;

// Steps with just over one character's time a frame; the shown lengths.
std::vector<int32_t> Reveal(CTalkTextReveal& reveal, int frames)
{
    std::vector<int32_t> lengths;
    for (int i = 0; i < frames; ++i) {
        // The extra one percent keeps float rounding from leaving a frame just short of a
        // character's time. Over a few frames it adds far less than a whole character.
        reveal.Update(kStep * 1.01f);
        lengths.push_back(reveal.GetShownText().Length());
    }
    return lengths;
}

TEST(TalkTextRevealTest, TagsAndPairsComeOutWhole)
{
    CTalkTextReveal reveal;
    EXPECT_TRUE(reveal.IsComplete());  // before any text
    reveal.SetText("#CFF2800\x82\xa0#c#Ca");
    EXPECT_FALSE(reveal.IsComplete());
    // The first frame only starts the timer; then the tag with its pair, the
    // closing tag with '#', then "C" and "a" byte by byte.
    EXPECT_EQ(Reveal(reveal, 5), (std::vector<int32_t>{0, 10, 13, 14, 15}));
    EXPECT_STREQ(reveal.GetShownText().Data(), "#CFF2800\x82\xa0#c#Ca");
    reveal.Update(kStep);
    EXPECT_TRUE(reveal.IsComplete());

    reveal.SetText("");
    reveal.Update(0.0f);
    EXPECT_TRUE(reveal.IsComplete());  // an empty page at the first step
}

TEST(TalkTextRevealTest, ACutPairIsNeverReadPast)
{
    // 254 letters and a two-byte pair make 256 bytes, one more than is kept, so the text ends in
    // the lone lead byte 0x82. Stepping over it as a pair would put the position at 256, past the
    // end.
    std::string text(254, 'a');
    text += "\x82\xa0";  // the cut keeps only the lead byte
    CTalkTextReveal reveal;
    reveal.SetText(text.c_str());
    ASSERT_EQ(reveal.GetFullText().Length(), 255);
    // The limit of 300 leaves room for 255 single steps and the starting frame, and ends the loop
    // if the reveal never completes.
    for (int i = 0; i < 300 && !reveal.IsComplete(); ++i)
        reveal.Update(kStep * 1.01f);
    EXPECT_EQ(reveal.GetLength(), 255);
    EXPECT_EQ(reveal.GetShownText().Length(), 255);
}

TEST(TalkTextRevealTest, AppendedChoicesShowAtOnceOnlyOnACompleteText)
{
    CTalkTextReveal reveal;
    reveal.SetText("ab");
    reveal.AppendChoices("\ncd");
    EXPECT_FALSE(reveal.IsComplete());
    EXPECT_EQ(reveal.GetShownText().Length(), 0);
    reveal.RevealAll();
    EXPECT_STREQ(reveal.GetShownText().Data(), "ab\ncd");
    reveal.SetText("ab");
    reveal.RevealAll();
    reveal.AppendChoices("\nef");
    EXPECT_TRUE(reveal.IsComplete());
    EXPECT_STREQ(reveal.GetShownText().Data(), "ab\nef");
}

class CFakeChoices : public CTalkChoiceSource
{
public:
    int32_t GetEntryChoiceCount(int32_t, int32_t) override { return static_cast<int32_t>(rows.size()); }
    const CTalkChoiceRow* GetEntryChoice(int32_t, int32_t, int32_t row) override
    {
        return row >= 0 && row < static_cast<int32_t>(rows.size()) ? &rows[static_cast<size_t>(row)] : nullptr;
    }
    int32_t GetExtraChoiceCount() override { return static_cast<int32_t>(extra.size()); }
    // There is no range check here, unlike in GetEntryChoice: the index must be below
    // GetExtraChoiceCount.
    CallerRow GetExtraChoice(int32_t index) override { return extra[static_cast<size_t>(index)]; }
    void ClearExtraChoices() override { extra.clear(); }
    const char* GetMessage(int32_t, int32_t textId) override { return textId == 1 ? "yes" : "no"; }

    std::vector<CTalkChoiceRow> rows;
    std::vector<CallerRow> extra;
};

TEST(TalkChoiceListTest, CursorWrapsAndDecideWaitsHalfASecond)
{
    CFakeChoices source;
    // A row is text id, next entry and action id. The fake turns text id 1 into "yes" and other
    // ids into "no".
    source.rows = {{1, 10, -1}, {2, 20, 700}, {2, 30, -1}};
    CTalkChoiceList list;
    list.Setup(source, 701, 5);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetRow(1).nextEntry, 20);
    EXPECT_EQ(list.GetRow(1).actionId, 700);
    EXPECT_STREQ(list.GetRow(0).text, "yes");

    using R = CTalkChoiceList::InputResult;
    // Two frames of 0.3 s make 0.6, past the half second, yet the frame that uses up the delay
    // still returns kNone. The third call is the first one that can act.
    EXPECT_EQ(list.Input(0.3f, 0x10), R::kNone);
    EXPECT_EQ(list.Input(0.3f, 0x10), R::kNone);  // the delay has just gone below 0
    EXPECT_FALSE(list.IsConfirmed());
    EXPECT_EQ(list.Input(0.03f, 0x1), R::kMoved);
    EXPECT_EQ(list.GetCursor(), 2);
    EXPECT_EQ(list.Input(0.03f, 0x2000), R::kMoved);
    EXPECT_EQ(list.GetCursor(), 0);
    EXPECT_EQ(list.Input(0.03f, 0x10), R::kDecided);
    EXPECT_TRUE(list.IsConfirmed());
    EXPECT_EQ(list.GetCursorRow().nextEntry, 10);

    CString256 text;
    list.BuildText(text);
    EXPECT_STREQ(text.Data(), "\n\x81\x40\x81\x40yes\n\x81\x40\x81\x40no\n\x81\x40\x81\x40no");
}

TEST(TalkChoiceListTest, CallerRowsStandInAndAListKeepsFive)
{
    CFakeChoices source;
    // This single row makes Setup take the caller's three rows. It is not listed itself, so the
    // count is 3 and not 4, and the source's extra rows are cleared once taken.
    source.rows = {{99999, -1, -1}};
    source.extra = {{"a", 702, 1, -1}, {"b", 702, 2, -1}, {"c", 703, 3, 9}};
    CTalkChoiceList list;
    list.Setup(source, 701, 5);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_STREQ(list.GetRow(2).text, "c");
    EXPECT_EQ(list.GetRow(2).talkFile, 703);
    EXPECT_TRUE(source.extra.empty());

    source.rows.assign(7, CTalkChoiceRow{1, 1, -1});
    list.Setup(source, 701, 5);
    EXPECT_EQ(list.GetCount(), 5);
    source.rows.clear();
    list.Setup(source, 701, 5);
    EXPECT_FALSE(list.IsOpen());
    using R = CTalkChoiceList::InputResult;
    EXPECT_EQ(list.Input(1.0f, 0x10), R::kNone);
}

}  // namespace
