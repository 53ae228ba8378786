/*
 * Decides which cats have a gift ready and turns a ready gift into an item drawn by lottery.
 * ChooseGiftCats flags cats in the roster and notes their ids in the gift record, with separate
 * lists for single and multiplayer; RearmGiftCats sets the flags again from those ids. GiveGift
 * requires the flag, then clears it, removes the id and stamps the day, which the next choice
 * checks against the day gap. Guest cats are flagged by a chance of their own and not noted in the
 * record.
 */
#include "village/CatGifts.h"

#include "foundation/util/RandomGenerator.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/records/CatGiftRecord.h"
#include "resource/CharacterRow.h"
#include "resource/ParamRowHelpers.h"
#include "village/Lottery.h"
#include "village/rules/SharedRules.h"
#include "village/rules/StatFormulas.h"

#include <algorithm>

namespace {

constexpr int32_t kGuestChanceRow = 40;
constexpr int32_t kGiftTableKind = 5;
constexpr int32_t kMultiplayerTable = 500;
constexpr int32_t kRetryItem = 4900;
constexpr uint32_t kRowGiftTableOffset = 140;

// A negative id gets an empty row, since the cast would turn -1 into row id 4294967295.
CCharacterRow RowOf(int32_t id) { return id >= 0 ? CCharacterRow(static_cast<uint32_t>(id)) : CCharacterRow(); }

// The exchange count of the card in guest slot link - 1; 0 without one.
int32_t GuestExchangeCount(int32_t link)
{
    // Links count from 1 and slots from 0, so link 1 reads slot 0.
    const CGameData* data = GetGameData();
    const CVillageCard* card = data != nullptr ? data->GetVisitorSlots().SlotAt(link - 1) : nullptr;
    return card != nullptr && card->IsUsed() ? card->GetExchangeCount() : 0;
}

void ChooseGuestCats(CCatRoster& roster)
{
    // The card in slot 0 decides for the whole step: if it is unused, no guest cat is flagged,
    // whatever link it has.
    const CGameData* data = GetGameData();
    const CVillageCard* first = data != nullptr ? data->GetVisitorSlots().SlotAt(0) : nullptr;
    if (first == nullptr || !first->IsUsed())
        return;
    for (uint32_t i = 0; i < roster.GetUsedCount(); ++i) {
        CCatRecord* cat = roster.GetByIndex(static_cast<int32_t>(i));
        if (cat == nullptr || cat->GetId() < 0)
            continue;
        const int32_t link = RowOf(cat->GetId()).GetGuestLink();
        if (link < 1 || link > 3)
            continue;
        const int32_t tier = LevelTier(GuestExchangeCount(link));
        // The chance rises or falls by tier through consecutive rule rows: tier 2 reads row 42.
        const CParamRowView rule = LookUpParamRow(kGameRuleKey, static_cast<uint32_t>(kGuestChanceRow + tier));
        if (!rule.IsValid())
            return;
        // The roll is 0..99, so a rule value of 30 succeeds on 0..29, exactly 30 of 100 results; 0
        // never succeeds.
        if (static_cast<int32_t>(RandomNext() % 100) < rule.S32(0))
            cat->SetGiftReady();
    }
}

}  // namespace

