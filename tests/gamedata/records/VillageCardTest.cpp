/*
 * Checks the village card record and the album that stores it. Cards are written from source lines
 * by the card writer, so a test can set one field, even to a bad value, and then ask the record
 * what it makes of it. The first group covers the cleared state, the validity check, the capped
 * counters, the identity, the conversion from the older form, and names read within their fields.
 * The album tests reuse that fixture with numbered cards, and cover how entries are matched,
 * closed up, refused and converted.
 */
#include "gamedata/records/VillageCard.h"

#include "foundation/util/LittleEndian.h"
#include "gamedata/VillageTestFixture.h"
#include "gamedata/records/VillageCardAlbum.h"
#include "platform/kernel/ConsoleId.h"
#include "villagecard/VillageCardWriter.h"

#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A card of another player: what the writer makes of these lines after the
// owner's identity and names.
std::string Source(const std::string& lines)
{
    // The id and both names are what make this a card with an owner, so the validity check applies
    // in full. The caller's lines come last and can overwrite these.
    return "id 0102030405060708090a0b0c0d0e0f10\ntick 77\nplayer Mirabel\nvillage Hollow\n" + lines;
}

CVillageCard Written(const std::string& source)
{
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(BuildVillageCardFromSource(source, "card", &bytes, &error)) << error;
    CVillageCard card;
    // Only a card of the exact size is copied. Otherwise the caller gets a cleared card, whose
    // fields then fail the test's own checks.
    if (bytes.size() == CVillageCard::kSize)
        std::memcpy(card.Bytes().data(), bytes.data(), bytes.size());
    return card;
}

std::vector<uint8_t> WrittenOld(const std::string& source)
{
    std::vector<uint8_t> bytes;
    std::string error;
    // The leading line "old" switches the writer to the older form, which is shorter and laid out
    // differently, so the result stays a byte vector and is not put into a card.
    EXPECT_TRUE(BuildVillageCardFromSource("old\n" + source, "old", &bytes, &error)) << error;
    EXPECT_EQ(bytes.size(), CVillageCard::kOldFormSize);
    return bytes;
}

// Character rows 7 and 50 exist (best friends and companion names).
class VillageCardTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        AttachCats({{7}, {50}});
    }
};

TEST_F(VillageCardTest, ClearStoresTheClearValues)
{
    // The constructor already clears the card. Ids and choices start at -1, where 0 could be a
    // real value, while amounts start at 0 and the version at 1.
    CVillageCard card;
    EXPECT_FALSE(card.IsUsed());
    EXPECT_EQ(card.GetTrend(), -1);
    EXPECT_EQ(card.Bytes()[CVillageCard::kVersionOffset], 1);
    EXPECT_EQ(card.GetComment(), -1);
    EXPECT_EQ(card.GetCharacterRowId(), -1);
    EXPECT_EQ(card.GetModelVariant(), 0);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(card.GetCatId(i), -1);
        EXPECT_EQ(card.GetCompanionField(i, 0), -1);
        EXPECT_EQ(card.GetCompanionField(i, 2), 0);
    }
    EXPECT_EQ(card.GetTopCatId(9, 2), -1);
    EXPECT_EQ(card.GetTopCatPoints(0, 0), -1);
    EXPECT_EQ(card.U16(CVillageCard::kTopSkilledOffset), 0);
}

struct ValidityCase
{
    const char* what;
    const char* lines;
    bool valid;
};

