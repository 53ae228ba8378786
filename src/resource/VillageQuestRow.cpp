/*
 * Looks the row up once, at construction, in table 55.
 */
#include "resource/VillageQuestRow.h"

#include "resource/ParamRowHelpers.h"

CVillageQuestRow::CVillageQuestRow(uint32_t id) : m_row(LookUpParamRow(kTableKey, id)) {}
