/*
 * Exercises the records that hold village cards and their neighbours: the card set, the visitor
 * slots, the download catalogue, the member selection and the gift record. Each test starts from a
 * village booted on a few small parameter tables, builds cards from source text, puts them in a
 * record and reads the effect back through that record, the growth stages or the message tags.
 * Several tests also pass the whole game state through a save image, which shows what a load
 * restores, recomputes or drops. Lookups are tried on both sides of their ranges, because callers
 * depend on the exact value given for a miss.
 */
#include "foundation/memory/HeapAlloc.h"
#include "foundation/util/LittleEndian.h"
#include "gamedata/GameDataRowServices.h"
#include "gamedata/GameDataTagSources.h"
#include "gamedata/SaveImage.h"
#include "gamedata/progress/QuestProgress.h"
#include "gamedata/VillageTestFixture.h"
#include "gamedata/records/CatGiftRecord.h"
#include "gamedata/records/DlcCatalog.h"
#include "gamedata/records/MemberSelection.h"
#include "gamedata/records/TripleSlotRecord.h"
#include "gamedata/records/VillageCardSet5.h"
#include "resource/TextureManager.h"
#include "village/rules/SharedRules.h"
#include "villagecard/VillageCardWriter.h"

#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace {

// The owner number alone decides the identity, since the tick is fixed: two calls with the same
// number give cards of the same owner. The extra lines come after the standard ones, so they can
// overwrite what those set, such as the name bytes from 32 on.
CVillageCard Card(int32_t owner, const std::string& lines = "")
{
    char head[96];
    // The number is padded to 32 hex digits, the 16 bytes of the id. Adding 1 keeps owner 0 from
    // getting an all-zero id.
    std::snprintf(head, sizeof(head), "id %032x\ntick 9\nplayer Owner%d\nvillage V\n", owner + 1,
                  static_cast<int>(owner));
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(BuildVillageCardFromSource(head + lines, "card", &bytes, &error)) << error;
    CVillageCard card;
    // The smaller size bounds the copy, so a failed or short build leaves the rest of the card as
    // it was constructed, and a long one cannot run past it.
    std::memcpy(card.Bytes().data(), bytes.data(), std::min(bytes.size(), size_t{CVillageCard::kSize}));
    return card;
}

// Nonzero pattern bytes with zeros where a record keeps a field (so the
// bytes read back unchanged).
std::vector<uint8_t> Pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    // Each byte is the low eight bits of index * 13 + seed: seed 1 gives 1, 14, 27. As 13 is odd,
    // the sequence repeats only after 256 bytes, so a field read or written a few bytes off shows
    // up. A different seed for each record exposes a mix-up between records.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 13 + seed);
    return bytes;
}

// GameRule rows 30..35 give the gift record its tuning.
class VillageCardRecordsTest : public VillageTestFixture
{
protected:
    void TearDown() override
    {
        // The tag sources answer from the game data, so they are taken out while the fixture's
        // village still stands.
        UninstallGameDataTagSources();
        VillageTestFixture::TearDown();
    }

    void SetUp() override
    {
        VillageTestFixture::SetUp();
        m_params.AttachWorkplaces();
        CParamWriter rules;
        // Row n holds 2 * n, so the value read tells which row it came from: 60 is row 30 and 70
        // is row 35.
        for (int32_t row = 30; row <= 35; ++row)
            rules.AddRow(static_cast<uint32_t>(row), CParamRowBuilder(4).S32(0, row * 2).Bytes());
        m_params.Attach(kGameRuleKey, rules);
        // Cat 7 is the one that the visitor card of the message tag test names as its best cat.
        AttachCats({{7}});
        CParamWriter quests;
        // These are the two ends of the downloadable quest range, which the catalogue keeps as
        // flags 20 and 29.
        for (const uint32_t id : {9711u, 9720u})
            quests.AddRow(id, CParamRowBuilder(96).Bytes());
        m_params.Attach(31, quests);
        // The tables are attached before the boot, so a test finds them in effect at its first
        // line: the gift tuning already reads 60 and 70. The tag sources follow once there is game
        // data to answer from.
        Boot();
        InstallGameDataTagSources();
    }
};

