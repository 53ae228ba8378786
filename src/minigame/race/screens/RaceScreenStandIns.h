#pragma once

#include "menu/ScreenStandIn.h"
#include "menu/UiSystem.h"

#include <cstdint>

// The race screens that are not built yet, each under its own name: while
// its flag is set one answers as the screen would once it is done, at once
// (the set result reports done, the retry prompt answers "end"); the HUD
// and the selection screens show nothing. Each leaves this file when its
// screen lands.
template <int32_t Flag>
class CRaceScreenStandIn : public CScreenStandIn
{
public:
    CRaceScreenStandIn() : CScreenStandIn(Flag, false) {}

    void Update(float) override
    {
        if (UiFlagGet(Flag) == 0)
            return;
        if constexpr (Flag == 31)
            UiValueSet(27, 1);
        else if constexpr (Flag == 32)
            UiValueSet(25, 0);
    }
};

class CRaceHud : public CRaceScreenStandIn<23>
{};
class CRaceCourseSelect : public CRaceScreenStandIn<30>
{};
class CRaceResult : public CRaceScreenStandIn<31>
{};
class CRaceRetry : public CRaceScreenStandIn<32>
{};
