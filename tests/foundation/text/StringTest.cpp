/*
 * Exercises CString, which edits text inside a fixed buffer supplied by its caller, and the sized
 * variants that bring their own storage. Capacity includes the terminator, so a string holds at
 * most capacity minus one bytes and longer results are cut instead of growing. GuardedBuffer
 * supplies storage with marked bytes around it where a test must prove that a cut write stayed
 * inside. Most edits return the string, so calls are chained and the text is checked through
 * Data().
 */
#include "foundation/text/String.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A raw buffer with guard bytes on both sides, to catch writes past the
// capacity the string was given.
template <int32_t N>
struct GuardedBuffer
{
    char before[8];
    char bytes[N];
    char after[8];

    GuardedBuffer()
    {
        // Three different states can be told apart: 0x55 for an untouched guard, 0x33 for storage
        // never written, and 0 for bytes the string cleared.
        memset(before, 0x55, sizeof before);
        memset(bytes, 0x33, sizeof bytes);
        memset(after, 0x55, sizeof after);
    }
    bool Intact() const
    {
        for (int i = 0; i < 8; ++i)
            if (before[i] != 0x55 || after[i] != 0x55)
                return false;
        return true;
    }
};

}  // namespace

TEST(StringTest, AssignTruncatesAndZeroFills)
{
    GuardedBuffer<8> storage;
    CString s(storage.bytes, 8);
    s.Assign("abcdefghijkl");
    EXPECT_STREQ(s.Data(), "abcdefg");
    // The earlier text left "cdefg" behind position 2, so the loop below passes only if Assign
    // clears the whole rest of the buffer, not just one terminator.
    s.Assign("ab");
    EXPECT_STREQ(s.Data(), "ab");
    for (int i = 2; i < 8; ++i)
        EXPECT_EQ(storage.bytes[i], 0) << i;
    s.Assign(nullptr);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_TRUE(storage.Intact());
}

TEST(StringTest, AssignFromOwnTextIsSafe)
{
    CString32 s("abcdef");
    // Source and destination overlap here. The text must be moved before any zero fill reaches it,
    // or "cdef" would be lost.
    s.Assign(s.Data() + 2);
    EXPECT_STREQ(s.Data(), "cdef");
}

TEST(StringTest, FullStringIgnoresAppends)
{
    const std::string forty(40, 'x');
    CString32 s(forty.c_str());
    EXPECT_EQ(s.Length(), 31);
    s.Append("more");
    s.AppendChar('y');
    EXPECT_EQ(std::string(s.Data()), forty.substr(0, 31));
}

TEST(StringTest, AppendCutsToRoomAndNullEmpties)
{
    GuardedBuffer<8> storage;
    CString s(storage.bytes, 8);
    // Three bytes are used and one is kept for the terminator, so 8 - 3 - 1 = 4 bytes of the
    // source fit: "defg".
    s.Assign("abc").Append("defghij");
    EXPECT_STREQ(s.Data(), "abcdefg");
    EXPECT_TRUE(storage.Intact());

    CString16 t("abc");
    // A null source empties the string; it is not treated as appending nothing.
    t.Append(nullptr);
    EXPECT_STREQ(t.Data(), "");

    CString16 u("ab");
    u.AppendChar('c').AppendChar('d');
    EXPECT_STREQ(u.Data(), "abcd");
}

TEST(StringTest, ZeroCapacityAndNullStorageHoldNothing)
{
    char byte = 'q';
    CString empty(&byte, 0);
    // With capacity 0 there is no room even for a terminator, so no call in the chain may touch
    // the byte. Data() must still return a readable empty string.
    empty.Assign("abc").Append("d").AppendChar('e').Format("%d", 5).Insert(0, "x");
    EXPECT_EQ(byte, 'q');
    EXPECT_STREQ(empty.Data(), "");
    // Null storage overrides the capacity passed in: 16 is requested, 0 is reported.
    CString none(nullptr, 16);
    none.Assign("abc");
    EXPECT_EQ(none.Capacity(), 0);
    EXPECT_STREQ(none.Data(), "");
}

struct InsertCase
{
    const char* text;
    int32_t capacity;
    int32_t pos;
    const char* source;
    const char* expected;
};

class StringInsertTest : public testing::TestWithParam<InsertCase>
{};

