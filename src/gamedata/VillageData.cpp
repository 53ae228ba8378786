#include "gamedata/VillageData.h"

#include <cstring>

void CVillageData::Clear()
{
    m_core.Clear();
    m_progress.Clear();
    m_culture.Clear();
}

void CVillageData::WriteSave(SaveDest destination) const
{
    m_core.Write(destination.subspan<kCoreOffset, kCoreSaveSize>());
    m_progress.Write(destination.subspan<kProgressOffset, kProgressSaveSize>());
    m_culture.WriteSave(destination.subspan<kCultureOffset, CVillageCultureRecord::kSaveSize>());
}

void CVillageData::ReadSave(SaveSource source)
{
    m_core.Read(source.subspan<kCoreOffset, kCoreSaveSize>());
    m_progress.Read(source.subspan<kProgressOffset, kProgressSaveSize>());
    m_culture.ReadSave(source.subspan<kCultureOffset, CVillageCultureRecord::kSaveSize>());
}

void CVillageData::CopyCoreHeadFrom(const CVillageData& other)
{
    if (&other != this)
        std::memcpy(m_core.Bytes().data(), other.m_core.Bytes().data(), kCoreHeadSize);
}