// An exchange ratio is the count divided by 8, held at 1: 4 exchanges give 0.5, and 12 give 1
// rather than 1.5. A set has places 0 to 4, and one owner holds at most one of them.
TEST_F(VillageCardRecordsTest, TheCardSetMovesAnOwnerAndRatesItsExchanges)
{
    CVillageCardSet5& set = Village().GetCardSet();
    EXPECT_FALSE(set.Put(nullptr, 0));
    const CVillageCard a = Card(1, "exchanges 4\n");
    EXPECT_FALSE(set.Put(&a, 5));
    EXPECT_FALSE(set.Put(&a, -1));
    ASSERT_TRUE(set.Put(&a, 1));
    // The owner's other place is cleared when it takes a new one.
    CVillageCard newer = a;
    newer.PutS32(CVillageCard::kExchangeOffset, 12);
    ASSERT_TRUE(set.Put(&newer, 3));
    EXPECT_FALSE(set.CardAt(1)->IsUsed());
    EXPECT_EQ(set.CardAt(3)->GetExchangeCount(), 12);
    EXPECT_FLOAT_EQ(set.ExchangeRatio(3), 1.0f);
    // This form rates the card it is handed, not the stored one: the old copy still has 4
    // exchanges while place 3 holds 12.
    EXPECT_FLOAT_EQ(set.ExchangeRatioOf(&a), 0.5f);
    // An emptied place and an index past the last place both answer 0, so a caller cannot tell
    // them apart by the ratio.
    EXPECT_FLOAT_EQ(set.ExchangeRatio(1), 0.0f);
    EXPECT_FLOAT_EQ(set.ExchangeRatio(5), 0.0f);
    EXPECT_TRUE(set.HasExchanges(3));
    EXPECT_TRUE(set.Contains(a));
    // Removal goes by owner and not by content, so the old copy with 4 exchanges takes out the
    // stored card with 12. The second call finds nothing and says so.
    EXPECT_TRUE(set.Remove(a));
    EXPECT_FALSE(set.Remove(a));
    EXPECT_FALSE(set.Contains(a));
}

// A guest's day change: each session member whose card passes the card
// check counts one exchange on its owner's place; a member failing the
// check, an absent owner and a short block count nothing.
TEST_F(VillageCardRecordsTest, SessionMembersInTheSetCountAnExchangeEach)
{
    CVillageCardSet5& set = Village().GetCardSet();
    const CVillageCard inSet = Card(1, "exchanges 4\n");
    // With 62 masters the card is one over the limit of the card check. Put still accepts it, so
    // the later count has to test the card itself.
    const CVillageCard faulty = Card(2, "masters 62\n");
    ASSERT_TRUE(set.Put(&inSet, 0));
    ASSERT_TRUE(set.Put(&faulty, 2));
    std::vector<uint8_t> block(CVillageCardSet5::kSessionMemberCount * CVillageCard::kSize);
    // The four entries cover a valid card whose owner has no place, one that counts, one that
    // fails the check and an empty one.
    const CVillageCard members[] = {Card(3), inSet, faulty, CVillageCard{}};
    for (uint32_t i = 0; i < 4; ++i)
        std::memcpy(block.data() + i * CVillageCard::kSize, members[i].Bytes().data(), CVillageCard::kSize);

    set.CountSessionExchanges(block);
    EXPECT_EQ(set.CardAt(0)->GetExchangeCount(), 5);
    EXPECT_EQ(set.CardAt(2)->GetExchangeCount(), 0);
    // The block is one byte short, and place 0 still stays at 5: a short block is refused whole
    // instead of being counted up to its last full card.
    set.CountSessionExchanges(std::span<const uint8_t>(block).first(block.size() - 1));
    set.CountSessionExchanges({});
    EXPECT_EQ(set.CardAt(0)->GetExchangeCount(), 5);
}

