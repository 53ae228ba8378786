/*
 * Picks the day's visitors from the card album, keeps a history of their identities and decides
 * what they talk about. On a new day ChooseVisitors ages the history and writes album indices and
 * identities, RefreshVisitorCards turns those identities into card copies, and ResetUsedTopics
 * frees the topics. Talks run later through the rules table given to the record, and the visitors
 * share one list of used topics. Draws made here advance the field generator, so adding, dropping
 * or reordering one shifts the numbers drawn after it.
 */
#include "village/VillageVisitors.h"

#include "foundation/util/RandomGenerator.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/records/TripleSlotRecord.h"
#include "resource/CharacterRow.h"
#include "save/DayNumber.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetSession.h"
#include "village/CardSummary.h"
#include "village/CatGifts.h"
#include "village/rules/SharedRules.h"
#include "village/rules/StatFormulas.h"

#include <cstring>

namespace {

constexpr int32_t kTopicKinds = 14;
constexpr int32_t kComparisonCount = 14;
constexpr int32_t kRecentRows = 5;
constexpr int32_t kCardCount = 100;
constexpr uint8_t kFreeTopic = 0xff;

uint32_t FieldNext() { return GetRandomGenerator(kRandomField).Next(); }

const CVillageCard* OwnCard()
{
    const CGameData* data = GetGameData();
    return data != nullptr ? &data->GetVillageCardAlbum().GetOwnCard() : nullptr;
}

// Below / above / equal, as kinds 8, 9 and 13 answer.
int32_t CompareCounts(int32_t visitor, int32_t own, int32_t below, int32_t above)
{
    // The smaller count must be at least 1, so a side with nothing is not compared: visitor 2
    // against own 5 answers below, 5 against 2 above, but 0 against 5 gives -1.
    if (visitor < own && visitor >= 1)
        return below;
    if (visitor > own && own >= 1)
        return above;
    return -1;
}

// The card fields of the fourteen comparisons, in their order.
int32_t ComparedValue(int32_t i, const CVillageCard& card)
{
    switch (i) {
    case 0:
        return card.GetProfileStage();
    case 1:
        return card.GetLookStage();
    case 2:
        return card.GetGrowthLevel();
    case 3:
        return card.GetSmallLevel();
    default: {
        // Comparisons 4..13 each read one facility type, and the position also fixes the talk id:
        // comparison 5 reads type 4 and talks with 64100. The index must already be in 0..13,
        // which EvaluateVisitorComparison checks.
        static constexpr int32_t kTypes[10] = {0, 4, 2, 1, 3, 5, 9, 7, 6, 8};
        return card.GetFacilityLevel(kTypes[i - 4]);
    }
    }
}

int32_t TopicTalk(uint8_t usedTopics[CTripleSlotRecord::kSlotCount], const CVillageCard& card, int32_t slot)
{
    return ChooseVisitorTopic(usedTopics, card, slot);
}

const CTripleSlotRecord::TalkRules g_rules = {&TopicTalk, &GetVisitorGiftTalk};

}  // namespace

void InstallVisitorTalkRules() { CTripleSlotRecord::SetTalkRules(&g_rules); }

void ResetUsedTopics(CTripleSlotRecord& record)
{
    std::memset(record.UsedTopics(), kFreeTopic, CTripleSlotRecord::kSlotCount);
}

void ChooseVisitorsForDay(CTripleSlotRecord& record)
{
    if (IsSharedPlayActive())
        return;
    // The order matters: the refresh reads the album indices and history row 0 that the choice has
    // just written.
    ChooseVisitors(record);
    RefreshVisitorCards(record);
    ResetUsedTopics(record);
}

bool IsRecentVisitor(const CTripleSlotRecord& record, const uint8_t* identity)
{
    // Row 0 is left out because it belongs to the day being chosen; ChooseVisitors has already
    // moved yesterday to row 1 when it asks.
    for (int32_t r = 1; r < kRecentRows; ++r)
        for (int32_t k = 0; k < CTripleSlotRecord::kSlotCount; ++k)
            if (std::memcmp(record.HistoryEntry(r, k), identity, 24) == 0)
                return true;
    return false;
}

