#pragma once

#include <cstdint>

// What any subsystem asks of the in-game scene for the next field scene. One
// shared record on the game thread; a request is pending while it is >= 0
// and the four are read in the order quest field, pig race, map area, movie.
struct SceneRequests
{
    static constexpr int32_t kNone = -1;

    int32_t questFieldRequest = kNone;
    int32_t pigRaceRequest = kNone;
    int32_t mapAreaRequest = kNone;
    int32_t movieRequest = kNone;
    int32_t entryPoint = 0;
    int32_t mapAreaParameter = kNone;
    int32_t currentMap = kNone;
    int32_t returnMap = kNone;
    uint8_t talkSetRelease = 0;
    uint8_t moviePlayed = 0;

    // The in-game scene's construction: every request none, entry point 0;
    // the two bytes keep their values.
    void Reset();
    bool IsAnyPending() const
    {
        return questFieldRequest >= 0 || pigRaceRequest >= 0 || mapAreaRequest >= 0 || movieRequest >= 0;
    }
};

extern SceneRequests g_sceneRequests;

// Read by the map-area scene each frame: 1 opens the save screen, 2 leaves
// the village; 0 nothing. Set by the village screens.
extern int32_t g_mapAreaSaveRequest;

// One-shot bytes of the scene code that village events set: the map area's
// flag A, its request for the special presentation sequence (the map area
// fades layers 0 and 2 in and clears it) and the in-game scene's step flag.
extern uint8_t g_mapAreaFlagA;
extern uint8_t g_mapAreaSpecialSequenceRequest;
extern uint8_t g_inGameSceneStepFlag;
