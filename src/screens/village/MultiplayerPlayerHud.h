#pragma once

#include "menu/ScreenStandIn.h"

// Stands in for the players' name plates of the village HUD until it is built.
class CMultiplayerPlayerHud : public CHudStandIn
{};
