/*
 * Holds one row view, fetched by id when the object is built; the accessors only expose that view.
 */
#pragma once

#include "resource/ParamRowView.h"

#include <cstdint>

// A row of VillageQuest.param (table key 55).
class CVillageQuestRow
{
public:
    static constexpr int32_t kTableKey = 55;

    explicit CVillageQuestRow(uint32_t id);

    bool IsValid() const { return m_row.IsValid(); }
    const CParamRowView& GetRow() const { return m_row; }

private:
    CParamRowView m_row;
};
