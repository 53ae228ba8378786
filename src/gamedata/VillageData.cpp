#include "gamedata/VillageData.h"

#include "foundation/util/LittleEndian.h"

namespace {

constexpr uint32_t kDayCounterOffset = 0;
constexpr uint32_t kPhaseOffset = 2;

}  // namespace

void CVillageData::Clear()
{
    CVillageCore::Clear();
    m_progress.Clear();
    m_culture.Clear();
}

void CVillageData::WriteSave(SaveDest destination) const
{
    CVillageCore::WriteSave(destination.subspan<kCoreOffset, kCoreSaveSize>());
    m_progress.Write(destination.subspan<kProgressOffset, kProgressSaveSize>());
    m_culture.WriteSave(destination.subspan<kCultureOffset, CVillageCultureRecord::kSaveSize>());
}

void CVillageData::ReadSave(SaveSource source)
{
    CVillageCore::ReadSave(source.subspan<kCoreOffset, kCoreSaveSize>());
    m_progress.Read(source.subspan<kProgressOffset, kProgressSaveSize>());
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

int32_t CVillageData::GetDayCounter() const { return LoadLe16(m_progress.Bytes().data() + kDayCounterOffset); }

int32_t CVillageData::GetPhase() const { return m_progress.Bytes()[kPhaseOffset]; }