int32_t PickVisitorCard(int32_t otherCount, int32_t recentCount, int32_t& which)
{
    // Each other card covers 100 numbers and each recent card 10. With 3 others and 2 recent the
    // span is 320: a draw of 250 gives other card 2, while 315 passes the others with 15 left and
    // gives recent card 1.
    const uint32_t span = 100u * static_cast<uint32_t>(otherCount) + 10u * static_cast<uint32_t>(recentCount);
    // Both lists empty make the span 0, which must be caught before the modulo below; which is
    // then left unchanged.
    if (otherCount < 0 || recentCount < 0 || span == 0)
        return -1;
    uint32_t r = FieldNext() % span;
    for (int32_t i = 0; i < otherCount; ++i) {
        if (r < 100) {
            which = 0;
            return i;
        }
        r -= 100;
    }
    for (int32_t i = 0; i < recentCount; ++i) {
        if (r < 10) {
            which = 1;
            return i;
        }
        r -= 10;
    }
    return -1;
}

void ChooseVisitors(CTripleSlotRecord& record)
{
    const CGameData* data = GetGameData();
    for (int32_t k = 0; k < CTripleSlotRecord::kSlotCount; ++k)
        record.SetAlbumIndex(k, -1);
    // Row 0 still holds yesterday's visitors here, so they must be counted before the shift below
    // overwrites it.
    int32_t yesterday = 0;
    for (int32_t k = 0; k < CTripleSlotRecord::kSlotCount; ++k)
        yesterday += CTripleSlotRecord::IsHistoryEntryEmpty(record.HistoryEntry(0, k)) ? 0 : 1;
    int32_t n = ChooseOfFour(yesterday);
    // Copying starts at the oldest row, so each row is moved on before its newer neighbour
    // replaces it; the last row drops out.
    for (int32_t r = CTripleSlotRecord::kHistoryRows - 1; r > 0; --r)
        std::memcpy(record.HistoryEntry(r, 0), record.HistoryEntry(r - 1, 0),
                    CTripleSlotRecord::kEntrySize * CTripleSlotRecord::kSlotCount);
    std::memset(record.HistoryEntry(0, 0), 0, CTripleSlotRecord::kEntrySize * CTripleSlotRecord::kSlotCount);
    // The history has been aged and the slots emptied by now, so a day without game data counts as
    // a day without visitors.
    if (data == nullptr)
        return;
    const CVillageCardAlbum& album = data->GetVillageCardAlbum();
    int32_t lists[2][kCardCount];
    int32_t sizes[2] = {};
    for (int32_t i = 0; i < kCardCount; ++i) {
        const CVillageCard* card = album.CardAt(i);
        if (!card->IsUsed() || card->GetCreationTick() == 0 || card->GetModelVariant() < 0)
            continue;
        // The shift has to be done already, or yesterday's visitors would still sit in row 0 and
        // pass as not recent.
        const int32_t list = IsRecentVisitor(record, card->IdBytes()) ? 1 : 0;
        lists[list][sizes[list]++] = i;
    }
    const int32_t total = sizes[0] + sizes[1];
    if (total <= 0 || n <= 0)
        return;
    // A card can be picked once only, so the number of visitors cannot exceed the cards that
    // qualify.
    n = n < total ? n : total;
    int32_t chosen = 0;
    for (int32_t pick = 0; pick < n; ++pick) {
        // Each list's own size: the counts chosen so far may drift from it.
        int32_t which = 0;
        const int32_t at = PickVisitorCard(sizes[0], sizes[1], which);
        if (at < 0)
            continue;
        const int32_t index = lists[which][at];
        // Closing the gap keeps the picked card from being drawn again and the list dense for the
        // next draw; for the last entry the move is of 0 bytes.
        std::memmove(&lists[which][at], &lists[which][at + 1],
                     sizeof(int32_t) * static_cast<size_t>(sizes[which] - at - 1));
        --sizes[which];
        const CVillageCard* card = album.CardAt(index);
        if (card == nullptr)
            continue;
        // chosen advances only with a stored card, so the visitors fill the slots from 0 without
        // gaps.
        record.SetAlbumIndex(chosen, index);
        std::memcpy(record.HistoryEntry(0, chosen), card->IdBytes(), CTripleSlotRecord::kEntrySize);
        ++chosen;
    }
}

