/*
 * Keeps a cat's saved state as little-endian fields in one fixed byte block, next to a talk part
 * and members that live outside the block. Clear sets the empty state, InitFromRow builds a cat
 * from its character row, and the setters then apply the game's rules on top. Write and Read move
 * the block and talk part as raw bytes; Read checks nothing but null, so the range and row checks
 * of IsValidSaved have to come before it. Some changes reach past the record: joining and
 * experience consult the village and medals, and the recency ranks are shared out among all used
 * records of the roster.
 */
#include "gamedata/cats/CatRecord.h"

#include "foundation/util/LittleEndian.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/records/MedalRecord.h"
#include "resource/CharacterRow.h"
#include "resource/CultureRow.h"
#include "resource/JobRow.h"
#include "resource/MessageBank.h"
#include "resource/ParamFileBank.h"
#include "resource/ParamManager.h"
#include "save/ImportedCat.h"
#include "village/rules/JobSlots.h"
#include "village/rules/StatFormulas.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kEmotionKey = 4;
constexpr int32_t kItemParamKey = 7;
constexpr int32_t kCelebrationPhase = 4;
constexpr int32_t kJobTitleBase = 80000;
constexpr uint32_t kRowKindOffset = 0;
constexpr uint32_t kRowInteractOffset = 1;
constexpr uint32_t kRowMetOffset = 18;
constexpr uint32_t kRowResidentOffset = 19;
constexpr uint32_t kRowWorkplaceOffset = 66;
constexpr uint32_t kRowBehaviourOffset = 70;
constexpr uint32_t kRowJobTitleOffset = 136;
constexpr uint32_t kRowPartnerOffset = 160;
constexpr int32_t kBehaviourOverride = 51;
constexpr int32_t kRecencySlotNone = -1;
constexpr int32_t kRecencySlotExperience = 10;
constexpr uint32_t kRowWorkStatOffset = 26;
constexpr uint32_t kRowTieValueOffset = 50;
constexpr int32_t kExperienceCap = 999;
constexpr int32_t kClearedExperienceCap = 9999;
// Ranks are handed out downward from this value: 255 marks the oldest touch, the lowest nonzero
// rank the most recent one, and 0 a cat without a rank.
constexpr int32_t kNewestRank = 255;
// A cast row's six talk ids, one for each talk step 1..6.
constexpr uint32_t kCastTalkIdsOffset = 4;
constexpr int32_t kCastTalkSteps = 6;

// Negative ids are refused before the cast, which would turn them into huge row numbers.
bool HasRow(int32_t key, int32_t id)
{
    CParamManager* params = GetParamManager();
    return params != nullptr && id >= 0 && params->GetRowView(key, static_cast<uint32_t>(id)).IsValid();
}

bool HasCharacterRow(int32_t id) { return HasRow(CCharacterRow::kTableKey, id); }

CCharacterRow RowOf(int32_t id) { return id >= 0 ? CCharacterRow(static_cast<uint32_t>(id)) : CCharacterRow(); }

bool Between(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

}  // namespace

CCatRecord::CCatRecord() { Clear(); }

// The cast to a signed type makes stored FF FF read as -1, the mark for "none" in many fields.
// Offsets are not checked here, so callers must keep them inside the block.
int32_t CCatRecord::GetS16(uint32_t offset) const { return static_cast<int16_t>(LoadLe16(m_block + offset)); }
uint16_t CCatRecord::GetU16(uint32_t offset) const { return LoadLe16(m_block + offset); }
int32_t CCatRecord::GetS32(uint32_t offset) const { return static_cast<int32_t>(LoadLe32(m_block + offset)); }

// The bits are assembled as an integer first, so the stored byte order does not depend on the
// machine, and memcpy moves them into the float without breaking aliasing rules.
float CCatRecord::GetF32(uint32_t offset) const
{
    const uint32_t bits = LoadLe32(m_block + offset);
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

void CCatRecord::SetS16(uint32_t offset, int32_t v) { StoreLe16(m_block + offset, static_cast<uint16_t>(v)); }
void CCatRecord::SetS32(uint32_t offset, int32_t v) { StoreLe32(m_block + offset, static_cast<uint32_t>(v)); }

void CCatRecord::SetF32(uint32_t offset, float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof(bits));
    StoreLe32(m_block + offset, bits);
}