// Each case starts from an assigned text, inserts once, and expects the result to fit with its
// terminator.
TEST_P(StringInsertTest, KeepsInsertedTextAndCutsTail)
{
    const InsertCase& c = GetParam();
    GuardedBuffer<32> storage;
    CString s(storage.bytes, c.capacity);
    s.Assign(c.text).Insert(c.pos, c.source);
    EXPECT_STREQ(s.Data(), c.expected);
    EXPECT_LT(s.Length(), c.capacity);
    EXPECT_TRUE(storage.Intact());
}

// When space runs out the old tail is dropped first: "abcdef" with "XYZ" at 1 in 8 bytes keeps
// "a", "XYZ" and "bcd". If the source alone is too long it is cut too, as in "ab01234". A position
// past the end appends, a negative one changes nothing, and a null source cuts the text at the
// position while an empty one leaves it alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringInsertTest,
    testing::Values(InsertCase{"abcdef", 8, 1, "XYZ", "aXYZbcd"}, InsertCase{"abcdef", 8, 2, "0123456789", "ab01234"},
                    InsertCase{"abcdef", 16, 3, "XY", "abcXYdef"}, InsertCase{"abcdef", 16, 0, "XY", "XYabcdef"},
                    InsertCase{"abcdef", 16, 6, "XY", "abcdefXY"}, InsertCase{"abcdef", 16, 20, "XY", "abcdefXY"},
                    InsertCase{"abcdef", 16, -1, "XY", "abcdef"}, InsertCase{"abcdef", 16, 2, nullptr, "ab"},
                    InsertCase{"abcdef", 16, 2, "", "abcdef"}, InsertCase{"abcdefg", 8, 6, "XYZ", "abcdefX"}));

TEST(StringTest, EraseSubstringRightClampPositions)
{
    CString16 s("abcdef");
    // The range -3 to 1 overlaps the text at positions 0 and 1, so two characters go, not five.
    EXPECT_STREQ(s.Erase(-3, 5).Data(), "cdef");
    s.Assign("abcdef");
    EXPECT_STREQ(s.Erase(4, 100).Data(), "abcd");
    s.Assign("abcdef");
    EXPECT_STREQ(s.Erase(3, -2).Data(), "abcdef");
    s.Assign("abcdef");
    EXPECT_STREQ(s.Substring(2, 100).Data(), "cdef");
    s.Assign("abcdef");
    EXPECT_STREQ(s.Substring(1, 2).Data(), "bc");
    s.Assign("abcdef");
    // The end falls at 4 - 2 = 2, and the first two characters are what remains, not an empty
    // string.
    EXPECT_STREQ(s.Substring(4, -2).Data(), "ab");
    s.Assign("abcdef");
    EXPECT_STREQ(s.Right(2).Data(), "ef");
    s.Assign("abcdef");
    EXPECT_STREQ(s.Right(10).Data(), "abcdef");
    s.Assign("abcdef");
    EXPECT_STREQ(s.Truncate(3).Data(), "abc");
    // Truncate changed the string itself, so this call starts from "abc" and a length beyond the
    // end leaves it as it is. The same in-place editing is why the text is assigned again between
    // the checks above.
    EXPECT_STREQ(s.Truncate(30).Data(), "abc");
}

TEST(StringTest, ReplaceAllDoesNotRescanReplacement)
{
    CString32 s("a\\nb\\n\\nc");
    s.ReplaceAll("\\n", "\n");
    EXPECT_STREQ(s.Data(), "a\nb\n\nc");

    CString32 t("aaa");
    // Searching resumes after the inserted text. Rescanning it would find new matches forever,
    // since each replacement contains the pattern.
    t.ReplaceAll("a", "aa");
    EXPECT_STREQ(t.Data(), "aaaaaa");

    CString32 u("xaxbx");
    u.ReplaceAll("x", "");
    EXPECT_STREQ(u.Data(), "ab");

    {
        GuardedBuffer<8> storage;
        CString v(storage.bytes, 8);
        // The full result would be "a---a---a---a"; 7 bytes fit, so the cut falls inside the
        // second replacement.
        v.Assign("a.a.a.a").ReplaceAll(".", "---");
        EXPECT_LT(v.Length(), 8);
        EXPECT_STREQ(v.Data(), "a---a--");
        EXPECT_TRUE(storage.Intact());
    }
}

