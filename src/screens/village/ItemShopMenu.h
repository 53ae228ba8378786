#pragma once

#include "screens/village/EnhancingShopMenu.h"
#include "menu/ProductionPanel.h"

#include <cstdint>

// The item shop (UI flag 57): the village's five offers of the day with
// their icons (square switches to the icon view); one purchase for money
// closes it and triggers village event 255001300. A decide on an offer that
// cannot be bought says why (owned, no room, too dear) and goes back to the
// list.
class CItemShopMenu : public CEnhancingShopMenu
{
public:
    static constexpr int32_t kFlag = 57;
    static constexpr int32_t kEventId = 255001300;
    static constexpr int32_t kSlots = 5;
    // The refusals' notices (slot 5): the item is owned already, no set
    // can keep it, the money does not cover the price.
    static constexpr int32_t kOwnedNotice = 6063, kNoRoomNotice = 6065, kTooDearNotice = 6064;

    struct Entry
    {
        int32_t id = 0;
        int32_t item = 0;
        const char* name = nullptr;
        const char* description = nullptr;
        int32_t price = 0;
        uint8_t available = 0;
        uint8_t unavailable = 0;
        int32_t slot = 0;
        int32_t state = 0;  // the offer's state when the list was built
    };

    CItemShopMenu() : CEnhancingShopMenu(kFlag) {}

    int32_t GetEntryCount() const override { return m_count; }
    const Entry* GetEntry(int32_t index) const { return index >= 0 && index < m_count ? &m_entries[index] : nullptr; }
    int32_t GetDetailMode() const { return m_detailMode; }
    const CShopPicture& GetPicture() const { return m_picture; }
    bool HasPurchased() const { return m_purchased != 0; }

protected:
    Look GetLook() const override;
    void BuildList() override;
    const char* GetEntryName(int32_t index) const override { return m_entries[index].name; }
    bool IsEntryGreyed(int32_t index) const override { return m_entries[index].unavailable != 0; }
    bool IsEntryBuyable(int32_t index) const override { return m_entries[index].available != 0; }
    const char* GetEntryText(int32_t index) const override { return m_entries[index].description; }
    int32_t GetEntryCost(int32_t index) const override { return m_entries[index].price; }
    int32_t GetFunds() const override { return GetMoney(); }
    bool OnDecide(int32_t index) override;
    void OnConfirm(int32_t index) override;
    void OnOpened() override;
    void OnSquare() override;
    void OnDetailsRefreshed() override;
    void OnFrame() override;
    void OnRemoving() override { m_picture.Release(); }
    void OnClosed() override;

private:
    void ShowIcon();

    Entry m_entries[kSlots];
    int32_t m_count = 0;
    int32_t m_detailMode = 0;
    CShopPicture m_picture;
    uint8_t m_purchased = 0;
};
