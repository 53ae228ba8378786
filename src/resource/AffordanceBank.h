#pragma once

#include "resource/ParamFile.h"

#include <cstdint>

class CBinderFile;

constexpr int32_t kAffordanceTableCount = 35;

// The binder of the affordance tables and the names its entries are found by.
extern const char* const kAffordanceBinderPath;
extern const char* const AffordanceTableNames[kAffordanceTableCount];

// The 35 affordance tables of one binder, held only while the AI builds its
// logic bank from them. Game thread only.
class CAffordanceBank
{
public:
    // Allocates the instance from the game-resource heap; false when that
    // fails. An existing instance is kept.
    static bool Create();
    // Unloads (when Unload has not run) and frees the instance.
    static void Destroy();

    CAffordanceBank() = default;
    CAffordanceBank(const CAffordanceBank&) = delete;
    CAffordanceBank& operator=(const CAffordanceBank&) = delete;
    // Frees nothing the bank loaded: Unload runs first.
    virtual ~CAffordanceBank() = default;

    // Loads the binder (game-resource heap) and attaches each slot's entry to
    // a new table. Nothing when the binder is held already. The binder load
    // is not checked: a missing binder or entry, or a malformed entry, gives
    // a table without image. Filled slots are skipped.
    void Load();
    // Frees the 35 tables, then the binder.
    void Unload();

    // The table of slot 0..34, else null.
    CParamFile* GetTable(int32_t slot) const;
    bool IsLoaded() const { return m_binder != nullptr; }

private:
    CParamFile* m_tables[kAffordanceTableCount] = {};
    CBinderFile* m_binder = nullptr;
};

// The instance, null before Create and after Destroy.
CAffordanceBank* GetAffordanceBank();
