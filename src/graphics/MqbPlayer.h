#pragma once

#include "foundation/memory/Heap.h"
#include "graphics/MathTypes.h"
#include "graphics/MqbReader.h"

#include <algorithm>
#include <cstdint>
#include <new>

class CRandomGenerator;

// A growable array of record views (pointer-sized) on a heap buffer. A push
// that does not fit grows the capacity to the larger of capacity +
// (capacity + 2) / 3 and the size needed; false when the heap has no room
// (the vector is then unchanged).
template <typename T>
class CPtrVector
{
public:
    explicit CPtrVector(CHeap* heap) : m_heap(heap) {}
    ~CPtrVector();
    CPtrVector(const CPtrVector&) = delete;
    CPtrVector& operator=(const CPtrVector&) = delete;

    bool Push(const T& value);
    void Clear() { m_size = 0; }
    int32_t GetSize() const { return m_size; }
    int32_t GetCapacity() const { return m_capacity; }
    const T& operator[](int32_t i) const { return m_data[i]; }
    bool Contains(const T& value) const;

private:
    CHeap* m_heap;
    T* m_data = nullptr;
    int32_t m_size = 0;
    int32_t m_capacity = 0;
};

// The gradient-noise tables of the scene evaluator: a permutation of 256
// values repeated (514 entries), one-, two- and three-component gradients,
// and the octave weights of the last persistence exponent asked for.
struct MqbNoiseTables
{
    static constexpr int32_t kEntries = 514;
    static constexpr int32_t kOctaves = 6;
    int32_t perm[kEntries] = {};
    float g1[kEntries] = {};
    float g2[kEntries][2] = {};
    float g3[kEntries][3] = {};
    float weights[7] = {};
    float exponent = 0;
    bool weightsStale = true;
};

// Fills the tables from draws of NextIntInRange(0, 32767) on random (the
// tables therefore differ from run to run) and marks the weights stale.
void InitNoiseTables(MqbNoiseTables* tables, CRandomGenerator& random);
// One-dimensional gradient noise; 0 for x whose lattice cell is not a
// 32-bit integer (non-finite or beyond ±2^30).
float PerlinNoise(const MqbNoiseTables& tables, float x);
// Six octaves of PerlinNoise weighted by (2^k)^-exponent; the weights are
// recomputed only when the exponent changes.
float FractalNoise(MqbNoiseTables& tables, float x, float exponent);
// The channel's noise vector at x with the given amplitude.
void NoiseVector(MqbNoiseTables& tables, const MqbNoiseHeader& channel, const float amplitude[3], float x,
                 float out[3]);

// The tables every evaluator uses.
MqbNoiseTables& GetMqbNoiseTables();
// Builds them from the graphics routine's random generator and resets the
// axis matrix; run once at start-up after the generators are seeded.
void MqbEvaluatorInit();

// Euler angles (about X, then Z, then Y) of a row-vector rotation matrix.
void EulerFromMatrix(const Matrix44& m, float out[3]);
// The camera-to-world matrix of an eye looking at target, turned about its
// view axis by roll (radians).
Matrix44 LookAtWithRoll(const Vector4& eye, const Vector4& target, float roll);
// The row-vector transform of translation t and Euler angles r (X, Z, Y).
Matrix44 MqbTransform(const float t[3], const float r[3]);

// What an evaluation gives: translation and rotation with the noise offsets
// beside them, scale, and the words the operation fills: EvaluateTrack the
// float track's value (a camera's view angle), EvaluateTrackAt the local
// frame; both the track.
struct MqbSample
{
    float translation[3] = {};
    float translationOffset[3] = {};
    float rotation[3] = {};
    float rotationOffset[3] = {};
    float scale[3] = {1, 1, 1};
    float value = 0;
    float localFrame = 0;
    MqbTrack track;
};

// Reads keys of one set of a track's data: the transform keys or the
// target keys.
class CMqbKeySource
{
public:
    CMqbKeySource(const CMqbReader& reader, const MqbTrackData& data, bool target)
        : m_reader(reader), m_data(data), m_target(target)
    {
    }
    int32_t GetCount() const { return int32_t(m_target ? m_data.targetCount : m_data.transformCount); }
    MqbKey GetKey(int32_t i) const
    {
        return m_target ? m_reader.GetTargetKey(m_data, i) : m_reader.GetTransformKey(m_data, i);
    }
    bool HasScale() const { return m_reader.GetVersion() >= mqb::kScaleKeyVersion; }

private:
    const CMqbReader& m_reader;
    const MqbTrackData& m_data;
    bool m_target;
};

// Writes the matrix that places a resource of kind 1 or 265 at a local frame.
using MqbRootTransform = void (*)(Matrix44* out, MqbResource resource, void* argument, float localFrame);

