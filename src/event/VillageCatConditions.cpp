/*
 * Answers the questions that event scripts ask about village cats: whether one lives there, how
 * experienced it is, what it is doing, and how many there are of some sort. FillCatConditions
 * files each test under its id in a condition table; a test decodes its arguments, then passes a
 * cat id to a shared helper such as Experience, Job or MotionFinished. That id comes from the
 * arguments, from the event's subject or from a ranking. A negative id means no cat and comes out
 * of those helpers as false. The tests read game state, but the motion tests also write a flag
 * into the character.
 */
#include "event/EventArgReader.h"
#include "event/EventCommands.h"
#include "event/EventInstance.h"
#include "event/EventServices.h"
#include "event/EventWorld.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/records/SpecialCatMarks.h"

namespace {

// Fixed answers for ids that look at nothing: the table gives 102 and 103 to Always, and 6, 11 and
// 12 to Never.
int32_t Always(const EvdConditionRecord*, const EvdArgs&, CEventInstance*) { return 1; }
int32_t Never(const EvdConditionRecord*, const EvdArgs&, CEventInstance*) { return 0; }

// Asks for the current roster only once game data exists. Callers must test for null, since tests
// can run before then.
CCatRoster* Roster() { return GetGameData() != nullptr ? CurrentCatRoster() : nullptr; }

// Negative ids stop here, so the -1 from Ranked becomes a null record and not a lookup.
const CCatRecord* FindCat(int32_t id)
{
    CCatRoster* roster = Roster();
    return roster != nullptr && id >= 0 ? roster->FindById(id) : nullptr;
}

// Turns a criterion and a place in its ranking into a cat id, or -1 without a roster. The ranking
// is asked for again on each call, so the same pair can name a different cat later.
int32_t Ranked(int32_t criterion, int32_t index)
{
    CCatRoster* roster = Roster();
    return roster != nullptr ? RankedCatId(*roster, criterion, index) : -1;
}

bool Resident(int32_t cat)
{
    const CCatRecord* record = FindCat(cat);
    return record != nullptr && record->IsResident();
}

// A cat that is not found fails under every comparison code. It does not count as zero experience,
// so even a "less than" style of test is false for it.
bool Experience(int32_t cat, uint32_t code, uint16_t value)
{
    const CCatRecord* record = FindCat(cat);
    return record != nullptr && CompareByCode(code, record->GetExperience(), value);
}

// The job is the record's map id, matched for plain equality. A cat that is not found has no job,
// so it does not match a negative one either.
bool Job(int32_t cat, int32_t job)
{
    const CCatRecord* record = FindCat(cat);
    return record != nullptr && record->GetMapId() == job;
}

// The test writes its answer into the character: bit 0x4000 while it is
// still busy. No character: nothing written, false. The action test also
// waits for the transient emotion's motion to have started and run out.
bool MotionFinished(int32_t cat, bool action = false)
{
    const CCharacterManager* manager = CCharacterManager::Get();
    // The -1 from Ranked ends here, before it can reach the handle lookup.
    if (cat < 0 || manager == nullptr)
        return false;
    // The id becomes a handle, the handle a live actor, and the actor leads to its status. A cat
    // can be in the roster and still fail at one of these steps; the answer is then false and no
    // flag is touched.
    const CActor* actor = manager->Resolve(static_cast<EntityHandle>(manager->FindHandleByCharacterId(cat)));
    const CActorRef* ref = actor != nullptr ? actor->GetRef() : nullptr;
    CCharacterStatus* status = ref != nullptr ? ref->GetStatus() : nullptr;
    if (status == nullptr)
        return false;
    const bool finished = action ? ref->IsMotionAndEmotionDone() : ref->IsMotionFinished();
    // Only the busy bit changes, the rest of the flags are kept. Flags of 0x4001 become 0x0001
    // when finished, and 0x0001 becomes 0x4001 when not.
    if (finished)
        status->flags = static_cast<uint16_t>(status->flags & ~kStatusBusyA);
    else
        status->flags = static_cast<uint16_t>(status->flags | kStatusBusyA);
    return finished;
}

// The current talk decides first, and the cast row is used only when there is none. For event 120,
// a current talk of 120 gives true and 95 gives false at once, whatever the cast row says; with -1
// the talk listed for the cat's step must be 120.
bool OnThisEvent(int32_t cat, const CEventInstance* event)
{
    const CCatRecord* record = FindCat(cat);
    if (record == nullptr || event == nullptr)
        return false;
    const int32_t id = event->GetEventId();
    const int32_t entry = record->GetCurrentTalkId();
    if (entry == id)
        return true;
    if (entry >= 0)
        return false;
    // Between talks the cat follows its cast row at its talk step.
    if (record->GetCastFileSlot() < 0 || record->GetCastRowId() < 0 || record->GetTalkStep() <= 0)
        return false;
    const int32_t candidate = record->GetCastTalkId(record->GetTalkStep());
    return candidate >= 0 && candidate == id;
}

// Each read takes the next argument, so the order and width of the calls must match the script's
// data, here and in the tests below. Ok is asked after the last read, and a failed read gives
// false before the value is used.
int32_t IsCatResident(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int16_t cat = in.S16();
    return in.Ok() && cat >= 0 && Resident(cat);
}

// The cat is the event's own subject, so the arguments hold only the code and the value.
int32_t CompareEventCatExperience(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t code = in.U16();
    const uint16_t value = in.U16();
    return in.Ok() && Experience(EventSubjectCatId(event), code, value);
}

int32_t CompareCatExperience(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int16_t cat = in.S16();
    const uint16_t code = in.U16();
    const uint16_t value = in.U16();
    return in.Ok() && Experience(cat, code, value);
}

// Without a roster the answer is false and not a count of zero, so a test for "equal to 0" fails
// as well. The other count tests do the same.
int32_t CompareAssignedNativeCount(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t code = in.U16();
    const uint16_t value = in.U16();
    const CCatRoster* roster = Roster();
    return in.Ok() && roster != nullptr && CompareByCode(code, roster->CountAssignedNative(), value);
}

int32_t CompareKindCount(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int16_t kind = in.S16();
    const uint16_t code = in.U16();
    const uint16_t value = in.U16();
    const CCatRoster* roster = Roster();
    return in.Ok() && roster != nullptr && CompareByCode(code, roster->CountResidentsOfKind(kind), value);
}

int32_t CompareResidentCount(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t code = in.U16();
    const uint16_t value = in.U16();
    const CCatRoster* roster = Roster();
    return in.Ok() && roster != nullptr && CompareByCode(code, roster->CountResidents(true), value);
}

// MotionFinished works from the character manager and does not look at game data, so that check is
// made here. It comes first, which leaves the busy flag alone while there is no data.
int32_t IsCatMotionFinished(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t cat = in.S32();
    return in.Ok() && GetGameData() != nullptr && MotionFinished(cat);
}

int32_t IsEventCatMotionFinished(const EvdConditionRecord*, const EvdArgs&, CEventInstance* event)
{
    return GetGameData() != nullptr && MotionFinished(EventSubjectCatId(event));
}

// Writes the same busy bit as the plain motion test. If an event asks both about one cat, the bit
// holds the answer of the later one.
int32_t IsCatActionFinished(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t cat = in.S32();
    return in.Ok() && MotionFinished(cat, true);
}

int32_t IsEventCatActionFinished(const EvdConditionRecord*, const EvdArgs&, CEventInstance* event)
{
    return MotionFinished(EventSubjectCatId(event), true);
}

// The event serves twice: the reader decodes with it, and its id is what the cat's talk is matched
// against.
int32_t IsCatOnThisEvent(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t cat = in.S32();
    return in.Ok() && OnThisEvent(cat, event);
}

int32_t IsCatJob(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int16_t cat = in.S16();
    const int16_t job = in.S16();
    return in.Ok() && Job(cat, job);
}

// The expert mark is the master mark.
int32_t IsCatExpert(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t cat = in.S32();
    // A failed read skips the lookup and leaves the record null, so the single null check below
    // covers both failures.
    const CCatRecord* record = in.Ok() ? FindCat(cat) : nullptr;
    return record != nullptr && record->IsMaster();
}

// The group is the workplace stored in the cat's record.
int32_t IsCatInGroup(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int16_t cat = in.S16();
    const int16_t group = in.S16();
    const CCatRecord* record = in.Ok() ? FindCat(cat) : nullptr;
    return record != nullptr && record->GetWorkplace() == group;
}

// The lead is the workplace's chief. Cat id 0 counts as found, so the result is compared with 0
// and not used as a truth value.
int32_t HasGroupLead(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t group = in.S32();
    const CCatRoster* roster = Roster();
    return in.Ok() && roster != nullptr && roster->FindChiefOfWorkplace(group) >= 0;
}

// The limit is inclusive: with 3 masters in the group, n = 3 passes and n = 4 fails. An n of 0
// passes even for an empty group.
int32_t CountExpertsInGroupAtLeast(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t group = in.S32();
    const int32_t n = in.S32();
    const CCatRoster* roster = Roster();
    return in.Ok() && roster != nullptr && roster->CountMastersInWorkplace(group) >= n;
}

int32_t CompareRankedCatExperience(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int16_t criterion = in.S16();
    const uint16_t index = in.U16();
    const uint16_t code = in.U16();
    const uint16_t value = in.U16();
    return in.Ok() && Experience(Ranked(criterion, index), code, value);
}

// The busy flag goes to whichever cat holds that rank at the moment of the call.
int32_t IsRankedCatMotionFinished(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t criterion = in.S32();
    const int32_t index = in.S32();
    return in.Ok() && MotionFinished(Ranked(criterion, index));
}

int32_t IsRankedCatActionFinished(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t criterion = in.S32();
    const int32_t index = in.S32();
    return in.Ok() && MotionFinished(Ranked(criterion, index), true);
}

int32_t IsRankedCatOnThisEvent(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t criterion = in.S32();
    const int32_t index = in.S32();
    return in.Ok() && OnThisEvent(Ranked(criterion, index), event);
}

// The job sits between the criterion and the index here, unlike in the other ranked tests, and the
// index is the only 32-bit argument.
int32_t IsRankedCatJob(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int16_t criterion = in.S16();
    const int16_t job = in.S16();
    const int32_t index = in.S32();
    return in.Ok() && Job(Ranked(criterion, index), job);
}

int32_t CountExpertsAtLeast(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t n = in.S32();
    const CCatRoster* roster = Roster();
    return in.Ok() && roster != nullptr && roster->CountMasters() >= n;
}

// A sum over many cats can outgrow 16 bits, so both arguments are 32 bits wide: a limit of 70000
// would not fit a U16. The cast gives the sum the same unsigned type as the limit.
int32_t CompareResidentExperienceSum(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint32_t code = in.U32();
    const uint32_t value = in.U32();
    const CCatRoster* roster = Roster();
    return in.Ok() && roster != nullptr &&
           CompareByCode(code, static_cast<uint32_t>(roster->SumResidentExperience()), value);
}

// The total the field interaction last counted in the count regions.
int32_t CompareVisitorsInRegions(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    // The script stores 16 bits for each argument, widened here to match the unsigned total, so
    // 65535 is the largest value that can be asked for.
    const uint32_t code = in.U16();
    const uint32_t value = in.U16();
    const CVillageData* village = GetGameData() != nullptr ? GetGameData()->GetCurrentVillage() : nullptr;
    return in.Ok() && village != nullptr &&
           CompareByCode(code, static_cast<uint32_t>(village->GetCountRegionTotal()), value);
}

// Asks only whether the ranking yields an id. IsRankedCatResident goes further and needs a record
// that says the cat is a resident.
int32_t HasRankedCat(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t criterion = in.S32();
    const int32_t index = in.S32();
    return in.Ok() && Ranked(criterion, index) >= 0;
}

int32_t IsRankedCatResident(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t criterion = in.S32();
    const int32_t index = in.S32();
    return in.Ok() && Resident(Ranked(criterion, index));
}

// Ranked gives -1 without a roster, which would equal a cat argument of -1. The game data check
// keeps that from passing before there is data; after that, -1 matches when the ranking itself
// yields -1.
int32_t IsRankedCat(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t criterion = in.S32();
    const int32_t index = in.S32();
    const int32_t cat = in.S32();
    return in.Ok() && GetGameData() != nullptr && Ranked(criterion, index) == cat;
}

// The mark list holds one byte for each special cat (its Character row's
// listing byte), in roster order.
int32_t IsCatMarkedInList(const EvdConditionRecord*, const EvdArgs& args, CEventInstance* event)
{
    // The marks are kept in game data, apart from the roster, so no cat record is looked up.
    CEventArgReader in(args, event);
    const int32_t cat = in.S32();
    const CGameData* data = GetGameData();
    return in.Ok() && data != nullptr && data->GetSpecialCatMarks().IsCatMarked(cat);
}

}  // namespace

