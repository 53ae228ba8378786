/*
 * Checks how a scene gets its cast: numbered parameters, cast records resolved to characters or
 * players, weapons, part pairs and cached models. The fixture attaches a cat roster and a job
 * table, boots the village and creates the global scene holder. Some tests write parameters and
 * read them back through the holder or ResolveCastId, others let FillVillageCast derive them from
 * the roster. The key and part pair tests need no village and run without the fixture.
 */
#include "world/SceneHolder.h"

#include "foundation/memory/HeapAlloc.h"
#include "gamedata/VillageTestFixture.h"
#include "gamedata/cats/CatRoster.h"
#include "graphics/CharacterModel.h"
#include "resource/CharacterRow.h"
#include "resource/JobRow.h"
#include "world/SceneCast.h"
#include "world/SceneModelCache.h"

namespace {

// A small village: the player, two residents of workplace 12 and one who
// has not moved in, a resident of Character kind 3, a cat of workplace 5
// (whose job row is missing) and a kind-2 row; job row 12 holds the tools
// 31 and 32.
class SceneHolderTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        AttachCats({{.id = 0, .resident = true},
                    {.id = 10, .resident = true, .workplace = 12},
                    {.id = 11, .resident = true, .workplace = 12},
                    {.id = 12, .workplace = 12},
                    {.id = 30, .kind = 3, .resident = true},
                    {.id = 40, .resident = true, .workplace = 5},
                    {.id = 50, .kind = 2, .workplace = 12}});
        CParamWriter jobs;
        // The two values sit side by side in the row: offset 8 holds the tool of a plain worker,
        // offset 10 the one a master gets.
        jobs.AddRow(12, CParamRowBuilder(128).S16(8, 31).S16(10, 32).Bytes());
        m_params.Attach(CJobRow::kTableKey, jobs);
        // Both tables are attached before Boot, and the holder is created on the booted village.
        Boot();
        ASSERT_TRUE(CreateSceneHolder());
        holder = GetSceneHolder();
    }

    void TearDown() override
    {
        DestroySceneHolder();
        VillageTestFixture::TearDown();
    }

    CSceneHolder* holder = nullptr;
};

TEST_F(SceneHolderTest, ParametersOutsideTheirRangeReadUnsetAndAreNotStored)
{
    // Indices 32 and 8 are one past the last slot. Such writes must be dropped, and the loops
    // below check that they did not land in a neighbouring slot either.
    holder->SetParam(32, 5);
    holder->SetParam(-1, 5);
    holder->SetObjectParam(8, 5);
    for (int32_t i = 0; i < CSceneHolder::kParameterCount; ++i)
        EXPECT_EQ(holder->GetParam(i), -1) << i;
    for (int32_t i = 0; i < CSceneHolder::kObjectParameterCount; ++i)
        EXPECT_EQ(holder->GetObjectParam(i), -1) << i;
    EXPECT_EQ(holder->GetParam(32), -1);
    EXPECT_EQ(holder->GetParam(-1), -1);
    EXPECT_EQ(holder->GetObjectParam(8), -1);
    holder->SetParam(31, 7);
    holder->SetObjectParam(7, 8);
    EXPECT_EQ(holder->GetParam(31), 7);
    EXPECT_EQ(holder->GetObjectParam(7), 8);
    // A fresh holder has no request; its end fade is half a second.
    EXPECT_EQ(holder->GetNextScene(), -1);
    EXPECT_FLOAT_EQ(holder->GetPending().endFadeSeconds, 0.5f);
    EXPECT_FALSE(holder->IsBusy());
}

TEST(SceneCastKeyTest, PlayersAreKeyedApartFromCharacters)
{
    struct Case
    {
        int32_t id, slot, key;
    };
    // A player's key is the id plus 10000 times (slot + 1): id 5 in slot 2 gives 5 + 30000 =
    // 30005. Slot -1 means a character and keeps the bare id, so character 0 (key 0) and player 0
    // (key 10000) do not collide.
    for (const Case& c : {Case{5, -1, 5}, Case{5, 0, 10005}, Case{5, 2, 30005}, Case{0, 0, 10000}})
        EXPECT_EQ(MakeCastKey(c.id, c.slot), c.key) << c.id << "," << c.slot;
}

