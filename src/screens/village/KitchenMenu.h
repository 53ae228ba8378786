#pragma once

#include "screens/village/ProductionListMenu.h"

#include <cstdint>

// The kitchen (UI flag 51): the CookingRecipe rows whose cook lives in the
// village, grey when an ingredient is short; a confirmed recipe is cooked
// and the kitchen closes.
class CKitchenMenu : public CProductionListMenu
{
public:
    static constexpr int32_t kFlag = 51;
    static constexpr int32_t kCapacity = 32;
    // A recipe table this long lists nothing.
    static constexpr int32_t kMaxRecipeRows = 31;

    struct Entry
    {
        int32_t rowId = 0;
        const char* name = nullptr;
        uint8_t available = 0;
    };

    CKitchenMenu() : CProductionListMenu(kFlag) {}

    int32_t GetEntryCount() const override { return m_count; }
    const Entry* GetEntry(int32_t index) const { return index >= 0 && index < m_count ? &m_entries[index] : nullptr; }

protected:
    Look GetLook() const override { return {1700, 7410, 1700, 6, 1}; }
    void BuildList() override;
    const char* GetEntryName(int32_t index) const override { return m_entries[index].name; }
    bool IsEntryAvailable(int32_t index) const override { return m_entries[index].available != 0; }
    void FillEntryDetails(int32_t index, ProductionDetails& details) override;
    bool GetPicturePath(int32_t index, char* path, int32_t size, int32_t* option1, int32_t* option2) override;
    bool RequestsPictureInBothViews() const override { return true; }
    bool OnDecide(int32_t index) override;
    void OnConfirm(int32_t index) override;

private:
    Entry m_entries[kCapacity];
    int32_t m_count = 0;
};
