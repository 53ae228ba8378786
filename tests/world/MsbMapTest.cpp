/*
 * Writes small binary maps from text with the msbtool writer, attaches them to a CMsbMap and
 * compares what the map answers with what the text said. Well-formed sources check counts, typed
 * lookups, layer filters, rotations and region tests. A table of edits then damages a good image
 * one spot at a time, and Attach has to refuse each result. The last tests read larger sample maps
 * from disk and query regions through CCurrentMsbMap. Every test keeps its image buffer alive
 * while it queries the map attached to it.
 */
#include "world/MsbMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "msb/MsbWriter.h"
#include "world/CurrentMsbMap.h"
#include "world/DirectionCode.h"

namespace {

constexpr float kPi = 3.1415927f;

// Tests depend on the order and values here. `bad7` and `badneg` lie outside the event types 0 to
// 6, `far` starts at a point index that does not exist, `six_a` and `six_b` share the data value
// 9, and `six_none` has no data. A new entry of an existing type shifts the counts checked below.
const char* const kMap = R"(
section MODEL_PARAM_ST
model m_house type=0
model m_tree type=0
model o100 type=1
section EVENT_PARAM_ST
event bg type=0 data=u8:1,u8:2,u8:3,u8:4,u8:5,u8:6,u8:7,u8:8,u8:9,u8:10,u8:11,u8:12,f32:0.25,f32:0.5,f32:0
event bad7 type=7
event badneg type=-1
event light type=1 data=s32:5,u8:2
section POINT_PARAM_ST
point p_zero type=2 rot=0,0,0 data=s32:1
point p_turn type=2 rot=90,180,-90 data=s32:2
point p_layer2 type=0 layerA=2
point p_any type=0 layerA=-1
point cyl type=14 shape=3 pos=0,1,0 shapedata=2,3 data=s32:40
point circle type=14 shape=1 pos=0,0,0 shapedata=2 data=s32:41
point rect type=14 shape=4 pos=10,0,0 shapedata=4,2 data=s32:42
section PARTS_PARAM_ST
part house type=0 model=m_house pos=1,2,3 id=7 kind=0 data=f32:1,s32:0,f32:0,f32:0
part six_a type=6 model=m_tree id=1 data=s32:9
part six_b type=6 model=m_tree id=2 data=s32:9
part six_none type=6 model=m_tree
part slot type=8 model=#2 data=s32:4,f32:0,f32:0,f32:0
section ROUTE_PARAM_ST
route r0 from=p_zero to=p_turn
route far from=#99 to=p_turn
section LAYER_PARAM_ST
layer day type=3
)";

std::vector<uint8_t> Write(const char* source, const msbtool::Options& options = {})
{
    std::vector<uint8_t> image;
    std::string error;
    // A fatal ASSERT needs a void function, so a failed write is only recorded here and the caller
    // still receives whatever image there is.
    EXPECT_TRUE(msbtool::WriteFromText(source, &image, &error, options)) << error;
    return image;
}

class MsbMapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_image = Write(kMap);
        // A fatal failure in SetUp keeps the test body from running, so the fixture's tests can
        // rely on an attached map.
        ASSERT_TRUE(m_map.Attach(m_image.data(), static_cast<uint32_t>(m_image.size())));
    }

    std::vector<uint8_t> m_image;
    CMsbMap m_map;
};

TEST(MsbMapRead, AFileOfOnlyAPointSectionHasNoParts)
{
    std::vector<uint8_t> image = Write("section POINT_PARAM_ST\npoint a type=3\n");
    CMsbMap map;
    ASSERT_TRUE(map.Attach(image.data(), static_cast<uint32_t>(image.size())));
    // Begins at -1 so that a negative type is also shown to answer 0.
    for (int32_t type = -1; type <= 13; ++type)
        EXPECT_EQ(map.GetPartCount(type), 0);
    EXPECT_FALSE(map.GetPartOfType(0, 0));
    EXPECT_FALSE(map.GetRoute(0));
    // Shows that the point section was read, so the zeros above do not come from an empty map.
    EXPECT_EQ(map.GetPointCount(3), 1);
}

