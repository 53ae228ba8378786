/*
 * Checks typed row accessors that read raw parameter bytes, and the free functions that pick, map
 * or scale values from such rows. Parameterised cases read a fixed byte pattern through an
 * accessor and compare the result with a value assembled here from the expected offset, width and
 * sign. The remaining tests build small rows or whole tables by hand to check fallbacks, id
 * narrowing, link following and random choice. Rows are views over byte vectors, so the vectors
 * must stay alive while a row is read. Row services, message bank and parameter manager are global
 * state, set up before lookups and torn down afterwards.
 */
#include "resource/BuiltInParamTables.h"
#include "resource/CharacterRow.h"
#include "resource/ChrAbnormalRow.h"
#include "resource/CookingRecipeRow.h"
#include "resource/CultureRow.h"
#include "resource/ExplosiveShopRow.h"
#include "resource/FacilityShopRow.h"
#include "resource/GalleryRow.h"
#include "resource/ItemShopRow.h"
#include "resource/JobRow.h"
#include "resource/MessageBank.h"
#include "resource/MewlinShopRow.h"
#include "resource/ParamRowHelpers.h"
#include "resource/ParamRowServices.h"
#include "resource/PigRaceDropItemRow.h"
#include "resource/PigRaceFoodRow.h"
#include "resource/QuestParamRow.h"
#include "resource/QuestRow.h"
#include "resource/TradeRow.h"

#include "ParamTestSupport.h"
#include "fmg/FmgWriter.h"
#include "foundation/util/RandomGenerator.h"
#include "save/ImportedCat.h"

#include <cstring>
#include <functional>
#include <set>
#include <string>

