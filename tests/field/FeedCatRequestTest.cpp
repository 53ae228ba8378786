/*
 * Runs the feeding of a cat from the submitted request to the empty queue, with the present screen
 * and the gauge played by the test. The request and the screens talk through numbered UI flags and
 * values: the request raises the menu flag, the test writes a choice and lowers it, and the next
 * queue update judges the choice and raises the gauge flag. A fake field records whether the
 * player is held meanwhile. The last test enters through the field controller instead, checking
 * that the square button offers the feeding and submits the same request.
 */
#include "field/FeedCatRequest.h"

#include "field/FieldInteraction.h"

#include "field/TalkLock.h"
#include "field/TalkTestScripts.h"
#include "field/TalkWorld.h"
#include "gamedata/VillageTestFixture.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/cats/PresentEvaluator.h"
#include "gamedata/items/ItemStack.h"
#include "gamedata/items/ItemStorage.h"
#include "menu/KeyGuideCodes.h"
#include "menu/UiSystem.h"

namespace {

constexpr int32_t kLiked = 3001;     // category 1, 50 points
constexpr int32_t kDisliked = 3002;  // category 2
constexpr int32_t kPlain = 10;       // an ordinary resident
constexpr int32_t kFollower = 20;    // kind 2, follows cat 21
constexpr int32_t kPartner = 21;

// The field as the request sees it: every cat stands free and every motion
// has finished; the player's held bit is kept.
class FeedField : public CTalkWorld
{
public:
    bool FindCharacter(int32_t id, CFieldCharacterView* out) const override
    {
        out->id = id;
        out->actionState = 1;
        out->active = true;
        // With heldCat at its default of -1 no cat reads as held, since the lookup succeeds for
        // positive ids only.
        out->held = id == heldCat;
        return id > 0;
    }
    bool GetLocalPlayer(CFieldCharacterView* out) const override
    {
        out->id = 0;
        // Reports back the hold that SetPlayerHeld stored, so code that reads the player's status
        // sees the request's own change.
        out->statusFlags = held ? 0x100u : 0u;
        return true;
    }
    void SetPlayerHeld(bool on) override
    {
        held = on;
        // Latches: a refusal can take the player and give him back within one submit call, which
        // leaves held false again but everHeld true.
        everHeld = everHeld || on;
    }
    bool held = false;
    bool everHeld = false;
    int32_t heldCat = -1;  // the cat the player holds up
};

// Cats 10 and 21 like category 1 and dislike 2; 20 follows 21. Pool 2 holds
// five of each item. The village talk file is 700; talks 90001355 and
// 90001150 come from file 900.
class FeedCatRequestTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        CParamWriter items;
        // Offset 122 carries the category and 124 the points; both items are worth 50, so only the
        // category can make their results differ.
        items.AddRow(kLiked, CParamRowBuilder(140).U8(48, 1).S16(58, -1).S8(122, 1).S32(124, 50).U8(123, 99).Bytes());
        items.AddRow(kDisliked,
                     CParamRowBuilder(140).U8(48, 1).S16(58, -1).S8(122, 2).S32(124, 50).U8(123, 99).Bytes());
        m_params.Attach(kItemKey, items);
        CParamWriter cats;
        cats.AddRow(0, CatRow({.id = 0, .kind = 1, .resident = true}).Bytes());
        // The categories liked sit at offsets 78 to 80 and those disliked at 81 to 83, with -1 for
        // an unused place.
        const auto tastes = [](CParamRowBuilder row) {
            return row.S8(78, 1).S8(79, -1).S8(80, -1).S8(81, 2).S8(82, -1).S8(83, -1).Bytes();
        };
        cats.AddRow(kPlain, tastes(CatRow({.id = kPlain, .resident = true})));
        cats.AddRow(kFollower, tastes(CatRow({.id = kFollower, .kind = 2, .resident = true, .partner = kPartner})));
        cats.AddRow(kPartner, tastes(CatRow({.id = kPartner, .resident = true})));
        m_params.Attach(kCharacterKey, cats);
        Boot();
        for (const int32_t item : {kLiked, kDisliked})
            ASSERT_TRUE(ItemStorageAdd(GetGameData()->GetItemStorage(), CItemId(item), 5, kItemPoolBox, true));
        CUiSystem::Create();
        CreateTalkManager();
        g_talkManager->CreateWindows();
        m_system = EndingTalkImage(900, {1150, 1355});
        m_village = EndingTalkImage(700, {90010, 90020, 90030, 90300, 90310});
        // One loop attaches both files; comparing the address picks the file number that belongs
        // to the image.
        for (auto* script : {&m_system, &m_village})
            ASSERT_TRUE(g_talkManager->AttachScript(GetHeap(kHeapGameResource), script == &m_system ? 900 : 700,
                                                    script->data(), static_cast<uint32_t>(script->size())));
        ASSERT_NE(CRequestQueue::Create(), nullptr);
        CPresentEvaluator::Create();
        SetTalkWorld(&m_field);
    }

    void TearDown() override
    {
        // The world pointer leads to a member of this fixture, so it is taken back before the
        // fixture goes away.
        SetTalkWorld(nullptr);
        CPresentEvaluator::Destroy();
        CRequestQueue::Destroy();
        DestroyTalkManager();
        CUiSystem::Destroy();
        VillageTestFixture::TearDown();
    }

    CCatRecord& Cat(int32_t id) { return *Roster().FindById(id); }
    uint32_t Held(int32_t item)
    {
        return ItemStorageCount(GetGameData()->GetItemStorage(), CItemId(item), kItemPoolBox);
    }
    // The present screen closing on a choice (-1 backs out).
    void Choose(int32_t item)
    {
        ASSERT_EQ(UiFlagGet(CFeedCatRequest::kMenuFlag), 1) << "the present screen is open";
        // The choice must be in place before the flag drops, because the lowered flag is what
        // tells the request that the screen has closed. The update that follows is where it reads
        // the choice.
        UiValueSet(CFeedCatRequest::kChosenValue, item);
        UiFlagSet(CFeedCatRequest::kMenuFlag, 0);
        GetRequestQueue()->Update(0.0f);
    }
    // Talks ended and the gauge closed as the screens do, until the queue
    // has let the request go.
    void RunToEnd()
    {
        // The limit of 40 frames turns a request that never finishes into a failed count below
        // instead of an endless loop.
        for (int32_t frame = 0; frame < 40 && GetRequestQueue()->GetCount() != 0; ++frame) {
            // Nothing draws the gauge here, so its flag is lowered by hand in each frame; the
            // request waits for that before it goes on.
            UiFlagSet(CFeedCatRequest::kGaugeFlag, 0);
            ASSERT_TRUE(RunTalksToEnd());
            GetRequestQueue()->Update(0.5f);
        }
        EXPECT_EQ(GetRequestQueue()->GetCount(), 0u);
    }

    FeedField m_field;
    std::vector<uint8_t> m_system;
    std::vector<uint8_t> m_village;
};

