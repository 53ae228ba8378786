#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the action key guide of the village HUD until it is built.
class CActionKeyGuide : public CHudStandIn
{};
