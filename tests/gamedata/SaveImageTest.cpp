/*
 * Checks the 265116-byte save image against fixed sizes and offsets by writing whole game states
 * to bytes and reading them back. The tests share two new games made from one random seed: the
 * first is the usual source of an image, the second the usual target, often changed beforehand so
 * that the effect of the read shows. Writing the target again and comparing bytes tests both
 * directions at once. Damaged, short or empty input must leave the target as it was, and the
 * parameterised test tries one defect at a time.
 */
#include "gamedata/SaveImage.h"

#include "GameDataTestHeaps.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/util/RandomGenerator.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "save/PlayerProfile.h"

#include <cstring>
#include <vector>

namespace {

// Spelled out rather than taken from SaveImageSize(), so a layout that grows or shrinks fails the
// first test instead of moving along with it.
constexpr uint32_t kImageSize = 265116;
// From here to the end, 265116 - 239532 = 25584 bytes, the writer stores zeros and the reader
// ignores what it finds.
constexpr uint32_t kTailOffset = 239532;
constexpr uint32_t kVillageOffset = 9632;
constexpr uint32_t kItemStorageOffset = 121060;

// Puts the word together low byte first, so the bytes 19 00 00 10 give 0x10000019 on a host of
// either byte order. There is no bounds check: offset + 3 must lie inside the image.
uint32_t Word(const std::vector<uint8_t>& image, uint32_t offset)
{
    uint32_t value = 0;
    for (uint32_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(image[offset + i]) << (8 * i);
    return value;
}

void PutWord(std::vector<uint8_t>& image, uint32_t offset, uint32_t value)
{
    for (uint32_t i = 0; i < 4; ++i)
        image[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

class SaveImageTest : public GameDataTestHeaps
{
protected:
    void SetUp() override
    {
        // The base's set-up comes before the first NewInHeap and its tear-down after the last
        // DeleteInHeap, so both games live wholly between the two.
        GameDataTestHeaps::SetUp();
        // Both new games draw their bonus facility from the same sequence.
        GetRandomGenerator(kGameRandomGenerator).SetSeed(kSeed);
        m_first = MakeBooted();
        // Booting the first game has moved the generator on. Without setting the seed back, the
        // second would draw from a later point of the sequence and the two images could differ.
        GetRandomGenerator(kGameRandomGenerator).SetSeed(kSeed);
        m_second = MakeBooted();
        ASSERT_NE(m_first, nullptr);
        ASSERT_NE(m_second, nullptr);
    }

    void TearDown() override
    {
        for (CGameData* data : {m_first, m_second}) {
            // TearDown also runs when an ASSERT in SetUp has failed, so either pointer can still
            // be null here.
            if (data != nullptr)
                data->Shutdown();
            DeleteInHeap(data);
        }
        GameDataTestHeaps::TearDown();
    }

    static CGameData* MakeBooted()
    {
        CGameData* data = NewInHeap<CGameData>(kHeapGameResource);
        if (data != nullptr) {
            // An ASSERT cannot be used in a function that returns a value. A game whose BootInit
            // failed is therefore still returned, and TearDown shuts it down and deletes it.
            EXPECT_TRUE(data->BootInit());
        }
        return data;
    }

    static std::vector<uint8_t> Write(const CGameData* data, uint8_t fill = 0xCD)
    {
        // The buffer starts full of a known byte, so a position the writer skips keeps that byte
        // and can be found by the caller.
        std::vector<uint8_t> image(kImageSize, fill);
        EXPECT_TRUE(SaveImageWrite(data, image));
        return image;
    }

    // Gives the profile and one imported cat values other than the new game's.
    static void FillProfile(CPlayerProfile& profile)
    {
        profile.SetName("Mirabel");
        profile.SetLastObtained(4801, 3);
        profile.SetModelVariant(1);
        profile.SetCharacterRowId(77);
        profile.SetVoiceType(2);
        profile.SetCurrentQuestId(31005);
        profile.SetMode(1);
        // Counts up from the new game's 0, so the saved value to expect is 1.
        profile.AddQuestCount();
        profile.SetLastQuestDay(42);
        profile.SetDaily(-5);
        CImportedCat* cat = profile.GetImportedCat(3);
        cat->SetName("Tamsin");
        cat->SetValue(CImportedCat::kValueModelId, 1203);
        cat->SetStat(15, 88);
        cat->SetTextField(CImportedCat::kTopFiveCompanions, "Ash, Birch");
    }

    static constexpr int32_t kGameRandomGenerator = 7;
    static constexpr uint32_t kSeed = 1234;

    CGameData* m_first = nullptr;
    CGameData* m_second = nullptr;
};

TEST_F(SaveImageTest, NewGameImageHasItsHeaderAndNothingOfTheBuffer)
{
    const std::vector<uint8_t> image = Write(m_first);
    EXPECT_EQ(SaveImageSize(), kImageSize);
    EXPECT_EQ(Word(image, 0), 0x10000019u);
    EXPECT_EQ(Word(image, 4), kImageSize);
    for (uint32_t offset = 8; offset < 32; ++offset)
        ASSERT_EQ(image[offset], 0) << offset;
    // The buffer was full of 0xCD: the tail and every unfilled byte are zero.
    for (uint32_t offset = kTailOffset; offset < kImageSize; ++offset)
        ASSERT_EQ(image[offset], 0) << offset;
    // This holds only while no field of a new game contains the byte 0xCD itself; a genuine 0xCD
    // would fail here although it was written.
    for (uint32_t offset = 32; offset < kTailOffset; ++offset)
        ASSERT_NE(image[offset], 0xCD) << offset;
    // The profile's last obtained item -1 sits at its offset.
    EXPECT_EQ(Word(image, 32 + 20), 0xFFFFFFFFu);
}

TEST_F(SaveImageTest, NewGameWrittenReadBackAndWrittenAgainGivesTheSameBytes)
{
    const std::vector<uint8_t> image = Write(m_first);
    FillProfile(*m_second->GetPlayerAt(0));
    // Makes sure the target really differs before the read. If FillProfile changed nothing that is
    // saved, the equality at the end would prove nothing.
    ASSERT_NE(Write(m_second), image);

    ASSERT_EQ(SaveImageRead(m_second, image), kSaveImageApplied);
    const CPlayerProfile& profile = *m_second->GetPlayerAt(0);
    EXPECT_STREQ(profile.GetName(), "");
    // SetLastObtained gave this field 4801; the new game's -1 has to replace it.
    EXPECT_EQ(profile.GetValue20(), -1);
    EXPECT_EQ(profile.GetCurrentQuestId(), -1);
    EXPECT_EQ(profile.GetQuestCount(), 0);
    EXPECT_FALSE(profile.GetImportedCat(3)->IsValid());
    EXPECT_EQ(profile.GetTimeStamp(), m_first->GetPlayerAt(0)->GetTimeStamp());
    // The fill differs from the first write's 0xCD. A byte the writer skipped would be 0xCD in one
    // image and 0x5A in the other, so equality also shows that no byte was left out.
    EXPECT_EQ(Write(m_second, 0x5A), image);
}

TEST_F(SaveImageTest, EverySectionComesBackAtItsOffset)
{
    FillProfile(*m_first->GetPlayerAt(0));
    std::vector<uint8_t> image = Write(m_first);
    // Distinct bytes in every section after the profile; garbage in the tail.
    for (uint32_t offset = kVillageOffset; offset < kTailOffset; ++offset)
        image[offset] = static_cast<uint8_t>(offset * 131u + offset / 251u + 7u);
    for (uint32_t offset = kTailOffset; offset < kImageSize; ++offset)
        image[offset] = 0xEE;
    // Records that keep fields rather than bytes take canonical content: the
    // arrival list, the keyed maps and switch bytes, the item storage and the
    // settings after it (levels are clamped), the item sets (sorted on read),
    // the quest slots (none in use without the quest tables), the album's
    // last 8 bytes (never written).
    const std::vector<uint8_t> canonical = Write(m_first);
    // Comes to 9632 + 84228 + 4576 + 64 = 98500. The 22528 bytes of slots end at 121028, 32 bytes
    // before the item storage.
    constexpr uint32_t kQuestSlots = kVillageOffset + 84228 + 4576 + 64;
    // Each pair is a half-open range of image offsets, copied from the same place in canonical.
    // Bytes outside these ranges keep the pattern and must survive the read and the next write
    // unchanged, so a new field that is clamped, sorted or rebuilt on read needs its range added
    // here.
    for (const auto& [from, to] :
         {std::pair{kVillageOffset + 128 + 57600, kVillageOffset + 128 + 57856},
          std::pair{kQuestSlots, kQuestSlots + 22528}, std::pair{kVillageOffset + 82440, kVillageOffset + 84212},
          std::pair{kVillageOffset + 69508, kVillageOffset + 71028},
          std::pair{kVillageOffset + 75768, kVillageOffset + 79864},
          std::pair{kItemStorageOffset, kItemStorageOffset + 8616 + 32},
          // the trades (reserved bytes), the kitchen (grades 0..2), the shop
          // offers (ItemShop rows), the medals, dinners and celebrations
          // (reserved bytes of their entries), the gallery (merged by id
          // into the table's entries)
          std::pair{kVillageOffset + 66880, kVillageOffset + 67088},
          std::pair{kVillageOffset + 67152, kVillageOffset + 67216},
          std::pair{kVillageOffset + 69424, kVillageOffset + 69444}, std::pair{143016u, 145128u},
          std::pair{145896u, 146168u}, std::pair{239468u, kTailOffset}, std::pair{146168u + 92112u, 146168u + 92120u}})
        std::copy(canonical.begin() + from, canonical.begin() + to, image.begin() + from);
    // So do each facility's item slots and building (stack counts and
    // records), after its saved area.
    for (uint32_t facility : {57984u, 59064u, 60400u, 61480u, 62560u, 63640u, 64720u, 65800u, 67216u, 68296u}) {
        // For the first facility this is 9632 + 57984 + 864 = 68480. The 864 bytes before it keep
        // the pattern, and the 152 bytes from it on are taken back from canonical.
        const uint32_t from = kVillageOffset + facility + 864;
        std::copy(canonical.begin() + from, canonical.begin() + from + 152, image.begin() + from);
    }
    image[kVillageOffset + 64 + 16] = 0;  // the village name's terminator, kept on read

    // The target's profile is still a new game's, so the values checked below can only have come
    // from the image.
    ASSERT_EQ(SaveImageRead(m_second, image), kSaveImageApplied);
    const CPlayerProfile& profile = *m_second->GetPlayerAt(0);
    EXPECT_STREQ(profile.GetName(), "Mirabel");
    EXPECT_EQ(profile.GetValue20(), 4801);
    EXPECT_EQ(profile.GetLastObtainedCount(), 3);
    EXPECT_EQ(profile.GetCharacterRowId(), 77);
    EXPECT_EQ(profile.GetMode(), 1);
    EXPECT_EQ(profile.GetQuestCount(), 1);
    EXPECT_EQ(profile.GetLastQuestDay(), 42);
    EXPECT_EQ(profile.GetDaily(), -5);
    const CImportedCat& cat = *profile.GetImportedCat(3);
    ASSERT_TRUE(cat.IsValid());
    EXPECT_STREQ(cat.GetName(), "Tamsin");
    EXPECT_EQ(cat.GetModelId(), 1203);
    EXPECT_EQ(cat.GetStat(15), 88);
    CString64 text;
    EXPECT_TRUE(cat.GetTextField(CImportedCat::kTopFiveCompanions, text));
    EXPECT_STREQ(text.Data(), "Ash, Birch");

    const std::vector<uint8_t> again = Write(m_second);
    // The comparison stops at the tail because image holds 0xEE there, while the writer stores
    // zeros.
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + kTailOffset, again.begin()));
    for (uint32_t offset = kTailOffset; offset < kImageSize; ++offset)
        ASSERT_EQ(again[offset], 0) << offset;
}

TEST_F(SaveImageTest, ReadStartsFromTheClearedStateAndKeepsTheSpareHeaderBytes)
{
    std::vector<uint8_t> image = Write(m_first);
    for (uint32_t offset = 8; offset < 32; ++offset)
        image[offset] = static_cast<uint8_t>(offset);
    // Neither value was set in the game the image comes from. Both reading -1 afterwards shows
    // that what the target held before does not outlive the read.
    m_second->GetPartyRecord().GetStock().SetQuestId(31001);
    m_second->SetEventHeldCatMood(4);

    ASSERT_EQ(SaveImageRead(m_second, image), kSaveImageApplied);
    EXPECT_EQ(m_second->GetPartyRecord().GetStock().GetQuestId(), -1);
    EXPECT_EQ(m_second->GetEventHeldCatMood(), -1);
    // All 32 bytes are kept as they were read: magic, size and the spare bytes, where byte 8 holds
    // 8 and byte 31 holds 31.
    EXPECT_EQ(0, std::memcmp(m_second->GetHeader().bytes, image.data(), 32));
    // The writer zeroes the spare bytes again.
    const std::vector<uint8_t> again = Write(m_second);
    EXPECT_EQ(again[8], 0);
    EXPECT_EQ(again[31], 0);
}

TEST_F(SaveImageTest, WritingNeedsGameDataAndAWholeBuffer)
{
    std::vector<uint8_t> shortBuffer(kImageSize - 1, 0xAB);
    // One byte short is refused as a whole. The first byte still being 0xAB shows that the size is
    // checked before anything is stored.
    EXPECT_FALSE(SaveImageWrite(m_first, shortBuffer));
    EXPECT_EQ(shortBuffer[0], 0xAB);
    std::vector<uint8_t> image(kImageSize, 0xAB);
    EXPECT_FALSE(SaveImageWrite(nullptr, image));
    EXPECT_EQ(image[0], 0xAB);
    // A longer buffer gets the image in its first bytes; the rest is not touched.
    std::vector<uint8_t> longBuffer(kImageSize + 4, 0xAB);
    EXPECT_TRUE(SaveImageWrite(m_first, longBuffer));
    EXPECT_EQ(longBuffer[kImageSize], 0xAB);
    // The temporary image lives until the end of this full expression, so its iterator stays valid
    // while std::equal runs.
    EXPECT_TRUE(std::equal(longBuffer.begin(), longBuffer.begin() + kImageSize, Write(m_first).begin()));
}

TEST_F(SaveImageTest, TwoSavesOfOneStateAreIdenticalWhileTheClocksRun)
{
    const std::vector<uint8_t> image = Write(m_first);
    plat::AdvanceVirtualClock(5'000'000);
    // Fails if the writer takes a time from the clock instead of from the game data.
    EXPECT_EQ(Write(m_first), image);
    // The same new game made later differs only in the profile's time stamp
    // and the own card's creation tick.
    GetRandomGenerator(kGameRandomGenerator).SetSeed(kSeed);
    // Makes the new game afresh, with new stamps and a new draw from the generator, which is why
    // the seed is set again just before.
    m_second->ClearAll();
    const std::vector<uint8_t> later = Write(m_second);
    // The stamp at 32 + 48 = 80 counts one for each 1,000,000 the clock advances, so 5,000,000
    // adds 5.
    EXPECT_EQ(Word(later, 32 + 48), Word(image, 32 + 48) + 5);
    std::vector<uint8_t> restamped = later;
    PutWord(restamped, 32 + 48, Word(image, 32 + 48));
    // Comes to 237384. The tick takes two words, low word first.
    constexpr uint32_t kOwnCardTick = 146168 + 91200 + 16;
    EXPECT_NE(Word(later, kOwnCardTick), Word(image, kOwnCardTick));
    PutWord(restamped, kOwnCardTick, Word(image, kOwnCardTick));
    // The high word is copied too, since a carry out of the low word would change it.
    PutWord(restamped, kOwnCardTick + 4, Word(image, kOwnCardTick + 4));
    EXPECT_EQ(restamped, image);
}

struct CorruptCase
{
    const char* name;
    uint32_t offset;  // word to overwrite, or kTruncate
    uint32_t value;
    // Independent of the size word inside the image, so a shortened span can still carry a correct
    // header.
    uint32_t length;  // bytes handed to the reader
    SaveImageResult result;
};

// Found by gtest through the argument's namespace. Without it a failing case would be printed as
// the raw bytes of the struct instead of its name.
void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

// Means that no word is overwritten. Zero could not serve, because offset 0 is where the magic
// lies.
constexpr uint32_t kNoWord = ~0u;

class SaveImageCorruptTest : public SaveImageTest, public ::testing::WithParamInterface<CorruptCase>
{};

TEST_P(SaveImageCorruptTest, RefusedWithItsResultAndNothingChanged)
{
    const CorruptCase& c = GetParam();
    std::vector<uint8_t> image = Write(m_first);
    if (c.offset != kNoWord)
        PutWord(image, c.offset, c.value);

    FillProfile(*m_second->GetPlayerAt(0));
    m_second->GetPartyRecord().GetStock().SetQuestId(31001);
    const std::vector<uint8_t> before = Write(m_second);
    // Taken by value, so the comparison at the end is with the header as it was before the read.
    const SaveImageHeader header = m_second->GetHeader();

    EXPECT_EQ(SaveImageRead(m_second, std::span<const uint8_t>(image.data(), c.length)), c.result);
    EXPECT_EQ(Write(m_second), before);
    // Checked apart from the image bytes, as is the header, so a change that did not show in a
    // written image would still be caught.
    EXPECT_EQ(m_second->GetPartyRecord().GetStock().GetQuestId(), 31001);
    EXPECT_EQ(0, std::memcmp(m_second->GetHeader().bytes, header.bytes, 32));
}

// A row has either a wrong word at full length or a shortened span with a good header, so the
// expected result does not hang on the order of the reader's checks. Three bytes cannot hold the
// magic and still count as truncated, while no bytes at all count as no data. The names become
// parts of test names and must stay free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Images, SaveImageCorruptTest,
    ::testing::Values(CorruptCase{"WrongMagic", 0, 0x10000018, kImageSize, kSaveImageBadMagic},
                      CorruptCase{"ZeroMagic", 0, 0, kImageSize, kSaveImageBadMagic},
                      CorruptCase{"SizeOneShort", 4, kImageSize - 1, kImageSize, kSaveImageBadSize},
                      CorruptCase{"SizeOneOver", 4, kImageSize + 1, kImageSize, kSaveImageBadSize},
                      CorruptCase{"SizeOfVillageImage", 4, 111460, kImageSize, kSaveImageBadSize},
                      CorruptCase{"TruncatedByOne", kNoWord, 0, kImageSize - 1, kSaveImageTruncated},
                      CorruptCase{"HeaderOnly", kNoWord, 0, 32, kSaveImageTruncated},
                      CorruptCase{"ThreeBytes", kNoWord, 0, 3, kSaveImageTruncated},
                      CorruptCase{"Empty", kNoWord, 0, 0, kSaveImageNoData}),
    [](const ::testing::TestParamInfo<CorruptCase>& info) { return std::string(info.param.name); });

TEST_F(SaveImageTest, ReadWithoutGameDataIsRefused)
{
    // The image itself is good, so the refusal comes from the null target, which shares its result
    // with an empty buffer.
    const std::vector<uint8_t> image = Write(m_first);
    EXPECT_EQ(SaveImageRead(nullptr, image), kSaveImageNoData);
}

}  // namespace