// Zeroes the block, then sets -1 where 0 would be a real value, such as a character id or a talk
// id.
void CCatRecord::Clear()
{
    std::memset(m_block, 0, kBlockSize);
    for (uint32_t offset : {kIdOffset, kSpotOffset, kCastRowOffset, kMoodOffset, kRoleGroupKeyOffset})
        SetS32(offset, -1);
    for (uint32_t offset : {kCastFileSlotOffset, kMapIdOffset, kHeldItemIdOffset, kHeldItemDayOffset, kCultureIdOffset,
                            kCarriedOffset, kTalkTopicValueOffset, kJoinOrderOffset, kLastGiftDayOffset})
        SetS16(offset, -1);
    m_block[kUnmetOffset] = 1;
    for (int32_t i = 0; i < kEventTalkCount; ++i)
        SetS32(kEventTalksOffset + 4 * static_cast<uint32_t>(i), -1);
    m_talkMark = 0;
    m_thrown = 0;
    m_holdFlags = 0;
    m_notCarryable = 0;
    m_workAssigned = 0;
    m_ceremony = 0;
    m_ordinaryKind = 0;
    m_lastSpot = -1;
    m_talk.Clear();
    // 255 in each byte marks the behaviour as not loaded; ResetParamBytes replaces the bytes with
    // those of the character row.
    std::memset(m_behaviour, 255, sizeof(m_behaviour));
    m_previousWorkplace = -1;
    for (int64_t& score : m_jobScores)
        score = 0;
}

// An imported link from 1 to 20 wins over a guest link, and only a row with neither uses its own
// kind byte. An invalid row gives -1, which matches none of the kinds tested for in this code.
int32_t CCatRecord::EffectiveKind(const CCharacterRow& row)
{
    if (!row.IsValid())
        return -1;
    const int32_t imported = row.GetImportedLink();
    if (imported >= 1 && imported <= 20)
        return row.GetKindIfImported();
    if (row.GetGuestLink() >= 1)
        return row.GetKindIfGuestLinked();
    return row.GetRow().U8(kRowKindOffset);
}

int32_t CCatRecord::GetEffectiveKind() const { return EffectiveKind(RowOf(GetId())); }

// Serves ordinary rows as well: with no imported link the workplace is the row's own signed byte.
// The job points are overwritten with the row's starting stats in both cases.
void CCatRecord::SetImportedWork(const CCharacterRow& row)
{
    SetWorkplace(row.GetImportedLink() != 0 ? row.GetImportedByte66() : row.GetRow().S8(kRowWorkplaceOffset));
    for (int32_t job = 0; job < kJobCount; ++job)
        SetJobPoints(job, row.GetStat(job));
}

// Rebuilds the whole record, so earlier progress is lost. An invalid row leaves it cleared, with
// id -1.
void CCatRecord::InitFromRow(int32_t id, const CCharacterRow& row)
{
    Clear();
    if (!row.IsValid())
        return;
    SetS32(kIdOffset, id);
    // For a resident this also records the join data, because Clear has just put the join order
    // back to -1.
    SetState(row.GetRow().U8(kRowResidentOffset) == 1 ? kCatResident : kCatOutside);
    SetFatigue(0);
    SetExperience(0);
    m_block[kUnmetOffset] = row.GetRow().U8(kRowMetOffset) != 1 ? 1 : 0;
    SetInteractFlagA(row.GetRow().U8(kRowInteractOffset) != 0);
    const int32_t kind = EffectiveKind(row);
    // Kinds 0 to 2 are remembered here for IsPresent, which reads this member instead of looking
    // the row up again.
    m_ordinaryKind = kind >= 0 && kind <= 2 ? 1 : 0;
    m_talkMark = 0;
    m_talk.InitForCat(id);
    // Clear leaves these two alone, so they are reset here; otherwise RestoreMood could bring back
    // the mood of the cat held before.
    m_savedMood = -1;
    m_savedEmotion = -1;
    SetImportedWork(row);
}

void CCatRecord::SetJoinData()
{
    CGameData* data = GetGameData();
    CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    if (village == nullptr)
        return;
    SetS16(kJoinOrderOffset, village->GetRoster().CountResidents(false));
    SetS16(kJoinDayOffset, village->GetDayCounter());
    // The progress's resident milestones come with the village progress.
    CheckMedalResidents(data->GetMedalRecord());
}

// Join data is taken the first time the cat becomes a resident: leaving and coming back keeps the
// old order and day. If no village exists at that moment the order stays -1 and a later call tries
// again.
void CCatRecord::SetState(int32_t state)
{
    // Stored before SetJoinData runs, so that its resident count already sees the new state.
    SetS8(kStateOffset, state);
    if (GetJoinOrder() == -1 && state == kCatResident)
        SetJoinData();
}

