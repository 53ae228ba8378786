#include "field/FieldInteraction.h"

#include "app/flow/SceneRequests.h"
#include "field/TalkManager.h"
#include "field/TalkTestScripts.h"
#include "field/TalkWorld.h"
#include "field/VillageNewsPresenter.h"
#include "gamedata/VillageTestFixture.h"
#include "menu/KeyGuideCodes.h"
#include "menu/UiSystem.h"
#include "village/VillageClock.h"
#include "village/WorkAssigner.h"

#include <cmath>
#include <tuple>
#include <vector>

namespace {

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
        CFieldInteraction::ResetDayEndAsk();
        g_dayEnds = 0;
        Boot();
        CreateVillageClock();
        CVillageNewsPresenter::Create();
        ASSERT_NE(g_villageNewsPresenter, nullptr);
    }

    void TearDown() override
    {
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
    CVillageWorkAssigner(Roster(), true);
    ASSERT_EQ(g_villageNewsPresenter->GetJobChanges().Count(), 1);
    EXPECT_EQ(g_villageNewsPresenter->GetJobChanges().Front(), 1);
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
    EXPECT_FALSE(IsDayTimeRunning());
    const std::vector<uint8_t> talks = EndingTalkImage(900, {1});
    ASSERT_TRUE(g_talkManager->AttachScript(GetHeap(kHeapGameResource), 900, talks.data(),
                                            static_cast<uint32_t>(talks.size())));
    g_talkManager->StartTalk(90000001, 0, -1);
    EXPECT_TRUE(IsDayTimeRunning());
    ASSERT_TRUE(RunTalksToEnd());
    EXPECT_FALSE(IsDayTimeRunning());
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
    // A cat at the distance, degrees off the player's facing.
    void Add(int32_t id, float distance, float degrees)
    {
        CFieldCharacterView cat;
        cat.id = id;
        const float angle = degrees * 3.1415927f / 180.0f;
        cat.position[0] = distance * std::sin(angle);
        cat.position[2] = distance * std::cos(angle);
        cat.statusFlags = CFieldInteraction::kStatusTalkable;
        cat.active = true;
        cat.hasCatRecord = true;
        cats.push_back(cat);
    }

    CFieldCharacterView player = [] {
        CFieldCharacterView view;
        view.id = 0;
        view.statusFlags = 0x2 | 0x4;
        view.actionState = 1;
        view.active = true;
        return view;
    }();
    std::vector<CFieldCharacterView> cats;
};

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
        for (const Cat& cat : cats)  // cat 21 has no menu
            writer.AddRow(cat.id, CatRow(cat).U8(70, cat.id == 21 ? 0xFF : 1).Bytes());
        m_params.Attach(kCharacterKey, writer);
        CParamWriter area;
        area.AddRow(CFieldInteraction::kCheckAreaRow, CParamRowBuilder(8).F32(0, 1.5f).F32(4, 90.0f).Bytes());
        m_params.Attach(CFieldInteraction::kCheckAreaTable, area);
        Boot();
        Roster().BeginDay();  // the cats' menus from their rows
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
        menupad::SetLayerHooks({});
        SetTalkWorld(nullptr);
        CFieldInteraction::Destroy();
        DestroyTalkManager();
        CUiSystem::Destroy();
        VillageTestFixture::TearDown();
    }

    // The cat the talk choice settles on (-1 none), from a fresh key guide.
    int32_t Choose(int32_t preferred)
    {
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

    UiFlagSet(63, 0);
    m_field.player.actionState = CFieldInteraction::kRestrictedActionState;
    g_fieldInteraction->Update(1.0f / 30);
    EXPECT_EQ(UiValueGet(kKeyGuideCircle), 0);
    EXPECT_EQ(g_fieldInteraction->GetFocusId(), -1);
    EXPECT_EQ(UiFlagGet(63), 0);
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
        EXPECT_FALSE(g_fieldInteraction->TryOpenCatMenu(c.id, 0));
        EXPECT_EQ(UiValueGet(kKeyGuideTriangle), c.offered ? CFieldInteraction::kPromptCatMenu : 0);
        EXPECT_EQ(g_fieldInteraction->TryOpenCatMenu(c.id, CFieldInteraction::kPadTriangle), c.offered);
        EXPECT_EQ(UiFlagGet(64), c.offered ? 1 : 0);
    }
    EXPECT_EQ(UiValueGet(34), 0) << "the cat's own choices";
    EXPECT_EQ(UiValueGet(35), 10);
    EXPECT_EQ(UiValueGet(36), -1);
}

}  // namespace
