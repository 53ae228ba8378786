/*
 * Turns the raw records of a cut's bindings into choices: which character, player slot or object
 * is meant, which body, weapon and expression to use, and which directory name a resource path
 * yields. The functions keep no state of their own. They ask the scene holder, game data and cat
 * roster at the moment of the call, so one record can resolve differently once those change.
 */
#include "world/SceneCast.h"

#include "foundation/text/String.h"
#include "foundation/util/Path.h"
#include "gamedata/GameData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "graphics/MqbReader.h"
#include "resource/CharacterRow.h"
#include "resource/JobRow.h"
#include "save/PlayerProfile.h"
#include "village/rules/SharedRules.h"
#include "world/SceneHolder.h"

#include <algorithm>

namespace {

constexpr int32_t kPlayerStep = 10000;
constexpr int32_t kPlayerCount = 4;
// Character row fields (through the imported cat where it has them).
constexpr uint32_t kRowModelNumber = 4;
constexpr uint32_t kRowWeapon = 26;
constexpr uint32_t kRowExpressionHold = 25;
constexpr uint32_t kRowExpression = 38;
constexpr uint32_t kRowKind = 0;
// The job row's tools: the cat's own, the master's.
constexpr uint32_t kJobFirstTool = 8;
constexpr uint32_t kJobSecondTool = 10;
constexpr int32_t kJobCount = 15;
// A resource path longer than this is cut.
constexpr int32_t kMaxPathUnits = 255;

CParamRowView ParamBlock(MqbParam param)
{
    // A parameter of another type gives the same empty view as a missing one, so callers need a
    // single test.
    if (!param || param.GetType() != mqb::kParamBlock)
        return {};
    return {param.GetData(), param.GetDataSize()};
}

uint32_t SortUnique(int32_t* ids, uint32_t count)
{
    std::sort(ids, ids + count);
    // unique drops only equal neighbours, hence the sort before it: {5, 3, 5} becomes {3, 5} with
    // count 2. What lies past the new count is left over and must not be read.
    return static_cast<uint32_t>(std::unique(ids, ids + count) - ids);
}

}  // namespace

bool ReadSceneCastRecord(const CMqbReader& reader, MqbActorBinding binding, SceneCastRecord* out)
{
    const CParamRowView block = ParamBlock(reader.GetActorBindingParam(binding, 0));
    if (!block)
        return false;
    out->characterId = block.Read<int32_t>(0, -1);
    out->sceneParam = block.Read<int32_t>(4, -1);
    out->objectParam = block.Read<int32_t>(8, -1);
    out->hideWeapon = block.U8(12);
    out->voiceVariant = block.U8(13);
    out->renderBucket = block.U8(14);
    out->jobTool = block.U8(15);
    return true;
}

CParamRowView SceneTrackData(const CMqbReader& reader, MqbTrack track)
{
    return ParamBlock(reader.GetTrackParam(track, 0));
}

int32_t ResolveCastId(const SceneCastRecord* record, bool* unset, int32_t* playerSlot)
{
    *unset = false;
    *playerSlot = -1;
    if (record == nullptr)
        return -1;
    int32_t value;
    if (record->sceneParam < 0) {
        // A negative id of the record is flattened to -1, while a negative scene parameter is
        // passed on unchanged below.
        value = record->characterId < 0 ? -1 : record->characterId;
    } else {
        const CSceneHolder* holder = GetSceneHolder();
        // Without a scene holder the parameter counts as unset too.
        value = holder != nullptr ? holder->GetParam(record->sceneParam) : -1;
        *unset = value < 0;
    }
    // 20000 gives slot 2 and 0 gives slot 0, both returning 0; 10001 is returned as it is with
    // slot -1. The slot has no upper limit here: 50000 gives 5, which ScenePlayer then refuses.
    if (value < 0 || value % kPlayerStep != 0)
        return value;
    *playerSlot = value / kPlayerStep;
    return 0;
}

int32_t ResolveObjectId(const SceneCastRecord* record, bool* unset)
{
    *unset = false;
    // Index 0 means no object here, whereas ResolveCastId accepts scene parameter 0.
    if (record == nullptr || record->objectParam <= 0)
        return -1;
    const CSceneHolder* holder = GetSceneHolder();
    const int32_t value = holder != nullptr ? holder->GetObjectParam(record->objectParam) : -1;
    *unset = value < 0;
    return value;
}

