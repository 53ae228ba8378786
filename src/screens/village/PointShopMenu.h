#pragma once

#include "app/task/StepSequence.h"
#include "menu/InfoWindow.h"
#include "menu/MenuCursors.h"
#include "menu/MenuItemPanel.h"

#include <cstdint>

class CLayoutDialog;

// The point shop (UI flag 54): pool 2's stacks that have a point value are
// sold for count × that value. The list is rebuilt after every sale. A count
// whose price the money cannot hold (it stops at 999,999) is refused with a
// notice before anything moves.
class CPointShopMenu : public CStepSequence<CPointShopMenu>
{
public:
    static constexpr uint8_t kPriority = 127;
    static constexpr int32_t kFlag = 54;
    static constexpr const char* kLayoutName = "Layout_lumitarapoint_shop_menu";

    CPointShopMenu();
    ~CPointShopMenu() override = default;
    void OnRemove() override;

    const CShopItemRecordList& GetEntries() const { return m_entries; }
    int32_t GetCursor() const { return m_cursor.GetIndex(); }
    int32_t GetCount() const { return m_spinner.GetValue(); }
    bool IsCounting() const { return m_step == kStepCount; }
    bool IsAsking() const { return m_step == kStepConfirm; }
    bool IsRefusing() const { return m_step == kStepRefusal; }
    // The notice (slot 5) of a sale the money cannot hold.
    static constexpr int32_t kMoneyFullNotice = 6066;

private:
    enum Step : int8_t { kStepOpen = 0, kStepMain, kStepCount, kStepConfirm, kStepRefusal, kStepClose };

    void StepOpen(float dt);
    void StepMain(float dt);
    void StepCount(float dt);
    void StepConfirm(float dt);
    void StepRefusal(float dt);
    void StepClose(float dt);

    void Build();
    void ShowDescription();
    void ShowPrice(int32_t count);
    void ShowCountBox();
    void PlaceCountBox();
    void KeyText(int32_t id);

    static const StepFn kSteps[6];
    static const DrawFn kDraws[1];

    CGridCursor m_cursor;
    CShopItemRecordList m_entries;
    CValueSpinner m_spinner;
    CInfoWindow m_info;
    CLayoutDialog* m_layout = nullptr;
    CLayoutDialog* m_grid = nullptr;
    CLayoutDialog* m_countBox = nullptr;
};
