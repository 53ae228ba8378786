/*
 * Serialises a File tree into one byte image, with small makers for parameters and a set of sample
 * images beside it. Write appends the header, scene, resources, cuts and tracks in one forward
 * pass, noting where each cut and track starts. Tables whose position is not yet known get a zero
 * word that is patched once they are written. The version decides which parts exist: binding
 * tables from 130, the string table from 144, scale in transform keys from 145. Numbers are stored
 * low byte first, and offsets count from the start of the image.
 */
#include "mqb/MqbWriter.h"

#include <algorithm>
#include <cstring>

namespace mqbw {

namespace {

// An append-only buffer that knows the record encodings. A string order of 0 swaps the byte pairs
// of names and type 10 data; numbers, blocks and Text16 strings are not affected.
class Bytes
{
public:
    explicit Bytes(uint8_t stringOrder) : m_swap(stringOrder == 0) {}
    std::vector<uint8_t> out;

    uint32_t Size() const { return uint32_t(out.size()); }
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    }
    void I32(int32_t v) { U32(uint32_t(v)); }
    void F32(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
    // One record's fields in order: 32-bit words, floats and float triples.
    template <typename... Fields>
    void Record(const Fields&... fields)
    {
        (Field(fields), ...);
    }
    void Zeros(uint32_t n) { out.insert(out.end(), n, 0); }
    // Overwrites four bytes already written, so `at` must be the offset of a word reserved
    // earlier.
    void Patch(uint32_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out[at + i] = uint8_t(v >> (8 * i));
    }
    // Names fill a fixed 64 bytes, padded with zeros. At most 63 are copied, so a zero always
    // remains. With swapping, "cat" is stored as 'a', 'c', 0, 't'.
    void Name(const std::string& name)
    {
        uint8_t field[64] = {};
        std::memcpy(field, name.data(), std::min<size_t>(name.size(), 63));
        if (m_swap) {
            for (int i = 0; i < 64; i += 2)
                std::swap(field[i], field[i + 1]);
        }
        out.insert(out.end(), field, field + 64);
    }
    // Ends the string with a 16-bit zero, so an empty text still takes two bytes.
    void Text16(const std::u16string& text)
    {
        for (char16_t c : text) {
            out.push_back(uint8_t(c));
            out.push_back(uint8_t(c >> 8));
        }
        out.push_back(0);
        out.push_back(0);
    }
    // Each parameter has a 96-byte head: 64 for the name, three words and 20 zeros. Types 10 and
    // 11 put their byte count in the third word, and the data follows the head at once without
    // padding; other types keep the value itself there.
    void Params(const std::vector<Param>& params)
    {
        for (const Param& p : params) {
            const bool data = p.type == 10 || p.type == 11;
            Name(p.name);
            Record(p.type, 0u, data ? uint32_t(p.data.size()) : p.value);
            Zeros(20);
            if (!data)
                continue;
            size_t at = out.size();
            out.insert(out.end(), p.data.begin(), p.data.end());
            // Only text is made of 16-bit units, so blocks keep their byte order. Starting from
            // `at` leaves the head just written alone.
            if (m_swap && p.type == 10) {
                for (size_t i = at; i + 1 < out.size(); i += 2)
                    std::swap(out[i], out[i + 1]);
            }
        }
    }

private:
    // These overloads choose the encoding by argument type, so a value passed to Record needs
    // exactly the intended type: `0u` rather than a plain 0 where the field is unsigned.
    void Field(uint32_t v) { U32(v); }
    void Field(int32_t v) { I32(v); }
    void Field(float v) { F32(v); }
    void Field(const float (&v)[3])
    {
        for (float f : v)
            F32(f);
    }

    bool m_swap;
};

// A section: the items' records one after another, each written by `write`.
template <typename Item, typename Write>
void Section(Bytes& b, const std::vector<Item>& items, Write write)
{
    for (const Item& item : items)
        write(b, item);
}

// A key takes 76 bytes, a time and six triples, or 112 with the three scale triples.
void TransformKeys(Bytes& b, const std::vector<TransformKey>& keys, bool scale)
{
    Section(b, keys, [scale](Bytes& b, const TransformKey& k) {
        b.Record(k.time, k.translation, k.translationIn, k.translationOut, k.rotation, k.rotationIn, k.rotationOut);
        if (scale)
            b.Record(k.scale, k.scaleIn, k.scaleOut);
    });
}

void Headers(Bytes& b, const std::vector<NoiseChannel>& channels)
{
    Section(b, channels, [](Bytes& b, const NoiseChannel& c) {
        b.Record(c.flags, c.start, c.end, c.seed, c.frequency, c.persistence, c.fadeIn, c.fadeOut, c.amplitude);
    });
}

// The key counts stand apart from the channel headers, and a reader needs them to divide the keys
// that follow, so their order must match that of Headers and NoiseKeys.
void Counts(Bytes& b, const std::vector<NoiseChannel>& channels)
{
    Section(b, channels, [](Bytes& b, const NoiseChannel& c) { b.U32(uint32_t(c.keys.size())); });
}

void NoiseKeys(Bytes& b, const std::vector<NoiseChannel>& channels)
{
    Section(b, channels, [](Bytes& b, const NoiseChannel& c) {
        Section(b, c.keys, [](Bytes& b, const NoiseKey& k) { b.Record(k.time, k.amplitude, k.in, k.out); });
    });
}

// Writes a track's data block: flags and counts, channel headers, then all keys. The order of the
// calls is the layout, and the counts at the front must agree with what follows.
void TrackData(Bytes& b, const Track& t, uint32_t version)
{
    const bool multi = t.multiChannel;
    std::vector<NoiseChannel> n[4];
    for (int i = 0; i < 4; ++i) {
        n[i] = t.noise[i];
        // A plain track has room for one channel each of types 0 and 1 and none of types 2 and 3.
        // Trimming the copies here keeps flags, counts and keys in step and leaves the caller's
        // track unchanged.
        if (!multi)
            n[i].resize(i < 2 ? std::min<size_t>(n[i].size(), 1) : 0);
    }
    // The flags say which parts are present: a multichannel track with target keys and type 3
    // noise gets 1 + 8 + 32 = 41.
    uint32_t flags = 0;
    if (!t.targetKeys.empty())
        flags |= 1;
    if (!n[0].empty())
        flags |= 2;
    if (!n[1].empty())
        flags |= 4;
    if (!n[2].empty() || !n[3].empty())
        flags |= 8;
    if (multi)
        flags |= 32;
    // A plain track gives its noise key counts here. A multichannel one writes zeros and gives
    // them per channel further on.
    b.Record(flags, uint32_t(t.keys.size()), uint32_t(t.floatKeys.size()),
             !multi && !n[0].empty() ? uint32_t(n[0][0].keys.size()) : 0u,
             !multi && !n[1].empty() ? uint32_t(n[1][0].keys.size()) : 0u, uint32_t(t.targetKeys.size()));
    b.Zeros(8);
    const bool has23 = (flags & 8) != 0;
    if (multi)
        b.Record(uint32_t(n[0].size()), uint32_t(n[1].size()), has23 ? uint32_t(n[2].size()) : 0u,
                 has23 ? uint32_t(n[3].size()) : 0u);
    Headers(b, n[0]);
    Headers(b, n[1]);
    // The headers and counts of types 2 and 3 follow the counts of types 0 and 1, so the four
    // types are not in one run.
    if (multi) {
        Counts(b, n[0]);
        Counts(b, n[1]);
        Headers(b, n[2]);
        Headers(b, n[3]);
        Counts(b, n[2]);
        Counts(b, n[3]);
    }
    const bool scale = version >= 145;
    TransformKeys(b, t.keys, scale);
    Section(b, t.floatKeys, [](Bytes& b, const FloatKey& k) { b.Record(k.time, k.value, k.in, k.out); });
    NoiseKeys(b, n[0]);
    NoiseKeys(b, n[1]);
    // Target keys stand between the noise keys of types 0 and 1 and those of types 2 and 3.
    TransformKeys(b, t.targetKeys, scale);
    if (multi) {
        NoiseKeys(b, n[2]);
        NoiseKeys(b, n[3]);
    }
}

}  // namespace

Param IntParam(const std::string& name, int32_t value) { return {name, 6, uint32_t(value), {}}; }

// Stores the bit pattern in the value word, so 1.5 becomes 3FC00000.
Param FloatParam(const std::string& name, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return {name, 8, bits, {}};
}

// Low byte first and without a terminator, as the length is stored: "scene" gives 10 bytes. Any
// swapping is left to Params.
Param TextParam(const std::string& name, const std::u16string& text)
{
    Param p{name, 10, 0, {}};
    for (char16_t c : text) {
        p.data.push_back(uint8_t(c));
        p.data.push_back(uint8_t(c >> 8));
    }
    return p;
}

Param BlockParam(const std::string& name, const std::vector<uint8_t>& bytes) { return {name, 11, 0, bytes}; }

// The tree is taken as consistent, apart from the track numbers in bindings: one outside its cut's
// list makes at() throw.
std::vector<uint8_t> Write(const File& file)
{
    Bytes b(file.stringOrder);
    b.out = {'M', 'Q', 'B', ' ', uint8_t(file.preparePending ? 1 : 0), file.stringOrder, 0, 0};
    b.U32(file.version);
    // The header is 32 bytes long, so the scene name starts at this offset. The word after it sits
    // at offset 16, where the string table is patched in.
    b.U32(32);  // scene
    b.U32(0);   // string table, patched
    b.Zeros(12);
    b.Name(file.sceneName);
    b.F32(0);
    b.Record(uint32_t(file.resources.size()), uint32_t(file.cuts.size()), uint32_t(file.params.size()));
    b.Zeros(16);
    b.Params(file.params);
    Section(b, file.resources, [](Bytes& b, const Resource& r) {
        b.Name(r.name);
        b.Record(r.parent, r.index, r.kind, uint32_t(r.params.size()));
        b.Params(r.params);
    });
    std::vector<uint32_t> cutAt;
    std::vector<std::vector<uint32_t>> trackAt(file.cuts.size());
    for (size_t c = 0; c < file.cuts.size(); ++c) {
        const Cut& cut = file.cuts[c];
        cutAt.push_back(b.Size());
        b.Name(cut.name);
        b.Record(uint32_t(cut.tracks.size()), cut.firstFrame, cut.lastFrame, uint32_t(cut.params.size()),
                 uint32_t(cut.bindings.size()));
        // Lies 84 bytes into the cut, after the 64-byte name and five words. Adding a field before
        // it would mean changing the offset in the Patch call below. It stays 0 for a cut without
        // bindings or a version under 130.
        b.U32(0);  // binding table, patched
        b.Zeros(8);
        b.Params(cut.params);
        for (const Track& t : cut.tracks) {
            trackAt[c].push_back(b.Size());
            b.Record(0u, t.resource, t.binding, t.start, t.frameCount, t.localStart, t.loopLength, 0u, t.loopMode,
                     uint32_t(t.params.size()), t.parentBinding, 0u);
            b.Params(t.params);
            TrackData(b, t, file.version);
        }
    }
    if (file.version >= 130) {
        for (size_t c = 0; c < file.cuts.size(); ++c) {
            const Cut& cut = file.cuts[c];
            if (cut.bindings.empty())
                continue;
            // The bindings' track lists in one array, then each binding's
            // parameters, then the table that points at them.
            std::vector<uint32_t> lists, params;
            for (const ActorBinding& binding : cut.bindings) {
                lists.push_back(b.Size());
                for (int32_t t : binding.tracks)
                    b.U32(trackAt[c].at(size_t(t)));
            }
            for (const ActorBinding& binding : cut.bindings) {
                params.push_back(b.Size());
                b.Params(binding.params);
            }
            // The table starts here, after the lists and parameters it points at, because their
            // offsets had to be known first.
            b.Patch(cutAt[c] + 84, b.Size());
            for (size_t i = 0; i < cut.bindings.size(); ++i) {
                const ActorBinding& binding = cut.bindings[i];
                b.Record(lists[i], uint32_t(binding.tracks.size()), params[i], uint32_t(binding.params.size()),
                         binding.redirect);
            }
        }
    }
    if (file.version >= 144) {
        const uint32_t table = b.Size();
        b.Patch(16, table);
        // One slot per resource by place in the list, not by its index value. A slot stays 0 when
        // the path is empty.
        b.Zeros(uint32_t(4 * file.resources.size()));
        b.Text16(file.trailingText);
        for (size_t i = 0; i < file.resources.size(); ++i) {
            if (file.resources[i].path.empty())
                continue;
            b.Patch(table + uint32_t(4 * i), b.Size());
            b.Text16(file.resources[i].path);
        }
    }
    return b.out;
}

// Builds sample images from one scene that has every noise type, both loop layouts of tracks, a
// redirect and all four parameter makers in use.
std::vector<std::pair<std::string, std::vector<uint8_t>>> SeedFiles()
{
    auto key = [](float time, float x, float ry) {
        TransformKey k;
        k.time = time;
        k.translation[0] = x;
        k.rotation[1] = ry;
        k.scale[1] = 1 + time / 100;
        return k;
    };
    NoiseChannel channel;
    channel.flags = 1 | 2 | 4;
    channel.amplitude[0] = channel.amplitude[1] = 0.5f;
    channel.fadeIn = 5;
    channel.keys = {{0, {1, 1, 1}, {}, {}}, {30, {2, 0, 1}, {}, {}}};

    File full;
    full.params = {IntParam("BgmId", 12), FloatParam("Speed", 1.5f), TextParam("Title", u"scene"),
                   BlockParam("Blob", {1, 2, 3})};
    full.resources = {{"cat", -1, 0, 1, {IntParam("Model", 100)}, u"chr/c0100"},
                      {"camera", -1, 1, 3, {}, u"camera"},
                      {"hat", 0, 2, 265, {}, u""}};
    full.trailingText = u"end";
    Cut cut;
    cut.name = "cut0";
    cut.lastFrame = 90;
    cut.params = {IntParam("Fade", 1)};
    Track cat;
    cat.resource = 0;
    cat.frameCount = 90;
    cat.loopLength = 30;
    cat.loopMode = 1;
    cat.multiChannel = true;
    cat.keys = {key(0, 0, 0), key(30, 10, 1)};
    cat.floatKeys = {{0, 1, 0, 0}, {30, 2, 0, 0}};
    cat.noise[0] = {channel, channel};
    cat.noise[1] = {channel};
    Track camera;
    camera.resource = 1;
    camera.binding = 1;
    camera.frameCount = 90;
    camera.parentBinding = 0;
    camera.multiChannel = true;
    camera.keys = {key(0, 0, 0), key(90, 5, 0)};
    camera.floatKeys = {{0, 45, 0, 0}};
    camera.targetKeys = {key(0, 1, 0)};
    camera.noise[2] = {channel};
    camera.noise[3] = {channel, channel};
    // Copied from cat but not multichannel, so only the first of its two type 0 channels gets
    // written.
    Track hat = cat;
    hat.resource = 2;
    hat.parentBinding = 0;
    hat.multiChannel = false;
    cut.tracks = {cat, camera, hat};
    cut.bindings = {{{0}, {IntParam("Cast", 3)}, -1}, {{1, 2}, {}, -1}, {{}, {}, 0}};
    full.cuts = {cut, cut};

    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    seeds.emplace_back("v145.mqb", Write(full));
    File swapped = full;
    // Version 144 has the string table but no scale in its keys, and order 0 adds the swapped
    // names and text.
    swapped.version = 144;
    swapped.stringOrder = 0;
    seeds.emplace_back("v144swapped.mqb", Write(swapped));
    File tables = full;
    // Version 142 has binding tables but no string table, so the resource paths are left out.
    tables.version = 142;
    seeds.emplace_back("v142.mqb", Write(tables));
    File old = full;
    old.version = 129;
    // Version 129 gets no binding tables. With multichannel off as well, the camera's noise of
    // types 2 and 3 is dropped.
    for (Cut& c : old.cuts) {
        c.bindings.clear();
        for (Track& t : c.tracks)
            t.multiChannel = false;
    }
    seeds.emplace_back("v129.mqb", Write(old));
    File prepared = full;
    prepared.preparePending = false;
    seeds.emplace_back("prepared.mqb", Write(prepared));
    return seeds;
}

}  // namespace mqbw
