#include "platform/display/GeCommands.h"
#include "platform/display/GeExecute.h"
#include "platform/display/GeList.h"
#include "platform/display/GeMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace plat;

namespace {

// An 8-8-8-8 target of 128 × 96 (stride 128); every triangle adds 1 to the
// red of the pixels it draws (fixed blend factors of 1 and 1), so red counts
// the triangles that drew a pixel.
constexpr int32_t kStride = 128, kWidth = 128, kHeight = 96;
constexpr uint32_t kListBytes = 0x40000;

struct Vertex
{
    uint32_t colour;
    float x, y, z;
};
constexpr uint32_t kType = 7u << kGeVertexColourShift | 3u << kGeVertexPosShift | kGeVertexThrough;

struct Random
{
    uint32_t state;
    uint32_t Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Sixteenths of a pixel, so edges often run through pixel centres.
    float Sixteenths(float low, float high) { return low + float(Next() % uint32_t((high - low) * 16 + 1)) / 16; }
    // Any float between, with every bit of its fraction used.
    float Any(float low, float high) { return low + (high - low) * float(Next()) / 4294967296.0f; }
    // Odd cases: sixteenths; even ones: any value.
    float Place(uint32_t seed, float low, float high) { return seed % 2 ? Sixteenths(low, high) : Any(low, high); }
};

struct Point
{
    float x, y;
};
using Primitive = std::pair<uint32_t, std::vector<Point>>;  // kind and vertices

class GeRasterTest : public ::testing::TestWithParam<uint32_t>
{
protected:
    static void SetUpTestSuite() { s_list = static_cast<uint32_t*>(GeMainArenaAlloc(kListBytes, 64)); }
    void TearDown() override { GeSetThreadCount(1); }

    // Red of every pixel after drawing the primitives.
    static std::vector<uint8_t> Counts(const std::vector<Primitive>& primitives)
    {
        GeReset();
        GuInit();
        std::memset(GeEdramGetAddr(), 0, kStride * kHeight * 4);
        GuStart(kGeContextDirect, s_list, kListBytes);
        GuDrawBuffer(kGePixel8888, 0, kStride);
        GuScissor(0, 0, kWidth, kHeight);
        GuEnable(kGuScissorTest);
        GuDisable(kGuTexture2D);
        GuEnable(kGuBlend);
        GuBlendFunc(0, 10, 10, 0xFFFFFF, 0xFFFFFF);
        for (const Primitive& p : primitives) {
            auto* v = static_cast<Vertex*>(GuGetMemory(uint32_t(p.second.size() * sizeof(Vertex))));
            EXPECT_NE(v, nullptr);
            if (v == nullptr)
                break;
            for (size_t i = 0; i < p.second.size(); ++i)
                v[i] = {0xFF000001u, p.second[i].x, p.second[i].y, 0};
            GuDrawArray(int32_t(p.first), kType, int32_t(p.second.size()), nullptr, v);
        }
        EXPECT_FALSE(GuOverflowed());
        GuFinish();
        std::vector<uint8_t> red(kWidth * kHeight);
        const auto* vram = static_cast<const uint8_t*>(GeEdramGetAddr());
        for (int32_t i = 0; i < kWidth * kHeight; ++i)
            red[size_t(i)] = vram[size_t(i) * 4];
        return red;
    }

    // Counts of a fan of the given vertices, held outside the list.
    static std::vector<uint8_t> FanCounts(const std::vector<Point>& points)
    {
        static auto* vertices = static_cast<Vertex*>(GeMainArenaAlloc(65535 * sizeof(Vertex), 16));
        EXPECT_NE(vertices, nullptr);
        if (vertices == nullptr || points.size() > 65535)
            return {};
        for (size_t i = 0; i < points.size(); ++i)
            vertices[i] = {0xFF000001u, points[i].x, points[i].y, 0};
        GeReset();
        GuInit();
        std::memset(GeEdramGetAddr(), 0, kStride * kHeight * 4);
        GuStart(kGeContextDirect, s_list, kListBytes);
        GuDrawBuffer(kGePixel8888, 0, kStride);
        GuScissor(0, 0, kWidth, kHeight);
        GuEnable(kGuScissorTest);
        GuDisable(kGuTexture2D);
        GuEnable(kGuBlend);
        GuBlendFunc(0, 10, 10, 0xFFFFFF, 0xFFFFFF);
        // A triangle off the target first: on several threads the fan's
        // chunks then spill past one batch.
        auto* away = static_cast<Vertex*>(GuGetMemory(3 * sizeof(Vertex)));
        EXPECT_NE(away, nullptr);
        if (away != nullptr) {
            away[0] = {0xFF000001u, -50, -50, 0};
            away[1] = {0xFF000001u, -40, -50, 0};
            away[2] = {0xFF000001u, -50, -40, 0};
            GuDrawArray(kGePrimTriangles, kType, 3, nullptr, away);
        }
        GuDrawArray(kGePrimTriangleFan, kType, int32_t(points.size()), nullptr, vertices);
        GuFinish();
        std::vector<uint8_t> red(kWidth * kHeight);
        const auto* vram = static_cast<const uint8_t*>(GeEdramGetAddr());
        for (int32_t i = 0; i < kWidth * kHeight; ++i)
            red[size_t(i)] = vram[size_t(i) * 4];
        return red;
    }

