#pragma once

#include <cstdint>

// What other subsystems ask of the game master, read at its next update.
struct GameFlowRequests
{
    // > 0: the fade-out of the next day end, used once.
    float dayEndFadeTime = -1.0f;
    // >= 0 ends the running day (the value is not used).
    int32_t dayEndRequest = -1;
    // Not 0 ends the running day; kCelebration asks for the celebration.
    int32_t flowRequest = 0;
    uint8_t gameOver = 0;
    // The evening's dinner is the story's fixed one: the next day end keeps
    // the day counter.
    uint8_t dinnerForced = 0;
    uint8_t staffRollAfterParty = 0;
    uint8_t staffRollAfterFeast = 0;
    // Set when the game master ends; the title screens read and clear it.
    uint8_t returnedToTitle = 0;
    // Shared play had started when the current day began.
    uint8_t networkPlay = 0;
    uint8_t eveningEventPending = 0;
    int32_t waitFrames = 0;

    static constexpr int32_t kCelebration = 4;
};

extern GameFlowRequests g_gameFlowRequests;
// Set by the multiplayer sequences when the connection is lost; ends the day.
extern uint8_t g_adhocAbortFlag;

// The current day runs in shared play.
inline bool IsNetworkPlayDay() { return g_gameFlowRequests.networkPlay != 0; }
