/*
 * Fills a 300-cat village and its item storage, writes the save image, checks bytes at fixed
 * offsets and requires a load followed by a write to give the same bytes. The malformed cases
 * reuse that village: each one patches a few bytes of a good image, expects the village check to
 * refuse it, then loads it through the save path and runs the roster's daily work over it. The
 * last fixture builds its tables from sample text files instead and expects a new game's village
 * to pass the same check.
 */
#include "gamedata/SaveImage.h"

#include "VillageTestFixture.h"
#include "foundation/util/LittleEndian.h"
#include "gamedata/VillageImage.h"
#include "gamedata/items/ItemStorage.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The village block starts at 9632 and the roster 128 bytes into it. The 300 records of 192 bytes
// take 57600 bytes, after which the arrivals follow.
constexpr uint32_t kRosterOffset = 9632 + 128;
constexpr uint32_t kArrivalsOffset = kRosterOffset + 57600;
// The village block is 111428 bytes long, and 9632 + 111428 = 121060 is where the storage begins.
constexpr uint32_t kStorageOffset = 121060;
constexpr uint32_t kPool2Offset = kStorageOffset + 4000;
constexpr uint32_t kPool4Offset = kStorageOffset + 6400;
constexpr uint32_t kCountersOffset = kStorageOffset + 8400;
constexpr uint32_t kMoneyOffset = kStorageOffset + 8600;
constexpr int32_t kHerb = 100;   // ordinary, kind 0
constexpr int32_t kStone = 905;  // ordinary, kind 2
constexpr int32_t kKey = 2200;   // special A, kind 22

uint32_t RecordOffset(int32_t i) { return kRosterOffset + 192 * static_cast<uint32_t>(i); }

// 300 kind-0 cats (every third resident from the start), the 15 workplaces
// and three items.
class VillageSaveImageTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        CParamWriter cats;
        // Ids run from 0 without a gap, so record i holds cat i. FillRecord and the offset checks
        // count on this.
        for (uint32_t id = 0; id < 300; ++id)
            cats.AddRow(id,
                        CatRow({.id = id, .resident = id % 3 == 0, .workplace = static_cast<int8_t>(id % 15)}).Bytes());
        m_params.Attach(kCharacterKey, cats);
        m_params.AttachWorkplaces();
        CParamWriter items;
        // The last argument is the stack maximum, chosen so that the amounts added later split:
        // 150 herbs over 99, and 60 stones over 50.
        AddItem(items, kHerb, 0, 0, 99);
        AddItem(items, kStone, 0, 2, 50);
        AddItem(items, kKey, 0, 22, 9);
        m_params.Attach(kItemKey, items);
        Boot();
    }

    static std::vector<uint8_t> Image()
    {
        std::vector<uint8_t> image(SaveImageSize(), 0xCD);
        EXPECT_TRUE(SaveImageWrite(GetGameData(), image));
        return image;
    }

    // Every saved field of record i set through the record's operations.
    static void FillRecord(CCatRecord& cat, int32_t i)
    {
        cat.SetLocation(100 + i % 50, 100000 + i, false);
        cat.SetCastRowId(i);
        cat.SetCastFileSlot(i % 11);
        cat.SetMood(200 + i);
        cat.SetRoleGroupKey(3 * i);
        for (int32_t k = 0; k < CCatRecord::kRecencyCount; ++k)
            cat.SetRecencyRank(k, static_cast<uint8_t>(i + k));
        cat.SetFatigue(i % 100);
        cat.SetExperience(3 * i);
        cat.SetState(i % 5);
        cat.SetUnmet(i % 2 == 0);
        cat.SetTalkStep(i % 7);
        // The result runs from -1, which stands for no workplace, to 14, the last of the 15
        // workplaces.
        cat.SetWorkplace(i % 16 - 1);
        cat.SetWorkplaceOrder(i % 10);
        cat.SetCertified(i % 2 == 1);
        for (int32_t k = 0; k < CCatRecord::kKeptByteCount; ++k)
            cat.SetKeptByte(k, static_cast<uint8_t>(i * 7 + k));
        cat.SetChief(i % 4 == 0);
        cat.SetMaster(i % 4 == 1);
        cat.SetCastToday(i % 4 == 2);
        cat.SetByte66(static_cast<uint8_t>(i));
        cat.SetByte67(static_cast<uint8_t>(i + 1));
        cat.SetHeldItem(kHerb, static_cast<uint16_t>(1000 + i));
        cat.SetRequestByte(static_cast<uint8_t>(i % 3));
        // Slot 0 stays empty, so the record's talk cursor has to move on to slot 1. The image
        // check on byte 75 and the talk id read after the load both rest on that.
        for (int32_t k = 1; k < CCatRecord::kEventTalkCount; ++k)
            cat.SetEventTalk(k, 70000000 + 10 * i + k);
        cat.SetCultureId(i % 3);
        cat.SetInteractFlagA(i % 5 == 0);
        cat.SetInteractFlagB(i % 5 == 1);
        cat.SetPosition(1.5f * static_cast<float>(i), -2.0f, 0.25f);
        cat.SetFacing(0.5f);
        cat.SetPresence(i % 2 == 0);
        cat.SetAskLock(i % 6 == 0);
        cat.SetCarriedCharacter(i % 20);
        cat.SetTalkTopicValue(i);
        cat.SetTalkOff(i % 7 == 0);
        cat.SetCultureStage(i % 3);
        cat.SetQuestsJoined(i);
        for (int32_t job = 0; job < CCatRecord::kJobCount; ++job)
            cat.SetJobPoints(job, 10 * i + job);
        cat.SetCertificationPending(i % 8 == 0);
        cat.SetGiftReady();
        cat.SetLastGiftDay(i);
        cat.SetPreviousMaster(true);
        cat.SetBodyModeFlag(2);
        cat.SetOutfitFlag(static_cast<uint8_t>(i % 9));
        CCatTalkMemory& talk = cat.GetTalkMemory();
        talk.SetTopicByte(0, static_cast<uint8_t>(i % 200));
        talk.SetTopicByte(1, 1);
        talk.SetFlags(0x1234u + static_cast<uint32_t>(i));
        talk.SetValue(1, i);
        talk.SetValue(2, -i);
        talk.SetValue(3, 7);
    }
};

