// A game saved through the save-data manager and the platform utility, then
// loaded back: the same image bytes, and every damaged save refused before
// it can reach the game data.
#include "GameDataTestHeaps.h"
#include "GameDataTestParams.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/VolatileMemLock.h"
#include "foundation/util/RandomGenerator.h"
#include "gamedata/GameData.h"
#include "gamedata/SaveImage.h"
#include "gamedata/progress/QuestProgress.h"
#include "gamedata/progress/VillageProgress.h"
#include "platform/io/FileIo.h"
#include "platform/pad/Pad.h"
#include "platform/savedata/SaveData.h"
#include "save/PlayerProfile.h"
#include "save/SaveDataManager.h"
#include "saveslot/SaveSlotWriter.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadHost(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

int g_notices = 0;

class SaveRoundTripTest : public GameDataTestHeaps
{
protected:
    void SetUp() override
    {
        GameDataTestHeaps::SetUp();
        plat::IoReset();
        plat::PadReset();
        plat::SaveDataReset();
        char pattern[] = "/tmp/lumitara-roundtrip-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_stick = pattern;
        ASSERT_TRUE(plat::IoMapDevice("ms0:", m_stick.string()));
        CSaveDataManager::Hooks hooks;
        hooks.acceptImage = &SaveImageCheckHead;
        hooks.postNotice = [](int32_t slot, int32_t id) { g_notices += slot == 5 && id == 5105; };
        CSaveDataManager::SetHooks(hooks);
        g_notices = 0;
        GetRandomGenerator(7).SetSeed(77);  // the game generator
        m_data = NewInHeap<CGameData>(kHeapGameResource);
        ASSERT_NE(m_data, nullptr);
        ASSERT_TRUE(m_data->BootInit());
    }
    void TearDown() override
    {
        DestroySaveDataManager();
        CSaveDataManager::SetHooks({});
        if (m_data != nullptr)
            m_data->Shutdown();
        DeleteInHeap(m_data);
        plat::SaveDataReset();
        plat::PadReset();
        plat::IoReset();
        fs::remove_all(m_stick);
        GameDataTestHeaps::TearDown();
    }
    // Runs the manager with one press of button every other frame until it
    // has finished.
    static void Drive(CSaveDataManager& manager, uint32_t button)
    {
        for (int frame = 0; frame < 200 && (manager.GetFinishState() == 0 || manager.IsBusy()); ++frame) {
            if (frame % 2 == 0)
                plat::PadInjectPress(button);
            else
                plat::PadInjectRelease(button);
            manager.Update(1.0f / 60);
        }
        plat::PadInjectRelease(button);
        EXPECT_NE(manager.GetFinishState(), 0);
    }
    fs::path m_stick;
    CGameData* m_data = nullptr;
};

TEST_F(SaveRoundTripTest, SavedGameLoadsAutomaticallyAndWritesTheSameBytes)
{
    m_data->GetPlayerAt(0)->SetName("Mirabel");
    std::vector<uint8_t> image(SaveImageSize(), 0);
    ASSERT_TRUE(SaveImageWrite(m_data, image));

    CSaveDataManager* manager = CreateSaveDataManager();
    ASSERT_NE(manager, nullptr);
    manager->Begin();
    ASSERT_TRUE(manager->StartListSave(image.data(), uint32_t(image.size())));
    EXPECT_TRUE(manager->IsBusy());
    EXPECT_TRUE(GetVolatileMemoryLock().IsLentToUtility());
    Drive(*manager, plat::kPadButtonCircle);  // slot 0, empty: no question
    EXPECT_EQ(manager->IsSuccess(), 1);
    EXPECT_EQ(manager->GetResult(), 0);
    EXPECT_EQ(manager->GetMessageId(), CSaveDataManager::kEndFollowUpDone);
    EXPECT_FALSE(GetVolatileMemoryLock().IsLentToUtility());
    manager->End();
    const std::vector<uint8_t> stored = ReadHost(m_stick / "PSP/SAVEDATA/SAVESLOT00/SAVE.DAT");
    EXPECT_EQ(stored.size(), 265116u);
    EXPECT_EQ(stored, image);

    std::vector<uint8_t> loaded(SaveImageSize(), 0);
    manager->Begin();
    ASSERT_TRUE(manager->StartAutoLoad(loaded.data(), uint32_t(loaded.size())));
    EXPECT_EQ(g_notices, 1);
    Drive(*manager, 0);
    EXPECT_EQ(manager->IsSuccess(), 1);
    EXPECT_EQ(manager->GetSlot(), 0);
    manager->End();

    CGameData* second = NewInHeap<CGameData>(kHeapGameResource);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->BootInit());
    ASSERT_EQ(SaveImageRead(second, loaded), kSaveImageApplied);
    EXPECT_STREQ(second->GetPlayerAt(0)->GetName(), "Mirabel");
    std::vector<uint8_t> again(SaveImageSize(), 0);
    ASSERT_TRUE(SaveImageWrite(second, again));
    EXPECT_EQ(again, image);
    second->Shutdown();
    DeleteInHeap(second);
}