TEST_F(SceneHolderTest, CastRecordsNameCharactersOrPlayers)
{
    holder->SetParam(3, 20000);
    holder->SetParam(4, 0);
    holder->SetParam(5, 10007);
    struct Case
    {
        const char* name;
        int32_t characterId, sceneParam;
        int32_t result, slot;
        bool unset;
    };
    // A scene parameter other than -1 takes precedence over the character id, so 12 with an unset
    // parameter gives -1. Multiples of 10000 name players: 20000 from parameter 3 is slot 2, and 0
    // from parameter 4 is slot 0. As a direct character id, 30000 is slot 3. The value 10007 is no
    // multiple and passes through as a character.
    const Case cases[] = {
        {"character id", 12, -1, 12, -1, false},
        {"no character", -5, -1, -1, -1, false},
        {"player by id", 30000, -1, 0, 3, false},
        {"unset parameter", 12, 6, -1, -1, true},
        {"parameter out of range", 12, 32, -1, -1, true},
        {"third player", -1, 3, 0, 2, false},
        {"first player", -1, 4, 0, 0, false},
        {"not a multiple", -1, 5, 10007, -1, false},
    };
    for (const Case& c : cases) {
        SceneCastRecord record;
        record.characterId = c.characterId;
        record.sceneParam = c.sceneParam;
        // Both outputs start with wrong values, the opposite flag and slot 99, so a case fails if
        // ResolveCastId leaves one unwritten.
        bool unset = !c.unset;
        int32_t slot = 99;
        EXPECT_EQ(ResolveCastId(&record, &unset, &slot), c.result) << c.name;
        EXPECT_EQ(slot, c.slot) << c.name;
        EXPECT_EQ(unset, c.unset) << c.name;
    }
    bool unset = true;
    int32_t slot = 99;
    EXPECT_EQ(ResolveCastId(nullptr, &unset, &slot), -1);
    EXPECT_EQ(slot, -1);
    // A null record counts as no character, not as an unset parameter.
    EXPECT_FALSE(unset);
    // The third player of a one-player game is not there.
    EXPECT_NE(ScenePlayer(0), nullptr);
    EXPECT_EQ(ScenePlayer(4), nullptr);
}

TEST_F(SceneHolderTest, AJobToolFlagArmsAPlainRosterCatWithItsWorkplacesTool)
{
    struct Case
    {
        const char* name;
        int32_t id;
        bool jobTool, master;
        int32_t weapon;
    };
    // Weapon 7 is the one passed in, and it comes back unless the flag is set, the cat is of the
    // plain kind and its workplace has a job row. Cat 40 fails on the job row, cat 50 on its kind.
    const Case cases[] = {
        {"flag clear", 10, false, false, 7},
        {"plain roster cat", 10, true, false, 31},
        {"master", 10, true, true, 32},
        {"missing job row", 40, true, false, 7},
        {"row of another kind", 50, true, false, 7},
    };
    for (const Case& c : cases) {
        CCatRecord* cat = CurrentCatRoster()->FindById(c.id);
        ASSERT_NE(cat, nullptr) << c.name;
        // Set in each case because several share cat 10, and a master flag left from one would
        // carry into the next.
        cat->SetMaster(c.master);
        EXPECT_EQ(PickCastWeapon(7, c.id, CCharacterRow(uint32_t(c.id)), c.jobTool), c.weapon) << c.name;
    }
}

TEST(ScenePartPairTest, HeadsAndBodiesMergeInAscendingOrder)
{
    int32_t heads[] = {5, 3, 5};
    int32_t bodies[] = {7, 5};
    ScenePartPair pairs[4];
    // The repeated head 5 collapses into one entry and the ids come out sorted: 3 has a head only,
    // 5 has both, 7 has a body only. The missing half reads -1.
    ASSERT_EQ(PairPartIds(heads, 3, bodies, 2, pairs, 4), 3u);
    EXPECT_EQ(pairs[0].head, 3);
    EXPECT_EQ(pairs[0].body, -1);
    EXPECT_EQ(pairs[1].head, 5);
    EXPECT_EQ(pairs[1].body, 5);
    EXPECT_EQ(pairs[2].head, -1);
    EXPECT_EQ(pairs[2].body, 7);
    // Bounded by the room given.
    int32_t moreHeads[] = {1, 2, 3};
    EXPECT_EQ(PairPartIds(moreHeads, 3, bodies, 0, pairs, 2), 2u);
}