void ChooseGiftCats(CCatGiftRecord& record, bool multiplayer)
{
    // Clearing comes before the early return, so no earlier choice survives when there is no
    // roster or village.
    record.ClearChosen(multiplayer);
    int32_t* candidates = record.Candidates();
    std::fill(candidates, candidates + CCatGiftRecord::kCandidateCount, -1);
    CCatRoster* roster = CurrentCatRoster();
    CVillageData* village = GameDataVillage();
    if (roster == nullptr || village == nullptr)
        return;
    // The lists have ten places: larger counts are taken as ten.
    const int32_t n =
        std::min<int32_t>(record.GetTuning(multiplayer ? CCatGiftRecord::kMultiCount : CCatGiftRecord::kSingleCount),
                          CCatGiftRecord::kListSize);
    const int32_t chance = record.GetTuning(multiplayer ? CCatGiftRecord::kMultiChance : CCatGiftRecord::kSingleChance);
    const int16_t today = static_cast<int16_t>(village->GetProgress().GetDayCounter());
    int32_t c = 0;
    for (uint32_t i = 0; i < roster->GetUsedCount(); ++i) {
        const CCatRecord* cat = roster->GetByIndexConst(static_cast<int32_t>(i));
        if (cat == nullptr || cat->GetId() <= 0)
            continue;
        const int32_t kind = CCatRecord::EffectiveKind(RowOf(cat->GetId()));
        if (kind != 0 && kind != 1)
            continue;
        if (!cat->IsOrdinaryKind() || cat->GetCurrentTalkId() >= 1)
            continue;
        if (cat->GetExperience() < record.GetTuning(CCatGiftRecord::kMinExperience))
            continue;
        const int16_t last = static_cast<int16_t>(cat->GetLastGiftDay());
        // The difference is cut to 16 bits so that it survives a wrap of the day: day 32769 is
        // held as -32767, and less a last day of 32760 that still gives 9. A last day of -1 skips
        // the gap test.
        if (last != -1 && static_cast<int16_t>(today - last) < record.GetTuning(CCatGiftRecord::kDayGap))
            continue;
        if (static_cast<int32_t>(RandomNext() % 100) <= chance && c < CCatGiftRecord::kCandidateCount)
            candidates[c++] = cat->GetId();
    }
    // More candidates than places: n different indexes are drawn, repeats being drawn again. The
    // loop ends because k < n < c always leaves an index unpicked. picked holds positions in
    // candidates, not cat ids.
    if (n < c) {
        int32_t picked[CCatGiftRecord::kListSize];
        for (int32_t k = 0; k < n; ++k) {
            int32_t at = 0;
            bool fresh = false;
            while (!fresh) {
                at = static_cast<int32_t>(RandomNext() % static_cast<uint32_t>(c));
                fresh = std::find(picked, picked + k, at) == picked + k;
            }
            picked[k] = at;
            CCatRecord* cat = roster->FindById(candidates[at]);
            if (cat == nullptr)
                return;
            cat->SetGiftReady();
            record.SetChosen(multiplayer, k, cat->GetId());
        }
    } else {
        // Here c is at most n, and n at most ten, so j stays within the chosen list.
        for (int32_t j = 0; j < c; ++j) {
            if (CCatRecord* cat = roster->FindById(candidates[j])) {
                cat->SetGiftReady();
                record.SetChosen(multiplayer, j, cat->GetId());
            }
        }
    }
    ChooseGuestCats(*roster);
}

void RearmGiftCats(CCatGiftRecord& record, bool multiplayer)
{
    CCatRoster* roster = CurrentCatRoster();
    if (roster == nullptr)
        return;
    // Places holding -1 are skipped, among them those GiveGift emptied, so a cat that has given
    // its gift is not flagged again.
    for (int32_t i = 0; i < CCatGiftRecord::kListSize; ++i) {
        const int32_t id = record.GetChosen(multiplayer, i);
        CCatRecord* cat = id >= 0 ? roster->FindById(id) : nullptr;
        if (cat != nullptr)
            cat->SetGiftReady();
    }
}

void GiveGift(CCatGiftRecord& record, int32_t catId, bool multiplayer)
{
    CCatRoster* roster = CurrentCatRoster();
    CCatRecord* cat = roster != nullptr ? roster->FindById(catId) : nullptr;
    const CCharacterRow row = RowOf(catId);
    CGameData* data = GetGameData();
    CVillageData* village = GameDataVillage();
    if (cat == nullptr || !cat->IsGiftReady() || !row.IsValid() || data == nullptr || village == nullptr)
        return;
    const int32_t ownTable = row.GetRow().S32(kRowGiftTableOffset);
    // A guest link outranks both other choices: its table follows from the exchange tier, even in
    // multiplayer.
    int32_t table = multiplayer ? kMultiplayerTable : ownTable;
    const int32_t link = row.GetGuestLink();
    if (link > 0)
        table = QuestMarkId(LevelTier(GuestExchangeCount(link)));
    const CLotteryTable lottery(kGiftTableKind, table);
    // Leaving here keeps the flag and the list entry, so the cat still has its gift ready.
    if (!lottery.HasRow())
        return;
    int32_t item = DrawWeightedLottery(lottery, false);
    // In multiplayer, item 4900 is not handed out but leads to one draw from the table in the
    // cat's own row, and that result stands.
    if (multiplayer && item == kRetryItem) {
        const CLotteryTable own(kGiftTableKind, ownTable);
        if (!own.HasRow())
            return;
        item = DrawWeightedLottery(own, false);
    }
    // The storage result is only recorded; the list, counter, flag and day below are updated
    // either way.
    record.SetLastGiftStored(ItemStorageAdd(data->GetItemStorage(), CItemId(item), 1, kItemPoolBox, true));
    for (int32_t i = 0; i < CCatGiftRecord::kListSize; ++i)
        if (record.GetChosen(multiplayer, i) == catId)
            record.SetChosen(multiplayer, i, -1);
    // The counter stops at kMaxCounter instead of running past it.
    if (record.GetCounter() < CCatGiftRecord::kMaxCounter)
        record.SetCounter(record.GetCounter() + 1);
    cat->ClearGiftReady();
    cat->SetLastGiftDay(village->GetProgress().GetDayCounter());
}
