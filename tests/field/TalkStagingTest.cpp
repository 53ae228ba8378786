/*
 * Checks when a talk asks for the close camera and when it asks for no camera at all. A fake world
 * is installed as the talk world and records the arguments of the latest camera request. A case
 * sets its inputs on the fake and on the roster cat, calls the free StartTalkCamera and reads the
 * record back. The fixture installs the fake once the talk manager exists and takes it out again
 * before the manager is destroyed.
 */
#include "field/TalkStaging.h"

#include "field/TalkManager.h"
#include "field/TalkWorld.h"
#include "gamedata/VillageTestFixture.h"
#include "gamedata/cats/CatRoster.h"
#include "menu/UiSystem.h"

namespace {

constexpr int32_t kCat = 10;

// Every character stands in the field; the talk camera's request is kept.
class CameraField : public CTalkWorld
{
public:
    bool FindCharacter(int32_t id, CFieldCharacterView* out) const override
    {
        out->id = id;
        out->statusFlags = partnerFlags;
        return id > 0;
    }
    bool GetLocalPlayer(CFieldCharacterView* out) const override
    {
        out->id = 0;
        return true;
    }
    int32_t GetAreaId() const override { return area; }
    bool StartTalkCamera(int32_t mode, int32_t partner, bool close) override
    {
        started = {mode, partner, close ? 1 : 0};
        return true;
    }
    uint32_t partnerFlags = 0;
    int32_t area = 100;
    struct Started
    {
        // A recorded close is 0 or 1, so -1 means no request came. Assigning {} before a case
        // restores this and keeps an earlier request from passing for a new one.
        int32_t mode = -1, partner = -1, close = -1;
    } started;
};

class TalkStagingTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        AttachCats({{.id = 0, .kind = 1, .resident = true}, {.id = kCat, .resident = true}});
        Boot();
        CUiSystem::Create();
        CreateTalkManager();
        SetTalkWorld(&m_field);
    }
    void TearDown() override
    {
        SetTalkWorld(nullptr);
        DestroyTalkManager();
        CUiSystem::Destroy();
        VillageTestFixture::TearDown();
    }
    CameraField m_field;
};

// The close framing: the caller's flag, the partner's status flag 0x2000,
// a close-camera area, a cat in transit (spot 999999); none of them: wide.
TEST_F(TalkStagingTest, TheTalkCameraFramesCloseForEachCloseSource)
{
    struct Case
    {
        const char* name;
        bool callerClose;
        uint32_t flags;
        int32_t area;
        int32_t spot;
        int32_t close;
    };
    // The first row holds the neutral values, and each later row changes one of them. Area 110
    // alone, for example, turns the expected close from 0 to 1.
    const Case cases[] = {
        {"none", false, 0, 100, 100001, 0},        {"caller", true, 0, 100, 100001, 1},
        {"status", false, 0x2000, 100, 100001, 1}, {"area 110", false, 0, 110, 100001, 1},
        {"area 471", false, 0, 471, 100001, 1},    {"in transit", false, 0, 100, 999999, 1},
    };
    for (const Case& c : cases) {
        m_field.partnerFlags = c.flags;
        m_field.area = c.area;
        m_field.started = {};
        Roster().FindById(kCat)->SetSpot(c.spot);
        StartTalkCamera(0, kCat, c.callerClose);
        EXPECT_EQ(m_field.started.partner, kCat) << c.name;
        EXPECT_EQ(m_field.started.mode, 0) << c.name;
        EXPECT_EQ(m_field.started.close, c.close) << c.name;
    }
    // Only roster cats get a talk camera.
    m_field.started = {};
    // The fake field finds any id above 0, so 77 is refused for not being in the roster, even with
    // the caller's close flag set.
    StartTalkCamera(0, 77, true);
    EXPECT_EQ(m_field.started.partner, -1);
}

}  // namespace
