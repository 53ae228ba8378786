/*
 * Reads the older game's system image into the current game data, then checks what is taken over,
 * what is cleared and what the later save formats make of it. Most tests patch a nearly empty
 * image at known offsets, read it and ask the game objects for the result. Others write and reread
 * a whole save, check a village's saved form or step a region's state. Parameter tables are
 * attached before the game boots, so a test that needs other tables shuts the game down, attaches
 * them and boots again.
 */
#include "gamedata/SystemImage.h"

#include "VillageTestFixture.h"
#include "foundation/util/LittleEndian.h"
#include "gamedata/SaveImage.h"
#include "gamedata/VillageImage.h"
#include "gamedata/cats/CastRoleTable.h"
#include "gamedata/progress/QuestProgress.h"
#include "gamedata/progress/VillageProgress.h"
#include "gamedata/records/BreakfastRecord.h"
#include "save/ImportedCat.h"
#include "save/PlayerProfile.h"

#include <vector>

namespace {

constexpr uint32_t kVillage = 3328;
// Comes to 70132, an offset in the whole image like the others here. The settings follow 16 bytes
// later.
constexpr uint32_t kMoney = 63332 + 6800;
constexpr uint32_t kSettings = 70148;
constexpr uint32_t kSetA = kVillage + 27952;
// Comes to 37052 and starts with a count word. Then come 128 four-byte keys and, from 37568 on,
// one byte for each key.
constexpr uint32_t kPointMap = kVillage + 33724;

std::vector<uint8_t> SystemImage()
{
    std::vector<uint8_t> image(kSystemImageSize, 0);
    StoreLe32(image.data(), kSystemImageMagic);
    StoreLe32(image.data() + 4, kSystemImageSize);
    // Empty lists are -1, as the older game wrote them.
    for (uint32_t i = 0; i < 100; ++i)
        StoreLe16(image.data() + kSetA + 2 * i, 0xFFFF);
    // Neither zero nor the 77 some tests set beforehand, so Money() tells an image that was read
    // from a cleared game and from an untouched one.
    StoreLe32(image.data() + kMoney, 3000);
    return image;
}

class SystemImageTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        m_params.AttachWorkplaces();
        m_data = &Boot();
    }

    int32_t Money() const { return m_data->GetItemStorage().GetMoney(); }

    CGameData* m_data = nullptr;
};

TEST_F(SystemImageTest, ImagesWithAWrongHeadOrLengthChangeNothing)
{
    struct Case
    {
        const char* name;
        // The magic and size here are words stored in the image; length is what the reader is
        // actually handed.
        uint32_t magic;
        uint32_t size;
        uint32_t length;
    };
    // The size words 123075 and 123077 lie on either side of the right 123076. Each case has a
    // single defect, so a refusal can be put down to it.
    for (const Case& c : {Case{"size word one short", 49, 123075, kSystemImageSize},
                          Case{"size word one long", 49, 123077, kSystemImageSize},
                          Case{"other magic", 48, kSystemImageSize, kSystemImageSize},
                          Case{"short buffer", 49, kSystemImageSize, kSystemImageSize - 1}}) {
        std::vector<uint8_t> image = SystemImage();
        StoreLe32(image.data(), c.magic);
        StoreLe32(image.data() + 4, c.size);
        // A read that cleared the game before checking would leave 0, and one that went through
        // would leave 3000; only a refusal that touches nothing leaves 77.
        m_data->GetItemStorage().SetMoney(77);
        EXPECT_FALSE(SystemImageRead(m_data, std::span<const uint8_t>(image.data(), c.length), false)) << c.name;
        EXPECT_EQ(Money(), 77) << c.name;
    }
    EXPECT_FALSE(SystemImageRead(nullptr, SystemImage(), false));
}

