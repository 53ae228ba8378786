#pragma once

#include "graphics/MathTypes.h"
#include "graphics/MqbPlayer.h"
#include "graphics/MqbReader.h"

#include <cstdint>

// One actor of a scene cut: the object that one actor binding of the cut
// animates. Each frame it evaluates its binding's tracks at the cut time
// and acts on the tracks that cover it; the kinds act in the operations.
class CSceneActor
{
public:
    // The binding's first track's resource kind; -1 without tracks.
    CSceneActor(const CMqbReader& reader, const CMqbPlayer& view, int32_t binding);
    virtual ~CSceneActor() = default;
    CSceneActor(const CSceneActor&) = delete;
    CSceneActor& operator=(const CSceneActor&) = delete;

    virtual void OnInit() {}
    virtual void OnTrackBegin(MqbTrack, const MqbSample&) {}
    virtual void OnTrackEnd(MqbTrack) {}
    virtual void OnTrackUpdate(MqbTrack, const MqbSample&, float /*dt*/, float /*time*/) {}
    virtual void Draw() {}
    // The actor's world matrix; null when it has none.
    virtual const Matrix44* GetMatrix() const { return nullptr; }

    // Its parent's answer up the chain: an actor without its object (a
    // character without a model) is absent, and so is everything under it.
    bool IsAbsent() const;
    // Once: the parents first (from the top of the chain), then OnInit.
    void Init();
    MqbTrack GetFirstTrack() const;
    // Ends the current track and begins the new one (when not null).
    void SetCurrentTrack(MqbTrack track, const MqbSample& sample);
    // Every track of the binding that covers frame time x 30 is begun when
    // it is not current (every one at time 0) and updated; the last stays
    // current. With none covering, the current one ends.
    void Update(float dt, float time);

    int32_t GetKind() const { return m_kind; }
    int32_t GetBindingIndex() const { return m_binding; }
    CSceneActor* GetParent() const { return m_parent; }
    // False (no parent) when the parent's chain leads back to this actor.
    bool SetParent(CSceneActor* parent);
    MqbTrack GetCurrentTrack() const { return m_current; }
    bool IsInitialized() const { return m_initialized != 0; }

protected:
    // The actor's own absence: 1 absent, 0 present, -1 its parent decides.
    virtual int32_t OwnAbsence() const { return -1; }
    // The sample's local matrix, placed at the scene's origin.
    static Matrix44 PlaceSample(const MqbSample& sample);
    // Whether the track's frames hold cut frame x.
    bool Covers(MqbTrack track, float x) const;

    const CMqbReader& m_reader;
    const CMqbPlayer& m_view;
    MqbTrack m_current;
    CSceneActor* m_parent = nullptr;
    int32_t m_binding;
    int32_t m_kind = -1;
    uint8_t m_initialized = 0;
};
