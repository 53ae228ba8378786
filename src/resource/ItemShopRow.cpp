/*
 * Ties a shop row to its id, with a table lookup as the fallback.
 */
#include "resource/ItemShopRow.h"

#include "resource/ParamRowHelpers.h"

CItemShopRow::CItemShopRow(int32_t id, const CParamRowView& row) : m_row(row), m_id(static_cast<int16_t>(id))
{
    // The narrowed id is the key, so 65537 looks up row 1.
    if (!m_row.IsValid())
        m_row = LookUpParamRow(kTableKey, static_cast<uint32_t>(static_cast<int32_t>(m_id)));
}