TEST_F(SystemImageTest, AnImageBecomesTheNewGameAndKeepsTheSaveHeader)
{
    std::vector<uint8_t> image = SystemImage();
    // Fills the list to its last place with 5000 to 5099, so the check of place 99 below shows
    // that the whole hundred was read.
    for (uint32_t i = 0; i < 100; ++i)
        StoreLe16(image.data() + kSetA + 2 * i, static_cast<uint16_t>(5000 + i));
    // The map is filled completely. Its keys run from 10 to 10 + 127 = 137, and the last one has a
    // zero byte, so point 137 must come out as not enabled.
    StoreLe32(image.data() + kPointMap, 128);
    for (uint32_t i = 0; i < 128; ++i) {
        StoreLe32(image.data() + kPointMap + 4 + 4 * i, 10 + i);
        image[kPointMap + 4 + 4 * 128 + i] = 0;
    }
    // The comparison of settingsBefore and settingsAfter would show these bytes if the read took
    // them over.
    for (uint32_t i = 0; i < 32; ++i)
        image[kSettings + i] = 0x5A;
    // The profile's older form holds nothing this game reads: it is stepped
    // over, and the village behind it still reads at its offset.
    for (uint32_t i = 32; i < kVillage; ++i)
        image[i] = 0xA5;
    m_data->GetTutorialReadList().Add(9);
    m_data->GetFeastSpaRecord().SetCastId(0, 1234);

    std::vector<uint8_t> settingsBefore(32);
    // A span of fixed extent must be built with exactly that count, so both vectors hold 32 bytes.
    m_data->GetSystemSettings().WriteSave(std::span<uint8_t, 32>(settingsBefore.data(), 32));
    ASSERT_TRUE(SystemImageRead(m_data, image, true));
    std::vector<uint8_t> settingsAfter(32);
    m_data->GetSystemSettings().WriteSave(std::span<uint8_t, 32>(settingsAfter.data(), 32));
    EXPECT_EQ(settingsAfter, settingsBefore);

    EXPECT_EQ(Money(), 3000);
    const CPlayerProfile* profile = m_data->GetPlayerAt(0);
    ASSERT_NE(profile, nullptr);
    // Had the 0xA5 filling been taken for profile fields, these would not be the new game's -1 and
    // 0.
    EXPECT_EQ(profile->GetCurrentQuestId(), -1);
    EXPECT_EQ(profile->GetQuestCount(), 0);
    EXPECT_EQ(profile->GetCoatId(), -1);
    EXPECT_FALSE(profile->GetImportedCat(0)->IsValid());
    CVillageData& village = Village();
    // The image sets no such bits, as its village is zero apart from the lists filled above, so
    // these are opened on this side and not copied.
    for (const int32_t bit : {0, 1, 2, 3, 4, 5, 7, 9, 11, 13, 14, 15, 16})
        EXPECT_TRUE(village.GetMapOpenBit17(bit)) << bit;
    EXPECT_FALSE(village.GetMapOpenBit17(6));
    EXPECT_EQ(village.GetSpecialSetA().At(99), 5099);
    // Place 100 is the first one past the older list's hundred entries.
    EXPECT_EQ(village.GetSpecialSetA().At(100), -1);
    EXPECT_EQ(village.GetPointMap().Count(), 128u);
    EXPECT_FALSE(village.IsPointEnabled(137));
    // The tutorial list and the spa cast have no system form: the clear's.
    EXPECT_FALSE(m_data->GetTutorialReadList().Contains(9));
    EXPECT_EQ(m_data->GetFeastSpaRecord().GetCastId(0), -1);

    std::vector<uint8_t> villageImage(VillageImageSize());
    ASSERT_TRUE(m_data->WriteOwnVillageImage(villageImage));
    // The village image carries the current save's magic and whole-save size, although the state
    // came from an image with magic 49 and size 123076. The size word is not the length of this
    // buffer.
    EXPECT_EQ(LoadLe32(villageImage.data()), 0x10000019u);
    EXPECT_EQ(LoadLe32(villageImage.data() + 4), 265116u);
}

// Quest records ride in the village's progress. When every quest of group
// 1 is done after the read, the next of that group opens: here quest 507,
// one of those that wait for the rest of the group.
class SystemImageQuestTest : public VillageTestFixture
{
protected:
    // Comes to 42692, the first quest record in the image.
    static constexpr uint32_t kQuestRecords = kVillage + 34852 + 4448 + 64;

    void SetUp() override
    {
        VillageTestFixture::SetUp();
        m_params.AttachWorkplaces();
        CParamWriter quests;
        // Both rows hold 1 in byte 37. They differ in byte 38, which is 2 for the quest that waits
        // and 1 for the other.
        quests.AddRow(507, CParamRowBuilder(128).U8(37, 1).U8(38, 2).Bytes());
        quests.AddRow(1001, CParamRowBuilder(128).U8(37, 1).U8(38, 1).Bytes());
        m_params.Attach(CQuestProgress::kQuestTableKey, quests);
        m_data = &Boot();
    }

    CQuestProgress& Quests() { return Village().GetProgress().GetQuestProgress(); }

    CGameData* m_data = nullptr;
};

