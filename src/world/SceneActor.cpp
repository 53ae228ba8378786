/*
 * Plays one binding of a cut: Update turns seconds into frames, finds the tracks that cover the
 * moment and calls the begin, update and end operations that the kinds override. Init and IsAbsent
 * follow the parent links instead, and both walks finish only because SetParent refuses a link
 * that would close a loop.
 */
#include "world/SceneActor.h"

#include "world/SceneHolder.h"

CSceneActor::CSceneActor(const CMqbReader& reader, const CMqbPlayer& view, int32_t binding)
    : m_reader(reader), m_view(view), m_binding(binding)
{
    if (const MqbTrack first = GetFirstTrack())
        m_kind = reader.FindResource(first.GetResourceIndex()).GetKind();
}

bool CSceneActor::IsAbsent() const
{
    // The nearest actor with an answer decides: one that answers 0 is present even under an absent
    // parent, and a chain of nothing but -1 counts as present.
    for (const CSceneActor* actor = this; actor != nullptr; actor = actor->m_parent) {
        const int32_t own = actor->OwnAbsence();
        if (own >= 0)
            return own != 0;
    }
    return false;
}

void CSceneActor::Init()
{
    // From the top of the chain down, without recursion: a long chain of
    // parents cannot exhaust the stack.
    while (m_initialized == 0) {
        CSceneActor* top = this;
        while (top->m_parent != nullptr && top->m_parent->m_initialized == 0)
            top = top->m_parent;
        // Set before OnInit, so a call of Init from inside OnInit does not start this actor a
        // second time.
        top->m_initialized = 1;
        top->OnInit();
    }
}

bool CSceneActor::SetParent(CSceneActor* parent)
{
    for (const CSceneActor* actor = parent; actor != nullptr; actor = actor->m_parent) {
        if (actor == this) {
            // A refused link also drops the parent the actor had before.
            m_parent = nullptr;
            return false;
        }
    }
    m_parent = parent;
    return true;
}

MqbTrack CSceneActor::GetFirstTrack() const { return m_view.GetBindingTrack(m_binding, 0); }

void CSceneActor::SetCurrentTrack(MqbTrack track, const MqbSample& sample)
{
    if (m_current)
        OnTrackEnd(m_current);
    if (track)
        OnTrackBegin(track, sample);
    m_current = track;
}

bool CSceneActor::Covers(MqbTrack track, float x) const
{
    // Cut time counts from 0, track starts from the cut's first frame. With first frame 100, a
    // track starting at 110 for 5 frames covers x from 10 up to, but not including, 15.
    const double frame = double(x) + double(m_view.GetCut().GetFirstFrame());
    return frame >= double(track.GetStart()) && frame < double(track.GetStart()) + double(track.GetFrameCount());
}

void CSceneActor::Update(float dt, float time)
{
    const float x = time * 30.0f;
    bool covered = false;
    const int32_t count = m_view.GetBindingTrackCount(m_binding);
    for (int32_t i = 0; i < count; ++i) {
        const MqbTrack track = m_view.GetBindingTrack(m_binding, i);
        if (!track || !Covers(track, x))
            continue;
        // A track without transform keys still covers its frames: its
        // sample is the rest pose with its local frame.
        MqbSample sample;
        if (!m_view.EvaluateTrackAt(track, &sample, x)) {
            sample = MqbSample();
            sample.track = track;
            sample.localFrame = CMqbPlayer::GetLocalFrame(track, x + float(m_view.GetCut().GetFirstFrame()));
        }
        covered = true;
        // At time 0 even the current track is ended and begun again.
        if (!(track == m_current) || time == 0.0f)
            SetCurrentTrack(track, sample);
        OnTrackUpdate(track, sample, dt, time);
    }
    if (!covered && m_current) {
        OnTrackEnd(m_current);
        m_current = MqbTrack();
    }
}

Matrix44 CSceneActor::PlaceSample(const MqbSample& sample)
{
    float t[3], r[3];
    for (int32_t c = 0; c < 3; ++c) {
        t[c] = sample.translation[c] + sample.translationOffset[c];
        r[c] = sample.rotation[c] + sample.rotationOffset[c];
    }
    const CSceneHolder* holder = GetSceneHolder();
    const Matrix44 local = MqbTransform(t, r);
    return holder != nullptr ? Multiply(local, holder->GetSceneTransform()) : local;
}
