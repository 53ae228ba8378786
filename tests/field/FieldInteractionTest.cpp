/*
 * Drives the controller that decides what the player can do in the field: talk, lift, carry, feed,
 * open a cat's menu or leave through an exit. The first fixture checks the day-end request, job
 * news and the conditions under which day time runs. The second puts a fake world of cats and
 * objects round the player, feeds in button presses through a layer hook, runs updates, and reads
 * the prompts from UI values and the effects from the fake's records. The fake never changes the
 * player's or a cat's state by itself, so after a lift, a carry or a put-down the test sets the
 * new action state and held or carried bit before the next update.
 */
#include "field/FieldInteraction.h"
#include "field/InteractionMarks.h"

#include "app/flow/SceneRequests.h"
#include "chr/items/CollectPointManager.h"
#include "field/TalkManager.h"
#include "field/TalkTestScripts.h"
#include "field/TalkWorld.h"
#include "field/VillageNewsPresenter.h"
#include "gamedata/VillageTestFixture.h"
#include "menu/KeyGuideCodes.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/records/MedalRecord.h"
#include "menu/UiSystem.h"
#include "multiplayer/AdhocRequests.h"
#include "msb/MsbWriter.h"
#include "village/ResidentActivityList.h"
#include "village/VillageClock.h"
#include "world/MsbMap.h"
#include "village/WorkAssigner.h"

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Kept at file scope because the hook is a plain function with no fixture to write to; SetUp sets
// it back to 0.
int32_t g_dayEnds = 0;
void CountDayEnd() { ++g_dayEnds; }

class FieldInteractionTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        CParamWriter jobs;
        for (uint32_t job = 0; job < 15; ++job)
            jobs.AddRow(job, CParamRowBuilder(128).U8(76, 2).Bytes());
        m_params.Attach(82, jobs);
        AttachCats({{.id = 1, .resident = true, .workplace = 12}});
        SetVillageServices(&m_services);
        CFieldInteraction::SetDayEndRequest(&CountDayEnd);
        // Whether the day end was already asked for is kept by the class and not by an object, so
        // it would carry over from one test to the next.
        CFieldInteraction::ResetDayEndAsk();
        g_dayEnds = 0;
        Boot();
        CreateVillageClock();
        CVillageNewsPresenter::Create();
        ASSERT_NE(g_villageNewsPresenter, nullptr);
    }

    void TearDown() override
    {
        // SetUp makes neither the controller nor the talk manager; only the second test does. For
        // the first test these two calls run with nothing created.
        CFieldInteraction::Destroy();
        DestroyTalkManager();
        CVillageNewsPresenter::Destroy();
        DestroyVillageClock();
        CFieldInteraction::SetDayEndRequest(nullptr);
        SetVillageServices(nullptr);
        VillageTestFixture::TearDown();
    }

    CFieldVillageServices m_services;
};

TEST_F(FieldInteractionTest, AsksForTheDayEndOncePerDay)
{
    CFieldInteraction::AskDayEnd();
    CFieldInteraction::AskDayEnd();
    // The second ask on the same day does not reach the hook. StartMorning below opens a new day,
    // and only then does another ask raise the count to 2.
    EXPECT_EQ(g_dayEnds, 1);
    EXPECT_TRUE(g_villageClock->IsDayEndRequested());
    EXPECT_FALSE(CanEndDay());
    g_villageNewsPresenter->StartMorning();
    EXPECT_TRUE(IsPhase0());
    CFieldInteraction::AskDayEnd();
    EXPECT_EQ(g_dayEnds, 2);
}

