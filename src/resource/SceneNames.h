#pragma once

// The world's object a scene description names: the scene player's table
// of what it has placed for the scene. Null while no scene places anything.
void* ResolveSceneName(const char* name);
