/*
 * Decides which suggestion kinds a target offers, at what value, and whether the target is usable
 * and in view. EvaluateTarget splits on the handle kind and fills a record and a state; KindBit
 * and KindValue then read the logic bank's tables through them, so a successful evaluation must
 * come first. SuggestionAppliesToKind joins that bit with IsTargetUsableForKind, which resolves
 * the handle again and looks at the target's present condition. The view tests need only the
 * handle or character, not a record.
 */
#include "ai/AiTargetEvaluation.h"

#include "ai/AiCharacters.h"
#include "ai/AiPartyStats.h"
#include "ai/AiSuggestionControl.h"
#include "resource/AiLogicBank.h"
#include "resource/ParamManager.h"

namespace {

constexpr int32_t kCollectPointTable = 29;
constexpr uint32_t kClassOffset = 122;
constexpr uint32_t kSpotClassOffset = 4;
constexpr uint32_t kHiddenSpotClassOffset = 44;
// Job 10 in the party shows hidden spots as what they hide.
constexpr uint32_t kJobTenBit = 0x400;
constexpr int32_t kCompanionClass = 19;
constexpr int32_t kUnnoticedClass = 30;
constexpr int32_t kUsedUpClass = 28;
// The strict-target byte of a kind's SuggestParam row: no layout names it,
// so it sits in the widened row's byte 21.
constexpr uint32_t kStrictTargetOffset = 21;
constexpr int32_t kStateCount = kAiTableValueCount;

// Bit 21 or 26 of the second status word or a spot's view flags.
constexpr uint32_t kNearViewBits = (1u << 21) | (1u << 26);
constexpr uint32_t kCompanionNearView = 0x4000;

// Point rows hold classes 0..21, then 28, 29, 30: the value slot of a class,
// -1 for the classes without one.
int32_t PointSlot(int32_t cls)
{
    if (cls >= 0 && cls <= 21)
        return cls;
    // Closes the gap left by classes 22 to 27: 28, 29 and 30 become slots 22, 23 and 24.
    if (cls >= 28 && cls <= 30)
        return cls - 6;
    return -1;
}

// One side edge in view is enough: with centre x 10 and radius 2 the points 8 and 12 are tested.
// The characters interface must exist, which callers ensure by resolving the character through it
// or testing it.
bool EdgeInView(const CActor* character, int32_t test)
{
    IAiCharacters* characters = GetAiCharacters();
    IAiQuestField* field = GetAiQuestField();
    float centre[3] = {0.0f, 0.0f, 0.0f};
    if (field == nullptr || !characters->GetSensorCentre(character, centre))
        return false;
    const float radius = characters->GetHitRadius(character);
    return field->IsInView(test, centre[0] - radius) || field->IsInView(test, centre[0] + radius);
}

// A non-null result implies that the characters interface exists, and callers rely on that when
// they use it afterwards.
const CActor* CharacterOf(int32_t handle)
{
    IAiCharacters* characters = GetAiCharacters();
    return characters != nullptr ? characters->Resolve(handle) : nullptr;
}

// Likewise, a non-null spot implies that the quest field exists.
CCollectSpot* SpotOf(int32_t handle)
{
    IAiQuestField* field = GetAiQuestField();
    return field != nullptr ? field->ResolveSpot(handle) : nullptr;
}

}  // namespace

int32_t AiTargetClass(const CAiTargetRecord& record)
{
    if (record.mode == 0)
        return record.cls;
    // The offset keeps the two numberings apart, as point classes end at 30: a companion, class 19
    // in mode 1, becomes 50.
    if (record.mode == 1)
        return record.cls + 31;
    return -1;
}

int32_t AiTargetStateOf(uint32_t word)
{
    if (word == 0)
        return 0;
    static constexpr struct
    {
        uint32_t bits;
        int32_t state;
    } kStates[] = {{0x2, 1},   {0x4, 2},   {0x8, 3},   {0x10, 4},   {0x60, 5},    {0x80, 6},
                   {0x100, 7}, {0x200, 8}, {0x400, 9}, {0x800, 10}, {0x1000, 11}, {0x20000, 12}};
    // Table order decides when several bits are set: 0x84 matches 0x4 first and gives state 2, not
    // 6. Either bit of 0x60 gives 5, and a word with only unlisted bits falls through to 0.
    for (const auto& s : kStates)
        if ((word & s.bits) != 0)
            return s.state;
    return 0;
}

