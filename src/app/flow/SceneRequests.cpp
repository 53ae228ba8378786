/*
 * Holds the shared scene requests and flags; after a reset nothing is pending, since kNone is -1
 * and pending means >= 0.
 */
#include "app/flow/SceneRequests.h"

SceneRequests g_sceneRequests;

void SceneRequests::Reset()
{
    questFieldRequest = kNone;
    pigRaceRequest = kNone;
    mapAreaRequest = kNone;
    movieRequest = kNone;
    entryPoint = 0;
    mapAreaParameter = kNone;
    currentMap = kNone;
    returnMap = kNone;
}
int32_t g_mapAreaSaveRequest = 0;

uint8_t g_mapAreaFlagA = 0;
uint8_t g_mapAreaSpecialSequenceRequest = 0;
uint8_t g_inGameSceneStepFlag = 0;
