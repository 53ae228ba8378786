#pragma once

#include "screens/village/ProductionListMenu.h"

#include <cstdint>

// The cat shop (UI flag 53): the MewlinShop offers still open, each a cat
// hired for materials; a hire rebuilds the list and closes the shop. The
// cat's portrait goes into texture slot 100 of the "Village" set.
class CMewlinShopMenu : public CProductionListMenu
{
public:
    static constexpr int32_t kFlag = 53;
    static constexpr int32_t kCapacity = 128;
    static constexpr int32_t kPortraitSlot = 100;
    // The shop row's description (Village_Profile message id).
    static constexpr uint32_t kDescriptionOffset = 28;

    struct Entry
    {
        int32_t catId = 0;
        int32_t rowId = 0;
        const char* name = nullptr;
        uint8_t available = 0;
    };

    CMewlinShopMenu();

    int32_t GetEntryCount() const override { return m_count; }
    const Entry* GetEntry(int32_t index) const { return index >= 0 && index < m_count ? &m_entries[index] : nullptr; }

protected:
    Look GetLook() const override { return {2800, 7400, 3400, 7, 0}; }
    void BuildList() override;
    const char* GetEntryName(int32_t index) const override { return m_entries[index].name; }
    bool IsEntryAvailable(int32_t index) const override { return m_entries[index].available != 0; }
    void FillEntryDetails(int32_t index, ProductionDetails& details) override;
    bool GetPicturePath(int32_t index, char* path, int32_t size, int32_t* option1, int32_t* option2) override;
    bool OnDecide(int32_t index) override;
    void OnConfirm(int32_t index) override;
    bool RefusesOffTheList() const override { return false; }

private:
    Entry m_entries[kCapacity];
    int32_t m_count = 0;
    CString256 m_title;
};