TEST_F(FieldInteractionTest, JobChangesGoToTheNewsAndTheClockHearsTalkAndActivities)
{
    Roster().FindById(1)->SetJobPoints(5, 400);
    // The object is a temporary that is gone at the end of the statement; making it is what runs
    // the assignment. The 400 points in job 5 move cat 1 off its workplace 12, and that one change
    // is reported.
    CVillageWorkAssigner(Roster(), true);
    ASSERT_EQ(g_villageNewsPresenter->GetJobChanges().Count(), 1);
    EXPECT_EQ(g_villageNewsPresenter->GetJobChanges().Front(), 1);
    // One change is already waiting, so 71 are offered in total; the count stops at the ring's
    // capacity instead of growing with them.
    for (int32_t i = 0; i < 70; ++i)
        m_services.NoticeJobChange(i);
    EXPECT_EQ(g_villageNewsPresenter->GetJobChanges().Count(), CVillageNewsPresenter::kRingCapacity);

    g_villageNewsPresenter->SetStartOfDayPending(1);
    EXPECT_FALSE(IsDayTimeRunning());
    g_villageNewsPresenter->SetStartOfDayPending(0);

    // Off the field layer: time runs while a talk is busy or an activity holds
    // the controller.
    SetPhaseDay();
    CreateTalkManager();
    g_talkManager->CreateWindows();
    CFieldInteraction::Create();
    // With the controller created but neither a talk nor an activity running, time stands still.
    // This is the base state that the two checks below depart from and return to.
    EXPECT_FALSE(IsDayTimeRunning());
    const std::vector<uint8_t> talks = EndingTalkImage(900, {1});
    ASSERT_TRUE(g_talkManager->AttachScript(GetHeap(kHeapGameResource), 900, talks.data(),
                                            static_cast<uint32_t>(talks.size())));
    // Entry 1 of file 900 gives 900 x 100,000 + 1 = 90000001, the only talk in the image attached
    // above.
    g_talkManager->StartTalk(90000001, 0, -1);
    EXPECT_TRUE(IsDayTimeRunning());
    ASSERT_TRUE(RunTalksToEnd());
    EXPECT_FALSE(IsDayTimeRunning());
    // Stands for an activity that holds the controller. No talk is busy any more, so this alone
    // makes time run.
    g_fieldInteraction->AddSuspend();
    EXPECT_TRUE(IsDayTimeRunning());
}

// A field of cats round the player, who stands at the origin facing +z
// with the flags every village player has (this machine's, friendly side).
class CatField : public CTalkWorld
{
public:
    uint32_t GetCharacterCount() const override { return static_cast<uint32_t>(cats.size()); }
    bool GetCharacter(uint32_t index, CFieldCharacterView* out) const override
    {
        if (index >= cats.size())
            return false;
        *out = cats[index];
        return true;
    }
    bool FindCharacter(int32_t id, CFieldCharacterView* out) const override
    {
        for (const CFieldCharacterView& cat : cats)
            if (cat.id == id) {
                *out = cat;
                return true;
            }
        return false;
    }
    bool GetLocalPlayer(CFieldCharacterView* out) const override
    {
        *out = player;
        return true;
    }
    // The marks shown and hidden, by kind.
    void ShowMark(int32_t id, int32_t kind) override { marks.push_back({id, kind, true}); }
    void HideMark(int32_t id, int32_t kind) override { marks.push_back({id, kind, false}); }
    int32_t CountMarks(int32_t id, int32_t kind, bool shown) const
    {
        int32_t n = 0;
        // The whole chain of comparisons is the condition of the ?:, so an entry adds 1 only when
        // id, kind and direction agree.
        for (const Mark& m : marks)
            n += m.id == id && m.kind == kind && m.shown == shown ? 1 : 0;
        return n;
    }
    // Lifting and carrying: every cat's handle is free, in sight and in
    // reach; the player's hold and carry are the item objects 8 and 9.
    bool IsHandleFree(uint32_t) const override { return true; }
    bool HasLineOfSight(const float[3]) const override { return true; }
    bool CanPlayerReach(const float[3]) const override { return true; }
    // One switch answers both questions about room, so a test that clears it blocks putting down a
    // held cat and a carried one alike.
    bool IsSpaceFreeAhead() const override { return spaceFree; }
    bool CanSetDownHere() const override { return spaceFree; }
    uint32_t GetObjectCount() const override { return static_cast<uint32_t>(objects.size()); }
    bool GetObject(uint32_t index, CFieldObjectView* out) const override
    {
        if (index >= objects.size())
            return false;
        *out = objects[index];
        return true;
    }
    bool LiftCharacter(uint32_t handle) override
    {
        lifted = handle;
        return true;
    }
    // The comma counts the call first and then reports success.
    bool ReleaseHeld() override { return ++released, true; }
    bool PickUpCharacter(uint32_t handle) override
    {
        carried = handle;
        return true;
    }
    bool PutDownCharacter() override { return ++putDown, true; }
    int32_t GetHeldItemHandle() const override { return 8; }
    int32_t GetCarryItemHandle() const override { return 9; }
    bool GetItemCharacter(int32_t item, CFieldCharacterView* out) const override
    {
        // Leads from the item object back to the cat taken last. The default 0xFFFFFFFF matches no
        // cat, because Add builds handles from 0x02000000 and the id.
        const uint32_t handle = item == 8 ? lifted : item == 9 ? carried : 0xFFFFFFFFu;
        for (const CFieldCharacterView& cat : cats)
            if (cat.handle == handle) {
                *out = cat;
                return true;
            }
        return false;
    }
    void PlayRefusal() override { ++refusals; }
    // The marks pass runs only with an event player; the camera stands at
    // the player.
    bool HasVillageEventPlayer() const override { return marksPass; }
    // Fails while marksPass is off, so the other tests see neither an event player nor a camera.
    bool GetCameraPosition(float out[3]) const override
    {
        out[0] = out[1] = out[2] = 0.0f;
        return marksPass;
    }
    bool marksPass = false;
    void RaiseInputWait(int32_t frames, int32_t) override { inputWait = frames; }

