/*
 * Checks CDivineData's lookups against small tables written as text, which the divine writer turns
 * into a binary image that is then loaded and queried. A date first becomes a cycle number from 1
 * to 60 through the month starts; the cycle then gives a group and, with the year's parity, a
 * sign, and these pick the daily, resident and pair text ids. The fixture loads the standard
 * tables before a test runs, and some tests load altered ones over them. The last test swaps the
 * small tables for the sample disc's data and checks the resulting ids against its message lists.
 */
#include "chr/DivineData.h"

#include "divine/DivineWriter.h"
#include "fmg/FmgWriter.h"
#include "foundation/util/LittleEndian.h"
#include "gamedata/GameData.h"
#include "resource/MessageBank.h"
#include "resource/ResourceTestSupport.h"

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// A small data file: 2010 and 2011 with every month starting at cycle 30
// (2011's March at 0), cycle rows 1..60 with group = cycle mod 10 and
// sub-value 0, one date range over 2010 based on 2010-01-01 with columns 1
// and 2, two day rows, value rows holding 0..3, signs 0 (cycles 1..60 of
// even years) and 1 (odd years), resident text ids 100 + 10 × entry, daily
// text ids 1000 + day and pair rows matching group 1 with 7, then group 1
// with anything.
constexpr const char* kValueRows = "table E 10\nrow u8 0 0 0 0 0 0 0 0 0 0\nrow u8 1 1 1 1 1 1 1 1 1 1\n"
                                   "row u8 2 2 2 2 2 2 2 2 2 2\nrow u8 3 3 3 3 3 3 3 3 3 3\n"
                                   "row u8 2 2 2 2 2 2 2 2 2 2\n";

std::string Source(const std::string& extra = "")
{
    // A row's fields must add up to the size on its table line: here a u16 year and twelve u8
    // month starts make 14 bytes.
    std::string s = "table A 14\n"
                    "row u16 2010 u8 30 30 30 30 30 30 30 30 30 30 30 30\n"
                    "row u16 2011 u8 30 30 0 30 30 30 30 30 30 30 30 30\n"
                    "table B 4\n";
    // Group is the cycle's last digit, so cycles 1, 11 and 31 share group 1, while 10 and 60 fall
    // in group 0.
    for (int c = 1; c <= 60; ++c)
        s += "row u8 0 0 " + std::to_string(c) + " " + std::to_string(c % 10) + "\n";
    s += "table C 16\n";
    s += "row s32 " + std::to_string(CDayNumber::FromDate(2010, 1, 1).Get()) + " " +
         std::to_string(CDayNumber::FromDate(2010, 12, 31).Get()) + " " +
         std::to_string(CDayNumber::FromDate(2010, 1, 1).Get()) + " u16 1 u8 2 0\n";
    // The first bytes of the two day rows, 2 and 3, are the values searched for in table E.
    // Replaced() matches this text literally, so changing its spacing or numbers also means
    // changing the tests that edit it.
    s += "table D 3\nrow u8 2 0 0\nrow u8 3 0 0\n" + std::string(kValueRows) +
         "table F 3\nrow u8 1 60 0\nrow u8 1 60 1\n"
         "table G 20\nrow u16 100 110 120 130 140 150 160 170 180 190\n"
         "row u16 200 210 220 230 240 250 260 270 280 290\n"
         "table H 6\n";
    for (int d = 0; d < 360; ++d)
        s += "row u16 0 0 " + std::to_string(1000 + d) + "\n";
    // The first ten bytes are indexed by the first day's group and hold the second day's group;
    // the id follows at byte 10. Byte 1 is 7 in row 0 and 1 in row 1, so groups 1 and 7 give 500,
    // and groups 1 and 1 give 501.
    s += "table I 12\nrow u8 0 7 0 0 0 0 0 0 0 0 u16 500\nrow u8 0 1 0 0 0 0 0 0 0 0 u16 501\n";
    return s + extra;
}

std::vector<uint8_t> Image(const std::string& source)
{
    std::vector<uint8_t> image;
    std::string error;
    // ASSERT_TRUE needs a void function, so a failed build is only recorded here and the caller
    // still gets the vector.
    EXPECT_TRUE(divine::BuildFromSource(source, "test", &image, &error)) << error;
    return image;
}

CDayNumber Day(int y, int m, int d) { return CDayNumber::FromDate(y, m, d); }

