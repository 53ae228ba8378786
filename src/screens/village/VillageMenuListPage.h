#pragma once

#include "menu/MenuPageFlow.h"

#include <cstdint>

class CLayoutDialog;

// The plate page of the village menu on "Village_menu": a title plate and up
// to eight choice plates. The layout's own focus handling moves between the
// plates; decide on an enabled plate is Select(plate index), on a disabled
// (grey) one the refusal sound. The top menu and three two-plate sub-menus
// use it.
class CVillageMenuListPage : public CMenuPage
{
public:
    static constexpr int32_t kPlateCount = 8;
    static constexpr int32_t kDefaultTitle = 1200;

    // Plays the opening sound once per flow and opens "Village_menu".
    explicit CVillageMenuListPage(CMenuPageFlow* flow);
    ~CVillageMenuListPage() override;

    // Title 0 keeps the default title and makes the top menu's rules apply.
    void Setup(int32_t titleId, const int32_t* plateIds, int32_t count);
    // Gives the layout focus to plate index + 1.
    void Focus(int32_t index);
    void Update(float dt) override;

    bool IsEnabled(int32_t index) const { return index >= 0 && index < kPlateCount && m_enabled[index] != 0; }
    int32_t GetPlateCount() const { return m_plateCount; }
    CLayoutDialog* GetLayout() const { return m_layout; }

private:
    void Grey();
    // 0..7 for the focused plate, -1 when none has the focus.
    int32_t FocusedPlate() const;

    CLayoutDialog* m_layout = nullptr;
    int32_t m_titleId = 0;
    uint8_t m_enabled[kPlateCount] = {1, 1, 1, 1, 1, 1, 1, 1};
    const char* m_focusName = "";
    int32_t m_plateCount = kPlateCount;
};
