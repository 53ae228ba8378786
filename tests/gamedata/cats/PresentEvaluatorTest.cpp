/*
 * Checks what a present does: the reaction it draws, the experience it earns and what changes in
 * the storage and on the cat. SetUp writes rows for cats with liked and disliked categories and
 * for items with a category, points and a give flag, boots the village on them and then creates
 * the evaluator. A table runs EvaluatePresent on one pair of cat and item at a time. Separate
 * tests run GivePresent, which evaluates, takes the item and writes to the cat. The last test
 * removes the game data while the evaluator still exists.
 */
#include "gamedata/cats/PresentEvaluator.h"

#include "gamedata/VillageTestFixture.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/items/ItemId.h"
#include "gamedata/items/ItemStorage.h"

namespace {

constexpr int16_t kCat = 10;  // likes 3, 4 and -1; dislikes 5
// Has no liked and no disliked category, so an item that kCat likes is neutral to it.
constexpr int16_t kShyCat = 11;
constexpr int16_t kSpecialCat = CPresentEvaluator::kSpecialCatId;

enum Item : int16_t {
    kLikedItem = 100,       // category 3, 300 points, two in storage
    kDislikedItem = 101,    // category 5
    kPlainItem = 102,       // category 7, 40 points
    kNoCategoryItem = 103,  // category -1, 25 points
    kKeptItem = 104,        // cannot be given
    kRichItem = 105,        // category 4 (liked), 20000 points: twice does not fit 16 bits
    kHugeItem = 106,        // category 7, 70000 points
    kNegativeItem = 107,    // category 7, -50 points
    kSpecialItem = 108,     // offset-58 value 0
    kAbsentItem = 109,      // ItemParam row but none in storage
    kMissingItem = 150,     // no ItemParam row
};

class PresentEvaluatorTest : public VillageTestFixture
{
protected:
    // The evaluator is created after Boot, once the village and its storage exist, and TearDown
    // destroys it before them.
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        CParamWriter cats;
        // Offsets 78 to 80 hold the liked categories and 81 to 83 the disliked ones. -1 marks an
        // unused slot.
        cats.AddRow(kCat, CatRow({.id = kCat, .resident = true})
                              .S8(78, 3)
                              .S8(79, 4)
                              .S8(80, -1)
                              .S8(81, 5)
                              .S8(82, -1)
                              .S8(83, -1)
                              .Bytes());
        cats.AddRow(kShyCat, CatRow({.id = kShyCat, .resident = true})
                                 .S8(78, -1)
                                 .S8(79, -1)
                                 .S8(80, -1)
                                 .S8(81, -1)
                                 .S8(82, -1)
                                 .S8(83, -1)
                                 .Bytes());
        cats.AddRow(kSpecialCat, CatRow({.id = kSpecialCat, .resident = true}).S8(78, 3).Bytes());
        m_params.Attach(kCharacterKey, cats);

        CParamWriter items;
        // The defaults describe an ordinary item: two in storage after the boot, can be given, not
        // special. A call below spells out just what its item does differently.
        auto add = [&items](int16_t id, int8_t category, int32_t points, uint8_t start = 2, uint8_t canGive = 1,
                            int16_t special = -1) {
            items.AddRow(static_cast<uint32_t>(id), CParamRowBuilder(140)
                                                        .U8(48, canGive)
                                                        .S16(58, special)
                                                        .U8(120, start)
                                                        .S8(122, category)
                                                        .U8(123, 99)
                                                        .S32(124, points)
                                                        .Bytes());
        };
        add(kLikedItem, 3, 300);
        add(kDislikedItem, 5, 300);
        add(kPlainItem, 7, 40);
        add(kNoCategoryItem, -1, 25);
        // Same category and points as kLikedItem, and in storage too, so a refusal can come from
        // the give flag alone.
        add(kKeptItem, 3, 300, 2, 0);
        add(kRichItem, 4, 20000);
        add(kHugeItem, 7, 70000);
        add(kNegativeItem, 7, -50);
        // Also in liked category 3, so a cat other than the special one likes it in the usual way.
        add(kSpecialItem, 3, 300, 2, 1, 0);
        add(kAbsentItem, 3, 300, 0);
        m_params.Attach(kItemKey, items);
        Boot();
        CPresentEvaluator::Create();
        ASSERT_NE(g_presentEvaluator, nullptr);
    }