// Sets the mark on this cat and follows the partner ids for as long as the cats are of kind 2. For
// A to B to C and back to B, all three are marked, and the walk stops when B turns up as already
// visited. During shared play nothing changes.
void CCatRecord::SetUnmet(bool unmet)
{
    if (IsSharedPlayActive())
        return;
    CCatRoster* roster = CurrentCatRoster();
    bool visited[CCatRoster::kRecordCount] = {};
    CCatRecord* cat = this;
    while (cat != nullptr) {
        cat->m_block[kUnmetOffset] = unmet ? 1 : 0;
        const CCharacterRow row = RowOf(cat->GetId());
        // The cat just marked may be the last one. An invalid row has kind -1 and ends the walk
        // here too, before its partner id would be read.
        if (roster == nullptr || EffectiveKind(row) != 2)
            break;
        // Rows should not loop, but a loop in the data must not hang the game.
        const int32_t index = roster->IndexOf(cat);
        if (index >= 0)
            visited[index] = true;
        cat = roster->FindById(row.GetRow().S32(kRowPartnerOffset));
        if (cat == this)
            break;
        const int32_t next = cat != nullptr ? roster->IndexOf(cat) : -1;
        if (next >= 0 && visited[next])
            break;
    }
}

// An override of 1 makes any cat present. Otherwise only ordinary kinds can be, and then as
// residents whose override is not -1: a resident with 0 is present, one with -1 is not.
bool CCatRecord::IsPresent() const
{
    const int32_t presence = GetPresenceOverride();
    if (m_ordinaryKind != 0)
        return (IsResident() && presence != -1) || presence == 1;
    return presence == 1;
}

bool CCatRecord::CanBeAsked() const
{
    if (IsSharedPlayActive() || GetAskLock() || GetInteractFlagA())
        return false;
    const int32_t kind = GetEffectiveKind();
    return kind >= 0 && kind <= 2 && IsResident();
}

// In shared play and in the celebration phase the talk-off flag is ignored, and every cat except
// id 0 can be talked to.
bool CCatRecord::IsTalkable() const
{
    CGameData* data = GetGameData();
    const CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    const bool celebration = village != nullptr && village->GetPhase() == kCelebrationPhase;
    if (IsSharedPlayActive() || celebration)
        return GetId() != 0;
    return !GetTalkOff();
}

void CCatRecord::SetLocation(int32_t mapId, int32_t spot, bool countVisit)
{
    SetS16(kMapIdOffset, mapId);
    SetSpot(spot);
    if (!countVisit)
        return;
    if (CGameData* data = GetGameData())
        if (CVillageData* village = data->GetCurrentVillage())
            village->CountMapVisit(mapId);
}

// Going to the free spot keeps m_lastSpot, which therefore still names the last fixed spot, and
// leaves the body mode flag as it was.
void CCatRecord::SetSpot(int32_t spot)
{
    SetS32(kSpotOffset, spot);
    if (spot != kFreeSpot) {
        m_lastSpot = spot;
        SetBodyModeFlag(0);
    }
}

void CCatRecord::ClearEventTalks()
{
    for (int32_t i = 0; i < kEventTalkCount; ++i)
        SetS32(kEventTalksOffset + 4 * static_cast<uint32_t>(i), -1);
    SetS8(kTalkCursorOffset, 0);
}

// A cursor read from saved bytes may lie outside the slots. It counts as slot 0, which keeps the
// lookups that start from it in range.
int32_t CCatRecord::BoundedCursor() const
{
    const int32_t cursor = GetTalkCursor();
    return InRange(cursor, kEventTalkCount) ? cursor : 0;
}

// A negative id empties the slot. The cursor moves only if its own slot is empty afterwards: with
// the cursor at 0 and every slot empty, storing a talk in the last slot moves the cursor there.
void CCatRecord::SetEventTalk(int32_t index, int32_t talkId)
{
    if (!InRange(index, kEventTalkCount))
        return;
    SetS32(kEventTalksOffset + 4 * static_cast<uint32_t>(index), talkId);
    if (GetEventTalkId(BoundedCursor()) < 0) {
        const int32_t next = FindNextTalkSlot();
        if (next >= 0)
            SetS8(kTalkCursorOffset, next);
    }
}

