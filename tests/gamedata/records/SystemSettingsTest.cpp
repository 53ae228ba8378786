/*
 * Checks the system settings in their 32-byte saved form and in their effect on sound volume and
 * installed data. Setting or reading a level changes volume slots that CGameSound holds
 * statically, and installed data is switched through a table of hooks standing in for the device.
 * The fixture therefore prepares both before a test and puts them back after it.
 */
#include "gamedata/records/SystemSettings.h"

#include "sound/GameSound.h"

#include <gtest/gtest.h>

#include <array>

namespace {

bool g_installedUsable = false;
bool g_installedOn = false;

// The lambdas capture nothing, so their state lives in the globals above. Switching on works only
// while g_installedUsable is set, and a failed attempt leaves the data off; switching off succeeds
// either way.
const SystemSettingsHooks kHooks{
    [](bool on) {
        g_installedOn = on && g_installedUsable;
        return !on || g_installedUsable;
    },
    [] { return g_installedOn; },
};

class SystemSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // No level gives a volume of -1, so a slot the settings failed to write is noticed.
        CGameSound::SetVolumeSlot(CGameSound::kBgmSlot, -1);
        CGameSound::SetVolumeSlot(CGameSound::kSeSlot, -1);
        g_installedUsable = g_installedOn = false;
        SetSystemSettingsHooks(&kHooks);
    }
    void TearDown() override
    {
        SetSystemSettingsHooks(nullptr);
        CGameSound::SetVolumeSlot(CGameSound::kBgmSlot, 127);
        CGameSound::SetVolumeSlot(CGameSound::kSeSlot, 127);
    }

    // The levels as the sound front end holds them.
    static int32_t Bgm() { return CGameSound::GetVolumeSlot(CGameSound::kBgmSlot); }
    static int32_t Se() { return CGameSound::GetVolumeSlot(CGameSound::kSeSlot); }

    static std::array<uint8_t, 32> FormOf(const CSystemSettings& settings)
    {
        std::array<uint8_t, 32> form{};
        settings.WriteSave(form);
        return form;
    }
};

TEST_F(SystemSettingsTest, DefaultsAreLevelsSixAndSeven)
{
    const std::array<uint8_t, 32> form = FormOf(CSystemSettings());
    EXPECT_EQ(form[1], 6);
    EXPECT_EQ(form[2], 7);
    for (uint32_t i = 0; i < 32; ++i) {
        if (i != 1 && i != 2) {
            EXPECT_EQ(form[i], 0) << i;
        }
    }
}

TEST_F(SystemSettingsTest, LevelsGiveVolumesAndOutOfRangeLevelsAreClamped)
{
    struct Case
    {
        int32_t level;
        int32_t stored;
        int32_t volume;
    };
    // The volumes equal level * 127 / 8 rounded down: 6 gives 95 from 95.25, and 7 gives 111 from
    // 111.125. Clamping comes first, so 100 acts as 8 and -5 as 0.
    for (const Case& c :
         {Case{8, 8, 127}, Case{6, 6, 95}, Case{7, 7, 111}, Case{0, 0, 0}, Case{100, 8, 127}, Case{-5, 0, 0}}) {
        CSystemSettings settings;
        settings.SetMusicLevel(c.level);
        settings.SetSeLevel(c.level);
        EXPECT_EQ(settings.GetMusicLevel(), c.stored) << c.level;
        EXPECT_EQ(Bgm(), c.volume) << c.level;
        EXPECT_EQ(Se(), c.volume) << c.level;
    }
}

TEST_F(SystemSettingsTest, ReadAppliesTheFormAndClampsLevels)
{
    std::array<uint8_t, 32> form{};
    form[0] = 2;
    // Level bytes are signed. Read as unsigned, this would be 144 and clamp to 8 instead of 0.
    form[1] = 0x90;  // -112
    form[2] = 50;
    form[4] = 1;
    form[20] = 0x77;
    CSystemSettings settings;
    EXPECT_TRUE(settings.ReadSave(form));
    EXPECT_EQ(settings.GetMusicLevel(), 0);
    EXPECT_EQ(settings.GetSeLevel(), 8);
    EXPECT_EQ(Bgm(), 0);
    EXPECT_EQ(Se(), 127);
    const std::array<uint8_t, 32> back = FormOf(settings);
    EXPECT_EQ(back[0], 2);
    EXPECT_EQ(back[4], 1);
    EXPECT_EQ(back[20], 0x77);

    // The system form brings bytes 0..4 only.
    form[20] = 0x11;
    form[1] = 3;
    EXPECT_TRUE(settings.ReadSystem(form));
    EXPECT_EQ(settings.GetMusicLevel(), 3);
    EXPECT_EQ(FormOf(settings)[20], 0x77);
}

TEST_F(SystemSettingsTest, InstalledDataIsOnOnlyWhenTheDeviceSwitches)
{
    std::array<uint8_t, 32> form{};
    form[3] = 1;
    CSystemSettings settings;
    // The form asks for installed data but the hook refuses, so the read reports false and the
    // setting stays off instead of copying byte 3.
    EXPECT_FALSE(settings.ReadSave(form));
    EXPECT_FALSE(settings.GetUseInstalledData());

    g_installedUsable = true;
    EXPECT_TRUE(settings.ReadSave(form));
    EXPECT_TRUE(settings.GetUseInstalledData());
    EXPECT_TRUE(settings.SetUseInstalledData(false));
    EXPECT_FALSE(g_installedOn);
    // The device state changes here without going through the settings, so the refresh has to
    // fetch it from the hook.
    g_installedOn = true;
    EXPECT_EQ(settings.RefreshUseInstalledData(), 1);

    SetSystemSettingsHooks(nullptr);
    EXPECT_FALSE(settings.SetUseInstalledData(true));
    EXPECT_EQ(settings.RefreshUseInstalledData(), 0);
}

}  // namespace
