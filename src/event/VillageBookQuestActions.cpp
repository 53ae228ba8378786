/*
 * Runs the village quest commands: accepting, opening, completing and announcing quests, starting
 * their events, and sending cats to work. Small wrapper templates read an id, either directly or
 * through a parameter word, and pass it to one operation, so both tables share the same logic.
 * Completing a quest marks it done first and then pays out from its parameter row: money, a level,
 * up to five items and a cat, any of which may open further quests. Progress lives in the current
 * village's quest entries, while money, items and medals belong to the game data.
 */
#include "event/EventArgReader.h"
#include "event/EventCommands.h"
#include "event/EventPlayer.h"
#include "event/VillageDevelopment.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/manager/CharacterManager.h"
#include "field/QuestAnnouncementRequest.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/items/ItemStack.h"
#include "gamedata/items/ItemStorage.h"
#include "gamedata/records/MedalRecord.h"
#include "resource/ParamManager.h"
#include "save/PlayerProfile.h"

namespace {

constexpr int32_t kVillageQuestTable = 55;
constexpr int32_t kResidentState = 3;

// VillageQuest.param row fields.
enum VillageQuestRow : uint32_t {
    // The values are byte offsets into the row. The five item numbers take two bytes each, from 44
    // to 53, and the five counts one byte each, from 54 to 58, so items and counts with the same
    // index belong together.
    kRowEventId = 20,
    kRowOpensQuest = 24,
    kRowOpensOnCompletion = 28,
    kRowMoney = 32,
    kRowRewardCat = 36,
    kRowLevelKind = 38,
    kRowLevel = 39,
    kRowItems = 44,
    kRowCounts = 54,
};

// A village quest's accepted mark is its entry's open byte, its opened mark
// the kept-open byte and its completed mark the done byte with its day.
CVillageData* CurrentVillage()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetCurrentVillage() : nullptr;
}

// A negative id or a missing parameter manager gives an empty view. It tests as false, so callers
// check the row itself and not the reason for its absence.
CParamRowView QuestRow(int32_t id)
{
    CParamManager* params = GetParamManager();
    return params != nullptr && id >= 0 ? params->GetRowView(kVillageQuestTable, static_cast<uint32_t>(id))
                                        : CParamRowView{};
}

void SetLastQuest(int32_t id)
{
    if (CPlayerProfile* profile = GameDataPlayer())
        profile->SetCurrentQuestId(id);
}

void OpenQuest(CQuestProgress& quests, int32_t id)
{
    // A negative id in a row stands for no linked quest.
    if (id < 0)
        return;
    if (CQuestProgressEntry* entry = quests.FindQuest(id))
        entry->SetOpen(true);
}

void Accept(int32_t id)
{
    CVillageData* village = CurrentVillage();
    // The last quest id is updated only when the entry exists, so an unknown id leaves the profile
    // alone.
    if (CQuestProgressEntry* entry =
            village != nullptr ? village->GetProgress().GetQuestProgress().FindVillageQuest(id) : nullptr) {
        entry->SetOpen(true);
        SetLastQuest(id);
    }
}

void Open(int32_t id)
{
    CVillageData* village = CurrentVillage();
    if (village == nullptr)
        return;
    CQuestProgress& quests = village->GetProgress().GetQuestProgress();
    CQuestProgressEntry* entry = quests.FindVillageQuest(id);
    if (entry == nullptr)
        return;
    // Set before the row is looked at: a quest without a row still gets its mark, but it neither
    // becomes the last quest nor opens a linked one.
    entry->SetKeptOpen(true);
    if (const CParamRowView row = QuestRow(id)) {
        SetLastQuest(id);
        OpenQuest(quests, row.S32(kRowOpensQuest));
    }
}

// Facility types of level reward kinds 3..7.
constexpr int32_t kRewardFacility[] = {0, 1, 4, 3, 2};

void GiveLevelReward(CVillageData& village, int32_t kind, int32_t level)
{
    // Counters are only ever raised, never lowered: with the compared counter at 4, a level of 3
    // changes nothing and a level of 5 is written. The comparison may use another counter than kA,
    // as kind 0 does, but the write goes to kA.
    auto raise = [&](int32_t record, DevelopmentCounter compared) {
        if (GetDevelopmentCounter(village, record, compared) < level)
            SetDevelopmentCounter(village, record, DevelopmentCounter::kA, level);
    };
    switch (kind) {
    case 0:
        raise(100, DevelopmentCounter::kB);
        return;
    case 1:
        raise(200, DevelopmentCounter::kA);
        return;
    case 2:
        raise(400, DevelopmentCounter::kA);
        return;
    case 8:
        raise(500, DevelopmentCounter::kA);
        return;
    default:
        break;
    }
    // Guards the table lookup below, which has just five entries. A kind outside the handled ones,
    // negative kinds included, gives no reward.
    if (kind < 3 || kind > 7)
        return;
    // Kind 5 reads index 2 and so raises facility type 4; the table is not in type order.
    CFacilityKind* facility = village.GetFacility(kRewardFacility[kind - 3]);
    // Levels index per-level row fields: none past the kind's highest.
    if (facility == nullptr || facility->GetLevel() >= level || level > facility->GetMaxLevel())
        return;
    facility->SetLevel(level);
    // Only the first level of kinds 3 to 5, facility types 0, 1 and 4, is committed at once.
    if (kind <= 5 && level == 1)
        facility->CommitLevel();
}

