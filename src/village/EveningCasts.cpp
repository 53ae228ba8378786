/*
 * Picks the cats who attend an evening party or a spa feast and sets them out as character ids in
 * the scene's places. A draw first empties the stored cast, lists the current village's eligible
 * cats, shuffles them and stores the leading ids in the record. The layout functions then copy
 * that stored cast into the scene array and shift the special characters, while the post functions
 * send the same stored ids to the village services. A draw therefore has to come before the layout
 * and the request that should show it. An id of -1 stands for an empty place throughout.
 */
#include "village/EveningCasts.h"

#include "foundation/util/RandomGenerator.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/records/EveningPartyList.h"
#include "gamedata/records/FeastSpaRecord.h"
#include "resource/CharacterRow.h"
#include "resource/ParamRowView.h"
#include "village/VillageServices.h"

#include <utility>

namespace {

constexpr int32_t kPlayerCat = 0;
constexpr int32_t kResidentState = 3;
constexpr int32_t kPartyHostCat = 1210;
constexpr int32_t kPartyHostPlace = 7;
constexpr int32_t kNoSpaCat = 7480;
constexpr int32_t kSpecialRounds = 5;
constexpr uint32_t kBestWorkersOffset = 10;
constexpr uint32_t kFirstRequestValueOffset = 6;
constexpr uint32_t kSecondRequestValueOffset = 8;
constexpr int32_t kBestWorkerJobs[] = {1, 2, 4, 3, 0, 6, 14, 13, 5, 10};

struct Special
{
    int32_t id;
    int32_t partyPlace;
    int32_t partyCleared;
    int32_t spaPlace;
    int32_t spaCleared;
};
// Party places 8 to 12 and spa places 17 to 21 lie just beyond the places filled from the cast, so
// they are still -1 when a special arrives. The cleared places lie inside the cast's range. An
// added entry must keep both properties and also raise kSpecialRounds.
constexpr Special kSpecials[] = {
    {1230, 8, 1, 17, 16}, {1300, 9, 3, 18, 11}, {100, 10, 2, 19, 14}, {1470, 11, 4, 20, 13}, {1330, 12, 5, 21, 15},
};

const Special* SpecialOf(int32_t id)
{
    for (const Special& special : kSpecials) {
        if (special.id == id)
            return &special;
    }
    return nullptr;
}

CCatRoster* CurrentRoster()
{
    CGameData* data = GetGameData();
    CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    return village != nullptr ? &village->GetRoster() : nullptr;
}

// p = 1 .. n-1: swap p with r mod (p + 1).
void Shuffle(int32_t* ids, int32_t count)
{
    // The partner index runs from 0 to p inclusive, so an id may stay where it is. Swapping keeps
    // the list free of losses and duplicates. A count of 0 or 1 draws no random number.
    for (int32_t p = 1; p < count; ++p) {
        const uint32_t j = RandomNext() % static_cast<uint32_t>(p + 1);
        std::swap(ids[p], ids[j]);
    }
}

// The eligible cats in roster order, skipping skipId.
int32_t ListCandidates(int32_t* ids, int32_t skipId)
{
    // The ids array needs room for kRecordCount entries. Passing -1 as skipId excludes nobody,
    // because IsCastCandidate has already refused negative ids.
    int32_t count = 0;
    const CCatRoster* roster = CurrentRoster();
    if (roster == nullptr)
        return 0;
    const int32_t used = static_cast<int32_t>(roster->GetUsedCount());
    for (int32_t i = 0; i < used && i < CCatRoster::kRecordCount; ++i) {
        const CCatRecord* cat = roster->GetByIndexConst(i);
        if (IsCastCandidate(*cat) && cat->GetId() != skipId)
            ids[count++] = cat->GetId();
    }
    return count;
}

// Moves specials found in places 1 to last to their fixed places. Example for the party: 1230
// stands at place 3 and cat A at place 1. The first swap puts 1230 at 8 and -1 at 3, the second
// puts A at 3 and leaves place 1 empty.
void PlaceSpecials(int32_t (&places)[kEveningScenePlaces], int32_t last, bool spa)
{
    for (int32_t p = 1; p <= last; ++p) {
        // The second swap may bring another special to p, so the same place is looked at again.
        // One round per table entry is enough, as a special that has been moved does not come
        // back.
        for (int32_t round = 0; round < kSpecialRounds; ++round) {
            const Special* special = SpecialOf(places[p]);
            if (special == nullptr)
                break;
            std::swap(places[p], places[spa ? special->spaPlace : special->partyPlace]);
            std::swap(places[p], places[spa ? special->spaCleared : special->partyCleared]);
        }
    }
}

}  // namespace

bool IsCastCandidate(const CCatRecord& cat)
{
    const int32_t id = cat.GetId();
    // Tested before the cast to unsigned, which would turn a negative id into a huge row number.
    if (id < 0)
        return false;
    const CCharacterRow row(static_cast<uint32_t>(id));
    if (!row.IsValid())
        return false;
    // This returns before the tests below, so kind, state and request byte play no part for an
    // imported cat.
    if (row.GetImportedLink() > 0)
        return row.GetImportedCat() != nullptr;
    const int32_t kind = CCatRecord::EffectiveKind(row);
    return (kind == 0 || kind == 1) && cat.GetState() == kResidentState && cat.GetRequestByte() == 0 &&
           id != kPlayerCat;
}