    // A cat at the distance, degrees off the player's facing.
    void Add(int32_t id, float distance, float degrees)
    {
        CFieldCharacterView cat;
        cat.id = id;
        const float angle = degrees * 3.1415927f / 180.0f;
        // Zero degrees is straight ahead on +z and positive angles lean towards +x: distance 1.0
        // at 30 degrees gives x = 0.5 and z = 0.87.
        cat.position[0] = distance * std::sin(angle);
        cat.position[2] = distance * std::cos(angle);
        cat.statusFlags = CFieldInteraction::kStatusTalkable;
        cat.active = true;
        cat.hasCatRecord = true;
        // Cat 10 becomes 0x0200000A. The handle differs from the id, so a test that compares
        // handles notices if the two are mixed up.
        cat.handle = 0x02000000u | uint32_t(id);
        cats.push_back(cat);
    }

    struct Mark
    {
        int32_t id;
        int32_t kind;
        bool shown;
    };
    std::vector<Mark> marks;
    bool spaceFree = true;
    uint32_t lifted = 0xFFFFFFFFu;
    uint32_t carried = 0xFFFFFFFFu;
    int32_t released = 0;
    int32_t putDown = 0;
    int32_t refusals = 0;
    int32_t inputWait = 0;

    // The player starts in action state 1, free to act. Tests move him to 12 while he holds a cat,
    // 15 while he carries one, and 620 where the offers are restricted.
    CFieldCharacterView player = [] {
        CFieldCharacterView view;
        view.id = 0;
        view.statusFlags = 0x2 | 0x4;
        view.actionState = 1;
        view.active = true;
        return view;
    }();
    std::vector<CFieldCharacterView> cats;
    std::vector<CFieldObjectView> objects;
};

// Buttons that count as pressed in the next update. The hook from SetUp hands them out for layer 1
// only, and they stay pressed until changed.
uint32_t g_fieldPressed = 0;

class FieldTalkChoiceTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        std::vector<Cat> cats;
        for (uint32_t id = 10; id <= 21; ++id)
            cats.push_back({.id = id, .resident = true});
        cats.push_back({.id = 100, .resident = true});
        CParamWriter writer;
        // The byte at offset 70 is the cat's menu, with 0xFF for none; the triangle test relies on
        // that difference.
        for (const Cat& cat : cats)  // cat 21 has no menu
            writer.AddRow(cat.id, CatRow(cat).U8(70, cat.id == 21 ? 0xFF : 1).Bytes());
        m_params.Attach(kCharacterKey, writer);
        CParamWriter area;
        // Reach 1.5 and a cone of 90 degrees, which is 45 to either side: a cat at 40 degrees
        // qualifies, while one at 50 degrees or at distance 1.6 does not.
        area.AddRow(CFieldInteraction::kCheckAreaRow, CParamRowBuilder(8).F32(0, 1.5f).F32(4, 90.0f).Bytes());
        m_params.Attach(CFieldInteraction::kCheckAreaTable, area);
        Boot();
        Roster().BeginDay();  // the cats' menus from their rows
        // The scene requests are global, so a map change asked for by an earlier test must not
        // still be pending here.
        g_sceneRequests = SceneRequests{};
        CUiSystem::Create();
        CreateTalkManager();
        CFieldInteraction::Create();
        ASSERT_NE(g_fieldInteraction, nullptr);
        SetTalkWorld(&m_field);
        g_fieldPressed = 0;
        menupad::LayerHooks hooks;
        hooks.pressed = [](int32_t layer) -> uint32_t { return layer == 1 ? g_fieldPressed : 0u; };
        menupad::SetLayerHooks(hooks);
    }

    void TearDown() override
    {
        // The hooks are global as well and are emptied first, so no later test reads this one's
        // buttons.
        menupad::SetLayerHooks({});
        SetTalkWorld(nullptr);
        // Only the tests about marks create the object, but removing it here covers them even when
        // an assertion ends the test early.
        CInteractionMarks::Destroy();
        CFieldInteraction::Destroy();
        DestroyTalkManager();
        CUiSystem::Destroy();
        VillageTestFixture::TearDown();
    }

    // The cat the talk choice settles on (-1 none), from a fresh key guide.
    int32_t Choose(int32_t preferred)
    {
        // A new controller for each choice, so that the focus of the case before cannot sway this
        // one.
        CFieldInteraction::Destroy();
        CFieldInteraction::Create();
        ActionKeyGuideReset();
        g_fieldInteraction->ChooseTalkTarget(preferred, 0, m_field.player);
        return g_fieldInteraction->GetFocusId();
    }

    CatField m_field;
};

