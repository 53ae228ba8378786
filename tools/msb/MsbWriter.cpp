/*
 * Turns the line-based source into a map image: the text is parsed into sections of records, then
 * each record becomes a fixed block followed by the strings and data it points to. WriteFromText
 * parses and hands the sections to CWriter, whose Write sorts them, notes the model and point
 * lists for references by name, and appends one section after another. The image grows at its end,
 * and offset words reserved as zero are patched once their target is placed. Offsets in a section
 * header count from the start of the image, those inside an entry from that entry. FindSection and
 * FindEntry walk the same chain of headers in a finished image.
 */
#include "msb/MsbWriter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace msbtool {
namespace {

// One source line, split but not interpreted: the field texts stay as written until Entry reads
// those its kind uses, so a key no kind knows is ignored. The type is parsed early because sorting
// and the numbering within a type need it; the line number serves the error messages.
struct Record
{
    std::string kind;  // model, event, point, part, route, tree, layer
    std::string name;
    std::map<std::string, std::string> fields;
    int32_t type = 0;
    int line = 0;
};

struct SectionSource
{
    std::string name;
    std::vector<Record> records;
};

// Overwrites four bytes that must already exist, low byte first: 0x11223344 is stored as 44 33 22
// 11. Callers resize before they patch.
void Put32(std::vector<uint8_t>* out, uint64_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        (*out)[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Copies the bits instead of casting a pointer, which the aliasing rules forbid; 1.0f gives
// 0x3F800000.
uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Pads by the size of the whole image: 13 bytes grow to 16, 16 stay. As entries start at multiples
// of 4, this aligns offsets counted from an entry too.
void Align4(std::vector<uint8_t>* out)
{
    while (out->size() % 4 != 0)
        out->push_back(0);
}

// Returns the string's offset from the start of the image, taken before the append; inside an
// entry it still has to go through rel. With terminator and padding "abc" takes 4 bytes and "abcd"
// takes 8.
uint32_t AppendString(std::vector<uint8_t>* out, const std::string& text)
{
    const auto at = static_cast<uint32_t>(out->size());
    out->insert(out->end(), text.begin(), text.end());
    out->push_back(0);
    Align4(out);
    return at;
}

// Empty items between commas are kept, so "1,,2" gives three items and a number parser then
// rejects the middle one. An empty text gives no items.
std::vector<std::string> SplitCommas(const std::string& text)
{
    std::vector<std::string> items;
    std::string item;
    std::istringstream in(text);
    while (std::getline(in, item, ','))
        items.push_back(item);
    return items;
}

// Base 0 takes the C prefixes, so 0x10 is 16 and 010 is 8. The whole text must be used up: "12a"
// fails, though *value has been written by then.
bool ParseInt(const std::string& text, int64_t* value)
{
    char* end = nullptr;
    *value = std::strtoll(text.c_str(), &end, 0);
    return !text.empty() && *end == 0;
}

bool ParseFloat(const std::string& text, float* value)
{
    char* end = nullptr;
    *value = std::strtof(text.c_str(), &end);
    return !text.empty() && *end == 0;
}

// Keeps what one entry needs from other sections. The two list pointers refer to the sections
// passed to Write, so those record vectors must not change while entries are written. A method
// that fails leaves its message in *m_error and returns false, which the callers pass straight up.
class CWriter
{
public:
    CWriter(std::string* error) : m_error(error) {}

    // Returns false in every case, so a check can end in "|| Fail(...)" or "return Fail(...)".
    bool Fail(const Record& record, const std::string& what)
    {
        *m_error = "line " + std::to_string(record.line) + ": " + what;
        return false;
    }

    bool Int(const Record& r, const char* key, int64_t fallback, int64_t* value)
    {
        const auto it = r.fields.find(key);
        // The fallback is for a missing key only; a key with a malformed number is an error.
        if (it == r.fields.end()) {
            *value = fallback;
            return true;
        }
        return ParseInt(it->second, value) || Fail(r, std::string("bad number for ") + key);
    }

    bool Floats(const Record& r, const char* key, int count, float fallback, float* values)
    {
        const auto it = r.fields.find(key);
        // Filled before the key is looked up, so a missing key still leaves a complete array.
        for (int i = 0; i < count; ++i)
            values[i] = fallback;
        if (it == r.fields.end())
            return true;
        const std::vector<std::string> items = SplitCommas(it->second);
        // The count must match exactly: pos=1,2 is an error, not a position with a default z.
        if (static_cast<int>(items.size()) != count)
            return Fail(r, std::string(key) + " takes " + std::to_string(count) + " values");
        for (int i = 0; i < count; ++i) {
            if (!ParseFloat(items[i], &values[i]))
                return Fail(r, std::string("bad value for ") + key);
        }
        return true;
    }

    // The bytes of a data= list, or none without one.
    bool Data(const Record& r, const char* key, bool* present, std::vector<uint8_t>* bytes)
    {
        const auto it = r.fields.find(key);
        *present = it != r.fields.end();
        if (!*present)
            return true;
        // Items are packed without padding in the order given: "u8:1,s32:2" gives 01 02 00 00 00.
        // A source that needs alignment has to spell out the filler bytes.
        for (const std::string& item : SplitCommas(it->second)) {
            const size_t colon = item.find(':');
            if (colon == std::string::npos)
                return Fail(r, "data item '" + item + "' has no type");
            const std::string kind = item.substr(0, colon);
            const std::string text = item.substr(colon + 1);
            int64_t number = 0;
            float real = 0;
            // A known type with a bad or out-of-range number fails its condition and drops through
            // to the last branch, so u8:256 is reported as a bad item. An s32 keeps the low 32
            // bits, so s32:-1 and s32:0xFFFFFFFF both give FF FF FF FF.
            if (kind == "s32" && ParseInt(text, &number)) {
                for (int i = 0; i < 4; ++i)
                    bytes->push_back(static_cast<uint8_t>(static_cast<uint64_t>(number) >> (8 * i)));
            } else if (kind == "s16" && ParseInt(text, &number) && number >= -32768 && number <= 32767) {
                for (int i = 0; i < 2; ++i)
                    bytes->push_back(static_cast<uint8_t>(static_cast<uint64_t>(number) >> (8 * i)));
            } else if (kind == "u8" && ParseInt(text, &number) && number >= 0 && number <= 255) {
                bytes->push_back(static_cast<uint8_t>(number));
            } else if (kind == "f32" && ParseFloat(text, &real)) {
                const uint32_t bits = FloatBits(real);
                for (int i = 0; i < 4; ++i)
                    bytes->push_back(static_cast<uint8_t>(bits >> (8 * i)));
            } else {
                return Fail(r, "bad data item '" + item + "'");
            }
        }
        return true;
    }

    // An index by name among the records of another section, or "#N".
    bool Reference(const Record& r, const char* key, const std::vector<Record>* target, int64_t* index)
    {
        const auto it = r.fields.find(key);
        if (it == r.fields.end())
            return Fail(r, std::string("missing ") + key);
        // The slot form skips the lookup and is not compared with the number of records, so "#5"
        // gives 5 even where the section is shorter. A record whose own name starts with '#' can't
        // be found by name.
        if (!it->second.empty() && it->second[0] == '#')
            return ParseInt(it->second.substr(1), index) || Fail(r, std::string("bad slot for ") + key);
        // The list is null when the source has no such section; then only the "#N" form works.
        if (target != nullptr) {
            for (size_t i = 0; i < target->size(); ++i) {
                // The first record of that name wins. Write has sorted the list by now, so the
                // index is the slot in the finished image, not the place in the source.
                if ((*target)[i].name == it->second) {
                    *index = static_cast<int64_t>(i);
                    return true;
                }
            }
        }
        return Fail(r, std::string("no entry named '") + it->second + "' for " + key);
    }

    // Appends the entry: a fixed record followed by its strings and data,
    // offsets from the entry.
    bool Entry(const Record& r, int32_t indexInType, std::vector<uint8_t>* out)
    {
        // Positions are kept as offsets because each append may move the vector's storage and
        // would leave a pointer dangling.
        const uint64_t at = out->size();
        const auto rel = [&](uint32_t offset) { return static_cast<uint32_t>(offset - at); };
        // The string is appended first, as the argument of Put32, and the field is patched
        // afterwards; the fixed block must therefore have its full size before this is called.
        const auto name = [&](uint64_t field) { Put32(out, at + field, rel(AppendString(out, r.name))); };
        // Fills two neighbouring words; a missing layer is stored as -1, that is 0xFFFFFFFF.
        const auto layers = [&](uint64_t field) {
            int64_t a, b;
            if (!Int(r, "layerA", -1, &a) || !Int(r, "layerB", -1, &b))
                return false;
            Put32(out, at + field, static_cast<uint32_t>(a));
            Put32(out, at + field + 4, static_cast<uint32_t>(b));
            return true;
        };
        const auto floats = [&](uint64_t field, const char* key, float fallback) {
            float v[3];
            if (!Floats(r, key, 3, fallback, v))
                return false;
            for (int i = 0; i < 3; ++i)
                Put32(out, at + field + 4 * i, FloatBits(v[i]));
            return true;
        };
        const auto data = [&](uint64_t field) {
            bool present = false;
            std::vector<uint8_t> bytes;
            if (!Data(r, "data", &present, &bytes))
                return false;
            // Without data= the field stays 0. An empty list still gets an offset, to the place
            // where its bytes would start.
            if (present) {
                const auto offset = static_cast<uint32_t>(out->size());
                out->insert(out->end(), bytes.begin(), bytes.end());
                Align4(out);
                Put32(out, at + field, rel(offset));
            }
            return true;
        };
        const auto type = static_cast<uint32_t>(r.type);

        // The strings follow the 16 fixed bytes in the order they are appended: for the name "m1"
        // it sits at 16 and, padded to 4 bytes, puts the second string at 20. The second offset
        // stays 0 without the key.
        if (r.kind == "model") {
            out->resize(at + 16, 0);
            Put32(out, at + 4, type);
            name(0);
            const auto second = r.fields.find("second");
            if (second != r.fields.end())
                Put32(out, at + 12, rel(AppendString(out, second->second)));
            return true;
        }
        if (r.kind == "event") {
            out->resize(at + 28, 0);
            Put32(out, at + 8, type);
            name(0);
            // The order of the calls fixes the layout: the name comes right after the block, then
            // the data. The words at 4 and 12 stay zero.
            return layers(16) && data(24);
        }
        if (r.kind == "point") {
            out->resize(at + 64, 0);
            int64_t shape, index;
            // The place within the type, counted by Write, is only the fallback; index=N replaces
            // it for this point and leaves the numbering of later points alone.
            if (!Int(r, "shape", 0, &shape) || !Int(r, "index", indexInType, &index))
                return false;
            Put32(out, at + 4, type);
            Put32(out, at + 8, static_cast<uint32_t>(index));
            Put32(out, at + 12, static_cast<uint32_t>(shape));
            name(0);
            if (!floats(16, "pos", 0) || !floats(28, "rot", 0) || !layers(48))
                return false;
            const auto shapeData = r.fields.find("shapedata");
            if (shapeData != r.fields.end()) {
                const std::vector<std::string> items = SplitCommas(shapeData->second);
                std::vector<float> values(items.size());
                // The count asked for is the count just split, so only a malformed number can fail
                // here. How many values there are does not depend on the shape.
                if (!Floats(r, "shapedata", static_cast<int>(items.size()), 0, values.data()))
                    return false;
                // No padding is needed: the name left the size at a multiple of 4 and each value
                // adds 4 bytes.
                Put32(out, at + 56, rel(static_cast<uint32_t>(out->size())));
                for (float v : values) {
                    out->resize(out->size() + 4);
                    Put32(out, out->size() - 4, FloatBits(v));
                }
            }
            return data(60);
        }
        if (r.kind == "part") {
            out->resize(at + 84, 0);
            int64_t model, mask, second, id, motion, light, kind, common;
            // The model has no fallback: a part without one, or with a name not found, stops the
            // writing. The other keys are optional.
            if (!Reference(r, "model", m_models, &model) || !Int(r, "drawmask", 0, &mask) ||
                !Int(r, "second", 0, &second) || !Int(r, "id", 0, &id) || !Int(r, "motion", -1, &motion) ||
                !Int(r, "light", -1, &light) || !Int(r, "kind", 0, &kind) || !Int(r, "common", 1, &common))
                return false;
            Put32(out, at + 4, type);
            Put32(out, at + 12, static_cast<uint32_t>(model));
            Put32(out, at + 64, static_cast<uint32_t>(mask));
            Put32(out, at + 68, static_cast<uint32_t>(second));
            name(0);
            if (!floats(20, "pos", 0) || !floats(32, "rot", 0) || !floats(44, "scale", 1) || !layers(56))
                return false;
            // The common block is 12 bytes: id at 0, motion at 4, then light and kind as single
            // bytes at 8 and 9. The default light of -1 becomes 0xFF. With common=0 the word at 72
            // stays 0, and id, motion, light and kind are still parsed but not stored.
            if (common != 0) {
                const auto offset = static_cast<uint32_t>(out->size());
                out->resize(out->size() + 12, 0);
                Put32(out, offset, static_cast<uint32_t>(id));
                Put32(out, offset + 4, static_cast<uint32_t>(motion));
                (*out)[offset + 8] = static_cast<uint8_t>(light);
                (*out)[offset + 9] = static_cast<uint8_t>(kind);
                Put32(out, at + 72, rel(offset));
            }
            return data(80);
        }
        if (r.kind == "route") {
            out->resize(at + 28, 0);
            int64_t from, to;
            // Both ends are slots in the point section, wherever that section stands in the
            // source. The type of a route affects its sorting but is not stored.
            if (!Reference(r, "from", m_points, &from) || !Reference(r, "to", m_points, &to))
                return false;
            Put32(out, at + 4, static_cast<uint32_t>(from));
            Put32(out, at + 8, static_cast<uint32_t>(to));
            name(0);
            return layers(20);
        }
        if (r.kind == "tree") {
            // A tree entry is 48 zero bytes with no name offset, which is why the parser lets this
            // kind go without a name.
            out->resize(at + 48, 0);
            return true;
        }
        if (r.kind == "layer") {
            out->resize(at + 12, 0);
            Put32(out, at + 8, type);
            name(0);
            return true;
        }
        // The kind is first checked here, after the whole source has been parsed. It is not tied
        // to the section's name, so any known kind can stand in any section.
        return Fail(r, "unknown record '" + r.kind + "'");
    }

    bool Write(std::vector<SectionSource>& sections, const Options& options, std::vector<uint8_t>* out)
    {
        // All sections are sorted before the first entry is written, since a part or route may
        // refer to a section further down and needs its final slots. Merging this loop with the
        // next would store wrong indices.
        for (SectionSource& section : sections) {
            if (options.groupByType) {
                // The sort has to be stable to keep the source order within a type: types 2, 0, 2
                // become 0, 2, 2 with the two 2s in their old order.
                std::stable_sort(section.records.begin(), section.records.end(),
                                 [](const Record& a, const Record& b) { return a.type < b.type; });
            }
            if (section.name == "MODEL_PARAM_ST")
                m_models = &section.records;
            if (section.name == "POINT_PARAM_ST")
                m_points = &section.records;
        }
        out->clear();
        // Position of the last header's link word. It can be filled only when the next header's
        // place is known; the link of the final section stays 0 and ends the chain.
        uint64_t previousLink = 0;
        bool first = true;
        for (const SectionSource& section : sections) {
            Align4(out);
            const uint64_t header = out->size();
            if (!first)
                Put32(out, previousLink, static_cast<uint32_t>(header));
            first = false;
            // The count includes the link word after the entry offsets. Two records give a count
            // of 3 and a header of 24 bytes: offsets at 12 and 16, the link at 20.
            const uint64_t count = section.records.size() + 1;
            out->resize(header + 12 + 4 * count, 0);
            Put32(out, header + 8, static_cast<uint32_t>(count));
            Put32(out, header + 4, AppendString(out, section.name));
            // Starts afresh in each section. Records of types 0, 0, 2 get the indices 0, 1, 0.
            std::map<int32_t, int32_t> perType;
            for (size_t i = 0; i < section.records.size(); ++i) {
                const Record& r = section.records[i];
                const uint64_t entry = out->size();
                Put32(out, header + 12 + 4 * i, static_cast<uint32_t>(entry));
                if (!Entry(r, perType[r.type]++, out))
                    return false;
                // Entry data may end anywhere, and the next entry has to start at a multiple of 4.
                Align4(out);
            }
            previousLink = header + 12 + 4 * (count - 1);
        }
        return true;
    }

private:
    std::string* m_error;
    const std::vector<Record>* m_models = nullptr;
    const std::vector<Record>* m_points = nullptr;
};

// Splits a line into words; a word in double quotes may hold spaces.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    // "any" tells an empty quoted word, which counts, from a run of blanks, which does not. Quotes
    // may open inside a word: second="a b" is one word without its quotes.
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (any)
                words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    // The last word has no blank after it to end it; an unclosed quote runs to the end of the
    // line.
    if (any)
        words.push_back(word);
    return words;
}

}  // namespace

// Parses the whole source before writing, so a syntax error leaves *image as it was. An error
// found by CWriter comes after the image was cleared and leaves it half written. The error pointer
// must not be null when something fails.
bool WriteFromText(const std::string& source, std::vector<uint8_t>* image, std::string* error, const Options& options)
{
    std::vector<SectionSource> sections;
    std::istringstream in(source);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // A '#' opens a comment only as the first character after blanks, because "model=#3" uses
        // it for a slot.
        const size_t start = line.find_first_not_of(" \t");
        if (start != std::string::npos && line[start] == '#')
            continue;
        const std::vector<std::string> words = Words(line);
        if (words.empty())
            continue;
        if (words[0] == "section") {
            if (words.size() != 2) {
                *error = "line " + std::to_string(number) + ": section takes one name";
                return false;
            }
            sections.push_back({words[1], {}});
            continue;
        }
        if (sections.empty()) {
            *error = "line " + std::to_string(number) + ": a record before any section";
            return false;
        }
        Record record;
        record.kind = words[0];
        record.line = number;
        size_t first = 1;
        if (record.kind != "tree") {
            if (words.size() < 2) {
                *error = "line " + std::to_string(number) + ": the record has no name";
                return false;
            }
            record.name = words[1];
            first = 2;
        }
        for (size_t i = first; i < words.size(); ++i) {
            // Splits at the first '=', so the value may hold more of them. A key given twice keeps
            // its last value.
            const size_t eq = words[i].find('=');
            if (eq == std::string::npos) {
                *error = "line " + std::to_string(number) + ": '" + words[i] + "' is not key=value";
                return false;
            }
            record.fields[words[i].substr(0, eq)] = words[i].substr(eq + 1);
        }
        int64_t type = 0;
        const auto it = record.fields.find("type");
        if (it != record.fields.end() && !ParseInt(it->second, &type)) {
            *error = "line " + std::to_string(number) + ": bad type";
            return false;
        }
        record.type = static_cast<int32_t>(type);
        sections.back().records.push_back(record);
    }
    CWriter writer(error);
    return writer.Write(sections, options, image);
}

