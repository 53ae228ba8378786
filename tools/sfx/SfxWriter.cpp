/*
 * Compiles a line-based text source of effect records into a binary image and prints such an image
 * back as source. Parse turns the text into an Effect, and Write lays that out as a record count,
 * a table of offsets, the fixed-size records and then the key arrays of their tracks. Both Write
 * and Dump follow one table of record kinds, so a layout changed there changes for writing and
 * reading together. Values equal to the table's fallbacks are filled in by Write and left out by
 * Dump. Damage statements are applied to the finished image last, to make deliberately broken
 * files.
 */
#include "sfx/SfxWriter.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace sfx {

namespace {

// How a field is stored in the record. Sources and Effect hold every field as a double; PutField
// checks it against this type's range and ReadField widens it again.
enum class Type { kS8, kU8, kS16, kU16, kS32, kF32 };

// A single value in a record's fixed part. The offset counts from the start of the record, not of
// the image. The fallback is what Write stores when the source names no value, so it must itself
// fit the type or each record of that kind would be refused.
struct Field
{
    const char* name;
    uint32_t offset;
    Type type;
    double fallback;
};

// An animated value. The offset is that of a 16-byte header in the record: key count, then the
// image offsets of the times, the modes and the values, four bytes each. With u8 set a value takes
// one byte, otherwise it is a 4-byte float. The fallback becomes a single key at time 0 when the
// source has no such track.
struct Track
{
    const char* name;
    uint32_t offset;
    bool u8;
    float fallback;
};

// The layout of one record kind. The size covers the fixed part with its track headers but not the
// keys, which Write places behind all records. The type is the number that Dump looks the kind up
// by, and the version is what a record gets unless its source line says otherwise.
struct Kind
{
    const char* name;
    int32_t type;
    int32_t version;
    uint32_t size;
    std::vector<Field> fields;
    std::vector<Track> tracks;
};

using T = Type;

// Three consecutive floats with fallback 0, used for offsets and spans as well as angles.
// Angles(36, ...) fills 36, 40 and 44, so the next group can start at 48.
std::vector<Field> Angles(uint32_t at, const char* x, const char* y, const char* z)
{
    return {{x, at, T::kF32, 0}, {y, at + 4, T::kF32, 0}, {z, at + 8, T::kF32, 0}};
}

// Keeps the order of the parts, which is also the order in which Dump prints the fields.
// Overlapping offsets are not detected: the field listed later would overwrite the earlier one.
std::vector<Field> Join(std::initializer_list<std::vector<Field>> parts)
{
    std::vector<Field> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The numbers here are the file format. Names must be unique within a kind, and kind names and
// types across the table, because the finders return the first match. Where a kind has tracks,
// their 16-byte headers stand back to back and end at the size: sprite has 12 from offset 100, and
// 100 + 12 * 16 = 292.
std::vector<Kind> MakeKinds()
{
    std::vector<Kind> kinds;
    // The type -1 is special to Parse and Dump, which give this kind a starting life of 0 and
    // print that value as "preroll".
    kinds.push_back({"root", -1, 3, 52, {}, {{"second", 20, false, 0}, {"speed", 36, false, 1}}});
    // Bytes between the listed fields, such as 76 to 79 and 88, are written as zero, and Dump does
    // not show them. A lastcell of -1 is stored as the byte 255.
    kinds.push_back({"sprite",
                     0,
                     7,
                     292,
                     Join({{{"texture", 24, T::kS16, 0},
                            {"blend", 26, T::kS8, 0},
                            {"depthtest", 27, T::kU8, 0},
                            {"speed", 28, T::kF32, 0},
                            {"speedextra", 32, T::kF32, 0}},
                           Angles(36, "anglex", "angley", "anglez"),
                           Angles(48, "spanx", "spany", "spanz"),
                           {{"spin", 60, T::kF32, 0},
                            {"spinspan", 64, T::kF32, 0},
                            {"maxwidth", 68, T::kF32, 0},
                            {"maxheight", 72, T::kF32, 0},
                            {"samefactor", 80, T::kS8, 0},
                            {"drawmode", 81, T::kS8, 0},
                            {"columns", 82, T::kU8, 0},
                            {"rows", 83, T::kU8, 0},
                            {"firstcell", 84, T::kU8, 0},
                            {"lastcell", 85, T::kS8, -1},
                            {"cellmode", 86, T::kU8, 0},
                            {"framespercell", 87, T::kU8, 0},
                            {"lit", 89, T::kU8, 0},
                            {"velocityframe", 90, T::kU8, 0},
                            {"ageloop", 91, T::kU8, 0},
                            {"sortbias", 92, T::kF32, 0},
                            {"anchor", 96, T::kU8, 0},
                            {"loopincludeslast", 97, T::kU8, 0},
                            {"depthoffset", 98, T::kS16, 0}}}),
                     {{"thrust", 100, false, 0},
                      {"fall", 116, false, 0},
                      {"drag", 132, false, 0},
                      {"spinspeed", 148, false, 0},
                      {"width", 164, false, 1},
                      {"height", 180, false, 1},
                      {"alpha", 196, true, 255},
                      {"red", 212, true, 255},
                      {"green", 228, true, 255},
                      {"blue", 244, true, 255},
                      {"brightness", 260, false, 1},
                      {"cell", 276, false, 0}}});
    // The tracks named unused still need their entries: each keeps its 16 header bytes and gets a
    // default key like the others, so the headers after it stay in place.
    kinds.push_back({"modelparticle",
                     1,
                     10,
                     344,
                     Join({{{"modelset", 24, T::kS16, 0},
                            {"texture", 26, T::kS16, -1},
                            {"textureoption", 28, T::kS16, 0},
                            {"blend", 30, T::kS8, 0},
                            {"instanceoption", 31, T::kU8, 0},
                            {"speed", 32, T::kF32, 0},
                            {"speedextra", 36, T::kF32, 0}},
                           Angles(40, "anglex", "angley", "anglez"),
                           Angles(52, "spanx", "spany", "spanz"),
                           {{"spin", 64, T::kF32, 0},
                            {"spinspan", 68, T::kF32, 0},
                            {"maxx", 72, T::kF32, 0},
                            {"maxy", 76, T::kF32, 0},
                            {"maxz", 80, T::kF32, 0},
                            {"samefactor", 84, T::kS8, 0},
                            {"facing", 85, T::kS8, 0},
                            {"velocityframe", 93, T::kU8, 0},
                            {"lightset", 94, T::kS8, -1},
                            {"fog", 95, T::kS8, 0},
                            {"sortbias", 96, T::kF32, 0},
                            {"motion", 100, T::kS16, -1},
                            {"motionloop", 102, T::kU8, 0}}}),
                     {{"thrust", 104, false, 0},
                      {"fall", 120, false, 0},
                      {"drag", 136, false, 0},
                      {"unused1", 152, false, 0},
                      {"scalex", 168, false, 1},
                      {"scaley", 184, false, 1},
                      {"scalez", 200, false, 1},
                      {"alpha", 216, true, 255},
                      {"red", 232, true, 255},
                      {"green", 248, true, 255},
                      {"blue", 264, true, 255},
                      {"brightness", 280, false, 1},
                      {"unused2", 296, false, 0},
                      {"uscroll", 312, false, 0},
                      {"vscroll", 328, false, 0}}});
    kinds.push_back({"mover",
                     2,
                     4,
                     180,
                     Join({Angles(24, "offsetx", "offsety", "offsetz"),
                           Angles(36, "offsetspanx", "offsetspany", "offsetspanz"),
                           {{"speed", 48, T::kF32, 0}, {"speedextra", 52, T::kF32, 0}},
                           Angles(56, "anglex", "angley", "anglez"),
                           Angles(68, "spanx", "spany", "spanz"),
                           {{"velocityframe", 80, T::kU8, 0}}}),
                     {{"thrust", 84, false, 0},
                      {"fall", 100, false, 0},
                      {"drag", 116, false, 0},
                      {"unused1", 132, false, 0},
                      {"unused2", 148, false, 0},
                      {"unused3", 164, false, 0}}});
    // Shares its offsets with sprite up to drawmode at 81 and then departs from it: lit is at 83
    // instead of 89 and sortbias at 84 instead of 92. The two lists can't be merged.
    kinds.push_back({"iconsprite",
                     3,
                     4,
                     252,
                     Join({{{"blend", 26, T::kS8, 0},
                            {"depthtest", 27, T::kU8, 0},
                            {"speed", 28, T::kF32, 0},
                            {"speedextra", 32, T::kF32, 0}},
                           Angles(36, "anglex", "angley", "anglez"),
                           Angles(48, "spanx", "spany", "spanz"),
                           {{"spin", 60, T::kF32, 0},
                            {"spinspan", 64, T::kF32, 0},
                            {"maxwidth", 68, T::kF32, 0},
                            {"maxheight", 72, T::kF32, 0},
                            {"samefactor", 80, T::kS8, 0},
                            {"drawmode", 81, T::kS8, 0},
                            {"lit", 83, T::kU8, 0},
                            {"sortbias", 84, T::kF32, 0},
                            {"velocityframe", 88, T::kU8, 0}}}),
                     {{"thrust", 92, false, 0},
                      {"fall", 108, false, 0},
                      {"drag", 124, false, 0},
                      {"spinspeed", 140, false, 0},
                      {"width", 156, false, 1},
                      {"height", 172, false, 1},
                      {"alpha", 188, true, 255},
                      {"unused1", 204, false, 0},
                      {"unused2", 220, false, 0},
                      {"unused3", 236, false, 0}}});
    // Here texture starts at 20, on the two bytes where Write puts attach and endparent for every
    // kind. The fields are written after those, so texture wins.
    kinds.push_back({"screenflare",
                     4,
                     2,
                     140,
                     {{"texture", 20, T::kS16, 0},
                      {"blend", 22, T::kS8, 0},
                      {"columns", 24, T::kU8, 0},
                      {"rows", 25, T::kU8, 0},
                      {"firstcell", 26, T::kU8, 0},
                      {"lastcell", 27, T::kS8, -1},
                      {"cellmode", 28, T::kU8, 0},
                      {"framespercell", 29, T::kU8, 0},
                      {"shiftalong", 32, T::kF32, 0},
                      {"shiftacross", 36, T::kF32, 0},
                      {"sortbias", 40, T::kF32, 0}},
                     {{"width", 44, false, 1},
                      {"height", 60, false, 1},
                      {"alpha", 76, true, 255},
                      {"red", 92, true, 255},
                      {"green", 108, true, 255},
                      {"blue", 124, true, 255}}});
    kinds.push_back({"locator",
                     10,
                     3,
                     144,
                     Join({Angles(24, "basex", "basey", "basez"), Angles(36, "anglex", "angley", "anglez")}),
                     {{"x", 48, false, 0},
                      {"y", 64, false, 0},
                      {"z", 80, false, 0},
                      {"rotx", 96, false, 0},
                      {"roty", 112, false, 0},
                      {"rotz", 128, false, 0}}});
    // The one kind without tracks, and the one whose size is no multiple of four: Write pads its
    // 25 bytes to 28.
    kinds.push_back({"animpath", 11, 3, 25, {{"motion", 22, T::kS16, 0}, {"loop", 24, T::kU8, 0}}, {}});
    kinds.push_back({"cameraanchor",
                     12,
                     2,
                     64,
                     {{"baseheight", 24, T::kF32, 0}, {"basedistance", 28, T::kF32, 0}},
                     {{"height", 32, false, 0}, {"distance", 48, false, 0}}});
    // Shared by the three emitter kinds below, which differ in name and type alone, so a change
    // here moves all three.
    const std::vector<Field> emitterFields = Join({{{"limit", 22, T::kS16, -1}},
                                                   Angles(24, "offsetx", "offsety", "offsetz"),
                                                   Angles(36, "offsetspanx", "offsetspany", "offsetspanz"),
                                                   Angles(48, "anglex", "angley", "anglez"),
                                                   Angles(60, "spanx", "spany", "spanz"),
                                                   {{"visibility", 72, T::kU8, 0},
                                                    {"ageloop", 73, T::kU8, 0},
                                                    {"keepalive", 76, T::kU8, 0},
                                                    {"direction", 77, T::kU8, 0},
                                                    {"rotation", 78, T::kU8, 0},
                                                    {"position", 79, T::kU8, 0}}});
    const std::vector<Track> emitterTracks = {
        {"count", 80, false, 1}, {"interval", 96, false, 0}, {"shape", 112, false, 0}, {"factor", 128, false, 1}};
    kinds.push_back({"coneemitter", 20, 4, 144, emitterFields, emitterTracks});
    kinds.push_back({"sphereemitter", 21, 4, 144, emitterFields, emitterTracks});
    kinds.push_back({"circleemitter", 23, 4, 144, emitterFields, emitterTracks});
    // Shared by the three particle kinds with types 50, 51 and 55. The texture is unsigned here,
    // unlike in sprite, so a stored 0xFFFF dumps as 65535 and a source value of -1 is refused.
    // Since particlelife falls back to 30, a life of 0 has to be written out in the source.
    const std::vector<Field> systemFields = Join({{{"bound", 22, T::kU8, 0},
                                                   {"fallvariant", 23, T::kU8, 0},
                                                   {"texture", 26, T::kU16, 0},
                                                   {"blend", 28, T::kS8, 0},
                                                   {"depthtest", 29, T::kU8, 0},
                                                   {"surface", 30, T::kU8, 0},
                                                   {"emitinview", 31, T::kU8, 0},
                                                   {"ageloop", 32, T::kU8, 0},
                                                   {"stretch", 33, T::kS8, 0},
                                                   {"waitgate", 34, T::kU8, 0},
                                                   {"holder", 35, T::kU8, 0},
                                                   {"roll", 36, T::kF32, 0},
                                                   {"rollspan", 40, T::kF32, 0},
                                                   {"depthoffset", 44, T::kS16, 0},
                                                   {"jitter", 46, T::kU8, 0}},
                                                  Angles(48, "anglex", "angley", "anglez"),
                                                  Angles(60, "spanx", "spany", "spanz"),
                                                  {{"speed", 72, T::kF32, 0},
                                                   {"speedextra", 76, T::kF32, 0},
                                                   {"maxwidth", 84, T::kF32, 0},
                                                   {"maxheight", 88, T::kF32, 0},
                                                   {"samefactor", 96, T::kS8, 0},
                                                   {"columns", 97, T::kU8, 0},
                                                   {"rows", 98, T::kU8, 0},
                                                   {"firstcell", 99, T::kU8, 0},
                                                   {"lastcell", 100, T::kS8, -1},
                                                   {"cellmode", 101, T::kU8, 0},
                                                   {"framespercell", 102, T::kU8, 0},
                                                   {"loopincludeslast", 103, T::kU8, 0},
                                                   {"particlelife", 104, T::kF32, 30}}});
    const std::vector<Track> systemTracks = {
        {"count", 112, false, 1}, {"interval", 128, false, 0},   {"shape", 144, false, 0},  {"gravity", 160, false, 0},
        {"drag", 176, false, 0},  {"alpha", 192, true, 255},     {"red", 208, true, 255},   {"green", 224, true, 255},
        {"blue", 240, true, 255}, {"brightness", 256, false, 1}, {"unused", 272, false, 0}, {"width", 288, false, 1},
        {"height", 304, false, 1}};
    kinds.push_back({"particlesphere", 50, 6, 320, systemFields, systemTracks});
    kinds.push_back({"particlecone", 51, 6, 320, systemFields, systemTracks});
    kinds.push_back({"particledisc", 55, 6, 320, systemFields, systemTracks});
    // Six floats from 36 to 59. They fill the gap between the three angles or phases at 24 and the
    // first track header at 60 in both kinds that use them.
    const std::vector<Field> extras = {{"extra0", 36, T::kF32, 0}, {"extra1", 40, T::kF32, 0},
                                       {"extra2", 44, T::kF32, 0}, {"extra3", 48, T::kF32, 0},
                                       {"extra4", 52, T::kF32, 0}, {"extra5", 56, T::kF32, 0}};
    kinds.push_back({"oscillator",
                     60,
                     3,
                     156,
                     Join({Angles(24, "phasex", "phasey", "phasez"), extras}),
                     {{"ampx", 60, false, 0},
                      {"ampy", 76, false, 0},
                      {"ampz", 92, false, 0},
                      {"freqx", 108, false, 0},
                      {"freqy", 124, false, 0},
                      {"freqz", 140, false, 0}}});
    // The first three tracks lie in the order z, x, y. Sorting them by name without keeping their
    // offsets would swap the axes.
    kinds.push_back({"orbit",
                     61,
                     3,
                     156,
                     Join({Angles(24, "anglex", "angley", "anglez"), extras}),
                     {{"offz", 60, false, 0},
                      {"offx", 76, false, 0},
                      {"offy", 92, false, 0},
                      {"speedx", 108, false, 0},
                      {"speedy", 124, false, 0},
                      {"speedz", 140, false, 0}}});
    kinds.push_back({"spin",
                     62,
                     2,
                     96,
                     Join({Angles(24, "anglex", "angley", "anglez"), Angles(36, "extrax", "extray", "extraz")}),
                     {{"speedx", 48, false, 0}, {"speedy", 64, false, 0}, {"speedz", 80, false, 0}}});
    return kinds;
}

// Built on the first call and never changed afterwards, so the pointers that the finders below
// return stay valid until the program ends.
const std::vector<Kind>& Kinds()
{
    static const std::vector<Kind> kinds = MakeKinds();
    return kinds;
}

// The match is exact, including case, and an unknown name gives null. Parse and Write both turn
// that into an error.
const Kind* FindKind(const std::string& name)
{
    for (const Kind& k : Kinds())
        if (name == k.name)
            return &k;
    return nullptr;
}

// For Dump, which has just the number stored in the record. A type that no kind claims gives null,
// and Dump then prints a comment line in place of the record.
const Kind* FindKindByType(int32_t type)
{
    for (const Kind& k : Kinds())
        if (type == k.type)
            return &k;
    return nullptr;
}

// Write uses this to catch a source field that the record's kind doesn't have.
const Field* FindField(const Kind& kind, const std::string& name)
{
    for (const Field& f : kind.fields)
        if (name == f.name)
            return &f;
    return nullptr;
}

// Null when the kind has no such track. Write needs the result both to check the tracks of a
// record and to find the header that a damage entry changes.
const Track* FindTrack(const Kind& kind, const std::string& name)
{
    for (const Track& t : kind.tracks)
        if (name == t.name)
            return &t;
    return nullptr;
}

// Stores the low byte first: 0x1234 becomes 34 12. The two bytes must already exist, as this never
// grows the vector.
void Put16(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
}

// Low byte first like Put16, and again the caller has to resize before the call.
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// Copies the bits without converting the value: 1.0f gives 0x3F800000, which Put32 stores as 00 00
// 80 3F.
uint32_t FloatBits(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}

// Pads with zeros by the size of the whole image, so whatever is appended next starts at a
// multiple of four from the image start. A size of 25 grows to 28, and 28 stays as it is.
void Align4(std::vector<uint8_t>& out)
{
    while (out.size() % 4 != 0)
        out.push_back(0);
}

// Refuses fractions as well as values out of range. NaN fails too, since it never equals itself,
// and infinity fails against the bounds. This check must come before the casts in PutField, which
// would otherwise cut a value silently.
bool FitsInt(double v, double lo, double hi) { return v == std::floor(v) && v >= lo && v <= hi; }

// Writes one field at its place in the record starting at base. An integer that doesn't fit leaves
// the switch by break and ends in the error below: 200 for a kS8 is refused, while -1 is stored as
// 0xFF.
bool PutField(std::vector<uint8_t>& out, size_t base, const Field& f, double v, std::string* error)
{
    const size_t at = base + f.offset;
    switch (f.type) {
    case T::kS8:
        if (!FitsInt(v, -128, 127))
            break;
        out[at] = uint8_t(int8_t(v));
        return true;
    case T::kU8:
        if (!FitsInt(v, 0, 255))
            break;
        out[at] = uint8_t(v);
        return true;
    case T::kS16:
        if (!FitsInt(v, -32768, 32767))
            break;
        Put16(out, at, uint16_t(int16_t(v)));
        return true;
    case T::kU16:
        if (!FitsInt(v, 0, 65535))
            break;
        Put16(out, at, uint16_t(v));
        return true;
    case T::kS32:
        if (!FitsInt(v, -2147483648.0, 2147483647.0))
            break;
        Put32(out, at, uint32_t(int32_t(v)));
        return true;
    // No exactness is asked of floats: 0.1 is stored as the nearest float.
    case T::kF32:
        Put32(out, at, FloatBits(float(v)));
        return true;
    }
    *error = std::string("field ") + f.name + ": " + std::to_string(v) + " does not fit";
    return false;
}

}  // namespace

// Names come in table order, root first.
std::vector<std::string> KindNames()
{
    std::vector<std::string> names;
    for (const Kind& k : Kinds())
        names.push_back(k.name);
    return names;
}

// An unknown kind gives an empty list, just as root does, which has no fields. Callers that need
// to tell the two apart must check the name against KindNames.
std::vector<std::string> KindFields(const std::string& kind)
{
    std::vector<std::string> names;
    if (const Kind* k = FindKind(kind))
        for (const Field& f : k->fields)
            names.push_back(f.name);
    return names;
}

// Empty for an unknown kind and also for animpath, which has no tracks.
std::vector<std::string> KindTracks(const std::string& kind)
{
    std::vector<std::string> names;
    if (const Kind* k = FindKind(kind))
        for (const Track& t : k->tracks)
            names.push_back(t.name);
    return names;
}

// Reads one statement per line, chosen by its first word: record, track, damage or else a field
// name. Fields and tracks belong to the latest record. Whether its kind has them is left to Write,
// so a misspelt field name passes here. After a failure out still holds what was read before the
// bad line.
bool Parse(const std::string& text, Effect* out, std::string* error)
{
    *out = Effect();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Returns false so that a caller can report and leave in one statement. It captures number by
    // reference and thus names the current line, counted from 1 with blank and comment lines
    // included.
    auto fail = [&](const std::string& why) {
        *error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        // A '#' ends the statement wherever it stands. This is what lets the notes that Dump
        // prints for unreadable parts pass through as blank lines.
        if (size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string word;
        if (!(words >> word))
            continue;
        if (word == "record") {
            Record r;
            if (!(words >> r.kind))
                return fail("record without a kind");
            const Kind* kind = FindKind(r.kind);
            if (kind == nullptr)
                return fail("unknown kind '" + r.kind + "'");
            // Type and version come from the kind and the index from the position, so the third
            // record gets 2. They are set before the options are read, so that an option can
            // replace each of them.
            r.type = kind->type;
            r.version = kind->version;
            r.index = int32_t(out->records.size());
            if (kind->type == -1)
                r.life = 0;
            std::string option;
            while (words >> option) {
                const size_t eq = option.find('=');
                if (eq == std::string::npos)
                    return fail("option '" + option + "' without '='");
                const std::string key = option.substr(0, eq);
                char* end = nullptr;
                // Base 0 accepts 0x10 as 16 and reads 010 as octal 8. The check after it refuses
                // both "life=" with nothing behind the sign and a tail as in "life=5x".
                const long value = std::strtol(option.c_str() + eq + 1, &end, 0);
                if (end == option.c_str() + eq + 1 || *end != '\0')
                    return fail("option '" + option + "' is no number");
                // No range check takes place here. Write keeps the low 16 bits of most of these
                // values, so index=65535 and index=-1 give the same bytes.
                const auto v = int32_t(value);
                if (key == "index")
                    r.index = v;
                else if (key == "parent")
                    r.parent = v;
                else if (key == "child")
                    r.child = v;
                else if (key == "next")
                    r.next = v;
                else if (key == "life" || key == "preroll")
                    r.life = v;
                else if (key == "delay")
                    r.delay = v;
                else if (key == "attach")
                    r.attach = v;
                else if (key == "endparent")
                    r.endParent = v;
                else if (key == "version")
                    r.version = v;
                else if (key == "type")
                    r.type = v;
                else
                    return fail("unknown option '" + key + "'");
            }
            // Added after all options have passed, so a bad record line leaves no half-read record
            // behind.
            out->records.push_back(r);
        } else if (word == "track") {
            if (out->records.empty())
                return fail("track before any record");
            std::string name;
            if (!(words >> name))
                return fail("track without a name");
            std::vector<Key> keys;
            Key key;
            // Each round reads one triple: "0 0 1 30 0 5" gives a key of value 1 at time 0 and one
            // of value 5 at time 30. The loop ends when no time can be read, which is normal at
            // the end of the line and an error anywhere else; the eof test below tells the two
            // apart.
            while (words >> key.time) {
                if (!(words >> key.mode >> key.value))
                    return fail("track " + name + ": keys are triples of time, mode and value");
                keys.push_back(key);
            }
            if (!words.eof())
                return fail("track " + name + ": a key that is no number");
            // A repeated track replaces the earlier one. A track without keys is kept as an empty
            // list, which is not the same as leaving it out: Write then stores a key count of 0
            // instead of the fallback key.
            out->records.back().tracks[name] = keys;
        } else if (word == "damage") {
            // Damage is recorded here and carried out at the end of Write. It refers to records by
            // number, so it may stand before the record it names.
            Damage d;
            if (!(words >> d.what))
                return fail("damage without a kind");
            if (d.what == "count" || d.what == "cycle") {
                if (!(words >> d.value))
                    return fail("damage " + d.what + " needs a number");
                // Matters for cycle, whose number names a record that Write checks. For count the
                // number is the new record count, and Write ignores the record.
                d.record = int32_t(d.value);
            } else if (d.what == "offset") {
                if (!(words >> d.record >> d.value))
                    return fail("damage offset needs a record and a delta");
            } else if (d.what == "keys") {
                if (!(words >> d.record >> d.track >> d.value))
                    return fail("damage keys needs a record, a track and a count");
            } else if (d.what == "values") {
                if (!(words >> d.record >> d.track))
                    return fail("damage values needs a record and a track");
            } else {
                return fail("unknown damage '" + d.what + "'");
            }
            out->damages.push_back(d);
        } else {
            if (out->records.empty())
                return fail("field before any record");
            double value = 0;
            if (!(words >> value))
                return fail("field " + word + " without a number");
            // A field given twice keeps the later value. The number stays a double until Write
            // knows the field's type.
            out->records.back().fields[word] = value;
        }
    }
    return true;
}

// Builds the image in two passes, first all records with their fields and then all keys, so that
// the records lie together behind the offset table. An empty vector means failure: even an effect
// without records gives 4 bytes, the count 0. On failure error names the cause.
std::vector<uint8_t> Write(const Effect& effect, std::string* error)
{
    const size_t n = effect.records.size();
    // The count and one offset per record, so with two records the first one starts at 12.
    std::vector<uint8_t> out(4 + 4 * n, 0);
    Put32(out, 0, uint32_t(n));
    std::vector<size_t> offsets(n);
    for (size_t i = 0; i < n; ++i) {
        const Record& r = effect.records[i];
        const Kind* kind = FindKind(r.kind);
        if (kind == nullptr) {
            *error = "unknown kind '" + r.kind + "'";
            return {};
        }
        // Taken before the vector grows, so it is where the record begins. With a root and a
        // sprite, root lies at 12, its 52 bytes end at 64 where sprite starts, and sprite's 292
        // bytes end at 356, where the keys begin.
        offsets[i] = out.size();
        Put32(out, 4 + 4 * i, uint32_t(offsets[i]));
        // New bytes are zero, which is what the gaps between fields and bytes 12 to 15 keep.
        out.resize(out.size() + kind->size, 0);
        Align4(out);
        const size_t base = offsets[i];
        // Stores the type from the record, which an option may have changed, while size and
        // offsets still follow the named kind. A file can therefore carry a type that doesn't
        // match its layout.
        Put16(out, base + 0, uint16_t(int16_t(r.type)));
        Put16(out, base + 2, uint16_t(int16_t(r.index)));
        Put16(out, base + 4, uint16_t(int16_t(r.parent)));
        Put16(out, base + 6, uint16_t(int16_t(r.child)));
        Put16(out, base + 8, uint16_t(int16_t(r.next)));
        Put16(out, base + 10, uint16_t(r.version));
        // Guards the writes up to byte 21. These must come before the fields and tracks:
        // screenflare's texture and the header of root's first track both start at 20 and have to
        // overwrite attach and endparent.
        if (kind->size >= 22) {
            Put16(out, base + 16, uint16_t(int16_t(r.life)));
            Put16(out, base + 18, uint16_t(int16_t(r.delay)));
            out[base + 20] = uint8_t(r.attach);
            out[base + 21] = uint8_t(r.endParent);
        }
        // Goes through the kind's fields rather than the record's, so that each omitted field gets
        // its fallback.
        for (const Field& f : kind->fields) {
            auto given = r.fields.find(f.name);
            if (!PutField(out, base, f, given != r.fields.end() ? given->second : f.fallback, error))
                return {};
        }
        // The loop above never looks at names the kind lacks. Without this check and the one for
        // tracks, a misspelt name would vanish without an error.
        for (const auto& [name, value] : r.fields) {
            if (FindField(*kind, name) == nullptr) {
                *error = "record " + std::to_string(i) + ": kind " + kind->name + " has no field '" + name + "'";
                return {};
            }
        }
        for (const auto& [name, keys] : r.tracks) {
            if (FindTrack(*kind, name) == nullptr) {
                *error = "record " + std::to_string(i) + ": kind " + kind->name + " has no track '" + name + "'";
                return {};
            }
        }
    }
    // The second pass starts once all records are in place, so the keys land behind the last one.
    // FindKind can't return null here, as the first pass has refused unknown kinds.
    for (size_t i = 0; i < n; ++i) {
        const Record& r = effect.records[i];
        const Kind& kind = *FindKind(r.kind);
        for (const Track& t : kind.tracks) {
            auto given = r.tracks.find(t.name);
            // An omitted track still gets one key, with time 0, mode 0 and the fallback value. A
            // track the source lists without keys stays empty.
            std::vector<Key> keys = given != r.tracks.end() ? given->second : std::vector<Key>{Key{0, 0, t.fallback}};
            // An index rather than a pointer, because appending keys may move the vector's memory.
            const size_t at = offsets[i] + t.offset;
            Put32(out, at, uint32_t(keys.size()));
            Put32(out, at + 4, uint32_t(out.size()));
            // Times, modes and values are three separate arrays, each padded to four bytes, and
            // each offset goes into the header just before its array is appended. Three keys of a
            // float track take 6 + 2, 3 + 1 and 12 bytes, 24 in all; in a u8 track the values take
            // 3 + 1, which makes 16.
            for (const Key& k : keys) {
                out.resize(out.size() + 2);
                Put16(out, out.size() - 2, uint16_t(int16_t(k.time)));
            }
            Align4(out);
            Put32(out, at + 8, uint32_t(out.size()));
            for (const Key& k : keys)
                out.push_back(uint8_t(k.mode));
            Align4(out);
            Put32(out, at + 12, uint32_t(out.size()));
            for (const Key& k : keys) {
                if (t.u8) {
                    // Clamps where PutField would refuse: 300 becomes 255 and -5 becomes 0. A
                    // fraction is cut off, so 127.9 is stored as 127.
                    out.push_back(uint8_t(k.value < 0 ? 0 : (k.value > 255 ? 255 : k.value)));
                } else {
                    out.resize(out.size() + 4);
                    Put32(out, out.size() - 4, FloatBits(k.value));
                }
            }
            Align4(out);
        }
    }
    // Runs last because it needs the final size and the record offsets. Entries apply in source
    // order and overwrite stored numbers in place, so the image keeps its size and a later entry
    // can replace an earlier one.
    for (const Damage& d : effect.damages) {
        // All damage but count needs a record. The number is the record's position in the source,
        // not the value of its index option.
        const bool hasRecord = d.what == "count" || (d.record >= 0 && size_t(d.record) < n);
        if (!hasRecord) {
            *error = "damage " + d.what + ": no record " + std::to_string(d.record);
            return {};
        }
        if (d.what == "count") {
            Put32(out, 0, uint32_t(int32_t(d.value)));
        } else if (d.what == "offset") {
            // Points the record's table entry at the image's end plus the delta: 0 is just past
            // the last byte and -4 is the last four bytes.
            Put32(out, 4 + 4 * size_t(d.record), uint32_t(int64_t(out.size()) + d.value));
        } else if (d.what == "cycle") {
            const size_t base = offsets[size_t(d.record)];
            // Copies the record's own index, bytes 2 and 3, into next at 8, so that the record
            // follows itself.
            Put16(out, base + 8, out[base + 2] | uint16_t(out[base + 3] << 8));
        } else {
            const Kind& kind = *FindKind(effect.records[size_t(d.record)].kind);
            const Track* t = FindTrack(kind, d.track);
            if (t == nullptr) {
                *error = "damage " + d.what + ": kind " + kind.name + " has no track '" + d.track + "'";
                return {};
            }
            const size_t at = offsets[size_t(d.record)] + t->offset;
            // The damage keys replaces the key count and leaves the arrays alone. The other case
            // left is values, which moves the values offset to the end of the image, where no byte
            // follows.
            if (d.what == "keys")
                Put32(out, at, uint32_t(int32_t(d.value)));
            else
                Put32(out, at + 12, uint32_t(out.size()));
        }
    }
    return out;
}

// An empty result means that either step failed, and error holds that step's message.
std::vector<uint8_t> WriteSource(const std::string& text, std::string* error)
{
    Effect effect;
    if (!Parse(text, &effect, error))
        return {};
    return Write(effect, error);
}

// Gives a root and a sprite with drawmode 3 and fallbacks elsewhere. The two records end at 356,
// and their 14 tracks have one key each, which takes 12 bytes padded, so the image has 524 bytes.
// The source text is fixed and valid for the table; if a change to the kinds broke it, the result
// would be empty and the message lost.
std::vector<uint8_t> WriteLastingEffect()
{
    std::string error;
    return WriteSource("record root\nrecord sprite\ndrawmode 3\n", &error);
}

namespace {

// Reads past the end give 0 instead of failing, so a caller that must tell a missing value from a
// stored 0 has to check the size itself, as Dump does for the count.
uint32_t Get32(const uint8_t* data, size_t size, size_t at)
{
    if (at + 4 > size)
        return 0;
    return uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 |
           uint32_t(data[at + 3]) << 24;
}

int32_t GetS16(const uint8_t* data, size_t size, size_t at)
{
    if (at + 2 > size)
        return 0;
    // Joined as unsigned first and then read as signed, so FF FF gives -1.
    return int16_t(uint16_t(data[at] | data[at + 1] << 8));
}

// Nine significant digits are enough to get the same float back: 0.1f prints as 0.100000001, while
// 0.5 stays short.
std::string Number(double v)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

// The counterpart of PutField. A double holds each of these types exactly, so the comparison with
// a fallback in Dump is exact too. Bytes past the end count as 0.
double ReadField(const uint8_t* data, size_t size, size_t at, Type type)
{
    switch (type) {
    case T::kS8:
        return at < size ? double(int8_t(data[at])) : 0;
    case T::kU8:
        return at < size ? double(data[at]) : 0;
    case T::kS16:
        return GetS16(data, size, at);
    case T::kU16:
        // Undoes the sign that GetS16 gives: FF FF comes back as -1 and turns into 65535.
        return double(uint16_t(GetS16(data, size, at)));
    case T::kS32:
        return double(int32_t(Get32(data, size, at)));
    case T::kF32: {
        const uint32_t bits = Get32(data, size, at);
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    }
    return 0;
}

}  // namespace

// Prints text that Parse accepts. A record or track that can't be read becomes a '#' line and the
// rest goes on; only a bad record table makes the whole dump fail. Index, parent, child and next
// are always printed, so the stored links survive even when a record between them is skipped.
bool Dump(const uint8_t* data, size_t size, std::string* out, std::string* error)
{
    out->clear();
    // Read as signed, so a count of 0xFFFFFFFF is -1 and is refused below. Keeping it in 64 bits
    // stops 4 + 4 * count from overflowing. A file of 12 bytes can hold a count of 2 at most.
    const int64_t count = int32_t(Get32(data, size, 0));
    if (size < 4 || count < 0 || size_t(4 + 4 * count) > size) {
        *error = "no record table";
        return false;
    }
    for (int64_t i = 0; i < count; ++i) {
        const size_t base = Get32(data, size, size_t(4 + 4 * i));
        const int32_t type = GetS16(data, size, base);
        const Kind* kind = FindKindByType(type);
        // The whole fixed part must lie inside the data, because attach and endparent are read
        // below without a check of their own.
        if (kind == nullptr || base + kind->size > size) {
            *out += "# record " + std::to_string(i) + ": type " + std::to_string(type) + " at " + std::to_string(base) +
                    " is not read\n";
            continue;
        }
        const bool root = kind->type == -1;
        // Root's value is printed unsigned, other kinds' signed. A preroll of 40000 is stored as
        // 0x9C40, which would otherwise print as -25536; Write stores the same bits for either
        // number.
        const int32_t life = root ? int32_t(uint16_t(GetS16(data, size, base + 16))) : GetS16(data, size, base + 16);
        *out += std::string("record ") + kind->name + " index=" + std::to_string(GetS16(data, size, base + 2)) +
                " parent=" + std::to_string(GetS16(data, size, base + 4)) +
                " child=" + std::to_string(GetS16(data, size, base + 6)) +
                " next=" + std::to_string(GetS16(data, size, base + 8)) + (root ? " preroll=" : " life=") +
                std::to_string(life) + " delay=" + std::to_string(GetS16(data, size, base + 18)) +
                " attach=" + std::to_string(data[base + 20]) + " endparent=" + std::to_string(data[base + 21]);
        const int32_t version = uint16_t(GetS16(data, size, base + 10));
        // Left out when it is the kind's own version, since Parse fills that in.
        if (version != kind->version)
            *out += " version=" + std::to_string(version);
        *out += "\n";
        for (const Field& f : kind->fields) {
            const double v = ReadField(data, size, base + f.offset, f.type);
            // Prints just what differs from the fallback. Write puts the omitted values back, so
            // the fallbacks in the table must not change between a dump and writing it again.
            if (v != f.fallback)
                *out += std::string(f.name) + " " + Number(v) + "\n";
        }
        for (const Track& t : kind->tracks) {
            const size_t at = base + t.offset;
            const int64_t keys = int32_t(Get32(data, size, at));
            const size_t times = Get32(data, size, at + 4), modes = Get32(data, size, at + 8),
                         values = Get32(data, size, at + 12);
            // All three arrays must fit before any key is read, since the modes and the u8 values
            // are indexed directly. Three float keys need 6, 3 and 12 bytes from their offsets.
            // The limit of 65536 keys also keeps a damaged count from producing endless output.
            if (keys < 1 || keys > 0x10000 || times + 2 * size_t(keys) > size || modes + size_t(keys) > size ||
                values + size_t(keys) * (t.u8 ? 1 : 4) > size) {
                *out += std::string("# track ") + t.name + ": " + std::to_string(keys) + " keys, not read\n";
                continue;
            }
            // One key at time 0 with mode 0 and the fallback value is what Write makes up for an
            // omitted track, so it is omitted here as well.
            if (keys == 1 && data[modes] == 0 && GetS16(data, size, times) == 0 &&
                ReadField(data, size, values, t.u8 ? T::kU8 : T::kF32) == double(t.fallback))
                continue;
            *out += std::string("track ") + t.name;
            // Prints each key as time, mode and value, the order in which Parse reads its triples.
            for (int64_t k = 0; k < keys; ++k) {
                const double v =
                    t.u8 ? double(data[values + size_t(k)]) : ReadField(data, size, values + 4 * size_t(k), T::kF32);
                *out += " " + std::to_string(GetS16(data, size, times + 2 * size_t(k))) + " " +
                        std::to_string(data[modes + size_t(k)]) + " " + Number(v);
            }
            *out += "\n";
        }
    }
    return true;
}

}  // namespace sfx
