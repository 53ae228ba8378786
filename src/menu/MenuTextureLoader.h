#pragma once

// Stands in for the menu texture loader until thumbnail slots are built: it
// holds no requests and its update does nothing.
class CMenuTextureLoader
{
public:
    void Update() {}
};
