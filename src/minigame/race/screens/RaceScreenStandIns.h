#pragma once

#include "menu/ScreenStandIn.h"
#include "menu/UiSystem.h"
#include "resource/ParamManager.h"
#include "resource/ParamRowHelpers.h"

#include <cstdint>

// The race screens that are not built yet, each under its own name: while
// its flag is set one answers as the screen would once it is done, at once
// (the set result reports done, the retry prompt answers "end", the
// selection screens take racer 2030, no food and the first one-set course
// 0 at its first distance); the HUD shows nothing. Each leaves this file when its
// screen lands.
template <int32_t Flag>
class CRaceScreenStandIn : public CScreenStandIn
{
public:
    // The selection screens answer as soon as they are made.
    CRaceScreenStandIn() : CScreenStandIn(Flag, false)
    {
        if constexpr (Flag >= 28 && Flag <= 30)
            Answer();
    }

    void Update(float) override { Answer(); }

private:
    void Answer()
    {
        if (UiFlagGet(Flag) == 0)
            return;
        if constexpr (Flag == 28) {
            if (UiValueGet(22) == -1)
                UiValueSet(22, 2030);
        } else if constexpr (Flag == 29) {
            if (UiValueGet(23) == -1)
                UiValueSet(23, 0);
        } else if constexpr (Flag == 30) {
            if (UiValueGet(24) == -1)
                UiValueSet(24, FirstCourseRow());
        } else if constexpr (Flag == 31)
            UiValueSet(27, 1);
        else if constexpr (Flag == 32)
            UiValueSet(25, 0);
    }

    // The PigRaceCourse row of course 0, distance 0, one set; 0 without one.
    static int32_t FirstCourseRow()
    {
        const CParamManager* params = GetParamManager();
        for (int32_t i = 0; params != nullptr && i < params->GetRowCount(59); ++i) {
            const int32_t id = int32_t(params->GetRowId(59, i));
            const CParamRowView row = LookUpParamRow(59, uint32_t(id));
            if (row.U8(0) == 0 && row.U8(1) == 0 && row.U8(2) == 1)
                return id;
        }
        return 0;
    }
};

class CRaceRacerSelect : public CRaceScreenStandIn<28>
{};
class CRacePigSelect : public CRaceScreenStandIn<29>
{};
