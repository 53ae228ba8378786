#include "gamedata/GameDataTagSources.h"

#include "GameDataTestHeaps.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "save/PlayerProfile.h"

namespace {

class GameDataTagSourcesTest : public GameDataTestHeaps
{
protected:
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
    ASSERT_TRUE(sources.GetValue(MessageTagValue::RosterCatExists, 123456, value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(sources.GetValue(MessageTagValue::CatLevel, 123456, value));
    // Values of layers not built yet stay absent.
    EXPECT_FALSE(sources.GetValue(MessageTagValue::UiValue, 0, value));

    UninstallGameDataTagSources();
    EXPECT_FALSE(GetMessageTagSources().GetValue(MessageTagValue::Money, 0, value));
}

}  // namespace
