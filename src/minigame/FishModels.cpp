/*
 * Both functions only report their call to the call trace.
 */
#include "minigame/FishModels.h"

#include "platform/host/CallTrace.h"

void PreloadFishModels() { plat::TraceCall("PreloadFishModels"); }

void ReleaseFishModels() { plat::TraceCall("ReleaseFishModels"); }
