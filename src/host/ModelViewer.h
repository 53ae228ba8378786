#pragma once

#include <cstdint>
#include <string>

// The host-only model viewer (--view-model): after start-up, in place of the
// boot sequence, it draws one model of a binder through the FLVER model
// cache and the render buckets, framed by a camera over the model's box,
// lit by light set 7 (light row 9996) and fogged by fog track 0 (fog row 1)
// at the given time of day. With a motion it plays that motion of an
// animation binder on the model, its bones taken by name from the motion's
// nodes.
struct ModelViewerSettings
{
    std::string binderPath;  // a game path, e.g. "game:/model/obj/o000100.bnd"
    std::string modelName;   // empty: the binder's first ".flver" entry
    float time = 0.5f;
    std::string motionPath;  // empty: the model stands in its bind pose
    int32_t motionId = -1;
};

// Makes the viewer the game's first task.
void InstallModelViewer(const ModelViewerSettings& settings);
