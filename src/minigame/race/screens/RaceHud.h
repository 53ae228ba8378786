#pragma once

#include "app/task/StepSequence.h"

#include <cstdint>

class CLayoutDialog;

// The race HUD of a set (UI flag 23): per player slot (red, blue, green,
// yellow) a panel with the racer's counter, held item and place and a goal
// flag once it is through, a bubble with the amount over the racer while a
// gain pop-up rises, and an arrow at the screen edge pointing to a racer out
// of the picture. It reads the racers and the item events and writes
// nothing back; values are rewritten only when they change.
class CRaceHud : public CStepSequence<CRaceHud>
{
public:
    static constexpr int32_t kFlag = 23;
    static constexpr int32_t kSlots = 4;

    CRaceHud();
    void OnRemove() override;

    // The item icon of a held item type with its uses left; -1 for none.
    static int32_t ItemIcon(int32_t type, int32_t uses);

private:
    void Init(float dt);
    void Run(float dt);
    void Close();
    void UpdateArrow(int32_t slot, bool finished);

    static const StepFn kSteps[2];
    static const DrawFn kDraws[1];

    uint8_t m_popupShown[kSlots] = {};
    int16_t m_counterShown[kSlots] = {};
    int8_t m_itemTypeShown[kSlots] = {};
    int8_t m_itemUsesShown[kSlots] = {};
    int8_t m_placeShown[kSlots] = {};
    CLayoutDialog* m_panels[kSlots] = {};
};