TEST(MsbMapRead, NullOrEmptyDataIsRefused)
{
    CMsbMap map;
    // A real byte to point at leaves the size of 0 as the sole reason for the second refusal.
    uint8_t byte = 0;
    EXPECT_FALSE(map.Attach(nullptr, 10));
    EXPECT_FALSE(map.Attach(&byte, 0));
    EXPECT_EQ(map.GetPointCount(0), 0);
}

TEST_F(MsbMapTest, CountsAndTypedEntriesFollowTheGrouping)
{
    EXPECT_EQ(m_map.GetModelCount(0), 2);
    EXPECT_EQ(m_map.GetModelCount(1), 1);
    EXPECT_STREQ(m_map.GetModel(1, 0).GetName(), "o100");
    // Type 1 holds one model, so index 1 is just past its end; type 5 holds none at all.
    EXPECT_FALSE(m_map.GetModel(1, 1));
    EXPECT_FALSE(m_map.GetModel(5, 0));
    EXPECT_EQ(m_map.GetPointCount(14), 3);
    EXPECT_STREQ(m_map.GetPointOfType(14, 2).GetName(), "rect");
    // `rect` is the seventh point in the text but the third of type 14, and its index answers 2.
    EXPECT_EQ(m_map.GetPointOfType(14, 2).GetIndex(), 2);
    EXPECT_EQ(m_map.GetPartCount(6), 3);
    EXPECT_EQ(m_map.GetLayerCount(3), 1);
}

TEST_F(MsbMapTest, EventsOutsideTheTypeRangeAreInNoList)
{
    // Sums the valid types 0 to 6. Only `bg` and `light` are found, though the section has four
    // events: a type out of range leaves an event unlisted without making Attach fail.
    int32_t total = 0;
    for (int32_t type = 0; type <= 6; ++type)
        total += m_map.GetEventCount(type);
    EXPECT_EQ(total, 2);
    EXPECT_EQ(m_map.GetEventCount(7), 0);
    EXPECT_EQ(m_map.GetEventCount(-1), 0);
    const MsbEventEntry light = m_map.GetEvent(1, 0);
    ASSERT_TRUE(light);
    // The s32 of 5 fills bytes 0 to 3, so the u8 of 2 sits at byte 4.
    EXPECT_EQ(light.GetTypeData()[4], 2);
}

TEST_F(MsbMapTest, LayerFilterOfPoints)
{
    // Turns a filtered-out point into the text "null", since an empty entry has no name to
    // compare.
    const auto name = [&](int32_t i) {
        const MsbPointEntry point = m_map.GetPointOfType(0, i);
        return std::string(point ? point.GetName() : "null");
    };
    // Filtering does not renumber. When `p_layer2` is hidden, index 0 answers null and `p_any`
    // stays at index 1. The layer -1 of `p_any` passes under each filter pair tried here, even 3
    // and 5, which match no point.
    m_map.SetLayerFilters(2, -1);
    EXPECT_EQ(name(0), "p_layer2");
    EXPECT_EQ(name(1), "p_any");
    m_map.SetLayerFilters(-1, -1);
    EXPECT_EQ(name(0), "null");
    EXPECT_EQ(name(1), "p_any");
    m_map.SetLayerFilters(3, 5);
    EXPECT_EQ(name(0), "null");
    EXPECT_EQ(name(1), "p_any");
}

