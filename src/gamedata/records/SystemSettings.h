#pragma once

#include "gamedata/SavedFormStandIn.h"

// Stands in for the system settings until its fields are built.
// The settings have no clear hook: a new game keeps them.
class CSystemSettings : public CSavedFormStandIn<32>
{
public:
    // Boot and shutdown hooks: nothing to set up yet.
    void BootInit() {}
    void Shutdown() {}
};
