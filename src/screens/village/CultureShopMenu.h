/*
 * Fills the hooks of the shared shop screen from one fixed array: BuildList writes m_entries and
 * m_count, the getters read them back, and the On hooks act on a choice and remember an adoption
 * until the screen closes.
 */
#pragma once

#include "screens/village/EnhancingShopMenu.h"

#include <cstdint>

// The culture shop (UI flag 56): every Culture row, adopted for culture-shock
// points while no culture is in effect; an adoption closes the screen and
// triggers village event 255001800.
class CCultureShopMenu : public CEnhancingShopMenu
{
public:
    static constexpr int32_t kFlag = 56;
    // BuildList stops here, so valid rows beyond the sixteenth are not listed.
    static constexpr int32_t kCapacity = 16;
    static constexpr int32_t kEventId = 255001800;

    struct Entry
    {
        int32_t id = 0;
        const char* name = nullptr;
        const char* brief = nullptr;
        int32_t cost = 0;
        uint8_t choosable = 0;
        uint8_t greyed = 0;
        uint8_t inEffect = 0;
        int32_t rowIndex = 0;
    };

    CCultureShopMenu() : CEnhancingShopMenu(kFlag) {}

    int32_t GetEntryCount() const override { return m_count; }
    // Checks its index, unlike the overrides below, which read m_entries directly and rely on the
    // caller to pass an index below m_count.
    const Entry* GetEntry(int32_t index) const { return index >= 0 && index < m_count ? &m_entries[index] : nullptr; }
    bool HasAdopted() const { return m_adopted != 0; }

protected:
    Look GetLook() const override;
    void BuildList() override;
    const char* GetEntryName(int32_t index) const override { return m_entries[index].name; }
    bool IsEntryGreyed(int32_t index) const override { return m_entries[index].greyed != 0; }
    bool IsEntryBuyable(int32_t index) const override { return m_entries[index].choosable != 0; }
    const char* GetEntryText(int32_t index) const override { return m_entries[index].brief; }
    int32_t GetEntryCost(int32_t index) const override { return m_entries[index].cost; }
    int32_t GetFunds() const override;
    bool OnDecide(int32_t index) override;
    void OnConfirm(int32_t index) override;
    void OnClosed() override;

private:
    Entry m_entries[kCapacity];
    int32_t m_count = 0;
    // Set by OnConfirm when Adopt succeeds and read by OnClosed.
    uint8_t m_adopted = 0;
};
