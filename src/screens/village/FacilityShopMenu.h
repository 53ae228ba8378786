/*
 * Describes the facility shop as a set of answers to the hooks of the shared menu. BuildList fills
 * a fixed array, and the getters read from it without a bounds check, so the index they get must
 * be below GetEntryCount; the public GetEntry checks and returns null instead.
 */
#pragma once

#include "screens/village/EnhancingShopMenu.h"

#include <cstdint>

// The facility shop (UI flag 55): the offered FacilityShop rows, sorted by
// their sort key, with a rank column; one purchase for money closes it (the
// bought row's own event is started by the purchase).
class CFacilityShopMenu : public CEnhancingShopMenu
{
public:
    static constexpr int32_t kFlag = 55;
    static constexpr int32_t kCapacity = 16;
    static constexpr uint32_t kSortKeyOffset = 15;

    struct Entry
    {
        int32_t rowId = 0;
        // The three texts are held as pointers, not copies.
        const char* name = nullptr;
        const char* description = nullptr;
        const char* rank = nullptr;
        int32_t price = 0;
        uint8_t affordable = 0;
        // The opposite of affordable, set along with it in BuildList.
        uint8_t greyed = 0;
        // Position in the shop table, which sorting leaves untouched; OnConfirm uses it to find
        // the row to buy.
        int32_t rowIndex = 0;
        uint8_t sortKey = 0;
    };

    CFacilityShopMenu() : CEnhancingShopMenu(kFlag) {}

    int32_t GetEntryCount() const override { return m_count; }
    const Entry* GetEntry(int32_t index) const { return index >= 0 && index < m_count ? &m_entries[index] : nullptr; }

protected:
    Look GetLook() const override;
    void BuildList() override;
    const char* GetEntryName(int32_t index) const override { return m_entries[index].name; }
    const char* GetEntryRank(int32_t index) const override { return m_entries[index].rank; }
    bool IsEntryGreyed(int32_t index) const override { return m_entries[index].greyed != 0; }
    bool IsEntryBuyable(int32_t index) const override { return m_entries[index].affordable != 0; }
    const char* GetEntryText(int32_t index) const override { return m_entries[index].description; }
    int32_t GetEntryCost(int32_t index) const override { return m_entries[index].price; }
    int32_t GetFunds() const override { return GetMoney(); }
    bool OnDecide(int32_t index) override;
    void OnConfirm(int32_t index) override;
    void OnOpened() override;

private:
    Entry m_entries[kCapacity];
    int32_t m_count = 0;
};