    static inline uint32_t* s_list = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Threads, GeRasterTest, ::testing::Values(1u, 4u),
                         [](const auto& info) { return info.param == 1 ? "OneThread" : "4Threads"; });

// A grid over the rectangle (8, 8)-(120, 88) whose inner points are moved a
// little at random, drawn as strips (one a row of cells) and as fans (each
// cell split around a point inside it): every pixel whose centre lies in the
// rectangle is drawn exactly once, and no other.
TEST_P(GeRasterTest, MeshesOfStripsAndFansDrawEveryPixelOfTheirAreaOnce)
{
    GeSetThreadCount(GetParam());
    constexpr int32_t kColumns = 14, kRows = 10, kCell = 8, kLeft = 8, kTop = 8;
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        Random random{seed * 7919};
        Point grid[kRows + 1][kColumns + 1];
        for (int32_t r = 0; r <= kRows; ++r)
            for (int32_t c = 0; c <= kColumns; ++c) {
                bool inner = r > 0 && r < kRows && c > 0 && c < kColumns;
                float dx = inner ? random.Place(seed, -1.5f, 1.5f) : 0,
                      dy = inner ? random.Place(seed, -1.5f, 1.5f) : 0;
                grid[r][c] = {float(kLeft + c * kCell) + dx, float(kTop + r * kCell) + dy};
            }
        std::vector<Primitive> strips, fans;
        for (int32_t r = 0; r < kRows; ++r) {
            Primitive strip{kGePrimTriangleStrip, {}};
            for (int32_t c = 0; c <= kColumns; ++c) {
                strip.second.push_back(grid[r][c]);
                strip.second.push_back(grid[r + 1][c]);
            }
            strips.push_back(strip);
            for (int32_t c = 0; c < kColumns; ++c) {
                const Point& a = grid[r][c];
                const Point& b = grid[r][c + 1];
                const Point& d = grid[r + 1][c];
                const Point& e = grid[r + 1][c + 1];
                Point centre = {(a.x + b.x + d.x + e.x) / 4 + random.Place(seed, -0.5f, 0.5f),
                                (a.y + b.y + d.y + e.y) / 4 + random.Place(seed, -0.5f, 0.5f)};
                fans.push_back({kGePrimTriangleFan, {centre, a, b, e, d, a}});
            }
        }
        for (const auto* mesh : {&strips, &fans}) {
            std::vector<uint8_t> counts = Counts(*mesh);
            size_t wrong = 0, first = 0;
            for (int32_t y = 0; y < kHeight; ++y)
                for (int32_t x = 0; x < kWidth; ++x) {
                    bool inside = x >= kLeft && x < kLeft + kColumns * kCell && y >= kTop && y < kTop + kRows * kCell;
                    if (counts[size_t(y * kWidth + x)] != (inside ? 1 : 0) && wrong++ == 0)
                        first = size_t(y * kWidth + x);
                }
            EXPECT_EQ(wrong, 0u) << (mesh == &strips ? "strips" : "fans") << ", seed " << seed << ": first at ("
                                 << first % kWidth << ", " << first / kWidth << ") drawn " << int(counts[first])
                                 << " times";
        }
    }
}

// Random convex polygons as a fan from their first corner, a fan from
// another corner and a strip zigzagging between the two sides: the three
// cover the same pixels, each once. Every fourth polygon reaches thousands
// of pixels past the target, where coverage is worked out with wider
// integers, some of its triangles beside narrow ones.
TEST_P(GeRasterTest, ConvexPolygonsDrawTheSamePixelsWhateverTheirTriangles)
{
    GeSetThreadCount(GetParam());
    for (uint32_t seed = 1; seed <= 80; ++seed) {
        Random random{seed * 104729};
        // Corners at increasing angles around a centre: convex for radii
        // this close to each other.
        int32_t n = 3 + int32_t(random.Next() % 10);
        float cx = random.Place(seed, 30, 98), cy = random.Place(seed, 25, 71), radius = random.Place(seed, 8, 24);
        // Corners near the axes past 8192 pixels, the others inside.
        if (seed % 4 == 1)
            radius = random.Place(seed, 7800, 8400);
        else if (seed % 8 == 4)
            radius = random.Place(seed, 9000, 40000);
        std::vector<Point> corners;
        float angle = float(random.Next() % 1000) / 1000.0f;
        for (int32_t i = 0; i < n; ++i) {
            float a = angle + 6.2831853f * (float(i) + float(random.Next() % 400) / 1000.0f) / float(n);
            float r = radius * (1 - float(random.Next() % 50) / 1000.0f);
            // Odd cases snap to sixteenths: edges through pixel centres and
            // corners on them.
            float x = cx + r * std::cos(a), y = cy + r * std::sin(a);
            if (seed % 2)
                corners.push_back({std::round(x * 16) / 16, std::round(y * 16) / 16});
            else
                corners.push_back({x, y});
        }
        int32_t k = 1 + int32_t(random.Next() % uint32_t(n - 1));
        Primitive fan{kGePrimTriangleFan, corners}, otherFan{kGePrimTriangleFan, {}}, strip{kGePrimTriangleStrip, {}};
        for (int32_t i = 0; i < n; ++i)
            otherFan.second.push_back(corners[size_t((k + i) % n)]);
        for (int32_t low = 0, high = n - 1; low <= high; ++low, --high) {
            strip.second.push_back(corners[size_t(low)]);
            if (high != low)
                strip.second.push_back(corners[size_t(high)]);
        }
        std::vector<uint8_t> reference = Counts({fan});
        size_t drawn = 0;
        for (uint8_t count : reference) {
            EXPECT_LE(count, 1) << "seed " << seed;
            drawn += count;
        }
        EXPECT_GT(drawn, 0u) << "seed " << seed;
        EXPECT_TRUE(Counts({otherFan}) == reference) << "seed " << seed << ": fan from corner " << k;
        EXPECT_TRUE(Counts({strip}) == reference) << "seed " << seed << ": strip";
    }
}

