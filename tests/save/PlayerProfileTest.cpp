/*
 * Checks the player profile against its fixed-size save form, byte by byte as well as through the
 * getters. Most tests set a few fields, write the form, look at raw offsets and then read the
 * bytes into a second profile. Others build a form by hand to stand for an older, damaged or
 * nearly full record. The form starts with a 128-byte record, followed by five imported cats of
 * 1888 bytes, the first at offset 128. The remaining tests cover Reset and the table that imported
 * cats are registered in.
 */
#include "save/PlayerProfile.h"

#include "platform/kernel/Clock.h"
#include "platform/kernel/Rtc.h"
#include "save/ImportedCatTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Form = std::vector<uint8_t>;

Form Write(const CPlayerProfile& profile)
{
    // The buffer starts as 0xCD rather than 0, so a byte that WriteSave skips fails the zero
    // checks in the tests.
    Form form(CPlayerProfile::kSaveSize, 0xCD);
    profile.WriteSave(CPlayerProfile::SaveDest(form.data(), CPlayerProfile::kSaveSize));
    return form;
}

// The length handed over is the fixed kSaveSize, not form.size(), so the form must hold at least
// that many bytes.
CPlayerProfile::SaveSource Source(const Form& form)
{
    return CPlayerProfile::SaveSource(form.data(), CPlayerProfile::kSaveSize);
}

TEST(PlayerProfileTest, ResetGivesTheDefaultStateStampedWithTheClock)
{
    plat::UseVirtualClock(0);
    // One day after the Unix epoch in microsecond ticks; the profile keeps seconds, hence the
    // 86400 expected below.
    plat::PinRtcTick(plat::kRtcTickAtUnixEpoch + 86400ull * 1000000ull);
    CPlayerProfile profile;
    // These values all differ from the defaults, so a field that Reset missed would show.
    profile.SetName("Old");
    profile.SetLastObtained(120, 4);
    profile.SetCurrentQuestId(5);
    profile.GetImportedCat(0)->SetName("Kept");
    profile.SetOwnCat(true);
    profile.SetCoatId(3);
    profile.Reset("Villager");
    EXPECT_FALSE(profile.HasOwnCat());
    EXPECT_EQ(profile.GetCoatId(), -1);
    EXPECT_STREQ(profile.GetName(), "Villager");
    EXPECT_EQ(profile.GetValue20(), -1);
    EXPECT_EQ(profile.GetLastObtainedCount(), 0);
    EXPECT_EQ(profile.GetCurrentQuestId(), -1);
    EXPECT_EQ(profile.GetTimeStamp(), 86400u);
    // Reset leaves the imported cats in place: the one named before it is still valid.
    EXPECT_TRUE(profile.GetImportedCat(0)->IsValid());
    profile.Reset(nullptr);
    EXPECT_STREQ(profile.GetName(), "");
    plat::UnpinRtc();
    plat::UseRealClock();
}