TEST_F(FieldTalkChoiceTest, TheCatNearestTheFacingWinsUnlessAnotherIsPreferred)
{
    struct Case
    {
        const char* name;
        std::vector<std::tuple<int32_t, float, float>> cats;  // id, distance, degrees
        int32_t preferred;
        int32_t focus;
    };
    std::vector<std::tuple<int32_t, float, float>> eleven;
    // Cats 10 to 19 stand at 40 down to 31 degrees, so the last of them, 19, is the best of the
    // ten that are kept.
    for (int32_t i = 0; i < 10; ++i)
        eleven.emplace_back(10 + i, 1.0f, 40.0f - static_cast<float>(i));
    eleven.emplace_back(20, 1.0f, 0.0f);  // the best angle, but past the ten kept
    const Case cases[] = {
        {"smaller angle", {{10, 1.0f, 30.0f}, {11, 1.2f, 10.0f}}, -1, 11},
        {"equal angles keep the first", {{12, 1.0f, 20.0f}, {13, 1.0f, -20.0f}}, -1, 12},
        {"preferred id", {{10, 1.0f, 5.0f}, {11, 1.0f, 40.0f}}, 11, 11},
        {"out of reach or cone", {{10, 1.6f, 0.0f}, {11, 1.0f, 50.0f}}, -1, -1},
        {"an eleventh candidate is ignored", eleven, -1, 19},
    };
    // The angle decides and not the distance: at 10 degrees cat 11 beats cat 10 although it is
    // farther away. The sign does not count, so 20 and -20 tie. The preferred cat wins at 40
    // degrees against one at 5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_field.cats.clear();
        for (const auto& [id, distance, degrees] : c.cats)
            m_field.Add(id, distance, degrees);
        EXPECT_EQ(Choose(c.preferred), c.focus);
    }
}

TEST_F(FieldTalkChoiceTest, AVillagePlayerIsOfferedTheTalkButNotInActionState620)
{
    m_field.Add(10, 1.0f, 0.0f);
    ASSERT_FALSE(CanEndDay());
    g_fieldInteraction->Update(1.0f / 30);
    EXPECT_EQ(UiValueGet(kKeyGuideCircle), CFieldInteraction::kPromptTalk);
    EXPECT_EQ(g_fieldInteraction->GetFocusId(), 10);
    g_fieldPressed = CFieldInteraction::kPadStart;
    g_fieldInteraction->Update(1.0f / 30);
    EXPECT_EQ(UiFlagGet(63), 1);

    // The start button is still pressed from above, so the flag staying at 0 shows that the
    // restricted state ignores the press and does not merely lack one.
    UiFlagSet(63, 0);
    m_field.player.actionState = CFieldInteraction::kRestrictedActionState;
    g_fieldInteraction->Update(1.0f / 30);
    EXPECT_EQ(UiValueGet(kKeyGuideCircle), 0);
    EXPECT_EQ(g_fieldInteraction->GetFocusId(), -1);
    EXPECT_EQ(UiFlagGet(63), 0);
}

// Frames of the controller; pressed goes to the first of them.
void RunField(int32_t frames, uint32_t pressed = 0)
{
    for (int32_t i = 0; i < frames; ++i) {
        // The press lasts for one update, as a tap would; held over several it could lift a cat
        // and then act on the next offer too.
        g_fieldPressed = i == 0 ? pressed : 0;
        g_fieldInteraction->Update(1.0f / 30);
    }
    g_fieldPressed = 0;
}