TEST_F(VillageCardTest, EachCheckRefusesItsFaultAlone)
{
    // The first row shows that the base card is good, so a refusal further down comes from the
    // added lines alone. Limits are mostly tried from both sides: 61 masters pass and 62 do not,
    // and 99,999 exchanges pass and 100,000 do not. A 17-byte name field holds 16 letters, because
    // its last byte must be zero.
    const ValidityCase cases[] = {
        {"a good card", "", true},
        {"version 0", "version 0\n", false},
        {"a 17-byte player name", "bytes 32 65 65 65 65 65 65 65 65 65 65 65 65 65 65 65 65 65\n", false},
        {"a 17-byte village name", "bytes 49 65 65 65 65 65 65 65 65 65 65 65 65 65 65 65 65 65\n", false},
        {"a 16-byte name with its zero last", "bytes 32 65 65 65 65 65 65 65 65 65 65 65 65 65 65 65 65 0\n", true},
        {"an empty player name", "bytes 32 0\n", false},
        {"profile stage 4", "profile_stage 4\n", false},
        {"look stage 4", "look_stage 4\n", false},
        {"growth level 13", "growth_level 13\n", false},
        {"a facility level of 6", "facility_levels_a 0 0 0 0 6\n", false},
        {"an empty place with experience 0", "best_cats -1\nbest_experience 0\n", true},
        {"an empty place with experience 10,000", "best_cats -1\nbest_experience 10000\n", false},
        {"a place of a cat with a row", "best_cats 7\nbest_experience 9999\n", true},
        {"a place of a cat without a row", "best_cats 8\n", false},
        {"keys 55, 50, ...", "companion 0 55\ncompanion 1 50\n", false},
        {"a race counter of 10,000", "race 4 2 3 4 10000\n", false},
        {"a race counter of 9,999", "race 0 0 1 0 9999\n", true},
        {"99,999 exchanges", "exchanges 99999\n", true},
        {"100,000 exchanges", "exchanges 100000\n", false},
        {"61 masters", "masters 61\n", true},
        {"62 masters", "masters 62\n", false},
    };
    for (const ValidityCase& c : cases) {
        const CVillageCard card = Written(Source(c.lines));
        EXPECT_EQ(CVillageCard::IsValid(&card), c.valid) << c.what;
    }
    EXPECT_FALSE(CVillageCard::IsValid(nullptr));
    // A card without an owner is empty: nothing else is checked.
    CVillageCard empty = Written("version 0\nmasters 200\nexchanges 100000\nrace 4 2 3 4 60000\ncompanion 0 1\n");
    EXPECT_TRUE(CVillageCard::IsValid(&empty));
}

TEST_F(VillageCardTest, ExchangesAndRaceCountersStopAtTheirCaps)
{
    // Both counters start one below their cap and are raised twice, so the second step has to stop
    // instead of passing a value that the validity check would refuse.
    CVillageCard card = Written(Source("exchanges 99998\nrace 4 2 3 4 9998\n"));
    card.CountExchange();
    card.CountExchange();
    EXPECT_EQ(card.GetExchangeCount(), 99999);
    card.AddRaceResult(4, 2, 3, 4);
    card.AddRaceResult(4, 2, 3, 4);
    EXPECT_EQ(card.GetRaceResult(4, 2, 3, 4), 9999);
    // Lengths 0 and 4 and place 5 are no counters: nothing changes.
    const CVillageCard before = card;
    // The valid ranges are a 0 to 4, b 0 to 2, c 1 to 3 and d 0 to 4. Unchecked, these would hit
    // other data: [0][0][1][5] gives index 5, which is [0][0][2][0], and [0][0][0][0] gives -5,
    // ahead of the table. Comparing the whole card afterwards would reveal such a write.
    for (const auto& [a, b, c, d] : {std::array{0, 0, 0, 0}, std::array{0, 0, 4, 0}, std::array{0, 0, 1, 5},
                                     std::array{5, 0, 1, 0}, std::array{0, 3, 1, 0}, std::array{-1, 0, 1, 0}}) {
        card.AddRaceResult(a, b, c, d);
        EXPECT_EQ(card.GetRaceResult(a, b, c, d), 0);
    }
    EXPECT_EQ(0, std::memcmp(card.Bytes().data(), before.Bytes().data(), CVillageCard::kSize));
    // Entry [a][b][c][d] lies at 126 + 2 (45 a + 15 b + 5 (c - 1) + d).
    EXPECT_EQ(LoadLe16(card.Bytes().data() + 126 + 2 * (45 * 4 + 15 * 2 + 5 * 2 + 4)), 9999);
}