TEST_F(MsbMapTest, RotationsTurnIntoRadians)
{
    // In the answers x and z change sign and y moves by a half turn: 0,0,0 degrees gives 0, pi, 0,
    // and 90,180,-90 gives -pi/2, 0, pi/2.
    const Vector4 zero = m_map.GetPointOfType(2, 0).GetRotation();
    EXPECT_FLOAT_EQ(zero.x, 0.0f);
    EXPECT_FLOAT_EQ(zero.y, kPi);
    EXPECT_FLOAT_EQ(zero.z, 0.0f);
    const Vector4 turn = m_map.GetPointOfType(2, 1).GetRotation();
    EXPECT_FLOAT_EQ(turn.x, -kPi / 2);
    // Needs an absolute tolerance: EXPECT_FLOAT_EQ counts units in the last place, which around
    // zero leaves almost no room for rounding.
    EXPECT_NEAR(turn.y, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(turn.z, kPi / 2);
}

TEST(MsbMapRead, HugeRotationsWrapIntoRange)
{
    // These angles are huge but finite, so the map is accepted and has to wrap them. Infinite and
    // NaN angles are refused instead, as the damage table shows.
    std::vector<uint8_t> image = Write("section PARTS_PARAM_ST\npart a type=0 model=#0 rot=1e30,-7e20,3600.5\n");
    CMsbMap map;
    ASSERT_TRUE(map.Attach(image.data(), static_cast<uint32_t>(image.size())));
    const Vector4 r = map.GetPartOfType(0, 0).GetRotation();
    for (float a : {r.x, r.y, r.z}) {
        EXPECT_TRUE(std::isfinite(a));
        // The bound is inclusive because a half turn may read as exactly pi.
        EXPECT_LE(std::fabs(a), kPi);
    }
}

TEST_F(MsbMapTest, PartFieldsAndCommonData)
{
    const MsbPartEntry house = m_map.GetPartOfType(0, 0);
    ASSERT_TRUE(house);
    EXPECT_FLOAT_EQ(house.GetPosition().z, 3.0f);
    EXPECT_FLOAT_EQ(house.GetScale().x, 1.0f);
    // The source gives `house` no mask, second value or light slot, and all three read as -1; the
    // scale it leaves out reads as 1.
    EXPECT_EQ(house.GetDrawLayerMask(), -1);
    EXPECT_EQ(house.GetSecondValue(), -1);
    EXPECT_EQ(house.GetCommon().id, 7);
    EXPECT_EQ(house.GetCommon().lightSlot, -1);
    // A part names its model by position in the whole model section, not by position within a
    // type.
    EXPECT_STREQ(m_map.GetModelByIndex(house.GetModelIndex()).GetName(), "m_house");
    // A rotation of 0 degrees reads as a half turn: the local x axis points back.
    const Matrix44 m = house.GetMatrix();
    EXPECT_NEAR(m(0, 0), -1.0f, 1e-6f);
    // Row 3 of the matrix carries the position, so column 1 is the y of 2.
    EXPECT_FLOAT_EQ(m(3, 1), 2.0f);
}

TEST_F(MsbMapTest, FindByIdTakesTheEarlierAndSkipsPartsWithoutData)
{
    // The search compares the value in the type data, not the `id=` attribute: `six_a` has id 1
    // but is found by 9. `six_b` carries 9 as well and loses for standing later.
    EXPECT_STREQ(m_map.FindType6PartById(9).GetName(), "six_a");
    // `six_none` has no type data and must not pass for a part whose value is 0.
    EXPECT_FALSE(m_map.FindType6PartById(0));
    EXPECT_STREQ(m_map.FindType8PartById(4).GetName(), "slot");
    // The value 9 exists, but only among type 6 parts, so the type 8 search finds nothing.
    EXPECT_FALSE(m_map.FindType8PartById(9));
}

TEST_F(MsbMapTest, IndicesFromMapDataOutOfRangeAnswerNull)
{
    const int32_t points = m_map.GetSectionEntryCount(kMsbSectionPoint);
    EXPECT_TRUE(m_map.GetPoint(points - 1));
    EXPECT_FALSE(m_map.GetPoint(points));
    EXPECT_FALSE(m_map.GetPoint(-1));
    // The route itself stays readable although its first point is #99; the bad index shows only
    // when that point is looked up.
    const MsbRouteEntry far = m_map.GetRoute(1);
    ASSERT_TRUE(far);
    EXPECT_FALSE(m_map.GetPoint(far.GetFirstPointIndex()));
    EXPECT_FALSE(m_map.GetRoute(2));
    // Counts across types: two models of type 0 come first, so index 2 is the sole model of type
    // 1.
    EXPECT_STREQ(m_map.GetModelByIndex(2).GetName(), "o100");
    EXPECT_FALSE(m_map.GetModelByIndex(3));
    EXPECT_FALSE(m_map.GetModelByIndex(-1));
}

TEST_F(MsbMapTest, RegionTests)
{
    // The cylinder stands on its position: y from 1 to 1 + 3 = 4, both ends inside. The circle
    // ignores height and leaves out its edge, so a distance of exactly 2 is outside. The rectangle
    // also ignores height but takes in its edges: around x = 10 with size 4 by 2 it spans x 8 to
    // 12 and z -1 to 1.
    const MsbPointEntry cylinder = m_map.GetPointOfType(14, 0);
    const MsbPointEntry circle = m_map.GetPointOfType(14, 1);
    const MsbPointEntry rect = m_map.GetPointOfType(14, 2);
    struct Case
    {
        // Points at the local entries above, which outlive the table.
        const MsbPointEntry* region;
        Vector4 position;
        bool inside;
    };
    const Case cases[] = {
        {&cylinder, {0, 1, 0, 1}, true},      {&cylinder, {0, 0.99f, 0, 1}, false}, {&cylinder, {0, 4, 0, 1}, true},
        {&cylinder, {0, 4.01f, 0, 1}, false}, {&circle, {1, 1000, 0, 1}, true},     {&circle, {1, -1000, 0, 1}, true},
        {&circle, {2, 0, 0, 1}, false},       {&circle, {0, 0, -2, 1}, false},      {&rect, {10, 50, 0, 1}, true},
        {&rect, {12, 0, 0, 1}, true},         {&rect, {10, 0, -1, 1}, true},

        {&rect, {12.01f, 0, 0, 1}, false},    {&rect, {10, 0, 1.01f, 1}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MsbInRegion(*c.region, c.position), c.inside)
            << c.region->GetName() << " at " << c.position.x << ", " << c.position.y << ", " << c.position.z;
    }
    EXPECT_FALSE(MsbInRegion(MsbPointEntry{}, {0, 0, 0, 1}));
    // The id is the s32 at the start of the type data.
    EXPECT_EQ(cylinder.GetId(), 40);
}

TEST(MsbRegion, PointAndBoxShapes)
{
    std::vector<uint8_t> image = Write("section POINT_PARAM_ST\n"
                                       "point p type=0 shape=0 pos=1,2,3\n"
                                       "point box type=0 shape=5 pos=0,10,0 rot=0,90,0 shapedata=4,2,6\n"
                                       "point odd type=0 shape=6 shapedata=100\n");
    CMsbMap map;
    ASSERT_TRUE(map.Attach(image.data(), static_cast<uint32_t>(image.size())));
    const MsbPointEntry p = map.GetPointOfType(0, 0);
    EXPECT_TRUE(MsbInRegion(p, {1, 2, 3, 1}));
    // The point shape compares w too, so the same x, y and z with w = 0 is a miss.
    EXPECT_FALSE(MsbInRegion(p, {1, 2, 3, 0}));
    const MsbPointEntry box = map.GetPointOfType(0, 1);
    // Turned a quarter: the 4-wide side now runs along z.
    EXPECT_TRUE(MsbInRegion(box, {0.9f, 12.9f, 1.9f, 1}));
    EXPECT_FALSE(MsbInRegion(box, {1.1f, 10, 0, 1}));
    // The box is centred on its position, unlike the cylinder: its height of 6 around y = 10 ends
    // at 13, so 12.9 is inside and 13.1 outside.
    EXPECT_FALSE(MsbInRegion(box, {0, 13.1f, 0, 1}));
    // Shape 6 contains nothing, whatever its size says.
    EXPECT_FALSE(MsbInRegion(map.GetPointOfType(0, 2), {0, 0, 0, 1}));
}

TEST(DirectionCode, SixteenPointCompass)
{
    // Each code is a step of -pi/8, wrapped: code 12 would be -3pi/2 and reads as pi/2, and code 8
    // reads as +pi rather than -pi. Codes outside 0 to 15 give 0 and are not wrapped, or -3 would
    // give 3pi/8.
    EXPECT_FLOAT_EQ(DirectionCodeToAngle(0), 0.0f);
    EXPECT_FLOAT_EQ(DirectionCodeToAngle(16), 0.0f);
    EXPECT_FLOAT_EQ(DirectionCodeToAngle(-3), 0.0f);
    EXPECT_NEAR(DirectionCodeToAngle(1), -kPi / 8, 1e-6f);
    EXPECT_NEAR(DirectionCodeToAngle(4), -kPi / 2, 1e-6f);
    EXPECT_FLOAT_EQ(DirectionCodeToAngle(8), kPi);
    EXPECT_NEAR(DirectionCodeToAngle(12), kPi / 2, 1e-6f);
}

// Malformed images: each refused whole, nothing changed.
struct Damage
{
    // Also becomes the test's name, so it must stay unique after everything but letters and digits
    // has turned into underscores.
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*apply)(std::vector<uint8_t>* image);
};