class DivineDataTest : public restest::ResourceTest
{
protected:
    void SetUp() override
    {
        restest::ResourceTest::SetUp();
        ASSERT_TRUE(Load(Source()));
    }
    void TearDown() override
    {
        // The base fixture is set up first, so it is torn down last. Unload may run a second time
        // here, since the cycle test already unloads, and the two destroy calls also run after
        // tests that created neither object themselves.
        m_data.Unload();
        CMessageBank::Destroy();
        DestroyGameData();
        restest::ResourceTest::TearDown();
    }
    // The image vector dies on return while tests go on to query m_data, so the loaded data must
    // not depend on that buffer. Calling this again without an Unload replaces the tables.
    bool Load(const std::string& source)
    {
        const std::vector<uint8_t> image = Image(source);
        return m_data.LoadImage(image.data(), uint32_t(image.size()));
    }

    CDivineData m_data;
};

TEST_F(DivineDataTest, CycleNumbersAndSignsFollowTheMonthStarts)
{
    EXPECT_EQ(m_data.GetCycleNumber(Day(2010, 4, 30)), 60);  // 30 + 30, never 0
    EXPECT_EQ(m_data.GetCycleNumber(Day(2010, 4, 1)), 31);
    EXPECT_EQ(m_data.GetCycleNumber(Day(2011, 3, 7)), 7);
    EXPECT_EQ(m_data.GetSign(Day(2010, 4, 1)), 0);
    EXPECT_EQ(m_data.GetSign(Day(2011, 4, 1)), 1);  // odd year
    // A year table A lacks: no cycle number, and every query fails.
    const CDayNumber missing = Day(2012, 5, 5);
    EXPECT_EQ(m_data.GetCycleNumber(missing), -1);
    EXPECT_EQ(m_data.GetSign(missing), -1);
    EXPECT_EQ(m_data.GetDailyTextId(missing, Day(2010, 3, 15)), -1);
    EXPECT_EQ(m_data.GetResidentTextId(missing), -1);
    EXPECT_EQ(m_data.GetPairTextId(missing, Day(2010, 4, 1)), -1);
    EXPECT_EQ(m_data.GetPairTextId(Day(2010, 4, 1), missing), -1);
    m_data.Unload();
    EXPECT_EQ(m_data.GetCycleNumber(Day(2010, 4, 1)), -1);
    EXPECT_EQ(m_data.GetResidentTextId(Day(2010, 4, 1)), -1);
}

TEST_F(DivineDataTest, TheDailyTextTurnsWithTodayOnA360DayCycle)
{
    const CDayNumber sign0 = Day(2010, 4, 1), sign1 = Day(2011, 4, 1);
    const CDayNumber start = Day(2010, 3, 15);
    EXPECT_EQ(m_data.GetDailyTextId(sign0, start), 1000);
    EXPECT_EQ(m_data.GetDailyTextId(sign0, CDayNumber(start.Get() + 360)), 1000);
    EXPECT_EQ(m_data.GetDailyTextId(sign0, CDayNumber(start.Get() + 5)), 1005);
    EXPECT_EQ(m_data.GetDailyTextId(sign1, start), 1037);                        // sign 1's offset
    // One day before the start must wrap to row 359, giving 1359, and not become a negative row.
    EXPECT_EQ(m_data.GetDailyTextId(sign0, CDayNumber(start.Get() - 1)), 1359);  // before the start
}

// The source with its first occurrence of from replaced.
std::string Replaced(const std::string& from, const std::string& to)
{
    std::string source = Source();
    const size_t at = source.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // When the text is absent the source comes back unchanged, because replace() would throw for a
    // position of npos.
    return at == std::string::npos ? source : source.replace(at, from.size(), to);
}