TEST_F(VillageCardTest, OwnIdentityTakesTheConsoleIdAndTheClock)
{
    const uint8_t id[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
    plat::SetConsoleId(id);
    // A download number is set first, to show that taking the own identity resets it to 0.
    CVillageCard card = Written(Source("download 44\n"));
    card.MakeOwnIdentity(0);
    // The console id is state of the platform and not of the card, so it is put back before the
    // checks, and other tests do not inherit it.
    plat::SetConsoleId(nullptr);
    EXPECT_EQ(0, std::memcmp(card.IdBytes(), id, 16));
    EXPECT_EQ(card.GetCreationTick(), kStartTick);
    EXPECT_EQ(card.GetDownloadNumber(), 0);
    EXPECT_EQ(LoadLe32(card.Bytes().data() + 28), 0u);
    EXPECT_STREQ(reinterpret_cast<const char*>(card.PlayerNameAt()), "Mirabel");

    // The owner test ignores the download number; the album's identity does not.
    CVillageCard downloaded = card;
    downloaded.PutS32(CVillageCard::kDownloadOffset, 3001);
    EXPECT_TRUE(CVillageCard::IsSameOwner(card, downloaded));
    // The write changes the upper half of the 64-bit tick. The owners no longer match although
    // their ids are equal, so an owner is the id together with the whole tick.
    downloaded.PutS32(CVillageCard::kTickOffset + 4, 1);
    EXPECT_FALSE(CVillageCard::IsSameOwner(card, downloaded));
}

TEST_F(VillageCardTest, TheOlderFormFillsItsFieldsAndKeepsTheRest)
{
    const std::vector<uint8_t> old =
        WrittenOld("id a1a2a3a4a5a6a7a8a9aaabacadaeafb0\ntick 0x1122334455667788\nplayer Oldwin\nvillage Ashby\n"
                   "counted 5\ncostumes 9\ncostume_target 40\nrace 3 2 2 3 77\nrace 0 0 0 0 5\n"
                   "companion 0 50 4 1100 1\ncompanion 1 55 5 1101 2\nexchanges 12\ncomment 30\n"
                   "best_cats -1 -1 -1 -1 -1\n");
    // The target card is filled beforehand so that the three outcomes differ: the download number
    // is reset to 0, the masters, the companion name and the counter at [4][0][1][4] stay, and the
    // carried fields are replaced.
    CVillageCard card = Written(Source("download 9\nmasters 3\ncompanion_name 2 Kept\nrace 4 0 1 4 8\n"));
    card.ConvertFromOldForm(old.data());
    EXPECT_EQ(card.IdBytes()[0], 0xa1);
    EXPECT_EQ(card.GetCreationTick(), 0x1122334455667788ull);
    EXPECT_EQ(card.GetDownloadNumber(), 0);
    char name[17];
    card.CopyPlayerName(name);
    EXPECT_STREQ(name, "Oldwin");
    EXPECT_EQ(card.GetCountedCats(), 5);
    EXPECT_EQ(card.GetCostumes(), 9);
    EXPECT_EQ(card.GetCostumeTarget(), 40);
    EXPECT_EQ(card.GetExchangeCount(), 12);
    EXPECT_EQ(card.GetComment(), 30);
    // Old [a][b][c][d] goes to [a][b][c + 1][d]; group 4 and place 4 receive nothing.
    EXPECT_EQ(card.GetRaceResult(3, 2, 3, 3), 77);
    EXPECT_EQ(card.GetRaceResult(0, 0, 1, 0), 5);
    EXPECT_EQ(card.GetRaceResult(4, 0, 1, 4), 8);
    // Each row is key, name, model and variant. The keys always run 50, 55, 60, 65, 70 by
    // position, as the validity check wants them; entries the source did not fill get -1 in the
    // other three.
    const int32_t expected[5][4] = {
        {50, 4, 1100, 1}, {55, 5, 1101, 2}, {60, -1, -1, -1}, {65, -1, -1, -1}, {70, -1, -1, -1}};
    for (int32_t i = 0; i < 5; ++i)
        for (int32_t f = 0; f < 4; ++f)
            EXPECT_EQ(card.GetCompanionField(i, f), expected[i][f]) << i << "," << f;
    EXPECT_EQ(card.GetCharacterRowId(), -1);
    EXPECT_EQ(card.GetModelVariant(), -1);
    EXPECT_EQ(card.Bytes()[CVillageCard::kBodyTypeOffset], 255);
    // Fields the older form does not carry keep what they held.
    EXPECT_EQ(card.GetMasters(), 3);
    // Companion names start at byte 776 and take 26 bytes each, so the third is at 776 + 52. Five
    // bytes are compared to include the terminator.
    EXPECT_EQ(0, std::memcmp(card.Bytes().data() + 776 + 52, "Kept", 5));
    EXPECT_TRUE(CVillageCard::IsValid(&card));
    const CVillageCard copy = card;
    // A null source leaves the card byte for byte as it was.
    card.ConvertFromOldForm(nullptr);
    EXPECT_EQ(0, std::memcmp(card.Bytes().data(), copy.Bytes().data(), CVillageCard::kSize));
}

TEST_F(VillageCardTest, CompanionIconNamesNeverPassSixteenBytes)
{
    // Entries {key, name, model, variant}: a model and variant too wide for
    // the long form fall back to the id's form.
    const CVillageCard card = Written(Source("companion 0 50 7 1203 2\ncompanion 1 55 7 -32768 -32768\n"
                                             "companion 2 60 7 32767 999\n"));
    struct IconCase
    {
        int32_t id;
        const char* name;
    };
    // Ids without an entry use the short form, padded to four digits. The smallest int would need
    // 16 characters plus the terminator, one byte too many, so the result is empty and not cut
    // off.
    for (const IconCase& c : {IconCase{50, "c1203_002.gim"}, IconCase{55, "c0055.gim"}, IconCase{60, "c32767_999.gim"},
                              IconCase{777, "c0777.gim"}, IconCase{123456, "c123456.gim"}, IconCase{INT32_MIN, ""}}) {
        // The eight bytes behind the buffer are guards: a write past the icon name's size would
        // change their 0x5a.
        char out[CVillageCard::kIconNameSize + 8];
        std::memset(out, 0x5a, sizeof(out));
        card.FormatCompanionIcon(out, c.id);
        EXPECT_STREQ(out, c.name) << c.id;
        for (size_t i = CVillageCard::kIconNameSize; i < sizeof(out); ++i)
            ASSERT_EQ(out[i], 0x5a) << c.id;
    }
}

TEST_F(VillageCardTest, NamesAreReadWithinTheirFields)
{
    // Full 17- and 26-byte fields without terminators.
    const CVillageCard card = Written(Source("bytes 32 65 65 65 65 65 65 65 65 65 65 65 65 65 65 65 65 65\n"
                                             "companion_name 4 abcdefghijklmnopqrstuvwxyz\nbytes 906 90 90 90\n"));
    char name[CVillageCard::kNameSize];
    card.CopyPlayerName(name);
    EXPECT_EQ(std::string(name), std::string(16, 'A'));
    // No roster cat answers for 70 here: the Character row's name, none.
    EXPECT_EQ(card.GetCompanionName(70), nullptr);
    EXPECT_EQ(card.GetCompanionName(-1), nullptr);
    // Indexes outside their range answer what an empty place would: -1 for an id, 0 for an amount.
    EXPECT_EQ(card.GetCatId(5), -1);
    EXPECT_EQ(card.GetCatExperience(-1), 0);
    EXPECT_EQ(card.GetSlotResidents(11), 0);
    EXPECT_EQ(card.GetTopCatId(10, 0), -1);
    EXPECT_EQ(card.GetTopCatPoints(0, 3), 0);
}

class VillageCardAlbumTest : public VillageCardTest
{
protected:
    // The same n and download number give the same identity on each call, which is how the tests
    // name an entry again. Adding 1 keeps card 0 from having an all-zero id.
    static CVillageCard Numbered(int32_t n, int32_t download = 0)
    {
        char line[96];
        std::snprintf(line, sizeof(line), "id %032x\ntick 5\ndownload %d\nplayer P%d\nvillage V\n", n + 1,
                      static_cast<int>(download), static_cast<int>(n));
        return Written(line);
    }
    // The tests work on an album of their own, so entries are counted from an empty one and the
    // game's album is not touched.
    CVillageCardAlbum m_album;
};

TEST_F(VillageCardAlbumTest, AddingReplacesTheSameIdentityInPlace)
{
    CVillageCard* first = m_album.AddOrReplace(Numbered(0));
    ASSERT_EQ(first, m_album.CardAt(0));
    CVillageCard newer = Numbered(0);
    newer.PutS32(CVillageCard::kExchangeOffset, 6);
    // The returned pointer is the old entry's address: a replacement does not move the card, and
    // the new exchange count is visible through the pointer taken earlier.
    EXPECT_EQ(m_album.AddOrReplace(newer), first);
    EXPECT_EQ(first->GetExchangeCount(), 6);
    // Another download number is another entry, found by its number.
    EXPECT_EQ(m_album.AddOrReplace(Numbered(0, 3001)), m_album.CardAt(1));
    EXPECT_EQ(m_album.CountUsed(), 2);
    EXPECT_EQ(m_album.FindByDownloadNumber(3001), m_album.CardAt(1));
    // Entries 0 and 1 share the 16 id bytes and the tick, so this search must also compare the
    // download number that follows; matching the id alone would return entry 0.
    EXPECT_EQ(m_album.FindById(Numbered(0, 3001).IdBytes()), m_album.CardAt(1));
    EXPECT_EQ(m_album.FindById(Numbered(7).IdBytes()), nullptr);
    EXPECT_EQ(m_album.CardAt(100), nullptr);
    EXPECT_EQ(m_album.CardAt(-1), nullptr);
}

TEST_F(VillageCardAlbumTest, RemovingClosesTheGapAndAFullAlbumTakesNoNewCard)
{
    for (int32_t n = 0; n < 10; ++n)
        m_album.AddOrReplace(Numbered(n));
    // The cards behind the gap move down one place, which makes pointers into the album refer to
    // other cards. After removing 3, place 3 holds P4 and place 9 is cleared. Ten cards keep the
    // number to a single digit, so one name character identifies each.
    EXPECT_EQ(m_album.RemoveAt(3), 0);
    for (int32_t i = 0; i < 9; ++i)
        EXPECT_EQ(m_album.CardAt(i)->PlayerNameAt()[1], '0' + (i < 3 ? i : i + 1)) << i;
    for (int32_t i = 9; i < 100; ++i)
        ASSERT_FALSE(m_album.CardAt(i)->IsUsed()) << i;
    // This copy equals entry 0 in content but does not live in the album. Removal goes by the
    // card's address, so nothing is taken out and the count stays 9.
    const CVillageCard foreign = Numbered(0);
    m_album.Remove(&foreign);
    m_album.Remove(nullptr);
    EXPECT_EQ(m_album.CountUsed(), 9);

    // The loop runs on the count and not on n, so it stops with exactly one free place, the last.
    for (int32_t n = 10; m_album.CountUsed() < 99; ++n)
        m_album.AddOrReplace(Numbered(n));
    EXPECT_EQ(m_album.FindFree(), m_album.CardAt(99));
    m_album.AddOrReplace(Numbered(500));
    EXPECT_EQ(m_album.FindFree(), nullptr);
    std::vector<uint8_t> before(CVillageCardAlbum::kSaveSize);
    m_album.WriteSave(CVillageCardAlbum::SaveDest(before.data(), before.size()));
    // The refusal is checked on the saved bytes of the whole album: a new card must not push out
    // or alter a stored one.
    EXPECT_EQ(m_album.AddOrReplace(Numbered(501)), nullptr);
    std::vector<uint8_t> after(CVillageCardAlbum::kSaveSize);
    m_album.WriteSave(CVillageCardAlbum::SaveDest(after.data(), after.size()));
    EXPECT_EQ(before, after);
    // A known identity is still replaced in a full album.
    EXPECT_NE(m_album.AddOrReplace(Numbered(500)), nullptr);
}

TEST_F(VillageCardAlbumTest, TheSystemFormConvertsEveryCardAndTheOwnCard)
{
    std::vector<uint8_t> form(CVillageCardAlbum::kSystemSize, 0);
    const std::vector<uint8_t> old = WrittenOld("id 00000000000000000000000000000001\ntick 3\nplayer Sys\nvillage V\n");
    // Older cards take 440 bytes, so the last of the 100 starts at 43560 and the own card follows
    // at 44000. Filling just these two tests both ends of the loop.
    std::memcpy(form.data() + 440 * 99, old.data(), old.size());
    std::memcpy(form.data() + 44000, old.data(), old.size());
    std::memset(form.data() + 44440, 0xee, 8);
    // Converting keeps the fields that the older form lacks, so the album is cleared first, and
    // those fields then hold clear values.
    m_album.ClearAll();
    m_album.ReadSystem(CVillageCardAlbum::SystemSource(form.data(), form.size()));
    EXPECT_TRUE(m_album.CardAt(99)->IsUsed());
    EXPECT_FALSE(m_album.CardAt(0)->IsUsed());
    // Even an all-zero card goes through the conversion: it stays unused, but its third companion
    // entry has the key 60.
    EXPECT_EQ(m_album.CardAt(0)->GetCompanionField(2, 0), 60);
    EXPECT_EQ(m_album.GetOwnCard().IdBytes()[15], 1);
    EXPECT_EQ(m_album.GetOwnCard().GetCompanionField(4, 1), -1);
}

}  // namespace