// Searches from the slot after the cursor and wraps round. The last step comes back to the
// cursor's own slot, so a single remaining talk is found again and -1 means that all slots are
// empty.
int32_t CCatRecord::FindNextTalkSlot() const
{
    const int32_t cursor = BoundedCursor();
    for (int32_t step = 1; step <= kEventTalkCount; ++step) {
        const int32_t index = (cursor + step) % kEventTalkCount;
        if (GetEventTalkId(index) >= 0)
            return index;
    }
    return -1;
}

// Looks past an empty cursor slot without moving the cursor; only AdvanceTalkCursor and
// SetEventTalk move it to another filled slot.
int32_t CCatRecord::GetCurrentTalkId() const
{
    const int32_t atCursor = GetEventTalkId(BoundedCursor());
    if (atCursor >= 0)
        return atCursor;
    const int32_t next = FindNextTalkSlot();
    return next >= 0 ? GetEventTalkId(next) : atCursor;
}

void CCatRecord::AdvanceTalkCursor()
{
    const int32_t next = FindNextTalkSlot();
    if (next >= 0)
        SetS8(kTalkCursorOffset, next);
}

int32_t CCatRecord::GetCastTalkId(int32_t step) const
{
    CParamFileBank* bank = GetParamFileBank();
    if (step < 1 || step > kCastTalkSteps || bank == nullptr || GetCastFileSlot() < 0 || GetCastRowId() < 0)
        return -1;
    // Step 1 reads the id at offset 4, step 2 the one at offset 8, and so on up to step 6 at
    // offset 24.
    const CParamRowView row = bank->GetRowView(GetCastFileSlot(), static_cast<uint32_t>(GetCastRowId()));
    return row.IsValid() ? row.Read<int32_t>(kCastTalkIdsOffset + 4 * static_cast<uint32_t>(step - 1), -1) : -1;
}

// From steps 0 to 4 the talk goes on only if the cast row has an id for the next step. With ids
// for steps 1 to 3, step 2 gives 3, and step 3 stays 3. Other steps come back unchanged, and a
// missing cast row gives 0, so AdvanceTalkStep then starts the talk over.
int32_t CCatRecord::PeekNextTalkStep() const
{
    CParamFileBank* bank = GetParamFileBank();
    if (bank == nullptr || GetCastFileSlot() < 0 || GetCastRowId() < 0 ||
        !bank->GetRowView(GetCastFileSlot(), static_cast<uint32_t>(GetCastRowId())).IsValid())
        return 0;
    const int32_t step = GetTalkStep();
    if (step < 0 || step > 4)
        return step;
    return GetCastTalkId(step + 1) != -1 ? step + 1 : step;
}

int32_t CCatRecord::AdvanceTalkStep()
{
    const int32_t step = PeekNextTalkStep();
    SetTalkStep(step);
    return step;
}

// Reloads the behaviour bytes from the row, which also undoes OverrideBehaviourByte. With an
// invalid row the present bytes stay.
void CCatRecord::ResetParamBytes()
{
    const CCharacterRow row = RowOf(GetId());
    if (!row.IsValid())
        return;
    for (int32_t i = 0; i < kBehaviourByteCount; ++i)
        m_behaviour[i] = row.GetRow().U8(kRowBehaviourOffset + static_cast<uint32_t>(i));
}

void CCatRecord::OverrideBehaviourByte(int32_t flag)
{
    if (flag == 1)
        m_behaviour[0] = kBehaviourOverride;
}

// The flag is released only when neither interaction still holds it.
void CCatRecord::ReleaseBodyMode()
{
    if (!GetInteractFlagA() && !GetInteractFlagB())
        SetBodyModeFlag(0);
}

// Stamps the item with the village's current day. Without a village the previous day stays,
// whereas SetFeedingRecord takes the day from its caller.
void CCatRecord::SetHeldItem(int32_t itemId, uint16_t value)
{
    SetS16(kHeldItemIdOffset, itemId);
    StoreLe16(m_block + kHeldItemValueOffset, value);
    CGameData* data = GetGameData();
    if (const CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr)
        SetS16(kHeldItemDayOffset, village->GetDayCounter());
}

void CCatRecord::SetFeedingRecord(int32_t itemId, uint16_t value, int32_t day)
{
    SetS16(kHeldItemIdOffset, itemId);
    StoreLe16(m_block + kHeldItemValueOffset, value);
    SetS16(kHeldItemDayOffset, day);
}

bool CCatRecord::IsImportedKindA() const
{
    const CCharacterRow row = RowOf(GetId());
    return row.IsValid() && row.IsImportedKindA();
}

