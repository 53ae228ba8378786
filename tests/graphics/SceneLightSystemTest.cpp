/*
 * Feeds hand-built light and fog rows to the scene light system and checks the colours, directions
 * and distances it computes from them. Helpers write rows byte by byte into a static map, and the
 * system fetches them through FindRow, which the fixture installs before creating the system. A
 * test loads a row into a slot, sets a time, calls Update and then reads the result; without
 * Update the new time has no effect on what is read.
 */
#include "GraphicsTestSupport.h"

#include "foundation/util/LittleEndian.h"
#include "graphics/DrawSystem.h"
#include "graphics/GeStateCache.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/ModelInstance.h"
#include "graphics/SceneLightSystem.h"

#include <cstring>
#include <map>
#include <vector>

namespace {

std::map<std::pair<int32_t, int32_t>, std::vector<uint8_t>> s_rows;

// The result points into the vector stored in s_rows, so it holds until that entry is replaced or
// the map is cleared. An absent id gives an empty row.
SceneLightRow FindRow(int32_t table, int32_t id)
{
    auto found = s_rows.find({table, id});
    if (found == s_rows.end())
        return {};
    return {found->second.data(), uint32_t(found->second.size())};
}

void PutFloat(std::vector<uint8_t>& row, uint32_t at, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    StoreLe32(row.data() + at, bits);
}

struct Key
{
    uint16_t id;
    float time;
};

// Colours are stored low byte first: 0x102030 becomes 30 20 10. Key ids start at 14 and times at
// 24, which leaves room for five ids before they would run into the times. A size below
// kLightRowSize yields a zeroed row, for testing short data.
void AddLightRow(int32_t id, float angleX, float angleY, uint32_t diffuse, uint32_t ambient, std::vector<Key> keys,
                 uint32_t size = kLightRowSize)
{
    std::vector<uint8_t> row(size, 0);
    if (size >= kLightRowSize) {
        PutFloat(row, 0, angleX);
        PutFloat(row, 4, angleY);
        for (int i = 0; i < 3; ++i) {
            row[8 + i] = uint8_t(diffuse >> (8 * i));
            row[11 + i] = uint8_t(ambient >> (8 * i));
        }
        for (size_t i = 0; i < keys.size(); ++i) {
            StoreLe16(row.data() + 14 + 2 * i, keys[i].id);
            PutFloat(row, uint32_t(24 + 4 * i), keys[i].time);
        }
    }
    s_rows[{0, id}] = row;
}

// Same scheme as a light row, but with ids from 12 and times from 20, so at most four keys fit.
void AddFogRow(int32_t id, float nearZ, float farZ, uint32_t colour, std::vector<Key> keys)
{
    std::vector<uint8_t> row(kFogRowSize, 0);
    PutFloat(row, 0, nearZ);
    PutFloat(row, 4, farZ);
    for (int i = 0; i < 3; ++i)
        row[8 + i] = uint8_t(colour >> (8 * i));
    for (size_t i = 0; i < keys.size(); ++i) {
        StoreLe16(row.data() + 12 + 2 * i, keys[i].id);
        PutFloat(row, uint32_t(20 + 4 * i), keys[i].time);
    }
    s_rows[{1, id}] = row;
}

class SceneLightSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_heaps.Build();
        s_rows.clear();
        SetSceneLightRowSource(FindRow);
        m_system = CSceneLightSystem::Create(8, 0, 2);
        ASSERT_NE(m_system, nullptr);
    }
    void TearDown() override
    {
        CSceneLightSystem::Destroy();
        SetSceneLightRowSource(nullptr);
        m_heaps.Destroy();
    }
    // The time applies to the lights as a whole, not to one set. Read what you need before calling
    // again, since the next Update works on the same sets.
    const CLight* LightAt(int32_t set, float time)
    {
        m_system->SetLightsValue(time);
        m_system->Update(0);
        return m_system->GetLightSets().Get(set)->GetLightConst(0);
    }

    GraphicsHeaps m_heaps;
    CSceneLightSystem* m_system = nullptr;
};

