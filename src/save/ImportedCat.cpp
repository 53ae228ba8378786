/*
 * Holds the data of one imported cat behind a single valid mark. Clear writes the empty state and
 * drops the mark; a setter that accepts its input stores it and raises the mark, so one accepted
 * value makes the whole cat valid. The bounds-checked getters test the mark first, while the
 * inline value getters read the fields directly and rely on what Clear wrote there.
 */
#include "save/ImportedCat.h"

#include <cstdint>

CImportedCat::CImportedCat() { Clear(); }

int32_t CImportedCat::GetStat(int32_t kind) const
{
    if (m_valid == 0 || kind < 0 || kind >= kStatCount)
        return -1;
    return m_stats[kind];
}

bool CImportedCat::GetTextField(int32_t n, CString& out) const
{
    if (m_valid == 0 || n < 0 || n >= kTextFieldCount) {
        out.Assign("");
        return false;
    }
    out.Assign(m_textFields[n]);
    return true;
}

void CImportedCat::Clear()
{
    m_valid = 0;
    m_new = 0;
    m_name.Assign("");
    for (CString64& field : m_textFields)
        field.Assign("");
    for (int32_t& value : m_values)
        value = -1;
    // Has to follow the loop, which has just put -1 here too.
    m_values[kValueTalkId] = 0;
    for (int32_t& stat : m_stats)
        stat = -1;
    for (int32_t& input : m_formulaInputs)
        input = 0;
    m_coatId = -1;
    m_immunities = 0;
}

namespace {

// A gauge without a bit maps to 0: the query then reads false and the setter returns early.
uint8_t ImmunityBit(int32_t gauge) { return gauge == 0 ? 1 : gauge == 18 ? 2 : 0; }

}  // namespace

bool CImportedCat::IsImmuneToGauge(int32_t gauge) const
{
    return m_valid != 0 && (m_immunities & ImmunityBit(gauge)) != 0;
}

void CImportedCat::SetGaugeImmunity(int32_t gauge, bool immune)
{
    const uint8_t bit = ImmunityBit(gauge);
    if (bit == 0)
        return;
    // With immunities 3, clearing gauge 18 gives 3 & ~2 = 1, so gauge 0 keeps its bit. A false
    // immune still marks the cat valid.
    m_immunities = static_cast<uint8_t>(immune ? m_immunities | bit : m_immunities & ~bit);
    m_valid = 1;
}

void CImportedCat::SetName(const char* name)
{
    m_name.Assign(name);
    m_valid = 1;
}

void CImportedCat::SetValue(Value value, int32_t number)
{
    if (value < 0 || value >= kValueCount)
        return;
    m_values[value] = number;
    m_valid = 1;
}

void CImportedCat::SetStat(int32_t kind, int32_t number)
{
    if (kind < 0 || kind >= kStatCount)
        return;
    m_stats[kind] = number;
    m_valid = 1;
}

void CImportedCat::SetTextField(int32_t n, const char* text)
{
    if (n < 0 || n >= kTextFieldCount)
        return;
    m_textFields[n].Assign(text);
    m_valid = 1;
}

int32_t CImportedCat::GetFormulaInput(int32_t input) const
{
    if (m_valid == 0 || input < 0 || input >= kFormulaInputCount)
        return 0;
    return m_formulaInputs[input];
}

void CImportedCat::SetFormulaInput(int32_t input, int32_t number)
{
    if (input < 0 || input >= kFormulaInputCount)
        return;
    m_formulaInputs[input] = number;
    m_valid = 1;
}

void CImportedCat::SetCoatId(int32_t id)
{
    // An id beyond 16 bits is dropped before the cast could change it; -1 passes and marks the cat
    // valid.
    if (id < INT16_MIN || id > INT16_MAX)
        return;
    m_coatId = static_cast<int16_t>(id);
    m_valid = 1;
}
