// Motion playback costs: one controller's Update and Apply on a 64-node
// skeleton (with and without the Hermite cache), and building a motion
// library for 200 motions over a 200-id event file.
#include "BenchSupport.h"
#include "ani/AniWriter.h"
#include "graphics/MotionController.h"
#include "graphics/MotionLibrary.h"
#include "graphics/MotionSet.h"
#include "graphics/TaeData.h"
#include "tae/TaeWriter.h"

#include "foundation/memory/HeapAlloc.h"

#include <cmath>
#include <memory>
#include <string>

namespace {

// Four spine nodes plus four limbs of 15. Skeleton writes these numbers out when it links the
// tree, so they must change together.
constexpr int32_t kNodes = 64;
constexpr int32_t kLibraryMotions = 200;

// A tree of 64 nodes (four limbs of 15 under a four-node spine), each with
// eight keys over a 60-frame loop: translation and rotation Hermite curves.
ani::Motion Skeleton()
{
    ani::Motion motion;
    motion.frameCount = 60;
    motion.nodes.resize(kNodes);
    for (int32_t i = 0; i < kNodes; ++i) {
        ani::Node& node = motion.nodes[static_cast<size_t>(i)];
        node.name = "bone" + std::to_string(i);
        for (int32_t k = 0; k < 8; ++k) {
            ani::Key key;
            // Multiplying before dividing spreads the eight keys over the whole loop: 0, 8, 17,
            // 25, 34, 42, 51, 60. Dividing first would end at 56.
            key.frame = k * 60 / 7;
            // Shifts the curves by node and by key, so that neighbouring nodes do not share the
            // same values.
            const float phase = static_cast<float>(i + k);
            key.value[ani::kTranslation] = {0.1f * std::sin(phase), 0.2f, 0.05f * std::cos(phase)};
            // Equal incoming and outgoing tangents keep the curve smooth through each key.
            key.value[ani::kTranslationOut] = key.value[ani::kTranslationIn] = {0.01f, 0, 0.01f};
            key.value[ani::kRotation] = {0.3f * std::sin(phase), 0.2f * std::cos(phase), 0.1f};
            key.value[ani::kRotationOut] = key.value[ani::kRotationIn] = {0.02f, 0.01f, 0};
            node.keys.push_back(key);
        }
    }
    // Appends a child to its parent's list. The first child is stored in the parent and later ones
    // are chained through nextSibling, with a negative index meaning none, so children stay in the
    // order they were linked.
    auto link = [&](int32_t child, int32_t parent) {
        motion.nodes[static_cast<size_t>(child)].parent = static_cast<int16_t>(parent);
        ani::Node& p = motion.nodes[static_cast<size_t>(parent)];
        if (p.firstChild < 0) {
            p.firstChild = static_cast<int16_t>(child);
            return;
        }
        int32_t last = p.firstChild;
        while (motion.nodes[static_cast<size_t>(last)].nextSibling >= 0)
            last = motion.nodes[static_cast<size_t>(last)].nextSibling;
        motion.nodes[static_cast<size_t>(last)].nextSibling = static_cast<int16_t>(child);
    };
    // Chains nodes 0 to 3 into the spine.
    for (int32_t i = 1; i < 4; ++i)
        link(i, i - 1);
    for (int32_t limb = 0; limb < 4; ++limb)
        for (int32_t j = 0; j < 15; ++j) {
            // Limb 0 takes nodes 4 to 18 and limb 3 takes 49 to 63. The first node of each limb
            // hangs from spine node 3, the others from the node before.
            const int32_t node = 4 + limb * 15 + j;
            link(node, j == 0 ? 3 : node - 1);
        }
    return motion;
}

// Holds two motion sets: one with the full 64-node motion for playback, and one with 200 tiny
// motions for the library build.
struct Fixture
{
    Fixture()
    {
        std::string error;
        // The encoded bytes are a member because the set is given a pointer to them, and they must
        // last as long as the set does.
        ani::Write(Skeleton(), &skeleton, &error);
        set = std::make_unique<CMotionSet>();
        set->Reserve(1);
        set->AddAniById(skeleton.data(), static_cast<int32_t>(skeleton.size()), 0, false);

        // A motion of one node without keys. All 200 ids are added from these same bytes, so the
        // build time reflects the number of motions and not their size.
        ani::Motion one;
        one.frameCount = 30;
        one.nodes.resize(1);
        ani::Write(one, &small, &error);
        librarySet = std::make_unique<CMotionSet>();
        librarySet->Reserve(kLibraryMotions);
        for (int32_t id = 0; id < kLibraryMotions; ++id)
            librarySet->AddAniById(small.data(), static_cast<int32_t>(small.size()), id, false);
        tae::File file;
        file.sections.resize(1);
        for (uint32_t id = 0; id < kLibraryMotions; ++id) {
            tae::Animation animation;
            animation.id = id;
            animation.events = {{0.0f, 0.5f, true, 1, {}}};
            // Every fourth animation refers to the one before it: 3 to 2, 7 to 6. That makes 50
            // references among the 200, none of which points at another reference.
            if (id % 4 == 3) {
                animation.hasReference = true;
                animation.sourceId = static_cast<int32_t>(id - 1);
            }
            file.sections[0].animations.push_back(animation);
        }
        tae::Write(file, &events, &error);
        taeData =
            CTaeData::Create(events.data(), static_cast<int32_t>(events.size()), GetHeap(kHeapGameResource), false);
    }
    ~Fixture()
    {
        // A raw pointer into the game-resource heap, so it is deleted by hand here, while the
        // heaps member still exists.
        DeleteInHeap(taeData);
        set.reset();
        librarySet.reset();
    }

