/*
 * Keeps one copy of the frame hooks for the race scene to fetch.
 */
#include "minigame/race/RaceCourseHooks.h"

namespace {

RaceCourseFrameHooks s_hooks;

}  // namespace

void SetRaceCourseFrameHooks(const RaceCourseFrameHooks& hooks) { s_hooks = hooks; }

const RaceCourseFrameHooks& GetRaceCourseFrameHooks() { return s_hooks; }