TEST_F(FieldTalkChoiceTest, TheFocusMarkIsShownOnceWhileItsCatStaysTheTarget)
{
    CInteractionMarks::Create();
    m_field.Add(10, 1.0f, 0.0f);
    // Thirty updates of 1/30 make a full second, long enough for a mark that is issued again and
    // again to show up as a count above 1.
    RunField(30);
    EXPECT_EQ(m_field.CountMarks(10, CInteractionMarks::kFocus, true), 1);
    EXPECT_EQ(g_fieldInteraction->GetShownFocusId(), 10);
    // Kept while it stays the target: never hidden and shown anew, so its
    // effect runs on through its pulse and cells.
    m_field.marks.clear();
    RunField(30);
    EXPECT_EQ(m_field.CountMarks(10, CInteractionMarks::kFocus, true), 0);
    EXPECT_EQ(m_field.CountMarks(10, CInteractionMarks::kFocus, false), 0);
    // Another cat nearer the facing takes it: hidden on the first, shown
    // once on the second.
    m_field.Add(11, 1.0f, 0.0f);
    // Cat 10 moves to x = 0.5, z = 1.0, about 27 degrees off and 1.12 away. It could still be
    // chosen, so the mark moves because cat 11 is the better target and not because cat 10 dropped
    // out.
    m_field.cats[0].position[0] = 0.5f;
    RunField(30);
    EXPECT_GE(m_field.CountMarks(10, CInteractionMarks::kFocus, false), 1);
    EXPECT_EQ(m_field.CountMarks(11, CInteractionMarks::kFocus, true), 1);
    // No target: hidden.
    m_field.marks.clear();
    m_field.cats.clear();
    RunField(30);
    // Exactly one hide: once the mark is gone, the remaining updates do not hide it again.
    EXPECT_EQ(m_field.CountMarks(11, CInteractionMarks::kFocus, false), 1);
    EXPECT_EQ(g_fieldInteraction->GetShownFocusId(), -1);
}

// In a session with a locked gift partner, the remote player's character of
// that member index wears the gift-partner mark; another member's does not,
// nor does it once the partner is no longer locked.
TEST_F(FieldTalkChoiceTest, TheGiftPartnersCharacterWearsItsMark)
{
    CInteractionMarks::Create();
    g_interactionMarks->SetEnabled(CInteractionMarks::kGiftPartner, true);
    g_interactionMarks->Tick(0.2f);
    m_field.marksPass = true;
    // Cat 12 has member index 2, the partner's slot set below, and cat 13 has index 1. They stand
    // in the same place, so only the index can tell them apart.
    for (const auto& [id, index] : {std::pair{12, 2}, std::pair{13, 1}}) {
        m_field.Add(id, 1.0f, 0.0f);
        m_field.cats.back().statusFlags |= CFieldInteraction::kStatusRemotePlayer;
        m_field.cats.back().networkIndex = index;
    }
    AdhocLocalState& session = AdhocLocal();
    session.multiplayerActive = true;
    session.giftPartnerLocked = 1;
    session.giftPartnerSlot = 2;
    g_fieldInteraction->UpdateMarks(1.0f / 30);
    EXPECT_EQ(m_field.CountMarks(12, CInteractionMarks::kGiftPartner, true), 1);
    EXPECT_EQ(m_field.CountMarks(13, CInteractionMarks::kGiftPartner, true), 0);
    // A character that should not wear the mark is told to hide it in the same pass, even though
    // it was never shown.
    EXPECT_EQ(m_field.CountMarks(13, CInteractionMarks::kGiftPartner, false), 1);
    m_field.marks.clear();
    // The slot still says 2; clearing the lock alone must be enough to take the mark away.
    session.giftPartnerLocked = 0;
    g_fieldInteraction->UpdateMarks(1.0f / 30);
    EXPECT_EQ(m_field.CountMarks(12, CInteractionMarks::kGiftPartner, false), 1);
    // session refers to the global state, so this assignment puts it back for the tests that
    // follow.
    session = AdhocLocalState{};
}