namespace {

using paramtest::ParamTest;

// Row bytes whose every field has its own value and many a top bit set, so a
// wrong offset, width or signedness reads something else.
constexpr uint32_t kPatternSize = 200;

// The Character row's link bytes (43 and 69) stay 0 so that its fields read
// the row itself.
uint8_t PatternByte(uint32_t i) { return (i == 43 || i == 69) ? 0 : static_cast<uint8_t>(i * 37 + 0x85); }

// Byte i is i * 37 + 0x85 cut to 8 bits, so the row starts 0x85, 0xAA, 0xCF, 0xF4, 0x19. As 37 is
// odd, no value repeats within 256 offsets except through the forced zeros. No two neighbouring
// bytes are both 0, so a 16-bit read inside the pattern cannot yield 0 by accident.
std::vector<uint8_t> PatternRow()
{
    std::vector<uint8_t> bytes(kPatternSize);
    for (uint32_t i = 0; i < kPatternSize; ++i)
        bytes[i] = PatternByte(i);
    return bytes;
}

enum class Field { U8, S8, U16, S16, S32 };

// Computes the expected value without touching the row classes, so an accessor is checked against
// independent arithmetic. At offset 0 a U8 is 133, an S8 is -123, a U16 is 43653 and an S16 is
// -21883.
int64_t PatternValue(Field field, uint32_t offset)
{
    uint32_t raw = 0;
    const uint32_t width = field == Field::U8 || field == Field::S8 ? 1 : field == Field::S32 ? 4 : 2;
    // The lowest offset supplies the lowest 8 bits, whatever the byte order of the host. For two
    // bytes at offset 0 this gives 0x85 | 0xAA << 8 = 0xAA85.
    for (uint32_t i = 0; i < width; ++i)
        raw |= static_cast<uint32_t>(PatternByte(offset + i)) << (8 * i);
    // The unsigned kinds return raw unchanged because its unused upper bits are already 0. The
    // signed kinds cast to their own width first, so that the top bit of the field is what gets
    // extended into the 64-bit result.
    switch (field) {
    case Field::U8:
    case Field::U16:
        return raw;
    case Field::S8:
        return static_cast<int8_t>(raw);
    case Field::S16:
        return static_cast<int16_t>(raw);
    case Field::S32:
        return static_cast<int32_t>(raw);
    }
    return 0;
}

// The value travels as int64_t, which holds both the full U16 and the full S32 range. An accessor
// with the wrong signedness therefore shows up as a different number instead of being converted
// into a match.
struct FieldCase
{
    const char* name;
    std::function<int64_t(const CParamRowView&)> read;
    Field field;
    uint32_t offset;
};

// Shared by the five suites instantiated below; a new accessor needs just one more case in the
// suite of its row.
class RowFieldTest : public ::testing::TestWithParam<FieldCase>
{};

TEST_P(RowFieldTest, ReadsItsOffsetWidthAndSign)
{
    const std::vector<uint8_t> bytes = PatternRow();
    // The view holds a pointer into bytes, so the vector has to be a named local that outlives the
    // read.
    const CParamRowView row{bytes.data(), kPatternSize};
    EXPECT_EQ(GetParam().read(row), PatternValue(GetParam().field, GetParam().offset));
}

// Builds the test name from the case name. GoogleTest wants unique names made of letters, digits
// and underscores, while the names from FIELD contain brackets and dots.
std::string CaseName(const ::testing::TestParamInfo<FieldCase>& info)
{
    std::string name;
    // Underscores are dropped as well, so CCultureRow_GetEntry(0).GetId(2) becomes
    // CCultureRowGetEntry0GetId2. Dropping the minus sign could make the names for arguments 1 and
    // -1 equal, which the index added at the end keeps apart.
    for (const char* c = info.param.name; *c != '\0'; ++c) {
        if ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9'))
            name += *c;
    }
    return name + "_" + std::to_string(info.index);
}

// For rows that take an id and a view; the id is 0 because these cases read bytes and not the id.
// The accessor text becomes the case name, and the field argument is a bare enumerator such as
// S16. The lambda captures nothing, so each case builds a fresh row over the view it is handed.
#define FIELD(cls, accessor, field, offset)                                                                            \
    FieldCase                                                                                                          \
    {                                                                                                                  \
#cls "_" #accessor, [](const CParamRowView& r) -> int64_t { return cls(0, r).accessor; }, Field::field, offset \
    }
// For rows built from a view alone and for free functions. The expression must call the view r,
// the parameter name of the lambda, and the name is given by hand.
#define ROWFIELD(expr, name, field, offset)                                                                            \
    FieldCase                                                                                                          \
    {                                                                                                                  \
        name, [](const CParamRowView& r) -> int64_t { return expr; }, Field::field, offset                             \
    }

// Entries start at offset 6 and are 12 bytes apart, with three 16-bit ids at the front of each.
// GetEntry(1).GetId(1) is thus at 6 + 12 + 2 = 20, and entry 2 ends at 42, where GetValue42
// begins.
INSTANTIATE_TEST_SUITE_P(Culture, RowFieldTest,
                         ::testing::Values(FIELD(CCultureRow, GetNameId(), S16, 0),
                                           FIELD(CCultureRow, GetValue2(), S16, 2),
                                           FIELD(CCultureRow, GetByte4(), U8, 4), FIELD(CCultureRow, GetByte5(), U8, 5),
                                           FIELD(CCultureRow, GetValue42(), S16, 42),
                                           FIELD(CCultureRow, GetEntry(0).GetId(0), S16, 6),
                                           FIELD(CCultureRow, GetEntry(0).GetId(2), S16, 10),
                                           FIELD(CCultureRow, GetEntry(1).GetId(1), S16, 20),
                                           FIELD(CCultureRow, GetEntry(2).GetValue6(), S16, 36),
                                           FIELD(CCultureRow, GetEntry(2).GetValue8(), S16, 38),
                                           FIELD(CCultureRow, GetEntry(1).GetByte10(), U8, 28)),
                         CaseName);

// The highest slot index is tested because it exposes a wrong stride: explosive slot ids are 4
// bytes apart, so slot 4 is at 4 + 16 = 20, while Mewlin slot ids are 2 bytes apart, so slot 4 is
// at 2 + 8 = 10. GetSignedByte20(-255) must read offset 21 like index 1, because the index counts
// by its low 8 bits: -255 is 0xFFFFFF01.
INSTANTIATE_TEST_SUITE_P(
    Shops, RowFieldTest,
    ::testing::Values(
        FIELD(CExplosiveShopRow, GetValue0(), S32, 0), FIELD(CExplosiveShopRow, GetByte29(), U8, 29),
        FIELD(CExplosiveShopRow, GetSlotId(0), S32, 4), FIELD(CExplosiveShopRow, GetSlotId(4), S32, 20),
        FIELD(CExplosiveShopRow, GetSlotByte(4), U8, 28), FIELD(CFacilityShopRow, GetNameId(), S32, 0),
        FIELD(CFacilityShopRow, GetTextId4(), S32, 4), FIELD(CFacilityShopRow, GetValue8(), S32, 8),
        FIELD(CFacilityShopRow, GetByte12(), U8, 12), FIELD(CFacilityShopRow, GetByte15(), U8, 15),
        FIELD(CFacilityShopRow, GetValue16(), S32, 16), FIELD(CFacilityShopRow, GetSignedByte20(1), S8, 21),
        FIELD(CFacilityShopRow, GetByte22(1), U8, 23), FIELD(CFacilityShopRow, GetSignedByte20(-255), S8, 21),
        FIELD(CFacilityShopRow, GetSignedByte24(), S8, 24), FIELD(CFacilityShopRow, GetTextId28(), S32, 28),
        FIELD(CFacilityShopRow, GetValue32(), S16, 32), FIELD(CMewlinShopRow, GetValue0(), S16, 0),
        FIELD(CMewlinShopRow, GetSlotId(4), S16, 10), FIELD(CMewlinShopRow, GetSlotByte(0), U8, 12),
        FIELD(CMewlinShopRow, GetByte17(), U8, 17), FIELD(CMewlinShopRow, GetValue20(), S32, 20),
        FIELD(CMewlinShopRow, GetValue24(), S16, 24), FIELD(CMewlinShopRow, GetValue26(), S16, 26),
        FIELD(CMewlinShopRow, GetValue44(), S16, 44), FIELD(CItemShopRow, GetValue0(), S32, 0),
        FIELD(CItemShopRow, GetValue4(), S32, 4), FIELD(CItemShopRow, GetByte8(), U8, 8)),
    CaseName);

// Five 16-bit ingredient ids come first, then five count bytes from offset 10, so count 4 is at 14
// and the next field at 15.
INSTANTIATE_TEST_SUITE_P(
    Recipe, RowFieldTest,
    ::testing::Values(FIELD(CCookingRecipeRow, GetIngredientId(0), S16, 0),
                      FIELD(CCookingRecipeRow, GetIngredientId(4), S16, 8),
                      FIELD(CCookingRecipeRow, GetIngredientCountByte(4), U8, 14),
                      FIELD(CCookingRecipeRow, GetByte15(), U8, 15), FIELD(CCookingRecipeRow, GetNameId(), S32, 16),
                      FIELD(CCookingRecipeRow, GetDescriptionId(), S32, 20),
                      FIELD(CCookingRecipeRow, GetValue24(), S32, 24), FIELD(CCookingRecipeRow, GetValue28(), S16, 28),
                      FIELD(CCookingRecipeRow, GetByte30(), U8, 30), FIELD(CCookingRecipeRow, GetByte31(), U8, 31),
                      FIELD(CCookingRecipeRow, GetValue32(), S32, 32), FIELD(CCookingRecipeRow, GetValue36(), S32, 36)),
    CaseName);

// Stat indexes do not follow the order of the columns: index 3 reads offset 86 and index 5 reads
// 84. These expectations pin the mapping, so an attempt to compute the offset from the index would
// fail here. The cases need no row services because both link bytes of the pattern are 0.
INSTANTIATE_TEST_SUITE_P(Character, RowFieldTest,
                         ::testing::Values(ROWFIELD(CCharacterRow(r).GetStat(0), "Stat0", S16, 92),
                                           ROWFIELD(CCharacterRow(r).GetStat(2), "Stat2", S16, 96),
                                           ROWFIELD(CCharacterRow(r).GetStat(3), "Stat3", S16, 86),
                                           ROWFIELD(CCharacterRow(r).GetStat(5), "Stat5", S16, 84),
                                           ROWFIELD(CCharacterRow(r).GetStat(6), "Stat6", S16, 90),
                                           ROWFIELD(CCharacterRow(r).GetStat(10), "Stat10", S16, 100),
                                           ROWFIELD(CCharacterRow(r).GetStat(13), "Stat13", S16, 88),
                                           ROWFIELD(CCharacterRow(r).GetStat(14), "Stat14", S16, 74),
                                           ROWFIELD(CCharacterRow(r).GetPairValue(0), "Pair0", S32, 152),
                                           ROWFIELD(CCharacterRow(r).GetPairValue(1), "Pair1", S32, 156),
                                           ROWFIELD(CCharacterRow(r).GetSubModelId(), "SubModel", S16, 28),
                                           ROWFIELD(CCharacterRow(r).GetModelId(), "Model", S16, 30),
                                           ROWFIELD(CCharacterRow(r).GetValue32(), "Value32", S16, 32),
                                           ROWFIELD(CCharacterRow(r).GetByte24(), "Byte24", U8, 24),
                                           ROWFIELD(CCharacterRow(r).GetByte41(), "Byte41", S8, 41),
                                           ROWFIELD(CCharacterRow(r).GetByte42(), "Byte42", S8, 42)),
                         CaseName);

// The by-type getters go through a mapping, so neighbouring types need not be neighbouring
// columns: quest type 9 reads offset 6 and type 17 reads 4. The indexed helpers are plain arrays,
// with GameRuleValue52 at 52 + 2 * 3 = 58 and FarmEstablishmentValue78 at 78 + 2 * 2 = 82.
INSTANTIATE_TEST_SUITE_P(CallerRows, RowFieldTest,
                         ::testing::Values(ROWFIELD(CChrAbnormalRow(r).GetValueByType(0), "Abnormal0", U16, 108),
                                           ROWFIELD(CChrAbnormalRow(r).GetValueByType(2), "Abnormal2", U16, 112),
                                           ROWFIELD(CChrAbnormalRow(r).GetValueByType(8), "Abnormal8", U16, 114),
                                           ROWFIELD(CChrAbnormalRow(r).GetValueByType(11), "Abnormal11", U16, 116),
                                           ROWFIELD(CChrAbnormalRow(r).GetValueByType(12), "Abnormal12", U16, 118),
                                           ROWFIELD(CChrAbnormalRow(r).GetValueByType(18), "Abnormal18", U16, 120),
                                           ROWFIELD(CChrAbnormalRow(r).GetColumn(3), "AbnormalColumn3", U16, 18),
                                           ROWFIELD(CQuestParamRow(r).GetValueByType(1), "Quest1", S16, 2),
                                           ROWFIELD(CQuestParamRow(r).GetValueByType(9), "Quest9", S16, 6),
                                           ROWFIELD(CQuestParamRow(r).GetValueByType(17), "Quest17", S16, 4),
                                           ROWFIELD(CQuestParamRow(r).GetValueByType(18), "Quest18", S16, 12),
                                           ROWFIELD(GameRuleByte32(r, 3), "GameRule32", U8, 35),
                                           ROWFIELD(GameRuleByte42(r, 2), "GameRule42", U8, 44),
                                           ROWFIELD(GameRuleValue52(r, 3), "GameRule52", U16, 58),
                                           ROWFIELD(FarmEstablishmentValue78(r, 2), "Farm78", U16, 82),
                                           ROWFIELD(CPigRaceFoodRow(r).GetFood(), "Food", S32, 0),
                                           ROWFIELD(CPigRaceFoodRow(r).GetByte4(), "FoodByte4", U8, 4)),
                         CaseName);

TEST(ParamRowsTest, ValuesWithoutColumnOrRowAreTheirFallbacks)
{
    const std::vector<uint8_t> bytes = PatternRow();
    const CParamRowView row{bytes.data(), kPatternSize};
    // These types have no value in the row and must give 0. The pattern holds no 16-bit zero, so a
    // 0 here shows that nothing was read.
    for (int32_t type : {3, 4, 5, 6, 10, 13, 14, 15, 16, 17, 19, -1})
        EXPECT_EQ(CChrAbnormalRow(row).GetValueByType(type), 0) << type;
    for (int32_t type : {3, 10, 13, 16, 19})
        EXPECT_EQ(CQuestParamRow(row).GetValueByType(type), 0) << type;
    // Several types may share a column: 7, 8 and 9 give column 3, and 2 and 17 give column 2. This
    // mapping is separate from GetValueByType: type 13 has column 6 here but gives value 0 above,
    // so a change to one must not be copied blindly to the other.
    const int expectedColumns[19] = {0, 1, 2, -1, -1, -1, -1, 3, 3, 3, -1, 4, 5, 6, 7, -1, 8, 2, 9};
    for (int32_t type = 0; type < 19; ++type)
        EXPECT_EQ(ChrAbnormalColumnOfType(type), expectedColumns[type]);
    EXPECT_EQ(ChrAbnormalColumnOfType(19), -1);

    // Ids and bytes fall back differently: an id out of range is -1, while a byte is 0. Both ends
    // of the range are tried, since a negative index would otherwise read in front of the slots.
    CExplosiveShopRow shop(0, row);
    EXPECT_EQ(shop.GetSlotCount(), 5);
    EXPECT_EQ(shop.GetSlotId(5), -1);
    EXPECT_EQ(shop.GetSlotId(-1), -1);
    EXPECT_EQ(shop.GetSlotByte(-1), 0);
    EXPECT_EQ(shop.GetSlotByte(5), 0);
    CMewlinShopRow mewlin(0, row);
    EXPECT_EQ(mewlin.GetSlotId(5), -1);
    EXPECT_EQ(mewlin.GetSlotByte(5), 0);
    CCookingRecipeRow recipe(0, row);
    EXPECT_EQ(recipe.GetIngredientId(5), -1);
    EXPECT_EQ(recipe.GetIngredientCountByte(-1), 0);
    CCultureRow culture(0, row);
    EXPECT_FALSE(culture.GetEntry(3).IsValid());
    EXPECT_FALSE(culture.GetEntry(-1).IsValid());
    EXPECT_EQ(culture.GetEntry(0).GetId(3), -1);

    // A view without a row must yield neutral results: factor 1 leaves a product unchanged, and
    // offset 0 leaves a pitch unchanged. The text id is a plain 0 here, without the 10000 that is
    // added for a real row.
    const CParamRowView none;
    EXPECT_EQ(CPigRaceFoodRow(none).GetFood(), 0);
    EXPECT_EQ(CPigRaceFoodRow(none).GetTextId(), 0);
    EXPECT_EQ(CPigRaceFoodRow(none).GetFloat8(), 0.0f);
    EXPECT_EQ(PigRaceAiFactor(none, 32), 1.0f);
    EXPECT_EQ(SeRowPickPitchOffset(none, GetRandomGenerator(kRandomGame)), 0);
    EXPECT_EQ(CPigRaceDropItemRow(none).PickDropItem(), -1);

    std::vector<uint8_t> food =
        CParamRowBuilder().S32(0, 7).U8(4, 3).F32(8, 1.5f).F32(12, -2.0f).F32(16, 0.25f).Bytes();
    CPigRaceFoodRow foodRow({food.data(), static_cast<uint32_t>(food.size())});
    // The text id is the food value plus 10000, so 7 gives 10007.
    EXPECT_EQ(foodRow.GetTextId(), 10007);
    EXPECT_EQ(foodRow.GetFloat8(), 1.5f);
    EXPECT_EQ(foodRow.GetFloat12(), -2.0f);
    EXPECT_EQ(foodRow.GetFloat16(), 0.25f);
    std::vector<uint8_t> ai = CParamRowBuilder(40).U8(32, 20).U8(37, 150).Bytes();
    EXPECT_FLOAT_EQ(PigRaceAiFactor({ai.data(), 40}, 32), 1.6f);
    EXPECT_FLOAT_EQ(PigRaceAiFactor({ai.data(), 40}, 33), 2.0f);
    EXPECT_FLOAT_EQ(PigRaceAiFactor({ai.data(), 40}, 37), -1.0f);
}

TEST(ParamRowsTest, RecipeCategoriesMapBytes5To14)
{
    // Indexed by the byte at offset 15. The array spells out each result because the order is
    // irregular: 5 gives 5, but 6 gives 3 and 7 gives 13.
    const int expected[16] = {-1, -1, -1, -1, -1, 5, 3, 13, 6, 0, 1, 2, 4, 10, 14, -1};
    for (int value = 0; value < 16; ++value) {
        std::vector<uint8_t> bytes = CParamRowBuilder(40).U8(15, static_cast<uint8_t>(value)).Bytes();
        EXPECT_EQ(CCookingRecipeRow(0, {bytes.data(), 40}).GetCategory(), expected[value]) << value;
    }
    // 200 has its top bit set, so it covers a byte far above the table that would be negative if
    // read as signed.
    std::vector<uint8_t> bytes = CParamRowBuilder(40).U8(15, 200).Bytes();
    EXPECT_EQ(CCookingRecipeRow(0, {bytes.data(), 40}).GetCategory(), -1);
}

TEST(ParamRowsTest, ImportedKindsByPositionInTheGroupOfFive)
{
    // Links count from 1, so (link - 1) % 5 is the position in the group, and positions 0 and 1
    // are kind A. Link 7 gives 6 % 5 = 1 and is A; link 8 gives 2 and is B. Link 0 means no import
    // and is neither kind.
    for (int link = 0; link <= 20; ++link) {
        std::vector<uint8_t> bytes = CParamRowBuilder(160).U8(69, static_cast<uint8_t>(link)).Bytes();
        const CCharacterRow row({bytes.data(), 160});
        const bool kindA =
            link == 1 || link == 2 || link == 6 || link == 7 || link == 11 || link == 12 || link == 16 || link == 17;
        EXPECT_EQ(row.IsImportedKindA(), kindA) << link;
        EXPECT_EQ(row.IsImportedKindB(), link > 0 && !kindA) << link;
    }
}

// Imported cats and visited villages for the Character rows.
class TestRowServices : public CParamRowServices
{
public:
    // Its values differ from those that Row() writes (638 against 320, 9 against 5), so a test can
    // tell whether the card or the row answered.
    class Card : public CGuestCardInfo
    {
    public:
        const char* GetPlayerName() const override { return "Guest"; }
        int16_t GetValue638() const override { return 638; }
        uint8_t GetVoiceType() const override { return 9; }
    };

