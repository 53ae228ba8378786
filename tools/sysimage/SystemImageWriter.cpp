/*
 * Converts between a readable list of typed fields and a fixed-size system image. Building starts
 * from zeros plus the two header words, then places each value relative to the current section and
 * refuses any byte set twice. Dumping goes the other way and prints non-zero bytes as statements
 * that the builder accepts. Both directions rely on the same section table, so a change there
 * alters what is written and what is printed.
 */
#include "sysimage/SystemImageWriter.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

constexpr uint32_t kMagic = 49;
// Equals the end of the last section, 122916 + 160; the two have to change together.
constexpr uint32_t kImageSize = 123076;

struct Section
{
    const char* name;
    uint32_t offset;
    uint32_t size;
};

// Offsets are absolute and the sections lie end to end: profile ends at 32 + 3296 = 3328, where
// village starts. The 32 bytes before profile belong to no section, so no statement can set them
// and the dump does not print them.
constexpr Section kSections[] = {
    {"profile", 32, 3296},   {"village", 3328, 60004},       {"items", 63332, 6816},
    {"settings", 70148, 32}, {"culture-shock", 70180, 7504}, {"evening-party", 77684, 64},
    {"dinner", 77748, 64},   {"breakfast", 77812, 256},      {"dlc", 78068, 128},
    {"gallery", 78196, 272}, {"album", 78468, 44448},        {"members", 122916, 160},
};

struct Type
{
    const char* name;
    int width;
    bool isSigned;
    bool isFloat;
};

constexpr Type kTypes[] = {
    {"u8", 1, false, false}, {"s8", 1, true, false},  {"u16", 2, false, false},
    {"s16", 2, true, false}, {"s32", 4, true, false}, {"f32", 4, false, true},
};

