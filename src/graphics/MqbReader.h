#pragma once

#include "graphics/MqbFormat.h"

#include <cstdint>

class CHeap;

// Views of the records of a scene description image. Each holds a pointer
// into an image its reader has checked; a default (null) view stands for
// "none" and answers zeros.
class MqbRecord
{
public:
    MqbRecord() = default;
    explicit MqbRecord(const uint8_t* record) : m_record(record) {}
    explicit operator bool() const { return m_record != nullptr; }
    bool operator==(const MqbRecord& other) const { return m_record == other.m_record; }
    const uint8_t* GetBytes() const { return m_record; }
    // The name field; "" for none.
    const char* GetName() const;

protected:
    int32_t I32(uint32_t offset) const;
    uint32_t U32(uint32_t offset) const;
    float F32(uint32_t offset) const;
    const uint8_t* m_record = nullptr;
};

class MqbParam : public MqbRecord
{
public:
    using MqbRecord::MqbRecord;
    int32_t GetType() const { return I32(mqb::kParamType); }
    int32_t GetInt() const { return I32(mqb::kParamValue); }
    uint32_t GetUint() const { return U32(mqb::kParamValue); }
    float GetFloat() const { return F32(mqb::kParamValue); }
    // The text (16-bit units, little-endian) or block after the record; null
    // for the other types.
    const uint8_t* GetData() const;
    uint32_t GetDataSize() const;
};

class MqbResource : public MqbRecord
{
public:
    using MqbRecord::MqbRecord;
    int32_t GetParent() const { return I32(mqb::kResourceParent); }
    int32_t GetIndex() const { return I32(mqb::kResourceIndex); }
    int32_t GetKind() const { return I32(mqb::kResourceKind); }
    int32_t GetParamCount() const { return I32(mqb::kResourceParamCount); }
};

class MqbCut : public MqbRecord
{
public:
    using MqbRecord::MqbRecord;
    int32_t GetTrackCount() const { return I32(mqb::kCutTrackCount); }
    uint32_t GetFirstFrame() const { return U32(mqb::kCutFirstFrame); }
    uint32_t GetLastFrame() const { return U32(mqb::kCutLastFrame); }
    int32_t GetParamCount() const { return I32(mqb::kCutParamCount); }
};

class MqbActorBinding : public MqbRecord
{
public:
    using MqbRecord::MqbRecord;
    int32_t GetTrackCount() const { return I32(mqb::kBindingTrackCount); }
    int32_t GetParamCount() const { return I32(mqb::kBindingParamCount); }
    // The binding this one stands for when it has no tracks (version 144 on).
    int32_t GetRedirect() const { return I32(mqb::kBindingRedirect); }
};

class MqbTrack : public MqbRecord
{
public:
    using MqbRecord::MqbRecord;
    int32_t GetResourceIndex() const { return I32(mqb::kTrackResource); }
    int32_t GetBindingIndex() const { return I32(mqb::kTrackBinding); }
    int32_t GetStart() const { return I32(mqb::kTrackStart); }
    int32_t GetFrameCount() const { return I32(mqb::kTrackFrameCount); }
    int32_t GetLocalStart() const { return I32(mqb::kTrackLocalStart); }
    int32_t GetLoopLength() const { return I32(mqb::kTrackLoopLength); }
    int32_t GetLoopMode() const { return I32(mqb::kTrackLoopMode); }
    int32_t GetParamCount() const { return I32(mqb::kTrackParamCount); }
    int32_t GetParentBinding() const { return I32(mqb::kTrackParentBinding); }
};

// A noise channel header.
class MqbNoiseHeader : public MqbRecord
{
public:
    using MqbRecord::MqbRecord;
    uint32_t GetFlags() const { return U32(mqb::kNoiseFlags); }
    float GetStart() const { return F32(mqb::kNoiseStart); }
    float GetEnd() const { return F32(mqb::kNoiseEnd); }
    uint32_t GetSeed() const { return U32(mqb::kNoiseSeed); }
    float GetFrequency() const { return F32(mqb::kNoiseFrequency); }
    float GetPersistence() const { return F32(mqb::kNoisePersistence); }
    float GetFadeIn() const { return F32(mqb::kNoiseFadeIn); }
    float GetFadeOut() const { return F32(mqb::kNoiseFadeOut); }
    float GetAmplitude(int32_t c) const { return F32(mqb::kNoiseAmplitude + 4 * uint32_t(c)); }
};

// A key: a time followed by floats (transform keys: triples at the
// kKey... offsets; float keys: value, in, out; amplitude keys: amplitude,
// in and out triples).
class MqbKey : public MqbRecord
{
public:
    using MqbRecord::MqbRecord;
    float GetTime() const { return F32(0); }
    // The float at byte offset (4 = the first after the time).
    float Get(uint32_t offset) const { return F32(offset); }
};

constexpr int32_t kMqbNoiseTypes = 4;

// Where the parts of one track's data lie, worked out from its header.
struct MqbTrackData
{
    const uint8_t* base = nullptr;
    uint32_t flags = 0;
    uint32_t keySize = mqb::kTransformKeySize;
    uint32_t transformCount = 0;
    uint32_t floatCount = 0;
    uint32_t targetCount = 0;
    uint32_t channels[kMqbNoiseTypes] = {};  // channel headers of each type
    uint32_t headers[kMqbNoiseTypes] = {};   // offset of each type's headers
    uint32_t counts[kMqbNoiseTypes] = {};    // offset of each type's key counts (multi-channel)
    uint32_t keys[kMqbNoiseTypes] = {};      // offset of each type's keys
    uint32_t singleKeyCount[2] = {};         // single-channel layout: keys of types 0 and 1
    uint32_t transforms = 0, floats = 0, targets = 0;
    uint32_t size = 0;  // bytes from base to the end of the last part

