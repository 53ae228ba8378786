#include "village/WorkAssigner.h"

#include "gamedata/GameDataRowServices.h"
#include "gamedata/VillageTestFixture.h"
#include "gamedata/cats/CatRoster.h"
#include "save/PlayerProfile.h"
#include "village/VillageServices.h"

#include <vector>

namespace {

class NoticeServices : public CVillageServices
{
public:
    void NoticeJobChange(int32_t id) const override { notices.push_back(id); }
    mutable std::vector<int32_t> notices;
};

// Capacities: workplace 0 takes 20, 1 one, 3 three, 4 one, 7 five (but is
// disabled), 12 fifty; the others none.
class WorkAssignerTest : public VillageTestFixture
{
protected:
    static constexpr uint32_t kManyFirst = 100;  // ids 100..124: 25 cats for workplace 0

    void SetUp() override
    {
        VillageTestFixture::SetUp();
        CParamWriter jobs;
        const uint8_t capacity[15] = {20, 1, 0, 3, 1, 0, 0, 5, 0, 0, 0, 0, 50, 0, 0};
        for (uint32_t job = 0; job < 15; ++job)
            jobs.AddRow(job, CParamRowBuilder(128).U8(76, capacity[job]).Bytes());
        m_params.Attach(82, jobs);

        CParamWriter cats;
        auto add = [&cats](uint32_t id, bool resident, int8_t workplace, uint8_t imported = 0) {
            CParamRowBuilder row = CatRow({.id = id, .resident = resident, .workplace = workplace});
            row.U8(69, imported);
            cats.AddRow(id, row.Bytes());
        };
        for (uint32_t id = 1; id <= 14; ++id)
            add(id, true, 0);
        add(20, true, -1);    // never placed
        add(21, false, 8);    // outsider: the row's workplace, even a disabled one
        add(22, true, 0, 1);  // imported cat 0 of player 0
        for (uint32_t id = kManyFirst; id < kManyFirst + 25; ++id)
            add(id, true, 0);
        m_params.Attach(kCharacterKey, cats);
        InstallGameDataRowServices();
        SetVillageServices(&m_services);
        Boot();
    }

    void TearDown() override
    {
        SetVillageServices(nullptr);
        UninstallGameDataRowServices();
        VillageTestFixture::TearDown();
    }

    CCatRecord& Cat(int32_t id) { return *Roster().FindById(id); }

