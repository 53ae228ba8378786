// The save-data utility's slot record: parsed as a slot's SLOTINFO.TXT is,
// then written back and parsed again (the same record), and asked whether
// it lists a data file and under which title.
#include "platform/savedata/SaveDataInfo.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    plat::SaveSlotInfo info;
    if (!plat::ParseSaveSlotInfo(std::span<const uint8_t>(data, size), &info))
        return 0;
    const uint8_t digest[20] = {};
    const plat::SaveSlotMatch match = plat::MatchSaveSlotInfo(info, info.size, digest);
    (void)plat::ListedTitle(info, match);
    const std::string text = plat::FormatSaveSlotInfo(info);
    plat::SaveSlotInfo again;
    if (!plat::ParseSaveSlotInfo(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), &again) ||
        again.title != info.title || again.size != info.size || std::memcmp(again.sha1, info.sha1, 20) != 0 ||
        again.hasPrevious != info.hasPrevious || again.previousTitle != info.previousTitle)
        std::abort();
    return 0;
}
