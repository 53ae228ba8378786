/*
 * Builds a fixed-size card image by applying one text statement after another to a byte buffer.
 * The source is split into lines, comments are cut off, and each remaining line goes to
 * CWriter::Statement, which finds the target offset by keyword or field table and stores the
 * values little-endian. The buffer starts as a 912-byte card with defaults; a leading "old"
 * statement swaps it for a zeroed 440-byte form and switches offsets, index ranges and field
 * table. Later statements overwrite earlier ones, and the first error ends the build without
 * touching the output.
 */
#include "villagecard/VillageCardWriter.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace {

constexpr size_t kCardSize = 912;
constexpr size_t kOldSize = 440;

// Describes where a value goes and what it may hold. Put shifts by 8 * width in 64 bits, so the
// width must stay well below 8; the tables use 1, 2 and 4.
struct Field
{
    uint32_t offset;
    int width;  // bytes
    bool isSigned;
    // The largest number of values a statement may give. Fewer are accepted, and the elements left
    // out keep their bytes.
    int count;
};

// The card's fields by name.
const std::map<std::string, Field> kCardFields = {
    {"download", {24, 4, true, 1}},
    {"trend", {66, 1, true, 1}},
    {"counted", {67, 1, false, 1}},
    {"experience", {68, 4, true, 1}},
    {"level9", {72, 1, false, 1}},
    {"expeditions", {74, 1, false, 1}},
    {"profile_stage", {75, 1, false, 1}},
    {"look_stage", {76, 1, false, 1}},
    {"growth_level", {77, 1, false, 1}},
    {"facility_levels_a", {78, 1, false, 5}},
    {"version", {83, 1, false, 1}},
    {"facility_sums_a", {84, 4, true, 5}},
    {"best_cats", {104, 2, true, 5}},
    {"best_experience", {114, 2, true, 5}},
    {"exhibition", {124, 2, false, 1}},
    {"comment", {580, 4, true, 1}},
    {"exchanges", {584, 4, false, 1}},
    {"exchange_day", {588, 4, true, 1}},
    {"collection_target", {632, 1, false, 1}},
    {"expedition_target", {633, 1, false, 1}},
    {"body_type", {635, 1, false, 1}},
    {"row_id", {636, 2, true, 1}},
    {"model_variant", {638, 2, true, 1}},
    {"masters", {640, 1, false, 1}},
    {"certified", {641, 1, false, 1}},
    {"collected", {642, 1, false, 1}},
    {"facility_levels_b", {643, 1, false, 5}},
    {"facility_sums_b", {648, 4, true, 5}},
    {"costume_target", {668, 2, false, 1}},
    {"costumes", {670, 2, false, 1}},
    {"culture_shocks", {672, 2, false, 1}},
    {"slot_residents", {674, 1, false, 11}},
    {"slot_masters", {685, 1, false, 11}},
    {"top_cats", {696, 2, true, 30}},
    {"top_points", {756, 2, true, 30}},
    {"top_skilled", {816, 2, false, 3}},
    {"small_level", {822, 1, true, 1}},
    {"flags", {823, 1, false, 1}},
    {"host", {824, 1, false, 1}},
};

// The older form's fields by name.
const std::map<std::string, Field> kOldFields = {
    {"trend", {58, 1, true, 1}},
    {"counted", {59, 1, false, 1}},
    {"experience", {60, 4, true, 1}},
    {"level9", {64, 1, false, 1}},
    {"costumes", {65, 1, false, 1}},
    {"expeditions", {66, 1, false, 1}},
    {"levels", {67, 1, false, 8}},
    {"facility_sums", {76, 4, true, 5}},
    {"best_cats", {96, 2, true, 5}},
    {"best_experience", {106, 2, true, 5}},
    {"exhibition", {116, 2, false, 1}},
    {"comment", {408, 4, true, 1}},
    {"exchanges", {412, 4, false, 1}},
    {"exchange_day", {416, 4, true, 1}},
    {"collection_target", {436, 1, false, 1}},
    {"expedition_target", {437, 1, false, 1}},
    {"costume_target", {438, 1, false, 1}},
};

// Types for statements that name their own offset, so the offset of 0 here is not used; neither is
// the count.
const std::map<std::string, Field> kRawTypes = {
    {"u8", {0, 1, false, 1}}, {"s8", {0, 1, true, 1}},   {"u16", {0, 2, false, 1}},
    {"s16", {0, 2, true, 1}}, {"u32", {0, 4, false, 1}}, {"s32", {0, 4, true, 1}},
};

class CWriter
{
public:
    // The error string must outlive the writer, which keeps only the pointer.
    CWriter(const std::string& name, std::string* error) : m_name(name), m_error(error) { StartCard(); }

