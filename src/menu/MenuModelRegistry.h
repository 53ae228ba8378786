#pragma once

// Stands in for the registry of menu 3D model views until they are built:
// it holds no views and its update does nothing.
class CMenuModelRegistry
{
public:
    void Update(float /*dt*/) {}
};