// Copies the bytes, so `offset` need not be aligned, but four bytes must follow it inside the
// image.
uint32_t Get(const std::vector<uint8_t>& image, int64_t offset)
{
    uint32_t v;
    std::memcpy(&v, image.data() + offset, 4);
    return v;
}

// The edits rely on this section layout: name offset at +4, count at +8, then a table of offsets
// from +12. The table's last word, at 12 + 4 * (count - 1), links to the next section, so the
// count covers the entries and that link.
const Damage kDamages[] = {
    {"a chain that loops",
     [](std::vector<uint8_t>* image) {
         const int64_t layer = msbtool::FindSection(*image, "LAYER_PARAM_ST");
         const uint32_t n = Get(*image, layer + 8);
         // The layer section now links back to the point section, which closes a ring over points,
         // parts, routes and layers.
         msbtool::PokeWord(image, layer + 12 + 4 * (n - 1),
                           static_cast<uint32_t>(msbtool::FindSection(*image, "POINT_PARAM_ST")));
     }},
    {"a chain back to the first header",
     [](std::vector<uint8_t>* image) {
         const int64_t layer = msbtool::FindSection(*image, "LAYER_PARAM_ST");
         msbtool::PokeWord(image, layer + 12 + 4 * (Get(*image, layer + 8) - 1), 0);
         const int64_t route = msbtool::FindSection(*image, "ROUTE_PARAM_ST");
         // The route header's next link now leads to offset 0 through a non-zero hop.
         msbtool::PokeWord(image, route + 12 + 4 * (Get(*image, route + 8) - 1), static_cast<uint32_t>(route));
     }},
    {"an offset count past the image",
     [](std::vector<uint8_t>* image) {
         // At four bytes per offset this count asks for a table of 0x40000000 bytes.
         msbtool::PokeWord(image, msbtool::FindSection(*image, "PARTS_PARAM_ST") + 8, 0x10000000);
     }},
    {"a next-section offset past the image",
     [](std::vector<uint8_t>* image) {
         const int64_t layer = msbtool::FindSection(*image, "LAYER_PARAM_ST");
         // The offset is 16 short of 2^32, so adding 16 to it in 32 bits would wrap to 0 and look
         // valid.
         msbtool::PokeWord(image, layer + 12 + 4 * (Get(*image, layer + 8) - 1), 0xFFFFFFF0u);
     }},
    {"an entry offset past the image",
     [](std::vector<uint8_t>* image) {
         // Moves the second point to 8 bytes before the end: it starts inside the image but cannot
         // fit.
         msbtool::PokeWord(image, msbtool::FindSection(*image, "POINT_PARAM_ST") + 12 + 4,
                           static_cast<uint32_t>(image->size() - 8));
     }},
    {"a name offset past the image",
     [](std::vector<uint8_t>* image) {
         msbtool::PokeWord(image, msbtool::FindEntry(*image, "MODEL_PARAM_ST", 0), 0x7FFFFFFF);
     }},
    {"type data past the image",
     [](std::vector<uint8_t>* image) {
         const int64_t part = msbtool::FindEntry(*image, "PARTS_PARAM_ST", 0);
         // The type data offset counts from the start of the part, hence the subtraction. Eight
         // bytes remain there, while `house` was written with sixteen.
         msbtool::PokeWord(image, part + 80, static_cast<uint32_t>(image->size() - part - 8));
     }},
    {"a section name without its end",
     [](std::vector<uint8_t>* image) {
         // The name starts at the final byte, and that byte is no longer a zero, so reading on for
         // the terminator would leave the image.
         msbtool::PokeWord(image, msbtool::FindSection(*image, "LAYER_PARAM_ST") + 4,
                           static_cast<uint32_t>(image->size() - 1));
         image->back() = 'x';
     }},
    {"a non-finite rotation",
     [](std::vector<uint8_t>* image) {
         // 0x7FC00000 is a float NaN; the next edit uses 0x7F800000, positive infinity.
         msbtool::PokeWord(image, msbtool::FindEntry(*image, "POINT_PARAM_ST", 3) + 32, 0x7FC00000);
     }},
    {"an infinite part rotation",
     [](std::vector<uint8_t>* image) {
         msbtool::PokeWord(image, msbtool::FindEntry(*image, "PARTS_PARAM_ST", 1) + 36, 0x7F800000);
     }},
};

