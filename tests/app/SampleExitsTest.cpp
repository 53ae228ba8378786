#include "app/GameApp.h"
#include "field/FieldSpots.h"
#include "foundation/memory/FileBuffer.h"
#include "foundation/memory/HeapManager.h"
#include "fs/FileSync.h"
#include "platform/display/Display.h"
#include "platform/kernel/Clock.h"
#include "platform/umd/Umd.h"
#include "world/MsbMap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr int32_t kExitType = 1;
constexpr int32_t kFirstMapNumber = 100;

int32_t S32At(const uint8_t* data, uint32_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, data + offset, sizeof value);
    return value;
}

// Every map of the sample disc (its sources under data/disc/MapStudio) read
// from the disc the build lays out: each way out of a map names a map on the
// disc and an entry point that map holds, so no walk ends at a start place
// the player did not come from.
TEST(SampleExitsTest, EveryExitOfTheSampleDiscLeadsToAnEntryPointOfItsMap)
{
    plat::UseVirtualClock(1000000);
    plat::DisplayReset();
    plat::DisplaySetHeadless(true);
    ASSERT_TRUE(plat::UmdMountDisc(LUMITARA_SAMPLE_DISC));
    GameAppInitialize(g_gameApp);
    for (int32_t frame = 0; frame < 10; ++frame)
        GameAppUpdate(g_gameApp);

    int32_t exits = 0;
    const std::filesystem::path sources =
        std::filesystem::path(LUMITARA_TEST_DATA_DIR) / ".." / "data" / "disc" / "MapStudio";
    for (const auto& source : std::filesystem::directory_iterator(sources)) {
        const std::string name = source.path().filename().string();
        const std::string stem = name.substr(0, name.find('.'));
        const std::string path = "game:/MapStudio/" + stem + ".msb";
        CFileBuffer file(GetHeap(kHeapTemporary));
        ASSERT_GT(LoadFileSync(file, path.c_str(), false), 0) << path;
        CMsbMap map;
        ASSERT_TRUE(map.Attach(static_cast<const uint8_t*>(file.GetData()), file.GetSize())) << path;
        for (int32_t i = 0; i < map.GetPointCount(kExitType); ++i) {
            const MsbPointEntry point = map.GetPointOfType(kExitType, i);
            // Cast placements share the type; only a map number makes an exit.
            if (point.GetTypeData() == nullptr || point.GetTypeDataBytes() < 16 ||
                S32At(point.GetTypeData(), 0) < kFirstMapNumber)
                continue;
            const int32_t target = S32At(point.GetTypeData(), 0);
            const int32_t entry = S32At(point.GetTypeData(), 4);
            EXPECT_EQ(ExitTargetOnDisc(target, entry), ExitTarget::kFound)
                << stem << " exit " << i << " to map " << target << " entry " << entry;
            ++exits;
        }
    }
    EXPECT_GE(exits, 5);
    GameAppFinalize(g_gameApp);
    plat::UmdReset();
    plat::UseRealClock();
}

}  // namespace
