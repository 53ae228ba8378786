/*
 * Checks how a ceremony request picks its scene and its cat, and how it takes that cat out of the
 * village. Creating the request starts a fade; once the fade covers the screen the scene is
 * requested, the cat is marked as in a ceremony and its character is switched off. The tests
 * advance the fade set and the request queue themselves, and a recording talk world catches the
 * switching.
 */
#include "field/CeremonyRequest.h"

#include "field/TalkWorld.h"
#include "field/VillageRequests.h"
#include "gamedata/VillageTestFixture.h"
#include "gamedata/cats/CatRoster.h"
#include "graphics/FadeSet.h"
#include "world/SceneHolder.h"

#include <vector>

namespace {

// The characters the request switches off.
class SwitchWorld final : public CTalkWorld
{
public:
    // The sign carries the state: 20 means cat 20 was switched on, -20 that it was switched off.
    void SetCharacterActive(int32_t id, bool on) override { switched.push_back(on ? id : -id); }
    std::vector<int32_t> switched;
};

// Residents 10..12 of work group 13 (the ceremonies'), 20 elsewhere.
class CeremonyRequestTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        m_params.AttachWorkplaces();
        AttachCats({{.id = 0, .resident = true},
                    {.id = 10, .resident = true, .workplace = 13},
                    {.id = 11, .resident = true, .workplace = 13},
                    {.id = 12, .resident = true, .workplace = 13},
                    {.id = 20, .resident = true}});
        Boot();
        for (int32_t id : {10, 11, 12}) {
            ASSERT_NE(Roster().FindById(id), nullptr);
            // Set on the live records too, which exist once Boot has built the roster.
            Roster().FindById(id)->SetWorkplace(13);
        }
        ASSERT_TRUE(CreateSceneHolder());
        ASSERT_NE(CRequestQueue::Create(), nullptr);
        ASSERT_NE(CreateFadeSet(), nullptr);
        SetTalkWorld(&m_world);
    }
    void TearDown() override
    {
        // The world is a member of this fixture, so the global pointer is withdrawn before the
        // fixture goes away.
        SetTalkWorld(nullptr);
        CRequestQueue::Destroy();
        DestroyFadeSet();
        DestroySceneHolder();
        VillageTestFixture::TearDown();
    }
    // Runs the fade out; the scene is asked for once it has ended.
    static void RunFade()
    {
        // Twenty frames of 1/30 s give the fade about 0.67 s. The fade is updated before the
        // queue, so the request sees the new fade state within the same frame.
        for (int frame = 0; frame < 20; ++frame) {
            GetFadeSet()->Update(1.0f / 30);
            GetRequestQueue()->Update(1.0f / 30);
        }
    }

    SwitchWorld m_world;
};

// Kinds 0 and 1 share scene 116, and 2 to 4 have their own. From 5 up to the largest byte the
// answer is 255.
TEST_F(CeremonyRequestTest, EachKindPlaysItsScene)
{
    const struct
    {
        uint8_t kind;
        int32_t scene;
    } rows[] = {{0, 116}, {1, 116}, {2, 109}, {3, 110}, {4, 111}, {5, 255}, {255, 255}};
    for (const auto& row : rows)
        EXPECT_EQ(CCeremonyRequest::SceneOfKind(row.kind), row.scene) << int(row.kind);
}

TEST_F(CeremonyRequestTest, TheCatLeavesItsPlaceForTheSceneBehindTheFade)
{
    CCatRecord& cat = *Roster().FindById(20);
    cat.SetLocation(5, 5012, false);
    const CCeremonyEntry entry{.kind = 0, .catId = 20, .castIndex = 0};
    ASSERT_NE(CreateCeremonyRequest(&entry, CCeremonyVillage{}), nullptr);
    // The fade begins on creation, before the queue's first update.
    EXPECT_TRUE(IsFading(0));
    EXPECT_EQ(GetSceneHolder()->GetNextScene(), -1);  // not under the fade yet
    RunFade();
    EXPECT_TRUE(IsFadeCovered(0));
    EXPECT_EQ(GetSceneHolder()->GetNextScene(), 116);
    EXPECT_EQ(GetSceneHolder()->GetParam(1), 20);
    EXPECT_TRUE(cat.IsInCeremony());
    // "No place", which the save check keeps, rather than -1.
    EXPECT_EQ(cat.GetMapId(), -1);
    EXPECT_EQ(cat.GetSpot(), CCeremonyRequest::kNoPlace);
    EXPECT_EQ(m_world.switched, (std::vector<int32_t>{-20}));
    EXPECT_FALSE(IsDishSceneEligible(cat));
}

// In this mode castIndex counts through the residents of work group 13 and catId is ignored: 0
// gives 10 and 2 gives 12, while 3 is past the last one and gives -1, as a negative index does.
// The requests are built directly and not queued, so no fade or scene starts.
TEST_F(CeremonyRequestTest, InExtendedModeTheCatComesFromTheCeremonyGroup)
{
    const struct
    {
        int32_t castIndex, cat;
    } rows[] = {{0, 10}, {2, 12}, {3, -1}, {-1, -1}};
    for (const auto& row : rows) {
        const CCeremonyEntry entry{.kind = 2, .catId = 20, .castIndex = row.castIndex};
        const CCeremonyRequest request(&entry, CCeremonyVillage{.extendedMode = 1});
        EXPECT_EQ(request.GetCatId(), row.cat) << row.castIndex;
    }
    const CCeremonyEntry entry{.kind = 2, .catId = 20, .castIndex = 0};
    EXPECT_EQ(CCeremonyRequest(&entry, CCeremonyVillage{}).GetCatId(), 20);
}

TEST_F(CeremonyRequestTest, WithoutAnEntryItEndsAtOnceAndACatWithoutAPlaceStaysOut)
{
    // A null entry still yields a request. It leaves the queue on its first update without
    // starting a fade.
    ASSERT_EQ(CreateCeremonyRequest(nullptr, CCeremonyVillage{}) != nullptr, true);
    GetRequestQueue()->Update(0.0f);
    EXPECT_EQ(GetRequestQueue()->GetCount(), 0u);
    EXPECT_FALSE(IsFading(0));

    CCatRecord& cat = *Roster().FindById(20);
    ASSERT_LT(cat.GetSpot(), 0);
    const CCeremonyEntry entry{.kind = 1, .catId = 20, .castIndex = 0};
    ASSERT_NE(CreateCeremonyRequest(&entry, CCeremonyVillage{}), nullptr);
    RunFade();
    // The cat still counts as taking part, but with no place to leave, its spot stays negative and
    // no character is switched off.
    EXPECT_TRUE(cat.IsInCeremony());
    EXPECT_LT(cat.GetSpot(), 0);
    EXPECT_TRUE(m_world.switched.empty());
}

}  // namespace