// Quest groups that a joining cat opens, and how many of each.
void OpenForCat(CQuestProgress& quests, int32_t cat)
{
    // Three openings are the default and cat 1010 is the exception with one. Cat 1290, for
    // example, opens the next quest of group 1 three times; any other cat, and -1 for none,
    // returns before the loop.
    int32_t group = -1, times = 3;
    switch (cat) {
    case 1010:
        group = 0;
        times = 1;
        break;
    case 1290:
        group = 1;
        break;
    case 1300:
        group = 2;
        break;
    case 7440:
        group = 3;
        break;
    default:
        return;
    }
    for (int32_t i = 0; i < times; ++i)
        quests.OpenNextInGroup(group);
}

void Complete(int32_t id)
{
    CGameData* data = GetGameData();
    CVillageData* village = CurrentVillage();
    if (village == nullptr)
        return;
    CQuestProgress& quests = village->GetProgress().GetQuestProgress();
    CQuestProgressEntry* entry = quests.FindVillageQuest(id);
    // The done mark is what keeps rewards from being paid twice, so it is tested before anything
    // else and set before the first payment.
    if (entry == nullptr || entry->IsDone())
        return;
    entry->SetDone(true);
    entry->SetOpen(false);
    entry->SetKeptOpen(false);
    const CParamRowView row = QuestRow(id);
    // Without a row the quest stays done but pays nothing and does not become the last quest.
    if (!row)
        return;
    // Comes after SetDone, so a check that looks at the quest entries finds this quest already
    // done. The data pointer needs no test, as a village can only have come from existing game
    // data.
    CheckMedalVillageQuests(data->GetMedalRecord());
    SetLastQuest(id);
    OpenQuest(quests, row.S32(kRowOpensOnCompletion));
    if (const int32_t money = row.S32(kRowMoney); money > 0)
        data->GetItemStorage().AddMoney(money);
    GiveLevelReward(*village, row.S8(kRowLevelKind), row.U8(kRowLevel));

    // The profile records what was paid; a reward that does not fit is lost
    // and the flag tells (any lost one, not only the first).
    CPlayerProfile* profile = GameDataPlayer();
    // Cleared before the loop, so entries of an earlier quest do not remain in slots that this one
    // leaves unused.
    if (profile != nullptr)
        profile->ClearRewardRecord();
    bool lost = false;
    for (uint32_t s = 0; s < 5; ++s) {
        // Slot 3, for example, takes its item from offset 50 and its count from 57. An empty or
        // unknown item is skipped without counting as lost.
        const CItemId item(row.S16(kRowItems + 2 * s));
        const uint8_t count = row.U8(kRowCounts + s);
        if (item.GetNumber() < 0 || count == 0 || !ItemParamRow(item.GetNumber()))
            continue;
        if (!ItemStorageAdd(data->GetItemStorage(), item, count, kItemPoolBox, true))
            lost = true;
        else if (profile != nullptr)
            profile->SetRewardEntry(static_cast<int32_t>(s), item.GetNumber(), count);
    }
    if (lost && g_villageEventPlayer != nullptr)
        g_villageEventPlayer->SetItemFit(false);

    const int32_t cat = row.S16(kRowRewardCat);
    if (cat >= 0) {
        if (CCatRecord* record = village->GetRoster().FindById(cat))
            record->SetState(kResidentState);
    }
    OpenForCat(quests, cat);
}

void StartQuestEvent(int32_t id, CEventInstance* self)
{
    const CParamRowView row = QuestRow(id);
    if (!row || g_villageEventPlayer == nullptr || self == nullptr)
        return;
    // One number holds both parts of the event's key: 1200345 is looked up as 12 and 345.
    const int32_t eventId = row.S32(kRowEventId);
    CEventInstance* target = g_villageEventPlayer->FindEvent(0, eventId / 100000, eventId % 100000);
    if (target == nullptr)
        return;
    // Trigger and origin must be set before Update, which runs the target within this command. The
    // origin is copied from the calling event's own trigger, so the target can still tell what set
    // off the chain.
    target->SetTrigger(1, self->GetNumber(), -1);
    target->SetOrigin(self->GetTriggerKind(), self->GetTriggerSource(), self->GetOriginValue());
    target->Update(0.0f);
}