    // Indexes count from 0 while the links in a row count from 1. The overrides below do no range
    // check, so the row classes have to reject a link outside 1..3 before they ask for a guest
    // slot.
    CImportedCat cats[20];
    Card card;
    bool hasCard[3] = {};
    CParamRowView rows[3];
    int16_t variant = 1;

    // Returns a cat even when it holds nothing, so the caller has to judge by the validity of the
    // cat and not by the pointer.
    const CImportedCat* GetImportedCat(int32_t index) const override { return &cats[index]; }
    const CGuestCardInfo* GetGuestCard(int32_t slot) const override { return hasCard[slot] ? &card : nullptr; }
    const CParamRowView* GetGuestRow(int32_t slot) const override
    {
        // Cards and rows are set independently, so a test can provide a guest row without a card,
        // as the chain test does.
        return rows[slot].IsValid() ? &rows[slot] : nullptr;
    }
    int16_t AddPlayerModelVariant(int16_t id) const override { return static_cast<int16_t>(id + variant); }
};

class CharacterRowTest : public ::testing::Test
{
protected:
    // The services are reached through a global pointer to a member of this fixture. TearDown
    // clears it before the fixture is destroyed, so no later test can follow a dangling pointer.
    void SetUp() override { SetParamRowServices(&m_services); }
    void TearDown() override { SetParamRowServices(nullptr); }

