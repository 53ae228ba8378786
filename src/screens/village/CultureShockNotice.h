#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the culture-shock popup of the village HUD until it is built.
class CCultureShockNotice : public CHudStandIn
{};