bool EvaluateTarget(CAiTargetRecord& record, int32_t* state, int32_t handle)
{
    switch (AiHandleKind(handle)) {
    case kAiHandleKindCharacter:
        return EvaluateCharacterTarget(record, state, CharacterOf(handle));
    case kAiHandleKindSpot:
        return EvaluateSpotTarget(record, state, SpotOf(handle));
    default:
        return false;
    }
}

// Friendly characters count only as network copies; others are refused before anything is written.
// When the bank lookup fails, state, mode and class are already set, so callers must go by the
// result.
bool EvaluateCharacterTarget(CAiTargetRecord& record, int32_t* state, const CActor* character)
{
    IAiCharacters* characters = GetAiCharacters();
    if (character == nullptr || characters == nullptr)
        return false;
    const uint16_t flags = characters->GetStatusFlags(character);
    if ((flags & kAiStatusFriendly) != 0) {
        if ((flags & kAiStatusNetworkCopy) == 0)
            return false;
        *state = AiTargetStateOf(characters->GetTimedStatusWord(character));
        record.mode = 1;
        record.cls = kCompanionClass;
    } else if (characters->IsNoticeArmed(character) && !characters->IsNoticeTriggered(character)) {
        *state = 0;
        // An armed but untriggered character is judged by the point rows, so its status word plays
        // no part.
        record.mode = 0;
        record.cls = kUnnoticedClass;
    } else {
        int32_t cls = -1;
        if (!characters->GetRowField(character, kClassOffset, &cls))
            cls = -1;
        *state = AiTargetStateOf(characters->GetTimedStatusWord(character));
        record.mode = 1;
        record.cls = cls;
    }
    const CAiLogicBank* bank = GetAiLogicBank();
    // Only the chosen mode's table pointer is set; the other keeps its earlier value, so readers
    // must select by mode.
    if (record.mode == 1) {
        // Table B(c) is the bank's table c - 1, for classes 1..29.
        record.tableB = bank != nullptr ? bank->GetTableRecords(record.cls - 1) : nullptr;
        return record.tableB != nullptr;
    }
    record.tableA = bank != nullptr ? bank->GetPointRecords() : nullptr;
    return record.tableA != nullptr;
}

// Without a valid row the class of an unused spot stays -1. That still succeeds when the bank has
// point records, but KindBit then answers false.
bool EvaluateSpotTarget(CAiTargetRecord& record, int32_t* state, const CCollectSpot* spot)
{
    IAiQuestField* field = GetAiQuestField();
    if (spot == nullptr || field == nullptr)
        return false;
    int32_t cls = -1;
    if (field->IsSpotUsedUp(spot)) {
        cls = kUsedUpClass;
    } else if (CParamManager* params = GetParamManager()) {
        const int32_t pointId = field->GetSpotKind(spot);
        const CParamRowView row =
            pointId >= 0 ? params->GetRowView(kCollectPointTable, static_cast<uint32_t>(pointId)) : CParamRowView{};
        if (row.IsValid()) {
            cls = row.S16(kSpotClassOffset);
            const int32_t stateFlags = field->GetSpotStateFlags(spot);
            const CAiPartyStats* stats = CAiPartyStats::Get();
            // Hidden means bit 0 set and bit 1 clear: flags 1 qualify, flags 3 do not.
            const bool hidden = (stateFlags & 1) != 0 && (stateFlags & 2) == 0;
            if (hidden && stats != nullptr && (stats->GetJobSet().GetJobMask() & kJobTenBit) != 0) {
                if (const int16_t alternative = row.S16(kHiddenSpotClassOffset); alternative >= 0)
                    cls = alternative;
            }
        }
    }
    *state = 0;
    record.mode = 0;
    record.cls = cls;
    const CAiLogicBank* bank = GetAiLogicBank();
    record.tableA = bank != nullptr ? bank->GetPointRecords() : nullptr;
    return record.tableA != nullptr;
}

bool KindBit(const CAiTargetRecord& record, int32_t kind, int32_t state)
{
    if (kind < 0 || kind >= kAiLogicKindCount)
        return false;
    if (record.mode == 0) {
        if (record.tableA == nullptr || PointSlot(record.cls) < 0)
            return false;
        // The bit is picked by the class itself, not by its value slot: class 30 reads bit 30 here
        // but slot 24 in KindValue. The PointSlot test also keeps the shift within 0 to 30.
        return (record.tableA[kind].flags >> record.cls & 1u) != 0;
    }
    // Any mode but 0 is read as a state table; a fresh record has mode -1 and no table, so it
    // yields false.
    if (record.tableB == nullptr || state < 0 || state >= kStateCount)
        return false;
    return (record.tableB[kind].flags >> state & 1u) != 0;
}