TEST_F(DivineDataTest, TheResidentTextIsPickedThroughTheDayAndValueRowsAndRemembered)
{
    // 2010-01-01: day row 0, first value 2; value rows 2 and 4 hold it and
    // the last wins: entry 4 of sign 0.
    EXPECT_EQ(m_data.GetResidentTextId(Day(2010, 1, 1)), 140);
    // The next day row holds 3; days past the table take the last row.
    EXPECT_EQ(m_data.GetResidentTextId(Day(2010, 1, 2)), 130);
    // 2 September is 244 days after the base day, yet table D has only two rows, so row 1 answers.
    EXPECT_EQ(m_data.GetResidentTextId(Day(2010, 9, 2)), 130);
    // 2011 lies in no date range: day row 0 (and sign 1).
    EXPECT_EQ(m_data.GetResidentTextId(Day(2011, 1, 1)), 240);

    // GetResidentText also stores the id as the own card's comment, so the game data has to exist
    // before the calls below.
    ASSERT_NE(CreateGameData(), nullptr);
    CMessageBank::Create();
    std::vector<uint8_t> texts;
    std::string error;
    ASSERT_TRUE(fmg::WriteMessages({{140, "first"}, {141, "second"}}, &texts, &error)) << error;
    WriteHostFile("res.fmg", texts);
    ASSERT_TRUE(
        GetMessageBank()->Load(GetHeap(kHeapGameResource), CDivineData::kResidentSlot, "host0:/res.fmg", false, false));
    const char* first = nullptr;
    const char* second = nullptr;
    // The two strings are the texts at the id and at the id plus one, here 140 and 141.
    ASSERT_TRUE(m_data.GetResidentText(Day(2010, 1, 1), &first, &second));
    EXPECT_STREQ(first, "first");
    EXPECT_STREQ(second, "second");
    EXPECT_EQ(GetGameData()->GetVillageCardAlbum().GetOwnCard().GetComment(), 140);
    ASSERT_TRUE(m_data.GetResidentText(Day(2010, 1, 2), &first, &second));
    EXPECT_STREQ(first, "");  // a text the bank lacks
    // The id is stored even though the bank holds no text for it.
    EXPECT_EQ(GetGameData()->GetVillageCardAlbum().GetOwnCard().GetComment(), 130);

    // No value row holding the first value gives entry 0; a day before its
    // range's base day takes day row 0.
    ASSERT_TRUE(Load(Replaced("table D 3\nrow u8 2", "table D 3\nrow u8 9")));
    EXPECT_EQ(m_data.GetResidentTextId(Day(2010, 1, 1)), 100);
    // The new range goes in ahead of the whole-year one and the first match wins: 2 January gives
    // 140 through day row 0, where the whole-year range gave 130.
    ASSERT_TRUE(Load(Replaced("table C 16\n", "table C 16\nrow s32 " + std::to_string(Day(2010, 1, 1).Get()) + " " +
                                                  std::to_string(Day(2010, 1, 31).Get()) + " " +
                                                  std::to_string(Day(2010, 1, 10).Get()) + " u16 1 u8 2 0\n")));
    EXPECT_EQ(m_data.GetResidentTextId(Day(2010, 1, 2)), 140);
}

TEST_F(DivineDataTest, PairTextsMatchTheFirstGroup)
{
    // January starts at cycle 30, so the 31st reaches 61 and wraps to cycle 1, group 1; the 7th is
    // cycle 37 and the 3rd is cycle 33.
    const CDayNumber group1 = Day(2010, 1, 31), group7 = Day(2010, 1, 7), group3 = Day(2010, 1, 3);
    EXPECT_EQ(m_data.GetPairTextId(group1, group7), 500);
    EXPECT_EQ(m_data.GetPairTextId(group1, group1), 501);
    EXPECT_EQ(m_data.GetPairTextId(group1, group3), -1);
    EXPECT_EQ(m_data.GetPairTextId(group7, group1), -1);  // row 0's byte 7 is 0
}

