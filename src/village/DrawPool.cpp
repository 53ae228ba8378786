#include "village/DrawPool.h"

#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/facilities/FacilityKinds.h"
#include "village/FacilityStates.h"
#include "village/Lottery.h"

namespace {

constexpr int32_t kSlotFacility = 4;

}  // namespace

CDrawPool::~CDrawPool() { Reset(); }

void CDrawPool::Init(int32_t facilitySlot, int32_t facilityType, int32_t step, int32_t tableKind, bool wide,
                     uint8_t thresholdPercent)
{
    int32_t rowId = -1;
    if (facilitySlot >= 0 && GetGameData() != nullptr) {
        CVillageData* village = GameDataVillage();
        CFacilityKind* facility = village != nullptr ? village->GetFacility(kSlotFacility) : nullptr;
        if (facility != nullptr)
            rowId = facility->GetSlotValue(facilitySlot);
    }
    if (rowId == -1)
        rowId = FacilityLotteryRowId(facilityType, step);
    m_lottery = NewInHeap<CLotteryTable>(kHeapGameResource, tableKind, rowId);
    m_wide = wide ? 1 : 0;
    m_threshold = thresholdPercent;
}

void CDrawPool::Reset()
{
    DeleteInHeap(m_lottery);
    m_lottery = nullptr;
}

int16_t CDrawPool::Next()
{
    if (m_lottery == nullptr)
        return -1;
    return static_cast<int16_t>(DrawWeightedLottery(*m_lottery, m_wide != 0));
}

int32_t CDrawPool::GetRowId() const { return m_lottery != nullptr ? m_lottery->GetRowId() : -1; }

int32_t CDrawPool::GetTableKind() const { return m_lottery != nullptr ? m_lottery->GetKind() : -1; }
