/*
 * Records marks for special cats by their place among the special cats of the current roster, not
 * by cat id. MarkCat and IsCatMarked turn an id into a place through SpecialIndexOf, while
 * MarkCatsInState3 walks the roster itself and must number the cats in the same way.
 */
#include "gamedata/records/SpecialCatMarks.h"

#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "resource/CharacterRow.h"
#include "resource/ParamManager.h"

namespace {

bool IsSpecialCat(int32_t id)
{
    CParamManager* params = GetParamManager();
    // A negative id is refused here because the cast below would turn it into a huge row key.
    if (params == nullptr || id < 0)
        return false;
    const CParamRowView row = params->GetRowView(CCharacterRow::kTableKey, static_cast<uint32_t>(id));
    return row.U8(CSpecialCatMarks::kSpecialByteOffset) != 0;
}

const CCatRoster* CurrentRoster()
{
    const CGameData* data = GetGameData();
    const CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    return village != nullptr ? &village->GetRoster() : nullptr;
}

}  // namespace

int32_t CSpecialCatMarks::SpecialIndexOf(int32_t catId)
{
    const CCatRoster* roster = CurrentRoster();
    if (roster == nullptr)
        return -1;
    int32_t place = 0;
    const int32_t used = static_cast<int32_t>(roster->GetUsedCount());
    for (int32_t i = 0; i < used && i < CCatRoster::kRecordCount; ++i) {
        const int32_t id = roster->GetByIndexConst(i)->GetId();
        // Ordinary cats take no place: with cats 5 (special), 9 (ordinary) and 12 (special), cat
        // 12 has place 1.
        if (!IsSpecialCat(id))
            continue;
        if (id == catId)
            return place;
        ++place;
    }
    return -1;
}

bool CSpecialCatMarks::MarkCat(int32_t catId)
{
    const int32_t place = SpecialIndexOf(catId);
    if (place < 0 || place >= kMarkCount)
        return false;
    SavedBytes()[uint32_t(place)] = 1;
    return true;
}

bool CSpecialCatMarks::IsCatMarked(int32_t catId) const
{
    const int32_t place = SpecialIndexOf(catId);
    return place >= 0 && place < kMarkCount && SavedBytes()[uint32_t(place)] != 0;
}

void CSpecialCatMarks::MarkCatsInState3(bool multiplayerGuest)
{
    const CCatRoster* roster = CurrentRoster();
    if (!multiplayerGuest || roster == nullptr)
        return;
    int32_t place = 0;
    const int32_t used = static_cast<int32_t>(roster->GetUsedCount());
    for (int32_t i = 0; i < used && i < CCatRoster::kRecordCount && place < kMarkCount; ++i) {
        const CCatRecord* cat = roster->GetByIndexConst(i);
        if (!IsSpecialCat(cat->GetId()))
            continue;
        if (cat->GetState() == 3)
            SavedBytes()[uint32_t(place)] = 1;
        // The place advances for special cats in other states too; otherwise later marks would
        // land on the wrong cat.
        ++place;
    }
}
