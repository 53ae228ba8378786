#include "multiplayer/NetHandle.h"
#include "multiplayer/AdhocRequests.h"

bool IsMultiplayerActive() { return AdhocStandIn().multiplayerActive; }
bool IsSessionRunning() { return false; }
