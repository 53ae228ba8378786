/*
 * Turns a line-based motion description into a binary image, optionally compressed with zlib.
 * ParseSource fills a Motion statement by statement, and Write converts it in two passes: the
 * first moves the key vectors into shared pools and checks that frames and indices fit, the second
 * lays out header, node records, keys, pools and names in one growing buffer. Blocks refer to each
 * other by byte offset from the start of that buffer, filled in once the target's place is known.
 * BuildFromSourceFile chains reading, parsing, writing and compression.
 */
#include "ani/AniWriter.h"

#include <zlib.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace ani {
namespace {

// Room for the fixed fields and the seven encoding bytes at 44 to 50; bytes nothing is stored in
// stay zero.
constexpr uint32_t kHeaderBytes = 64;
constexpr uint32_t kShortNodeFlag = 0x40000000;

// Bytes per key, frame included: format 1 is 2 + 6 × 1 = 8, format 4 is 2 + 3 × 2 = 8, format 2 is
// 2 + 7 × 2 = 16, format 5 is 4 + 3 × 4 = 16, format 3 is 4 + 7 × 4 = 32. Zero means that keys are
// not written. The sizes must agree with the switch in Write.
uint32_t KeySize(int32_t format)
{
    switch (format) {
    case 1:
    case 4:
        return 8;
    case 2:
    case 5:
        return 16;
    case 3:
        return 32;
    default:
        return 0;
    }
}

// Depends on the order of the Channel enum: scale is the highest value, so it has to be tested
// before the `>= kRotation` range. Formats 4 and 5 carry only the rotation channels, and format 1
// has everything but scale.
bool HasChannel(int32_t format, int channel)
{
    if (channel == kScale)
        return format == 2 || format == 3;
    if (channel >= kRotation)
        return format >= 1 && format <= 5;
    return format >= 1 && format <= 3;
}

// Stores the low byte first whatever the host's byte order, so 0x1234 becomes 34 12. The bytes
// must already exist, since the buffer is not enlarged here.
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

void PutFloat(std::vector<uint8_t>& b, size_t at, float v) { Put32(b, at, std::bit_cast<uint32_t>(v)); }

// Pads to a 4-byte boundary, appends zeroed bytes and returns where they start: at size 61, a
// request for 12 returns 64 and leaves the size at 76. The buffer may be reallocated, so callers
// keep offsets and never pointers. A request for 0 bytes still returns a usable aligned offset.
size_t Grow(std::vector<uint8_t>& b, size_t bytes)
{
    while (b.size() % 4 != 0)
        b.push_back(0);
    const size_t at = b.size();
    b.resize(at + bytes, 0);
    return at;
}

// The two vector pools with equal entries shared.
class Pools
{
public:
    // Returns in *index the position of the vector within the chosen pool, appending it only if it
    // is new. The two pools are numbered separately, so an index means something only together
    // with its channel's encoding.
    bool Add(const Vec3& v, bool shortPool, int32_t* index, std::string* error)
    {
        if (shortPool) {
            std::array<int16_t, 3> entry{};
            for (int i = 0; i < 3; ++i) {
                // Fixed point in thousandths: 1.5 is stored as 1500, while 33 gives 33000 and is
                // refused. Vectors that round to the same three integers share an entry.
                const double scaled = std::round(static_cast<double>(v[static_cast<size_t>(i)]) * 1000.0);
                // Written as a negated range test so that NaN, which fails both comparisons, is
                // refused too.
                if (!(scaled >= INT16_MIN && scaled <= INT16_MAX)) {
                    *error = "value " + std::to_string(v[static_cast<size_t>(i)]) + " does not fit the short pool";
                    return false;
                }
                entry[static_cast<size_t>(i)] = static_cast<int16_t>(scaled);
            }
            // The size before the push is the index the new entry will get; for a known entry
            // try_emplace keeps the old index.
            auto [it, added] = m_shortIndex.try_emplace(entry, static_cast<int32_t>(m_short.size()));
            if (added)
                m_short.push_back(entry);
            *index = it->second;
            return true;
        }
        // Comparing bit patterns gives the map a strict order even with NaN, and keeps 0.0 and
        // -0.0 as separate entries.
        const std::array<uint32_t, 3> bits = {std::bit_cast<uint32_t>(v[0]), std::bit_cast<uint32_t>(v[1]),
                                              std::bit_cast<uint32_t>(v[2])};
        auto [it, added] = m_floatIndex.try_emplace(bits, static_cast<int32_t>(m_float.size()));
        if (added)
            m_float.push_back(v);
        *index = it->second;
        return true;
    }