    void TearDown() override
    {
        CPresentEvaluator::Destroy();
        VillageTestFixture::TearDown();
    }

    // Dereferences unchecked, so the cat must have a record.
    CCatRecord& Cat(int32_t id) { return *Roster().FindById(id); }
    uint32_t Stored(int16_t item) { return ItemStorageCount(GetGameData()->GetItemStorage(), CItemId(item), ~0u); }
};

// One pair of cat and item with the cat's starting experience and the expected answer. extendedCap
// marks the story as cleared, which raises the experience limit above 999.
struct EvaluationCase
{
    const char* name;
    int16_t cat;
    int16_t item;
    int32_t experience;
    bool extendedCap;
    bool result;
    uint8_t reaction;
    int16_t points;
};

class PresentEvaluationTable : public PresentEvaluatorTest, public ::testing::WithParamInterface<EvaluationCase>
{};

TEST_P(PresentEvaluationTable, ReactionAndPoints)
{
    const EvaluationCase& c = GetParam();
    // Two cases name a cat without a record, and Cat would dereference null for them.
    if (Roster().FindById(c.cat) != nullptr)
        Cat(c.cat).SetExperience(c.experience);
    if (c.extendedCap)
        Village().GetProgress().SetStoryCleared();
    // No case expects 77 points, so a points check also shows that the output is written when the
    // evaluation fails.
    uint8_t reaction = 77;
    int16_t points = 77;
    EXPECT_EQ(g_presentEvaluator->EvaluatePresent(c.cat, c.item, reaction, points), c.result);
    EXPECT_EQ(reaction, c.reaction);
    EXPECT_EQ(points, c.points);
}

constexpr uint8_t kNone = CPresentEvaluator::kNotEvaluated;

