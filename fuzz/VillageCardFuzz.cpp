// A village card as received or read from a save: the card check, every
// getter (the bounded name fields, the companion names and icon names, the
// race counters), the older form's conversion, and the album's add, find and
// remove over the input. The input's first 912 bytes are the card (short
// inputs padded with zeros into an exact-size block), its first 440 the
// older form.
#include "FuzzEnvironment.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "gamedata/GameData.h"
#include "gamedata/records/VillageCardAlbum.h"
#include "param/ParamWriter.h"
#include "platform/kernel/Clock.h"
#include "platform/kernel/Rtc.h"
#include "resource/ParamManager.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

CGameData* g_data = nullptr;
std::vector<uint8_t> g_characters;
CVillageCardAlbum* g_album = nullptr;

// Character rows for the best friends and companions (one imported link of
// each kind), and a first-kind companion's name text slot.
const char kCharacters[] = "size 164\nrow 50\nu8 69 1\nrow 60\nu8 69 3\nrow 100\nrow 1203\n";

void Setup()
{
    fuzzenv::Init();
    plat::UseVirtualClock(1000);
    plat::PinRtcTick(plat::kRtcTickAtUnixEpoch + 1'700'000'000ull * 1000000ull);
    if (!CParamManager::Create())
        std::abort();
    CParamWriter writer;
    std::string error;
    if (!BuildParamFromSource(kCharacters, "fuzz", &writer, &error))
        std::abort();
    g_characters = writer.Build();
    if (!GetParamManager()->AttachTable(GetHeap(kHeapGameResource), 2, g_characters.data(),
                                        uint32_t(g_characters.size())))
        std::abort();
    g_data = CreateGameData();
    if (g_data == nullptr || !g_data->BootInit())
        std::abort();
    g_album = &g_data->GetVillageCardAlbum();
}

volatile int32_t g_sink = 0;

void Touch(const char* text)
{
    if (text != nullptr)
        g_sink = g_sink + static_cast<int32_t>(std::strlen(text));
}

void ReadEverything(const CVillageCard& card)
{
    g_sink = CVillageCard::IsValid(&card) ? 1 : 0;
    char name[CVillageCard::kNameSize];
    card.CopyPlayerName(name);
    Touch(name);
    card.CopyVillageName(name);
    Touch(name);
    Touch(card.GetTrendName());
    const char* first = nullptr;
    const char* second = nullptr;
    card.GetCommentTexts(&first, &second);
    Touch(first);
    Touch(second);
    for (int32_t i = -1; i <= CVillageCard::kCompanionCount; ++i) {
        const int32_t id = card.GetCompanionField(i, 0);
        Touch(card.GetCompanionName(id));
        char icon[CVillageCard::kIconNameSize];
        card.FormatCompanionIcon(icon, id);
        Touch(icon);
        g_sink = g_sink + card.GetCatId(i) + card.GetCatExperience(i);
    }
    for (int32_t a = -1; a <= 5; ++a)
        for (int32_t b = -1; b <= 3; ++b)
            for (int32_t c = 0; c <= 4; ++c)
                for (int32_t d = -1; d <= 5; ++d)
                    g_sink = g_sink + card.GetRaceResult(a, b, c, d);
    for (int32_t g = -1; g <= CVillageCard::kJobSlotCount; ++g) {
        g_sink = g_sink + card.GetSlotResidents(g) + card.GetSlotMasters(g);
        for (int32_t r = -1; r <= CVillageCard::kRankCount; ++r)
            g_sink = g_sink + card.GetTopCatId(g, r) + card.GetTopCatPoints(g, r);
    }
    for (int32_t type = -1; type <= 10; ++type)
        g_sink = g_sink + card.GetFacilityLevel(type) + card.GetFacilitySum(type);
    for (int32_t i = -1; i <= CVillageCard::kExhibitionCount; ++i)
        g_sink = g_sink + (card.HasExhibitionItem(i) ? 1 : 0) + CVillageCard::GetExhibitionItemId(i);
    g_sink = g_sink + card.GetCountedCats() + card.GetExperienceSum() + card.GetLevel9Cats() +
             card.GetExpeditionsCleared() + card.GetProfileStage() + card.GetLookStage() + card.GetGrowthLevel() +
             card.GetCollectionTarget() + card.GetExpeditionTarget() + card.GetBodyType() + card.GetCharacterRowId() +
             card.GetModelVariant() + card.GetMasters() + card.GetCertified() + card.GetCollectedKinds() +
             card.GetCostumeTarget() + card.GetCostumes() + card.GetCultureShocks() + card.GetSmallLevel() +
             card.GetStateFlags() + card.GetExchangeCount() + card.GetLastExchangeDay();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    static const bool ready = (Setup(), true);
    (void)ready;
    CVillageCard card;
    std::memset(card.Bytes().data(), 0, CVillageCard::kSize);
    std::memcpy(card.Bytes().data(), data, std::min<size_t>(size, CVillageCard::kSize));
    ReadEverything(card);

    // The older form from an exact-size block, over a card that keeps what
    // the form does not carry.
    std::unique_ptr<uint8_t[]> old(new uint8_t[CVillageCard::kOldFormSize]());
    std::memcpy(old.get(), data, std::min<size_t>(size, CVillageCard::kOldFormSize));
    CVillageCard converted = card;
    converted.ConvertFromOldForm(old.get());
    ReadEverything(converted);

    // Into the album and out again: the same identity replaces in place.
    CVillageCard* stored = g_album->AddOrReplace(card);
    g_album->AddOrReplace(converted);
    const CVillageCard* found = g_album->FindById(card.IdBytes());
    if (stored != nullptr && found != nullptr)
        ReadEverything(*found);
    g_sink = g_sink + (g_album->FindByDownloadNumber(card.GetDownloadNumber()) != nullptr ? 1 : 0);
    g_album->RemoveAt(size % CVillageCardAlbum::kCardCount);
    g_album->Remove(found);
    if (g_album->FindFree() == nullptr)
        g_album->ClearAll();
    return 0;
}