TEST_F(VillageSaveImageTest, StateLandsAtItsOffsetsAndComesBackByteForByte)
{
    CCatRoster& roster = Roster();
    // The loop below dereferences GetByIndex for each of the 300 records, so a wrong count has to
    // end the test here.
    ASSERT_EQ(roster.GetUsedCount(), 300u);
    for (int32_t i = 0; i < 300; ++i)
        FillRecord(*roster.GetByIndex(i), i);
    // Adding an arrival also changes the cat's state. Cats 7 and 8 had states 2 and 3 from
    // FillRecord, and the image must show 4 for them.
    ASSERT_TRUE(roster.AddArrival(7));
    ASSERT_TRUE(roster.AddArrival(8));
    ASSERT_TRUE(roster.AddArrival(299));
    CItemStorage& storage = GetGameData()->GetItemStorage();
    ASSERT_TRUE(ItemStorageAdd(storage, CItemId(kHerb), 150, kItemPoolWarehouse, true));
    ASSERT_TRUE(ItemStorageAdd(storage, CItemId(kStone), 60, kItemPoolBox, true));
    ASSERT_TRUE(ItemStorageAdd(storage, CItemId(kKey), 4, kItemPoolBox, true));
    ASSERT_TRUE(ItemStorageAdd(storage, CItemId(kHerb), 3, kItemPoolTrade, true));
    storage.SetMoney(123456);

    const std::vector<uint8_t> image = Image();
    for (int32_t i = 0; i < 300; ++i) {
        const uint8_t* record = &image[RecordOffset(i)];
        ASSERT_EQ(LoadLe32(record), static_cast<uint32_t>(i)) << i;
        const int32_t state = i == 7 || i == 8 || i == 299 ? 4 : i % 5;
        ASSERT_EQ(record[44], state) << i;
        ASSERT_EQ(static_cast<int8_t>(record[47]), i % 16 - 1) << i;
        // Job points are 16-bit values from byte 128 of the record, so job 14 sits 28 bytes
        // further on.
        ASSERT_EQ(LoadLe16(record + 128), 10 * i) << i;
        ASSERT_EQ(LoadLe16(record + 128 + 28), 10 * i + 14) << i;
        ASSERT_EQ(record[172], i % 200) << i;
        ASSERT_EQ(LoadLe32(record + 172 + 4), 0x1234u + static_cast<uint32_t>(i)) << i;
        ASSERT_EQ(record[75], 1) << i;  // the cursor moved to the first talk set
        ASSERT_EQ(record[35], 0) << i;
    }
    // Each arrival entry is a pair of 16-bit values, the cat id and a day count. An id of -1 marks
    // an empty entry, and the last entry, 63, must carry it too.
    const int16_t arrivals[] = {7, 1, 8, 1, 299, 1, -1, 0};
    for (uint32_t k = 0; k < 8; ++k)
        EXPECT_EQ(static_cast<int16_t>(LoadLe16(&image[kArrivalsOffset + 2 * k])), arrivals[k]) << k;
    EXPECT_EQ(static_cast<int16_t>(LoadLe16(&image[kArrivalsOffset + 4 * 63])), -1);
    // Pool 1: 99 + 51 herbs; pool 2: 50 + 10 stones; the key in pool 4.
    EXPECT_EQ(image[kStorageOffset + 2], 99);
    EXPECT_EQ(image[kStorageOffset + 4 + 2], 51);
    // An item id is split into hundreds and remainder: 905 becomes 9 and 5, and 2200 begins with
    // 22. The stack count is the third byte of the four-byte entry.
    EXPECT_EQ(image[kPool2Offset], 9);
    EXPECT_EQ(image[kPool2Offset + 1], 5);
    EXPECT_EQ(image[kPool2Offset + 2], 50);
    EXPECT_EQ(image[kPool2Offset + 4 + 2], 10);
    EXPECT_EQ(image[kPool4Offset], 22);
    EXPECT_EQ(image[kPool4Offset + 2], 4);
    // The herb counter covers both additions, 150 to the warehouse and 3 to the trade pool.
    EXPECT_EQ(LoadLe16(&image[kCountersOffset]), 153);  // kind 0 today, pool 8 included
    // Counters take four bytes per kind, so kind 2 starts at 2 * 4, and the extra 2 selects its
    // second 16-bit counter.
    EXPECT_EQ(LoadLe16(&image[kCountersOffset + 2 * 4 + 2]), 60);
    EXPECT_EQ(LoadLe32(&image[kMoneyOffset]), 123456u);
    // Steps over the fourth byte of each four-byte stack entry in the pools, which has to be
    // written as zero.
    for (uint32_t offset = kStorageOffset + 3; offset < kCountersOffset; offset += 4)
        ASSERT_EQ(image[offset], 0) << offset;
    for (uint32_t offset = kMoneyOffset + 4; offset < kStorageOffset + 8616; ++offset)
        ASSERT_EQ(image[offset], 0) << offset;

    ASSERT_EQ(SaveImageRead(GetGameData(), image), kSaveImageApplied);
    EXPECT_EQ(Image(), image);
    // The trade pool is not carried by the image. Its 3 herbs are gone after the load, although
    // the counter still includes them.
    EXPECT_EQ(ItemStorageCount(storage, CItemId(kHerb), kItemPoolTrade), 0u);
    EXPECT_EQ(Roster().GetArrivalCount(), 3u);
    // Cat 299 resumes at slot 1, whose id FillRecord built as 70000000 + 10 * 299 + 1 = 70002991.
    EXPECT_EQ(Roster().FindById(299)->GetCurrentTalkId(), 70000000 + 2990 + 1);
}