void TryStart(int32_t id, CEventInstance* self)
{
    CVillageData* village = CurrentVillage();
    // The quest's event starts only if OpenVillageQuest reports success for the id.
    if (village != nullptr && village->GetProgress().GetQuestProgress().OpenVillageQuest(id))
        StartQuestEvent(id, self);
}

// A cat sent to work by an event: its talk event, its job and place from
// the work value (map = value / 1000), and its mood, on the record and on
// its character when it stands in the field.
constexpr int32_t kNoPlace = 999998;
constexpr int32_t kEmotionKey = 4;

void AssignWork(int32_t catId, int32_t talkEvent, int32_t work, int32_t mood)
{
    CVillageData* village = CurrentVillage();
    CCatRecord* record = village != nullptr && catId >= 0 ? village->GetRoster().FindById(catId) : nullptr;
    if (record == nullptr)
        return;
    record->SetEventTalk(2, talkEvent);
    // A negative work value takes the assignment away but leaves the stored location as it is.
    if (work < 0) {
        record->SetWorkAssigned(false);
    } else {
        // Tested separately because the usual division would yield map 999 for it. An ordinary
        // value such as 120005 gives map 120 and place 120005.
        if (work == kNoPlace)
            record->SetLocation(-1, kNoPlace, false);
        else
            record->SetLocation(work / 1000, work, true);
        record->SetWorkAssigned(true);
    }
    // A mood without an Emotion row would make a record the save check
    // refuses: such a mood changes nothing.
    CParamManager* params = GetParamManager();
    // A negative mood needs no row and is stored. When the check fails, the talk and work written
    // above remain in force.
    if (mood >= 0 && (params == nullptr || !params->GetRowView(kEmotionKey, static_cast<uint32_t>(mood)).IsValid()))
        return;
    record->SetMood(mood);
    const CCharacterManager* manager = CCharacterManager::Get();
    const CActor* actor = manager != nullptr
                              ? manager->Resolve(static_cast<EntityHandle>(manager->FindHandleByCharacterId(catId)))
                              : nullptr;
    if (CActorRef* ref = actor != nullptr ? actor->GetRef() : nullptr) {
        ref->SetMood(mood);
        ref->ResetEmotion();
    }
}

void AssignCatWork(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t cat = in.S32();
    const int32_t talkEvent = in.S32();
    const int32_t work = in.S32();
    const int32_t mood = in.S32();
    if (in.Ok() && GetGameData() != nullptr)
        AssignWork(cat, talkEvent, work, mood);
}

void AssignRankedCatWork(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t criterion = in.S32();
    const int32_t talkEvent = in.S32();
    const int32_t work = in.S32();
    const int32_t mood = in.S32();
    const int32_t rank = in.S32();
    CVillageData* village = in.Ok() && GetGameData() != nullptr ? CurrentVillage() : nullptr;
    // The rank is turned into a cat id at the moment the command runs; AssignWork ignores a
    // negative result.
    if (village != nullptr)
        AssignWork(RankedCatId(village->GetRoster(), criterion, rank), talkEvent, work, mood);
}

void QueueReports(const EvdStepRecord*, const EvdArgs&, CEventInstance*) { SubmitQuestAnnouncementRequest(); }

void Report(int32_t id) { CQuestAnnouncementRequest::AnnounceQuest(id); }

// The operation is a template argument, so each instance is a plain function with the signature
// the table needs and the argument handling is written once.
template <void (*Run)(int32_t)>
void Direct(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t id = in.S32();
    if (in.Ok() && GetGameData() != nullptr)
        Run(id);
}

template <void (*Run)(int32_t)>
void Indirect(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    // The argument leads to a word that holds the id, so the value is fetched when the command
    // runs and may differ from one run to the next.
    const int32_t* id = in.Parameter();
    if (in.Ok() && GetGameData() != nullptr)
        Run(*id);
}

template <void (*Run)(int32_t, CEventInstance*)>
void DirectWithEvent(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t id = in.S32();
    if (in.Ok() && GetGameData() != nullptr)
        Run(id, event);
}

void StartQuestEventIndirect(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t* id = in.Parameter();
    if (in.Ok() && GetGameData() != nullptr)
        StartQuestEvent(*id, event);
}

}  // namespace

void FillVillageQuestActions(CEventCommandTable& table)
{
    table.Set(1, Direct<Accept>);
    table.Set(2, Direct<Open>);
    table.Set(3, Direct<Complete>);
    table.Set(10, DirectWithEvent<TryStart>);
    table.Set(11, QueueReports);
    table.Set(12, Direct<Report>);
    table.Set(15, AssignCatWork);
    table.Set(20, DirectWithEvent<StartQuestEvent>);
    table.Set(21, AssignRankedCatWork);
}

void FillIndirectVillageQuestActions(CEventCommandTable& table)
{
    table.Set(1, Indirect<Accept>);
    table.Set(2, Indirect<Open>);
    table.Set(3, Indirect<Complete>);
    table.Set(20, StartQuestEventIndirect);
}
