/*
 * Checks what the light types send to a slot of the light state cache, what they hand to and take
 * from the generic light, and how two generic lights blend. The slot tests read back the cached
 * light and count the words recorded in the list, so the fixture starts the graphics library and
 * the list first. The copy and blend tests compare plain field values.
 */
#include "GraphicsTestSupport.h"

#include "graphics/DirectionalLight.h"
#include "graphics/GenericLight.h"
#include "graphics/LightStateCache.h"

#include <ostream>

namespace {

class LightTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::GuInit();
        m_list.Start();
    }
    ListRecorder m_list;
    CLightStateCache m_lights;
};

TEST_F(LightTest, DirectionalLightLoadsTheNegatedDirection)
{
    CDirectionalLight light;
    light.ambient = 0x11223344;
    light.Apply(m_lights, 1);
    const CLightStateCache::Light& sent = m_lights.GetLight(1);
    EXPECT_EQ(sent.type, 0);
    EXPECT_EQ(sent.components, 2);
    // The test leaves the direction alone, so this relies on a default z of 1, which arrives as
    // -1.
    EXPECT_FLOAT_EQ(sent.position[2], -1.0f);
    EXPECT_EQ(sent.ambient, 0x11223344u);
    EXPECT_GT(m_list.Count(), 0);
}

TEST_F(LightTest, GenericLightOffSwitchesTheSlotOffAndSendsNothingElse)
{
    CGenericLight on;
    on.kind = 1;
    on.position = Vector4{1, 2, 3, 0};
    on.Apply(m_lights, 2);
    EXPECT_TRUE(m_lights.IsEnabled(2));
    EXPECT_FLOAT_EQ(m_lights.GetLight(2).position[1], 2.0f);
    CGenericLight off;
    // Restarts the count, so the words sent by on.Apply are left out and the 1 below belongs to
    // off.Apply.
    m_list.Mark();
    off.Apply(m_lights, 2);
    EXPECT_FALSE(m_lights.IsEnabled(2));
    EXPECT_EQ(m_list.Count(), 1);  // the disable alone
}

TEST_F(LightTest, CopiesTakeOnlyTheirOwnKind)
{
    CGenericLight generic;
    CSpotLight spot;
    spot.position = Vector4{4, 5, 6, 0};
    spot.exponent = 2.0f;
    spot.diffuse = 0xFF00FF00;
    spot.CopyTo(generic);
    EXPECT_EQ(generic.kind, 2);
    EXPECT_FLOAT_EQ(generic.position.y, 5.0f);
    EXPECT_EQ(generic.diffuse, 0xFF00FF00u);

    CDirectionalLight directional;
    // The generic light still holds kind 2 from the spot, so its diffuse 0xFF00FF00 must not
    // arrive here.
    directional.CopyFrom(generic);  // a spot: nothing taken
    EXPECT_EQ(directional.diffuse, 0u);
    directional.direction = Vector4{0, 1, 0, 0};
    directional.CopyTo(generic);
    EXPECT_EQ(generic.kind, 0);
    EXPECT_FLOAT_EQ(generic.direction.y, 1.0f);  // into the spot direction

    CSpotLight other;
    other.position = Vector4{9, 9, 9, 0};
    // The directional copy left kind 0 behind. Kind 2 is put back so that the spot accepts the
    // light and takes its exponent.
    generic.kind = 2;
    generic.exponent = 3.0f;
    other.CopyFrom(generic);
    EXPECT_FLOAT_EQ(other.exponent, 3.0f);
    EXPECT_FLOAT_EQ(other.position.x, 9.0f);  // a spot keeps its position and attenuation
}

struct LerpCase
{
    const char* name;
    int32_t kindA, kindB;
    uint32_t colourA, colourB;
    float t;
    uint32_t colourAfter;
    float positionAfter;
};

// GoogleTest finds this overload by argument lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const LerpCase& c, std::ostream* os) { *os << c.name; }

// Needs no list or cache, since Lerp is judged by the fields of the two lights alone.
class LightLerpTest : public ::testing::TestWithParam<LerpCase>
{};

TEST_P(LightLerpTest, ColoursAndVectorsMoveTowardTheOther)
{
    const LerpCase& c = GetParam();
    CGenericLight a, b;
    a.kind = c.kindA;
    b.kind = c.kindB;
    a.ambient = a.diffuse = a.specular = c.colourA;
    b.ambient = b.diffuse = b.specular = c.colourB;
    a.position = Vector4{0, 0, 0, 0};
    b.position = Vector4{10, 0, 0, 0};
    a.Lerp(b, c.t);
    EXPECT_EQ(a.ambient, c.colourAfter);
    EXPECT_EQ(a.diffuse, c.colourAfter);
    EXPECT_EQ(a.specular, c.colourAfter);
    EXPECT_FLOAT_EQ(a.position.x, c.positionAfter);
}

// Colours blend byte by byte: halfway from 0 to 3 is 1.5, stored as 1. With t at 2, 128 + 2 * 127
// = 382 is held at 255, while the position has no such limit and goes from 0 to 20. Lights of
// different kinds stay as they are, position included. The case names become part of the test
// names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, LightLerpTest,
    ::testing::Values(LerpCase{"PointWithSpotChangesNothing", 1, 2, 0x10203040, 0xFFFFFFFF, 0.5f, 0x10203040, 0},
                      LerpCase{"OneGivesTheOthersColours", 1, 1, 0x10203040, 0xFFEEDDCC, 1.0f, 0xFFEEDDCC, 10},
                      LerpCase{"HalfwayTruncates", 1, 1, 0x00000000, 0x03030303, 0.5f, 0x01010101, 5},
                      LerpCase{"BeyondOneHoldsAt255", 2, 2, 0x80808080, 0xFFFFFFFF, 2.0f, 0xFFFFFFFF, 20},
                      LerpCase{"DirectionalKeepsItsPosition", 0, 0, 0, 0xFF, 1.0f, 0xFF, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