TEST(PlayerProfileTest, SaveFormHasItsFieldsAtTheirOffsetsAndZeroElsewhere)
{
    CPlayerProfile profile;
    profile.SetName("ABCDEFGHIJKLMNOPQRS");  // cut to 16 bytes and a terminator
    profile.SetModelVariant(1);
    // Four different bytes make the order visible: the low byte 0x04 comes first, at 32, and the
    // high byte 0x01 last, at 35.
    profile.SetCharacterRowId(0x01020304);
    // -2 is 0xFFFFFFFE, so its lowest byte is 0xFE and the next 0xFF.
    profile.SetLastQuestDay(-2);
    profile.GetImportedCat(4)->SetStat(0, 7);
    profile.GetImportedCat(4)->SetCoatId(0x0203);
    profile.SetOwnCat(true);
    profile.SetCoatId(0x0A0B0C0D);
    const Form form = Write(profile);
    EXPECT_EQ(0, std::memcmp(form.data(), "ABCDEFGHIJKLMNOP\0\0\0\0", 20));
    EXPECT_EQ(form[28], 1);
    EXPECT_EQ(form[32], 0x04);
    EXPECT_EQ(form[35], 0x01);
    EXPECT_EQ(form[56], 0xFE);
    EXPECT_EQ(form[57], 0xFF);
    EXPECT_EQ(form[60], 1);
    EXPECT_EQ(form[64], 0x0D);
    EXPECT_EQ(form[67], 0x0A);
    for (size_t offset : {61, 62, 63})
        ASSERT_EQ(form[offset], 0) << offset;
    for (size_t offset = 68; offset < 128; ++offset)
        ASSERT_EQ(form[offset], offset == 124 ? 1 : 0) << offset;
    // Cats 0..3 hold nothing: all zero. Cat 4 is marked and has stat 0 = 7.
    for (size_t offset = 128; offset < 128 + 4 * 1888; ++offset)
        ASSERT_EQ(form[offset], 0) << offset;
    // 128 + 4 * 1888 = 7680. Within a cat, byte 0 is the mark that it is held, stats start at 40
    // and the coat is at 1472.
    const size_t cat4 = 128 + 4 * 1888;
    EXPECT_EQ(form[cat4], 1);
    EXPECT_EQ(form[cat4 + 40], 7);
    EXPECT_EQ(form[cat4 + 1472], 0x03);
    EXPECT_EQ(form[cat4 + 1473], 0x02);
    for (size_t offset = cat4 + 1474; offset < cat4 + 1888; ++offset)
        ASSERT_EQ(form[offset], 0) << offset;

    CPlayerProfile read;
    read.ReadSave(Source(form));
    EXPECT_TRUE(read.HasOwnCat());
    EXPECT_EQ(read.GetCoatId(), 0x0A0B0C0D);
    EXPECT_EQ(read.GetImportedCat(4)->GetCoatId(), 0x0203);
    // Cat 3 was saved as zeros, yet its coat reads as -1: an unmarked cat comes back with its
    // default, not with coat 0.
    EXPECT_EQ(read.GetImportedCat(3)->GetCoatId(), -1);
    for (size_t offset = 128 + 5 * 1888; offset < form.size(); ++offset)
        ASSERT_EQ(form[offset], 0) << offset;
    EXPECT_TRUE(CPlayerProfile::IsValidSaved(Source(form)));
}

// An imported cat's gauge immunities are kept in the byte after its coat.
TEST(PlayerProfileTest, ImportedCatsImmunitiesSurviveTheSaveForm)
{
    CPlayerProfile profile;
    profile.GetImportedCat(1)->SetGaugeImmunity(18, true);
    profile.GetImportedCat(3)->SetGaugeImmunity(0, true);
    profile.GetImportedCat(3)->SetGaugeImmunity(5, true);
    const Form form = Write(profile);
    // Only gauges 0 and 18 have a bit here: 0 is worth 1 and 18 is worth 2. Gauge 5, set on cat 3
    // as well, adds nothing, so that byte stays 1 and the immunity is gone after reading.
    EXPECT_EQ(form[128 + 1888 + 1474], 2);
    EXPECT_EQ(form[128 + 3 * 1888 + 1474], 1);
    CPlayerProfile read;
    read.ReadSave(Source(form));
    EXPECT_TRUE(read.GetImportedCat(1)->IsImmuneToGauge(18));
    EXPECT_FALSE(read.GetImportedCat(1)->IsImmuneToGauge(0));
    EXPECT_TRUE(read.GetImportedCat(3)->IsImmuneToGauge(0));
    EXPECT_FALSE(read.GetImportedCat(3)->IsImmuneToGauge(5));
    EXPECT_FALSE(read.GetImportedCat(0)->IsImmuneToGauge(0));
}

// The two birthdays sit in the record's zero bytes 68..75: an older save
// reads them unset (day 0); an index other than 0 and 1 reads 0 and writes
// nothing.
TEST(PlayerProfileTest, BirthdaysAreKeptInBytes68To75)
{
    CPlayerProfile profile;
    EXPECT_EQ(Write(profile)[68], 0);
    // These numbers lie far beyond 9999-12-31; the profile stores the raw day number without
    // checking that it is a date.
    profile.SetBirthday(0, CDayNumber(0x01020304));
    profile.SetBirthday(1, CDayNumber(0x0A0B0C0D));
    profile.SetBirthday(2, CDayNumber(99));
    profile.SetBirthday(-1, CDayNumber(99));
    EXPECT_EQ(profile.GetBirthday(2).Get(), 0);
    const Form form = Write(profile);
    EXPECT_EQ(form[68], 0x04);
    EXPECT_EQ(form[71], 0x01);
    EXPECT_EQ(form[72], 0x0D);
    EXPECT_EQ(form[75], 0x0A);
    for (size_t offset = 76; offset < 124; ++offset)
        ASSERT_EQ(form[offset], 0) << offset;
    CPlayerProfile read;
    read.ReadSave(Source(form));
    EXPECT_EQ(read.GetBirthday(0).Get(), 0x01020304);
    EXPECT_EQ(read.GetBirthday(1).Get(), 0x0A0B0C0D);
}

