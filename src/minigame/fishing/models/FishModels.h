#pragma once

// The fish model binders of the fishing maps, kept cached while such a map
// is loaded: the object manager preloads them after spawning the map's
// objects; the fishing mode and the object manager's end release them.
// The hold is paired: a second preload adds no reference, a release without
// one does nothing.
void PreloadFishModels();
void ReleaseFishModels();
// Whether the fish models are held.
bool AreFishModelsHeld();