// The map objects' growth stages are the card places: the village rules
// answer each place's exchange ratio through the installed source.
TEST_F(VillageCardRecordsTest, GrowthStagesFollowTheCardPlacesExchanges)
{
    CVillageCardSet5& set = Village().GetCardSet();
    const CVillageCard card = Card(1, "exchanges 6\n");
    ASSERT_TRUE(set.Put(&card, 2));
    InstallVillageGrowthFraction();
    // 6 exchanges out of 8 give 0.75. Stage indexes are place indexes, so 5 and -1 name no place
    // and answer 0.
    EXPECT_FLOAT_EQ(GetGrowthFraction(2), 0.75f);
    EXPECT_FLOAT_EQ(GetGrowthFraction(0), 0.0f);  // an empty place
    EXPECT_FLOAT_EQ(GetGrowthFraction(5), 0.0f);
    EXPECT_FLOAT_EQ(GetGrowthFraction(-1), 0.0f);
    // The source is set through a free function and not on the village, so the test takes it away
    // itself. Without one, place 2 answers 0 although its card is still there.
    SetGrowthFractionSource(nullptr);
    EXPECT_FLOAT_EQ(GetGrowthFraction(2), 0.0f);
}

TEST_F(VillageCardRecordsTest, SelectingKeepsSixteenBytesOfTheName)
{
    CVillageCardSet5& set = Village().GetCardSet();
    // The 17 values fill the name field from A to Q and leave no terminator, so a plain string
    // copy would run on into the next field. The selected name stops after 16 letters, at P.
    const CVillageCard card = Card(2, "bytes 32 65 66 67 68 69 70 71 72 73 74 75 76 77 78 79 80 81\n");
    set.Put(&card, 0);
    set.Select(0);
    EXPECT_STREQ(set.GetSelectedName(), "ABCDEFGHIJKLMNOP");
    // An index without a place is still kept as the selection; only the name becomes empty. Code
    // that uses the selected index must therefore check its range.
    set.Select(7);
    EXPECT_STREQ(set.GetSelectedName(), "");
    EXPECT_EQ(set.GetSelectedIndex(), 7);
}

// The set keeps its own copies, so a newer card in the album reaches it only through the refresh.
// That call looks up each placed owner in the album, takes over the album's card, and clears the
// place when the owner is not there.
TEST_F(VillageCardRecordsTest, TheCardSetFollowsTheAlbumAndDropsOwnersItLost)
{
    CVillageCardAlbum& album = GetGameData()->GetVillageCardAlbum();
    CVillageCardSet5& set = Village().GetCardSet();
    const CVillageCard kept = Card(1);
    const CVillageCard gone = Card(2);
    album.AddOrReplace(kept);
    set.Put(&kept, 0);
    set.Put(&gone, 4);
    CVillageCard newer = kept;
    newer.PutS32(CVillageCard::kExchangeOffset, 3);
    album.AddOrReplace(newer);
    set.RefreshFromAlbum();
    EXPECT_EQ(set.CardAt(0)->GetExchangeCount(), 3);
    EXPECT_FALSE(set.CardAt(4)->IsUsed());
}

TEST_F(VillageCardRecordsTest, DownloadTablesAnswerAtTheirEdges)
{
    // The lookups share one signature, so a single loop can run them all. The number is printed on
    // failure because the table entry itself is not.
    struct Case
    {
        int32_t (*lookup)(int32_t);
        int32_t number;
        int32_t expected;
    };
    // Quest ids 9711 to 9720 map to slots 20 to 29, which is the id minus 9691. The value for a
    // miss differs by table: slots and content indexes answer 0, while quest ids, progress flags
    // and items answer -1.
    for (const Case& c :
         {Case{&DlcQuestSlotById, 9710, 0}, Case{&DlcQuestSlotById, 9711, 20}, Case{&DlcQuestSlotById, 9720, 29},
          Case{&DlcQuestSlotById, 9721, 0}, Case{&DlcQuestIdOfSlot, 0, -1}, Case{&DlcQuestIdOfSlot, 20, 9711},
          Case{&DlcQuestIdOfSlot, 29, 9720}, Case{&DlcQuestIdOfSlot, 30, -1}, Case{&DlcContentIndex3000, 3000, 100},
          Case{&DlcContentIndex3000, 3059, 159}, Case{&DlcContentIndex3000, 3060, 0},
          Case{&DlcContentIndex5000, 5000, 150}, Case{&DlcContentIndex5000, 5010, 0},
          Case{&DlcContentIndex6000, 6009, 169}, Case{&DlcContentIndex6000, 5999, 0},
          Case{&DlcProgressFlagOf, 5001, 977}, Case{&DlcProgressFlagOf, 5002, -1}, Case{&DlcItemOf, 6006, 5169},
          Case{&DlcItemOf, 6007, -1}})
        EXPECT_EQ(c.lookup(c.number), c.expected) << c.number;
    EXPECT_TRUE(DlcIsFirstKindCat(2499));
    EXPECT_FALSE(DlcIsFirstKindCat(2500));
    EXPECT_TRUE(DlcIsSecondKindCat(2500));
}