    CBenchHeaps heaps;  // first: built before and torn down after everything else
    std::vector<uint8_t> skeleton;
    std::vector<uint8_t> small;
    std::vector<uint8_t> events;
    std::unique_ptr<CMotionSet> set;
    std::unique_ptr<CMotionSet> librarySet;
    CTaeData* taeData = nullptr;
};

std::unique_ptr<Fixture> s_fixture;

// Builds the fixture on the first call, which both benchmarks make before their timed loops.
Fixture& GetFixture()
{
    if (!s_fixture)
        s_fixture = std::make_unique<Fixture>();
    return *s_fixture;
}

// Microseconds per controller and frame: Update by 1/30 s, then Apply.
void BM_ControllerUpdateApply(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    CMotionController controller;
    // The benchmark's argument switches the cache on or off. The track count is checked as well,
    // so that a motion that bound only some nodes could not pass as a fast result.
    if (!controller.Bind(fixture.set.get(), 0, state.range(0) != 0) || controller.GetTrackCount() != kNodes) {
        state.SkipWithError("bind failed");
        return;
    }
    controller.Play(0, true, 0, 0, 1);
    for (auto _ : state) {
        // Binding and starting playback happened before the loop, so only the per-frame work is
        // timed.
        controller.Update(1.0f / 30);
        controller.Apply();
        // Reading the last node's world matrix keeps the result of the update in use.
        benchmark::DoNotOptimize(controller.GetTrackWorldMatrix(kNodes - 1));
    }
    state.SetLabel(state.range(0) ? "Hermite cache" : "no cache");
}

// Milliseconds per library build: 200 motions, a 200-id event file.
void BM_LibraryBuild(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    for (auto _ : state) {
        // Created inside the loop, so each iteration builds from nothing, and the library's
        // destruction is part of the time.
        CMotionLibrary library;
        if (!library.Build(*fixture.librarySet, fixture.taeData) || library.GetCount() != kLibraryMotions) {
            // SkipWithError only marks the run as failed and does not leave the function, hence
            // the return.
            state.SkipWithError("build failed");
            return;
        }
        benchmark::DoNotOptimize(library.GetEntry(0));
    }
}

// Argument 0 runs without the Hermite cache and 1 with it.
BENCHMARK(BM_ControllerUpdateApply)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibraryBuild)->Unit(benchmark::kMillisecond);

}  // namespace

// The callback destroys the fixture, and with it the heaps, before main returns.
int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] { s_fixture.reset(); });
}