    // Kept in index order, because Write copies both pools out as they stand.
    std::vector<Vec3> m_float;
    std::vector<std::array<int16_t, 3>> m_short;

private:
    std::map<std::array<uint32_t, 3>, int32_t> m_floatIndex;
    std::map<std::array<int16_t, 3>, int32_t> m_shortIndex;
};

}  // namespace

bool Write(const Motion& motion, std::vector<uint8_t>* out, std::string* error)
{
    // Both record sizes share the layout of their first 60 bytes; only the total size and the
    // place of the field-of-view offset differ.
    const uint32_t recordSize = motion.shortNodes ? 64 : 244;
    const uint32_t fovAt = motion.shortNodes ? 60 : 68;
    Pools pools;
    // Pool indices of every key, node by node.
    std::vector<std::vector<std::array<int32_t, kChannelCount>>> indices(motion.nodes.size());
    // All checks happen in this pass, before any image byte exists, so a failure leaves *out
    // unchanged.
    for (size_t n = 0; n < motion.nodes.size(); ++n) {
        const Node& node = motion.nodes[n];
        const bool smallFrames = node.format == 1 || node.format == 2 || node.format == 4;
        // The limit applies to the index in the shared pool, not to the node's own key count. A
        // format 1 key can use index 255 but not 256, so vectors added by earlier nodes can push a
        // later format 1 node over the limit.
        const int64_t maxIndex = node.format == 1 ? 255 : (node.format == 2 || node.format == 4) ? 65535 : INT32_MAX;
        for (const Key& key : node.keys) {
            if (smallFrames && (key.frame < INT16_MIN || key.frame > INT16_MAX)) {
                *error = "node " + std::to_string(n) + ": frame " + std::to_string(key.frame) + " does not fit 16 bits";
                return false;
            }
            std::array<int32_t, kChannelCount> index{};
            // Channels the format lacks stay at -1; the switch below never writes those.
            index.fill(-1);
            for (int c = 0; c < kChannelCount; ++c) {
                if (!HasChannel(node.format, c))
                    continue;
                if (!pools.Add(key.value[static_cast<size_t>(c)], motion.encoding[static_cast<size_t>(c)] == 1,
                               &index[static_cast<size_t>(c)], error))
                    return false;
                if (index[static_cast<size_t>(c)] > maxIndex) {
                    *error =
                        "node " + std::to_string(n) + ": pool index does not fit format " + std::to_string(node.format);
                    return false;
                }
            }
            indices[n].push_back(index);
        }
    }

    std::vector<uint8_t> b(kHeaderBytes, 0);
    Put32(b, 0, motion.shortNodes ? kShortNodeFlag : 0);
    Put32(b, 4, static_cast<uint32_t>(motion.startFrame));
    Put32(b, 8, static_cast<uint32_t>(motion.frameCount));
    for (size_t c = 0; c < kChannelCount; ++c)
        b[44 + c] = motion.encoding[c];
    // The table directly follows the header at 64. With two short records it ends at 192, where
    // the first key header starts.
    const size_t table = Grow(b, recordSize * motion.nodes.size());
    Put32(b, 12, static_cast<uint32_t>(table));
    Put32(b, 16, static_cast<uint32_t>(motion.nodes.size()));

    std::vector<size_t> nameFields;
    for (size_t n = 0; n < motion.nodes.size(); ++n) {
        const Node& node = motion.nodes[n];
        const size_t record = table + recordSize * n;
        Put32(b, record + 8, node.animated);
        // The links are signed, so the default -1 is stored as 0xFFFF.
        Put16(b, record + 12, static_cast<uint16_t>(node.parent));
        Put16(b, record + 14, static_cast<uint16_t>(node.firstChild));
        Put16(b, record + 16, static_cast<uint16_t>(node.nextSibling));
        Put16(b, record + 18, static_cast<uint16_t>(node.target));
        for (size_t i = 0; i < 3; ++i) {
            PutFloat(b, record + 20 + 4 * i, node.translation[i]);
            PutFloat(b, record + 32 + 4 * i, node.rotation[i]);
            PutFloat(b, record + 44 + 4 * i, node.scale[i]);
        }
        const uint32_t keySize = KeySize(node.format);
        // Twelve bytes: offset of the keys, their count and the format. It is written even for a
        // node without keys.
        const size_t keyHeader = Grow(b, 12);
        Put32(b, table + recordSize * n + 56, static_cast<uint32_t>(keyHeader));
        const size_t keys = Grow(b, keySize * node.keys.size());
        Put32(b, keyHeader, static_cast<uint32_t>(keys));
        // An unknown format keeps its number but gets count 0, matching the empty key block.
        Put32(b, keyHeader + 4, static_cast<uint32_t>(keySize != 0 ? node.keys.size() : 0));
        Put32(b, keyHeader + 8, static_cast<uint32_t>(node.format));
        for (size_t k = 0; k < node.keys.size() && keySize != 0; ++k) {
            const size_t at = keys + keySize * k;
            const auto& index = indices[n][k];
            // The cast keeps the two's complement bits, so frame -1 becomes 0xFFFF in a 16-bit
            // field; the first pass has already refused frames that would lose bits.
            const uint32_t frame = static_cast<uint32_t>(node.keys[k].frame);
            switch (node.format) {
            case 1:
                Put16(b, at, static_cast<uint16_t>(frame));
                for (size_t c = 0; c < 6; ++c)
                    b[at + 2 + c] = static_cast<uint8_t>(index[c]);
                break;
            case 2:
                Put16(b, at, static_cast<uint16_t>(frame));
                for (size_t c = 0; c < 7; ++c)
                    Put16(b, at + 2 + 2 * c, static_cast<uint16_t>(index[c]));
                break;
            case 3:
                Put32(b, at, frame);
                for (size_t c = 0; c < 7; ++c)
                    Put32(b, at + 4 + 4 * c, static_cast<uint32_t>(index[c]));
                break;
            case 4:
                // Rotation only: the three indices are taken from kRotation onward, not from
                // channel 0.
                Put16(b, at, static_cast<uint16_t>(frame));
                for (size_t c = 0; c < 3; ++c)
                    Put16(b, at + 2 + 2 * c, static_cast<uint16_t>(index[kRotation + c]));
                break;
            case 5:
                Put32(b, at, frame);
                for (size_t c = 0; c < 3; ++c)
                    Put32(b, at + 4 + 4 * c, static_cast<uint32_t>(index[kRotation + c]));
                break;
            default:
                break;
            }
        }
        // Without a field of view the offset in the record stays 0. The block holds initial value,
        // key offset, key count and default; its keys follow at 16 bytes each.
        if (node.hasFov) {
            const size_t block = Grow(b, 16);
            Put32(b, table + recordSize * n + fovAt, static_cast<uint32_t>(block));
            const size_t fovKeys = Grow(b, 16 * node.fovKeys.size());
            PutFloat(b, block, node.fovInitial);
            Put32(b, block + 4, static_cast<uint32_t>(fovKeys));
            Put32(b, block + 8, static_cast<uint32_t>(node.fovKeys.size()));
            PutFloat(b, block + 12, node.fovDefault);
            for (size_t k = 0; k < node.fovKeys.size(); ++k) {
                const FovKey& key = node.fovKeys[k];
                Put32(b, fovKeys + 16 * k, static_cast<uint32_t>(key.frame));
                PutFloat(b, fovKeys + 16 * k + 4, key.value);
                PutFloat(b, fovKeys + 16 * k + 8, key.in);
                PutFloat(b, fovKeys + 16 * k + 12, key.out);
            }
        }
    }
    // The pools were completed by the first pass, so they can be written after the keys that index
    // them. An empty pool still gets an offset.
    const size_t floatPool = Grow(b, 12 * pools.m_float.size());
    Put32(b, 20, static_cast<uint32_t>(floatPool));
    for (size_t i = 0; i < pools.m_float.size(); ++i)
        for (size_t j = 0; j < 3; ++j)
            PutFloat(b, floatPool + 12 * i + 4 * j, pools.m_float[i][j]);
    const size_t shortPool = Grow(b, 6 * pools.m_short.size());
    Put32(b, 24, static_cast<uint32_t>(shortPool));
    for (size_t i = 0; i < pools.m_short.size(); ++i)
        for (size_t j = 0; j < 3; ++j)
            Put16(b, shortPool + 6 * i + 2 * j, static_cast<uint16_t>(pools.m_short[i][j]));
    // Names come last, packed without alignment and each ended by a zero byte. An unnamed node
    // keeps offset 0 in its record.
    for (size_t n = 0; n < motion.nodes.size(); ++n) {
        const std::string& name = motion.nodes[n].name;
        if (name.empty())
            continue;
        const size_t at = b.size();
        b.insert(b.end(), name.begin(), name.end());
        b.push_back(0);
        Put32(b, table + recordSize * n, static_cast<uint32_t>(at));
    }
    while (b.size() % 4 != 0)
        b.push_back(0);
    *out = std::move(b);
    return true;
}

