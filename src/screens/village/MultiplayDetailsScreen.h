#pragma once

#include "menu/ScreenStandIn.h"

#include <cstdint>

// Stands in for the multiplayer details screen until it is built: one screen
// serves flags 86 (mode 0) and 85 (mode 1) and lives while either is set.
class CMultiplayDetailsScreen : public CScreenStandIn
{
public:
    explicit CMultiplayDetailsScreen(int32_t mode) : CScreenStandIn(86, false), m_mode(mode) {}
    bool IsFinished() override { return UiFlagGet(86) == 0 && UiFlagGet(85) == 0; }
    int32_t GetMode() const { return m_mode; }

private:
    int32_t m_mode;
};
