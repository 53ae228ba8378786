/*
 * Checks that a character row reaches a profile's imported cat through the installed services, and
 * gets null while there is no game data, while the cat is unnamed and after uninstalling.
 */
#include "gamedata/GameDataRowServices.h"

#include "GameDataTestHeaps.h"
#include "gamedata/GameData.h"
#include "resource/CharacterRow.h"
#include "save/PlayerProfile.h"

namespace {

class GameDataRowServicesTest : public GameDataTestHeaps
{
protected:
    // The services go first, so no row can look into game data that is being destroyed. After a
    // test that uninstalled them itself, this is a second call.
    void TearDown() override
    {
        UninstallGameDataRowServices();
        if (CGameData* data = GetGameData()) {
            data->Shutdown();
            DestroyGameData();
        }
        GameDataTestHeaps::TearDown();
    }
};

TEST_F(GameDataRowServicesTest, CharacterRowsFindTheProfilesImportedCats)
{
    uint8_t bytes[200] = {};
    // The link counts from one: 3 - 1 = 2, the index used below.
    bytes[69] = 3;  // imported-cat link: entry 2, profile 0's third cat
    const CCharacterRow row(CParamRowView{bytes, sizeof(bytes)});

    InstallGameDataRowServices();
    EXPECT_EQ(row.GetImportedCat(), nullptr);  // no game data yet

    CGameData* data = CreateGameData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->BootInit());
    CImportedCat* cat = data->GetPlayerAt(0)->GetImportedCat(2);
    EXPECT_EQ(row.GetImportedCat(), nullptr);  // the cat holds nothing
    cat->SetName("Juniper");
    EXPECT_EQ(row.GetImportedCat(), cat);
    EXPECT_STREQ(row.GetImportedName(), "Juniper");

    UninstallGameDataRowServices();
    // The game data and the named cat still exist, so this null comes from the uninstall alone.
    EXPECT_EQ(row.GetImportedCat(), nullptr);
}

}  // namespace