TEST_F(VillageCardRecordsTest, TheCatalogueSystemFormClearsLaterSlots)
{
    CDlcCatalog& catalog = GetGameData()->GetDlcCatalog();
    // Both values are set beforehand so that a reset can be told from a value that was never
    // there.
    catalog.SetFlag(160, true);
    catalog.SetSecondKindCat(2600);
    // With the form full of ones, a flag of 1 must have come from it. Flags 0 to 123 do; flag 124
    // and the earlier set flag 160 read 0, as does the second cat, for which the form has no
    // value.
    std::vector<uint8_t> form(CDlcCatalog::kSystemSize, 1);
    StoreLe32(form.data(), 2001);
    catalog.ReadSystem(CDlcCatalog::SystemSource(form.data(), form.size()));
    EXPECT_EQ(catalog.GetFirstKindCat(), 2001);
    EXPECT_EQ(catalog.GetSecondKindCat(), 0);
    EXPECT_EQ(catalog.GetFlag(0), 1);
    EXPECT_EQ(catalog.GetFlag(123), 1);
    EXPECT_EQ(catalog.GetFlag(124), 0);
    EXPECT_EQ(catalog.GetFlag(160), 0);
    EXPECT_EQ(catalog.GetFlag(248), 0);
}

TEST_F(VillageCardRecordsTest, DownloadableQuestsFollowTheirFlagsAfterALoad)
{
    CQuestProgress& quests = Village().GetProgress().GetQuestProgress();
    ASSERT_NE(quests.FindQuest(9711), nullptr);
    // The quests and the flags are made to disagree in both directions before saving: 9711 is open
    // with flag 20 unset, and 9720 is closed with flag 29 set.
    quests.FindQuest(9711)->SetOpen(true);
    GetGameData()->GetDlcCatalog().SetFlag(29, true);
    std::vector<uint8_t> image(SaveImageSize());
    ASSERT_TRUE(SaveImageWrite(GetGameData(), image));
    ASSERT_EQ(SaveImageRead(GetGameData(), image), kSaveImageApplied);
    // The catalogue holds the word: a quest the save holds open without its
    // flag closes, a flagged one opens.
    EXPECT_FALSE(quests.FindQuest(9711)->IsOpen());
    EXPECT_TRUE(quests.FindQuest(9720)->IsOpen());
}

TEST_F(VillageCardRecordsTest, TheWorkingListComesFromTheHeapAndGoesBackOnce)
{
    CDlcCatalog& catalog = GetGameData()->GetDlcCatalog();
    const uint32_t freeBefore = GameHeap()->GetFreeSize();
    ASSERT_TRUE(catalog.CreateList());
    // The comparison allows the heap to take more than the list's own size, for instance for its
    // bookkeeping.
    EXPECT_LE(GameHeap()->GetFreeSize() + CDlcCatalog::kWorkingListSize, freeBefore);
    CDlcCatalog::WorkingList* list = catalog.GetList();
    EXPECT_EQ(list->groupCount, 0);
    EXPECT_EQ(list->images[799].size, 0);
    // The group array and its items are allocated by hand from the same heap, because releasing
    // the list frees them too. The free size returns to its first value only if the items, the
    // array and the list have all gone back, and groupCount has to be set for the items to be
    // found.
    list->groups = static_cast<CDlcCatalog::Group*>(AllocFromHeap(sizeof(CDlcCatalog::Group), kHeapGameResource));
    list->groups[0] = {1, static_cast<CDlcCatalog::Item*>(AllocFromHeap(588, kHeapGameResource))};
    list->groupCount = 1;
    catalog.ReleaseList();
    EXPECT_EQ(catalog.GetList(), nullptr);
    EXPECT_EQ(GameHeap()->GetFreeSize(), freeBefore);
    // The first release left the list pointer null, so a second one must do nothing; freeing again
    // would change the free size.
    catalog.ReleaseList();
    EXPECT_EQ(GameHeap()->GetFreeSize(), freeBefore);
}

