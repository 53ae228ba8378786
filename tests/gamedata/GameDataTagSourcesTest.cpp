/*
 * Checks that the message tag sources answer from the game data once they are installed. GetValue
 * returns false and GetText returns null when there is nothing to answer, so a present zero and an
 * absent value stay distinct. The tests install the sources, boot a game data, change its records
 * through their own setters and read the same facts back through the sources.
 */
#include "gamedata/GameDataTagSources.h"

#include "GameDataTestHeaps.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "save/PlayerProfile.h"

namespace {

class GameDataTagSourcesTest : public GameDataTestHeaps
{
protected:
    // The sources go first so that nothing can query a game data that is being shut down, and the
    // heaps go last because the game data's blocks come from them. GetGameData is null if a test
    // stopped before creating one.
    void TearDown() override
    {
        UninstallGameDataTagSources();
        if (CGameData* data = GetGameData()) {
            data->Shutdown();
            DestroyGameData();
        }
        GameDataTestHeaps::TearDown();
    }
};

TEST_F(GameDataTagSourcesTest, TagsReadTheGameDataOnceInstalled)
{
    InstallGameDataTagSources();
    // The reference is taken before any game data exists and is used after it does, so the sources
    // have to look the game data up at the time of the call.
    const CMessageTagSources& sources = GetMessageTagSources();
    int32_t value = -7;
    EXPECT_FALSE(sources.GetValue(MessageTagValue::DayCount, 0, value));  // no game data yet
    EXPECT_EQ(sources.GetText(MessageTagText::CurrentPlayerName, 0), nullptr);

    CGameData* data = CreateGameData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->BootInit());
    data->GetPlayerAt(0)->SetName("Mio");
    data->GetItemStorage().AddMoney(1234);

    ASSERT_TRUE(sources.GetValue(MessageTagValue::DayCount, 0, value));
    EXPECT_EQ(value, data->GetCurrentVillage()->GetDayCounter());
    ASSERT_TRUE(sources.GetValue(MessageTagValue::Money, 0, value));
    EXPECT_EQ(value, 1234);
    EXPECT_STREQ(sources.GetText(MessageTagText::CurrentPlayerName, 0), "Mio");
    EXPECT_STREQ(sources.GetText(MessageTagText::PlayerName, 0), "Mio");
    EXPECT_EQ(sources.GetText(MessageTagText::PlayerName, -1), nullptr);
    EXPECT_EQ(sources.GetText(MessageTagText::PlayerName, 4), nullptr);
    data->GetCurrentVillage()->GetProfile().SetName("Oakmoor");
    EXPECT_STREQ(sources.GetText(MessageTagText::VillageName, 0), "Oakmoor");
    // For an unknown cat the existence question has an answer, 0, while the level asked below has
    // none.
    ASSERT_TRUE(sources.GetValue(MessageTagValue::RosterCatExists, 123456, value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(sources.GetValue(MessageTagValue::CatLevel, 123456, value));
    // Values the game data does not hold (the layers above answer them) stay absent.
    EXPECT_FALSE(sources.GetValue(MessageTagValue::UiValue, 0, value));

    // The game data is still alive here, so the failed read comes from the uninstall alone.
    UninstallGameDataTagSources();
    EXPECT_FALSE(GetMessageTagSources().GetValue(MessageTagValue::Money, 0, value));
}

// The places' levels: a facility's level (the ranch's upgrade count), the
// stage bytes of the village's records.
TEST_F(GameDataTagSourcesTest, PlacesReadTheirFacilitiesAndStageBytes)
{
    InstallGameDataTagSources();
    CGameData* data = CreateGameData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->BootInit());
    CVillageData& village = *data->GetCurrentVillage();
    village.GetFacility(1)->SetLevel(2);    // the mine, place 4
    village.GetFacility(9)->SetLevel(5);    // the new fishing ground, place 7
    village.GetFacility3().SetLevel(4);     // the ranch's allowed upgrades
    village.GetGrowthRecord().SetLevel(7);  // the row houses, place 14
    village.GetRaceCourseRecord().RaiseRequestedStage(2);
    village.GetRaceCourseRecord().ApplyStage();  // the pig park, place 13
    village.GetKitchenRecord().SetGrade(2);      // the new kitchen, place 12
    const CMessageTagSources& sources = GetMessageTagSources();
    struct Case
    {
        MessageTagValue kind;
        int32_t place;
        int32_t level;
    };
    // Place 3 expects 0 although GetFacility3 was set to 4 above, so the allowed upgrades must not
    // show up as the level. Place 0 does have a stage byte, still 0, and so the read succeeds.
    const Case cases[] = {{MessageTagValue::FacilityLevel, 4, 2}, {MessageTagValue::FacilityLevel, 7, 5},
                          {MessageTagValue::FacilityLevel, 3, 0}, {MessageTagValue::StageByte, 14, 7},
                          {MessageTagValue::StageByte, 13, 2},    {MessageTagValue::StageByte, 0, 0},
                          {MessageTagValue::StageByte, 12, 2}};
    for (const Case& c : cases) {
        // Starts at -7, which no case expects, so a source that returns true without writing fails
        // the comparison.
        int32_t value = -7;
        ASSERT_TRUE(sources.GetValue(c.kind, c.place, value)) << c.place;
        EXPECT_EQ(value, c.level) << c.place;
    }
    int32_t value = 0;
    // The skill-up cat is the one the skill kitchen last cooked for.
    village.GetKitchenRecord().SetLastCat(2130);
    ASSERT_TRUE(sources.GetValue(MessageTagValue::SkillUpCatId, 0, value));
    EXPECT_EQ(value, 2130);
    EXPECT_FALSE(sources.GetValue(MessageTagValue::FacilityLevel, 11, value));
    EXPECT_FALSE(sources.GetValue(MessageTagValue::StageByte, 5, value));
}

}  // namespace