class MsbMalformed : public ::testing::TestWithParam<Damage>
{};

TEST_P(MsbMalformed, IsRefusedWithOneLine)
{
    std::vector<uint8_t> image = Write(kMap);
    GetParam().apply(&image);
    // Kept to show that a refused Attach leaves the caller's bytes untouched.
    const std::vector<uint8_t> before = image;
    CMsbMap map;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(map.Attach(image.data(), static_cast<uint32_t>(image.size())));
    const std::string out = ::testing::internal::GetCapturedStderr();
    // With a start position of 0, rfind can match only at the beginning, so this is a prefix test.
    EXPECT_EQ(out.rfind("msb: map refused: ", 0), 0u) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_EQ(image, before);
    // The undamaged image has two points of type 2, so 0 here means no section read before the
    // damage was kept.
    EXPECT_EQ(map.GetPointCount(2), 0);
    EXPECT_FALSE(map.GetPoint(0));
}

// GoogleTest allows only letters, digits and underscores in these names: "a non-finite rotation"
// becomes a_non_finite_rotation. The cast matters because isalnum is undefined for negative char
// values.
INSTANTIATE_TEST_SUITE_P(Images, MsbMalformed, ::testing::ValuesIn(kDamages), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.what; *c != 0; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

TEST(MsbMalformedGrouping, EntriesOfOneTypeApartAreRefused)
{
    msbtool::Options options;
    // Keeps the written order 2, 7, 2. By default the writer puts equal types side by side and
    // would hide the case.
    options.groupByType = false;
    std::vector<uint8_t> image =
        Write("section POINT_PARAM_ST\npoint a type=2\npoint b type=7\npoint c type=2\n", options);
    CMsbMap map;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(map.Attach(image.data(), static_cast<uint32_t>(image.size())));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("do not stand together"), std::string::npos);
    // The same points grouped are read.
    image = Write("section POINT_PARAM_ST\npoint a type=2\npoint b type=7\npoint c type=2\n");
    EXPECT_TRUE(map.Attach(image.data(), static_cast<uint32_t>(image.size())));
    EXPECT_STREQ(map.GetPointOfType(2, 1).GetName(), "c");
}

