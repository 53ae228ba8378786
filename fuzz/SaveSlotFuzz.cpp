// A save slot on the memory stick as the save-data utility reads it: the
// input is cut (SplitInput) into the slot record (SLOTINFO.TXT), the system
// slot's file (KVXSYS.DAT) and the data file (SAVE.DAT); the automatic load
// and a list load (picking the slot, answering its screens) run over them.
#include "SplitInput.h"
#include "platform/io/FileIo.h"
#include "platform/pad/Pad.h"
#include "platform/savedata/SaveData.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kCapacity = 4096;

std::filesystem::path g_stick;

void Setup()
{
    char pattern[] = "/tmp/lumitara-fuzz-saveslot-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        std::abort();
    g_stick = pattern;
    std::filesystem::create_directories(g_stick / "PSP/SAVEDATA/SAVESLOT00");
    std::filesystem::create_directories(g_stick / "PSP/SAVEDATA/SYSDSLOT00");
    plat::IoMapDevice("ms0:", g_stick.string());
    std::atexit([] { std::filesystem::remove_all(g_stick); });
}

void Put(const char* relative, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(g_stick / relative, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Runs the utility until it quits (pressing circle every other frame).
void RunOut()
{
    for (int frame = 0; frame < 40 && plat::SaveDataGetStatus() != plat::kSaveDataQuit; ++frame) {
        if (frame % 2 == 0)
            plat::PadInjectPress(plat::kPadButtonCircle);
        else
            plat::PadInjectRelease(plat::kPadButtonCircle);
        plat::SaveDataUpdate();
    }
    plat::PadInjectRelease(plat::kPadButtonCircle);
    const plat::SaveDataResult result = plat::SaveDataGetResult();
    if (result.outcome == plat::SaveDataOutcome::Ok && result.bytes > kCapacity)
        std::abort();
    plat::SaveDataAbort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    static const bool ready = (Setup(), true);
    (void)ready;
    const std::vector<std::vector<uint8_t>> parts = SplitInput(data, size, 3);
    Put("PSP/SAVEDATA/SAVESLOT00/SLOTINFO.TXT", parts[0]);
    Put("PSP/SAVEDATA/SYSDSLOT00/KVXSYS.DAT", parts[1]);
    Put("PSP/SAVEDATA/SAVESLOT00/SAVE.DAT", parts[2]);
    std::vector<uint8_t> buffer(kCapacity, 0);
    for (plat::SaveDataMode mode : {plat::SaveDataMode::AutoLoad, plat::SaveDataMode::ListLoad}) {
        plat::SaveDataParams params;
        params.mode = mode;
        params.buffer = buffer.data();
        params.size = kCapacity;
        if (plat::SaveDataInitStart(params) != 0)
            std::abort();
        RunOut();
    }
    return 0;
}
