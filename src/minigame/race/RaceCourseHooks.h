#pragma once

class CMsbMap;

// The race course frame belongs to the event layer, which links this
// library; the game installs the frame's operations here so that the race
// scene makes it, sets it up from its map, updates it each frame and ends
// it. Each one missing does nothing.
struct RaceCourseFrameHooks
{
    void (*create)() = nullptr;
    void (*setup)(const CMsbMap* map) = nullptr;
    void (*update)(float dt) = nullptr;
    void (*destroy)() = nullptr;
    // The track's width band: false without a frame.
    bool (*band)(float* centre, float* reach) = nullptr;
};

void SetRaceCourseFrameHooks(const RaceCourseFrameHooks& hooks);
const RaceCourseFrameHooks& GetRaceCourseFrameHooks();
