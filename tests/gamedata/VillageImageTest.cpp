#include "gamedata/VillageImage.h"

#include "GameDataTestHeaps.h"
#include "GameDataTestParams.h"
#include "gamedata/GameData.h"
#include "gamedata/SaveImage.h"
#include "gamedata/VillageData.h"
#include "save/PlayerProfile.h"

#include <vector>

namespace {

constexpr uint32_t kVillageImageSize = 111460;

class VillageImageTest : public GameDataTestHeaps
{
protected:
    void SetUp() override
    {
        GameDataTestHeaps::SetUp();
        m_params.Create();
        m_params.AttachWorkplaces();
        m_data = CreateGameData();
        ASSERT_NE(m_data, nullptr);
        ASSERT_TRUE(m_data->BootInit());
        m_heapUsed = GameHeap()->GetUsedSize();
    }

    void TearDown() override
    {
        if (GetGameData() != nullptr) {
            GetGameData()->Shutdown();
            DestroyGameData();
        }
        m_params.Destroy();
        GameDataTestHeaps::TearDown();
    }

    // Block index's save form, written over fill bytes (the quest slots
    // beyond the tables' rows keep them).
    std::vector<uint8_t> Form(int32_t index, uint8_t fill = 0) const
    {
        std::vector<uint8_t> form(CVillageData::kSaveSize, fill);
        m_data->GetVillage(index)->WriteSave(CVillageData::SaveDest(form.data(), form.size()));
        return form;
    }

    // Gives block index a recognisable save form that passes the village
    // checks: its own visited maps, levels and stages of its facilities and
    // records, stacks and values in its holders, and distinct bytes in the records that
    // keep theirs as read (the trade, kitchen, shop offer, card set, cat gift
    // and cast records, the map flags, the progress and the culture record).
    // The roster, the keyed maps and the decoration record (its objects must
    // name rows) stay as the block holds them.
    void Pattern(int32_t index, uint8_t seed)
    {
        CVillageData& village = *m_data->GetVillage(index);
        for (int32_t type = 0; type < CVillageCore::kFacilityTypeCount; ++type) {
            CFacilityKind& facility = *village.GetFacility(type);
            facility.SetLevel((seed + type) % 6 % (facility.GetMaxLevel() + 1));
            facility.CommitLevel();
            facility.SetLooseUnits(seed + type);
        }
        village.GetLookRecord().SetRequestedStage(seed % 4);
        village.GetLookRecord().Update();
        village.GetGrowthRecord().SetLevel(seed % 13);
        village.GetEventLevelRecord().SetLevel(seed % 6);
        village.GetRaceCourseRecord().SetCourse(seed % 5, 1);
        village.GetStock180(seed % 32)->SetFlag(seed % 8, true);
        *village.GetStock180(seed % 32)->RegisterAt(seed % 8) = seed * 1000;
        village.GetStock180(seed % 32)->SetValueA(seed);
        village.GetHolder68(seed % 32)->AddStack(CItemStack(CItemId(100 + seed), 2));
        village.GetStock88(seed % 64)->SetDrawOverride(1000 + seed);
        village.GetFacility(seed % 10)->GetItemSlot(seed % 5)->AddStack(CItemStack(CItemId(200 + seed), 1));
        village.GetFacilityShopRecord().SetBought(seed, true);
        village.GetFacilityShopRecord().SetDaysLeft(seed % 13, seed);
        village.GetDayStateRecord().SetPendingState(seed % 2);
        village.GetShopBuildingRecord().SetLevel(seed % 2);
        village.GetKitchenRecord().SetGrade(seed % 3);
        village.GetTradeRecord().GetSlot(seed % 5)->startDay = seed;
        village.GetTradeRecord().SetKindPending(seed % 6, true);
        std::vector<uint8_t> form = Form(index);
        for (uint32_t i = 0; i < 32; ++i) {
            const uint16_t mapId = static_cast<uint16_t>(100 + seed + i);
            form[2 * i] = static_cast<uint8_t>(mapId);
            form[2 * i + 1] = static_cast<uint8_t>(mapId >> 8);
        }
        auto fill = [&](uint32_t from, uint32_t to) {
            for (uint32_t i = from; i < to; ++i)
                form[i] = static_cast<uint8_t>(i * 7 + seed);
        };
        // The set's cards must pass the card check: only its trailing bytes.
        fill(CVillageCore::kCardSetOffset + CVillageCardSet5::kEnabledOffset, CVillageCore::kGuaranteedDropOffset);
        fill(CVillageCore::kCatGiftOffset, CVillageCore::kPlacedHoldersOffset);
        fill(CVillageCore::kCastRolesOffset, CVillageCore::kPointMapOffset);
        // The role table's row ids must be -1 or more: their top bytes 0.
        for (uint32_t g = 0; g < 10; ++g)
            for (uint32_t n = 0; n < 10; ++n)
                form[CVillageCore::kCastRolesOffset + 16 + 64 * g + 4 * n + 3] = 0;
        fill(CVillageCore::kMapFlagsAOffset, CVillageData::kSaveSize);
        village.ReadSave(CVillageData::SaveSource(form.data(), form.size()));
    }