void DrawPartyCast(CEveningPartyList& parties)
{
    for (int32_t i = 0; i < CEveningPartyList::kCastCount; ++i)
        parties.SetCastId(i, -1);
    int32_t ids[CCatRoster::kRecordCount];
    const int32_t count = ListCandidates(ids, -1);
    Shuffle(ids, count);
    for (int32_t i = 0; i < count && i < CEveningPartyList::kCastCount; ++i)
        parties.SetCastId(i, ids[i]);
    // The value does not change; the setter is called for its effect on the cast, so it must
    // follow the writes above.
    if (parties.GetSelection() != 0)
        parties.SetSelection(parties.GetSelection());
}

void DrawSpaCast(CFeastSpaRecord& feasts)
{
    for (int32_t i = 0; i < CFeastSpaRecord::kCastCount; ++i)
        feasts.SetCastId(i, -1);
    int32_t ids[CCatRoster::kRecordCount];
    const int32_t count = ListCandidates(ids, kNoSpaCat);
    Shuffle(ids, count);
    for (int32_t i = 0; i < count && i < CFeastSpaRecord::kCastCount; ++i)
        feasts.SetCastId(i, ids[i]);
}

// Jobs are served in table order and a picked cat is out of the running for later ones. If A has
// 90 points in job 1 and 80 in job 2, and B has 70 in job 2, A is taken for job 1 and B for job 2.
// Unlike DrawSpaCast, this draw does not skip cat 7480.
void DrawSpaBestWorkers(CFeastSpaRecord& feasts)
{
    for (int32_t i = 0; i < CFeastSpaRecord::kCastCount; ++i)
        feasts.SetCastId(i, -1);
    int32_t candidates[CCatRoster::kRecordCount];
    const int32_t count = ListCandidates(candidates, -1);
    const CCatRoster* roster = CurrentRoster();
    constexpr int32_t kPicks = static_cast<int32_t>(std::size(kBestWorkerJobs));
    int32_t picks[kPicks];
    for (int32_t j = 0; j < kPicks; ++j) {
        picks[j] = -1;
        // Starting at 0 with a strict comparison keeps out cats without points and lets the
        // earlier cat win a tie.
        int32_t best = 0;
        for (int32_t c = 0; c < count && roster != nullptr; ++c) {
            const int32_t id = candidates[c];
            bool taken = false;
            for (int32_t k = 0; k < j; ++k)
                taken = taken || picks[k] == id;
            const CCatRecord* cat = roster->FindByIdConst(id);
            const int32_t points = cat != nullptr ? cat->GetJobPoints(kBestWorkerJobs[j]) : 0;
            if (!taken && points > best) {
                best = points;
                picks[j] = id;
            }
        }
    }
    // Unfilled picks are shuffled along with the rest, so a -1 can land anywhere among the first
    // ten cast ids.
    Shuffle(picks, kPicks);
    for (int32_t j = 0; j < kPicks; ++j)
        feasts.SetCastId(j, picks[j]);
}

void LayOutPartyScene(const CEveningPartyList& parties, int32_t (&places)[kEveningScenePlaces])
{
    for (int32_t& place : places)
        place = -1;
    places[0] = 0;
    for (int32_t i = 0; i < 7; ++i)
        places[1 + i] = parties.GetCastId(i);
    // A host already in the cast trades places with whoever stands at 7, so nobody is lost or
    // doubled. Otherwise the host replaces the cat at 7, which is cast id 6.
    int32_t host = -1;
    for (int32_t p = 0; p < kEveningScenePlaces && host < 0; ++p) {
        if (places[p] == kPartyHostCat)
            host = p;
    }
    if (host >= 0)
        std::swap(places[host], places[kPartyHostPlace]);
    else
        places[kPartyHostPlace] = kPartyHostCat;
    // Runs after the host is settled. The swaps for the party touch cleared places 1 to 5 and
    // fixed places 8 to 12, so the host stays at 7.
    PlaceSpecials(places, 7, false);
}

void LayOutSpaScene(CFeastSpaRecord& feasts, const CParamRowView& row, int32_t (&places)[kEveningScenePlaces])
{
    // The draw overwrites the cast stored in feasts, so it must precede the copy below. A request
    // posted before this call carries the earlier cast.
    if (row.U8(kBestWorkersOffset) != 0)
        DrawSpaBestWorkers(feasts);
    for (int32_t& place : places)
        place = -1;
    places[0] = 0;
    for (int32_t i = 0; i < CFeastSpaRecord::kCastCount; ++i)
        places[1 + i] = feasts.GetCastId(i);
    PlaceSpecials(places, CFeastSpaRecord::kCastCount, true);
}

bool PostPartyCastRequest(const CEveningPartyList& parties, const CParamRowView& row)
{
    // Empty entries stay -1 after narrowing to 16 bits, and the full cast count is sent even when
    // some are empty.
    int16_t ids[CEveningPartyList::kCastCount];
    for (int32_t i = 0; i < CEveningPartyList::kCastCount; ++i)
        ids[i] = static_cast<int16_t>(parties.GetCastId(i));
    return GetVillageServices().SubmitCastRequest(ids, CEveningPartyList::kCastCount, row.S16(kFirstRequestValueOffset),
                                                  0);
}

bool PostSpaCastRequest(const CFeastSpaRecord& feasts, const CParamRowView& row)
{
    int16_t ids[CFeastSpaRecord::kCastCount];
    for (int32_t i = 0; i < CFeastSpaRecord::kCastCount; ++i)
        ids[i] = static_cast<int16_t>(feasts.GetCastId(i));
    return GetVillageServices().SubmitCastRequest(ids, CFeastSpaRecord::kCastCount, row.S16(kFirstRequestValueOffset),
                                                  row.S16(kSecondRequestValueOffset));
}

bool AreEveningRequestsDone() { return GetVillageServices().CountCastRequests() == 0; }