TEST(MsbMalformedGrouping, ASectionTwiceIsRefused)
{
    std::vector<uint8_t> image =
        Write("section POINT_PARAM_ST\npoint a type=2\nsection POINT_PARAM_ST\npoint b type=2\n");
    CMsbMap map;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(map.Attach(image.data(), static_cast<uint32_t>(image.size())));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("twice"), std::string::npos);
}

TEST(MsbMapRead, UnknownSectionsArePassedOver)
{
    std::vector<uint8_t> image =
        Write("section OTHER_ST\nlayer x type=0\nsection LAYER_PARAM_ST\nlayer day type=3\nlayer dusk type=4\n");
    CMsbMap map;
    ASSERT_TRUE(map.Attach(image.data(), static_cast<uint32_t>(image.size())));
    // The entry of type 0 in `OTHER_ST` must not be counted as a layer, and the section after it
    // must still be reached.
    EXPECT_EQ(map.GetLayerCount(0), 0);
    EXPECT_STREQ(map.GetLayerOfType(4, 0).GetName(), "dusk");
    EXPECT_STREQ(map.GetLayerByIndex(0).GetName(), "day");
}

TEST(MsbMapRead, EveryKindOfEntryAndTheSampleVillage)
{
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(msbtool::WriteFromFile(LUMITARA_TEST_DATA_DIR "/world/Everything.msb.txt", &image, &error)) << error;
    CMsbMap map;
    ASSERT_TRUE(map.Attach(image.data(), static_cast<uint32_t>(image.size())));
    for (int32_t type = 0; type <= 6; ++type)
        EXPECT_EQ(map.GetEventCount(type), 1) << type;
    EXPECT_EQ(map.GetSectionEntryCount(kMsbSectionTree), 1);
    EXPECT_FALSE(map.FindType6PartById(0));
    EXPECT_STREQ(map.FindType6PartById(3).GetName(), "d");
    // The second type 6 part has no common data, and the search for 0 above must pass it over.
    EXPECT_FALSE(map.GetPartOfType(6, 1).HasCommon());
    EXPECT_FALSE(map.GetModelByIndex(map.GetPartOfType(12, 0).GetModelIndex()));

    // Refills the buffer that `map` was attached to, so `map` must not be queried from here on.
    ASSERT_TRUE(msbtool::WriteFromFile(LUMITARA_TEST_DATA_DIR "/../data/disc/MapStudio/m0100.msb.txt", &image, &error))
        << error;
    CMsbMap village;
    ASSERT_TRUE(village.Attach(image.data(), static_cast<uint32_t>(image.size())));
    EXPECT_EQ(village.GetPartCount(0), 3);
    EXPECT_EQ(village.GetPartCount(7), 2);
    // Three placement points, the lane's, map 500's, the pond's and the square's entries.
    EXPECT_EQ(village.GetPointCount(2), 7);
    EXPECT_EQ(village.GetPointCount(14), 2);
    EXPECT_EQ(village.GetLayerCount(3), 1);
    for (int32_t type = 0; type <= 2; ++type)
        EXPECT_EQ(village.GetEventCount(type), 1);
    EXPECT_EQ(village.GetPartCount(5), 4);
    EXPECT_EQ(village.GetPointCount(7), 6);
    EXPECT_EQ(village.GetSectionEntryCount(kMsbSectionRoute), 4);
    EXPECT_TRUE(village.FindType6PartById(1));
}

