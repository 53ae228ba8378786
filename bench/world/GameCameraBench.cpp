// The quest field's camera control: one frame of scrolling, projections,
// visible range, placement, view flags and section flow with a full party
// of 24, 64 other characters and 24 gathering spots spread over the stage.
// Target: below 100 microseconds a frame; about 5.5 microseconds in the
// optimised build (115 in the sanitised check build).
#include <cstring>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "chr/items/CollectBehaviours.h"
#include "world/CollectSpotManager.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/util/LittleEndian.h"
#include "param/ParamWriter.h"
#include "resource/ParamManager.h"
#include "world/MsbEntry.h"
#include "world/GameCameraControl.h"
#include "world/StageCast.h"

namespace {

// The storage behind one character. The view values and flags live here because StageCharacter
// only holds pointers to them.
struct Cast
{
    StageCharacter c;
    float view[StageCharacter::kViewFieldCount] = {};
    int32_t flags = 0;
};

// Link hands out pointers into these vectors, so they must not grow or be reordered while a linked
// StageCharacter is in use. Both are filled once, in the Fixture constructor.
std::vector<Cast> s_party;
std::vector<Cast> s_others;

// The character is copied by value, but its view fields and flags point back into the cast. What
// is written through them therefore lasts into the next frame, while a change to the copy's
// position does not.
void Link(Cast& cast, StageCharacter* out)
{
    *out = cast.c;
    for (int32_t i = 0; i < StageCharacter::kViewFieldCount; ++i)
        out->view[i] = &cast.view[i];
    out->viewFlags = &cast.flags;
}

// Fills at most room entries and returns the number filled, not the length of the list: 24 members
// with room for 16 give 16.
int32_t Gather(bool party, StageCharacter* out, int32_t room)
{
    std::vector<Cast>& list = party ? s_party : s_others;
    int32_t n = 0;
    for (Cast& cast : list) {
        if (n < room)
            Link(cast, &out[n++]);
    }
    return n;
}

// Handles 1 to 24 belong to the party and 100 to 163 to the others, so the search order cannot
// change the answer. On failure out is left untouched.
bool Find(uint32_t handle, StageCharacter* out)
{
    for (std::vector<Cast>* list : {&s_party, &s_others}) {
        for (Cast& cast : *list) {
            if (cast.c.handle == handle) {
                Link(cast, out);
                return true;
            }
        }
    }
    return false;
}

Cast Make(uint32_t handle, float x, float z, uint16_t flags)
{
    Cast cast;
    cast.c.handle = handle;
    cast.c.health = 10;
    cast.c.flags = flags;
    cast.c.position[0] = x;
    cast.c.position[2] = z;
    cast.c.leftEnd[0] = x - 0.5f;
    cast.c.rightEnd[0] = x + 0.5f;
    cast.c.leftEnd[2] = cast.c.rightEnd[2] = z;
    cast.c.dummyMask = 3;
    cast.c.dummy[0][0] = x - 0.3f;
    cast.c.dummy[1][0] = x + 0.3f;
    return cast;
}

struct Fixture
{
    Fixture()
    {
        // The party starts between x = 1.0 and 5.6. The first six members carry one more flag bit
        // than the rest, 0x46 against 0x44.
        for (int32_t i = 0; i < 24; ++i)
            s_party.push_back(Make(1 + i, 1.0f + 0.2f * i, -0.1f * (i % 6), i < 6 ? 0x46 : 0x44));
        for (int32_t i = 0; i < 64; ++i)
            s_others.push_back(Make(100 + i, 0.8f * i, -1.0f * (i % 3), 0));
        StageCastServices cast;
        cast.gather = Gather;
        cast.find = Find;
        // The callbacks are in place, and the lists behind them filled, before the camera control
        // is initialised below.
        SetStageCastServices(cast);
        // Spots of a plain point row that never runs out.
        CParamManager::Create();
        CParamWriter rows;
        rows.AddRow(1, CParamRowBuilder(44).S16(6, -1).S16(40, -1).S16(42, -1).Bytes());
        points = rows.Build();
        GetParamManager()->AttachTable(GetHeap(kHeapGameResource), CCollectSpot::kParamTable, points.data(),
                                       uint32_t(points.size()));
        SetCollectBehaviourMaker(&GetCollectPointMaker());
        CCollectSpotManager::Create();
        // The spots stand 2 units apart from x = 0 to 46. Each part record is built by hand in a
        // buffer that lasts one pass, and the entry is only a view of it.
        for (int32_t i = 0; i < 24; ++i) {
            std::vector<uint8_t> part(104, 0);
            const float at[3] = {2.0f * i, 0, -1};
            StoreLe32(&part[4], 10);
            std::memcpy(&part[20], at, sizeof at);
            StoreLe32(&part[80], 88);
            const MsbPartEntry entry(part.data(), part.data() + part.size());
            g_collectSpotManager->AddPlainSpot(&entry, 1, 1000 + i);
        }
        control.Init(false, -1.0f);
    }
    ~Fixture()
    {
        // Undone in the reverse of the order of setup, with the spots going before the parameter
        // table they were made with.
        CCollectSpotManager::Destroy();
        SetCollectBehaviourMaker(nullptr);
        CParamManager::Destroy();
        SetStageCastServices({});
    }

    CBenchHeaps heaps;  // first: built before and torn down after everything else
    CGameCameraControl control;
    std::vector<uint8_t> points;
};

std::unique_ptr<Fixture> s_fixture;

// Microseconds per frame, the party walking right across the stage and
// starting again from the left.
void BM_GameCameraControlUpdate(benchmark::State& state)
{
    // The library may call this function several times to settle its iteration count. The fixture
    // is kept between calls, since building another would append a second set of casts to the
    // lists.
    if (!s_fixture)
        s_fixture = std::make_unique<Fixture>();
    Fixture& fixture = *s_fixture;
    float walked = 0;
    for (auto _ : state) {
        // At 0.05 units a frame the walk passes 40 after about 800 frames and wraps to 0. The
        // control is then initialised again, so the jump back to the left is not scrolled through.
        walked = walked > 40 ? 0 : walked + 0.05f;
        if (walked == 0)
            fixture.control.Init(false, -1.0f);
        for (int32_t i = 0; i < 24; ++i) {
            Cast& member = s_party[i];
            member.c.position[0] = 1.0f + 0.2f * i + walked;
            member.c.leftEnd[0] = member.c.position[0] - 0.5f;
            member.c.rightEnd[0] = member.c.position[0] + 0.5f;
        }
        fixture.control.Update(1.0f / 30);
        benchmark::DoNotOptimize(fixture.control.GetVisibleLeft());
    }
}

BENCHMARK(BM_GameCameraControlUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] { s_fixture.reset(); });
}