bool CCatRecord::IsImportedKindB() const
{
    const CCharacterRow row = RowOf(GetId());
    return row.IsValid() && row.IsImportedKindB();
}

// The job row of a valid workplace comes first, then the character's own title. Both are numbers
// counted from the base: a stored 12 gives message 80012. Without a valid row the result is -1.
int32_t CCatRecord::GetJobTitleMessageId() const
{
    const int32_t workplace = GetWorkplace();
    if (InRange(workplace, kJobCount)) {
        const CJobRow job(static_cast<uint32_t>(workplace));
        if (job.IsValid())
            return job.GetRow().S32(0) + kJobTitleBase;
    }
    const CCharacterRow row = RowOf(GetId());
    return row.IsValid() ? row.GetRow().S32(kRowJobTitleOffset) + kJobTitleBase : -1;
}

float CCatRecord::GetPosition(int32_t axis) const
{
    return InRange(axis, 3) ? GetF32(kPositionOffset + 4 * static_cast<uint32_t>(axis)) : 0.0f;
}

void CCatRecord::SetPosition(float x, float y, float z)
{
    SetF32(kPositionOffset, x);
    SetF32(kPositionOffset + 4, y);
    SetF32(kPositionOffset + 8, z);
}

// The buffer must hold kBlockSize bytes plus the talk part. Members outside both, such as
// m_lastSpot and the behaviour bytes, are not written, and Read leaves them as they are.
void CCatRecord::Write(uint8_t* out) const
{
    if (out == nullptr)
        return;
    std::memcpy(out, m_block, kBlockSize);
    m_talk.Write(out + kBlockSize);
}

void CCatRecord::Read(const uint8_t* in)
{
    if (in == nullptr)
        return;
    std::memcpy(m_block, in, kBlockSize);
    m_talk.Read(in + kBlockSize);
}

// Loads the shorter layout, whose fields have the same offsets as in the full block. Only the
// listed ranges are copied, so any other field keeps the value it had before the call.
void CCatRecord::ReadCompact(const uint8_t* in)
{
    if (in == nullptr)
        return;
    // Fields as they lie in the first 128 bytes; the others stay.
    static constexpr struct
    {
        uint32_t offset;
        uint32_t size;
    } kCopied[] = {
        {kIdOffset, 24},             // id, spot, cast row, cast file slot, map id, mood, role group key
        {kFatigueOffset, 11},        // fatigue, experience, state, unmet, talk step
        {kJoinDayOffset, 2},         // join day
        {kCastTodayOffset, 3},       // cast today, bytes 66 and 67
        {kHeldItemIdOffset, 30},     // held item, request byte, talk cursor, event talks, culture id
        {kInteractFlagAOffset, 30},  // flags A and B, position, facing, presence, ask lock, carried,
                                     // talk-topic value, join order, talk off, culture stage, quests
    };
    // Ties the last range to the end of the compact block, because the talk part is read from the
    // byte right after it.
    static_assert(kInteractFlagAOffset + 30 == kCompactBlockSize);
    for (const auto& field : kCopied)
        std::memcpy(m_block + field.offset, in + field.offset, field.size);
    SetBodyModeFlag(0);
    m_talk.ReadCompact(in + kCompactBlockSize);
    // The row is found through the id, so this has to follow the copy. An imported cat takes its
    // workplace and job points from the row again.
    const CCharacterRow row = RowOf(GetId());
    if (row.IsValid() && row.GetImportedLink() != 0)
        SetImportedWork(row);
}

