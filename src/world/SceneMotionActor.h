#pragma once

#include "world/SceneActor.h"

class CChrAnimBinder;
class CMotionController;

// A motion set of the scene (resource kind 266): a motion controller over
// the animation binder its path names (the scene binder registers its
// animations under its own name), playing the motion its tracks name; the
// characters under it take their poses from it.
class CSceneMotionActor : public CSceneActor
{
public:
    using CSceneActor::CSceneActor;
    // Deletes the controller, releases the animation binder.
    ~CSceneMotionActor() override;

    void OnInit() override;
    void OnTrackBegin(MqbTrack track, const MqbSample& sample) override;
    void OnTrackUpdate(MqbTrack track, const MqbSample& sample, float dt, float time) override;
    const Matrix44* GetMatrix() const override { return &m_world; }

    // Null when the binder or the motion was not found.
    CMotionController* GetController() const { return m_controller; }
    CChrAnimBinder* GetBinder() const { return m_binder; }

private:
    Matrix44 m_world;
    CMotionController* m_controller = nullptr;
    CChrAnimBinder* m_binder = nullptr;
};