// The something-to-say mark of cat 100 follows the pending medals of kind 0
// while nothing is scheduled for it, far from the camera too; any cat's
// request byte shows it as well.
TEST_F(FieldTalkChoiceTest, SomethingToSayFollowsCat100sPendingMedalAndARequest)
{
    CParamWriter medals;
    // The byte at offset 4 is the medal's kind: row 0 is of kind 0 and row 1 of kind 1.
    medals.AddRow(0, CParamRowBuilder(16).U8(4, 0).S16(12, 1).Bytes());
    medals.AddRow(1, CParamRowBuilder(16).U8(4, 1).S16(12, 1).Bytes());
    m_params.Attach(CMedalRecord::kTableKey, medals);
    CMedalRecord& record = GetGameData()->GetMedalRecord();
    record.Clear();
    CInteractionMarks::Create();
    g_interactionMarks->SetEnabled(CInteractionMarks::kSomethingToSay, true);
    g_interactionMarks->Tick(0.2f);
    m_field.marksPass = true;
    m_field.Add(100, 20.0f, 0.0f);  // beyond the camera's reach
    m_field.Add(10, 2.0f, 0.0f);
    // Empties the log and runs a single pass, so the answer reflects the present state and not
    // marks shown for an earlier check.
    const auto shown = [&](int32_t id) {
        m_field.marks.clear();
        g_fieldInteraction->UpdateMarks(1.0f / 30);
        return m_field.CountMarks(id, CInteractionMarks::kSomethingToSay, true) == 1;
    };
    EXPECT_FALSE(shown(100));
    record.SetState(1, 1);  // kind 1: cat 1150's
    EXPECT_FALSE(shown(100));
    record.SetState(0, 1);
    EXPECT_TRUE(shown(100));
    EXPECT_FALSE(shown(10));
    Roster().FindById(100)->SetEventTalk(0, 150000005);  // scheduled: the medal waits
    EXPECT_FALSE(shown(100));
    // Cat 10 has no part in the medals, so its mark can come only from the request byte.
    Roster().FindById(10)->SetRequestByte(1);
    EXPECT_TRUE(shown(10));
}

TEST_F(FieldTalkChoiceTest, SquareLiftsTheCatInFrontAndPutsItDownWhenTheSpaceIsFree)
{
    m_field.Add(10, 0.8f, 0.0f);
    m_field.cats[0].liftAllowed = true;
    RunField(1);
    EXPECT_EQ(UiValueGet(kKeyGuideSquare), CFieldInteraction::kPromptLift);
    EXPECT_EQ(UiValueGet(kKeyGuideCircle), CFieldInteraction::kPromptTalk);  // beside the talk
    // The press makes the controller ask for the lift, but the fake only notes the handle. Action
    // state 12 and the held bit set below stand in for the player's motion.
    RunField(1, CFieldInteraction::kPadSquare);
    EXPECT_EQ(m_field.lifted, m_field.cats[0].handle);
    // Held: the lift is established at the first update in holding.
    m_field.player.actionState = 12;
    m_field.cats[0].held = true;
    RunField(1);
    EXPECT_EQ(g_fieldInteraction->GetLiftStartedNow(), 10);
    // Then the put-down is offered; with the space taken square is refused.
    m_field.spaceFree = false;
    // The press arrives while the space is taken: one refusal is played and nothing is released.
    // The cat stays held, so the same press works once the space is free.
    RunField(1, CFieldInteraction::kPadSquare);
    EXPECT_EQ(m_field.refusals, 1);
    EXPECT_EQ(m_field.released, 0);
    m_field.spaceFree = true;
    RunField(1);
    EXPECT_EQ(UiValueGet(kKeyGuideSquare), CFieldInteraction::kPromptPutDown);
    RunField(1, CFieldInteraction::kPadSquare);
    EXPECT_EQ(m_field.released, 1);
    // The cat's id and handle are remembered from the press until the put-down completes;
    // OnHeldReleased below is what ends this.
    EXPECT_EQ(g_fieldInteraction->GetHeldDownId(), 10);
    EXPECT_EQ(g_fieldInteraction->GetReleasedHandle(), int32_t(m_field.cats[0].handle));
    // The put-down completes: two updates are skipped (the key guide is not
    // reset), then the controller runs again.
    m_field.player.actionState = 1;
    m_field.cats[0].held = false;
    g_fieldInteraction->OnHeldReleased();
    int32_t skipped = 0;
    for (int32_t i = 0; i < 4; ++i) {
        // An update that runs raises the key guide flag again. One that leaves it at 0 was
        // skipped, so of these four updates two are skipped and two run.
        UiFlagSet(kKeyGuideFlag, 0);
        RunField(1);
        skipped += UiFlagGet(kKeyGuideFlag) == 0 ? 1 : 0;
    }
    EXPECT_EQ(skipped, 2);
    EXPECT_EQ(g_fieldInteraction->GetHeldDownId(), -1);
}

