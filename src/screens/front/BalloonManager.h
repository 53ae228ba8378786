#pragma once

#include <cstdint>

// Stand-in for the companion commands' speech balloons until they are
// built: a singleton of the quest field with no balloon open. Calls are
// reported to the call trace.
class CBalloonManager
{
public:
    // Made in the game-resource heap; nothing when one exists.
    static void Create();
    static void Destroy();
    static CBalloonManager* Get();

    void CloseAll();
};