    GameDataTestParams m_params;
    CGameData* m_data = nullptr;
    uint32_t m_heapUsed = 0;
};

TEST_F(VillageImageTest, ImageIsTheHeaderAndTheVillageForm)
{
    EXPECT_EQ(VillageImageSize(), kVillageImageSize);
    Pattern(0, 3);
    std::vector<uint8_t> image(kVillageImageSize, 0xCD);
    ASSERT_TRUE(m_data->WriteOwnVillageImage(image));
    EXPECT_EQ(0, memcmp(image.data(), m_data->GetHeader().bytes, 32));
    const std::vector<uint8_t> form = Form(0, 0xCD);
    EXPECT_TRUE(std::equal(form.begin(), form.end(), image.begin() + 32));
    EXPECT_TRUE(VillageImageCheck(image));

    // No block 1 outside shared play, and a short buffer is refused.
    EXPECT_FALSE(m_data->WriteVillageImage(image, 1));
    EXPECT_FALSE(m_data->ReadSharedVillageImage(image));
    std::vector<uint8_t> shortImage(kVillageImageSize - 1);
    EXPECT_FALSE(m_data->WriteOwnVillageImage(shortImage));
}

struct BadVillageImage
{
    const char* name;
    uint32_t offset;
    uint32_t value;
    uint32_t length;
};

void PrintTo(const BadVillageImage& c, std::ostream* os) { *os << c.name; }

class VillageImageBadTest : public VillageImageTest, public ::testing::WithParamInterface<BadVillageImage>
{};

TEST_P(VillageImageBadTest, RefusedAndNothingChanged)
{
    Pattern(0, 1);
    std::vector<uint8_t> image(kVillageImageSize);
    ASSERT_TRUE(m_data->WriteOwnVillageImage(image));
    const BadVillageImage& c = GetParam();
    if (c.offset != ~0u) {
        for (uint32_t i = 0; i < 4; ++i)
            image[c.offset + i] = static_cast<uint8_t>(c.value >> (8 * i));
    }
    Pattern(0, 9);
    const std::vector<uint8_t> before = Form(0);
    const std::span<const uint8_t> view(image.data(), c.length);
    EXPECT_FALSE(VillageImageCheck(view));
    EXPECT_FALSE(m_data->ReadVillageImage(view, 0));
    EXPECT_EQ(Form(0), before);
}

INSTANTIATE_TEST_SUITE_P(
    Images, VillageImageBadTest,
    ::testing::Values(BadVillageImage{"WrongMagic", 0, 0x10000020, kVillageImageSize},
                      // The size word holds the save-image size, not the image's own.
                      BadVillageImage{"OwnSizeInSizeWord", 4, kVillageImageSize, kVillageImageSize},
                      BadVillageImage{"Truncated", ~0u, 0, kVillageImageSize - 4}, BadVillageImage{"Empty", ~0u, 0, 0}),
    [](const ::testing::TestParamInfo<BadVillageImage>& info) { return std::string(info.param.name); });

TEST_F(VillageImageTest, CelebrationCopyHoldsTheOwnVillageAndLeavesWithoutTrace)
{
    Pattern(0, 5);
    ASSERT_TRUE(m_data->OpenVillageCopy());
    EXPECT_FALSE(m_data->OpenVillageCopy());
    EXPECT_EQ(m_data->GetCurrentVillageIndex(), 1);
    EXPECT_EQ(m_data->GetPlayerAt(1), nullptr);
    EXPECT_EQ(Form(1), Form(0));

    Pattern(0, 6);
    ASSERT_TRUE(m_data->CopyOwnVillageToSecond());
    EXPECT_EQ(Form(1), Form(0));
    m_data->LeaveSharedPlay();
    EXPECT_EQ(m_data->GetVillage(1), nullptr);
    EXPECT_FALSE(m_data->CopyOwnVillageToSecond());
    EXPECT_EQ(GameHeap()->GetUsedSize(), m_heapUsed);
}

TEST_F(VillageImageTest, HostKeepsTheSharedVillageButItsOwnVisitedMaps)
{
    Pattern(0, 1);
    const std::vector<uint8_t> own = Form(0);
    ASSERT_TRUE(m_data->EnterSharedPlay());
    Pattern(1, 2);
    const std::vector<uint8_t> shared = Form(1);
    ASSERT_TRUE(m_data->CommitSharedPlay());
    const std::vector<uint8_t> after = Form(0);
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + 64, own.begin()));
    EXPECT_TRUE(std::equal(after.begin() + 64, after.end(), shared.begin() + 64));
    m_data->LeaveSharedPlay();
    EXPECT_EQ(GameHeap()->GetUsedSize(), m_heapUsed);
}