TEST_F(SceneLightSystemTest, LightWithoutKeysKeepsItsColours)
{
    // The single key has id 0, which counts as no key, so its time of 0.5 changes nothing.
    AddLightRow(9996, 0, 0, 0x102030, 0x405060, {{0, 0.5f}});
    ASSERT_EQ(m_system->LoadLight(7, 9996), 1);
    EXPECT_EQ(m_system->LoadLight(7, 9996), 0);  // occupied
    EXPECT_EQ(m_system->LoadLight(8, 9996), 0);  // past the table
    EXPECT_EQ(m_system->LoadLight(6, 1234), 0);  // no such row
    for (float t : {0.0f, 0.5f, 1.0f}) {
        const CLight* light = LightAt(7, t);
        EXPECT_EQ(light->diffuse, 0x7F102030u) << t;
        EXPECT_EQ(light->ambient, 0x7F405060u) << t;
    }
}

TEST_F(SceneLightSystemTest, LightColoursBlendBetweenKeysAndTheDirectionStaysItsOwn)
{
    g_drawSystem.SetViewFolded(0);
    // At 0.5, halfway between the keys, diffuse is the mean of 0x64 and 0xC8: (100 + 200) / 2 =
    // 150 = 0x96. At 0.125, halfway from the row's own black to the first key, it is 50 = 0x32.
    // Rows 2 and 3 have angle 0, so a blended direction would miss the quarter turn.
    AddLightRow(1, 90, 0, 0x000000, 0x000000, {{2, 0.25f}, {3, 0.75f}});
    AddLightRow(2, 0, 0, 0x000064, 0x0000C8, {});
    AddLightRow(3, 0, 0, 0x0000C8, 0x000064, {});
    ASSERT_EQ(m_system->LoadLight(0, 1), 1);
    const CDirectionalLight* light = static_cast<const CDirectionalLight*>(LightAt(0, 0.5f));
    EXPECT_EQ(light->diffuse, 0x7F000096u);
    EXPECT_EQ(light->ambient, 0x7F000096u);
    // A quarter turn about X takes (0, 0, 1) to (0, −1, 0).
    EXPECT_NEAR(light->direction.y, -1.0f, 1e-6);
    EXPECT_NEAR(light->direction.z, 0.0f, 1e-6);
    // Before the first key: the segment from the own row.
    EXPECT_EQ(LightAt(0, 0.125f)->diffuse, 0x7F000032u);
    // After the last key: the last key's row.
    EXPECT_EQ(LightAt(0, 0.9f)->diffuse, 0x7F0000C8u);
    // The draw system is global, so the setting is put back for later tests.
    g_drawSystem.SetViewFolded(1);
}

// An instance of a set the scene lacks draws unlit; the next instance of
// the set applied before must send its lights again, since lighting is off.
TEST_F(SceneLightSystemTest, AMissingSetLeavesNoSetInForce)
{
    AddLightRow(1, 0, 0, 0x102030, 0x405060, {});
    ASSERT_EQ(m_system->LoadLight(0, 1), 1);
    ListRecorder list;
    ResetGeState();
    list.Start();
    CModelInstance lit(0), missing(0);
    lit.SetLightSet(0);
    // Slot 3 lies within the eight sets but nothing was loaded into it.
    missing.SetLightSet(3);
    EXPECT_EQ(lit.ApplyLights(), 0);
    EXPECT_TRUE(g_geStateCache->IsEnabled(plat::kGuLighting));
    EXPECT_EQ(missing.ApplyLights(), -1);
    EXPECT_FALSE(g_geStateCache->IsEnabled(plat::kGuLighting));
    EXPECT_EQ(lit.ApplyLights(), 0);
    EXPECT_TRUE(g_geStateCache->IsEnabled(plat::kGuLighting));
    EXPECT_EQ(m_system->GetCurrentLightSet(), 0);
}

