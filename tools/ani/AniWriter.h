#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Writer of motion files (".ani"): a header (node-size flag, start frame,
// frame count, node table, node count, the float and the short vector pool,
// seven channel encodings at 44), 64- or 244-byte node records, per node a
// key header and its keys (formats 1 to 5) and an optional field-of-view
// block with keys, the two pools and the node names. Every value a key names
// goes into the pool its channel's encoding selects (short: value × 1000
// rounded to int16); equal entries are written once. Little-endian. The
// compressed form (".zipani") is the whole image as one zlib stream.
namespace ani {

using Vec3 = std::array<float, 3>;

enum Channel {
    kTranslation,
    kTranslationIn,
    kTranslationOut,
    kRotation,
    kRotationIn,
    kRotationOut,
    kScale,
    kChannelCount
};

// The largest inflated motion the game's cache takes.
constexpr size_t kMaxInflatedSize = 51200;

struct Key
{
    int32_t frame = 0;
    // Per channel; channels the node's format lacks are not written.
    std::array<Vec3, kChannelCount> value = {{{}, {}, {}, {}, {}, {}, {1, 1, 1}}};
};

struct FovKey
{
    int32_t frame = 0;
    float value = 0;
    float in = 0;
    float out = 0;
};

struct Node
{
    std::string name;  // empty: no name
    int16_t parent = -1;
    int16_t firstChild = -1;
    int16_t nextSibling = -1;
    int16_t target = -1;
    uint32_t animated = 1;
    Vec3 translation = {};
    Vec3 rotation = {};
    Vec3 scale = {1, 1, 1};
    int32_t format = 3;  // 1..5; any other value is written as it stands, without keys
    std::vector<Key> keys;
    bool hasFov = false;
    float fovInitial = 0;
    float fovDefault = 0;
    std::vector<FovKey> fovKeys;
};

struct Motion
{
    bool shortNodes = true;  // 64-byte node records; false: 244
    int32_t startFrame = 0;
    int32_t frameCount = 1;
    // 1: the channel's values go to the short pool; 0: the float pool.
    std::array<uint8_t, kChannelCount> encoding = {};
    std::vector<Node> nodes;
};

// The image. False with error set when a key's frame or a pool index does not
// fit its format (16-bit frames in formats 1, 2 and 4; 8-bit indices in
// format 1, 16-bit in 2 and 4) or a short-pool value leaves int16.
bool Write(const Motion& motion, std::vector<uint8_t>* out, std::string* error);

// zlib (RFC 1950) at the best compression.
bool Compress(const std::vector<uint8_t>& image, std::vector<uint8_t>* out);

// A readable source, one statement a line ('#' starts a comment):
//   nodes short|long           record size (default short)
//   start <frame>              start frame (default 0)
//   frames <count>             frame count
//   encoding <channel> short|float   channel: T Tin Tout R Rin Rout S
//   node <name|-> [parent i] [child i] [sibling i] [target i] [animated n] [format f]
//   base <tx ty tz> <rx ry rz> <sx sy sz>
//   key <frame> [<channel> x y z]...     channels left out stay 0 (scale 1)
//   fov <initial> <default>
//   fovkey <frame> <value> <in> <out>
// base, key, fov and fovkey belong to the last node. False with
// "<line>: <reason>" in error.
bool ParseSource(const std::string& source, Motion* out, std::string* error);

// Reads the source and writes its image, compressed when compress is set.
// A compressed motion inflating to more than kMaxInflatedSize bytes is
// written, with a warning in *warning: the game can never play it.
bool BuildFromSourceFile(const std::string& path, bool compress, std::vector<uint8_t>* out, std::string* warning,
                         std::string* error);

}  // namespace ani
