#pragma once

#include "foundation/text/String.h"

#include <cstdint>

// A companion cat brought over from an earlier product's save. The save
// import fills it; until then it holds nothing (IsValid false) and every
// value reads as the empty import: -1, 0 for the talk id, an empty name.
// The values stand for the fields of a Character row that an imported cat
// replaces (the row offsets are named where they apply).
class CImportedCat
{
public:
    static constexpr int32_t kStatCount = 16;
    static constexpr int32_t kTextFieldCount = 20;

    // The text fields, in their numbering.
    enum TextField : int32_t {
        kMasterName = 0,
        kWeapon,
        kHead,
        kBody,
        kWaist,
        kArms,
        kLegs,
        kComment,
        kFirstMaster,
        kTotalClears,
        kHunts,
        kVillageChiefRank,
        kHallRank,
        kHunterRank,
        kWeaponUses,
        kHuntingFriends,
        kTotalDeaths,
        kRetires,
        kWeaponUpgrades,
        kTopFiveCompanions,
    };

    // One value a row field stands for.
    enum Value : int32_t {
        kValueNameId = 0,  // row offset 2
        kValueTalkId,      // row u16 at 8
        kValue26,
        kValueSubModelId,  // row offset 28
        kValueModelId,     // row offset 30
        kValue32,
        kValue38,
        kValueByte66,
        kValueModelNumber,  // row offset 46
        kValueCount
    };

    // The inputs of the work-stat formulas: the cat's own stat values x, y
    // and h from its home save, the two further values, and the partner
    // value a partner-stat query of the alternative kind reads.
    enum FormulaInput : int32_t { kInputX = 0, kInputY, kInputH, kInputA, kInputB, kInputPartner, kFormulaInputCount };

    CImportedCat();

    bool IsValid() const { return m_valid != 0; }
    int32_t GetNameId() const { return m_values[kValueNameId]; }
    // Never null; empty without data.
    const char* GetName() const { return m_name.Data(); }
    // -1 without data or for a kind outside 0..kStatCount-1.
    int32_t GetStat(int32_t kind) const;
    int32_t GetValue26() const { return m_values[kValue26]; }
    int32_t GetSubModelId() const { return m_values[kValueSubModelId]; }
    int32_t GetModelId() const { return m_values[kValueModelId]; }
    int32_t GetValue32() const { return m_values[kValue32]; }
    int32_t GetValue38() const { return m_values[kValue38]; }
    int32_t GetByte66() const { return m_values[kValueByte66]; }
    int32_t GetModelNumber() const { return m_values[kValueModelNumber]; }
    int32_t GetTalkId() const { return m_values[kValueTalkId]; }
    // Imported since the roster last took it in (the day change rebuilds
    // its record then); run-time only.
    bool IsNew() const { return m_valid != 0 && m_new != 0; }
    void ClearNewMark() { m_new = 0; }
    void SetNew(bool on) { m_new = on ? 1 : 0; }
    // The state value the disc's preset start resets: the new mark.
    void SetStateValue(int32_t value) { m_new = static_cast<uint8_t>(value); }
    int32_t GetStateValue() const { return m_new; }
    // The workplace the import gives the cat.
    int32_t GetWorkplaceValue() const { return GetByte66(); }
    // A Coat.param row id (16 bits), -1 without data.
    int32_t GetCoatId() const { return m_valid != 0 ? m_coatId : -1; }
    // Writes text field n into out (cut to its capacity); false and out
    // emptied for n outside 0..19 or without data.
    bool GetTextField(int32_t n, CString& out) const;
    // 0 without data or for an input outside the list.
    int32_t GetFormulaInput(int32_t input) const;
    // The cat's immunity to status gauge 0 or 18 from its home save; false
    // without data and for every other gauge.
    bool IsImmuneToGauge(int32_t gauge) const;

    // The import's side: Clear empties the cat; the setters fill it and mark
    // it valid. Out-of-range kinds, values and fields are ignored.
    void Clear();
    void SetName(const char* name);
    void SetValue(Value value, int32_t number);
    void SetStat(int32_t kind, int32_t number);
    void SetTextField(int32_t n, const char* text);
    void SetFormulaInput(int32_t input, int32_t number);
    void SetCoatId(int32_t id);
    // Gauges other than 0 and 18 are ignored.
    void SetGaugeImmunity(int32_t gauge, bool immune);

private:
    CString64 m_name;
    CString64 m_textFields[kTextFieldCount];
    int32_t m_values[kValueCount];
    int32_t m_stats[kStatCount];
    int32_t m_formulaInputs[kFormulaInputCount];
    int16_t m_coatId = -1;
    // Bit 0: gauge 0; bit 1: gauge 18.
    uint8_t m_immunities = 0;
    uint8_t m_valid = 0;
    uint8_t m_new = 0;
};
