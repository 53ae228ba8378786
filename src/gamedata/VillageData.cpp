#include "gamedata/VillageData.h"

void CVillageData::Clear()
{
    CVillageCore::Clear();
    m_progress.Clear();
    m_culture.Clear();
}

void CVillageData::WriteSave(SaveDest destination) const
{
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

bool CVillageData::IsValidSaved(SaveSource source)
{
    return CVillageCore::IsValidSaved(source.subspan<kCoreOffset, kCoreSaveSize>());
}