// Bytes of a loaded image that name places the game then indexes with.
struct MalformedCase
{
    const char* name;
    uint32_t offset;
    std::vector<uint8_t> bytes;
};

// GoogleTest finds this by argument type when it prints a parameter, so it has to stay in the same
// namespace as MalformedCase.
void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

class VillageMalformedTest : public VillageSaveImageTest, public ::testing::WithParamInterface<MalformedCase>
{};

TEST_P(VillageMalformedTest, LoadsSafelyAndTheVillageCheckRefusesIt)
{
    std::vector<uint8_t> image = Image();
    // Joins the 32-byte head of the save image and the village block into the form
    // VillageImageCheck takes. The capture is by reference, so the second call sees the patched
    // bytes.
    const auto villageImage = [&image] {
        std::vector<uint8_t> village(image.begin(), image.begin() + 32);
        village.insert(village.end(), image.begin() + 9632, image.begin() + 9632 + 111428);
        return village;
    };
    // The unpatched image has to pass first; otherwise the refusal below would prove nothing about
    // the patch.
    ASSERT_TRUE(VillageImageCheck(villageImage()));
    const MalformedCase& c = GetParam();
    std::copy(c.bytes.begin(), c.bytes.end(), image.begin() + c.offset);
    EXPECT_FALSE(VillageImageCheck(villageImage()));

    // Loading a save does not apply the village check, so the patched values do reach the roster.
    ASSERT_EQ(SaveImageRead(GetGameData(), image), kSaveImageApplied);
    // What the game does with a loaded roster: day changes, talks, titles,
    // lists and counts, on every record.
    CCatRoster& roster = Roster();
    roster.TickArrivals();
    roster.BeginDay();
    roster.ResumeDay();
    roster.TickArrivals();
    CCatRecord* list[10] = {};
    // Several results are dropped because the calls themselves are the test: none may index
    // outside its tables. The list holds 10 entries, so ListWorkplace must not report more.
    for (int32_t i = 0; i < CCatRoster::kRecordCount; ++i) {
        CCatRecord& cat = *roster.GetByIndex(i);
        EXPECT_LT(cat.FindNextTalkSlot(), CCatRecord::kEventTalkCount);
        cat.GetCurrentTalkId();
        cat.GetJobTitleMessageId();
        cat.CanBeAsked();
        cat.IsPresent();
        cat.SetEventTalk(2, 5);
        EXPECT_LE(roster.ListWorkplace(cat.GetWorkplace(), list, 10, false), 10u);
    }
    // Workplace 40 is asked for directly in each case, not only in the one that patches it into a
    // record.
    roster.CountMastersInWorkplace(40);
    roster.GetResidentByJoinOrder(40, 0);
    roster.FindFirstFreeInWorkplace(40, false, true);
    EXPECT_EQ(Image().size(), SaveImageSize());
}