TEST_F(SystemImageQuestTest, AllGroupOneQuestsDoneOpensTheNext)
{
    // Both passes use the same game data, with the finished quest first. Quest 507 is open when
    // the second pass starts, so finding it closed afterwards also shows that the read does not
    // build on the old state.
    for (const bool done : {true, false}) {
        std::vector<uint8_t> image = SystemImage();
        uint8_t* record = image.data() + kQuestRecords;
        // The record has the quest's id in its first word, the open flag in byte 8 and the done
        // flag in byte 10. Quest 507 gets no record, yet it must still be found after the read,
        // because its entry comes from the table.
        StoreLe32(record, 1001);
        record[8] = 1;
        record[10] = done ? 1 : 0;
        ASSERT_TRUE(SystemImageRead(m_data, image, false));
        ASSERT_NE(Quests().FindQuest(507), nullptr);
        EXPECT_TRUE(Quests().FindQuest(1001)->IsOpen()) << done;
        EXPECT_EQ(Quests().FindQuest(1001)->IsDone(), done);
        EXPECT_EQ(Quests().FindQuest(507)->IsOpen(), done) << done;
    }
}

TEST_F(SystemImageTest, WithoutTheDiscFileThePresetStartIsTheClearedStateAdjusted)
{
    m_data->GetItemStorage().SetMoney(500);
    CImportedCat* first = m_data->GetPlayerAt(0)->GetImportedCat(0);
    ASSERT_NE(first, nullptr);
    m_data->GetVillageCardAlbum().GetOwnCard().SetComment(12);
    // False here does not mean that nothing changed, as it does for SystemImageRead: the game data
    // has been cleared by the time this returns.
    EXPECT_FALSE(LoadSystemSaveFile(m_data));
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(m_data->GetVillageCardAlbum().GetOwnCard().GetComment(), -1);
    // The pointer was taken before the clear and is used after it, so the clear has to reset
    // imported cats in place.
    EXPECT_EQ(first->GetStateValue(), 0);
    EXPECT_EQ(m_data->GetPlayerAt(0)->GetImportedCat(1)->GetStateValue(), 0);
    EXPECT_FALSE(Village().GetSpecialSetA().Contains(5200));
}

