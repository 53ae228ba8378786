#pragma once

#include "world/SceneActor.h"

// An expression of a character (resource kind 8): when its track begins,
// the character actor it hangs under shows the expression of the track's
// data block (int32 id, int32 flag of which the low byte is used).
class CSceneExpressionActor : public CSceneActor
{
public:
    using CSceneActor::CSceneActor;
    void OnTrackBegin(MqbTrack track, const MqbSample& sample) override;
};
