/*
 * Holds a village's name, daily condition, stages, guide and representative cats in one byte block
 * that is also its save form. A stage is raised as a request and takes effect in ApplyStage, which
 * leaves the visible change to the decoration record's presets. The pick of representative cats
 * leaves out the guide, so the guide id has to be in place before it runs.
 */
#include "gamedata/records/VillageProfile.h"

#include "foundation/util/LittleEndian.h"
#include "foundation/util/RandomGenerator.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/records/VillageDecorationRecord.h"
#include "resource/MessageBank.h"
#include "resource/ParamManager.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr uint32_t kNameLength = 16;
constexpr uint32_t kConditionOffset = 17;
constexpr uint32_t kRequestedOffset = 18;
constexpr uint32_t kAppliedOffset = 19;
constexpr uint32_t kGuideOffset = 24;
constexpr uint32_t kCatsOffset = 28;
constexpr int32_t kConditionCount = 5;
constexpr uint32_t kConditionWeights[kConditionCount] = {10, 20, 40, 20, 10};
constexpr int32_t kGuides[] = {2300, 2330, 2340, 2350, 2360};
constexpr int32_t kDefaultNameMessage = 964;
constexpr int32_t kCharacterKey = 2;
constexpr int32_t kRepresentativeKind = 3;
// "でふぉるとむら" in Shift-JIS.
constexpr char kDefaultName[] = "\x82\xC5\x82\xD3\x82\xA5\x82\xE9\x82\xC6\x82\xDE\x82\xE7";
// Seven characters of two bytes each, which fit the 16-byte limit of SetName uncut.
static_assert(sizeof(kDefaultName) - 1 == 14);

bool HasCharacterRow(int32_t id)
{
    CParamManager* params = GetParamManager();
    // Without the param manager no id passes, and PickRepresentativeCats then leaves its entries
    // at -1.
    return id >= 0 && params != nullptr && params->GetRow(kCharacterKey, static_cast<uint32_t>(id)) != nullptr;
}

}  // namespace

CVillageProfile::CVillageProfile()
{
    for (int32_t i = 0; i < kRepresentativeCount; ++i)
        SetRepresentativeCat(i, -1);
}

void CVillageProfile::Clear(CVillageDecorationRecord& decoration, CDecorationItemSet& decorations)
{
    std::memset(m_bytes, 0, kSaveSize);
    // The zeros just written would read as cat id 0, so the empty entries need an explicit -1.
    for (int32_t i = 0; i < kRepresentativeCount; ++i)
        SetRepresentativeCat(i, -1);
    // Run directly because both stages are now 0: ApplyStage would find them equal and skip the
    // preset.
    RunStageAction(0, decoration, decorations);
    const int32_t guide = kGuides[RandomNext() % std::size(kGuides)];
    StoreLe16(m_bytes + kGuideOffset, static_cast<uint16_t>(guide));
    // Stored first so that the village has a name even when the message bank or its message is
    // absent; IsValidSaved refuses an empty one.
    SetName(kDefaultName);
    if (const CMessageBank* bank = GetMessageBank())
        if (const char* name = bank->GetMessage(0, kDefaultNameMessage))
            SetName(name);
}

void CVillageProfile::SetName(const char* text)
{
    // The whole field is zeroed and at most 16 bytes are copied over it, so the end mark survives
    // a long text. Null leaves the name empty.
    std::memset(m_bytes, 0, kNameSize);
    if (text != nullptr)
        std::memcpy(m_bytes, text, strnlen(text, kNameLength));
}

void CVillageProfile::SetDailyCondition(int32_t value)
{
    // Out-of-range values land on the nearest end: -3 gives 0, 9 gives 4.
    m_bytes[kConditionOffset] = static_cast<uint8_t>(std::clamp(value, 0, kConditionCount - 1));
}

void CVillageProfile::RollDailyCondition()
{
    uint32_t sum = 0;
    for (const uint32_t weight : kConditionWeights)
        sum += weight;
    // The weights add up to 100, so each is a percentage. With r = 35 the running total passes 10
    // and 30 and reaches 70 at value 2, which is stored.
    const uint32_t r = RandomNext() % sum;
    uint32_t total = 0;
    for (int32_t value = 0; value < kConditionCount; ++value) {
        total += kConditionWeights[value];
        if (r < total) {
            m_bytes[kConditionOffset] = static_cast<uint8_t>(value);
            return;
        }
    }
}

void CVillageProfile::RaiseRequestedStage()
{
    if (GetRequestedStage() < kMaxStage)
        m_bytes[kRequestedOffset] = static_cast<uint8_t>(GetRequestedStage() + 1);
}

