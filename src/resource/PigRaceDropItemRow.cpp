/*
 * Draws one dropped item from a row's sixteen weighted slots, using the race's random source
 * unless the caller gives one.
 */
#include "resource/PigRaceDropItemRow.h"

#include "foundation/util/RandomGenerator.h"
#include "resource/ParamRowHelpers.h"

CPigRaceDropItemRow::CPigRaceDropItemRow(int32_t id)
    : m_row(LookUpParamRow(kTableKey, static_cast<uint32_t>(id))), m_id(id)
{
}

int32_t CPigRaceDropItemRow::PickDropItem() const { return PickDropItem(GetRandomGenerator(kRandomRaceCharacters)); }

int32_t CPigRaceDropItemRow::PickDropItem(CRandomGenerator& source) const
{
    if (!m_row.IsValid())
        return -1;
    uint32_t sum = 0;
    // Slots with item -1 count here but are skipped below, so their weight is the chance of no
    // drop: 30 on an item and 10 on an empty slot sum to 40, and r of 31..40 returns -1.
    for (uint32_t i = 0; i < kItemCount; ++i)
        sum += m_row.U8(32 + i);
    if (sum == 0)
        return -1;
    const uint32_t r = source.NextIntInRange(0, sum);
    int32_t total = 0;
    for (uint32_t i = 0; i < kItemCount; ++i) {
        const int32_t item = m_row.S16(2 * i);
        const int32_t weight = m_row.S8(32 + i);
        if (item == -1 || weight <= 0)
            continue;
        total += weight;
        if (static_cast<uint32_t>(total) >= r)
            return item;
    }
    return -1;
}