int32_t KindValue(const CAiTargetRecord& record, int32_t kind, int32_t state)
{
    if (kind < 0 || kind >= kAiLogicKindCount)
        return 0;
    if (record.mode == 0) {
        const int32_t slot = PointSlot(record.cls);
        return record.tableA != nullptr && slot >= 0 ? record.tableA[kind].values[slot] : -1;
    }
    if (record.tableB == nullptr || state < 0 || state >= kStateCount)
        return 0;
    return record.tableB[kind].values[state];
}

// An id without a kind is refused here, even for the handles that SuggestionAppliesToKind lets
// through.
bool SuggestionApplies(int32_t id, int32_t handle, const CAiTargetRecord& record, int32_t state)
{
    const int32_t kind = id < 0 ? -1 : SuggestionKindOf(id);
    return kind >= 0 && SuggestionAppliesToKind(kind, handle, record, state);
}

bool SuggestionAppliesToKind(int32_t kind, int32_t handle, const CAiTargetRecord& record, int32_t state)
{
    // Handles of any other kind skip both tests and pass: -1, for example, has 255 in its top
    // byte.
    const uint32_t handleKind = AiHandleKind(handle);
    if (handleKind != kAiHandleKindCharacter && handleKind != kAiHandleKindSpot)
        return true;
    return KindBit(record, kind, state) && IsTargetUsableForKind(kind, handle);
}

// The kind needs a valid suggestion row whatever the target is. Characters must also have hit
// points left, not be disabled and, when the strict byte is non-zero, have a counter value.
bool IsTargetUsableForKind(int32_t kind, int32_t handle)
{
    const CAiLogicBank* bank = GetAiLogicBank();
    if (bank == nullptr || kind < 0 || kind >= kAiLogicKindCount)
        return false;
    const AiSuggestEntry* entry = bank->GetSuggestEntry(AiLogicKindIds[kind]);
    if (entry == nullptr || !entry->row.IsValid())
        return false;
    switch (AiHandleKind(handle)) {
    case kAiHandleKindSpot: {
        IAiQuestField* field = GetAiQuestField();
        const CCollectSpot* spot = SpotOf(handle);
        return spot != nullptr && field->CanSpotBeUsed(spot);
    }
    case kAiHandleKindCharacter: {
        IAiCharacters* characters = GetAiCharacters();
        const CActor* c = CharacterOf(handle);
        if (c == nullptr || characters->GetHitPoints(c) <= 0 ||
            (characters->GetStatusFlags(c) & kAiStatusDisabled) != 0)
            return false;
        return entry->row.U8(kStrictTargetOffset) == 0 || characters->HasCounterValue(c);
    }
    default:
        return false;
    }
}

bool IsTargetInView0(int32_t handle)
{
    switch (AiHandleKind(handle)) {
    case kAiHandleKindCharacter: {
        IAiCharacters* characters = GetAiCharacters();
        const CActor* c = CharacterOf(handle);
        if (c == nullptr)
            return false;
        const uint32_t view = static_cast<uint32_t>(characters->GetViewFlags(c));
        // Friendly characters need their own flag bit and an edge inside view 0; for the others
        // the flag bits alone decide.
        if ((characters->GetStatusFlags(c) & kAiStatusFriendly) == 0)
            return (view & kNearViewBits) != 0;
        return (view & kCompanionNearView) != 0 && EdgeInView(c, 0);
    }
    case kAiHandleKindSpot: {
        const CCollectSpot* spot = SpotOf(handle);
        return spot != nullptr &&
               (static_cast<uint32_t>(GetAiQuestField()->GetSpotViewFlags(spot)) & kNearViewBits) != 0;
    }
    default:
        return false;
    }
}

bool IsCharacterInView1(const CActor* character)
{
    IAiCharacters* characters = GetAiCharacters();
    // Without the stage's view nobody is in view.
    if (character == nullptr || characters == nullptr || GetAiQuestField() == nullptr ||
        (characters->GetViewFlags(character) & kAiViewSensed) == 0)
        return false;
    return EdgeInView(character, 1);
}

// Characters need the sensed flag and an edge inside view 1, while spots are judged by their
// on-stage flag alone.
bool IsTargetInView1(int32_t handle)
{
    switch (AiHandleKind(handle)) {
    case kAiHandleKindCharacter:
        return IsCharacterInView1(CharacterOf(handle));
    case kAiHandleKindSpot: {
        const CCollectSpot* spot = SpotOf(handle);
        return spot != nullptr && (GetAiQuestField()->GetSpotViewFlags(spot) & kAiSpotOnStage) != 0;
    }
    default:
        return false;
    }
}