// Stores the low width bytes and does no bounds check. For an s16 of -2 the bits are 0xFFFFFFFE
// and the bytes stored are FE FF.
void StoreLe(std::vector<uint8_t>& bytes, size_t at, int width, uint32_t value)
{
    for (int i = 0; i < width; ++i)
        bytes[at + size_t(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// The whole text has to be one number: end must have moved from the start and reached the
// terminator, so "12x" is refused.
bool ParseValue(const std::string& text, const Type& type, uint32_t* bits)
{
    char* end = nullptr;
    // The conversions set errno on a range error but do not clear it on success, so an old value
    // would look like a failure.
    errno = 0;
    if (type.isFloat) {
        const float value = std::strtof(text.c_str(), &end);
        // strtof also accepts "inf" and "nan", which the finite test refuses.
        if (end == text.c_str() || *end != '\0' || errno != 0 || !std::isfinite(value))
            return false;
        // Copies the bit pattern rather than converting the number: 1.0 becomes 0x3F800000.
        std::memcpy(bits, &value, 4);
        return true;
    }
    // Base 0 takes the prefix into account: 0x10 is 16 and 010 is 8.
    const long long value = std::strtoll(text.c_str(), &end, 0);
    if (end == text.c_str() || *end != '\0' || errno != 0)
        return false;
    const int bitsWide = 8 * type.width;
    // The shifts are done in 64 bits so that width 4 works too. An s8 gets -128 to 127, a u16 0 to
    // 65535.
    const long long low = type.isSigned ? -(1LL << (bitsWide - 1)) : 0;
    const long long high = type.isSigned ? (1LL << (bitsWide - 1)) - 1 : (1LL << bitsWide) - 1;
    if (value < low || value > high)
        return false;
    *bits = static_cast<uint32_t>(value);
    return true;
}

}  // namespace

bool BuildSystemImageFromSource(const std::string& source, const std::string& name, std::vector<uint8_t>* out,
                                std::string* error)
{
    std::vector<uint8_t> image(kImageSize, 0);
    // Kept apart from the image because a byte explicitly set to 0 looks the same there as an
    // untouched one.
    std::vector<bool> written(kImageSize, false);
    StoreLe(image, 0, 4, kMagic);
    StoreLe(image, 4, 4, kImageSize);
    const Section* section = nullptr;
    std::istringstream lines(source);
    std::string text;
    int line = 0;
    auto fail = [&](const std::string& what) {
        *error = name + ":" + std::to_string(line) + ": " + what;
        return false;
    };
    while (std::getline(lines, text)) {
        ++line;
        if (const size_t hash = text.find('#'); hash != std::string::npos)
            text.erase(hash);
        std::istringstream in(text);
        std::string word;
        if (!(in >> word))
            continue;
        if (word == "section") {
            std::string sectionName;
            in >> sectionName;
            // Cleared first so that an unknown name is caught below instead of leaving the
            // previous section in force.
            section = nullptr;
            for (const Section& s : kSections) {
                if (sectionName == s.name)
                    section = &s;
            }
            if (section == nullptr)
                return fail("unknown section '" + sectionName + "'");
            continue;
        }
        const Type* type = nullptr;
        for (const Type& t : kTypes) {
            if (word == t.name)
                type = &t;
        }
        if (type == nullptr)
            return fail("unknown statement '" + word + "'");
        if (section == nullptr)
            return fail("a field before any section");
        std::string offsetText;
        uint32_t offset = 0;
        // Lets ParseValue read the offset as an unsigned 32-bit number, in decimal, hex or octal.
        // It is not in kTypes, so "offset" is no statement word.
        const Type kOffsetType{"offset", 4, false, false};
        if (!(in >> offsetText) || !ParseValue(offsetText, kOffsetType, &offset))
            return fail("bad offset");
        std::string valueText;
        int values = 0;
        while (in >> valueText) {
            uint32_t bits = 0;
            if (!ParseValue(valueText, *type, &bits))
                return fail("value '" + valueText + "' outside " + type->name);
            // 64-bit arithmetic keeps a large offset from wrapping past the test. In settings, 32
            // bytes long, "u16 30 1 2" places 1 at 30, ending exactly at 32, and is refused at the
            // second value, which would end at 34.
            const uint64_t at = uint64_t(offset) + uint64_t(values) * uint64_t(type->width);
            if (at + uint64_t(type->width) > section->size)
                return fail(std::string("field past the end of section ") + section->name);
            const size_t absolute = section->offset + size_t(at);
            // The check goes byte by byte, so fields of different types collide as well: after
            // "u16 4 1", "u8 5 1" fails on byte 5.
            for (int i = 0; i < type->width; ++i) {
                if (written[absolute + size_t(i)])
                    return fail("byte " + std::to_string(at + uint64_t(i)) + " of section " + section->name +
                                " set twice");
                written[absolute + size_t(i)] = true;
            }
            StoreLe(image, absolute, type->width, bits);
            ++values;
        }
        if (values == 0)
            return fail("a field without a value");
    }
    *out = std::move(image);
    return true;
}

// The path doubles as the name in messages. A carriage return left by binary reading is whitespace
// to the word extraction.
bool BuildSystemImageFromFile(const std::string& path, std::vector<uint8_t>* out, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read '" + path + "'";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return BuildSystemImageFromSource(text.str(), path, out, error);
}

bool DumpSystemImage(const std::vector<uint8_t>& image, std::string* text, std::string* error)
{
    auto word = [&](size_t at) {
        return uint32_t(image[at]) | uint32_t(image[at + 1]) << 8 | uint32_t(image[at + 2]) << 16 |
               uint32_t(image[at + 3]) << 24;
    };
    // The size test must stay first: word does no bounds check, and a short buffer would be read
    // past its end.
    if (image.size() != kImageSize || word(0) != kMagic || word(4) != kImageSize) {
        *error = "not a system image (magic 49, 123076 bytes)";
        return false;
    }
    std::ostringstream out;
    for (const Section& section : kSections) {
        bool named = false;
        // Has no step of its own; the body advances at, either past one zero or past a run of
        // non-zero bytes.
        for (uint32_t at = 0; at < section.size;) {
            if (image[section.offset + at] == 0) {
                ++at;
                continue;
            }
            // The heading waits for the first non-zero byte, so a section of zeros prints nothing.
            if (!named) {
                out << "section " << section.name << "\n";
                named = true;
            }
            out << "u8 " << at;
            // A run ends at a zero, at the section's end or after 16 bytes. Twenty non-zero bytes
            // from 0 give "u8 0" with 16 values and "u8 16" with 4.
            for (int n = 0; at < section.size && image[section.offset + at] != 0 && n < 16; ++at, ++n)
                out << " " << unsigned(image[section.offset + at]);
            out << "\n";
        }
    }
    *text = out.str();
    return true;
}