TEST_F(SaveRoundTripTest, ImageWithAValidDigestButAForeignHeadIsBrokenData)
{
    // The slot's record matches its bytes, but the bytes are no save image:
    // the utility accepts them, the manager must not.
    saveslot::SlotSource source;
    source.image.assign(SaveImageSize(), 0);
    std::string error;
    ASSERT_TRUE(saveslot::WriteSlot(m_stick.string(), source, error)) << error;
    std::vector<uint8_t> buffer(SaveImageSize(), 0);
    CSaveDataManager* manager = CreateSaveDataManager();
    manager->Begin();
    ASSERT_TRUE(manager->StartAutoLoad(buffer.data(), uint32_t(buffer.size())));
    Drive(*manager, 0);
    EXPECT_EQ(manager->IsSuccess(), 0);
    EXPECT_EQ(manager->GetResult(), CSaveDataManager::kResultBrokenData);
    EXPECT_EQ(manager->GetMessageId(), 0);
    manager->End();
}

// The slot writer's quests, opened in an image the game wrote, are the
// game's own quest entries once the image is read back; a quest the list
// does not hold refuses the slot.
TEST_F(SaveRoundTripTest, QuestsTheSlotWriterOpensAreTheGamesEntries)
{
    GameDataTestParams params;
    params.Create();
    CParamWriter quests;
    for (uint32_t id : {5u, 7u, 9u})
        quests.AddRow(id, CParamRowBuilder(116).Bytes());
    params.Attach(CQuestProgress::kQuestTableKey, quests);
    m_data->ClearAll();
    saveslot::SlotSource source;
    source.image.assign(SaveImageSize(), 0);
    ASSERT_TRUE(SaveImageWrite(m_data, source.image));
    source.openQuests = {{7, true}, {9, false}};
    const std::vector<uint8_t> image = saveslot::BuildImage(source);
    ASSERT_EQ(SaveImageRead(m_data, image), kSaveImageApplied);
    const CQuestProgress& progress = m_data->GetVillageProgress()->GetQuestProgress();
    ASSERT_EQ(progress.QuestCount(), 3u);
    EXPECT_FALSE(progress.FindQuest(5)->IsOpen());
    EXPECT_TRUE(progress.FindQuest(7)->IsOpen());
    EXPECT_TRUE(progress.FindQuest(7)->IsDone());
    EXPECT_TRUE(progress.FindQuest(9)->IsOpen());
    EXPECT_FALSE(progress.FindQuest(9)->IsDone());

    source.openQuests = {{8, false}};
    std::string error;
    EXPECT_FALSE(saveslot::WriteSlot(m_stick.string(), source, error));
    EXPECT_EQ(error, "the image's quest list has no quest 8");
    EXPECT_FALSE(fs::exists(m_stick / "PSP/SAVEDATA/SAVESLOT00/SAVE.DAT"));
    saveslot::OpenQuest parsed;
    EXPECT_TRUE(saveslot::ParseOpenQuest("101,cleared", parsed));
    EXPECT_EQ(parsed.id, 101);
    EXPECT_TRUE(parsed.cleared);
    for (const char* bad : {"", "0", "101,", "101,done", "-3", "x"})
        EXPECT_FALSE(saveslot::ParseOpenQuest(bad, parsed)) << bad;
    m_data->ClearAll();
    params.Destroy();
}

struct Outcome
{
    const char* name;
    int32_t expected;
    int32_t endState;
};

