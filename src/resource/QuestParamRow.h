#pragma once

#include "resource/ParamRowView.h"

#include <cstdint>

// A row of QuestPlayerParam.param (key 5) or EnemyParam.param (key 3).
class CQuestParamRow
{
public:
    explicit CQuestParamRow(const CParamRowView& row) : m_row(row) {}

    bool IsValid() const { return m_row.IsValid(); }
    // int16 at 2c, c the type's column; 0 for a type without column.
    int32_t GetValueByType(int32_t type) const;

private:
    CParamRowView m_row;
};

// Column of status type 0..18 in a quest parameter row; -1 for none.
int32_t QuestParamTypeColumn(int32_t type);
