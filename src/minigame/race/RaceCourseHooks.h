#pragma once

// The race course frame's operations as the race scene reaches them: the
// game installs them (RaceCourseFrame.h) so that the scene makes the frame,
// updates it each frame and ends it (the race progress sets it up on each
// set's map). Each one missing does nothing, as in a scene run without the
// frame.
struct RaceCourseFrameHooks
{
    void (*create)() = nullptr;
    void (*update)(float dt) = nullptr;
    void (*destroy)() = nullptr;
    // The track's width band: false without a frame.
    bool (*band)(float* centre, float* reach) = nullptr;
};

void SetRaceCourseFrameHooks(const RaceCourseFrameHooks& hooks);
const RaceCourseFrameHooks& GetRaceCourseFrameHooks();
