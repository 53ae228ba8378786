#pragma once

class CMsbMap;

// The race course frame's operations as the race scene reaches them: the
// game installs them (RaceCourseFrame.h) so that the scene makes the frame,
// sets it up from its map, updates it each frame and ends it. Each one
// missing does nothing, as in a scene run without the frame.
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