TEST_F(SaveRoundTripTest, OutcomesBecomeTheCallersResultCodes)
{
    CSaveDataManager* manager = CreateSaveDataManager();
    std::vector<uint8_t> buffer(SaveImageSize(), 0);
    ASSERT_TRUE(SaveImageWrite(m_data, buffer));

    // No save at all: list load no data (once its notice is answered),
    // automatic load no data.
    manager->Begin();
    ASSERT_TRUE(manager->StartListLoad(buffer.data(), uint32_t(buffer.size()), CSaveDataManager::kKindOwn));
    Drive(*manager, plat::kPadButtonCircle);
    EXPECT_EQ(manager->GetResult(), CSaveDataManager::kResultNoData);
    // A sibling kind without folders: no data either.
    manager->StartListLoad(buffer.data(), uint32_t(buffer.size()), CSaveDataManager::kKindSiblingFirst);
    EXPECT_EQ(manager->GetResult(), CSaveDataManager::kResultNoData);
    EXPECT_NE(manager->GetFinishState(), 0);
    // Cancelled on the list.
    ASSERT_TRUE(manager->StartListSave(buffer.data(), uint32_t(buffer.size())));
    Drive(*manager, plat::kPadButtonCross);
    EXPECT_EQ(manager->GetResult(), CSaveDataManager::kResultCancelled);
    EXPECT_EQ(manager->GetMessageId(), 0);
    // No stick: a load leaves the message to the game; the save screen says it itself.
    plat::IoRemoveMemoryStick();
    ASSERT_TRUE(manager->StartListLoad(buffer.data(), uint32_t(buffer.size()), CSaveDataManager::kKindOwn));
    Drive(*manager, 0);
    EXPECT_EQ(manager->GetResult(), CSaveDataManager::kResultNoMemoryStick);
    EXPECT_EQ(manager->GetMessageId(), 0);
    ASSERT_TRUE(manager->StartListSave(buffer.data(), uint32_t(buffer.size())));
    Drive(*manager, plat::kPadButtonCircle);
    EXPECT_EQ(manager->GetResult(), CSaveDataManager::kResultNoMemoryStick);
    EXPECT_EQ(manager->GetMessageId(), CSaveDataManager::kEndOwnError);
    plat::IoInsertMemoryStick();
    // No buffer: finished at once with a failed write, no utility run.
    EXPECT_FALSE(manager->StartListSave(nullptr, 0));
    EXPECT_FALSE(manager->IsBusy());
    EXPECT_NE(manager->GetFinishState(), 0);
    EXPECT_EQ(manager->GetResult(), CSaveDataManager::kResultWriteFailed);
    EXPECT_EQ(plat::SaveDataGetStatus(), plat::kSaveDataFinished);
    manager->End();
    EXPECT_FALSE(GetVolatileMemoryLock().IsLentToUtility());

    // Ended while its list is still on screen: the utility is free again and
    // keeps its settings.
    plat::SaveDataSetFolderPrefix("OTHER");
    manager->Begin();
    ASSERT_TRUE(manager->StartListSave(buffer.data(), uint32_t(buffer.size())));
    manager->Update(0);
    EXPECT_EQ(plat::SaveDataGetStatus(), plat::kSaveDataVisible);
    manager->End();
    EXPECT_EQ(plat::SaveDataGetStatus(), plat::kSaveDataNone);
    EXPECT_FALSE(GetVolatileMemoryLock().IsLentToUtility());
    EXPECT_EQ(plat::SaveDataGetFolderPrefix(), "OTHER");
}

TEST_F(SaveRoundTripTest, StickPulledDuringTheSaveGivesMinus8600AndKeepsTheOldSave)
{
    std::vector<uint8_t> first(SaveImageSize(), 0);
    ASSERT_TRUE(SaveImageWrite(m_data, first));
    CSaveDataManager* manager = CreateSaveDataManager();
    manager->Begin();
    ASSERT_TRUE(manager->StartListSave(first.data(), uint32_t(first.size())));
    Drive(*manager, plat::kPadButtonCircle);
    ASSERT_EQ(manager->GetResult(), 0);

    m_data->GetPlayerAt(0)->SetName("Other");
    std::vector<uint8_t> second(SaveImageSize(), 0);
    ASSERT_TRUE(SaveImageWrite(m_data, second));
    ASSERT_TRUE(manager->StartListSave(second.data(), uint32_t(second.size())));
    // Decide slot 0, move to "yes", decide: then two write steps and out.
    const uint32_t presses[] = {plat::kPadButtonCircle, plat::kPadButtonLeft, plat::kPadButtonCircle};
    manager->Update(0);  // the list
    manager->Update(0);  // the pad's first sample
    for (uint32_t button : presses) {
        manager->Update(0);
        plat::PadInjectPress(button);
        manager->Update(0);
        plat::PadInjectRelease(button);
    }
    manager->Update(0);
    manager->Update(0);
    plat::IoRemoveMemoryStick();
    Drive(*manager, 0);
    EXPECT_EQ(manager->GetResult(), CSaveDataManager::kResultNoMemoryStick);
    EXPECT_EQ(manager->GetMessageId(), 0);  // the game asks its own question
    int32_t code = 0;
    EXPECT_TRUE(GetSaveDataErrorCode(code));  // the error record the message tags print
    EXPECT_EQ(code, plat::kIoErrorNoDevice);
    plat::IoInsertMemoryStick();
    manager->End();
    EXPECT_EQ(ReadHost(m_stick / "PSP/SAVEDATA/SAVESLOT00/SAVE.DAT"), first);
}

}  // namespace
