#pragma once

#include <cstdint>
#include <string>

// The host-only map viewer (--view-map): after start-up, in place of the boot
// sequence, it loads a map as the map area does (its model binder, its
// ".msb" with the first type-3 layer as filter A, the static parts, the
// current map, the camera manager and a map camera riding camera path 0)
// and draws it at the given time of day while the camera's reference point
// walks through the map's placement points (type 2). With a drop it also
// files the map's hit parts in the collision world, drops a character body
// of radius 0.5 from 10 units above (x, z) and prints each second
// "view-drop: y=<foot height> resting=<0|1>". With an effect it makes the
// effect manager as the boot does (the parameter binder and the system
// effect set), gives it the village's particle pool and culling, spawns
// the effect at the reference point (through the linked spawn with the
// spawn value and a white colour when one is given), keeps it on the point
// and spawns it again whenever it has ended.
struct MapViewerSettings
{
    std::string mapName;  // e.g. "m0100"
    float time = 0.5f;
    bool drop = false;
    float dropX = 0;
    float dropZ = 0;
    int32_t effectId = -1;    // none below 0
    int32_t spawnValue = -1;  // none below 0
};

// Makes the viewer the game's first task.
void InstallMapViewer(const MapViewerSettings& settings);