    bool Statement(std::istringstream& in, const std::string& word, int line);
    std::vector<uint8_t> Take() { return std::move(m_bytes); }

private:
    // Sets the fields whose default is not zero. The older form gets none of these, because "old"
    // replaces the whole buffer.
    void StartCard()
    {
        m_bytes.assign(kCardSize, 0);
        m_bytes[66] = 0xff;
        m_bytes[83] = 1;
        for (int i = 0; i < 5; ++i)
            Store(104 + 2 * i, 2, -1);
        Store(580, 4, -1);
        // Gives the first 16-bit value of the five companion records 50, 55, 60, 65 and 70.
        for (int i = 0; i < 5; ++i)
            Store(592 + 8 * i, 2, 50 + 5 * i);
        Store(636, 2, -1);
        // Sets top_cats and top_points to -1 in one go: the two lie side by side, 30 * 2 bytes
        // each, from 696 to 815.
        std::memset(m_bytes.data() + 696, 0xff, 120);
    }
    bool Fail(int line, const std::string& what)
    {
        *m_error = m_name + ":" + std::to_string(line) + ": " + what;
        return false;
    }
    // Does no checks of its own; offset and range must be right already. Put is the checked way
    // in.
    void Store(size_t at, int width, int64_t value)
    {
        for (int i = 0; i < width; ++i)
            m_bytes[at + i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
    }
    bool Number(std::istringstream& in, int64_t* value, int line)
    {
        std::string text;
        if (!(in >> text))
            return Fail(line, "missing number");
        errno = 0;
        char* end = nullptr;
        // Base 0 takes the base from the prefix: "0x10" is 16 and "010" is 8.
        const long long v = std::strtoll(text.c_str(), &end, 0);
        if (errno != 0 || end == text.c_str() || *end != 0)
            return Fail(line, "bad number '" + text + "'");
        *value = v;
        return true;
    }
    bool Put(size_t at, const Field& field, int64_t value, int line)
    {
        // A signed 2-byte field gives -32768 to 32767, an unsigned one 0 to 65535. The 64-bit
        // shift also keeps the 4-byte unsigned limit exact.
        const int bits = 8 * field.width;
        const int64_t low = field.isSigned ? -(int64_t{1} << (bits - 1)) : 0;
        const int64_t high = field.isSigned ? (int64_t{1} << (bits - 1)) - 1 : (int64_t{1} << bits) - 1;
        if (value < low || value > high)
            return Fail(line, "value " + std::to_string(value) + " out of range");
        // Needed beside the callers' offset tests, which look only at the first byte: a u32 at 910
        // starts inside the card but would end at 914.
        if (at + static_cast<size_t>(field.width) > m_bytes.size())
            return Fail(line, "field past the form's end");
        Store(at, field.width, value);
        return true;
    }
    bool Values(std::istringstream& in, size_t at, const Field& field, int maxCount, int line)
    {
        int count = 0;
        int64_t value = 0;
        // Skipping white space before the end test keeps trailing blanks from being taken for a
        // missing number.
        while (in >> std::ws, !in.eof()) {
            if (count == maxCount)
                return Fail(line, "too many values");
            if (!Number(in, &value, line) || !Put(at + static_cast<size_t>(field.width * count), field, value, line))
                return false;
            ++count;
        }
        return count > 0 || Fail(line, "missing value");
    }
    // Capacity is the space cleared and limit the longest text allowed; where limit is one less, a
    // zero byte always follows the text. The text runs to the end of the line, inner and trailing
    // blanks included, and an empty one clears the field.
    bool Text(std::istringstream& in, size_t at, size_t capacity, size_t limit, int line)
    {
        std::string text;
        std::getline(in >> std::ws, text);
        if (text.size() > limit)
            return Fail(line, "text longer than " + std::to_string(limit) + " bytes");
        std::memset(m_bytes.data() + at, 0, capacity);
        std::memcpy(m_bytes.data() + at, text.data(), text.size());
        return true;
    }

    std::string m_name;
    std::string* m_error;
    std::vector<uint8_t> m_bytes;
    // Chooses the layout for all later statements, which is why it may change only at the first
    // one.
    bool m_old = false;
    // Set by the first statement, not the first line, so comments and blank lines may come before
    // "old".
    bool m_started = false;
};

bool CWriter::Statement(std::istringstream& in, const std::string& word, int line)
{
    const bool first = !m_started;
    m_started = true;
    if (word == "old") {
        if (!first)
            return Fail(line, "'old' must come first");
        m_old = true;
        m_bytes.assign(kOldSize, 0);
        return true;
    }
    if (word == "id") {
        std::string hex;
        if (!(in >> hex) || hex.size() != 32 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return Fail(line, "id needs 32 hex digits");
        for (size_t i = 0; i < 16; ++i)
            m_bytes[i] = static_cast<uint8_t>(std::strtoul(hex.substr(2 * i, 2).c_str(), nullptr, 16));
        return true;
    }
    if (word == "tick") {
        std::string text;
        if (!(in >> text))
            return Fail(line, "missing tick");
        errno = 0;
        char* end = nullptr;
        const unsigned long long tick = std::strtoull(text.c_str(), &end, 0);
        // strtoull accepts a minus sign and wraps the value round, so the sign has to be refused
        // by hand.
        if (errno != 0 || *end != 0 || text[0] == '-')
            return Fail(line, "bad tick '" + text + "'");
        // The 64-bit tick is stored low half first: 0x100000002 puts 2 at offset 16 and 1 at 20.
        Store(16, 4, static_cast<int64_t>(tick & 0xffffffffu));
        Store(20, 4, static_cast<int64_t>(tick >> 32));
        return true;
    }
    if (word == "player")
        return Text(in, m_old ? 24 : 32, 17, 16, line);
    if (word == "village")
        return Text(in, m_old ? 41 : 49, 17, 16, line);
    if (word == "companion_name") {
        int64_t slot = 0;
        if (m_old || !Number(in, &slot, line))
            return m_old ? Fail(line, "no companion names in the older form") : false;
        if (slot < 2 || slot > 4)
            return Fail(line, "companion name slot must be 2..4");
        // Slot 2 starts at 776 + 52 = 828 and slot 4 ends at 905, within the card. A name of the
        // full 26 bytes has no zero after it.
        return Text(in, 776 + 26 * static_cast<size_t>(slot), 26, 26, line);
    }
    if (word == "race") {
        // Four indices and then the value to store.
        int64_t v[5] = {};
        for (int64_t& x : v)
            if (!Number(in, &x, line))
                return false;
        const int64_t groups = m_old ? 3 : 4;
        const int64_t places = m_old ? 3 : 4;
        const int64_t cMin = m_old ? 0 : 1;
        const int64_t cMax = m_old ? 2 : 3;
        if (v[0] < 0 || v[0] > groups || v[1] < 0 || v[1] > 2 || v[2] < cMin || v[2] > cMax || v[3] < 0 ||
            v[3] > places)
            return Fail(line, "race index out of range");
        // Flattens the four indices with the last one running fastest. On a card, 1 2 3 4 gives 45
        // + 30 + 10 + 4 = 89, so offset 126 + 178 = 304; in the older form, 1 2 2 3 gives 36 + 24
        // + 8 + 3 = 71, so 118 + 142 = 260. The third index counts from 1 on a card but from 0 in
        // the older form.
        const size_t at = m_old ? 118 + 2 * static_cast<size_t>(36 * v[0] + 12 * v[1] + 4 * v[2] + v[3])
                                : 126 + 2 * static_cast<size_t>(45 * v[0] + 15 * v[1] + 5 * (v[2] - 1) + v[3]);
        return Put(at, kRawTypes.at("u16"), v[4], line);
    }
    if (word == "companion") {
        int64_t i = 0;
        if (!Number(in, &i, line))
            return false;
        if (i < 0 || i > (m_old ? 1 : 4))
            return Fail(line, "companion index out of range");
        // Each record is four signed 16-bit values, 8 bytes in all. Giving fewer leaves the rest
        // of the record as it was.
        return Values(in, (m_old ? 420 : 592) + 8 * static_cast<size_t>(i), kRawTypes.at("s16"), 4, line);
    }
    if (word == "bytes") {
        int64_t at = 0;
        if (!Number(in, &at, line))
            return false;
        if (at < 0 || static_cast<size_t>(at) >= m_bytes.size())
            return Fail(line, "offset past the form's end");
        return Values(in, static_cast<size_t>(at), kRawTypes.at("u8"),
                      static_cast<int>(m_bytes.size()) - static_cast<int>(at), line);
    }
    if (const auto raw = kRawTypes.find(word); raw != kRawTypes.end()) {
        int64_t at = 0;
        if (!Number(in, &at, line))
            return false;
        if (at < 0 || static_cast<size_t>(at) >= m_bytes.size())
            return Fail(line, "offset past the form's end");
        // The count limit is only a loose cap for the wider types; Put stops the run at the form's
        // end. A u32 run from 904 stores two values and fails on the third.
        return Values(in, static_cast<size_t>(at), raw->second, static_cast<int>(m_bytes.size()), line);
    }
    const std::map<std::string, Field>& fields = m_old ? kOldFields : kCardFields;
    if (const auto named = fields.find(word); named != fields.end())
        return Values(in, named->second.offset, named->second, named->second.count, line);
    return Fail(line, "unknown statement '" + word + "'");
}

}  // namespace

bool BuildVillageCardFromSource(const std::string& source, const std::string& name, std::vector<uint8_t>* out,
                                std::string* error)
{
    CWriter writer(name, error);
    std::istringstream lines(source);
    std::string text;
    int line = 0;
    // A source with no statements is valid and yields the default card.
    while (std::getline(lines, text)) {
        ++line;
        if (const size_t hash = text.find('#'); hash != std::string::npos)
            text.resize(hash);
        std::istringstream in(text);
        std::string word;
        if (!(in >> word))
            continue;
        if (!writer.Statement(in, word, line))
            return false;
    }
    *out = writer.Take();
    return true;
}

bool BuildVillageCardFromFile(const std::string& path, std::vector<uint8_t>* out, std::string* error)
{
    // Read in binary mode, so that the bytes of names reach the card without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read '" + path + "'";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return BuildVillageCardFromSource(text.str(), path, out, error);
}