// Checks raw block bytes without changing a record, so a refused save leaves the cat intact. A
// negative id is accepted as an empty record, and most other references may be negative for
// "none", while a nonnegative one must have an existing row.
bool CCatRecord::IsValidSaved(const uint8_t* in)
{
    if (in == nullptr)
        return false;
    auto s8 = [in](uint32_t offset) { return static_cast<int32_t>(static_cast<int8_t>(in[offset])); };
    auto s16 = [in](uint32_t offset) { return static_cast<int32_t>(static_cast<int16_t>(LoadLe16(in + offset))); };
    auto s32 = [in](uint32_t offset) { return static_cast<int32_t>(LoadLe32(in + offset)); };

    const int32_t id = s32(kIdOffset);
    if (id >= 0 && !HasCharacterRow(id))
        return false;
    if (!Between(s32(kSpotOffset), -1, 999999) || !Between(s16(kMapIdOffset), -1, 9999))
        return false;
    const int32_t mood = s32(kMoodOffset);
    if (mood >= 0 && !HasRow(kEmotionKey, mood))
        return false;
    if (!Between(s32(kRoleGroupKeyOffset), -1, 999999))
        return false;
    // The upper limit is the one for a cleared story, whether or not the story is cleared.
    if (!Between(s32(kFatigueOffset), 0, 99) || !Between(s32(kExperienceOffset), 0, 9999))
        return false;
    // Job points are checked only for kind 0, and only for jobs with a recency slot of their own;
    // the others may hold any value.
    if (id >= 0 && EffectiveKind(RowOf(id)) == 0) {
        for (int32_t job = 0; job < kJobCount; ++job) {
            const int32_t slot = JobToCultureIndex(job);
            if (slot == kRecencySlotNone || slot == kRecencySlotExperience)
                continue;
            if (!Between(s16(kJobPointsOffset + 2 * static_cast<uint32_t>(job)), -2, 9999))
                return false;
        }
    }
    if (!Between(s8(kStateOffset), 0, 4) || !Between(s8(kTalkStepOffset), 0, 6) || s16(kJoinDayOffset) < -1)
        return false;
    const int32_t held = s16(kHeldItemIdOffset);
    if ((held >= 0 && !HasRow(kItemParamKey, held)) || s16(kHeldItemDayOffset) < -1)
        return false;
    if (!Between(s8(kTalkCursorOffset), 0, kEventTalkCount - 1))
        return false;
    for (int32_t i = 0; i < kEventTalkCount; ++i)
        if (!Between(s32(kEventTalksOffset + 4 * static_cast<uint32_t>(i)), -1, 999999999))
            return false;
    const int32_t culture = s16(kCultureIdOffset);
    if (culture >= 0 && !CCultureRow(culture).IsValid())
        return false;
    const int32_t carried = s16(kCarriedOffset);
    if ((carried >= 0 && !HasCharacterRow(carried)) || s16(kTalkTopicValueOffset) < -1)
        return false;
    if (!Between(s16(kJoinOrderOffset), -1, CCatRoster::kRecordCount) || !Between(in[kCultureStageOffset], 0, 2) ||
        !Between(s16(kQuestsJoinedOffset), 0, 9999))
        return false;
    // Only the 15 workplaces are workplaces, whatever else JobParam holds.
    const int32_t workplace = s8(kWorkplaceOffset);
    return workplace == -1 || (Between(workplace, 0, kJobCount - 1) && HasRow(CJobRow::kTableKey, workplace));
}

// The cap depends on the story: 995 plus 10 gives 999 before it is cleared and 1005 after. The sum
// is formed in 64 bits, so a large amount cannot overflow before the cap applies.
void CCatRecord::AddExperience(int32_t amount, bool checkMedals)
{
    // Done before the value changes, because TouchExperienceRecency looks at the old experience:
    // the gain that reaches 9999 still counts as a touch, later ones do not.
    if (amount != 0)
        TouchExperienceRecency();
    CGameData* data = GetGameData();
    if (data == nullptr)
        return;
    const CVillageData* village = data->GetCurrentVillage();
    const bool cleared = village != nullptr && village->GetProgress().IsStoryCleared();
    const int64_t sum = static_cast<int64_t>(GetExperience()) + amount;
    SetExperience(static_cast<int32_t>(std::min<int64_t>(sum, cleared ? kClearedExperienceCap : kExperienceCap)));
    if (checkMedals) {
        CheckMedalExperience(data->GetMedalRecord());
        CheckMedalNativeLevels(data->GetMedalRecord());
    }
}

int32_t CCatRecord::GetLevel() const { return GetExpLevel(static_cast<int16_t>(GetExperience())); }

const char* CCatRecord::GetLevelTitle() const
{
    constexpr int32_t kTitleSlot = 0, kFirstTitle = 900, kLastTitle = 909;
    const CMessageBank* bank = GetMessageBank();
    // Level 0 shows message 900, and levels from 9 upward share message 909.
    const int32_t id = std::clamp(kFirstTitle + GetLevel(), kFirstTitle, kLastTitle);
    return bank != nullptr ? bank->GetMessage(kTitleSlot, id) : nullptr;
}

void CCatRecord::AddJobPoints(int32_t job, int32_t delta)
{
    if (!InRange(job, kJobCount))
        return;
    if (delta != 0)
        TouchJobRecency(job);
    const auto points = static_cast<int16_t>(GetJobPoints(job) + delta);
    SetJobPoints(job, std::clamp<int32_t>(points, 0, kJobPointsMax));
}