TEST_F(FeedCatRequestTest, TheChosenItemFeedsTheCatByItsTasteAndRecordsTheDay)
{
    struct Case
    {
        const char* name;
        int32_t item;
        int32_t grade;
        int32_t gain;
    };
    const Case cases[] = {{"liked: twice its points", kLiked, 0, 100}, {"disliked: nothing", kDisliked, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cat(kPlain).SetExperience(10);
        // Clears the item and the day of the last feeding. Without this the second case would be
        // refused, because the first has just fed the same cat today.
        Cat(kPlain).SetFeedingRecord(-1, 0, -1);
        const uint32_t before = Held(c.item);
        ASSERT_TRUE(SubmitFeedCatRequest(kPlain));
        EXPECT_TRUE(m_field.held);
        EXPECT_EQ(UiValueGet(CFeedCatRequest::kMenuCatValue), kPlain);
        Choose(c.item);
        EXPECT_EQ(UiFlagGet(CFeedCatRequest::kGaugeFlag), 1);
        EXPECT_EQ(UiValueGet(CFeedCatRequest::kGaugeFromValue), 10);
        // The liked item gives 2 x 50, so the gauge runs from 10 to 110; the disliked one gives
        // nothing and it stays at 10.
        EXPECT_EQ(UiValueGet(CFeedCatRequest::kGaugeToValue), 10 + c.gain);
        EXPECT_EQ(UiValueGet(CFeedCatRequest::kGaugeStartValue), 1) << "the feeding is applied";
        RunToEnd();
        EXPECT_EQ(Cat(kPlain).GetExperience(), 10 + c.gain);
        // One item is used up in both cases, even when the cat dislikes it and gains nothing.
        EXPECT_EQ(Held(c.item), before - 1);
        EXPECT_EQ(Cat(kPlain).GetHeldItemId(), c.item);
        EXPECT_EQ(Cat(kPlain).GetHeldItemDay(), Village().GetDayCounter());
        EXPECT_FALSE(m_field.held);
        EXPECT_EQ(CTalkLock::GetHeldCount(), 0u);
    }
}

TEST_F(FeedCatRequestTest, AFollowerAndItsPartnerShareTheFeeding)
{
    Cat(kPartner).SetExperience(40);
    Cat(kFollower).SetExperience(7);  // stale: the partner's counts
    ASSERT_TRUE(SubmitFeedCatRequest(kFollower));
    Choose(kLiked);
    // Cat 20 was submitted, but the gauge names cat 21 and starts from its 40 points; the
    // follower's 7 play no part.
    EXPECT_EQ(UiValueGet(CFeedCatRequest::kGaugeCatValue), kPartner);
    EXPECT_EQ(UiValueGet(CFeedCatRequest::kGaugeFromValue), 40);
    RunToEnd();
    for (const int32_t id : {kFollower, kPartner}) {
        SCOPED_TRACE(id);
        // 40 + 100 = 140 is written to both records, so the follower's stale value is replaced and
        // not added to.
        EXPECT_EQ(Cat(id).GetExperience(), 140);
        EXPECT_EQ(Cat(id).GetHeldItemId(), kLiked);
        EXPECT_EQ(Cat(id).GetHeldItemDay(), Village().GetDayCounter());
    }
}

// Every way out gives the player back and closes the gauge it opened; only a
// completed feeding takes the item.
TEST_F(FeedCatRequestTest, EveryPathGivesThePlayerBack)
{
    enum class Path { kFedToday, kNotResident, kBackedOut, kStorageEmptied };
    struct Case
    {
        const char* name;
        Path path;
    };
    const Case cases[] = {
        {"fed today: refused with its talk", Path::kFedToday},
        {"not resident: refused", Path::kNotResident},
        {"the present screen backed out", Path::kBackedOut},
        {"the item gone before it is given", Path::kStorageEmptied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The four cases share one cat, so its experience, feeding day, state and the gauge flag
        // are put back before each. State 3 is a resident here and state 1 is not.
        Cat(kPlain).SetExperience(10);
        Cat(kPlain).SetFeedingRecord(-1, 0, -1);
        Cat(kPlain).SetState(3);
        UiFlagSet(CFeedCatRequest::kGaugeFlag, 0);
        m_field.everHeld = false;
        if (c.path == Path::kFedToday)
            Cat(kPlain).SetFeedingRecord(kLiked, 1, Village().GetDayCounter());
        if (c.path == Path::kNotResident)
            Cat(kPlain).SetState(1);
        const uint32_t before = Held(kLiked);
        ASSERT_TRUE(SubmitFeedCatRequest(kPlain));
        EXPECT_TRUE(m_field.everHeld);
        if (c.path == Path::kFedToday || c.path == Path::kNotResident) {
            EXPECT_TRUE(g_talkManager->IsBusy()) << "talk 90001355";
            EXPECT_EQ(UiFlagGet(CFeedCatRequest::kMenuFlag), 0);
        } else if (c.path == Path::kBackedOut) {
            Choose(-1);
        } else {
            // The choice is judged without the stock, so the gauge opens;
            // the feeding itself then finds nothing to take.
            UiValueSet(CFeedCatRequest::kChosenValue, kLiked);
            // The steps of Choose are written out here so that the stock vanishes between the
            // choice and the closing of the screen.
            ASSERT_TRUE(
                ItemStorageRemove(GetGameData()->GetItemStorage(), CItemId(kLiked), Held(kLiked), kItemPoolBox));
            UiFlagSet(CFeedCatRequest::kMenuFlag, 0);
            GetRequestQueue()->Update(0.0f);
            EXPECT_EQ(UiFlagGet(CFeedCatRequest::kGaugeFlag), 0) << "the gauge would wait for ever";
        }
        // Checked before RunToEnd: the player is free again while a refusal's talk is still on
        // screen, not only once the request has left the queue.
        EXPECT_FALSE(m_field.held);
        RunToEnd();
        EXPECT_EQ(Cat(kPlain).GetExperience(), 10);
        // The emptied case removed the stock itself, so comparing it with the earlier count would
        // mean nothing.
        if (c.path != Path::kStorageEmptied) {
            EXPECT_EQ(Held(kLiked), before);
        }
        // Restocks after the emptied case. In the other cases it merely adds five, which does no
        // harm because the count before is read anew each time.
        ItemStorageAdd(GetGameData()->GetItemStorage(), CItemId(kLiked), 5, kItemPoolBox, true);
        EXPECT_EQ(CTalkLock::GetHeldCount(), 0u);
    }
}

// Square beside a cat offers the feeding only where the request would
// accept it, and starts it.
TEST_F(FeedCatRequestTest, SquareOffersAndStartsTheFeedingOfACatThatMayBeFed)
{
    struct Case
    {
        const char* name;
        bool held;
        bool flagged;
        bool resident;
        bool offered;
    };
    const Case cases[] = {
        {"a resident", false, false, true, true},
        {"held up by the player", true, false, true, false},
        {"offered another interaction", false, true, true, false},
        {"not resident", false, false, false, false},
    };
    CFieldInteraction::Create();
    ASSERT_NE(g_fieldInteraction, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_field.heldCat = c.held ? kPlain : -1;
        Cat(kPlain).SetInteractFlagB(c.flagged);
        Cat(kPlain).SetState(c.resident ? 3 : 1);
        ActionKeyGuideReset();
        // With no button pressed the call only sets the prompt and returns false; the press comes
        // in a second call below.
        EXPECT_FALSE(g_fieldInteraction->TryFeed(kPlain, 0));
        EXPECT_EQ(UiValueGet(kKeyGuideSquare), c.offered ? CFieldInteraction::kPromptFeed : 0);
        // Raised first so that the check after the press can tell a key guide that was taken down
        // from one that was never up.
        UiFlagSet(75, 1);
        EXPECT_EQ(g_fieldInteraction->TryFeed(kPlain, CFieldInteraction::kPadSquare), c.offered);
        EXPECT_EQ(GetRequestQueue()->GetCount(), c.offered ? 1u : 0u);
        EXPECT_EQ(UiFlagGet(75), c.offered ? 0 : 1) << "the key guide";
        if (c.offered) {
            // Backing out ends the request without feeding the cat, which leaves the queue empty
            // for the cases that follow.
            Choose(-1);
            RunToEnd();
        }
    }
    CFieldInteraction::Destroy();
}

}  // namespace