// Liked items earn double points, neutral ones their plain points and disliked ones nothing. The
// result is then cut to the room below the cap: 300 points give 600, but at 500 experience under a
// cap of 999 just 499 remain. With the story cleared all 600 fit. The special reaction needs both
// the special cat and the special item; with one of them alone the likes decide.
INSTANTIATE_TEST_SUITE_P(
    Cases, PresentEvaluationTable,
    ::testing::Values(
        EvaluationCase{"Liked", kCat, kLikedItem, 0, false, true, CPresentEvaluator::kLiked, 600},
        EvaluationCase{"LikedCappedAt999", kCat, kLikedItem, 500, false, true, CPresentEvaluator::kLiked, 499},
        EvaluationCase{"LikedExtendedCap", kCat, kLikedItem, 500, true, true, CPresentEvaluator::kLiked, 600},
        EvaluationCase{"Disliked", kCat, kDislikedItem, 0, false, true, CPresentEvaluator::kDisliked, 0},
        EvaluationCase{"Neutral", kCat, kPlainItem, 0, false, true, CPresentEvaluator::kNeutral, 40},
        // A liked category of -1 does not match an item without a category.
        EvaluationCase{"NoCategoryIsNeutral", kCat, kNoCategoryItem, 0, false, true, CPresentEvaluator::kNeutral, 25},
        EvaluationCase{"NoLikesIsNeutral", kShyCat, kLikedItem, 0, false, true, CPresentEvaluator::kNeutral, 300},
        EvaluationCase{"SpecialCat", kSpecialCat, kSpecialItem, 0, false, true, CPresentEvaluator::kSpecial, 0},
        EvaluationCase{"SpecialItemOtherCat", kCat, kSpecialItem, 0, false, true, CPresentEvaluator::kLiked, 600},
        EvaluationCase{"SpecialCatOrdinaryItem", kSpecialCat, kLikedItem, 0, false, true, CPresentEvaluator::kLiked,
                       600},
        // Twice 20000 wraps to a negative 16-bit value; it saturates instead.
        EvaluationCase{"DoubleOverflowSaturates", kCat, kRichItem, 0, true, true, CPresentEvaluator::kLiked, 9999},
        EvaluationCase{"HugePointsSaturate", kCat, kHugeItem, 0, true, true, CPresentEvaluator::kNeutral, 9999},
        EvaluationCase{"NegativePointsEarnNothing", kCat, kNegativeItem, 0, false, true, CPresentEvaluator::kNeutral,
                       0},
        // Experience past the cap leaves no room (not a negative one).
        EvaluationCase{"ExperiencePastCap", kCat, kLikedItem, 1200, false, true, CPresentEvaluator::kLiked, 0},
        EvaluationCase{"NoRosterCat", 12, kLikedItem, 0, false, false, kNone, 0},
        EvaluationCase{"CatMinusOne", -1, kLikedItem, 0, false, false, kNone, 0},
        EvaluationCase{"NoItemRow", kCat, kMissingItem, 0, false, false, kNone, 0},
        EvaluationCase{"CannotBeGiven", kCat, kKeptItem, 0, false, false, kNone, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PresentEvaluatorTest, GivePresentTakesOneRecordsAndAddsExperience)
{
    // Leaves room for 499 points, so the 600 of a liked present end exactly at 999.
    Cat(kCat).SetExperience(500);
    ASSERT_EQ(Stored(kLikedItem), 2u);
    EXPECT_TRUE(g_presentEvaluator->GivePresent(kCat, kLikedItem));
    EXPECT_EQ(Stored(kLikedItem), 1u);
    // The cat remembers which item it was given and on which day of the village.
    EXPECT_EQ(Cat(kCat).GetHeldItemId(), kLikedItem);
    EXPECT_EQ(Cat(kCat).GetHeldItemValue(), 1);
    EXPECT_EQ(Cat(kCat).GetHeldItemDay(), Village().GetDayCounter());
    EXPECT_EQ(Cat(kCat).GetExperience(), 999);
}

TEST_F(PresentEvaluatorTest, GivePresentWithoutTheItemChangesNothing)
{
    Cat(kCat).SetExperience(500);
    // Compared with its earlier value, so the test does not depend on what a cat holds after the
    // boot.
    const int32_t heldBefore = Cat(kCat).GetHeldItemId();
    // The item can be given and would be liked, but none is in storage. Taking it must succeed
    // before anything is written to the cat.
    EXPECT_FALSE(g_presentEvaluator->GivePresent(kCat, kAbsentItem));
    EXPECT_EQ(Cat(kCat).GetHeldItemId(), heldBefore);
    EXPECT_EQ(Cat(kCat).GetExperience(), 500);
    // A failed evaluation takes nothing from the storage either.
    EXPECT_FALSE(g_presentEvaluator->GivePresent(kCat, kKeptItem));
    EXPECT_EQ(Stored(kKeptItem), 2u);
}

TEST_F(PresentEvaluatorTest, WithoutGameDataNothingHappens)
{
    Cat(kCat).SetExperience(500);
    // Game data goes away, but the evaluator was created separately and still answers calls.
    GetGameData()->Shutdown();
    DestroyGameData();
    // The points start at 5, so the check for 0 shows that the outputs are set even on this early
    // exit.
    uint8_t reaction = 0;
    int16_t points = 5;
    EXPECT_FALSE(g_presentEvaluator->EvaluatePresent(kCat, kLikedItem, reaction, points));
    EXPECT_EQ(reaction, kNone);
    EXPECT_EQ(points, 0);
    EXPECT_FALSE(g_presentEvaluator->GivePresent(kCat, kLikedItem));
    // Returns nothing to check. The test passes if the call comes back without reaching for the
    // missing roster.
    g_presentEvaluator->AddPresentExperience(kCat, 10);
}

}  // namespace