// The exits of the sample maps 100 and 500 to each other lead to entry
// points the other map holds; map 500 also takes a race's two ways back
// (entries 0 and 5001) and has its start place and a spot.
TEST(MsbMapRead, TheSampleVillageAndMap500LeadIntoEachOther)
{
    // Both images live outside the loop because the maps are compared after it ends.
    std::vector<uint8_t> images[2];
    CMsbMap maps[2];
    const char* sources[2] = {LUMITARA_TEST_DATA_DIR "/../data/disc/MapStudio/m0100.msb.txt",
                              LUMITARA_TEST_DATA_DIR "/../data/disc/MapStudio/m0500.msb.txt"};
    for (int i = 0; i < 2; ++i) {
        std::string error;
        ASSERT_TRUE(msbtool::WriteFromFile(sources[i], &images[i], &error)) << error;
        ASSERT_TRUE(maps[i].Attach(images[i].data(), static_cast<uint32_t>(images[i].size())));
    }
    const auto hasEntry = [](const CMsbMap& map, int32_t key) {
        for (int32_t i = 0; i < map.GetPointCount(2); ++i)
            if (map.GetPointOfType(2, i).GetId() == key)
                return true;
        return false;
    };
    // Reads a little-endian number: F4 01 00 00 gives 500. The top byte is made unsigned first, so
    // that shifting it by 24 cannot overflow an int.
    const auto s32 = [](const uint8_t* p) { return int32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); };
    const int32_t numbers[2] = {100, 500};
    for (int i = 0; i < 2; ++i) {
        int exits = 0;
        for (int32_t e = 0; e < maps[i].GetPointCount(1); ++e) {
            const MsbPointEntry exit = maps[i].GetPointOfType(1, e);
            // An exit's data starts with two s32: the number of the map it leads to, then the id
            // of the entry point there.
            ASSERT_GE(exit.GetTypeDataBytes(), 8u);
            // `1 - i` picks the other map; exits to anywhere else do not count.
            if (s32(exit.GetTypeData()) != numbers[1 - i])
                continue;
            ++exits;
            EXPECT_TRUE(hasEntry(maps[1 - i], s32(exit.GetTypeData() + 4))) << exit.GetName();
        }
        EXPECT_EQ(exits, 1) << numbers[i];
    }
    EXPECT_TRUE(hasEntry(maps[1], 0));
    EXPECT_TRUE(hasEntry(maps[1], 5001));
    EXPECT_TRUE(maps[1].FindType6PartById(500076));
    EXPECT_EQ(maps[1].GetPartCount(4), 1);
    EXPECT_EQ(maps[1].GetPointCount(3), 1);
}

