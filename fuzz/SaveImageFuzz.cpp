// The save image: read into a booted game data (every section's record read
// from its bytes), its village then taken through the day's passes over the
// facilities and holders (the day change, the day end's production, the
// commit of the levels) and the day start's card, visitor and gift passes
// with small facility tables, written back out (every
// record's state read again), and the village image check and each facility
// kind's check over the same bytes. The first byte picks how the rest makes
// the image:
//   0: the rest is the image as stored (any size);
//   1: (3-byte offset, byte) patches over a booted game's own image;
//   2: a 3-byte offset, then bytes copied over that image there.
#include "FuzzEnvironment.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "gamedata/GameData.h"
#include "gamedata/SaveImage.h"
#include "gamedata/VillageData.h"
#include "gamedata/VillageImage.h"
#include "param/ParamWriter.h"
#include "platform/kernel/Clock.h"
#include "platform/kernel/Rtc.h"
#include "resource/ParamManager.h"
#include "village/CultureRules.h"
#include "village/FacilityShop.h"
#include "village/CardSummary.h"
#include "village/FacilityStates.h"
#include "village/ShopOffers.h"
#include "village/VillageVisitors.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

CGameData* g_data = nullptr;
std::vector<uint8_t> g_base;
std::vector<std::vector<uint8_t>> g_tables;

// Facility rows 0..9 (one material each, two for the field), the
// workplaces' production, the materials and products, the field's draws.
const char* const kTables[][2] = {
    {"66", "size 96\nrow 0\nu8 0 1 2 3 4 5 6 6\ns16 16 1602 1603 -1 -1\ns16 24 99 99\nu8 32 5 0\nu8 36 10 0\n"
           "u8 40 5 100 50 50 50 50 50\nrow 1\ns16 16 1604 -1 -1 -1\nu8 36 3\nrow 2\nrow 3\nrow 4\nu8 40 1\n"
           "row 5\nu8 0 1 1 1 1 1 1 1\nu8 47 1\nrow 6\nrow 7\nrow 8\nrow 9\nu8 64 1 4\n"},
    {"82", "size 128\nrow 0\nu16 78 3 4 5\nrow 1\nu16 78 3 4 5\nrow 2\nrow 3\nrow 4\n"},
    {"7", "size 140\nrow 1602\nu8 123 99\nrow 1603\nu8 123 99\nrow 1604\nu8 123 99\nrow 1700\nu8 123 99\n"},
    {"26", "size 60\nrow 1000\ns16 0 1700 1602\nu8 40 10 10\nrow 11005\ns16 0 1700\nu8 40 1\n"},
    // Medals of the money and resident keys, a culture that always spreads,
    // a one-day trade drawing from a trade lottery, a shop offer.
    {"87", "size 16\nrow 0\nu8 4 0 46\nrow 1\nu8 4 1 0\n"},
    {"68", "size 48\nrow 0\nrow 2\nu8 4 200 2\n"},
    {"35", "size 28\nrow 1\nu8 4 0 1\ns16 8 1000\ns16 10 1602\nu8 20 1\n"},
    {"27", "size 60\nrow 1000\ns16 0 1602\nu8 40 10\n"},
    {"74", "size 12\nrow 1\ns32 0 1602 100\nu8 8 5\n"},
};

void AttachTables()
{
    if (!CParamManager::Create())
        std::abort();
    for (const auto& [key, source] : kTables) {
        CParamWriter writer;
        std::string error;
        if (!BuildParamFromSource(source, "fuzz", &writer, &error))
            std::abort();
        g_tables.push_back(writer.Build());
        const std::vector<uint8_t>& table = g_tables.back();
        if (!GetParamManager()->AttachTable(GetHeap(kHeapGameResource), std::atoi(key), table.data(),
                                            uint32_t(table.size())))
            std::abort();
    }
}

// The day's passes the facilities and holders take part in.
void RunDayPasses(CGameData& data)
{
    CVillageData* village = data.GetCurrentVillage();
    if (village == nullptr)
        return;
    village->GetProgress().AddDayTime(CVillageProgress::kDayLengthMs);
    // Made anew for each input: it keeps the day it produced for.
    DestroyFacilityStates();
    if (CFacilityStates* states = CreateFacilityStates())
        states->ApplyDayEndProduction();
    TickFacilityUpgrade();
    data.CommitPendingLevels();
    data.GetBarterOffer().ResetForDay();
    for (int32_t type = 0; type < CVillageCore::kFacilityTypeCount; ++type)
        village->GetFacility(type)->ClearToday();
    village->GetFacilityShopRecord().TickCountdowns(&FacilityLevelOfType);
    SpreadCultures(village->GetCultureRecord());
    DrawDailyOffers();
    village->GetTradeRecord().DayUpdate(GameTradeDraws());
    CMedalRecord& medals = data.GetMedalRecord();
    for (auto check : {CheckMedalResidents, CheckMedalExperience, CheckMedalNativeLevels, CheckMedalCultureShocks,
                       CheckMedalQuestLine, CheckMedalVillageQuests, CheckMedalNotedItems, CheckMedalFacilityUse,
                       CheckMedalFacilitiesBuilt, CheckMedalFacilitiesMaxed, CheckMedalMoney, CheckMedalDecorations,
                       CheckMedalSpecialLevel})
        check(medals);
    village->UpdateHoldersForDay();
    village->RollFacilityOpening();
    // The day start's card and visitor passes over the album, the visitor
    // record, the card set and the gift record as read.
    ChooseVisitorsForDay(data.GetVisitorSlots());
    RefreshVisitorCards(data.GetVisitorSlots());
    village->GetRoster().BeginDay();
    RefreshVillageCardsForDay(true, false);
    FillFromGameData(data.GetVillageCardAlbum().GetOwnCard(), false);
    for (int32_t id = 8099; id <= 8103; ++id) {
        data.GetVisitorSlots().TopicTalkFor(id);
        data.GetVisitorSlots().GiftTalkFor(id);
    }
}

void Setup()
{
    fuzzenv::Init();
    plat::UseVirtualClock(1000);
    plat::PinRtcTick(plat::kRtcTickAtUnixEpoch + 1'700'000'000ull * 1000000ull);
    AttachTables();
    InstallVisitorTalkRules();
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
        RunDayPasses(*g_data);
        std::vector<uint8_t> again(SaveImageSize());
        SaveImageWrite(g_data, again);
    }
    VillageImageCheck(source);
    constexpr uint32_t kCore = 9632;
    const uint32_t facilities[CVillageCore::kFacilityTypeCount] = {CVillageCore::kFacility0Offset,
                                                                   CVillageCore::kFacilities6Offset,
                                                                   CVillageCore::kFacilities2Offset,
                                                                   CVillageCore::kFacilities6Offset + 4 * 1080,
                                                                   CVillageCore::kFacilities6Offset + 2 * 1080,
                                                                   CVillageCore::kFacility5Offset,
                                                                   CVillageCore::kFacilities6Offset + 1080,
                                                                   CVillageCore::kFacilities2Offset + 1080,
                                                                   CVillageCore::kFacilities6Offset + 5 * 1080,
                                                                   CVillageCore::kFacilities6Offset + 3 * 1080};
    for (int32_t type = 0; type < CVillageCore::kFacilityTypeCount; ++type) {
        const uint32_t at = kCore + facilities[type];
        if (source.size() >= at + CFacilityRecord::kSaveSize)
            CFacilityKind::Validate(type, CFacilityRecord::SaveSource(source.data() + at, CFacilityRecord::kSaveSize));
    }
    return 0;
}
