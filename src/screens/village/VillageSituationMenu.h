#pragma once

#include "app/task/StepSequence.h"

#include <cstdint>

class CLayoutDialog;
class CVillageCard;

// The village situation screen (UI flag 67) on "Layout_village_situation":
// page 1 the village's name, rank, money, culture-shock points and cat
// figures, page 2 ten production plates, all from the own village card
// filled from the game data when the screen opens. L and R switch pages,
// cancel closes.
class CVillageSituationMenu : public CStepSequence<CVillageSituationMenu>
{
public:
    static constexpr uint8_t kPriority = 127;
    static constexpr int32_t kFlag = 67;
    static constexpr const char* kLayout = "Layout_village_situation";
    static constexpr int32_t kPlates = 10;
    enum Step : int8_t { kStepOpen = 0, kStepPage1, kStepPage2, kStepClose };

    // One production plate: its title message, the card byte that must be
    // non-zero for it to show its count, and the count's index.
    struct Plate
    {
        int32_t title;
        uint32_t cardByte;
        int32_t countIndex;
    };
    static const Plate kPlateTable[kPlates];

    CVillageSituationMenu();
    ~CVillageSituationMenu() override = default;
    void OnRemove() override;

    int32_t GetStep() const { return m_step; }

private:
    void StepOpen(float dt);
    void StepPage1(float dt);
    void StepPage2(float dt);
    void StepClose(float dt);
    void DrawNothing() {}

    void FillPage1(CLayoutDialog* page, const CVillageCard& card);
    void FillPage2(CLayoutDialog* page, const CVillageCard& card);
    bool FlipPage(CLayoutDialog* from, CLayoutDialog* to);

    static const StepFn kSteps[4];
    static const DrawFn kDraws[1];

    char m_numbers[32][16] = {};
};
