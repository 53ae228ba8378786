/*
 * Defines the single shared day-flow request record and the abort byte, initially 0.
 */
#include "app/flow/GameFlowRequests.h"

GameFlowRequests g_gameFlowRequests;
uint8_t g_adhocAbortFlag = 0;
