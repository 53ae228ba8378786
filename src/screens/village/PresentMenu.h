#pragma once

#include "app/task/StepSequence.h"
#include "menu/InfoWindow.h"
#include "menu/MenuCursors.h"
#include "menu/MenuItemPanel.h"

#include <cstdint>

class CLayoutDialog;

// The present screen (UI flag 37): picks a giftable stack of pool 2 for the
// cat of UI value 41 beside its friendship panel. It only chooses: the item
// goes to UI value 42 (-1 backed out); nothing is taken or given here.
class CPresentMenu : public CStepSequence<CPresentMenu>
{
public:
    static constexpr uint8_t kPriority = 127;
    static constexpr int32_t kFlag = 37;
    static constexpr int32_t kCatValue = 41, kChosenValue = 42;
    static constexpr int32_t kStars = 10;
    static constexpr const char* kLayoutName = "Layout_Present_menu";

    CPresentMenu();
    ~CPresentMenu() override = default;
    void OnRemove() override;

    // Ten stars from 9,999 points on; one per thousand below.
    static int32_t StarCount(int32_t points);

    const CShopItemRecordList& GetEntries() const { return m_entries; }
    int32_t GetCursor() const { return m_cursor.GetIndex(); }
    bool IsAsking() const { return m_step == kStepConfirm; }

private:
    enum Step : int8_t { kStepOpen = 0, kStepMain, kStepConfirm, kStepClose };

    void StepOpen(float dt);
    void StepMain(float dt);
    void StepConfirm(float dt);
    void StepClose(float dt);

    void ShowIcons();
    void ShowFriend();

    static const StepFn kSteps[4];
    static const DrawFn kDraws[1];

    CGridCursor m_cursor;
    CShopItemRecordList m_entries;
    CInfoWindow m_info;
    float m_gauge[4] = {};
    CLayoutDialog* m_grid = nullptr;
};
