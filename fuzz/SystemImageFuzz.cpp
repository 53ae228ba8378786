// The system image and the village image: the input read as a system image
// into a booted game data (every section's older form read at its offset),
// the game then written out as a save image and its village image checked;
// then the same input read as a village image into block 0 and the game
// written again. Each reader checks its own header, so an input exercises
// one of them past it.
#include "FuzzEnvironment.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "gamedata/GameData.h"
#include "gamedata/SaveImage.h"
#include "gamedata/SystemImage.h"
#include "gamedata/VillageImage.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

CGameData* g_data = nullptr;

void Setup()
{
    fuzzenv::Init();
    g_data = NewInHeap<CGameData>(kHeapGameResource);
    if (g_data == nullptr || !g_data->BootInit())
        std::abort();
}

void WriteOut()
{
    std::vector<uint8_t> save(SaveImageSize());
    SaveImageWrite(g_data, save);
    std::vector<uint8_t> village(VillageImageSize());
    if (g_data->WriteOwnVillageImage(village))
        VillageImageCheck(village);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 400000)
        return 0;
    static const bool ready = (Setup(), true);
    (void)ready;
    // An exact-size block, so a read past the input's end is seen.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[size + 1]);
    if (size != 0)
        std::memcpy(exact.get(), data, size);
    const std::span<const uint8_t> source(exact.get(), size);
    if (SystemImageRead(g_data, source, false))
        WriteOut();
    if (size >= VillageImageSize() && g_data->ReadVillageImage(source.first(VillageImageSize()), 0))
        WriteOut();
    return 0;
}
