#include "multiplayer/NetHandle.h"

bool IsMultiplayerActive() { return false; }
bool IsSessionRunning() { return false; }
