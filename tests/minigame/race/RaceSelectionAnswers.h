#pragma once

#include "menu/UiSystem.h"

#include <array>

namespace racetest {

// What the selection screens would answer while their flags are up and
// nothing is chosen yet: racer 2030, no food, course row 0.
inline void AnswerSelections()
{
    for (const auto [flag, value, answer] : {std::array{28, 22, 2030}, {29, 23, 0}, {30, 24, 0}})
        if (UiFlagGet(flag) != 0 && UiValueGet(value) == -1)
            UiValueSet(value, answer);
}

}  // namespace racetest