TEST(StringTest, FindOperations)
{
    CString16 s("abcabc");
    EXPECT_EQ(s.FindChar('b'), 1);
    EXPECT_EQ(s.FindChar('b', 2), 4);
    // A start equal to the length finds nothing, and neither does a negative start; neither is
    // clamped into the text.
    EXPECT_EQ(s.FindChar('a', 6), -1);
    EXPECT_EQ(s.FindChar('a', -1), -1);
    EXPECT_EQ(s.FindChar('z'), -1);
    EXPECT_EQ(s.Find("ca"), 2);
    EXPECT_EQ(s.Find("bc", 2), 4);
    EXPECT_EQ(s.Find(""), 0);
    EXPECT_EQ(s.Find("", 3), 3);
    EXPECT_EQ(s.Find(nullptr), -1);
    EXPECT_EQ(s.FindLastChar('a'), 3);
    EXPECT_EQ(s.FindLastChar('z'), -1);
    // Searching for 0 finds the terminator, so the result equals the length.
    EXPECT_EQ(s.FindLastChar(0), 6);
    EXPECT_TRUE(s.Equals("abcabc"));
    EXPECT_FALSE(s.Equals("abcab"));
    EXPECT_FALSE(s.Equals(static_cast<const char*>(nullptr)));
}

TEST(StringTest, TrimRightSkipsTrailBytes)
{
    CString16 s("a/b//");
    EXPECT_STREQ(s.TrimRight("\\/").Data(), "a/b");
    s.Assign("//");
    EXPECT_STREQ(s.TrimRight("\\/").Data(), "");
    // 0x95 0x5C is one double-byte character whose trail byte is a backslash.
    s.Assign("a\x95\x5C");
    EXPECT_STREQ(s.TrimRight("\\/").Data(), "a\x95\x5C");
    // Just the last byte is a real backslash. The equal byte before it belongs to the pair and
    // must stay, or a lone lead byte would be left.
    s.Assign("a\x95\x5C\\");
    EXPECT_STREQ(s.TrimRight("\\/").Data(), "a\x95\x5C");
}

TEST(StringTest, FormatTruncatesAndTerminates)
{
    CString16 s;
    // The prefix up to "0x" is exactly 15 characters, so all eight hex digits are cut.
    s.Format("%04d-%02d|%s|0x%08X", 7, 3, "name", 0xBEEFu);
    EXPECT_STREQ(s.Data(), "0007-03|name|0x");
    CString32 f;
    EXPECT_STREQ(f.Format("%8.3f", 3.14159).Data(), "   3.142");

    char byte[1] = {'q'};
    CString one(byte, 1);
    one.Format("%d", 12345);
    EXPECT_EQ(byte[0], 0);
    CString16 n("keep");
    n.Format(nullptr);
    EXPECT_STREQ(n.Data(), "");

    CString32 self("dir");
    // An argument points into the destination, so the result has to be complete before the old
    // text is overwritten.
    self.Format("%s/%s", self.Data(), "file");
    EXPECT_STREQ(self.Data(), "dir/file");
}

TEST(StringTest, SizedVariantsHoldCapacityMinusOne)
{
    const std::string text(2000, 'z');
    // The oversized text fills each variant to its limit, which makes the length reveal the
    // capacity.
    auto check = [&](const CString& s, int32_t n) {
        EXPECT_EQ(s.Capacity(), n);
        EXPECT_EQ(s.Length(), n - 1);
    };
    check(CString16(text.c_str()), 16);
    check(CString20(text.c_str()), 20);
    check(CString32(text.c_str()), 32);
    check(CString64(text.c_str()), 64);
    check(CString128(text.c_str()), 128);
    check(CString256(text.c_str()), 256);
    check(CString512(text.c_str()), 512);
    check(CString1024(text.c_str()), 1024);
    check(CPathString(text.c_str()), 256);
}

TEST(StringTest, CopiesOwnTheirStorage)
{
    CString32 a("first");
    CString32 b(a);
    a.Assign("changed");
    EXPECT_STREQ(b.Data(), "first");
    // Each copy must point at its own buffer. Sharing the address would turn "first" into
    // "changed" in b as well.
    EXPECT_NE(a.Data(), b.Data());
    CPathString p("a/b");
    CPathString q = p;
    p.Append("/c");
    EXPECT_STREQ(q.Data(), "a/b");
    CString16 shorter(p);
    EXPECT_STREQ(shorter.Data(), "a/b/c");
}