// Map objects are offered only when no cat qualifies: the first liftable
// (flag 0x200), enabled one with a model in reach and in front.
TEST_F(FieldTalkChoiceTest, SquareLiftsTheFirstLiftableObjectInFrontWhenNoCatQualifies)
{
    const auto object = [](uint32_t handle, float z, uint16_t flags) {
        CFieldObjectView o;
        o.handle = handle;
        o.position[2] = z;
        o.flags = flags;
        o.hasModel = true;
        return o;
    };
    // The first lacks flag 0x200, the second also carries 0x100 and is not enabled, the third is
    // too far and the fourth is behind the player. The fifth and sixth both qualify, and the fifth
    // wins by its order although the sixth is nearer.
    m_field.objects = {object(0x01000001, 0.5f, 0x7F),  object(0x01000002, 0.5f, 0x200 | 0x100),
                       object(0x01000003, 1.5f, 0x200), object(0x01000004, -0.5f, 0x200),
                       object(0x01000005, 0.6f, 0x200), object(0x01000006, 0.4f, 0x200)};
    RunField(1);
    EXPECT_EQ(UiValueGet(kKeyGuideSquare), CFieldInteraction::kPromptLift);
    RunField(1, CFieldInteraction::kPadSquare);
    EXPECT_EQ(m_field.lifted, 0x01000005u);

    // A liftable cat in front comes first.
    m_field.lifted = 0xFFFFFFFFu;
    m_field.Add(10, 0.8f, 0.0f);
    m_field.cats[0].liftAllowed = true;
    RunField(1, CFieldInteraction::kPadSquare);
    EXPECT_EQ(m_field.lifted, m_field.cats[0].handle);
    // In a session no object is lifted.
    m_field.cats.clear();
    m_field.lifted = 0xFFFFFFFFu;
    AdhocLocal().multiplayerActive = true;
    RunField(1, CFieldInteraction::kPadSquare);
    // Put back before the check, so the global session state is restored whatever the result.
    AdhocLocal() = AdhocLocalState{};
    EXPECT_EQ(m_field.lifted, 0xFFFFFFFFu);
}

TEST_F(FieldTalkChoiceTest, CircleTakesACatUpToCarryAndPutsItDown)
{
    m_field.Add(10, 0.8f, 0.0f);
    m_field.cats[0].carryAllowed = true;
    RunField(1);
    EXPECT_EQ(UiValueGet(kKeyGuideCircle), CFieldInteraction::kPromptCarry);
    RunField(1, CFieldInteraction::kPadCircle);
    EXPECT_EQ(m_field.carried, m_field.cats[0].handle);
    CFlagBits& flags = Village().GetProgress().GetFlags();
    // Both flags go up with the pickup. After the put-down 893 is clear again while 894 stays, so
    // only 893 follows the carrying itself.
    EXPECT_TRUE(flags.Test(893));
    EXPECT_TRUE(flags.Test(894));
    m_field.player.actionState = 15;
    m_field.cats[0].carried = true;
    // The first update in state 15 only records that the carry has begun and asks for an input
    // wait of 2; the put-down is offered from the next one.
    RunField(1);
    EXPECT_EQ(g_fieldInteraction->GetCarryStartedNow(), 10);
    EXPECT_EQ(m_field.inputWait, 2);
    RunField(1);
    EXPECT_EQ(UiValueGet(kKeyGuideCircle), CFieldInteraction::kPromptPutDownCarried);
    RunField(1, CFieldInteraction::kPadCircle);
    EXPECT_EQ(m_field.putDown, 1);
    EXPECT_EQ(g_fieldInteraction->GetCarriedDownId(), 10);
    EXPECT_FALSE(flags.Test(893));
    EXPECT_TRUE(flags.Test(894));
    // Not allowed to be carried or lifted, a cat is talked to and fed.
    m_field.player.actionState = 1;
    m_field.cats[0].carried = false;
    m_field.cats[0].carryAllowed = false;
    // The completed put-down keeps where the cat stands in its record.
    m_field.cats[0].position[2] = 0.6f;
    g_fieldInteraction->OnCarriedReleased();
    EXPECT_EQ(g_fieldInteraction->GetReleasedHandle(), -1);
    const CCatRecord& record = *Roster().FindById(10);
    EXPECT_EQ(record.GetSpot(), CCatRecord::kFreeSpot);
    EXPECT_FLOAT_EQ(record.GetPosition(2), 0.6f);
    // Three updates leave room for two skipped ones, as after putting down a held cat, before the
    // prompts are read.
    RunField(3);
    EXPECT_EQ(UiValueGet(kKeyGuideCircle), CFieldInteraction::kPromptTalk);
    EXPECT_EQ(UiValueGet(kKeyGuideSquare), CFieldInteraction::kPromptFeed);
}

// An exit to map 301 round the player.
const char* const kExitRegions = R"(
section POINT_PARAM_ST
point exit type=1 shape=1 pos=0,0,0 shapedata=3 data=s32:301,s32:5,s32:-1,s32:4
)";

