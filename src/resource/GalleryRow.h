#pragma once

#include "resource/ParamRowView.h"

#include <cstdint>

// A row of GalleryParam.param (table key 79); its users read the row.
class CGalleryRow
{
public:
    static constexpr int32_t kTableKey = 79;

    // Looks the row up unless a row is given or the id is negative.
    explicit CGalleryRow(int32_t id, const CParamRowView& row = {});

    bool IsValid() const { return m_row.IsValid(); }
    const CParamRowView& GetRow() const { return m_row; }
    int32_t GetId() const { return m_id; }

private:
    int32_t m_id;
    CParamRowView m_row;
};