bool WriteFromFile(const std::string& path, std::vector<uint8_t>* image, std::string* error, const Options& options)
{
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read '" + path + "'";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!WriteFromText(text.str(), image, error, options)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

namespace {

// A word that doesn't fit in the image reads as 0, which FindSection takes as the end of the chain
// or an empty section.
uint32_t Get32(const std::vector<uint8_t>& image, uint64_t offset)
{
    if (offset + 4 > image.size())
        return 0;
    return uint32_t{image[offset]} | (uint32_t{image[offset + 1]} << 8) | (uint32_t{image[offset + 2]} << 16) |
           (uint32_t{image[offset + 3]} << 24);
}

}  // namespace

int64_t FindSection(const std::vector<uint8_t>& image, const char* name)
{
    uint64_t header = 0;
    // The limit of 64 headers ends the walk even if damaged links form a loop. The first header is
    // at offset 0, so 0 is a valid result and -1 has to stand for not found.
    for (int guard = 0; guard < 64 && header + 12 <= image.size(); ++guard) {
        const uint32_t nameOffset = Get32(image, header + 4);
        const auto count = static_cast<int32_t>(Get32(image, header + 8));
        if (nameOffset < image.size() && std::strncmp(reinterpret_cast<const char*>(image.data() + nameOffset), name,
                                                      image.size() - nameOffset) == 0)
            return static_cast<int64_t>(header);
        // Without a positive count there is no link word to follow.
        if (count <= 0)
            break;
        // The link is the last counted word: with a count of 3 it sits 20 bytes into the header.
        header = Get32(image, header + 12 + 4ull * static_cast<uint32_t>(count - 1));
        if (header == 0)
            break;
    }
    return -1;
}

int64_t FindEntry(const std::vector<uint8_t>& image, const char* section, int32_t slot)
{
    const int64_t header = FindSection(image, section);
    // The last counted word is the link, not an entry, so a count of 3 leaves slots 0 and 1. Slots
    // follow the written order, which is sorted by type unless groupByType was off.
    if (header < 0 || slot < 0 || slot + 1 >= static_cast<int32_t>(Get32(image, header + 8)))
        return -1;
    return Get32(image, static_cast<uint64_t>(header) + 12 + 4ull * static_cast<uint32_t>(slot));
}

bool PokeWord(std::vector<uint8_t>* image, uint64_t offset, uint32_t value)
{
    // All four bytes must lie inside: the image is never grown. The offset need not be aligned.
    if (offset + 4 > image->size())
        return false;
    Put32(image, offset, value);
    return true;
}

}  // namespace msbtool