TEST_F(SceneLightSystemTest, ShortRowsCountAsMissing)
{
    AddLightRow(5, 0, 0, 0x111111, 0x111111, {}, kLightRowSize - 1);
    EXPECT_EQ(m_system->LoadLight(0, 5), 0);
    s_rows[{1, 6}] = std::vector<uint8_t>(kFogRowSize - 1, 0xFF);
    // Loading a track succeeds even though its row is too short; the row is refused at Update. Its
    // 0xFF bytes would read as NaN floats, so a far distance of 1000 shows that none were taken.
    ASSERT_EQ(m_system->LoadColourTrack(0, 6), 1);
    m_system->Update(0);
    EXPECT_FLOAT_EQ(m_system->GetColourTrack(0)->farZ, 1000.0f);  // untouched
}

TEST_F(SceneLightSystemTest, FogBlendsAndHoldsFarTo10000)
{
    // Far is capped after blending: at 0.5 it is (8000 + 20000) / 2 = 14000, held to 10000.
    // Capping the rows first would give 9000. The first key sits at time 0, so this row's own
    // distances never show.
    AddFogRow(1, 10, 100, 0x000000, {{2, 0.0f}, {3, 1.0f}});
    AddFogRow(2, 0, 8000, 0x0000FF, {});
    AddFogRow(3, 100, 20000, 0x0000FF, {});
    ASSERT_EQ(m_system->LoadColourTrack(0, 1), 1);
    EXPECT_EQ(m_system->LoadColourTrack(2, 1), 0);
    for (float t : {0.5f, 0.99f}) {
        m_system->SetColourTrackValue(0, t);
        m_system->Update(0);
        const CFogTrack* fog = m_system->GetColourTrack(0);
        EXPECT_LE(fog->farZ, 10000.0f) << t;
        EXPECT_EQ(fog->colour, 0xFF0000FFu);
    }
    m_system->SetColourTrackValue(0, 0.5f);
    m_system->Update(0);
    EXPECT_FLOAT_EQ(m_system->GetColourTrack(0)->nearZ, 50.0f);
    EXPECT_FLOAT_EQ(m_system->GetColourTrack(0)->farZ, 10000.0f);
    EXPECT_TRUE(m_system->GetFogTracks().Release(1));
    EXPECT_FALSE(m_system->GetFogTracks().Release(2));
}

TEST_F(SceneLightSystemTest, BackgroundFollowsItsKeys)
{
    // Four RGB colours fill bytes 0 to 11 and three float times follow; the first colour belongs
    // to time 0. At 0.125, halfway to the second colour, (10, 20, 30) and (40, 50, 60) give (25,
    // 35, 45), packed as 0xFF2D2319. Past the last time, at 0.9, the first colour returns.
    uint8_t keys[24] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    for (int i = 0; i < 3; ++i) {
        float t = 0.25f * float(i + 1);
        std::memcpy(keys + 12 + 4 * i, &t, 4);
    }
    m_system->SetBackgroundKeys(keys);
    m_system->SetBackgroundKeys(nullptr);  // ignored
    struct Case
    {
        float time;
        uint32_t colour;
    };
    const Case cases[] = {{0.0f, 0xFF1E140Au}, {0.9f, 0xFF1E140Au}, {0.75f, 0xFF786E64u}, {0.125f, 0xFF2D2319u}};
    for (const Case& c : cases) {
        m_system->SetBackgroundTime(c.time);
        m_system->Update(0);
        EXPECT_EQ(g_graphicsSystem.GetClearColour(), c.colour) << c.time;
    }
    // With the keys cleared, Update must leave the clear colour alone, so the 1 set by hand
    // survives.
    m_system->Clear();
    g_graphicsSystem.SetClearColour(1);
    m_system->Update(0);
    EXPECT_EQ(g_graphicsSystem.GetClearColour(), 1u);
    g_graphicsSystem.ResetClearColour();
}

}  // namespace

TEST_F(SceneLightSystemTest, SecondCreateKeepsTheFirstInstanceAndItsSizes)
{
    EXPECT_EQ(CSceneLightSystem::Create(2, 0, 5), m_system);
    EXPECT_EQ(m_system->GetLightSetCount(), 8);
    EXPECT_EQ(m_system->GetColourTrackCount(), 2);
}