// A save keeps the records of the preset start's village: written, read into
// a freshly booted game data and written again it is the same, and each
// record's fields lie at its offset.
TEST_F(SystemImageTest, ASavedGameKeepsItsRecordsFieldForField)
{
    // Ends the game the fixture booted. From here until the next Boot() m_data points at a
    // destroyed object and must not be used.
    GetGameData()->Shutdown();
    DestroyGameData();
    CParamWriter gallery;
    // Added out of order on purpose: the saved gallery goes by id, so 700 and not 4002 must turn
    // up as entry 0.
    gallery.AddRow(4002, CParamRowBuilder(24).Bytes());
    gallery.AddRow(700, CParamRowBuilder(24).Bytes());
    m_params.Attach(79, gallery);
    CParamWriter breakfasts;
    breakfasts.AddRow(0, CParamRowBuilder(8).U8(6, 1).Bytes());
    breakfasts.AddRow(5, CParamRowBuilder(8).S16(4, 2).Bytes());
    m_params.Attach(78, breakfasts);
    CParamWriter parties;
    for (uint32_t id = 0; id < 4; ++id)
        parties.AddRow(id, CParamRowBuilder(16).Bytes());
    m_params.Attach(36, parties);
    CParamWriter cats;
    cats.AddRow(40, CatRow({.id = 40, .resident = true}).U8(67, 1).Bytes());
    // The key has to be free before the replacement table is attached under it.
    GetParamManager()->UnloadTable(kCharacterKey);
    m_params.Attach(kCharacterKey, cats);
    m_data = &Boot();

    m_data->GetSpecialCatMarks().MarkCat(40);
    m_data->GetGalleryUnlockRecord().SetUnlocked(700, true);
    m_data->GetTutorialReadList().Add(31);
    // The argument is a position, not a row id: entry 1 is row 5.
    m_data->GetBreakfastRecord().EntryAt(1)->SetAvailable(true);
    // Comes before Serve(), because the day saved with the breakfast is compared with the current
    // day counter below.
    Village().GetProgress().AdvanceDay();
    m_data->GetBreakfastRecord().Serve();
    CEveningPartyList& partyList = m_data->GetEveningPartyList();
    partyList.SetTimesHeld(2, 7);
    partyList.SetScheduled(3, true);
    partyList.SetCastId(4, 2130);
    partyList.SetSecondSwitch(1);
    Village().SetPointEnabled(88, false);

    std::vector<uint8_t> first(SaveImageSize());
    ASSERT_TRUE(SaveImageWrite(m_data, first));
    // The image is read into a newly booted game, so a record that is not saved cannot survive in
    // memory and hide the loss.
    m_data->Shutdown();
    DestroyGameData();
    m_data = &Boot();
    ASSERT_EQ(SaveImageRead(m_data, first), kSaveImageApplied);
    std::vector<uint8_t> second(SaveImageSize());
    ASSERT_TRUE(SaveImageWrite(m_data, second));
    EXPECT_EQ(first, second);

    EXPECT_EQ(second[239280], 1);                       // the special cat's mark
    EXPECT_EQ(LoadLe16(second.data() + 145896), 700u);  // gallery entry 0 (rows by id)
    // The unlock bits start 256 bytes after the ids. Bit 0 belongs to entry 0, and bit 1, for the
    // locked 4002, stays clear.
    EXPECT_EQ(second[145896 + 256], 0x01);
    EXPECT_EQ(LoadLe32(second.data() + 141864), 31u);     // the tutorial page
    // Entries are 8 bytes long, so entry 1 starts at 145136, with its row id first, a flag in byte
    // 3 and the day from byte 4.
    EXPECT_EQ(LoadLe16(second.data() + 145128 + 8), 5u);  // breakfast 1 served today
    EXPECT_EQ(second[145128 + 8 + 3], 1);
    EXPECT_EQ(LoadLe16(second.data() + 145128 + 8 + 4), uint32_t(Village().GetProgress().GetDayCounter()));
    // Parties take 8 bytes each, which puts party 2 at 142904 and its count at 142908. After the
    // four parties, at 142920, come the two-byte cast ids, so cast 4 lies 8 bytes further on.
    EXPECT_EQ(LoadLe16(second.data() + 142888 + 16 + 4), 7u);  // party 2 held 7 times
    EXPECT_EQ(second[142888 + 24 + 6], 1);
    EXPECT_EQ(LoadLe16(second.data() + 142888 + 32 + 8), 2130u);
    EXPECT_EQ(second[142888 + 49], 1);
    ASSERT_TRUE(m_data->GetBreakfastRecord().FindServedToday());
    EXPECT_EQ(m_data->GetBreakfastRecord().FindServedToday()->GetRowId(), 5);
    EXPECT_FALSE(Village().IsPointEnabled(88));
    EXPECT_TRUE(m_data->GetSpecialCatMarks().IsCatMarked(40));

    // A village image between the blocks carries the same village.
    std::vector<uint8_t> image(VillageImageSize());
    ASSERT_TRUE(m_data->WriteOwnVillageImage(image));
    ASSERT_TRUE(m_data->EnterSharedPlay());
    // Comes after EnterSharedPlay(), and the village is written out again before shared play is
    // left.
    ASSERT_TRUE(m_data->ReadSharedVillageImage(image));
    std::vector<uint8_t> again(VillageImageSize());
    ASSERT_TRUE(m_data->WriteVillageImage(again, 1));
    EXPECT_EQ(again, image);
    m_data->LeaveSharedPlay();
}

// The received village's check over its whole save form.
class VillageFormCheckTest : public SystemImageTest
{
protected:
    std::vector<uint8_t> Form() const
    {
        std::vector<uint8_t> form(CVillageData::kSaveSize);
        GetGameData()->GetVillage(0)->WriteSave(CVillageData::SaveDest(form.data(), form.size()));
        return form;
    }
    static bool Valid(const std::vector<uint8_t>& form)
    {
        return CVillageData::IsValidSaved(CVillageData::SaveSource(form.data(), form.size()));
    }
};

