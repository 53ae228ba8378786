/*
 * Tests the converter object that owns or borrows the two lookup tables and the entry points that
 * convert through it. The fixture builds the tables once and creates a small heap manager for each
 * test, because copied tables are allocated from the system heap. SetTables either copies the
 * caller's tables or uses them in place, depending on its last argument, and each call replaces
 * the previous pair. The Convert functions report success as a bool and write into a buffer whose
 * size is given in bytes.
 */
#include "foundation/text/TextConverter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "foundation/memory/Heap.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/memory/FixedVector.h"
#include "foundation/text/TextCodec.h"
#include "textconv/TextTables.h"

namespace {

// A heap manager with a small system heap, torn down after each test.
class TextConverterTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(BuildTextTables(s_jis2ucs, s_ucs2jis)); }

    void SetUp() override
    {
        CInlineFixedVector<HeapConfigEntry, 4> entries;
        HeapConfig config(kHeapTypeStandard);
        config.AttachEntries(&entries);
        config.AddTypedHeap(0, kHeapTypeRoot, 1u << 20, 16, "root", 0);
        // SetTables takes its copies from this heap, so it must have room for both tables; it is
        // carved out of the 1 MB root.
        config.AddTypedHeap(kHeapSystem, kHeapTypeStandard, 512u << 10, 16, "system", 0);
        CHeapManager* manager = CreateHeapManager();
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(manager->Build(config)) << manager->GetBuildError();
        m_system = GetHeap(kHeapSystem);
        ASSERT_NE(m_system, nullptr);
        m_previous = SetSjisReplacementChar('?');
    }

    void TearDown() override
    {
        // The copies live in the system heap, so they have to be released while the heap manager
        // still exists.
        GetTextConverter().ReleaseTables();
        SetSjisReplacementChar(m_previous);
        DestroyHeapManager();
    }

    static std::vector<uint8_t> s_jis2ucs;
    static std::vector<uint8_t> s_ucs2jis;
    CHeap* m_system = nullptr;
    uint16_t m_previous = 0;
};

std::vector<uint8_t> TextConverterTest::s_jis2ucs;
std::vector<uint8_t> TextConverterTest::s_ucs2jis;

}  // namespace

TEST_F(TextConverterTest, CopiesGoToSystemHeapAndAreFreedOnRelease)
{
    CTextConverter& converter = GetTextConverter();
    const uint32_t usedBefore = m_system->GetUsedSize();
    ASSERT_TRUE(converter.SetTables(s_jis2ucs.data(), kJis2UcsTableBytes, s_ucs2jis.data(), kUcs2JisTableBytes, true));
    ASSERT_NE(converter.GetJis2Ucs(), nullptr);
    EXPECT_NE(converter.GetJis2Ucs(), s_jis2ucs.data());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(converter.GetJis2Ucs()) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(converter.GetUcs2Jis()) % 16, 0u);
    // The heap may add headers and alignment padding, so the growth is checked as a minimum.
    EXPECT_GE(m_system->GetUsedSize() - usedBefore, kJis2UcsTableBytes + kUcs2JisTableBytes);

    // The copies outlive the caller's buffers.
    std::vector<uint8_t> scratch = s_ucs2jis;
    // Passing one table does not keep the other from the previous call: the first direction is
    // gone from here on.
    ASSERT_TRUE(converter.SetTables(nullptr, 0, scratch.data(), kUcs2JisTableBytes, true));
    scratch.assign(scratch.size(), 0);
    char out[8];
    EXPECT_TRUE(ConvertUtf16ToSjis(&converter, out, sizeof out, u"A\u4E9C"));
    EXPECT_STREQ(out, "A\x88\x9F");
    // Only the second table was passed: the first direction has none.
    EXPECT_FALSE(ConvertSjisToUtf8(&converter, out, sizeof out, "A"));
    EXPECT_STREQ(out, "");

    EXPECT_EQ(converter.ReleaseTables(), 0);
    // The use is back at its starting value only if the copies from the first SetTables call were
    // freed too.
    EXPECT_EQ(m_system->GetUsedSize(), usedBefore);
    EXPECT_FALSE(ConvertUtf16ToSjis(&converter, out, sizeof out, u"A"));
}

TEST_F(TextConverterTest, InPlaceTablesAndRefusedSizes)
{
    CTextConverter& converter = GetTextConverter();
    // With copying requested, having no table at all is a failure; in place, it is accepted.
    EXPECT_FALSE(converter.SetTables(nullptr, 0, nullptr, 0, true));
    EXPECT_TRUE(converter.SetTables(nullptr, 0, nullptr, 0, false));

    ASSERT_TRUE(converter.SetTables(s_jis2ucs.data(), kJis2UcsTableBytes, s_ucs2jis.data(), kUcs2JisTableBytes, false));
    // In-place mode keeps the caller's pointer, so the caller's buffer must stay alive and
    // unchanged while the tables are in use.
    EXPECT_EQ(converter.GetJis2Ucs(), s_jis2ucs.data());
    char16_t utf16[8];
    EXPECT_TRUE(ConvertSjisToUtf16(&converter, utf16, sizeof utf16, "A\x88\x9F"));
    EXPECT_EQ(std::u16string(utf16), u"A\u4E9C");
    char utf8[8];
    // A null converter is accepted, and the conversion still works with the tables set above.
    EXPECT_TRUE(ConvertSjisToUtf8(nullptr, utf8, sizeof utf8, "\x81\x40"));
    EXPECT_STREQ(utf8, "\xE3\x80\x80");

    // A truncated table file is refused rather than read past its end.
    EXPECT_FALSE(converter.SetTables(s_jis2ucs.data(), kJis2UcsTableBytes - 2, nullptr, 0, true));
    EXPECT_EQ(converter.GetJis2Ucs(), nullptr);
    EXPECT_FALSE(ConvertSjisToUtf8(&converter, utf8, sizeof utf8, "A"));
}

TEST_F(TextConverterTest, EntryPointsRefuseNullBuffers)
{
    CTextConverter& converter = GetTextConverter();
    ASSERT_TRUE(converter.SetTables(s_jis2ucs.data(), kJis2UcsTableBytes, s_ucs2jis.data(), kUcs2JisTableBytes, false));
    char out[4] = "xyz";
    char16_t wide[4] = {u'x', 0};
    EXPECT_FALSE(ConvertSjisToUtf8(&converter, nullptr, 4, "a"));
    EXPECT_FALSE(ConvertSjisToUtf8(&converter, out, sizeof out, nullptr));
    EXPECT_FALSE(ConvertSjisToUtf16(&converter, wide, sizeof wide, nullptr));
    EXPECT_FALSE(ConvertUtf16ToSjis(&converter, out, sizeof out, nullptr));
    // A null argument leaves the destination untouched, whereas a missing table clears it to an
    // empty string.
    EXPECT_STREQ(out, "xyz");
    EXPECT_EQ(wide[0], u'x');
    // Too small a destination still succeeds with what fits.
    EXPECT_TRUE(ConvertSjisToUtf8(&converter, out, 3, "A\x88\x9F"));
    EXPECT_STREQ(out, "A");
}
