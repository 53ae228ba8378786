/*
 * Treats a village as three parts, the inherited core, the progress and the culture record, and
 * hands clearing, saving and loading on to each in turn. The day's commit works on the core's
 * records but also passes or stamps the progress, so those two parts must belong to the same
 * village. GetVillageHolder stands apart: it finds the current village through the game data and
 * picks one holder from it.
 */
#include "gamedata/VillageData.h"

#include "gamedata/GameData.h"

void CVillageData::Clear()
{
    CVillageCore::Clear();
    m_progress.Clear();
    m_progress.MarkDay(CGrowthLevelRecord::kFirstStamp);
    m_culture.Clear();
}

void CVillageData::CommitPendingLevels()
{
    for (int32_t type = 0; type < kFacilityTypeCount; ++type)
        GetFacility(type)->CommitLevel();
    GetGrowthRecord().Commit(m_progress);
    GetLookRecord().Update();
    GetRaceCourseRecord().ApplyStage();
    ApplyProfileStage();
    GetDayStateRecord().Commit();
    GetEventLevelRecord().Commit();
    GetShopBuildingRecord().Commit();
    GetKitchenRecord().StartVillage();
}

void CVillageData::ApplyProfileStage()
{
    CVillageProfile& profile = GetProfile();
    // Read before ApplyStage so that a change can be told afterwards: 1 to 2 marks day 2, while 2
    // to 2 or 3 to 4 marks nothing.
    const int32_t before = profile.GetAppliedStage();
    profile.ApplyStage(GetDecorationRecord(), GetDecorationSet());
    // Stages 1..3 have day stamps 1..3; stage 0 and stages past 3 none.
    const int32_t stage = profile.GetAppliedStage();
    if (stage != before && stage >= 1 && stage <= 3)
        m_progress.MarkDay(stage);
}

void CVillageData::WriteSave(SaveDest destination) const
{
    // Offsets and sizes are template arguments of fixed-size spans, so a slice running past the
    // form does not compile. ReadSave must keep the same three slices.
    CVillageCore::WriteSave(destination.subspan<kCoreOffset, kCoreSaveSize>());
    m_progress.WriteSave(destination.subspan<kProgressOffset, kProgressSaveSize>());
    m_culture.WriteSave(destination.subspan<kCultureOffset, CVillageCultureRecord::kSaveSize>());
}

void CVillageData::ReadSave(SaveSource source)
{
    CVillageCore::ReadSave(source.subspan<kCoreOffset, kCoreSaveSize>());
    m_progress.ReadSave(source.subspan<kProgressOffset, kProgressSaveSize>());
    m_culture.ReadSave(source.subspan<kCultureOffset, CVillageCultureRecord::kSaveSize>());
}

void CVillageData::CopyCoreHeadFrom(const CVillageData& other)
{
    if (&other != this)
        CopyVisitedMapsFrom(other);
}

void CVillageData::ReadSystem(SystemSource source)
{
    CVillageCore::ReadSystem(source.subspan<0, CVillageCore::kSystemSize>());
    m_progress.ReadSystem(source.subspan<kSystemProgressOffset, CVillageProgress::kSystemSize>());
    // Culture ends at byte 59,876, and the 128 bytes from there to 60,004 are passed over.
    m_culture.ReadSystem(source.subspan<kSystemCultureOffset, CVillageCultureRecord::kSystemSize>());
}

bool CVillageData::IsValidSaved(SaveSource source)
{
    return CVillageCore::IsValidSaved(source.subspan<kCoreOffset, kCoreSaveSize>());
}

CItemHolder* GetVillageHolder(int32_t group, int32_t index)
{
    CGameData* data = GetGameData();
    CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    if (village == nullptr)
        return nullptr;
    // The index goes on unchecked, so null for a bad index has to come from the getters.
    switch (group) {
    case 0:
        return village->GetStock180(index);
    case 3:
        return village->GetStock88(index);
    case 4:
        return village->GetHolder68(index);
    default:
        return nullptr;
    }
}
