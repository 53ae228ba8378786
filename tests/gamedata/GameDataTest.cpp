/*
 * Tests the life of the game data: boot, entering and leaving shared play, the free accessors that
 * pick the local player and village, clearing, and the session block. The fixture boots a solo
 * game data over real heaps and parameter tables. Heap use is compared before and after, so a
 * block that is not given back shows up as a number. The out-of-memory cases go further: they
 * squeeze the game heap until one chosen allocation of the shared-play build fails, then check
 * that the solo state is intact and that shared play can still be entered.
 */
#include "gamedata/GameData.h"

#include "GameDataTestHeaps.h"
#include "GameDataTestParams.h"
#include "foundation/memory/HeapAlloc.h"
#include "gamedata/SaveImage.h"
#include "gamedata/VillageImage.h"
#include "gamedata/VillageData.h"
#include "gamedata/records/SessionBlock.h"
#include "gamedata/records/SessionSlotTable.h"
#include "save/ImportedCatTable.h"
#include "save/PlayerProfile.h"

#include <ostream>
#include <vector>

namespace {

class GameDataTest : public GameDataTestHeaps
{
protected:
    // The tables are attached through the game heap, so the heaps come first. The starting heap
    // use is measured after the tables are attached and before the game data is made, so a later
    // comparison covers the game data's own blocks.
    void SetUp() override
    {
        GameDataTestHeaps::SetUp();
        // Every cat record names a workplace, so a village copy passes its check.
        m_params.Create();
        m_params.AttachWorkplaces();
        m_heapUsedAtStart = GameHeap()->GetUsedSize();
        m_data = CreateGameData();
        ASSERT_NE(m_data, nullptr);
        ASSERT_TRUE(m_data->BootInit());
    }

    // The boot test destroys the game data itself, hence the null test. The party query is a
    // global setting that one test replaces, so it is reset here to keep it from reaching later
    // tests.
    void TearDown() override
    {
        if (GetGameData() != nullptr) {
            GetGameData()->Shutdown();
            DestroyGameData();
        }
        SetNetPartyActiveQuery(nullptr);
        m_params.Destroy();
        GameDataTestHeaps::TearDown();
    }

    std::vector<uint8_t> Image() const
    {
        std::vector<uint8_t> image(SaveImageSize());
        EXPECT_TRUE(SaveImageWrite(m_data, image));
        return image;
    }

    // A recognisable save form for a record that keeps its bytes.
    template <typename Record>
    static void Fill(Record& record, uint8_t value)
    {
        // A fixed-extent span must be given exactly its own number of elements, so the buffer is
        // sized from the same kSaveSize.
        std::vector<uint8_t> bytes(Record::kSaveSize, value);
        record.ReadSave(std::span<const uint8_t, Record::kSaveSize>(bytes.data(), Record::kSaveSize));
    }

    template <typename Record>
    static uint8_t FirstByte(const Record& record)
    {
        std::vector<uint8_t> bytes(Record::kSaveSize);
        record.WriteSave(std::span<uint8_t, Record::kSaveSize>(bytes.data(), Record::kSaveSize));
        return bytes[0];
    }

