#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writer of scene description files (".mqb"): a header, the scene record
// with its parameters, the resource records, the cut records each followed
// by its parameters and tracks (a track's parameters, then its track data),
// then every cut's actor binding table, track lists and binding parameters,
// then (version 144 on) the string table of resource paths. Little-endian.
namespace mqbw {

struct Param
{
    std::string name;
    int32_t type = 6;           // 6 int32, 7 uint32, 8 float, 10 text, 11 block
    uint32_t value = 0;         // the value's bits (types 1 to 9)
    std::vector<uint8_t> data;  // the text's units or the block (types 10, 11)
};

Param IntParam(const std::string& name, int32_t value);
Param FloatParam(const std::string& name, float value);
// A text in 16-bit units (no terminator added).
Param TextParam(const std::string& name, const std::u16string& text);
Param BlockParam(const std::string& name, const std::vector<uint8_t>& bytes);

struct Resource
{
    std::string name;
    int32_t parent = -1;
    int32_t index = 0;
    int32_t kind = 0;
    std::vector<Param> params;
    std::u16string path;  // version 144 on; empty: no path (offset 0)
};

struct TransformKey
{
    float time = 0;
    float translation[3] = {}, translationIn[3] = {}, translationOut[3] = {};
    float rotation[3] = {}, rotationIn[3] = {}, rotationOut[3] = {};
    float scale[3] = {1, 1, 1}, scaleIn[3] = {}, scaleOut[3] = {};  // version 145 on
};

struct FloatKey
{
    float time = 0, value = 0, in = 0, out = 0;
};

struct NoiseKey
{
    float time = 0;
    float amplitude[3] = {}, in[3] = {}, out[3] = {};
};

struct NoiseChannel
{
    uint32_t flags = 1;  // bit 0 enabled, 1 fractal, 2-4 add 0.5 to x, y, z
    float start = 0, end = 1000;
    uint32_t seed = 0;
    float frequency = 1, persistence = 0.5f, fadeIn = 0, fadeOut = 0;
    float amplitude[3] = {};
    std::vector<NoiseKey> keys;
};

struct Track
{
    int32_t resource = 0;
    int32_t binding = 0;
    int32_t start = 0, frameCount = 0, localStart = 0, loopLength = 0, loopMode = 2;
    int32_t parentBinding = -1;
    std::vector<Param> params;
    bool multiChannel = false;  // single-channel: one channel of types 0 and 1 at most
    std::vector<TransformKey> keys;
    std::vector<FloatKey> floatKeys;
    std::vector<TransformKey> targetKeys;  // flag bit 0 when present
    std::vector<NoiseChannel> noise[4];    // types 2 and 3 need the multi-channel layout
};

struct ActorBinding
{
    std::vector<int32_t> tracks;  // indices into the cut's tracks
    std::vector<Param> params;
    int32_t redirect = -1;
};

struct Cut
{
    std::string name;
    uint32_t firstFrame = 0, lastFrame = 0;
    std::vector<Param> params;
    std::vector<Track> tracks;
    std::vector<ActorBinding> bindings;  // version 130 on
};

struct File
{
    uint32_t version = 145;
    bool preparePending = true;
    // 0: names and texts are stored with the bytes of each 16-bit unit
    // exchanged (the reader puts them right).
    uint8_t stringOrder = 1;
    std::string sceneName = "scene";
    std::vector<Param> params;
    std::vector<Resource> resources;
    std::vector<Cut> cuts;
    std::u16string trailingText;  // after the string table's offsets
};

// The image of the file. Names are cut to 63 bytes.
std::vector<uint8_t> Write(const File& file);

// The seed images of the fuzz target: one of each layout and version.
std::vector<std::pair<std::string, std::vector<uint8_t>>> SeedFiles();

}  // namespace mqbw
