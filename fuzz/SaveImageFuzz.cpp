// The save image: read into a booted game data (every section's record read
// from its bytes), written back out (every record's state read again), and
// the village image check over the same bytes. The first byte picks how the
// rest makes the image:
//   0: the rest is the image as stored (any size);
//   1: (3-byte offset, byte) patches over a booted game's own image;
//   2: a 3-byte offset, then bytes copied over that image there.
#include "FuzzEnvironment.h"
#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "gamedata/SaveImage.h"
#include "gamedata/VillageImage.h"
#include "platform/kernel/Clock.h"
#include "platform/kernel/Rtc.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

CGameData* g_data = nullptr;
std::vector<uint8_t> g_base;

void Setup()
{
    fuzzenv::Init();
    plat::UseVirtualClock(1000);
    plat::PinRtcTick(plat::kRtcTickAtUnixEpoch + 1'700'000'000ull * 1000000ull);
    g_data = NewInHeap<CGameData>(kHeapGameResource);
    if (g_data == nullptr || !g_data->BootInit())
        std::abort();
    g_base.assign(SaveImageSize(), 0);
    if (!SaveImageWrite(g_data, g_base))
        std::abort();
}

uint32_t Offset3(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 400000)
        return 0;
    static const bool ready = (Setup(), true);
    (void)ready;
    const uint8_t* rest = data + 1;
    const size_t restSize = size - 1;
    std::vector<uint8_t> image;
    if (data[0] == 0) {
        image.assign(rest, rest + restSize);
    } else if (data[0] == 1) {
        image = g_base;
        for (size_t i = 0; i + 4 <= restSize; i += 4)
            image[Offset3(rest + i) % image.size()] = rest[i + 3];
    } else if (data[0] == 2 && restSize >= 3) {
        image = g_base;
        const size_t at = Offset3(rest) % image.size();
        const size_t count = std::min(restSize - 3, image.size() - at);
        std::memcpy(image.data() + at, rest + 3, count);
    } else {
        return 0;
    }
    // An exact-size block, so a read past the image's end is seen.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[image.size()]);
    if (!image.empty())
        std::memcpy(exact.get(), image.data(), image.size());
    const std::span<const uint8_t> source(exact.get(), image.size());

    if (SaveImageRead(g_data, source) == kSaveImageApplied) {
        std::vector<uint8_t> again(SaveImageSize());
        SaveImageWrite(g_data, again);
    }
    VillageImageCheck(source);
    return 0;
}
