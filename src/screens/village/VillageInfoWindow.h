#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the village information window of the village HUD until it is built.
class CVillageInfoWindow : public CHudStandIn
{};