void RefreshVisitorCards(CTripleSlotRecord& record)
{
    const CGameData* data = GetGameData();
    for (int32_t k = 0; k < CTripleSlotRecord::kSlotCount; ++k) {
        if (record.GetAlbumIndex(k) < 0)
            continue;
        // The lookup goes by identity, not by the stored index, so it still finds a card that has
        // moved within the album. The index serves here only to tell whether the slot is taken.
        const CVillageCard* card =
            data != nullptr ? data->GetVillageCardAlbum().FindById(record.HistoryEntry(0, k)) : nullptr;
        if (card == nullptr || !card->IsUsed()) {
            record.SetAlbumIndex(k, -1);
            continue;
        }
        // Such a card keeps its slot, and the card copy and owner row stay as they were.
        if (card->GetModelVariant() < 0)
            continue;
        record.CardCopy(k).CopyFrom(card);
        const int32_t rowId = card->GetCharacterRowId();
        // A card without a row id gets an empty view, so the owner row of an earlier visitor does
        // not linger.
        record.SetOwnerRow(k, rowId >= 0 ? CCharacterRow(static_cast<uint32_t>(rowId)).GetRow() : CParamRowView{});
    }
}

int32_t CountExhibitionItems(const CVillageCard& card)
{
    int32_t count = 0;
    for (int32_t i = 0; i < CVillageCard::kExhibitionCount; ++i)
        count += card.HasExhibitionItem(i) ? 1 : 0;
    return count;
}

int32_t EvaluateVisitorComparison(int32_t i, const CVillageCard& card)
{
    const CVillageCard* own = OwnCard();
    if (i < 0 || i >= kComparisonCount || own == nullptr)
        return -1;
    // Only a strictly lower value talks, so equal cards give -1. Comparison 2 talks with 64070.
    return ComparedValue(i, card) < ComparedValue(i, *own) ? 64050 + 10 * i : -1;
}

int32_t EvaluateVisitorTopic(int32_t kind, const CVillageCard& card)
{
    const CVillageCard* own = OwnCard();
    if (own == nullptr)
        return -1;
    switch (kind) {
    case 0: {
        const int32_t days = GetTodayDayNumber().Get() - card.GetLastExchangeDay();
        // The tests run from the shortest gap up: 3 days give 60030, 5 give 60020, 6 to 19 give
        // 60000, and 20 or more 60010.
        return days < 4 ? 60030 : days < 6 ? 60020 : days < 20 ? 60000 : 60010;
    }
    case 1: {
        const CVillageData* village = GameDataVillage();
        // This topic needs the card in the current village's card set; being in the album is not
        // enough.
        if (village == nullptr || !village->GetCardSet().Contains(card))
            return -1;
        return 61000 + 10 * LevelTier(card.GetExchangeCount());
    }
    // Kinds 0, 2 and 3 pass whenever an own card exists, so ChooseVisitorTopic then fails only
    // once all three are used.
    case 2:
        return 63000;
    case 3:
        return 63010;
    case 4:
        // The upper bound is tested first: 1000000 gives 63030, 999999 and 500000 give 63020, and
        // 499999 gives nothing.
        return card.GetExperienceSum() > 999999 ? 63030 : card.GetExperienceSum() >= 500000 ? 63020 : -1;
    case 5:
        return card.GetLevel9Cats() >= 30 ? 63040 : -1;
    case 6:
        return card.GetCatExperience(0) >= 1 ? 63050 : -1;
    case 7:
        return CountExhibitionItems(card) == CVillageCard::kExhibitionCount ? 63060 : -1;
    case 8:
        return CompareCounts(card.GetExpeditionsCleared(), own->GetExpeditionsCleared(), 64000, 64010);
    case 9:
        return CompareCounts(card.GetCostumes(), own->GetCostumes(), 64020, 64030);
    case 10:
        // Unlike kinds 8, 9 and 13 this has no lower bound, so a visitor's count of 0 also talks.
        return card.GetCountedCats() < own->GetCountedCats() ? 64040 : -1;
    // Tries the comparisons in random order without repeats until one talks. Each failed try costs
    // another draw, so the number of draws depends on the cards.
    case 11: {
        int32_t list[kComparisonCount];
        for (int32_t i = 0; i < kComparisonCount; ++i)
            list[i] = i;
        for (int32_t size = kComparisonCount; size > 0; --size) {
            const int32_t at = static_cast<int32_t>(FieldNext() % static_cast<uint32_t>(size));
            const int32_t talk = EvaluateVisitorComparison(list[at], card);
            std::memmove(&list[at], &list[at + 1], sizeof(int32_t) * static_cast<size_t>(size - at - 1));
            if (talk >= 0)
                return talk;
        }
        return -1;
    }
    case 12: {
        const int32_t visitor = CountExhibitionItems(card);
        return visitor < CountExhibitionItems(*own) && visitor > 0 ? 64190 : -1;
    }
    case 13:
        return CompareCounts(card.GetMasters(), own->GetMasters(), 64200, 64210);
    default:
        return -1;
    }
}

