/*
 * Keeps a valid row it is given, otherwise looks one up by non-negative id.
 */
#include "resource/GalleryRow.h"

#include "resource/ParamRowHelpers.h"

CGalleryRow::CGalleryRow(int32_t id, const CParamRowView& row) : m_id(id), m_row(row)
{
    if (!m_row.IsValid() && m_id >= 0)
        m_row = LookUpParamRow(kTableKey, static_cast<uint32_t>(m_id));
}