    GameDataTestParams m_params;
    uint32_t m_heapUsedAtStart = 0;
    CGameData* m_data = nullptr;
};

TEST_F(GameDataTest, BootMakesTheSoloStateAndShutdownGivesEveryBlockBack)
{
    EXPECT_EQ(GetGameData(), m_data);
    EXPECT_EQ(CreateGameData(), m_data);
    ASSERT_NE(m_data->GetPlayerAt(0), nullptr);
    EXPECT_EQ(m_data->GetPlayerAt(1), nullptr);
    EXPECT_EQ(m_data->GetPlayerAt(4), nullptr);
    ASSERT_NE(m_data->GetVillage(0), nullptr);
    EXPECT_EQ(m_data->GetVillage(1), nullptr);
    EXPECT_EQ(m_data->GetVillage(-1), nullptr);
    EXPECT_EQ(m_data->GetCurrentVillageIndex(), 0);
    EXPECT_EQ(m_data->GetSessionBlock(), nullptr);
    EXPECT_EQ(m_data->GetHeader().GetMagic(), kSaveImageMagic);
    EXPECT_EQ(m_data->GetHeader().GetImageSize(), SaveImageSize());
    EXPECT_EQ(m_data->GetEventHeldCatMood(), -1);
    EXPECT_EQ(m_data->GetTimedConditionInterval(), 900);
    EXPECT_TRUE(m_data->IsTimedConditionOn());
    // Exact equality holds because the fixture pins the clocks; with running clocks the second
    // could change between the boot and this line.
    EXPECT_EQ(m_data->GetPlayerAt(0)->GetTimeStamp(), CPlayerProfile::CurrentTimeSeconds());

    // Profile 0's imported cats fill row 0 of the table.
    const CImportedCatTable* table = m_data->GetImportedCatTable();
    ASSERT_NE(table, nullptr);
    for (int32_t k = 0; k < 5; ++k)
        EXPECT_EQ(table->GetEntry(k), m_data->GetPlayerAt(0)->GetImportedCat(k));
    EXPECT_EQ(table->GetEntry(5), nullptr);

    // Shutdown empties the object, which can still be asked, and DestroyGameData then removes it,
    // so the null checks are split between the two.
    m_data->Shutdown();
    EXPECT_EQ(m_data->GetPlayerAt(0), nullptr);
    EXPECT_EQ(m_data->GetVillage(0), nullptr);
    EXPECT_EQ(m_data->GetImportedCatTable(), nullptr);
    DestroyGameData();
    EXPECT_EQ(GetGameData(), nullptr);
    EXPECT_EQ(GameDataPlayer(), nullptr);
    EXPECT_EQ(GameDataVillage(), nullptr);
    EXPECT_EQ(GameHeap()->GetUsedSize(), m_heapUsedAtStart);
}

TEST_F(GameDataTest, SharedPlayAddsPlayersAndTheSecondVillageAndLeavingRemovesThem)
{
    ASSERT_TRUE(m_data->EnterSharedPlay());
    EXPECT_FALSE(m_data->EnterSharedPlay());
    EXPECT_EQ(m_data->GetCurrentVillageIndex(), 1);
    ASSERT_NE(m_data->GetVillage(1), nullptr);
    ASSERT_NE(m_data->GetSessionBlock(), nullptr);
    EXPECT_NE(m_data->GetSessionBlock()->GetSlotTable(), nullptr);
    for (uint32_t p = 1; p < 4; ++p) {
        ASSERT_NE(m_data->GetPlayerAt(p), nullptr);
        EXPECT_EQ(m_data->GetImportedCatTable()->Get(static_cast<int32_t>(p), 4),
                  m_data->GetPlayerAt(p)->GetImportedCat(4));
    }

    EXPECT_TRUE(m_data->SetSessionMemberId(2, 7));
    EXPECT_FALSE(m_data->SetSessionMemberId(4, 7));
    EXPECT_EQ(m_data->GetSessionMemberId(2), 7);
    EXPECT_EQ(m_data->GetSessionMemberId(-1), -1);
    EXPECT_EQ(m_data->FindSessionMember(7), 2);
    // Slot 0 still holds -1, the mark of an unused slot, so a search for -1 finds the first of
    // those.
    EXPECT_EQ(m_data->FindSessionMember(-1), 0);
    EXPECT_EQ(m_data->FindSessionMember(9), -1);

    m_data->SetSessionMemberCount(3);
    m_data->SetPlayerIndex(2);
    EXPECT_TRUE(IsSharedPlayActive());
    // A guest gets its own profile and its own village.
    EXPECT_EQ(GameDataPlayer(), m_data->GetPlayerAt(2));
    EXPECT_EQ(GameDataVillage(), m_data->GetVillage(0));
    // Index 0 gets the second village, unlike the guest at index 2. Index 5 lies beyond the four
    // players, so there is no profile for it.
    m_data->SetPlayerIndex(0);
    EXPECT_EQ(GameDataVillage(), m_data->GetVillage(1));
    m_data->SetPlayerIndex(5);
    EXPECT_EQ(GameDataPlayer(), nullptr);

    m_data->LeaveSharedPlay();
    EXPECT_EQ(m_data->GetSessionBlock(), nullptr);
    EXPECT_EQ(m_data->GetVillage(1), nullptr);
    EXPECT_EQ(m_data->GetPlayerAt(1), nullptr);
    EXPECT_EQ(m_data->GetPlayerIndex(), 0);
    EXPECT_EQ(m_data->GetCurrentVillageIndex(), 0);
    EXPECT_EQ(m_data->GetImportedCatTable()->Get(1, 0), nullptr);
    EXPECT_EQ(m_data->GetImportedCatTable()->Get(0, 0), m_data->GetPlayerAt(0)->GetImportedCat(0));
    EXPECT_EQ(m_data->GetSessionMemberCount(), 0);
    EXPECT_FALSE(IsSharedPlayActive());
}

TEST_F(GameDataTest, AccessorsOutsideSharedPlay)
{
    // Outside shared play profile 0 whatever the local index holds.
    m_data->SetPlayerIndex(2);
    EXPECT_EQ(GameDataPlayer(), m_data->GetPlayerAt(0));
    EXPECT_EQ(GameDataPlayerIndex(), 2);
    EXPECT_EQ(GameDataVillage(), m_data->GetVillage(0));
    // Without a session block the member calls answer "none" and ignore sets.
    EXPECT_FALSE(m_data->SetSessionMemberId(0, 1));
    EXPECT_EQ(m_data->GetSessionMemberId(0), -1);
    EXPECT_EQ(m_data->FindSessionMember(-1), -1);
    m_data->SetSessionMemberCount(2);
    EXPECT_EQ(m_data->GetSessionMemberCount(), 0);
    // The network party alone makes it shared play.
    SetNetPartyActiveQuery([] { return true; });
    EXPECT_TRUE(IsSharedPlayActive());
    // Both sides are null here: players 1 to 3 come with EnterSharedPlay, which this test does not
    // call. The accessor follows the local index instead of falling back to profile 0.
    EXPECT_EQ(GameDataPlayer(), m_data->GetPlayerAt(2));
}

// The index of 3 must survive, whereas leaving a real session resets it to 0, so the call has to
// notice the missing session before it touches anything.
TEST_F(GameDataTest, LeavingSharedPlayWithoutASessionChangesNothing)
{
    m_data->SetPlayerIndex(3);
    m_data->LeaveSharedPlay();
    EXPECT_EQ(m_data->GetPlayerIndex(), 3);
    EXPECT_NE(m_data->GetVillage(0), nullptr);
    EXPECT_NE(m_data->GetPlayerAt(0), nullptr);
}

// The game heap's cost of one block of that many bytes.
uint32_t BlockCost(size_t bytes)
{
    CHeap* heap = GetHeap(kHeapGameResource);
    // Measuring a real allocation takes in whatever the heap adds to the requested size, which
    // sizeof alone would miss.
    const uint32_t before = heap->GetUsedSize();
    void* block = AllocFromHeap(bytes, heap);
    const uint32_t cost = heap->GetUsedSize() - before;
    FreeToOwnerHeap(block);
    return cost;
}

// Fills the game heap so that exactly room bytes stay free, in one block.
void* LeaveRoom(uint32_t room)
{
    CHeap* heap = GetHeap(kHeapGameResource);
    // Filling the largest block leaves a single remainder only if the free memory is in one piece.
    EXPECT_EQ(heap->GetLargestFree(), heap->GetFreeSize());
    // The 16 is what the filler block costs beyond its payload. With 1024 bytes free and a room of
    // 256, 752 bytes are requested, 768 are used and 256 stay free.
    void* filler = heap->Alloc(heap->GetLargestFree() - room - 16);
    EXPECT_NE(filler, nullptr);
    EXPECT_EQ(heap->GetFreeSize(), room);
    return filler;
}

// Shared play's blocks allocated in order, by their heap cost. A build that
// runs out at any of them gives everything back, so shared play can be
// entered later; with room for all of them the build goes through.
struct PartialBuildCase
{
    const char* name;
    bool (*open)(CGameData& data);
    bool keepsLastBlock;  // the last block is still held once the build is done
    // A function and not a ready list, because the costs are measured on the game heap, which does
    // not exist yet when the cases are registered.
    std::vector<uint32_t> (*costs)();
};

// Without this, gtest would print the struct's raw bytes in its messages.
void PrintTo(const PartialBuildCase& c, std::ostream* out) { *out << c.name; }

class SharedPlayOutOfMemoryTest : public GameDataTest, public ::testing::WithParamInterface<PartialBuildCase>
{};

// First runs the build with plenty of room to prove the cost list complete, then repeats it once
// for each listed block with too little room for that block, and at the end with room for exactly
// the total.
TEST_P(SharedPlayOutOfMemoryTest, FailureAtEveryStepLeavesNothingBehind)
{
    CHeap* heap = GameHeap();
    const std::vector<uint32_t> costs = GetParam().costs();
    uint32_t total = 0;
    for (uint32_t cost : costs)
        total += cost;
    // The list is the whole build: nothing else is allocated on the way.
    const uint32_t usedBefore = heap->GetUsedSize();
    ASSERT_TRUE(GetParam().open(*m_data));
    // If the build gains an allocation, this fails until the cost list has it too.
    ASSERT_EQ(heap->GetUsedSize() - usedBefore, GetParam().keepsLastBlock ? total : total - costs.back());
    m_data->LeaveSharedPlay();
    ASSERT_EQ(heap->GetUsedSize(), usedBefore);

    uint32_t room = 0;
    for (size_t step = 0; step < costs.size(); ++step) {
        SCOPED_TRACE(step);
        // This is 16 bytes short for the block of this step, while the blocks before it fit. With
        // costs of 112 and 64, step 0 leaves 96 and step 1 leaves 160: the first block takes 112,
        // and the remaining 48 cannot hold the second.
        void* filler = LeaveRoom(room + costs[step] - 16);
        const uint32_t used = heap->GetUsedSize();
        EXPECT_FALSE(GetParam().open(*m_data));
        EXPECT_EQ(heap->GetUsedSize(), used);
        EXPECT_EQ(m_data->GetSessionBlock(), nullptr);
        EXPECT_EQ(m_data->GetVillage(1), nullptr);
        EXPECT_EQ(m_data->GetCurrentVillageIndex(), 0);
        for (uint32_t p = 1; p < 4; ++p) {
            EXPECT_EQ(m_data->GetPlayerAt(p), nullptr);
            EXPECT_EQ(m_data->GetImportedCatTable()->Get(static_cast<int32_t>(p), 0), nullptr);
        }
        // The filler goes back before the next round, since LeaveRoom expects the free memory in
        // one piece.
        FreeToOwnerHeap(filler);
        room += costs[step];
    }
    void* filler = LeaveRoom(total);
    EXPECT_TRUE(GetParam().open(*m_data));
    m_data->LeaveSharedPlay();
    FreeToOwnerHeap(filler);
    EXPECT_TRUE(m_data->EnterSharedPlay());
    m_data->LeaveSharedPlay();
    EXPECT_EQ(heap->GetUsedSize(), usedBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SharedPlayOutOfMemoryTest,
    ::testing::Values(PartialBuildCase{"EnterSharedPlay", [](CGameData& data) { return data.EnterSharedPlay(); }, true,
                                       [] {
                                           // Players 1, 2 and 3 get one profile each, of the same
                                           // size, so the cost is measured once.
                                           const uint32_t profile = BlockCost(sizeof(CPlayerProfile));
                                           return std::vector<uint32_t>{BlockCost(sizeof(CVillageData)),
                                                                        profile,
                                                                        profile,
                                                                        profile,
                                                                        BlockCost(sizeof(CSessionBlock)),
                                                                        BlockCost(sizeof(CSessionSlotTable))};
                                       }},
                      // The copy goes through an image buffer, freed before the end.
                      PartialBuildCase{"OpenVillageCopy", [](CGameData& data) { return data.OpenVillageCopy(); }, false,
                                       [] {
                                           // The image buffer has to be last in the list, because
                                           // a false keepsLastBlock subtracts the last cost from
                                           // the total.
                                           return std::vector<uint32_t>{
                                               BlockCost(sizeof(CVillageData)), BlockCost(sizeof(CSessionBlock)),
                                               BlockCost(sizeof(CSessionSlotTable)), BlockCost(VillageImageSize())};
                                       }}),
    [](const ::testing::TestParamInfo<PartialBuildCase>& info) { return info.param.name; });

// The two ClearAll calls differ in the current village. In shared play that is village 1, and the
// item storage and the card album keep their bytes; back in village 0 both are cleared. Profile
// 0's name and the gallery record are cleared even in shared play.
TEST_F(GameDataTest, ClearAllInTheSecondVillageKeepsTheRootRecords)
{
    Fill(m_data->GetItemStorage(), 0x11);
    Fill(m_data->GetVillageCardAlbum(), 0x22);
    Fill(m_data->GetGalleryUnlockRecord(), 0x33);
    Fill(m_data->GetSystemSettings(), 0x44);
    ASSERT_TRUE(m_data->EnterSharedPlay());
    Fill(*m_data->GetVillage(1), 0x55);
    Fill(*m_data->GetVillage(0), 0x66);
    m_data->GetPlayerAt(0)->SetName("Before");

    m_data->ClearAll();
    EXPECT_STREQ(m_data->GetPlayerAt(0)->GetName(), "");
    EXPECT_EQ(FirstByte(*m_data->GetVillage(1)), 0);
    EXPECT_EQ(FirstByte(*m_data->GetVillage(0)), 0x66);
    EXPECT_EQ(FirstByte(m_data->GetGalleryUnlockRecord()), 0xFF);  // empty entries
    EXPECT_EQ(FirstByte(m_data->GetItemStorage()), 0x11);
    EXPECT_EQ(FirstByte(m_data->GetVillageCardAlbum()), 0x22);

    m_data->LeaveSharedPlay();
    m_data->ClearAll();
    EXPECT_EQ(FirstByte(m_data->GetItemStorage()), 0);
    EXPECT_EQ(FirstByte(m_data->GetVillageCardAlbum()), 0);
    EXPECT_EQ(FirstByte(*m_data->GetVillage(0)), 0);
    // The system settings are never cleared.
    EXPECT_EQ(FirstByte(m_data->GetSystemSettings()), 0x44);
}

TEST_F(GameDataTest, ResetImportedCatsEmptiesProfileZerosCatsButClearAllDoesNot)
{
    CImportedCat* cat = m_data->GetPlayerAt(0)->GetImportedCat(1);
    cat->SetName("Pip");
    m_data->ClearAll();
    EXPECT_TRUE(cat->IsValid());
    m_data->ResetImportedCats();
    EXPECT_FALSE(cat->IsValid());
}

TEST_F(GameDataTest, SessionSlotTableBounds)
{
    CSessionBlock block;
    EXPECT_EQ(block.FindMember(-1), 0);
    ASSERT_TRUE(block.CreateSlotTable());
    CSessionSlotTable* table = block.GetSlotTable();
    // A second create is refused and the first table stays, so pointers to it remain usable.
    EXPECT_FALSE(block.CreateSlotTable());
    EXPECT_EQ(block.GetSlotTable(), table);
    const int32_t value = 9;
    table->SetEntry(24, &value);
    table->SetEntry(23, &value);
    table->SetEntry(0, nullptr);
    EXPECT_EQ(*table->EntryAt(23), 9);
    EXPECT_EQ(*table->EntryAt(0), -1);
    EXPECT_EQ(table->EntryAt(24), nullptr);
    const int32_t pair[2] = {40, 3};
    table->SetPair(3, pair);
    table->SetPair(4, pair);
    EXPECT_EQ(table->GetPairWord(3, 0), 40);
    EXPECT_EQ(table->GetPairWord(3, 1), 3);
    block.Reset();
    EXPECT_EQ(block.GetSlotTable(), nullptr);
}

}  // namespace
