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