TEST_F(VillageFormCheckTest, EveryMemberFormIsChecked)
{
    // The unpatched form must pass first; otherwise the refusals below could have another cause
    // than the patched word.
    ASSERT_TRUE(Valid(Form()));
    struct Case
    {
        const char* name;
        uint32_t offset;
        uint32_t value;
        bool valid;
    };
    // The map here has keys up to place 255, twice as many as the system image's 128. Role records
    // are 64 bytes apart after a 16-byte start, and -1 is their empty id, so -2 is the first value
    // refused. Holder entries are 24 bytes apart and a negative count is refused, while the grid
    // takes any value.
    constexpr uint32_t kPoints = CVillageCore::kPointMapOffset;
    for (const Case& c : {Case{"point map key -1", kPoints + 4 + 4 * 3, 0xFFFFFFFFu, false},
                          Case{"point map key 5", kPoints + 4 + 4 * 255, 5, true},
                          Case{"role row id -2", CVillageCore::kCastRolesOffset + 16 + 64 * 4 + 8, 0xFFFFFFFEu, false},
                          Case{"role row id -1", CVillageCore::kCastRolesOffset + 16 + 64 * 9 + 36, 0xFFFFFFFFu, true},
                          Case{"holder count -1", CVillageCore::kCollectionHoldersOffset + 24 * 7, 0xFFFFFFFFu, false},
                          Case{"any grid", CVillageCore::kCatGroupGridOffset + 16, 0xFFFFFFF0u, true}}) {
        // Built anew for each case, so one patch cannot affect the next.
        std::vector<uint8_t> form = Form();
        StoreLe32(form.data() + c.offset, c.value);
        EXPECT_EQ(Valid(form), c.valid) << c.name;
    }
}

TEST_F(VillageFormCheckTest, ANewGamesRoleRowsAreEmptyAndItsGridComesFromTheRoster)
{
    GetGameData()->Shutdown();
    DestroyGameData();
    CParamWriter cats;
    // The words at 144 and 148 give the cat's group and its place there: cat 30 goes to group 4,
    // place 2, and cat 31 to group 4, place 0.
    cats.AddRow(30, CatRow({.id = 30, .resident = true}).S32(144, 4).S32(148, 2).Bytes());
    cats.AddRow(31, CatRow({.id = 31, .resident = true}).S32(144, 4).S32(148, 0).Bytes());
    cats.AddRow(32, CatRow({.id = 32, .resident = true}).Bytes());
    GetParamManager()->UnloadTable(kCharacterKey);
    m_params.Attach(kCharacterKey, cats);
    Boot();

    std::vector<uint8_t> form = Form();
    for (int32_t row = 0; row < 10; ++row)
        EXPECT_EQ(LoadLe32(form.data() + CVillageCore::kCastRolesOffset + 16 + 64 * 3 + 4 * row), 0xFFFFFFFFu);
    CCatGroupGrid grid(Village());
    EXPECT_EQ(grid.GetMemberId(4, 2), 30);
    EXPECT_EQ(grid.GetMemberId(0, 0), -1);  // not cat 0, the player
    EXPECT_EQ(grid.FindGroupOfCat(32), -1);
    EXPECT_EQ(grid.FindMasterMember(Roster(), 4), -1);
    // Set after the grid was built and still seen, because the master lookups take the roster as
    // an argument.
    Roster().FindById(30)->SetMaster(true);
    // The answer is the place in the group, 2, and not the cat's id, 30.
    EXPECT_EQ(grid.FindMasterMember(Roster(), 4), 2);
    EXPECT_TRUE(grid.IsMemberMaster(Roster(), 4, 2));
    EXPECT_FALSE(grid.IsMemberMaster(Roster(), 4, 0));
    // Here 30 is taken as a group number, not as the cat's id, and yields -1.
    EXPECT_EQ(grid.FindMasterMember(Roster(), 30), -1);
}

TEST_F(SystemImageTest, RegionPresenceWaitsForAFreePlayer)
{
    CVillageData& village = Village();
    struct Step
    {
        bool inside;
        bool free;
        int32_t state;
    };
    // First seen inside: settled at once, no entry pulse.
    village.UpdateRegionPresence(1, true, true);
    EXPECT_EQ(village.GetRegionPresence(1), 4);

    // Region 2 is first seen from outside, so going in later counts as an entry, unlike in region
    // 1.
    village.UpdateRegionPresence(2, false, true);
    int32_t n = 0;
    // The steps build on each other and cannot be reordered. Entering while the player is not free
    // waits in 1; once free it gives 2 for one call and then settles in 4. Leaving gives 6, and
    // coming straight back gives 2 again. Losing the free state then holds 3, even outside, until
    // the player is free: 6 for one call, then 0.
    for (const Step& step : {Step{true, false, 1}, Step{true, false, 1}, Step{true, true, 2}, Step{true, true, 4},
                             Step{false, true, 6}, Step{true, true, 2}, Step{true, false, 3}, Step{false, false, 3},
                             Step{false, true, 6}, Step{false, true, 0}}) {
        village.UpdateRegionPresence(2, step.inside, step.free);
        EXPECT_EQ(village.GetRegionPresence(2), step.state) << "step " << n++;
    }
    EXPECT_FALSE(village.IsEntryActive(2));
}

}  // namespace