// IsValidSaved lets points go down to -2, so zero and negative points are answered as level 0
// without asking the level formula.
int32_t CCatRecord::JobLevelOfPoints(int32_t points) { return points <= 0 ? 0 : GetJobLevelOfPoints(points); }

int32_t CCatRecord::GetJobLevel(int32_t job) const { return JobLevelOfPoints(GetJobPoints(job)); }

bool CCatRecord::IsJobLevelAbove1(int32_t points) { return JobLevelOfPoints(points) > 1; }

bool CCatRecord::IsJobLevelAbove1ForJob(int32_t job) const { return IsJobLevelAbove1(GetJobPoints(job)); }

int32_t CCatRecord::GetJobProgressPercent(int32_t job) const
{
    return static_cast<int16_t>(ExpPercentToNextLevel(GetJobPoints(job)));
}

// Packs the ranking rules into one number per job, so that a plain comparison decides. Points
// weigh most, then the row's starting stat, then the rank among this cat's jobs, then the row's
// tie value, where a lower one scores higher. Points 120, start 3, rank 15 and tie 50 give
// 1200003159949.
void CCatRecord::ComputeJobScores(int64_t out[kJobCount]) const
{
    for (int32_t job = 0; job < kJobCount; ++job)
        out[job] = 0;
    const int32_t id = GetId();
    const CCharacterRow row = RowOf(id);
    if (id < 0 || !row.IsValid())
        return;
    int32_t order[kJobCount];
    for (int32_t job = 0; job < kJobCount; ++job)
        order[job] = job;
    // The sort is stable, so of two jobs with equal points the one with the lower index gets the
    // higher rank.
    std::stable_sort(order, order + kJobCount,
                     [this](int32_t a, int32_t b) { return GetJobPoints(a) > GetJobPoints(b); });
    const int64_t tie = static_cast<int16_t>(row.GetRow().S16(kRowTieValueOffset));
    int64_t rank = kJobCount;
    for (int32_t job : order) {
        const int64_t points = static_cast<int16_t>(GetJobPoints(job));
        // A job without points keeps score 0 and uses up no rank.
        if (points <= 0)
            continue;
        const int64_t start = static_cast<int16_t>(row.GetStat(job));
        out[job] = points * 10000000000LL + start * 1000000 + rank * 10000 + (9999 - tie);
        --rank;
    }
}

// The search starts at 0 and needs a strictly higher score, so a cat without any points has no
// best job and gets -1.
int32_t CCatRecord::GetBestJob() const
{
    int64_t scores[kJobCount];
    ComputeJobScores(scores);
    int32_t best = -1;
    int64_t bestScore = 0;
    for (int32_t job = 0; job < kJobCount; ++job) {
        if (scores[job] > bestScore) {
            best = job;
            bestScore = scores[job];
        }
    }
    return best;
}

// Makes this cat the most recent one in the given slot. With three cats at 255, 254 and 253,
// touching the one at 255 moves the others to 255 and 254 and gives it 253.
void CCatRecord::TouchRecency(int32_t index)
{
    CCatRoster* roster = CurrentCatRoster();
    const uint8_t own = GetRecencyRank(index);
    int32_t others = 0;
    if (roster != nullptr) {
        for (uint32_t i = 0; i < roster->GetUsedCount(); ++i) {
            const CCatRecord* other = roster->GetByIndexConst(static_cast<int32_t>(i));
            if (other != this && other->GetRecencyRank(index) != 0)
                ++others;
        }
    }
    // A cat without a rank goes just below those already ranked: the first gets 255, the second
    // 254. Nobody has to move while fewer than 255 others hold a rank.
    if (own == 0 && others < kNewestRank) {
        SetRecencyRank(index, static_cast<uint8_t>(kNewestRank - others));
        return;
    }
    // Everyone touched more recently than this cat (all ranked ones when it
    // is new and the block is full) moves one step older; the oldest of a full
    // block drops out.
    for (uint32_t i = 0; roster != nullptr && i < roster->GetUsedCount(); ++i) {
        CCatRecord* other = roster->GetByIndex(static_cast<int32_t>(i));
        const uint8_t value = other->GetRecencyRank(index);
        if (other == this || value == 0)
            continue;
        if (own == 0)
            other->SetRecencyRank(index, value == kNewestRank ? 0 : static_cast<uint8_t>(value + 1));
        else if (value < own)
            other->SetRecencyRank(index, static_cast<uint8_t>(value + 1));
    }
    // The limit of 254 keeps the result at 1 or more when the slot is full, since 0 would mean no
    // rank.
    SetRecencyRank(index, static_cast<uint8_t>(kNewestRank - std::min(others, kNewestRank - 1)));
}