    // Builds a Character row with the imported link in byte 69 and the guest link in byte 43; 0 in
    // either means no link. The two model ids are parameters so that each row of a chain can be
    // told apart.
    static std::vector<uint8_t> Row(int imported, int guest, int16_t subModel, int16_t model)
    {
        return CParamRowBuilder(160)
            .U8(0, 1)
            .S16(2, 77)
            .U8(24, 5)
            .S16(28, subModel)
            .S16(30, model)
            .S16(32, 320)
            .S8(41, -41)
            .S8(42, 42)
            .S8(43, static_cast<int8_t>(guest))
            .U8(69, static_cast<uint8_t>(imported))
            .S16(92, 920)
            .Bytes();
    }
    // The view does not own the bytes. Pass a named vector, because a view over a temporary such
    // as View(Row(...)) would dangle after the statement.
    static CParamRowView View(const std::vector<uint8_t>& bytes)
    {
        return {bytes.data(), static_cast<uint32_t>(bytes.size())};
    }

    TestRowServices m_services;
};

TEST_F(CharacterRowTest, PlainRowsReadTheirOwnFields)
{
    const std::vector<uint8_t> bytes = Row(0, 0, 28, 30);
    const CCharacterRow row(View(bytes));
    EXPECT_EQ(row.GetStat(0), 920);
    EXPECT_EQ(row.GetStat(12), 0);
    EXPECT_EQ(row.GetStat(7), -1);
    EXPECT_EQ(row.GetStat(-1), -1);
    EXPECT_EQ(row.GetPairValue(2), -1);
    // Kind 2 is the answer without a resolved link; the tests below get 1 once the cat or the
    // guest card is there.
    EXPECT_EQ(row.GetKindIfImported(), 2);
    EXPECT_EQ(row.GetKindIfGuestLinked(), 2);
    EXPECT_EQ(row.GetImportedCat(), nullptr);
    EXPECT_EQ(row.GetImportedNameId(), -1);
    EXPECT_EQ(row.GetImportedName(), nullptr);
    EXPECT_EQ(row.GetImportedTalkId(), 0);
    EXPECT_EQ(row.GetGuestName(), nullptr);
    EXPECT_EQ(row.GetSubModelId(), 28);
    EXPECT_EQ(row.GetModelId(), 30);
    EXPECT_EQ(row.GetValue32(), 320);
    EXPECT_EQ(row.GetByte24(), 5);
    EXPECT_EQ(row.GetByte41(), -41);
    // Without message bank the name text is absent.
    EXPECT_EQ(row.GetName(), nullptr);
}

TEST_F(CharacterRowTest, ImportedLinksReadTheImportedCat)
{
    const std::vector<uint8_t> bytes = Row(7, 0, 28, 30);
    const CCharacterRow row(View(bytes));
    // Link 7 names cat 6, which holds nothing yet.
    EXPECT_EQ(row.GetImportedCat(), nullptr);
    // A link to an empty cat does not fall back to the row: the row has 920 in this column, yet
    // the result is -1. Guest links to an empty slot behave the other way and use the row's own
    // fields.
    EXPECT_EQ(row.GetStat(0), -1);
    EXPECT_EQ(row.GetKindIfImported(), 2);

    // The cat is filled after the row object was made, and the same object then gives the new
    // results. The link is therefore resolved at each call, which a cache inside the row would
    // break.
    CImportedCat& cat = m_services.cats[6];
    cat.SetName("Tama");
    cat.SetValue(CImportedCat::kValueNameId, 0x12345);
    cat.SetValue(CImportedCat::kValueTalkId, 0x10001);
    cat.SetValue(CImportedCat::kValueSubModelId, 4001);
    cat.SetValue(CImportedCat::kValueModelId, 5001);
    cat.SetValue(CImportedCat::kValueModelNumber, 46);
    cat.SetStat(0, 33);
    ASSERT_TRUE(cat.IsValid());
    EXPECT_EQ(row.GetImportedCat(), &cat);
    EXPECT_EQ(row.GetKindIfImported(), 1);
    EXPECT_EQ(row.GetStat(0), 33);
    EXPECT_STREQ(row.GetName(), "Tama");
    // Name id, talk id and sub-model are cut to int16.
    EXPECT_EQ(row.GetImportedNameId(), 0x2345);
    EXPECT_EQ(row.GetImportedTalkId(), 1);
    EXPECT_EQ(row.GetImportedSubModelId(), 4001);
    EXPECT_EQ(row.GetImportedModelId(), 5001);
    EXPECT_EQ(row.GetImportedModelNumber(), 46);
}

TEST_F(CharacterRowTest, GuestLinksReadTheVisitedVillage)
{
    const std::vector<uint8_t> guestBytes = Row(0, 0, 128, 130);
    const std::vector<uint8_t> bytes = Row(0, 2, 28, 30);
    const CCharacterRow row(View(bytes));
    // An empty slot: the row's own fields.
    EXPECT_EQ(row.GetModelId(), 30);
    EXPECT_EQ(row.GetName(), nullptr);

    // Link 2 means slot 1. The name, Value32 and Byte24 come from the card, while the model ids
    // come from the guest row. The sub-model also passes through the variant hook, giving 128 + 1
    // = 129; the model id stays 130.
    m_services.hasCard[1] = true;
    m_services.rows[1] = View(guestBytes);
    EXPECT_STREQ(row.GetName(), "Guest");
    EXPECT_EQ(row.GetKindIfGuestLinked(), 1);
    EXPECT_EQ(row.GetValue32(), 638);
    EXPECT_EQ(row.GetByte24(), 9);
    EXPECT_EQ(row.GetModelId(), 130);
    EXPECT_EQ(row.GetSubModelId(), 129);
    EXPECT_EQ(row.GetByte41(), -41);

    // Links outside 1..3 have no slot.
    const std::vector<uint8_t> outside = Row(0, 4, 28, 30);
    EXPECT_EQ(CCharacterRow(View(outside)).GetGuestCard(), nullptr);
    EXPECT_EQ(CCharacterRow(View(outside)).GetModelId(), 30);
}

TEST_F(CharacterRowTest, GuestChainsFollowLinksAndStopOnLoops)
{
    // Slot 0's row links to slot 1, whose row is imported.
    CImportedCat& cat = m_services.cats[0];
    cat.SetValue(CImportedCat::kValueModelId, 9000);
    cat.SetValue(CImportedCat::kValueSubModelId, 8000);
    ASSERT_TRUE(cat.IsValid());
    const std::vector<uint8_t> importedGuest = Row(1, 0, 500, 501);
    const std::vector<uint8_t> linkingGuest = Row(0, 2, 400, 401);
    m_services.rows[0] = View(linkingGuest);
    m_services.rows[1] = View(importedGuest);
    const std::vector<uint8_t> bytes = Row(0, 1, 28, 30);
    const CCharacterRow row(View(bytes));
    // The path is this row, slot 0, slot 1, then cat 0 through import link 1. The model id of the
    // cat arrives unchanged.
    EXPECT_EQ(row.GetModelId(), 9000);
    // The variant is added at each guest level: 8000 + 1 + 1.
    EXPECT_EQ(row.GetSubModelId(), 8002);

    // A row that names its own slot: the walk ends at the depth limit.
    const std::vector<uint8_t> looping = Row(0, 3, 600, 601);
    m_services.rows[2] = View(looping);
    const CCharacterRow loop(View(looping));
    // At the limit the walk returns the fields of the row it has reached, here 601. One variant is
    // added for each level, so the sub-model result also reveals how many levels were walked.
    EXPECT_EQ(loop.GetModelId(), 601);
    EXPECT_EQ(loop.GetByte42(), 42);
    EXPECT_EQ(loop.GetSubModelId(), 600 + CCharacterRow::kMaxGuestDepth);
}

TEST_F(ParamTest, LookupsTakeTheIdAsTheirHandleSays)
{
    CParamWriter culture;
    culture.AddRow(5, CParamRowBuilder(44).S16(0, 55).Bytes());
    // This id is the sign-extended form of 0x8001. The row is present on purpose, so the failed
    // culture lookup below must come from the check for negative ids and not from a missing row.
    culture.AddRow(0xFFFF8001u, CParamRowBuilder(44).S16(0, 81).Bytes());
    std::vector<uint8_t> cultureImage = culture.Build();
    ASSERT_TRUE(Params().AttachTable(GameHeap(), CCultureRow::kTableKey, cultureImage.data(),
                                     static_cast<uint32_t>(cultureImage.size())));
    // The culture id is cut to int16 before the lookup, so 0x10005 finds row 5.
    EXPECT_EQ(CCultureRow(5).GetNameId(), 55);
    EXPECT_EQ(CCultureRow(0x10005).GetNameId(), 55);
    // Negative as int16: no lookup at all.
    EXPECT_FALSE(CCultureRow(0x8001).IsValid());
    EXPECT_EQ(CCultureRow(0x8001).GetId(), -32767);

    CParamWriter facility;
    facility.AddRow(0xFFFF8001u, CParamRowBuilder(34).S32(0, 17).Bytes());
    std::vector<uint8_t> facilityImage = facility.Build();
    ASSERT_TRUE(Params().AttachTable(GameHeap(), CFacilityShopRow::kTableKey, facilityImage.data(),
                                     static_cast<uint32_t>(facilityImage.size())));
    // In contrast to the culture row, a facility id is sign-extended and then looked up even when
    // negative, so 0x8001 finds row 0xFFFF8001.
    EXPECT_EQ(CFacilityShopRow(0x8001).GetNameId(), 17);
    EXPECT_FALSE(CExplosiveShopRow(-1).IsValid());
    EXPECT_FALSE(CGalleryRow(-1).IsValid());

    CParamWriter recipe;
    recipe.AddRow(0x10002, CParamRowBuilder(40).S16(0, 3).Bytes());
    std::vector<uint8_t> recipeImage = recipe.Build();
    ASSERT_TRUE(Params().AttachTable(GameHeap(), CCookingRecipeRow::kTableKey, recipeImage.data(),
                                     static_cast<uint32_t>(recipeImage.size())));
    // The lookup uses all 32 bits, but the stored id is cut to int16, so GetId() gives 2. Building
    // another row from that result would miss, as the last check of this block shows.
    CCookingRecipeRow fullId(0x10002);
    EXPECT_TRUE(fullId.IsValid());
    EXPECT_EQ(fullId.GetId(), 2);
    EXPECT_FALSE(CCookingRecipeRow(2).IsValid());

    CParamWriter quests = paramtest::TableOfIds({300, 100, 200});
    std::vector<uint8_t> questImage = quests.Build();
    ASSERT_TRUE(Params().AttachTable(GameHeap(), CQuestRow::kTableKey, questImage.data(),
                                     static_cast<uint32_t>(questImage.size())));
    EXPECT_TRUE(CQuestRow(200).IsValid());
    // Positions follow ascending ids and not the order in which the rows were given: 300, 100, 200
    // is read back with 100 first and 300 last.
    EXPECT_EQ(CQuestRow::GetIdAt(0), 100u);
    EXPECT_EQ(CQuestRow::GetIdAt(2), 300u);

    CParamWriter jobs;
    jobs.AddRow(1, CParamRowBuilder(126).S16(10, 11).S16(124, 12).Bytes());
    jobs.AddRow(2, CParamRowBuilder(126).S16(10, -5).S16(124, 22).Bytes());
    std::vector<uint8_t> jobImage = jobs.Build();
    // Without a job table no key matches, so this check must come before the table is attached.
    EXPECT_FALSE(IsJobKey(22));
    ASSERT_TRUE(
        Params().AttachTable(GameHeap(), CJobRow::kTableKey, jobImage.data(), static_cast<uint32_t>(jobImage.size())));
    // A key matches if any row has it in the 16-bit column at offset 10 or at offset 124. Both
    // columns of both rows are covered, including a negative key.
    for (int32_t key : {11, 12, -5, 22})
        EXPECT_TRUE(IsJobKey(key)) << key;
    // 10 and 124 are the column offsets themselves and 0 is the content of unset bytes; none of
    // them is a stored key.
    for (int32_t key : {0, 10, 124})
        EXPECT_FALSE(IsJobKey(key)) << key;
    EXPECT_TRUE(CJobRow(2u).IsValid());
    EXPECT_FALSE(CJobRow().IsValid());
    // The images are locals of this test and are still alive here, so the manager goes away before
    // the bytes it was attached to.
    CParamManager::Destroy();
}

TEST_F(ParamTest, NamesComeFromTheirMessageSlots)
{
    CMessageBank::Create();
    ASSERT_NE(GetMessageBank(), nullptr);
    std::vector<uint8_t> names;
    std::string error;
    ASSERT_TRUE(fmg::WriteMessages({{77, "Mike"}}, &names, &error)) << error;
    std::vector<uint8_t> cultures;
    ASSERT_TRUE(fmg::WriteMessages({{12, "Fishing"}}, &cultures, &error)) << error;
    std::vector<uint8_t> general;
    ASSERT_TRUE(fmg::WriteMessages({{900, "Omelette"}, {901, "Eggs"}, {902, "Shop"}}, &general, &error)) << error;
    // The slot number decides which getter sees the texts: 100 serves the Character name, 8 the
    // culture name, and 0 the recipe and facility texts. A row that asked the wrong slot would not
    // find its id there, since the three sets share no id.
    ASSERT_TRUE(GetMessageBank()->Attach(GameHeap(), 100, names.data(), static_cast<uint32_t>(names.size())));
    ASSERT_TRUE(GetMessageBank()->Attach(GameHeap(), 8, cultures.data(), static_cast<uint32_t>(cultures.size())));
    ASSERT_TRUE(GetMessageBank()->Attach(GameHeap(), 0, general.data(), static_cast<uint32_t>(general.size())));

    std::vector<uint8_t> character = CParamRowBuilder(160).S16(2, 77).Bytes();
    EXPECT_STREQ(CCharacterRow({character.data(), 160}).GetName(), "Mike");
    std::vector<uint8_t> culture = CParamRowBuilder(44).S16(0, 12).Bytes();
    EXPECT_STREQ(CCultureRow(0, {culture.data(), 44}).GetName(), "Fishing");
    std::vector<uint8_t> recipe = CParamRowBuilder(40).S32(16, 900).S32(20, 901).Bytes();
    EXPECT_STREQ(CCookingRecipeRow(0, {recipe.data(), 40}).GetName(), "Omelette");
    EXPECT_STREQ(CCookingRecipeRow(0, {recipe.data(), 40}).GetDescription(), "Eggs");
    std::vector<uint8_t> facility = CParamRowBuilder(34).S32(0, 902).S32(4, 1).Bytes();
    EXPECT_STREQ(CFacilityShopRow(0, {facility.data(), 34}).GetName(), "Shop");
    // Id 1 is not in slot 0, and an unknown id gives a null pointer and not an empty string.
    EXPECT_EQ(CFacilityShopRow(0, {facility.data(), 34}).GetText4(), nullptr);
    // The bank is global, and PlainRowsReadTheirOwnFields relies on there being none.
    CMessageBank::Destroy();
}

// A generator whose first draw, taken mod span, is the wanted value.
CRandomGenerator GeneratorDrawing(uint32_t wanted, uint32_t span)
{
    // wanted must be below span, because a remainder can never reach span and the search would not
    // end. The probe has already spent its first draw, so a fresh generator with the same seed is
    // returned.
    for (uint32_t seed = 1;; ++seed) {
        CRandomGenerator probe(seed);
        if (probe.Next() % span == wanted)
            return CRandomGenerator(seed);
    }
}

TEST(ParamRowsTest, DropItemWalksTheWeightsAsGiven)
{
    // Ids 10, 20, 30, 40 with weights 0, 3, 0, 1: the sum is 4, r is in 0..4.
    std::vector<uint8_t> bytes(48, 0);
    CParamRowBuilder builder(48);
    builder.S16(0, 10).S16(2, 20).S16(4, 30).S16(6, 40).U8(33, 3).U8(35, 1);
    for (int i = 4; i < 16; ++i)
        builder.S16(static_cast<size_t>(2 * i), -1);
    const std::vector<uint8_t> row = builder.Bytes();
    const CPigRaceDropItemRow drop({row.data(), 48});
    // The sum itself is a possible draw, and the walk stops as soon as the running total reaches
    // r. Draws 0 to 3 stop at item 20 with total 3, and 4 goes on to item 40 with total 4. Item 10
    // has weight 0 and is not picked even for r = 0.
    const int expected[5] = {20, 20, 20, 20, 40};
    for (uint32_t r = 0; r <= 4; ++r) {
        CRandomGenerator source = GeneratorDrawing(r, 5);
        EXPECT_EQ(drop.PickDropItem(source), expected[r]) << r;
    }

    // Weights that are negative as signed bytes count in the sum only; ids of
    // -1 are skipped; r above every reachable total gives -1.
    CParamRowBuilder odd(48);
    odd.S16(0, -1).S16(2, 50).S16(4, 60).U8(32, 5).U8(33, 0x90).U8(34, 2);
    const std::vector<uint8_t> oddRow = odd.Bytes();
    const CPigRaceDropItemRow oddDrop({oddRow.data(), 48});
    // The sum is 151, so r is in 0..151. In the walk, the 5 of the id -1 and the 0x90, which is
    // -112 as a signed byte, add nothing, and item 60 is reached with a total of 2. r = 2 still
    // picks it, while r = 3 runs off the end.
    const uint32_t sum = 5 + 0x90 + 2;
    CRandomGenerator low = GeneratorDrawing(2, sum + 1);
    EXPECT_EQ(oddDrop.PickDropItem(low), 60);
    CRandomGenerator high = GeneratorDrawing(3, sum + 1);
    EXPECT_EQ(oddDrop.PickDropItem(high), -1);

    // A valid id with no weight anywhere must not be picked.
    const std::vector<uint8_t> empty = CParamRowBuilder(48).S16(0, 10).Bytes();
    EXPECT_EQ(CPigRaceDropItemRow({empty.data(), 48}).PickDropItem(), -1);
}

TEST(ParamRowsTest, CultureEntryDrawsOnlyItsNonNegativeIds)
{
    const std::vector<uint8_t> bytes = CParamRowBuilder(12).S16(0, -1).S16(2, 40).S16(4, 41).Bytes();
    const CCultureEntry entry({bytes.data(), 12});
    // The fixed seed makes the run repeatable, and 64 draws between two ids give both ample chance
    // to appear.
    CRandomGenerator source(5489);
    std::set<int32_t> seen;
    for (int i = 0; i < 64; ++i)
        seen.insert(entry.GetRandomId(source));
    EXPECT_EQ(seen, (std::set<int32_t>{40, 41}));
    // With no candidate left the answer is -1, and no draw over an empty set is made to fit.
    const std::vector<uint8_t> none = CParamRowBuilder(12).S16(0, -1).S16(2, -2).S16(4, -3).Bytes();
    EXPECT_EQ(CCultureEntry({none.data(), 12}).GetRandomId(source), -1);
}

TEST(ParamRowsTest, SoundVariantsAndPitchOffsets)
{
    CRandomGenerator source(1);
    const std::vector<uint8_t> ids = CParamRowBuilder(20).S16(0, 5).S16(2, 6).S16(4, 0).S16(6, 7).Bytes();
    std::set<int32_t> seen;
    for (int i = 0; i < 64; ++i)
        seen.insert(SeRowPickVariant({ids.data(), 20}, source));
    // The 0 in the third place ends the list, so the 7 behind it never turns up.
    EXPECT_EQ(seen, (std::set<int32_t>{5, 6}));
    const std::vector<uint8_t> noIds = CParamRowBuilder(20).S16(0, -3).S16(2, 6).Bytes();
    // A negative id ends the list too. As it stands first here, the valid 6 after it is not
    // considered and the result is -1.
    EXPECT_EQ(SeRowPickVariant({noIds.data(), 20}, source), -1);

    // Base, bottom and top are signed bytes at 17, 18 and 19. The generator is captured by
    // reference, so successive calls continue one sequence of draws.
    auto pitch = [&](int8_t base, int8_t lo, int8_t hi) {
        const std::vector<uint8_t> row = CParamRowBuilder(20).S8(17, base).S8(18, lo).S8(19, hi).Bytes();
        return SeRowPickPitchOffset({row.data(), 20}, source);
    };
    EXPECT_EQ(pitch(9, 0, 0), 9);
    // Top 0 with a bottom that is not negative selects the base. This must be decided before the
    // test for a top below the bottom, which would give 4 here and not 9.
    EXPECT_EQ(pitch(9, 4, 0), 9);
    for (int i = 0; i < 32; ++i) {
        const int32_t value = pitch(9, -3, 3);
        EXPECT_GE(value, -3);
        EXPECT_LE(value, 3);
    }
    // A top of 0 with a negative bottom is a real range, so the base 9 must not appear.
    EXPECT_EQ(pitch(9, -5, 0) <= 0, true);
    // A bottom of -128 comes out as -127, even when the top is -128 as well.
    EXPECT_EQ(pitch(9, -128, -128), -127);
    // A top below the bottom: no draw over an empty or wrapped span.
    EXPECT_EQ(pitch(9, 3, 2), 3);
    EXPECT_EQ(pitch(9, 3, -5), 3);
    EXPECT_EQ(pitch(9, -1, -2), -1);
}

TEST(ParamRowsTest, TalkConditionBitsFollowTheTalkIdList)
{
    // With all 136 bits set, a false result can only mean that the id has no bit of its own.
    std::vector<uint8_t> bytes(17, 0xFF);
    const CParamRowView all{bytes.data(), 17};
    for (int32_t id : {702, 777, 800, 810, 820, 825, 826, 830, 880})
        EXPECT_TRUE(TalkConditionAppliesTo(all, id)) << id;
    for (int32_t id : {701, 778, 799, 801, 827, 829, 881, 899})
        EXPECT_FALSE(TalkConditionAppliesTo(all, id)) << id;

    struct Bit
    {
        int32_t id;
        int32_t bit;
    };
    // Ids from 702 map to bits from 0, so 777 is bit 75. The listed ids up to 825 then take bits
    // up to 79, 830 to 880 take 80 to 130, and 826 comes last with 131 although it lies between
    // the others.
    for (const Bit& b : {Bit{702, 0}, Bit{710, 8}, Bit{777, 75}, Bit{800, 76}, Bit{825, 79}, Bit{830, 80},
                         Bit{880, 130}, Bit{826, 131}}) {
        std::vector<uint8_t> one(17, 0);
        // Bits count from the lowest bit of each byte: bit 131 is in byte 131 / 8 = 16 with mask 1
        // << 3. That is why the row needs 17 bytes.
        one[static_cast<size_t>(b.bit / 8)] = static_cast<uint8_t>(1 << (b.bit % 8));
        EXPECT_TRUE(TalkConditionAppliesTo({one.data(), 17}, b.id)) << b.id;
        // A second id must read clear in the same row, which catches an id mapped to a shared bit.
        // 703 stands in when 702 is the id under test.
        EXPECT_FALSE(TalkConditionAppliesTo({one.data(), 17}, b.id == 702 ? 703 : 702)) << b.id;
    }
    // A row too short for the bit reads it as clear.
    EXPECT_FALSE(TalkConditionAppliesTo({bytes.data(), 16}, 826));
}

TEST(ParamRowsTest, BuiltInTables)
{
    EXPECT_EQ(BuiltInIdByIndex(0), 3012);
    EXPECT_EQ(BuiltInIdByIndex(2), 3012);
    EXPECT_EQ(BuiltInIdByIndex(3), 2);
    EXPECT_EQ(BuiltInIdByIndex(4), 200);
    // The index is unsigned, so a caller's -1 arrives as 0xFFFFFFFF and gets the same last value
    // as index 4.
    EXPECT_EQ(BuiltInIdByIndex(0xFFFFFFFFu), 200);
    EXPECT_FLOAT_EQ(BuiltInFactorA(0), 2.8f);
    EXPECT_FLOAT_EQ(BuiltInFactorA(5), 1.25f);
    EXPECT_FLOAT_EQ(BuiltInFactorA(11), 3.0f);
    // Factor A has entries up to 11 and again at 100 and 101; the gap and everything tried above
    // give 0.000001. EXPECT_FLOAT_EQ compares relative to the size of the numbers, so a plain 0
    // would fail here.
    EXPECT_FLOAT_EQ(BuiltInFactorA(12), 0.000001f);
    EXPECT_FLOAT_EQ(BuiltInFactorA(99), 0.000001f);
    EXPECT_FLOAT_EQ(BuiltInFactorA(100), 3.0f);
    EXPECT_FLOAT_EQ(BuiltInFactorA(101), 0.5f);
    EXPECT_FLOAT_EQ(BuiltInFactorA(102), 0.000001f);
    EXPECT_FLOAT_EQ(BuiltInFactorB(6), 10.0f);
    EXPECT_FLOAT_EQ(BuiltInFactorB(100), 4.5f);
    EXPECT_FLOAT_EQ(BuiltInFactorB(101), 0.7f);
    EXPECT_FLOAT_EQ(BuiltInFactorB(-1), 0.000001f);
    EXPECT_FLOAT_EQ(BuiltInFactorC(), 4.5f);
    EXPECT_FLOAT_EQ(BuiltInFactorD(1), 1.7f);
    EXPECT_FLOAT_EQ(BuiltInFactorD(3), 1.6f);
    // Tables D, E and F answer 0 outside their entries, unlike A and B with their tiny non-zero
    // value.
    EXPECT_FLOAT_EQ(BuiltInFactorD(4), 0.0f);
    EXPECT_FLOAT_EQ(BuiltInFactorE(1), 1.8f);
    EXPECT_FLOAT_EQ(BuiltInFactorE(9), 2.0f);
    EXPECT_FLOAT_EQ(BuiltInFactorE(10), 0.0f);
    EXPECT_FLOAT_EQ(BuiltInFactorF(6), 1.0f);
    EXPECT_FLOAT_EQ(BuiltInFactorF(7), 0.0f);
    EXPECT_FLOAT_EQ(BuiltInFactorF(-1), 0.0f);

    // Equal seeds keep the two generators in step, so b predicts the raw draw that a makes.
    CRandomGenerator a(77);
    CRandomGenerator b(77);
    // The span 0xFFFFFFFF - 0 + 1 wraps to 0 in 32 bits, meaning the whole range. The raw draw
    // must be returned in that case, since a remainder by 0 is undefined.
    EXPECT_EQ(static_cast<uint32_t>(RandomSourceRange(a, 0, -1)), b.Next());
    EXPECT_EQ(RandomSourceRange(a, 3, 3), 3);
    const int32_t value = RandomSourceRange(a, -2, 2);
    EXPECT_GE(value, -2);
    EXPECT_LE(value, 2);
}

}  // namespace
