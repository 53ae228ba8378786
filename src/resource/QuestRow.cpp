/*
 * Binds a quest id to its table row once, at construction, and lists row ids by position without
 * needing an instance.
 */
#include "resource/QuestRow.h"

#include "resource/ParamManager.h"
#include "resource/ParamRowHelpers.h"

CQuestRow::CQuestRow(uint32_t id) : m_row(LookUpParamRow(kTableKey, id)) {}

uint32_t CQuestRow::GetIdAt(int32_t n)
{
    const CParamManager* params = GetParamManager();
    return params == nullptr ? 0 : params->GetRowId(kTableKey, n);
}