// AddJobPoints calls this before it adds, so the gain that reaches the maximum is still a touch.
// Slot 10 belongs to experience, so job slots must stay below it.
void CCatRecord::TouchJobRecency(int32_t job)
{
    const int32_t slot = JobToCultureIndex(job);
    if (GetJobPoints(job) == kJobPointsMax || slot < 0 || slot >= kRecencySlotExperience)
        return;
    TouchRecency(slot);
}

void CCatRecord::TouchExperienceRecency()
{
    if (GetExperience() != kClearedExperienceCap)
        TouchRecency(kRecencySlotExperience);
}

// A valid workplace decides the value through its job row; otherwise the character's row or its
// imported data supplies it. An invalid character row gives -1.
int32_t CCatRecord::GetWorkStatValue() const
{
    const CCharacterRow row = RowOf(GetId());
    if (!row.IsValid())
        return -1;
    const int32_t workplace = GetWorkplace();
    if (InRange(workplace, kJobCount)) {
        const CJobRow job(static_cast<uint32_t>(workplace));
        // The link counts from 1, so subtracting 1 turns it into an index, and a row without a
        // link passes -1.
        if (job.IsValid())
            return GetPartnerStatValue(false, job.GetRow(), IsMaster(), row.GetImportedLink() - 1);
    }
    return row.GetImportedLink() != 0 ? row.GetImportedValue26() : row.GetRow().S16(kRowWorkStatOffset);
}

// Returns true only when the imported cat ends up as a resident. A cat marked as new is built from
// scratch once; later refreshes keep its progress.
bool CCatRecord::RefreshImported(CCatRoster& roster)
{
    const CCharacterRow row = RowOf(GetId());
    const CImportedCat* cat = row.IsValid() && row.GetImportedLink() > 0 ? row.GetImportedCat() : nullptr;
    if (cat == nullptr)
        return false;
    // Comes before the new-cat branch, so a swapped-out cat keeps its new mark until it is
    // refreshed after being swapped back in.
    if (m_swappedOut != 0) {
        SetState(kCatOutside);
        return false;
    }
    if (cat->IsNew()) {
        const int32_t id = GetId();
        InitFromRow(id, row);
        // Without this the next refresh would build the record again and wipe what the cat has
        // gained.
        const_cast<CImportedCat*>(cat)->ClearNewMark();
        const int32_t workplace = cat->GetWorkplaceValue();
        // Behind the cats already there: the fresh record itself not listed.
        SetWorkplaceOrder(-1);
        CCatRecord* listed[CCatRoster::kOrderedPoolNodes] = {};
        const uint32_t count = roster.ListGroupDescending(workplace, listed, CCatRoster::kOrderedPoolNodes);
        SetWorkplace(workplace);
        // With three cats listed at the workplace, the newcomer gets order 3.
        SetWorkplaceOrder(static_cast<int32_t>(count));
        // The hook sees the workplace and order already set, but runs before SetState below makes
        // the cat a resident.
        if (CCatRoster::ArrivalHook hook = CCatRoster::GetImportedArrivalHook())
            hook(id);
    }
    m_talk.ClearNegativeMark();
    SetState(kCatResident);
    return true;
}

// Rebuilds the guest only when its card is there, and the result says whether that happened. With
// or without a card, a linked guest ends up outside.
bool CCatRecord::RefreshCardGuest()
{
    const CCharacterRow row = RowOf(GetId());
    if (!row.IsValid() || row.GetGuestLink() <= 0)
        return false;
    bool rebuilt = false;
    if (row.GetGuestCard() != nullptr) {
        InitFromRow(GetId(), row);
        rebuilt = true;
    }
    SetState(kCatOutside);
    return rebuilt;
}

bool CCatRecord::IsCardGuestAbsent(int32_t id)
{
    const CCharacterRow row = RowOf(id);
    return row.IsValid() && row.GetGuestLink() >= 1 && row.GetGuestCard() == nullptr;
}

// Takes over the other cat's block and talk part but keeps its own id; members outside the two are
// not copied. Copying onto itself returns early, since memcpy does not allow overlapping ranges.
void CCatRecord::CopySavedFrom(const CCatRecord& other)
{
    if (&other == this)
        return;
    const int32_t id = GetId();
    std::memcpy(m_block, other.m_block, kBlockSize);
    SetS32(kIdOffset, id);
    m_talk.CopyFrom(&other.m_talk);
}