    NoticeServices m_services;
};

TEST_F(WorkAssignerTest, ThresholdsMastersAndChiefs)
{
    Cat(1).SetJobPoints(1, 300);
    Cat(2).SetJobPoints(1, 299);
    // Workplace 3: the best certified cat is chief, a second master is not.
    Cat(3).SetJobPoints(3, 500);
    Cat(3).SetCertified(true);
    Cat(4).SetJobPoints(3, 499);
    Cat(4).SetCertified(true);
    Cat(5).SetJobPoints(3, 600);
    Cat(5).SetCertified(true);
    // A pending certificate turns certified when the cat is placed.
    Cat(6).SetJobPoints(4, 550);
    Cat(6).SetCertificationPending(true);
    // Workplace 7 is disabled whatever its row says.
    Cat(7).SetJobPoints(7, 900);

    CVillageWorkAssigner(Roster(), false);

    EXPECT_EQ(Cat(1).GetWorkplace(), 1);
    EXPECT_EQ(Cat(2).GetWorkplace(), 12);
    EXPECT_EQ(Cat(5).GetWorkplace(), 3);
    EXPECT_EQ(Cat(5).GetWorkplaceOrder(), 0);
    EXPECT_TRUE(Cat(5).IsMaster());
    EXPECT_TRUE(Cat(5).IsChief());
    EXPECT_EQ(Cat(3).GetWorkplaceOrder(), 1);
    EXPECT_TRUE(Cat(3).IsMaster());
    EXPECT_FALSE(Cat(3).IsChief());
    EXPECT_EQ(Cat(4).GetWorkplaceOrder(), 2);
    EXPECT_FALSE(Cat(4).IsMaster());
    EXPECT_EQ(Cat(6).GetWorkplace(), 4);
    EXPECT_TRUE(Cat(6).IsCertified());
    EXPECT_FALSE(Cat(6).IsCertificationPending());
    EXPECT_TRUE(Cat(6).IsMaster());
    EXPECT_EQ(Cat(7).GetWorkplace(), 12);
    EXPECT_EQ(Cat(7).GetWorkplaceOrder(), -1);

    EXPECT_EQ(Cat(20).GetWorkplace(), -1);
    EXPECT_EQ(Cat(21).GetWorkplace(), 8);
    EXPECT_TRUE(m_services.notices.empty());  // no announcements asked

    // The next run keeps last run's master flag as the previous one.
    Cat(5).SetJobPoints(3, 0);
    CVillageWorkAssigner(Roster(), false);
    EXPECT_TRUE(Cat(5).GetPreviousMaster());
    EXPECT_FALSE(Cat(5).IsMaster());
    EXPECT_TRUE(Cat(3).IsChief());
}

TEST_F(WorkAssignerTest, EqualScoresPlaceInRosterOrder)
{
    Cat(8).SetJobPoints(4, 400);
    Cat(9).SetJobPoints(4, 400);
    CVillageWorkAssigner(Roster(), false);
    EXPECT_EQ(Cat(8).GetWorkplace(), 4);
    EXPECT_EQ(Cat(9).GetWorkplace(), 12);
}

// Workplace 0's capacity of 20 lies above the 16 its list holds: it is never
// full, and takes every candidate, numbering them on past 16.
TEST_F(WorkAssignerTest, ACapacityAbove16TakesCandidatesUntilNoneIsLeft)
{
    for (uint32_t id = kManyFirst; id < kManyFirst + 25; ++id)
        Cat(static_cast<int32_t>(id)).SetJobPoints(0, static_cast<int32_t>(1000 + id));
    CVillageWorkAssigner(Roster(), false);
    int32_t atZero = 0;
    for (uint32_t id = kManyFirst; id < kManyFirst + 25; ++id)
        atZero += Cat(static_cast<int32_t>(id)).GetWorkplace() == 0 ? 1 : 0;
    EXPECT_EQ(atZero, 25);
    EXPECT_EQ(Cat(kManyFirst + 24).GetWorkplaceOrder(), 0);  // the best first
    EXPECT_EQ(Cat(kManyFirst + 4).GetWorkplaceOrder(), 20);
    EXPECT_EQ(Cat(kManyFirst).GetWorkplaceOrder(), 24);
}

TEST_F(WorkAssignerTest, ImportedResidentsGoHomeAfterThePlacements)
{
    CImportedCat* imported = GetGameData()->GetPlayerAt(0)->GetImportedCat(0);
    ASSERT_NE(imported, nullptr);
    imported->SetValue(CImportedCat::kValueByte66, 9);  // a disabled workplace
    Cat(22).SetWorkplace(0);                            // the empty import gave it none at the fill
    CVillageWorkAssigner(Roster(), false);
    EXPECT_EQ(Cat(22).GetWorkplace(), 9);
    EXPECT_EQ(Cat(22).GetWorkplaceOrder(), 0);
}

TEST_F(WorkAssignerTest, AnnouncesMovesToARealWorkplace)
{
    CVillageWorkAssigner(Roster(), true);  // everyone from 0 to 12: no notice
    EXPECT_TRUE(m_services.notices.empty());
    Cat(10).SetJobPoints(3, 300);
    CVillageWorkAssigner(Roster(), true);
    EXPECT_EQ(m_services.notices, std::vector<int32_t>{10});  // 12 -> 3
    m_services.notices.clear();
    Cat(10).SetJobPoints(3, 0);
    CVillageWorkAssigner(Roster(), true);
    EXPECT_TRUE(m_services.notices.empty());  // 3 -> 12
    EXPECT_EQ(Cat(10).GetWorkplace(), 12);
}

TEST_F(WorkAssignerTest, TheFillHookAssignsANewGame)
{
    InstallWorkAssignmentHook();
    Village().Clear();
    CCatRoster::SetAssignHook(nullptr);
    EXPECT_EQ(Cat(1).GetWorkplace(), 12);
    EXPECT_EQ(Cat(20).GetWorkplace(), -1);
    EXPECT_EQ(Cat(21).GetWorkplace(), 8);
}

}  // namespace