bool Compress(const std::vector<uint8_t>& image, std::vector<uint8_t>* out)
{
    // compressBound gives the worst-case size. length goes in as the buffer's capacity and comes
    // back as the bytes used, to which the buffer is then cut. image and out must be different
    // vectors.
    uLongf length = compressBound(static_cast<uLong>(image.size()));
    out->resize(length);
    if (compress2(out->data(), &length, image.data(), static_cast<uLong>(image.size()), Z_BEST_COMPRESSION) != Z_OK)
        return false;
    out->resize(length);
    return true;
}

namespace {

bool ChannelByName(const std::string& name, int* channel)
{
    // Same order as the Channel enum, since the position found is the channel number.
    static const char* const kNames[kChannelCount] = {"T", "Tin", "Tout", "R", "Rin", "Rout", "S"};
    for (int c = 0; c < kChannelCount; ++c)
        if (name == kNames[c]) {
            *channel = c;
            return true;
        }
    return false;
}

bool ReadVec(std::istringstream& in, Vec3* v) { return static_cast<bool>(in >> (*v)[0] >> (*v)[1] >> (*v)[2]); }

// Handles one statement whose verb has already been read from the stream. The failing returns use
// the comma operator: the reason is assigned to *why, then false is returned.
bool ParseLine(const std::string& verb, std::istringstream& in, Motion* motion, std::string* why)
{
    // Fetched again for each statement, because adding a node can move the vector's elements.
    Node* node = motion->nodes.empty() ? nullptr : &motion->nodes.back();
    if (verb == "nodes") {
        std::string size;
        in >> size;
        if (size != "short" && size != "long")
            return *why = "nodes takes short or long", false;
        motion->shortNodes = size == "short";
        return true;
    }
    if (verb == "start")
        return (in >> motion->startFrame) ? true : (*why = "start takes a frame", false);
    if (verb == "frames")
        return (in >> motion->frameCount) ? true : (*why = "frames takes a count", false);
    if (verb == "encoding") {
        std::string name, pool;
        int channel = 0;
        if (!(in >> name >> pool) || !ChannelByName(name, &channel) || (pool != "short" && pool != "float"))
            return *why = "encoding takes a channel and short or float", false;
        motion->encoding[static_cast<size_t>(channel)] = pool == "short" ? 1 : 0;
        return true;
    }
    if (verb == "node") {
        Node added;
        if (!(in >> added.name))
            return *why = "node takes a name", false;
        // A dash stands for no name, as the name is the one field that cannot be left out.
        if (added.name == "-")
            added.name.clear();
        std::string field;
        // Field and number pairs may come in any order, and a repeated field takes the last value.
        while (in >> field) {
            int32_t value = 0;
            if (!(in >> value))
                return *why = "node field " + field + " takes a number", false;
            if (field == "parent")
                added.parent = static_cast<int16_t>(value);
            else if (field == "child")
                added.firstChild = static_cast<int16_t>(value);
            else if (field == "sibling")
                added.nextSibling = static_cast<int16_t>(value);
            else if (field == "target")
                added.target = static_cast<int16_t>(value);
            else if (field == "animated")
                added.animated = static_cast<uint32_t>(value);
            else if (field == "format")
                added.format = value;
            else
                return *why = "unknown node field " + field, false;
        }
        motion->nodes.push_back(std::move(added));
        return true;
    }
    // Statements above this point work without a node; those below change the latest one.
    if (node == nullptr)
        return *why = verb + " before any node", false;
    if (verb == "base") {
        if (!ReadVec(in, &node->translation) || !ReadVec(in, &node->rotation) || !ReadVec(in, &node->scale))
            return *why = "base takes nine numbers", false;
        return true;
    }
    if (verb == "key") {
        // Each key starts from the defaults and takes nothing from the key before it: `key 10 R 0
        // 1 0` has translation 0 and scale 1.
        Key key;
        if (!(in >> key.frame))
            return *why = "key takes a frame", false;
        std::string name;
        while (in >> name) {
            int channel = 0;
            if (!ChannelByName(name, &channel) || !ReadVec(in, &key.value[static_cast<size_t>(channel)]))
                return *why = "key channel " + name + " takes three numbers", false;
        }
        node->keys.push_back(key);
        return true;
    }
    if (verb == "fov") {
        node->hasFov = true;
        return (in >> node->fovInitial >> node->fovDefault) ? true : (*why = "fov takes two numbers", false);
    }
    if (verb == "fovkey") {
        FovKey key;
        if (!(in >> key.frame >> key.value >> key.in >> key.out))
            return *why = "fovkey takes a frame and three numbers", false;
        // A fovkey alone is enough to get a field-of-view block, with initial and default left at
        // 0.
        node->hasFov = true;
        node->fovKeys.push_back(key);
        return true;
    }
    return *why = "unknown statement " + verb, false;
}

}  // namespace

