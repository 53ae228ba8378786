#pragma once

// Stand-ins until fishing is built: the fish models of maps 301 and 610 are
// preloaded by the object spawner and released when its manager goes. Both
// report their call (plat::TraceCall) and do nothing else.
void PreloadFishModels();
void ReleaseFishModels();