int32_t ChooseVisitorTopic(uint8_t usedTopics[CTripleSlotRecord::kSlotCount], const CVillageCard& card, int32_t)
{
    bool used[kTopicKinds] = {};
    // Entries fill from the front, so the first free one ends the scan. The range test keeps a
    // stray value from indexing past used.
    for (int32_t k = 0; k < CTripleSlotRecord::kSlotCount && usedTopics[k] != kFreeTopic; ++k)
        if (usedTopics[k] < kTopicKinds)
            used[usedTopics[k]] = true;
    int32_t list[kTopicKinds];
    int32_t size = 0;
    for (int32_t kind = 0; kind < kTopicKinds; ++kind)
        if (!used[kind])
            list[size++] = kind;
    while (size > 0) {
        const int32_t at = static_cast<int32_t>(FieldNext() % static_cast<uint32_t>(size));
        const int32_t kind = list[at];
        std::memmove(&list[at], &list[at + 1], sizeof(int32_t) * static_cast<size_t>(size - at - 1));
        --size;
        const int32_t talk = EvaluateVisitorTopic(kind, card);
        // A kind that fails is dropped for this call only; it is not recorded, so a later talk may
        // try it again.
        if (talk < 0)
            continue;
        // The kind goes into the first free entry, whichever visitor speaks, so another visitor
        // will not repeat it. With no entry free the talk is still returned, but unrecorded.
        for (int32_t k = 0; k < CTripleSlotRecord::kSlotCount; ++k) {
            if (usedTopics[k] == kFreeTopic) {
                usedTopics[k] = static_cast<uint8_t>(kind);
                break;
            }
        }
        return talk;
    }
    return -1;
}

int32_t GetVisitorGiftTalk(const CVillageCard& card, int32_t slot)
{
    const CCatRoster* roster = CurrentCatRoster();
    // Visitors are found in the roster by consecutive ids, so slot 2 is character 8102.
    const CCatRecord* visitor =
        roster != nullptr ? roster->FindByIdConst(CTripleSlotRecord::kFirstVisitorId + slot) : nullptr;
    if (visitor == nullptr || !visitor->IsGiftReady() || !card.IsUsed())
        return -1;
    return 62000 + 10 * LevelTier(card.GetExchangeCount());
}

void RefreshVillageCardsForDay(bool newDay, bool networkPlay)
{
    CGameData* data = GetGameData();
    CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    if (village == nullptr)
        return;
    // Guests take the session's data instead of the album; without a session object an empty span
    // is passed, so the pointer is not followed.
    if (NetIsMultiplayerGuest())
        village->GetCardSet().CountSessionExchanges(g_netSession != nullptr ? g_netSession->GetSessionData()
                                                                            : std::span<const uint8_t>{});
    else
        village->GetCardSet().RefreshFromAlbum();
    FillFromGameData(data->GetVillageCardAlbum().GetOwnCard(), true);
    if (newDay)
        ChooseGiftCats(village->GetCatGiftRecord(), networkPlay);
    else
        RearmGiftCats(village->GetCatGiftRecord(), networkPlay);
}