// A loaded image's texture goes with the list; an empty slot's is kept.
TEST_F(VillageCardRecordsTest, ReleasingTheListReleasesItsLoadedImagesTextures)
{
    CTextureManager::Create();
    ASSERT_NE(g_textureManager, nullptr);
    ASSERT_TRUE(g_textureManager->AllocateBuckets());
    static const uint8_t kBytes[4] = {};
    // Texture names are made from the slot index, four digits wide, and not from the image's file
    // name: slot 3 owns DLC_IMAGE_0003 whatever the picture is called.
    g_textureManager->AcquireFromData("DLC_IMAGE_0003", kBytes, 4, false);
    g_textureManager->AcquireFromData("DLC_IMAGE_0004", kBytes, 4, false);
    CDlcCatalog& catalog = GetGameData()->GetDlcCatalog();
    ASSERT_TRUE(catalog.CreateList());
    // A name that is not empty is what marks the slot as loaded. Slot 4 keeps its empty name, so
    // its texture must survive.
    std::strcpy(catalog.GetList()->images[3].name, "picture.gim");
    catalog.ReleaseList();
    EXPECT_EQ(g_textureManager->Find("DLC_IMAGE_0003"), nullptr);
    EXPECT_NE(g_textureManager->Find("DLC_IMAGE_0004"), nullptr);
    g_textureManager->FreeBuckets();
    CTextureManager::Destroy();
}

TEST_F(VillageCardRecordsTest, MemberSelectionIgnoresCellsOutsideTheGrid)
{
    CMemberSelection& selection = GetGameData()->GetMemberSelection();
    EXPECT_EQ(selection.Get(4, 0), -1);
    EXPECT_EQ(selection.Get(0, 12), -1);
    // The grid has 4 rows of 12. Without a column check, cell (0, 12) would land on row 1, column
    // 0, which is why all four rows are counted afterwards.
    selection.Set(4, 0, 9);
    selection.Set(0, 12, 9);
    selection.Set(-1, 0, 9);
    for (int32_t p = 0; p < 4; ++p)
        EXPECT_EQ(selection.CountRow(p), 0);
    selection.Set(1, 0, 7);
    selection.Set(1, 2, 9);
    EXPECT_EQ(selection.CountRow(1), 2);
    EXPECT_EQ(selection.CountRow(4), 0);
    // The system form resets the grid first: entries it does not hold come
    // back -1, and its trailing bytes are not read.
    std::vector<uint8_t> form(CMemberSelection::kSystemSize, 0xff);
    // Entries are 16 bits wide and stored row by row, so byte 24 is entry 12: row 1, column 0. The
    // 0xff bytes elsewhere read as -1, which replaces the 9 at (1, 2).
    StoreLe16(form.data() + 2 * 12, 33);
    selection.ReadSystem(CMemberSelection::SystemSource(form.data(), form.size()));
    EXPECT_EQ(selection.Get(1, 0), 33);
    EXPECT_EQ(selection.Get(1, 2), -1);
}

TEST_F(VillageCardRecordsTest, TheGiftRecordTakesItsTuningFromTheClearNotTheSave)
{
    // A record that was only constructed has no tuning yet and answers -1; the values come from
    // the rule rows when the village clears it.
    CCatGiftRecord constructed;
    EXPECT_EQ(constructed.GetTuning(CCatGiftRecord::kDayGap), -1);
    CCatGiftRecord& gifts = Village().GetCatGiftRecord();
    EXPECT_EQ(gifts.GetTuning(CCatGiftRecord::kMinExperience), 60);
    EXPECT_EQ(gifts.GetTuning(CCatGiftRecord::kDayGap), 70);
    // The tuning and the counter are both changed before the save, and only the counter comes
    // back. The day gap returns to 70 from its rule row, so changed rules also apply to an
    // existing save.
    gifts.SetTuning(CCatGiftRecord::kDayGap, 1);
    gifts.SetCounter(5);
    std::vector<uint8_t> image(SaveImageSize());
    ASSERT_TRUE(SaveImageWrite(GetGameData(), image));
    ASSERT_EQ(SaveImageRead(GetGameData(), image), kSaveImageApplied);
    EXPECT_EQ(Village().GetCatGiftRecord().GetCounter(), 5);
    EXPECT_EQ(Village().GetCatGiftRecord().GetTuning(CCatGiftRecord::kDayGap), 70);
}