bool ParseSource(const std::string& source, Motion* out, std::string* error)
{
    // Parsed into a local, so *out changes only when the whole source is good.
    Motion motion;
    std::istringstream lines(source);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.resize(hash);
        std::istringstream in(line);
        std::string verb;
        // Blank and comment-only lines are skipped but still counted, which keeps reported line
        // numbers true to the source.
        if (!(in >> verb))
            continue;
        std::string why;
        if (!ParseLine(verb, in, &motion, &why)) {
            *error = std::to_string(number) + ": " + why;
            return false;
        }
    }
    *out = std::move(motion);
    return true;
}

bool BuildFromSourceFile(const std::string& path, bool compress, std::vector<uint8_t>* out, std::string* warning,
                         std::string* error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *error = "cannot read '" + path + "'";
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    Motion motion;
    std::vector<uint8_t> image;
    // Parse errors already begin with a line number, giving "path:3: reason"; those from Write
    // name the node or value instead.
    if (!ParseSource(text.str(), &motion, error) || !Write(motion, &image, error)) {
        *error = path + ":" + *error;
        return false;
    }
    if (!compress) {
        *out = std::move(image);
        return true;
    }
    // Measured on the uncompressed image, and exactly 51200 bytes passes. The warning does not
    // stop the build, and *warning is left untouched when there is none.
    if (image.size() > kMaxInflatedSize)
        *warning = path + ": inflates to " + std::to_string(image.size()) + " bytes, more than the " +
                   std::to_string(kMaxInflatedSize) + " the game's cache takes: it can never play";
    if (!Compress(image, out)) {
        *error = path + ": compression failed";
        return false;
    }
    return true;
}

}  // namespace ani