// The cases use different records, so the offsets stay easy to tell apart. 0x80 is negative as a
// signed byte. The arrival bytes are little-endian: 5, 0, 0xFF, 0xFF is cat 5 with -1 days, and
// 0x2C, 0x01 is id 300, one past the last cat.
INSTANTIATE_TEST_SUITE_P(Images, VillageMalformedTest,
                         ::testing::Values(MalformedCase{"TalkCursor9", RecordOffset(1) + 75, {9}},
                                           MalformedCase{"TalkCursorNegative", RecordOffset(2) + 75, {0x80}},
                                           MalformedCase{"CultureStage7", RecordOffset(3) + 125, {7}},
                                           MalformedCase{"Workplace40", RecordOffset(4) + 47, {40}},
                                           MalformedCase{"State9", RecordOffset(5) + 44, {9}},
                                           MalformedCase{"ArrivalDaysMinus1", kArrivalsOffset, {5, 0, 0xFF, 0xFF}},
                                           MalformedCase{"ArrivalOfNoCat", kArrivalsOffset, {0x2C, 0x01, 1, 0}}),
                         [](const ::testing::TestParamInfo<MalformedCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // case names can hold no spaces or dashes.
                             return std::string(info.param.name);
                         });

// The sample disc's tables make a new-game village that another console
// accepts (shared play and the celebration copy go through this check).
class SampleDiscVillageTest : public VillageTestFixture
{
protected:
    void AttachSample(int32_t key, const char* name)
    {
        const std::filesystem::path path =
            std::filesystem::path(LUMITARA_TEST_DATA_DIR) / "../data/disc/Param/Resident" / name;
        std::vector<uint8_t> image;
        std::string error;
        // A failed ASSERT leaves only this helper. The calling test goes on without the table.
        ASSERT_TRUE(BuildParamFromFile(path.string(), &image, &error)) << error;
        m_params.AttachImage(key, std::move(image));
    }
};

TEST_F(SampleDiscVillageTest, NewGameVillagePassesTheVillageCheck)
{
    AttachSample(kCharacterKey, "Character.param.txt");
    AttachSample(kEmotionKey, "Emotion.param.txt");
    AttachSample(kItemKey, "ItemParam.param.txt");
    AttachSample(kCultureKey, "Culture.param.txt");
    AttachSample(82, "JobParam.param.txt");
    AttachSample(13, "ObjectParam.param.txt");
    CGameData& data = Boot();
    // An empty roster would leave the check with no cats to judge.
    ASSERT_GT(Roster().GetUsedCount(), 0u);
    std::vector<uint8_t> image(VillageImageSize());
    ASSERT_TRUE(data.WriteOwnVillageImage(image));
    EXPECT_TRUE(VillageImageCheck(image));
    ASSERT_TRUE(data.OpenVillageCopy());
    // The copy is left before TearDown shuts the game data down.
    data.LeaveSharedPlay();
}

}  // namespace
