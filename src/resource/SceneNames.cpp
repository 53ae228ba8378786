#include "resource/SceneNames.h"

void* ResolveSceneName(const char*)
{
    // No scene player places anything yet: every name is unknown.
    return nullptr;
}
