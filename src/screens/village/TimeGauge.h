#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the time gauge of the village HUD until it is built.
class CTimeGauge : public CHudStandIn
{};
