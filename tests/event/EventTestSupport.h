/*
 * Provides the fixture the event tests derive from, along with helpers that build event steps,
 * conditions and their argument bytes. SetUp brings up only the services; a test calls
 * BootGameData, Village or Quest for what it needs, and TearDown takes down whatever was made.
 * Event files get written to the host folder, which the "game:" device added in SetUp maps to.
 */
#pragma once

#include "evd/EvdWriter.h"
#include "event/EventExecutor.h"
#include "event/EventInstance.h"
#include "event/EventPlayer.h"
#include "event/EventSet.h"
#include "fs/FileManager.h"
#include "fs/IoDevice.h"
#include "gamedata/GameData.h"
#include "gamedata/GameDataTestParams.h"
#include "gamedata/VillageData.h"
#include "resource/EventFileManager.h"
#include "resource/FileDataManager.h"
#include "resource/ResourceTestSupport.h"

#include <string>
#include <vector>

namespace eventtest {

// Heaps, the file system with "game:" over the host folder, the file data
// and event file managers, a parameter database, the game data (a new game)
// and a village player, made around each test.
class EventTest : public restest::ResourceTest
{
protected:
    // The base class goes first because the device is allocated from a heap it sets up. A failed
    // ASSERT here skips the test body, but googletest still runs TearDown, so TearDown has to cope
    // with a partial setup.
    void SetUp() override
    {
        restest::ResourceTest::SetUp();
        ASSERT_TRUE(GetFileManager().AddDevice(NewInHeap<CIoDevice>(kHeapSystem, "game:", "host0:"), 0));
        CFileDataManager::Create();
        CEventFileManager::Create();
        m_params.Create();
        ASSERT_NE(g_fileDataManager, nullptr);
        ASSERT_NE(g_eventFileManager, nullptr);
        ASSERT_TRUE(g_fileDataManager->AllocateBuckets());
        ASSERT_TRUE(g_eventFileManager->AllocateBuckets());
    }

    // Undoes SetUp in reverse, starting with the players and game data a test may have added. The
    // base class comes last, after everything that was built on it.
    void TearDown() override
    {
        DestroyVillageEventPlayer();
        DestroyQuestEventPlayer();
        // Null when the test never called BootGameData.
        if (GetGameData() != nullptr) {
            GetGameData()->Shutdown();
            DestroyGameData();
        }
        m_params.Destroy();
        if (g_eventFileManager != nullptr)
            g_eventFileManager->FreeBuckets();
        CEventFileManager::Destroy();
        if (g_fileDataManager != nullptr)
            g_fileDataManager->FreeBuckets();
        CFileDataManager::Destroy();
        restest::ResourceTest::TearDown();
    }

    // The reference stays valid until TearDown destroys the game data. Checks here use EXPECT
    // because the ASSERT macros return without a value and do not compile in a function that
    // returns a reference.
    CGameData& BootGameData()
    {
        CGameData* data = CreateGameData();
        EXPECT_NE(data, nullptr);
        EXPECT_TRUE(data->BootInit());
        return *data;
    }

    CVillageEventPlayer& Village()
    {
        CVillageEventPlayer* player = CreateVillageEventPlayer();
        EXPECT_NE(player, nullptr);
        EXPECT_TRUE(player->Init());
        return *player;
    }

    CQuestEventPlayer& Quest()
    {
        CQuestEventPlayer* player = CreateQuestEventPlayer();
        EXPECT_NE(player, nullptr);
        EXPECT_TRUE(player->Init());
        return *player;
    }

    // Writes game:/event/<folder>/m%04d.evd.
    void WriteEvd(const char* folder, int32_t number, const std::vector<uint8_t>& image)
    {
        char name[64];
        // Pads the number to at least four digits: folder "village" and number 7 give
        // event/village/m0007.evd.
        std::snprintf(name, sizeof(name), "event/%s/m%04d.evd", folder, number);
        WriteHostFile(name, image);
    }
    void WriteVillage(int32_t number, const evdtool::Source& source)
    {
        WriteEvd("village", number, evdtool::Write(source));
    }
    void WriteVillageText(int32_t number, const std::string& text)
    {
        std::vector<uint8_t> image;
        std::string error;
        // A text that does not parse ends this helper only, before any file is written; the
        // calling test continues unless it checks for fatal failures itself.
        ASSERT_TRUE(evdtool::WriteFromText(text, &image, &error)) << error;
        WriteEvd("village", number, image);
    }

    GameDataTestParams m_params;
};

// Source-building shorthands.
inline std::vector<uint8_t> Args(std::initializer_list<uint8_t> bytes) { return std::vector<uint8_t>(bytes); }

// Stores the low byte first and grows the block with zeros when needed, never shrinking it.
// Writing 0x1234 at offset 2 of an empty block gives 00 00 34 12.
inline void PutU16(std::vector<uint8_t>& bytes, size_t at, uint16_t value)
{
    if (bytes.size() < at + 2)
        bytes.resize(at + 2, 0);
    bytes[at] = uint8_t(value);
    bytes[at + 1] = uint8_t(value >> 8);
}

inline void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    if (bytes.size() < at + 4)
        bytes.resize(at + 4, 0);
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// (scope, index, value) for the flag commands.
inline std::vector<uint8_t> FlagArgs(uint16_t scope, uint16_t index, uint16_t value)
{
    // Always six bytes: scope 1, index 2 and value 3 become 01 00 02 00 03 00.
    std::vector<uint8_t> args;
    PutU16(args, 0, scope);
    PutU16(args, 2, index);
    PutU16(args, 4, value);
    return args;
}

inline evdtool::Step SetFlagStep(uint16_t scope, uint16_t index, uint16_t value = 1)
{
    evdtool::Step step;
    // Group 2, id 1 is listed for both quest and village actions, so the step suits either kind of
    // script.
    step.group = 2;
    step.id = 1;
    step.args = FlagArgs(scope, index, value);
    return step;
}

inline evdtool::Condition TestFlagCondition(uint16_t scope, uint16_t index, uint16_t expected = 1, bool negate = false)
{
    evdtool::Condition condition;
    condition.group = 2;
    condition.id = 1;
    condition.args = FlagArgs(scope, index, expected);
    condition.negate = negate;
    return condition;
}

}  // namespace eventtest