// Rows, columns, groups and entries outside their tables answer false,
// never a read past them (the sanitizers watch).
TEST_F(DivineDataTest, MalformedTablesAnswerFalse)
{
    const CDayNumber day = Day(2010, 1, 1), today = Day(2010, 3, 15), other = Day(2010, 1, 31);
    // With intact tables all three queries succeed, so a false answer below comes from the altered
    // table.
    ASSERT_EQ(m_data.GetDailyTextId(day, today), 1000);
    ASSERT_EQ(m_data.GetResidentTextId(day), 140);
    ASSERT_EQ(m_data.GetPairTextId(day, other), 501);
    struct Case
    {
        const char* name;
        std::string source;
        int32_t table;  // >= 0: that table's rows shortened to rowSize
        uint32_t rowSize;
        // The flags show which tables a query depends on. Month starts feed all three, signs feed
        // the daily and resident texts, and the cycle rows' group feeds the resident and pair
        // texts.
        bool daily, resident, pair;
    };
    // Only row 10 holds the value 2, so the search ends at entry 10, whose id would begin at byte
    // 20, just past a 20-byte resident row.
    std::string tenthEntry = "table E 10\n";
    for (int k = 0; k < 11; ++k)
        tenthEntry += k == 10 ? "row u8 2 2 2 2 2 2 2 2 2 2\n" : "row u8 0 0 0 0 0 0 0 0 0 0\n";
    // Each shortened size cuts into a field the query needs. Nine bytes for the resident rows, for
    // example, split entry 4, which occupies bytes 8 and 9.
    const Case cases[] = {
        {"month rows short", Source(), CDivineData::kMonthStarts, 13, false, false, false},
        {"cycle rows short", Source(), CDivineData::kCycleDays, 3, true, false, false},
        {"range rows short", Source(), CDivineData::kDateRanges, 14, true, false, true},
        {"day rows short", Source(), CDivineData::kDayRows, 2, true, false, true},
        {"value rows short", Source(), CDivineData::kValueRows, 1, true, false, true},
        {"sign rows short", Source(), CDivineData::kSigns, 2, false, false, true},
        {"resident rows short", Source(), CDivineData::kResidentTexts, 9, true, false, true},
        {"daily rows short", Source(), CDivineData::kDailyTexts, 5, false, true, true},
        {"pair rows short", Source(), CDivineData::kPairTexts, 11, true, true, false},
        {"column beyond the day row", Replaced(" u16 1 u8 2 0\n", " u16 3 u8 2 0\n"), -1, 0, true, false, true},
        {"group beyond the value row", Replaced("row u8 0 0 31 1\n", "row u8 0 0 31 11\n"), -1, 0, true, false, false},
        {"entry 10", Replaced(kValueRows, tenthEntry), -1, 0, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> image = Image(c.source);
        if (c.table >= 0) {
            // The image holds a list of 32-bit table offsets, and a table's row size sits 8 bytes
            // into its header. Only that number is changed, so the load still succeeds and the
            // queries themselves must notice the short row.
            const uint32_t table = LoadLe32(image.data() + CDivineData::kFirstTableOffset + 4 * uint32_t(c.table));
            StoreLe32(image.data() + table + 8, c.rowSize);
        }
        ASSERT_TRUE(m_data.LoadImage(image.data(), uint32_t(image.size())));
        EXPECT_EQ(m_data.GetDailyTextId(day, today) >= 0, c.daily);
        EXPECT_EQ(m_data.GetResidentTextId(day) >= 0, c.resident);
        EXPECT_EQ(m_data.GetPairTextId(day, other) >= 0, c.pair);
    }
}

// The sample disc's data answers all three queries for every day it covers,
// with texts its message sources hold.
TEST_F(DivineDataTest, TheSampleDiscDataAnswersEveryDay)
{
    const std::string disc = std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/";
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(divine::BuildFromFile(disc + "Param/Divine.bin.txt", &image, &error)) << error;
    ASSERT_TRUE(m_data.LoadImage(image.data(), uint32_t(image.size())));
    // Reads the number that starts each line, skipping blank lines and # comments. A file that
    // fails to open gives an empty set, which makes the checks below fail.
    auto ids = [&](const char* file) {
        std::ifstream in(disc + file);
        std::set<int32_t> found;
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line[0] != '#')
                found.insert(std::stoi(line));
        }
        return found;
    };
    const std::set<int32_t> daily = ids("msg/Divine.txt"), resident = ids("msg/DivineResident.txt");
    const CDayNumber today = Day(2000, 1, 1);
    // Dates advance a week at a time. As 7 and 400 share no factor, d % 400 keeps shifting today's
    // date through offsets that span more than one 360-day cycle.
    for (int32_t d = Day(1950, 1, 1).Get(); d <= Day(2050, 12, 31).Get(); d += 7) {
        const CDayNumber day(d);
        const int32_t t = m_data.GetResidentTextId(day);
        ASSERT_TRUE(daily.count(m_data.GetDailyTextId(day, CDayNumber(today.Get() + d % 400))) == 1) << d;
        // Both halves of the resident text must exist, since GetResidentText reads the id and the
        // one after it.
        ASSERT_TRUE(resident.count(t) == 1 && resident.count(t + 1) == 1) << d;
        ASSERT_TRUE(daily.count(m_data.GetPairTextId(day, CDayNumber(Day(1990, 1, 1).Get() + d % 3000))) == 1) << d;
    }
}

}  // namespace