TEST_F(FieldTalkChoiceTest, CircleInAnExitTakesTheCarriedCatAlongAndABusyPickupHoldsTheField)
{
    std::vector<uint8_t> image;
    std::string error;
    // Builds the map image in memory from the text above, so the exit needs no data file. The
    // player at the origin stands inside its region.
    ASSERT_TRUE(msbtool::WriteFromText(kExitRegions, &image, &error)) << error;
    CMsbMap map;
    ASSERT_TRUE(map.Attach(image.data(), uint32_t(image.size())));
    g_fieldInteraction->SetRegions(&map);
    CreateResidentActivityList();
    m_field.Add(10, 0.8f, 0.0f);
    m_field.cats[0].carryAllowed = true;
    RunField(1, CFieldInteraction::kPadCircle);
    m_field.player.actionState = 15;
    m_field.cats[0].carried = true;
    // Two updates are needed: the first establishes the carry and the second makes the offer.
    RunField(2);
    // The exit's prompt goes before the put-down's.
    EXPECT_EQ(UiValueGet(kKeyGuideCircle), 4);
    RunField(1, CFieldInteraction::kPadCircle);
    // The same press must not do both. The exit takes it, so the cat is not set down and goes to
    // map 301 in the player's arms.
    EXPECT_EQ(m_field.putDown, 0);
    EXPECT_EQ(g_sceneRequests.mapAreaRequest, 301);
    const CCatRecord& record = *Roster().FindById(10);
    // The record is moved to the new map at once, with a free spot and no fixed place, so it
    // agrees with where the player is going.
    EXPECT_EQ(record.GetMapId(), 301);
    EXPECT_EQ(record.GetSpot(), CCatRecord::kFreeSpot);
    EXPECT_EQ(g_residentActivityList->m_carriedCharacter, 10);
    EXPECT_EQ(g_residentActivityList->m_carryMode, 1);
    DestroyResidentActivityList();

    // While the pickup sequence runs the field offers nothing.
    g_sceneRequests = SceneRequests{};
    m_field.player.actionState = 1;
    m_field.cats[0].carried = false;
    m_field.cats[0].carryAllowed = false;
    ASSERT_TRUE(CVillagePickupSequence::Create());
    // This request keeps the sequence busy, and the field offers nothing until the sequence is
    // destroyed below. Cat 10 is in reach all the while, so a talk could otherwise be offered.
    GetVillagePickupSequence()->RequestPut(4, 0);
    RunField(1);
    EXPECT_EQ(UiValueGet(kKeyGuideCircle), 0);
    CVillagePickupSequence::Destroy();
    RunField(1);
    EXPECT_NE(UiValueGet(kKeyGuideCircle), 0);
    // The map is local to this test and the controller lives until TearDown, so the pointer is
    // taken back before the map is gone.
    g_fieldInteraction->SetRegions(nullptr);
}

// Triangle beside a cat with a menu opens the NPC talk menu on the cat's
// choices; a cat without one, one the player holds, and cat 100 before its
// choices are open offer nothing.
TEST_F(FieldTalkChoiceTest, TriangleOpensTheMenuOfACatThatHasOne)
{
    struct Case
    {
        const char* name;
        int32_t id;
        bool held;
        bool offered;
    };
    const Case cases[] = {
        {"a cat with a menu", 10, false, true},
        {"a cat without one", 21, false, false},
        {"a held cat", 10, true, false},
        {"cat 100 with its choices closed", 100, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_field.cats.clear();
        m_field.Add(c.id, 1.0f, 0.0f);
        m_field.cats.back().held = c.held;
        UiFlagSet(64, 0);
        ActionKeyGuideReset();
        // Without a press the call only sets the prompt and returns false. The second call, with
        // triangle, opens the menu, and flag 64 shows that it did.
        EXPECT_FALSE(g_fieldInteraction->TryOpenCatMenu(c.id, 0));
        EXPECT_EQ(UiValueGet(kKeyGuideTriangle), c.offered ? CFieldInteraction::kPromptCatMenu : 0);
        EXPECT_EQ(g_fieldInteraction->TryOpenCatMenu(c.id, CFieldInteraction::kPadTriangle), c.offered);
        EXPECT_EQ(UiFlagGet(64), c.offered ? 1 : 0);
    }
    EXPECT_EQ(UiValueGet(34), 0) << "the cat's own choices";
    // The loop's last three cases open nothing, so these values still come from the first one,
    // opened on cat 10.
    EXPECT_EQ(UiValueGet(35), 10);
    EXPECT_EQ(UiValueGet(36), -1);
}

}  // namespace
