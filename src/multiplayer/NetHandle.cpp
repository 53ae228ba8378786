/*
 * Answers that no session is running, whatever the state.
 */
#include "multiplayer/NetHandle.h"

bool IsSessionRunning() { return false; }
