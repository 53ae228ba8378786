#include "resource/SceneNames.h"

void* ResolveSceneName(const char*)
{
    // The world keeps no table of named scene objects: the scene player
    // binds its actors through their cast records, so every name is unknown.
    return nullptr;
}