TEST(MsbMapRead, ANegativeSectionCountEndsTheChain)
{
    // Read as signed, these counts are 0, -1 and the lowest int32. The place of the link to the
    // next section follows from the count, so none can be found: the models before the points
    // remain, the parts after them are not read, and Attach still succeeds.
    for (uint32_t count : {0u, 0xFFFFFFFFu, 0x80000000u}) {
        std::vector<uint8_t> image = Write(kMap);
        msbtool::PokeWord(&image, msbtool::FindSection(image, "POINT_PARAM_ST") + 8, count);
        CMsbMap map;
        ASSERT_TRUE(map.Attach(image.data(), static_cast<uint32_t>(image.size()))) << count;
        EXPECT_EQ(map.GetModelCount(0), 2);
        EXPECT_EQ(map.GetSectionEntryCount(kMsbSectionPoint), 0);
        EXPECT_EQ(map.GetPartCount(0), 0);
    }
}

TEST(CurrentMsbMap, RegionQueriesTakeTheEarlierOfOverlappingRegions)
{
    CCurrentMsbMap holder;
    // Without a map, all three queries answer -1, which keeps "no map" apart from a count of 0.
    EXPECT_EQ(holder.GetRegionCount(), -1);
    EXPECT_EQ(holder.GetRegionIdAt({0, 0, 0, 1}), -1);
    EXPECT_EQ(holder.GetRegionId(0), -1);
    std::vector<uint8_t> image = Write("section POINT_PARAM_ST\n"
                                       "point big type=14 shape=1 shapedata=10 data=s32:7\n"
                                       "point small type=14 shape=1 shapedata=2 data=s32:8\n"
                                       "point night type=14 shape=1 pos=20,0,0 shapedata=2 layerA=1 data=s32:9\n");
    CMsbMap map;
    ASSERT_TRUE(map.Attach(image.data(), static_cast<uint32_t>(image.size())));
    holder.Set(&map);
    // Counts `night` too, although the layer filter hides it from the position query below.
    EXPECT_EQ(holder.GetRegionCount(), 3);
    // This spot lies in both `big` and `small`, and the earlier wins. The w of 0 plays no part for
    // a circle.
    EXPECT_EQ(holder.GetRegionIdAt({1, 0, 0, 0}), 7);
    EXPECT_EQ(holder.GetRegionIdAt({5, 0, 0, 1}), 7);
    EXPECT_EQ(holder.GetRegionIdAt({20, 0, 0, 1}), -1);
    // The filter is changed on the map alone, and the holder follows without another Set.
    map.SetLayerFilters(1, -1);
    EXPECT_EQ(holder.GetRegionIdAt({20, 0, 0, 1}), 9);
    EXPECT_EQ(holder.GetRegionId(1), 8);
    holder.Set(nullptr);
    EXPECT_EQ(holder.GetRegionCount(), -1);
}

}  // namespace
