#pragma once

// Stands in for the village clock until the village rules are built: the boot
// creates it with the game data and destroys it when the title sequence ends;
// it keeps no time yet.
class CVillageClock
{
public:
    virtual ~CVillageClock() = default;

    // Run right after creation and right before destruction; nothing to do.
    void Init() {}
    void Shutdown() {}
};

// Makes the singleton on the game-resource heap (g_villageClock; null when the
// heap has no room). Nothing when one exists.
void CreateVillageClock();
// Deletes it and clears g_villageClock; nothing when absent.
void DestroyVillageClock();

extern CVillageClock* g_villageClock;