// A fan around a pixel centre whose spokes run along lattice directions, so
// they pass through pixel centres again and again: every pixel the polygon of
// its rim holds is drawn once, as the fan from a corner draws it. Rims far
// past the target (coverage in wider integers) cover all of it; rims at about
// 8192 pixels mix the widths across shared spokes.
TEST_P(GeRasterTest, FansWithSpokesThroughPixelCentresDrawEachPixelOnce)
{
    GeSetThreadCount(GetParam());
    const int32_t directions[][2] = {{1, 0},   {4, 1},   {2, 1},  {1, 1},  {1, 2},  {1, 4},
                                     {0, 1},   {-1, 3},  {-1, 1}, {-3, 1}, {-1, 0}, {-3, -2},
                                     {-1, -1}, {-2, -3}, {0, -1}, {1, -2}, {1, -1}, {3, -1}};
    for (float radius : {60.0f, 3000.0f, 8150.0f, 50000.0f}) {
        Point hub = {64.5f, 47.5f};
        std::vector<Point> rim;
        for (const auto& d : directions) {
            float length = std::sqrt(float(d[0] * d[0] + d[1] * d[1]));
            float steps = std::round(radius / length);
            rim.push_back({hub.x + steps * float(d[0]), hub.y + steps * float(d[1])});
        }
        Primitive spokes{kGePrimTriangleFan, {hub}};
        for (const Point& p : rim)
            spokes.second.push_back(p);
        spokes.second.push_back(rim.front());
        std::vector<uint8_t> counts = Counts({spokes});
        size_t twice = 0, drawn = 0;
        for (uint8_t count : counts) {
            twice += count > 1;
            drawn += count;
        }
        EXPECT_EQ(twice, 0u) << "radius " << radius;
        if (radius > 1000) {
            EXPECT_EQ(drawn, size_t(kWidth * kHeight)) << "radius " << radius;
        }
        EXPECT_TRUE(Counts({{kGePrimTriangleFan, rim}}) == counts) << "radius " << radius;
    }
}

// The largest fan a call can hold, 65,535 vertices: a disc of 65,533
// slivers around its centre (more than a batch holds on several threads)
// draws every pixel of the disc once and no other.
TEST_P(GeRasterTest, FanOfTheMostVerticesACallHoldsDrawsItsDiscOnce)
{
    GeSetThreadCount(GetParam());
    constexpr int32_t kRim = 65534;
    constexpr float kRadius = 40.3f;
    const Point centre = {64.25f, 48.125f};
    std::vector<Point> fan = {centre};
    for (int32_t i = 0; i < kRim; ++i) {
        float angle = 6.2831853f * float(i) / float(kRim - 1);
        fan.push_back({centre.x + kRadius * std::cos(angle), centre.y + kRadius * std::sin(angle)});
    }
    fan.back() = fan[1];
    std::vector<uint8_t> counts = FanCounts(fan);
    ASSERT_EQ(counts.size(), size_t(kWidth * kHeight));
    size_t wrong = 0;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            float dx = float(x) + 0.5f - centre.x, dy = float(y) + 0.5f - centre.y;
            float distance = std::sqrt(dx * dx + dy * dy);
            uint8_t count = counts[size_t(y * kWidth + x)];
            // Away from the rim (whose chords cut in a little) the count is
            // known; nowhere is a pixel drawn twice.
            if (count > 1 || (distance < kRadius - 0.01f && count != 1) || (distance > kRadius && count != 0))
                ++wrong;
        }
    EXPECT_EQ(wrong, 0u);
}

}  // namespace