TEST_F(VillageCardRecordsTest, VisitorSlotsAnswerOnlyForVisitors)
{
    CTripleSlotRecord& visitors = GetGameData()->GetVisitorSlots();
    EXPECT_EQ(visitors.GetAlbumIndex(1), -1);
    EXPECT_EQ(visitors.SlotAt(1), nullptr);
    // Slot 1 counts as taken once its album index is no longer -1. Slot 3 lies past the last of
    // the three and stays null.
    visitors.SetAlbumIndex(1, 5);
    EXPECT_EQ(visitors.SlotAt(1), &visitors.CardCopy(1));
    EXPECT_EQ(visitors.SlotAt(3), nullptr);
    EXPECT_EQ(visitors.OwnerRowAt(1), nullptr);
    ASSERT_TRUE(GetGameData()->EnterSharedPlay());
    // In shared play with two members, the visitor slots answer null. The record itself is not
    // touched, so slot 1 is back as soon as shared play ends.
    GetGameData()->SetSessionMemberCount(2);
    EXPECT_EQ(visitors.SlotAt(1), nullptr);
    GetGameData()->LeaveSharedPlay();
    EXPECT_NE(visitors.SlotAt(1), nullptr);
    for (const int32_t id : {8099, 8103, 0, -1}) {
        EXPECT_EQ(visitors.TopicTalkFor(id), -1) << id;
        EXPECT_EQ(visitors.GiftTalkFor(id), -1) << id;
    }
    // A clear leaves the history as it was.
    std::memset(visitors.HistoryEntry(0, 0), 0x42, CTripleSlotRecord::kHistorySize);
    visitors.Clear();
    EXPECT_EQ(visitors.GetAlbumIndex(1), -1);
    EXPECT_EQ(visitors.UsedTopics()[2], 0xff);
    EXPECT_EQ(visitors.HistoryEntry(9, 2)[31], 0x42);
    EXPECT_EQ(visitors.HistoryEntry(10, 0), nullptr);
}

TEST_F(VillageCardRecordsTest, EveryCardRecordWritesBackTheBytesItRead)
{
    CGameData& data = *GetGameData();
    // The album with cards and the own card, the visitor record with its
    // history, the card set, the catalogue, the member selection and the
    // gift record, each filled with distinct bytes.
    const auto put = [](std::vector<uint8_t>& image, uint32_t at, const std::vector<uint8_t>& bytes) {
        std::memcpy(image.data() + at, bytes.data(), bytes.size());
    };
    std::vector<uint8_t> image(SaveImageSize());
    // The patterns are laid over an image written from the live data, so the parts outside them
    // stay as the game writes them.
    ASSERT_TRUE(SaveImageWrite(&data, image));
    std::vector<uint8_t> album = Pattern(CVillageCardAlbum::kSaveSize, 1);
    // 101 cards of 912 bytes, the album's 100 and the own card, take 92112 bytes. The eight bytes
    // behind them are kept zero and end at 238288, where the visitor record begins.
    std::memset(album.data() + 92112, 0, 8);
    put(image, 146168, album);
    put(image, 238288, Pattern(CTripleSlotRecord::kSaveSize, 2));
    // The downloadable quests' flags 0, as their quests are closed: the load
    // makes the quests follow them.
    std::vector<uint8_t> catalogue = Pattern(CDlcCatalog::kSaveSize, 3);
    // Flags start at byte 8 of the record, so slots 20 to 29 are its bytes 28 to 37.
    std::fill(catalogue.begin() + 8 + 20, catalogue.begin() + 8 + 30, 0);
    put(image, 145640, catalogue);
    put(image, 239308, Pattern(CMemberSelection::kSaveSize, 4));
    constexpr uint32_t kCore = 9632;
    put(image, kCore + CVillageCore::kCardSetOffset + CVillageCardSet5::kEnabledOffset, Pattern(8, 5));
    // Place 2 gets a real card instead of a pattern, so that its 9 masters can be checked after
    // the load.
    const CVillageCard placed = Card(3, "masters 9\ncompanion_name 3 Stored\n");
    put(image, kCore + CVillageCore::kCardSetOffset + 912 * 2,
        std::vector<uint8_t>(placed.Bytes().begin(), placed.Bytes().end()));
    put(image, kCore + CVillageCore::kCatGiftOffset, Pattern(CCatGiftRecord::kSaveSize, 6));

    ASSERT_EQ(SaveImageRead(&data, image), kSaveImageApplied);
    EXPECT_TRUE(Village().GetCardSet().IsEnabled());
    EXPECT_EQ(Village().GetCardSet().CardAt(2)->GetMasters(), 9);
    std::vector<uint8_t> again(SaveImageSize());
    ASSERT_TRUE(SaveImageWrite(&data, again));
    // Comparing the whole image also catches a record that writes outside its own range.
    EXPECT_EQ(again, image);

    // The selected name is not saved.
    Village().GetCardSet().Select(2);
    EXPECT_STREQ(Village().GetCardSet().GetSelectedName(), "Owner3");
    ASSERT_EQ(SaveImageRead(&data, again), kSaveImageApplied);
    EXPECT_STREQ(Village().GetCardSet().GetSelectedName(), "");
}