TEST(PlayerProfileTest, TheLastWorkDayIsKeptInBytes76And77)
{
    CPlayerProfile profile;
    profile.SetLastWorkDay(0x0102);
    const Form form = Write(profile);
    EXPECT_EQ(form[76], 0x02);
    EXPECT_EQ(form[77], 0x01);
    // The work day takes two bytes only, so the zero check resumes at 78.
    for (size_t offset = 78; offset < 124; ++offset)
        ASSERT_EQ(form[offset], 0) << offset;
    CPlayerProfile read;
    read.ReadSave(Source(form));
    EXPECT_EQ(read.GetLastWorkDay(), 0x0102);
    read.Reset(nullptr);
    EXPECT_EQ(read.GetLastWorkDay(), 0);
}

// The member screens' sort kind has byte 47 to itself; the mode word lives
// at 120 beside the record's form byte.
TEST(PlayerProfileTest, SortKindIsByte47AndTheModeWordSitsAt120)
{
    CPlayerProfile profile;
    profile.SetMemberSortKind(0x10C);  // only the low byte is kept
    profile.SetMode(0x01020304);
    const Form form = Write(profile);
    EXPECT_EQ(form[47], 0x0C);
    // An older record held its mode word here; now that it sits at 120, these three bytes must
    // stay zero.
    for (size_t offset : {44, 45, 46})
        ASSERT_EQ(form[offset], 0) << offset;
    EXPECT_EQ(form[120], 0x04);
    EXPECT_EQ(form[123], 0x01);
    EXPECT_EQ(form[124], 1);
    CPlayerProfile read;
    read.ReadSave(Source(form));
    EXPECT_EQ(read.GetMemberSortKind(), 0x0C);
    EXPECT_EQ(read.GetMode(), 0x01020304);
    read.Reset("Again");
    EXPECT_EQ(read.GetMemberSortKind(), 0);
}

// A record written before the sort kind had its byte (form 0) kept the mode
// word in 44..47: it is read from there once, with sort kind 0, and written
// back in the new form.
TEST(PlayerProfileTest, AnOlderRecordTakesItsModeWordFromByte44)
{
    // Zero fill leaves byte 124 at 0, which is what marks the record as the older form.
    Form old(CPlayerProfile::kSaveSize, 0);
    std::memcpy(old.data(), "Old", 4);
    old[44] = 1;
    old[48] = 0x2A;  // the time stamp after it is unchanged
    ASSERT_TRUE(CPlayerProfile::IsValidSaved(Source(old)));
    CPlayerProfile profile;
    // A leftover value that ReadSave must replace with 0, since the older record has no sort kind
    // to offer.
    profile.SetMemberSortKind(5);
    profile.ReadSave(Source(old));
    EXPECT_EQ(profile.GetMode(), 1);
    EXPECT_EQ(profile.GetMemberSortKind(), 0);
    EXPECT_EQ(profile.GetTimeStamp(), 0x2Au);
    const Form again = Write(profile);
    EXPECT_EQ(again[44], 0);
    EXPECT_EQ(again[47], 0);
    EXPECT_EQ(again[120], 1);
    EXPECT_EQ(again[124], 1);
}

TEST(PlayerProfileTest, ReadCutsUnterminatedTexts)
{
    Form form(CPlayerProfile::kSaveSize, 0);
    std::memset(form.data(), 'x', 20);
    const size_t cat0 = 128;
    form[cat0] = 1;
    // Covers the cat's 64-byte name and the 20 text fields of 64 bytes behind it, 1344 bytes in
    // all, without a single terminator.
    std::memset(form.data() + cat0 + 104, 'y', 64 + 64 * 20);
    EXPECT_FALSE(CPlayerProfile::IsValidSaved(Source(form)));
    CPlayerProfile profile;
    // ReadSave cuts the texts itself, even for a form that IsValidSaved refuses: the name to 16
    // characters, the cat's texts to 63.
    profile.ReadSave(Source(form));
    EXPECT_EQ(std::strlen(profile.GetName()), 16u);
    EXPECT_EQ(std::strlen(profile.GetImportedCat(0)->GetName()), 63u);
    CString64 field;
    EXPECT_TRUE(profile.GetImportedCat(0)->GetTextField(19, field));
    EXPECT_EQ(field.Length(), 63);
}

