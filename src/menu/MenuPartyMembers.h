#pragma once

#include "menu/MenuPagedList.h"

#include <cstdint>

class CLayoutDialog;

// The panel of a multiplayer party: up to four member plates with their
// player number, name and ready state, and two choice bars (confirm and a
// second choice) moved over with left and right. The answer goes to UI
// value 81 (83 while flag 87 is set), its companion 82 (85) := 0.
class CMenuPartyMembers : public CMenuPagedList
{
public:
    static constexpr int32_t kPlates = 4;
    static constexpr uint32_t kReadyColour = 0xFFFF0000u, kNotReadyColour = 0xFF0000FFu;
    static constexpr int32_t kAnswerValue = 81, kCompanionValue = 82;
    static constexpr int32_t kAltAnswerValue = 83, kAltCompanionValue = 85, kAltFlag = 87;
    static constexpr int32_t kActivityValue = 84;

    void OnOpen() override;
    bool GetItemName(char (&name)[32], int32_t row) const override;
    void SetUpCursor(int32_t total, int32_t pageSize) override;
    void SelectDirectionReader() override;
    void OnFocusMoved(int32_t entry, int32_t oldEntry) override;
    void OnDecide(int32_t entry, int32_t indexOnPage) override;

    void SetMode(bool flag);
    void SetModeKeepColour(bool flag);
    // Plates from the members by slot (mode 1 lists the group, mode 0 the
    // others), the labels by who hosts and who is ready.
    void RefreshBySlots();
    // Plates from the game data's member list and the activity's flags;
    // the layout's "key_Help_window" follows the member count.
    void RefreshByProfiles(CLayoutDialog* layout);

    uint8_t GetMode() const { return m_mode; }
    uint8_t IsSelfReady() const { return m_selfReady; }
    uint8_t IsAllReady() const { return m_allReady; }

private:
    CLayoutDialog* PlateDialog(int32_t plate);
    CLayoutControl* PlateItem(int32_t plate);
    void SetLabels(bool selfIsHost);

    uint8_t m_mode = 0;
    uint8_t m_selfReady = 0;
    uint8_t m_allReady = 0;
};