TEST_F(VillageCardRecordsTest, MessageTagsReadTheVisitorsTheOwnAndThePamphletCards)
{
    const CGameDataTagSources& tags = static_cast<const CGameDataTagSources&>(GetMessageTagSources());
    int32_t out = -7;
    EXPECT_FALSE(tags.GetValue(MessageTagValue::VisitedGCatTotal, 0, out));
    EXPECT_EQ(tags.GetText(MessageTagText::VisitedVillageName, 0), nullptr);
    // Masters 3 and certified 9 share the old word: the tag reads the byte.
    CTripleSlotRecord& visitors = GetGameData()->GetVisitorSlots();
    // Setting the album index is what makes slot 0 count as visited; the card copy alone would
    // leave the tags without an answer.
    visitors.SetAlbumIndex(0, 0);
    const CVillageCard visitor = Card(4, "masters 3\ncertified 9\ncostumes 12\nbest_cats 7\n"
                                         "bytes 49 86 86 86 86 86 86 86 86 86 86 86 86 86 86 86 86 86\n");
    visitors.CardCopy(0).CopyFrom(&visitor);
    ASSERT_TRUE(tags.GetValue(MessageTagValue::VisitedGCatTotal, 0, out));
    EXPECT_EQ(out, 3);
    ASSERT_TRUE(tags.GetValue(MessageTagValue::VisitedCostumeCount, 0, out));
    EXPECT_EQ(out, 12);
    ASSERT_TRUE(tags.GetValue(MessageTagValue::VisitedFirstCatId, 0, out));
    EXPECT_EQ(out, 7);
    EXPECT_STREQ(tags.GetText(MessageTagText::VisitedVillageName, 0), "VVVVVVVVVVVVVVVV");
    EXPECT_FALSE(tags.GetValue(MessageTagValue::VisitedCostumeCount, 3, out));

    GetGameData()->GetVillageCardAlbum().AddOrReplace(Card(5));
    EXPECT_STREQ(tags.GetText(MessageTagText::AlbumCardPlayer, 0), "Owner5");
    // An unused entry inside the album gives an empty text, while an index past its 100 entries
    // gives null.
    EXPECT_STREQ(tags.GetText(MessageTagText::AlbumCardPlayer, 1), "");
    EXPECT_EQ(tags.GetText(MessageTagText::AlbumCardPlayer, 100), nullptr);

    const CVillageCard placed = Card(6, "exchanges 5\n");
    Village().GetCardSet().Put(&placed, 1);
    // The selection decides which card the pamphlet tags read: their index 0 still answers for
    // place 1, with 5 exchanges and a target of 8.
    Village().GetCardSet().Select(1);
    EXPECT_STREQ(tags.GetText(MessageTagText::PamphletHolderName, 0), "Owner6");
    EXPECT_STREQ(tags.GetText(MessageTagText::PamphletCardPlayer, 1), "Owner6");
    ASSERT_TRUE(tags.GetValue(MessageTagValue::PamphletFriendship, 0, out));
    EXPECT_EQ(out, 5);
    ASSERT_TRUE(tags.GetValue(MessageTagValue::PamphletTarget, 0, out));
    EXPECT_EQ(out, 8);
    ASSERT_TRUE(tags.GetValue(MessageTagValue::PamphletCardValid, 0, out));
    EXPECT_EQ(out, 1);
}

}  // namespace
