// Opening the booklet's heaviest pages on the sample disc's "Village" layout
// set, the own card filled from a new game of 30 residents.
//
// BM_PamphletProfilePageOpen: page 1 opens its layout and prints the card;
// its culture-shock count walks nine full tables (ids 0..9,999 each) whose
// rows mostly have no order (int32 at 16 below 0), so the 512-capped count
// reads all 90,000 rows.
// BM_PamphletSkillRankPageOpen: page 6 opens its layout, names its ten jobs,
// binds the job list and on its first frame ranks the first job's top three
// (all three residents with points).
// BM_PamphletCultureShockCount: the count alone.
//
// Target: under 5 ms a page open. Optimised build on the development
// machine: page 1 about 0.45 ms (the count nearly all of it, 0.44 ms), page
// 6 about 0.04 ms; the sanitizer build about 13 ms and 0.6 ms.
#include "BenchGameData.h"
#include "BenchMenuManager.h"
#include "drb/DrbWriter.h"
#include "foundation/memory/HeapAlloc.h"
#include "gamedata/records/CultureShockRecord.h"
#include "gamedata/records/VillageCard.h"
#include "gamedata/records/VillageCardAlbum.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "resource/CharacterRow.h"
#include "screens/village/PamphletCatRankPages.h"
#include "screens/village/PamphletStatisticsPages.h"
#include "village/CardSummary.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t kResidents = 30;
constexpr int32_t kFirstCat = 3001;

// The bench manager freeing its layout image as a plain layout manager does.
class CPamphletMenuManager : public CBenchMenuManager
{
public:
    using CBenchMenuManager::CBenchMenuManager;
    bool FreeLayoutFile(uint8_t* data, uint32_t size, uintptr_t handle) override
    {
        return CLayoutManager::FreeLayoutFile(data, size, handle);
    }
};

std::vector<uint8_t> VillageLayout()
{
    std::ifstream in(std::string(LUMITARA_DISC_SOURCE) + "/menu/Drb/Village.drb.txt");
    std::stringstream text;
    text << in.rdbuf();
    std::vector<uint8_t> image;
    std::string error;
    if (!in || !drbtool::WriteFromText(text.str(), &image, &error))
        std::abort();
    return image;
}

struct Fixture
{
    CBenchGameData game;
    CPamphletMenuManager* manager = nullptr;

    Fixture()
    {
        for (int32_t table = 0; table < CCultureShockRecord::kTableCount; ++table) {
            CParamWriter rows;
            for (int32_t id = 0; id < 10000; ++id)
                rows.AddRow(uint32_t(id), CParamRowBuilder(20).S32(16, id % 200 == 0 ? 1 : -1).Bytes());
            game.Attach(CCultureShockRecord::kFirstTableKey + table, rows);
        }
        CParamWriter cats;
        for (int32_t i = 0; i < kResidents; ++i)
            cats.AddRow(uint32_t(kFirstCat + i), CParamRowBuilder(164).U8(19, 1).S8(66, int8_t(i % 10)).Bytes());
        game.Attach(CCharacterRow::kTableKey, cats);
        CGameData& data = game.Boot();
        CVillageCard& card = data.GetVillageCardAlbum().GetOwnCard();
        FillFromGameData(card, true);
        card.Bytes()[CVillageCard::kConsoleIdOffset] = 1;
        // Three ranked residents in every job column, points falling.
        for (int32_t column = 0; column < 10; ++column)
            for (int32_t r = 0; r < 3; ++r) {
                const uint32_t at = 2 * uint32_t(r * 10 + column);
                card.PutS16(CVillageCard::kTopCatOffset + at, int16_t(kFirstCat + (column * 3 + r) % kResidents));
                card.PutS16(CVillageCard::kTopPointsOffset + at, int16_t(3000 - 700 * r));
            }
        CHeap* heap = GetHeap(kHeapGameResource);
        manager = NewInHeap<CPamphletMenuManager>(heap, heap);
        if (manager == nullptr)
            std::abort();
        manager->image = VillageLayout();
        g_menuManager = manager;
        if (manager->RegisterSet("Village", "Village.drb", nullptr) != 1)
            std::abort();
    }
    ~Fixture()
    {
        manager->ReleaseSet("Village", true);
        g_menuManager = nullptr;
        DeleteInHeap(manager);
    }
};

// Page 1's culture-shock count as printed.
const char* CountText(CLayoutDialog* layout)
{
    CLayoutControl* control = DialogFindItem(DialogFindSubDialog(layout, "page_1_Dialog"), "1num_3");
    const char* text =
        control != nullptr && control->GetShape() != nullptr ? control->GetShape()->GetDisplayText() : nullptr;
    return text != nullptr ? text : "";
}

template <typename Page>
Page* OpenPage(int32_t pageNumber)
{
    auto* page = NewInHeap<Page>(kHeapGameResource, nullptr, -1, pageNumber);
    if (page != nullptr)
        page->Open();
    return page;
}

void BM_PamphletProfilePageOpen(benchmark::State& state)
{
    Fixture fixture;
    for (auto _ : state) {
        CPamphletProfilePage* page = OpenPage<CPamphletProfilePage>(0);
        benchmark::DoNotOptimize(page);
        if (page == nullptr || std::strcmp(CountText(page->GetLayout()), "450") != 0) {
            state.SkipWithError("page 1 did not open with its 450 culture shocks");
            DeleteInHeap(page);
            break;
        }
        state.PauseTiming();
        DeleteInHeap(page);
        g_menuManager->PurgeClosedLayouts();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PamphletProfilePageOpen)->Unit(benchmark::kMillisecond);

void BM_PamphletSkillRankPageOpen(benchmark::State& state)
{
    Fixture fixture;
    for (auto _ : state) {
        CPamphletSkillRankPage* page = OpenPage<CPamphletSkillRankPage>(5);
        if (page != nullptr)
            page->Update(1.0f / 30.0f);
        benchmark::DoNotOptimize(page);
        if (page == nullptr || page->GetLayout() == nullptr || page->GetSelection() != 0) {
            state.SkipWithError("page 6 did not open on its first job");
            DeleteInHeap(page);
            break;
        }
        state.PauseTiming();
        DeleteInHeap(page);
        g_menuManager->PurgeClosedLayouts();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PamphletSkillRankPageOpen)->Unit(benchmark::kMillisecond);

void BM_PamphletCultureShockCount(benchmark::State& state)
{
    Fixture fixture;
    for (auto _ : state) {
        const int32_t count = CPamphletProfilePage::CountCultureShockEntries();
        benchmark::DoNotOptimize(count);
        if (count != 9 * 50)
            state.SkipWithError("wrong entry count");
    }
}
BENCHMARK(BM_PamphletCultureShockCount)->Unit(benchmark::kMillisecond);

}  // namespace