struct InvalidCase
{
    const char* name;
    size_t offset;
    uint8_t value;
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes, so
// it has to stay in the namespace of InvalidCase.
void PrintTo(const InvalidCase& c, std::ostream* os) { *os << c.name; }

class PlayerProfileInvalidTest : public ::testing::TestWithParam<InvalidCase>
{};

TEST_P(PlayerProfileInvalidTest, IsValidSavedRefuses)
{
    CPlayerProfile profile;
    profile.GetImportedCat(2)->SetName("Moss");
    Form form = Write(profile);
    // The form must be valid before it is damaged, or the refusal below would prove nothing about
    // the damage.
    ASSERT_TRUE(CPlayerProfile::IsValidSaved(Source(form)));
    // Offset 0 fills the whole 17-byte name field. Other offsets below 200 change a single byte,
    // such as the mark at 128, and larger ones overwrite one 64-byte text.
    if (GetParam().offset == 0)
        std::memset(form.data(), 'n', 17);
    else
        std::memset(form.data() + GetParam().offset, GetParam().value, GetParam().offset < 200 ? 1 : 64);
    EXPECT_FALSE(CPlayerProfile::IsValidSaved(Source(form)));
}

// 128 + 2 * 1888 = 3904. The cat's name is at +104 and its texts start at +168, so the last one is
// at 168 + 19 * 64 = 1384.
constexpr size_t kCat2 = 128 + 2 * 1888;
INSTANTIATE_TEST_SUITE_P(Forms, PlayerProfileInvalidTest,
                         ::testing::Values(InvalidCase{"NameWithoutTerminator", 0, 0},
                                           InvalidCase{"CatMarkTwo", 128, 2},
                                           InvalidCase{"CatNameWithoutTerminator", kCat2 + 104, 'm'},
                                           InvalidCase{"CatLastTextWithoutTerminator", kCat2 + 168 + 19 * 64, 't'}),
                         [](const ::testing::TestParamInfo<InvalidCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique.
                             return std::string(info.param.name);
                         });

TEST(PlayerProfileTest, ShutdownTakesItsCatsOutOfTheTable)
{
    CPlayerProfile mine;
    CPlayerProfile other;
    CImportedCatTable table;
    table.Clear();
    for (int32_t k = 0; k < 5; ++k) {
        EXPECT_TRUE(table.Register(0, k, mine.GetImportedCat(k)));
        EXPECT_TRUE(table.Register(3, k, other.GetImportedCat(k)));
    }
    // Valid rows are 0..3 and valid cats 0..4. Entries run row by row, so row 3, cat 4 is entry 3
    // * 5 + 4 = 19, and 20 is past the end.
    EXPECT_FALSE(table.Register(4, 0, mine.GetImportedCat(0)));
    EXPECT_FALSE(table.Register(0, 5, mine.GetImportedCat(0)));
    EXPECT_FALSE(table.Register(-1, 0, mine.GetImportedCat(0)));
    EXPECT_EQ(table.GetEntry(19), other.GetImportedCat(4));
    EXPECT_EQ(table.GetEntry(20), nullptr);
    // Only this profile's own cats leave the table; row 3, which belongs to the other profile,
    // must survive.
    mine.Shutdown(&table);
    for (int32_t k = 0; k < 5; ++k) {
        EXPECT_EQ(table.Get(0, k), nullptr);
        EXPECT_EQ(table.Get(3, k), other.GetImportedCat(k));
    }
    EXPECT_EQ(mine.GetImportedCat(5), nullptr);
    EXPECT_EQ(mine.GetImportedCat(-1), nullptr);
}

TEST(PlayerProfileTest, QuestCountStopsAtItsCap)
{
    CPlayerProfile profile;
    Form form(CPlayerProfile::kSaveSize, 0);
    // Starting one below the cap, the first add reaches it and the second must leave the count
    // there.
    const int32_t nearCap = CPlayerProfile::kQuestCountMax - 1;
    std::memcpy(form.data() + 52, &nearCap, 4);  // little-endian host
    profile.ReadSave(Source(form));
    profile.AddQuestCount();
    profile.AddQuestCount();
    EXPECT_EQ(profile.GetQuestCount(), CPlayerProfile::kQuestCountMax);
}

}  // namespace