TEST_F(SceneHolderTest, TheModelCacheHoldsThirtyTwoOfAKindAndGivesThemBackByKey)
{
    auto* cache = NewInHeap<CSceneModelCache>(kHeapGameResource);
    ASSERT_NE(cache, nullptr);
    CCharacterModel* first = nullptr;
    for (int32_t i = 0; i < int32_t(CSceneModelCache::kStoreSize); ++i) {
        auto* model = NewInHeap<CCharacterModel>(kHeapGameResource);
        first = first != nullptr ? first : model;
        // The keys alternate between 0 and 1, so duplicates are accepted and room is counted in
        // models, not in distinct keys.
        ASSERT_EQ(cache->PutByCast(i % 2, model), 1);
    }
    auto* spare = NewInHeap<CCharacterModel>(kHeapGameResource);
    // A result of 0 means the cache did not take the model. It stays with the caller, which is why
    // spare can be stored by name next and longName is deleted here.
    EXPECT_EQ(cache->PutByCast(9, spare), 0);
    EXPECT_EQ(cache->PutByCast(9, nullptr), 0);
    // The other stores have room of their own; a name must fit its field.
    EXPECT_EQ(cache->PutByName("c0100", spare), 1);
    auto* longName = NewInHeap<CCharacterModel>(kHeapGameResource);
    EXPECT_EQ(cache->PutByName("c0100_a_long_name", longName), 0);
    DeleteInHeap(longName);
    EXPECT_EQ(cache->TakeByCast(9), nullptr);
    // Many models share key 0; the one put in first is the one handed back.
    EXPECT_EQ(cache->TakeByCast(0), first);
    EXPECT_EQ(cache->TakeByName("c0100"), spare);
    EXPECT_EQ(cache->TakeByName("c010"), nullptr);
    EXPECT_EQ(cache->TakeByObject(0), nullptr);
    // A taken model belongs to the taker and is no longer deleted with the cache.
    DeleteInHeap(first);
    DeleteInHeap(spare);
    // The rest is deleted with the cache.
    DeleteInHeap(cache);
}

TEST_F(SceneHolderTest, TheVillageCastFillsPlayerLeaderAndResidents)
{
    holder->SetParam(1, 77);
    holder->SetParam(4, 55);
    holder->FillVillageCast();
    EXPECT_EQ(holder->GetParam(0), 0);
    // Nobody works at workplace 4: parameter 1 keeps its value.
    EXPECT_EQ(holder->GetParam(1), 77);
    const int32_t a = holder->GetParam(2), b = holder->GetParam(3);
    // Residents 10 and 11 of workplace 12 may land in either order, so both are accepted. Cat 12
    // has not moved in and is left out, and parameter 4 keeps its 55.
    EXPECT_TRUE((a == 10 && b == 11) || (a == 11 && b == 10)) << a << "," << b;
    EXPECT_EQ(holder->GetParam(4), 55);
    // Parameter 11 receives the resident of kind 3. There is no second one, so parameter 12 stays
    // unset.
    EXPECT_EQ(holder->GetParam(11), 30);
    EXPECT_EQ(holder->GetParam(12), -1);

    CCatRecord* leader = CurrentCatRoster()->FindById(11);
    // Moving cat 11 to workplace 4 at order 0 makes it the leader in parameter 1. On the refill
    // cat 10 is the one left at workplace 12 and takes parameter 2.
    leader->SetWorkplace(4);
    leader->SetWorkplaceOrder(0);
    holder->FillVillageCast();
    EXPECT_EQ(holder->GetParam(1), 11);
    EXPECT_EQ(holder->GetParam(2), 10);
}

}  // namespace