void CVillageProfile::ApplyStage(CVillageDecorationRecord& decoration, CDecorationItemSet& decorations)
{
    if (GetAppliedStage() == GetRequestedStage())
        return;
    // Stages in between are skipped: two raises from 0 before this call go straight to 2, and the
    // stage 1 preset doesn't run.
    m_bytes[kAppliedOffset] = m_bytes[kRequestedOffset];
    RunStageAction(GetAppliedStage(), decoration, decorations);
}

// The day stamps of stages 1..3 belong to the village progress: the village
// block marks them when it applies the stage.
void CVillageProfile::RunStageAction(int32_t stage, CVillageDecorationRecord& decoration,
                                     CDecorationItemSet& decorations)
{
    switch (stage) {
    case 0:
        decoration.PresetHouseA();
        break;
    case 1:
        decoration.PresetHouseB();
        break;
    case 2:
        decoration.PresetHouseDefault(decorations);
        decoration.PresetDecorationsB(decorations);
        break;
    case 3:
        decoration.PresetDecorationsC(decorations);
        break;
    default:
        break;
    }
}

int32_t CVillageProfile::GetGuideId() const { return LoadLe16(m_bytes + kGuideOffset); }

int32_t CVillageProfile::GetRepresentativeCat(int32_t index) const
{
    if (index < 0 || index >= kRepresentativeCount)
        return -1;
    // The sign matters here: an empty entry is stored as 0xFFFF and must come back as -1, not
    // 65535.
    return static_cast<int16_t>(LoadLe16(m_bytes + kCatsOffset + 2 * index));
}

void CVillageProfile::SetRepresentativeCat(int32_t index, int32_t catId)
{
    StoreLe16(m_bytes + kCatsOffset + 2 * index, static_cast<uint16_t>(catId));
}

void CVillageProfile::PickRepresentativeCats(CCatRoster& roster)
{
    // With fewer candidates than places, the places left over stay -1 instead of keeping cats from
    // an earlier pick.
    for (int32_t i = 0; i < kRepresentativeCount; ++i)
        SetRepresentativeCat(i, -1);
    int32_t ids[CCatRoster::kRecordCount];
    uint32_t count = 0;
    for (uint32_t i = 0; i < roster.GetUsedCount(); ++i) {
        const CCatRecord* record = roster.GetByIndexConst(static_cast<int32_t>(i));
        if (record == nullptr)
            continue;
        const int32_t id = record->GetId();
        if (HasCharacterRow(id) && id != GetGuideId() && record->IsResident() &&
            record->GetEffectiveKind() == kRepresentativeKind)
            ids[count++] = id;
    }
    CRandomGenerator& source = GetRandomGenerator(kRandomField);
    // Random candidates are dropped until no more than kRepresentativeCount remain, which also
    // keeps the index of the filling loop below in range.
    while (count > kRepresentativeCount) {
        const uint32_t at = source.NextIntInRange(0, count - 1);
        // Closes the gap by moving the tail down one: {5, 8, 9} with at = 1 becomes {5, 9}. For
        // the last entry the range is empty and only the count falls.
        std::copy(ids + at + 1, ids + count, ids + at);
        --count;
    }
    // Drawing the remaining cats at random keeps roster order from deciding their places, and
    // removing each drawn entry stops it from being used twice.
    for (int32_t i = 0; count > 0; ++i) {
        const uint32_t at = source.NextIntInRange(0, count - 1);
        SetRepresentativeCat(i, ids[at]);
        std::copy(ids + at + 1, ids + count, ids + at);
        --count;
    }
}

void CVillageProfile::WriteSave(SaveDest destination) const { std::memcpy(destination.data(), m_bytes, kSaveSize); }
// A read name ends at byte 16 whatever the file holds, so GetName never runs
// past the name into the rest of the record.
void CVillageProfile::ReadSave(SaveSource source)
{
    std::memcpy(m_bytes, source.data(), kSaveSize);
    m_bytes[kNameSize - 1] = 0;
}

void CVillageProfile::ReadSystem(SaveSource source)
{
    // Bytes from kSystemReadSize on keep what the record already held.
    std::memcpy(m_bytes, source.data(), kSystemReadSize);
    m_bytes[kNameSize - 1] = 0;
}

bool CVillageProfile::IsValidSaved(SaveSource source)
{
    const uint8_t* in = source.data();
    // The name must have at least one byte and an end mark within its own field; the search
    // doesn't look beyond kNameSize.
    if (in[0] == 0 || std::find(in, in + kNameSize, uint8_t{0}) == in + kNameSize)
        return false;
    const int32_t requested = static_cast<int8_t>(in[kRequestedOffset]);
    const int32_t applied = static_cast<int8_t>(in[kAppliedOffset]);
    return in[kConditionOffset] < kConditionCount && requested >= 0 && requested <= kMaxStage && applied >= 0 &&
           applied <= kMaxStage;
}
