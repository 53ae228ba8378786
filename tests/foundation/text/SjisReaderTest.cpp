/*
 * Checks that Shift-JIS text is split into lines and walked by a cursor without cutting a
 * double-byte character or leaving the text. ReadLines drives a CSjisReader until it returns 0,
 * keeping both the lines and the raw return values. The other tests call the cursor methods and
 * IsSjisLeadByte directly.
 */
#include "foundation/text/SjisReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> ReadLines(const char* text, int32_t count, std::vector<int32_t>* results)
{
    CSjisReader reader(text);
    std::vector<std::string> lines;
    std::vector<char> buffer(static_cast<size_t>(count) + 1, 'q');
    for (int guard = 0; guard < 100; ++guard) {
        const int32_t n = reader.ReadLine(buffer.data(), count);
        results->push_back(n);
        // The result counts the terminator, so an empty line gives 1 and 0 is left to mean that
        // nothing was read.
        if (n == 0)
            break;
        lines.emplace_back(buffer.data(), static_cast<size_t>(n - 1));
    }
    return lines;
}

}  // namespace

TEST(SjisReaderTest, LineEndings)
{
    std::vector<int32_t> results;
    auto lines = ReadLines("ab\r\ncd\rxy", 64, &results);
    EXPECT_EQ(lines, (std::vector<std::string>{"ab", "cd", "xy"}));
    EXPECT_EQ(results, (std::vector<int32_t>{3, 3, 3, 0}));

    results.clear();
    // The final \r ends "two" without starting another, empty line.
    lines = ReadLines("one\n\ntwo\r", 64, &results);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "", "two"}));
    EXPECT_EQ(results, (std::vector<int32_t>{4, 1, 4, 0}));
}

TEST(SjisReaderTest, LongLinesComeInPiecesWithoutSplittingCharacters)
{
    std::vector<int32_t> results;
    auto lines = ReadLines("\x88\x9F"
                           "a",
                           3, &results);
    EXPECT_EQ(lines, (std::vector<std::string>{"\x88\x9F", "a"}));
    EXPECT_EQ(results, (std::vector<int32_t>{3, 2, 0}));

    results.clear();
    // After "x" the pair would need two more bytes and a terminator, 4 in a buffer of 3, so the
    // first piece stops at "x" and returns 2.
    lines = ReadLines("x\x88\x9F", 3, &results);
    EXPECT_EQ(lines, (std::vector<std::string>{"x", "\x88\x9F"}));
    EXPECT_EQ(results, (std::vector<int32_t>{2, 3, 0}));

    results.clear();
    lines = ReadLines("abcdefg", 4, &results);
    EXPECT_EQ(lines, (std::vector<std::string>{"abc", "def", "g"}));
}

TEST(SjisReaderTest, CursorNeverLeavesText)
{
    CSjisReader reader(nullptr);
    EXPECT_EQ(reader.GetByte(), 0);
    char buffer[4];
    EXPECT_EQ(reader.ReadLine(buffer, 4), 0);
    EXPECT_EQ(reader.ReadLine(buffer, 0), 0);

    // A lead byte at the very end is stepped over alone.
    const char text[] = "a\x88";
    reader.Init(text);
    reader.UngetByte();
    EXPECT_EQ(reader.Current(), text);
    reader.Advance();
    reader.Advance();
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.Current(), text + 2);
    reader.Advance();
    EXPECT_EQ(reader.Current(), text + 2);
    EXPECT_EQ(reader.GetByte(), 0);
    reader.UngetByte();
    // Plain char may be signed, which would make 0x88 negative, hence the cast before comparing.
    EXPECT_EQ(static_cast<uint8_t>(reader.GetByte()), 0x88);
}

TEST(SjisReaderTest, LeadByteRange)
{
    EXPECT_FALSE(IsSjisLeadByte(0x80));
    EXPECT_TRUE(IsSjisLeadByte(0x81));
    EXPECT_TRUE(IsSjisLeadByte(0x9F));
    EXPECT_FALSE(IsSjisLeadByte(0xA0));
    EXPECT_FALSE(IsSjisLeadByte(0xDF));
    EXPECT_TRUE(IsSjisLeadByte(0xE0));
    EXPECT_TRUE(IsSjisLeadByte(0xEA));
    EXPECT_FALSE(IsSjisLeadByte(0xEB));
    EXPECT_FALSE(IsSjisLeadByte(0xFC));
}
