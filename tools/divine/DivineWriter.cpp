/*
 * Turns a line-based source text into a binary image of nine sub-tables. CParser takes one line at
 * a time, remembers the table last named as the target of later rows, and collects each row's
 * bytes; Write then lays the collected tables out behind one header. BuildFromFile reads a file
 * and passes its text to BuildFromSource, which drives both steps. The first bad line ends the run
 * with a message in the caller's error string, and the output is assigned only after every line
 * has parsed.
 */
#include "divine/DivineWriter.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace divine {
namespace {

constexpr uint32_t kTables = 9;

// Stores little-endian into bytes that must already exist; it does not grow out.
void Put32(std::vector<uint8_t>& out, uint32_t at, uint32_t value)
{
    for (uint32_t i = 0; i < 4; ++i)
        out[at + i] = uint8_t(value >> (8 * i));
}

struct Type
{
    const char* name;
    int width;
    bool isSigned;
};

constexpr Type kTypes[] = {{"u8", 1, false}, {"s8", 1, true},   {"u16", 2, false},
                           {"s16", 2, true}, {"u32", 4, false}, {"s32", 4, true}};

const Type* FindType(const std::string& word)
{
    for (const Type& type : kTypes) {
        if (word == type.name)
            return &type;
    }
    return nullptr;
}

class CParser
{
public:
    CParser(const std::string& name, std::string* error) : m_name(name), m_error(error), m_tables(kTables) {}

    bool Line(const std::string& text, int line)
    {
        // Without a '#', find gives npos and substr keeps the whole line. A line with no word left
        // after the cut is accepted and does nothing.
        std::istringstream in(text.substr(0, text.find('#')));
        std::string word;
        if (!(in >> word))
            return true;
        if (word == "table")
            return Table(in, line);
        if (word == "row")
            return Row(in, line);
        return Fail(line, "unknown statement '" + word + "'");
    }
    std::vector<divine::Table>& Tables() { return m_tables; }

private:
    bool Fail(int line, const std::string& what)
    {
        *m_error = m_name + ":" + std::to_string(line) + ": " + what;
        return false;
    }
    bool Table(std::istringstream& in, int line)
    {
        std::string letter;
        int64_t size = 0;
        if (!(in >> letter) || letter.size() != 1 || letter[0] < 'A' || letter[0] > 'I')
            return Fail(line, "table needs a letter A to I");
        if (!Number(in, &size, line))
            return false;
        if (size <= 0 || size > 0xFFFF)
            return Fail(line, "row size out of range");
        const uint32_t index = uint32_t(letter[0] - 'A');
        // Naming a table again is refused even with the same size, so rows already stored keep the
        // row size they were checked against.
        if (m_seen[index])
            return Fail(line, "table " + letter + " named twice");
        m_seen[index] = true;
        m_current = int32_t(index);
        m_tables[index].rowSize = uint32_t(size);
        return true;
    }
    bool Row(std::istringstream& in, int line)
    {
        if (m_current < 0)
            return Fail(line, "row before any table");
        divine::Table& table = m_tables[size_t(m_current)];
        std::vector<uint8_t> row;
        const Type* type = nullptr;
        std::string word;
        while (in >> word) {
            // Type names are tested before numbers, and a type stays in force until the next one:
            // "row u8 1 2 u16 3" gives the bytes 01 02 03 00.
            if (const Type* named = FindType(word)) {
                type = named;
                continue;
            }
            if (type == nullptr)
                return Fail(line, "value '" + word + "' before its type");
            int64_t value = 0;
            if (!Parse(word, &value, line))
                return false;
            // The limits are worked out in 64 bits so that u32 fits: its high is 4294967295, while
            // s8 runs from -128 to 127.
            const int bits = 8 * type->width;
            const int64_t low = type->isSigned ? -(int64_t{1} << (bits - 1)) : 0;
            const int64_t high = type->isSigned ? (int64_t{1} << (bits - 1)) - 1 : (int64_t{1} << bits) - 1;
            if (value < low || value > high)
                return Fail(line, "value " + word + " out of range for " + type->name);
            // Low byte first; a negative value keeps its two's complement bits, so s16 -2 becomes
            // FE FF.
            for (int i = 0; i < type->width; ++i)
                row.push_back(uint8_t(uint64_t(value) >> (8 * i)));
        }
        if (row.size() != table.rowSize)
            return Fail(line, "row of " + std::to_string(row.size()) + " bytes in a table of " +
                                  std::to_string(table.rowSize) + "-byte rows");
        table.rows.insert(table.rows.end(), row.begin(), row.end());
        return true;
    }
    bool Number(std::istringstream& in, int64_t* value, int line)
    {
        std::string text;
        if (!(in >> text))
            return Fail(line, "missing number");
        return Parse(text, value, line);
    }
    bool Parse(const std::string& text, int64_t* value, int line)
    {
        // strtoll sets errno on overflow but does not clear it on success, so an old value must go
        // first. Base 0 reads 0x10 as 16 and 010 as 8.
        errno = 0;
        char* end = nullptr;
        const long long v = std::strtoll(text.c_str(), &end, 0);
        if (errno != 0 || end == text.c_str() || *end != 0)
            return Fail(line, "bad number '" + text + "'");
        *value = v;
        return true;
    }

    std::string m_name;
    std::string* m_error;
    std::vector<divine::Table> m_tables;
    bool m_seen[kTables] = {};
    // Index of the table that rows go to; -1 until the first table statement.
    int32_t m_current = -1;
};

}  // namespace

std::vector<uint8_t> Write(const std::vector<Table>& tables)
{
    constexpr uint32_t kHeader = 12 + 4 * kTables, kTableHeader = 12;
    std::vector<uint8_t> out(kHeader, 0);
    for (uint32_t i = 0; i < kTables; ++i) {
        // A list shorter than nine is filled up with empty tables, and entries past the ninth are
        // not written.
        const Table table = i < tables.size() ? tables[i] : Table{};
        // The first sub-table starts at 48. With two 4-byte rows it takes 12 + 8 = 20 bytes, so
        // the next starts at 68.
        const uint32_t at = uint32_t(out.size());
        out.resize(at + kTableHeader + table.rows.size());
        Put32(out, 12 + 4 * i, at);
        Put32(out, at, kTableHeader);
        // An unnamed table has row size 0, which must not reach the division.
        Put32(out, at + 4, table.rowSize != 0 ? uint32_t(table.rows.size() / table.rowSize) : 0);
        Put32(out, at + 8, table.rowSize);
        for (std::size_t b = 0; b < table.rows.size(); ++b)
            out[at + kTableHeader + b] = table.rows[b];
    }
    return out;
}

bool BuildFromSource(const std::string& source, const std::string& name, std::vector<uint8_t>* out, std::string* error)
{
    CParser parser(name, error);
    std::istringstream in(source);
    std::string text;
    // A source without statements still gives a full image: 48 + 9 * 12 = 156 bytes.
    for (int line = 1; std::getline(in, text); ++line) {
        if (!parser.Line(text, line))
            return false;
    }
    *out = Write(parser.Tables());
    return true;
}

bool BuildFromFile(const std::string& path, std::vector<uint8_t>* out, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read '" + path + "'";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return BuildFromSource(text.str(), path, out, error);
}

}  // namespace divine