CPlayerProfile* ScenePlayer(int32_t slot)
{
    const CGameData* data = GetGameData();
    if (data == nullptr || slot < 0 || slot >= kPlayerCount)
        return nullptr;
    return data->GetPlayerAt(static_cast<uint32_t>(slot));
}

int32_t CastBodyVariant(bool voiceVariant, bool hasVoice, int32_t voiceType)
{
    if (!voiceVariant || !hasVoice)
        return kRowBody;
    return IsVoiceTypeGroupA(voiceType) ? 0 : 1;
}

int32_t CastRowModelNumber(const CCharacterRow& row)
{
    // A row linked to an imported cat takes the number from that cat; the row's own field is then
    // ignored. The weapon and the expression follow the same rule.
    return row.GetImportedLink() != 0 ? row.GetImportedModelNumber() : row.GetRow().S16(kRowModelNumber);
}

int32_t CastRowWeapon(const CCharacterRow& row)
{
    return row.GetImportedLink() != 0 ? row.GetImportedValue26() : row.GetRow().S16(kRowWeapon);
}

int32_t CastRowExpression(const CCharacterRow& row)
{
    return row.GetImportedLink() != 0 ? row.GetImportedValue38() : row.GetRow().S16(kRowExpression);
}

// The sense is turned round: a byte of 0 in the row gives 1. It comes from the row itself even
// when an imported cat is linked.
uint8_t CastRowExpressionHold(const CCharacterRow& row) { return row.GetRow().U8(kRowExpressionHold) == 0 ? 1 : 0; }

int32_t CastBodyId(const CCharacterRow& row, int32_t variant)
{
    if (variant == 0)
        return ChooseAltModelId(true);
    if (variant == 1)
        return ChooseAltModelId(false);
    return AddPlayerModelVariant(row.GetSubModelId());
}

int32_t PickCastWeapon(int32_t weaponId, int32_t characterId, const CCharacterRow& row, bool jobTool)
{
    if (!jobTool || !row.IsValid() || row.GetRow().U8(kRowKind) != 0 || row.GetImportedLink() != 0 ||
        row.GetGuestLink() != 0)
        return weaponId;
    CCatRoster* roster = CurrentCatRoster();
    const CCatRecord* cat = roster != nullptr ? roster->FindByIdConst(characterId) : nullptr;
    if (cat == nullptr)
        return weaponId;
    const int32_t workplace = cat->GetWorkplace();
    // A workplace outside 0..14 gives an empty job row, which leads to weaponId below instead of a
    // read outside the table.
    const CJobRow job = workplace >= 0 && workplace < kJobCount ? CJobRow(static_cast<uint32_t>(workplace)) : CJobRow();
    if (!job.IsValid())
        return weaponId;
    return job.GetRow().S16(cat->IsMaster() ? kJobSecondTool : kJobFirstTool);
}

uint32_t PairPartIds(int32_t* heads, uint32_t headCount, int32_t* bodies, uint32_t bodyCount, ScenePartPair* out,
                     uint32_t capacity)
{
    // Both of the caller's arrays are reordered and stripped of duplicates in place.
    headCount = SortUnique(heads, headCount);
    bodyCount = SortUnique(bodies, bodyCount);
    uint32_t h = 0, b = 0, n = 0;
    // A merge of two sorted lists: heads {3, 5} and bodies {5, 7} give {3, -1}, {5, 5}, {-1, 7}.
    // Pairs beyond the capacity are dropped without notice.
    while ((h < headCount || b < bodyCount) && n < capacity) {
        if (h < headCount && b < bodyCount && heads[h] == bodies[b]) {
            out[n++] = {heads[h++], bodies[b++]};
        } else if (h < headCount && (b == bodyCount || heads[h] < bodies[b])) {
            out[n++] = {heads[h++], -1};
        } else {
            out[n++] = {-1, bodies[b++]};
        }
    }
    return n;
}

void SceneResourceDirectory(const uint8_t* path16, CString& out)
{
    out.Assign("");
    if (path16 == nullptr)
        return;
    CPathString path;
    // Each unit is two bytes, low byte first. The bound also ends the loop for a path that has no
    // terminator.
    for (int32_t i = 0; i < kMaxPathUnits; ++i) {
        const uint32_t unit = uint32_t(path16[2 * i]) | uint32_t(path16[2 * i + 1]) << 8;
        if (unit == 0)
            break;
        // Paths name files: anything beyond ASCII cannot match a binder name.
        path.AppendChar(unit < 0x80 ? char(unit) : '?');
    }
    out.Assign(GetDirectoryName(GetParentDirectory(path)));
}