// Scripts refer to tests by these numbers, so an id must keep its question. The ids have gaps but
// no repeats, so the order of the calls does not matter.
void FillCatConditions(CEventConditionTable& table)
{
    table.SetTest(1, IsCatResident);
    table.SetTest(2, CompareEventCatExperience);
    table.SetTest(3, CompareCatExperience);
    table.SetTest(5, CompareAssignedNativeCount);
    table.SetTest(6, Never);
    table.SetTest(7, CompareKindCount);
    table.SetTest(8, CompareResidentCount);
    table.SetTest(10, IsCatMotionFinished);
    table.SetTest(11, Never);
    table.SetTest(12, Never);
    table.SetTest(13, IsEventCatMotionFinished);
    table.SetTest(20, IsCatOnThisEvent);
    table.SetTest(25, IsCatJob);
    table.SetTest(30, IsCatExpert);
    table.SetTest(50, CompareVisitorsInRegions);
    table.SetTest(70, IsCatInGroup);
    table.SetTest(90, HasGroupLead);
    table.SetTest(91, CountExpertsInGroupAtLeast);
    table.SetTest(92, CompareRankedCatExperience);
    table.SetTest(93, IsRankedCatMotionFinished);
    table.SetTest(94, IsRankedCatOnThisEvent);
    table.SetTest(95, IsRankedCatJob);
    table.SetTest(97, CountExpertsAtLeast);
    table.SetTest(98, CompareResidentExperienceSum);
    table.SetTest(99, HasRankedCat);
    table.SetTest(102, Always);
    table.SetTest(103, Always);
    table.SetTest(104, IsRankedCatResident);
    table.SetTest(110, IsRankedCat);
    // The action tests 80, 96 and 101 are the counterparts of the motion tests 10, 93 and 13.
    table.SetTest(80, IsCatActionFinished);
    table.SetTest(96, IsRankedCatActionFinished);
    table.SetTest(100, IsCatMarkedInList);
    table.SetTest(101, IsEventCatActionFinished);
}