    explicit operator bool() const { return base != nullptr; }
    bool IsMultiChannel() const { return (flags & mqb::kFlagMultiChannel) != 0; }
};

// Answers the world's object for a name the scene description uses (the
// scene binder installs the world's table); null when unknown.
using MqbNameResolver = void* (*)(const char* name, void* user);

// A scene description image, read in place: the scene's parameters, its
// resources, its cuts with their parameters, actor bindings and tracks, and
// per track its keys and noise channels. The image must outlive the reader,
// which changes it (names of a swapped string order are put right once, and
// below version 143 the x rotations of the tracks that aim at a target are
// negated at every construction: one image gets one reader).
//
// Every offset and count is checked at construction; a wrong magic, a
// version of 110 or less, or any record, count or offset past the image
// leaves the reader empty (one diagnostic line for a damaged image): every
// lookup then finds nothing and IsAccepted answers false.
class CMqbReader
{
public:
    CMqbReader(uint8_t* image, uint32_t size, CHeap* heap);
    ~CMqbReader();
    CMqbReader(const CMqbReader&) = delete;
    CMqbReader& operator=(const CMqbReader&) = delete;

    // Magic "MQB " and a version above 110 (the first 12 bytes only).
    static bool IsMqbFile(const uint8_t* image, uint32_t size);
    // Why the image would be refused, or null. Reads only; scratch (may be
    // null) lends a little memory that makes the check of actor bindings
    // linear.
    static const char* Check(const uint8_t* image, uint32_t size, CHeap* scratch = nullptr);

    // The image was an MQB file and passed every check.
    bool IsAccepted() const { return m_scene != nullptr; }
    uint32_t GetVersion() const { return m_version; }
    const uint8_t* GetImage() const { return m_image; }

    void SetNameResolver(MqbNameResolver resolver, void* user)
    {
        m_resolver = resolver;
        m_resolverUser = user;
    }
    // The resolver's answer; null without one.
    void* ResolveName(const char* name) const;

    const char* GetSceneName() const;
    int32_t GetSceneParamCount() const;
    MqbParam GetSceneParam(int32_t i) const;
    // The first scene parameter of that name.
    MqbParam FindSceneParam(const char* name) const;

    int32_t GetResourceCount() const;
    // Resource i in file order.
    MqbResource GetResourceRecord(int32_t i) const;
    // By the resource's index field (through the table: entry index);
    // none outside 0..count - 1.
    MqbResource FindResource(int32_t index) const;
    MqbParam GetResourceParam(MqbResource resource, int32_t i) const;
    // The resource's path in 16-bit units (little-endian, zero-terminated),
    // or null (below version 144, or no path).
    const uint8_t* GetResourcePath(int32_t index) const;

    int32_t GetCutCount() const;
    MqbCut GetCut(int32_t i) const;
    MqbParam GetCutParam(MqbCut cut, int32_t i) const;
    // None for -1, out of range, or below version 130.
    int32_t GetActorBindingCount(MqbCut cut) const;
    MqbActorBinding GetActorBinding(MqbCut cut, int32_t i) const;
    MqbParam GetActorBindingParam(MqbActorBinding binding, int32_t i) const;
    // Track i of the binding's list.
    MqbTrack GetActorBindingTrack(MqbActorBinding binding, int32_t i) const;

    MqbTrack GetTrack(MqbCut cut, int32_t cutIndex, int32_t i) const;
    MqbParam GetTrackParam(MqbTrack track, int32_t i) const;
    MqbTrackData GetTrackData(MqbTrack track) const;

    // Track data: channel counts of the four noise types (single-channel
    // layout: 1 or 0 for types 0 and 1, 0 for 2 and 3).
    void GetChannelCounts(const MqbTrackData& data, uint32_t counts[kMqbNoiseTypes]) const;
    MqbNoiseHeader GetNoiseHeader(const MqbTrackData& data, int32_t type, int32_t i) const;
    uint32_t GetNoiseKeyCount(const MqbTrackData& data, int32_t type, int32_t channel) const;
    MqbKey GetTransformKey(const MqbTrackData& data, int32_t i) const;
    MqbKey GetFloatKey(const MqbTrackData& data, int32_t i) const;
    MqbKey GetNoiseKey(const MqbTrackData& data, int32_t type, int32_t channel, int32_t l) const;
    MqbKey GetTargetKey(const MqbTrackData& data, int32_t i) const;

    // Walking: a parameter record's size, and the records after n of them.
    static uint32_t GetParamRecordSize(const uint8_t* param);
    const uint8_t* SkipParams(const uint8_t* first, int32_t n) const;
    const uint8_t* SkipTracks(const uint8_t* first, int32_t n) const;

private:
    bool BuildTables();
    const uint8_t* CutTracks(MqbCut cut) const;
    const uint8_t* WalkResource(int32_t i) const;
    const uint8_t* WalkCut(int32_t i) const;

    uint8_t* m_image = nullptr;
    uint32_t m_size = 0;
    uint32_t m_version = 0;
    const uint8_t* m_scene = nullptr;
    const uint8_t* m_firstResource = nullptr;
    const uint8_t* m_firstCut = nullptr;
    const uint8_t** m_resourceTable = nullptr;
    const uint8_t*** m_trackTable = nullptr;
    const uint8_t** m_cutTable = nullptr;
    CHeap* m_heap = nullptr;
    MqbNameResolver m_resolver = nullptr;
    void* m_resolverUser = nullptr;
};

// Works out the parts of the track data at base for a file version; false
// when they would reach past available bytes.
bool LayoutMqbTrackData(const uint8_t* base, uint64_t available, uint32_t version, MqbTrackData* out);