// The shared village the host keeps carries the day of its first shared play
// in stamp 54; a later session keeps that day.
TEST_F(VillageImageTest, TheHostsFirstSharedVillageStampsItsDay)
{
    ASSERT_EQ(m_data->GetVillage(0)->GetProgress().DaysSince(CVillageProgress::kStampSharedVillage), -1);
    ASSERT_TRUE(m_data->EnterSharedPlay());
    CVillageProgress& shared = m_data->GetVillage(1)->GetProgress();
    shared.AdvanceDay();
    shared.AdvanceDay();
    ASSERT_TRUE(m_data->CommitSharedPlay());
    m_data->LeaveSharedPlay();
    const CVillageProgress& own = m_data->GetVillage(0)->GetProgress();
    EXPECT_EQ(own.GetStamp(CVillageProgress::kStampSharedVillage), 3);

    ASSERT_TRUE(m_data->EnterSharedPlay());
    ASSERT_TRUE(m_data->CopyOwnVillageToSecond());  // the host's village, as the session fills it
    m_data->GetVillage(1)->GetProgress().AdvanceDay();
    ASSERT_TRUE(m_data->CommitSharedPlay());
    m_data->LeaveSharedPlay();
    EXPECT_EQ(m_data->GetVillage(0)->GetProgress().GetStamp(CVillageProgress::kStampSharedVillage), 3);
    EXPECT_EQ(m_data->GetVillage(0)->GetProgress().GetDayCounter(), 4);
}

TEST_F(VillageImageTest, GuestTakesItsOwnProfileBack)
{
    ASSERT_TRUE(m_data->EnterSharedPlay());
    m_data->SetSessionMemberCount(2);
    m_data->SetPlayerIndex(1);
    m_data->GetPlayerAt(1)->SetName("Guest");
    m_data->GetPlayerAt(1)->GetImportedCat(0)->SetName("Burr");
    // The shared village (the current one) hands its value 894 to the
    // guest's own village, and no other value.
    ASSERT_EQ(m_data->GetCurrentVillage(), m_data->GetVillage(1));
    *m_data->GetVillage(1)->GetProgress().GetFlags().ValueAt(894) = 37;
    *m_data->GetVillage(1)->GetProgress().GetFlags().ValueAt(895) = 5;
    ASSERT_TRUE(m_data->CommitSharedPlay());
    EXPECT_EQ(*m_data->GetVillage(0)->GetProgress().GetFlags().ValueAt(894), 37);
    EXPECT_EQ(*m_data->GetVillage(0)->GetProgress().GetFlags().ValueAt(895), 0);
    m_data->LeaveSharedPlay();
    EXPECT_STREQ(m_data->GetPlayerAt(0)->GetName(), "Guest");
    EXPECT_STREQ(m_data->GetPlayerAt(0)->GetImportedCat(0)->GetName(), "Burr");
    EXPECT_EQ(GameHeap()->GetUsedSize(), m_heapUsed);
}

}  // namespace
