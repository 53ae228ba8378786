#pragma once

#include "menu/MenuPagedList.h"

#include <cstdint>

class CLayoutDialog;

// The dialog of a two-player item trade: both offers of up to five items,
// both names, the partner's ready state and two choices (select items,
// complete) moved over with left and right. The choice goes to UI value 86
// (87 := 1 for completing).
class CMenuItemTrade : public CMenuPagedList
{
public:
    static constexpr uint32_t kPartnerReadyColour = 0xFF12FF00u;
    static constexpr int32_t kChoiceValue = 86, kCompleteValue = 87;

    void OnOpen() override;
    bool GetItemName(char (&name)[32], int32_t row) const override;
    void SetUpCursor(int32_t total, int32_t pageSize) override;
    void SelectDirectionReader() override;
    void OnFocusMoved(int32_t entry, int32_t oldEntry) override;
    void OnDecide(int32_t entry, int32_t indexOnPage) override;

    // Once a frame: the offers, labels, partner state and the key help on
    // keyHelp; nothing outside a trade or without keyHelp.
    void Refresh(CLayoutDialog* keyHelp);

    int32_t GetFocused() const { return m_focused; }
    uint8_t IsOwnReady() const { return m_ownReady; }
    uint8_t CanComplete() const { return m_canComplete; }

private:
    int32_t m_focused = 0;
    uint8_t m_ownReady = 0;
    uint8_t m_canComplete = 0;
};
