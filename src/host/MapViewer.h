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
// "view-drop: y=<foot height> resting=<0|1>".
struct MapViewerSettings
{
    std::string mapName;  // e.g. "m0100"
    float time = 0.5f;
    bool drop = false;
    float dropX = 0;
    float dropZ = 0;
};

// Makes the viewer the game's first task.
void InstallMapViewer(const MapViewerSettings& settings);