// Samples the tracks of one cut at a time in frames. A cheap record made per
// cut; the reader (and its image) must outlive it.
class CMqbPlayer
{
public:
    CMqbPlayer(const CMqbReader& reader, int32_t cutIndex, MqbRootTransform callback, void* argument);

    MqbCut GetCut() const { return m_cut; }

    // The track driving resources of kind (0: any) whose parent is parent
    // (negative: any) at frame x: the active one with the lowest binding
    // index; else, with fallback, the one that ended first, or before every
    // start the one that starts first; none without fallback.
    MqbTrack FindActiveTrack(int32_t kind, int32_t parent, bool fallback, float x) const;
    // The same over an actor binding's tracks (no filters); none below
    // version 130 or for a binding out of range.
    MqbTrack FindActiveTrackInBinding(int32_t binding, bool fallback, float x) const;

    // The track's local frame for cut frame x (loop modes 0 clamp, 1 wrap).
    static float GetLocalFrame(MqbTrack track, float x);

    // Local transform with noise and the float track at x; false without
    // transform keys.
    bool EvaluateTrack(MqbTrack track, const MqbTrackData& data, MqbSample* out, float x) const;
    // The world sample of a track at cut time x (mirrored for the scene's
    // actors); false outside the track's frames or without keys.
    bool EvaluateTrackAt(MqbTrack track, MqbSample* out, float x) const;
    bool EvaluateTrackAtRaw(MqbTrack track, MqbSample* out, float x) const;
    // The scene camera at cut time x (mirrored), or as stored.
    bool EvaluateCamera(MqbSample* out, float x) const;
    bool EvaluateCameraRaw(MqbSample* out, float x) const;

    // matrix composed with the tracks of the track's parent actor bindings
    // at x (scale multiplied in); false below version 130 or for no track.
    bool ApplyParentChain(Matrix44* out, float scale[3], const Matrix44& matrix, MqbTrack track, float x) const;

    int32_t GetBindingTrackCount(int32_t binding) const;
    MqbTrack GetBindingTrack(int32_t binding, int32_t i) const;
    // Each empties the vector first; the count collected (a push the heap
    // cannot hold ends the collection).
    int32_t CollectBindingTracks(int32_t binding, CPtrVector<MqbTrack>* out) const;
    int32_t CollectTracksOfKind(int32_t kind, CPtrVector<MqbTrack>* out) const;
    int32_t CollectResourcesOfKind(int32_t kind, CPtrVector<MqbResource>* out) const;

    // The sums of the enabled type-2 and type-3 noise channels at x.
    void EvaluateNoise23(const MqbTrackData& data, float x, float sum2[3], float sum3[3]) const;
    // A channel's amplitude at x: 0 when disabled, the header's constant
    // before the first key (or without keys), the last key's after the last.
    void EvaluateAmplitude(const MqbTrackData& data, int32_t type, int32_t channel, float x, float out[3]) const;
    float EvaluateFloatTrack(const MqbTrackData& data, float x) const;
    bool SampleTransformKeys(const CMqbKeySource& source, float x, float t[3], float r[3], float s[3]) const;

private:
    MqbActorBinding Binding(int32_t index) const { return m_reader.GetActorBinding(m_cut, index); }
    MqbTrack FindActive(bool inBinding, int32_t binding, int32_t kind, int32_t parent, bool fallback, float x) const;
    bool WorldSample(MqbTrack track, MqbSample* out, float x) const;

    const CMqbReader& m_reader;
    MqbCut m_cut;
    int32_t m_cutIndex;
    void* m_argument;
    MqbRootTransform m_callback;
};

// The view axes every camera sample is turned by.
const Matrix44& GetMqbAxisMatrix();

template <typename T>
CPtrVector<T>::~CPtrVector()
{
    if (m_data != nullptr)
        m_heap->Free(m_data);
}

template <typename T>
bool CPtrVector<T>::Push(const T& value)
{
    if (m_size == m_capacity) {
        int32_t capacity = std::max(m_capacity + (m_capacity + 2) / 3, m_size + 1);
        void* block = m_heap != nullptr ? m_heap->Alloc(uint32_t(sizeof(T)) * uint32_t(capacity)) : nullptr;
        if (block == nullptr)
            return false;
        T* data = static_cast<T*>(block);
        for (int32_t i = 0; i < m_size; ++i)
            ::new (&data[i]) T(m_data[i]);
        if (m_data != nullptr)
            m_heap->Free(m_data);
        m_data = data;
        m_capacity = capacity;
    }
    ::new (&m_data[m_size++]) T(value);
    return true;
}

template <typename T>
bool CPtrVector<T>::Contains(const T& value) const
{
    for (int32_t i = 0; i < m_size; ++i) {
        if (m_data[i] == value)
            return true;
    }
    return false;
}
