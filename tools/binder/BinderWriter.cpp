/*
 * Collects entries in memory and lays them out as one pack image, either from calls on
 * CBinderWriter or from a text manifest. The manifest reader feeds a writer line by line and calls
 * itself with a fresh writer for each nested manifest, whose finished image becomes plain entry
 * data in the parent. Nothing is laid out before Build, which sorts, places the names and then the
 * data, and fills in the entry table as the offsets become known.
 */
#include "binder/BinderWriter.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

constexpr uint32_t kHeaderSize = 32;
constexpr uint32_t kEntrySize = 16;
constexpr uint16_t kFlagNames = 0x800;
// The top manifest has depth 0, so 16 levels below it are accepted and the 17th is refused. This
// is what ends the recursion of a manifest that names itself.
constexpr int kMaxNesting = 16;

void PutU16(std::vector<uint8_t>& out, size_t at, uint16_t value)
{
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

std::string FolderOf(const std::string& path)
{
    // The slash stays on the result so that a file name can be appended directly: "a/b.txt" gives
    // "a/", and "b.txt" gives an empty prefix.
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Entries read before a failing line stay in the writer, so a caller must drop it on false. The
// names setting of a manifest reaches only its own writer, not the nested ones.
bool BuildFromManifest(const std::string& path, int depth, CBinderWriter* writer, std::string* error)
{
    if (depth > kMaxNesting) {
        *error = path + ": binders nested too deeply (a manifest that includes itself?)";
        return false;
    }
    std::ifstream in(path);
    if (!in) {
        *error = path + ": cannot be read";
        return false;
    }
    const std::string folder = FolderOf(path);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const std::string where = path + ":" + std::to_string(lineNumber) + ": ";
        if (size_t hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        std::istringstream fields(line);
        std::string first, name, source, extra;
        if (!(fields >> first))
            continue;
        if (first == "names") {
            if (!(fields >> name) || (name != "on" && name != "off") || (fields >> extra)) {
                *error = where + "expected 'names on' or 'names off'";
                return false;
            }
            writer->SetNames(name == "on");
            continue;
        }
        if (!(fields >> name >> source) || (fields >> extra)) {
            *error = where + "expected <id> <name> <file>";
            return false;
        }
        // used stays or becomes 0 when the conversion throws, and first is never empty here, so
        // the length test below refuses that case together with trailing characters: "12x" uses 2
        // of 3. Base 0 accepts 0x10 as 16 and reads 010 as octal 8.
        size_t used = 0;
        unsigned long id = 0;
        try {
            id = std::stoul(first, &used, 0);
        } catch (...) {
            used = 0;
        }
        if (used != first.size() || id > 0xFFFF) {
            *error = where + "id '" + first + "' is not a number from 0 to 65535";
            return false;
        }
        const char* entryName = name == "-" ? nullptr : name.c_str();
        if (source == "-") {
            writer->AddEntryWithoutData(static_cast<uint16_t>(id), entryName);
        } else if (source[0] == '@') {
            CBinderWriter nested;
            // The nested manifest resolves its files against its own folder, not this one. Its
            // error text already names its own file, so it passes up unchanged.
            if (!BuildFromManifest(folder + source.substr(1), depth + 1, &nested, error))
                return false;
            writer->AddBinder(static_cast<uint16_t>(id), entryName, nested);
        } else {
            std::vector<uint8_t> data;
            if (!ReadWholeFile(folder + source, &data)) {
                *error = where + "cannot read '" + folder + source + "'";
                return false;
            }
            writer->AddEntry(static_cast<uint16_t>(id), entryName, data);
        }
    }
    return true;
}

}  // namespace

void CBinderWriter::AddEntry(uint16_t id, const char* name, std::span<const uint8_t> data)
{
    bool hasName = name != nullptr && name[0] != 0;
    m_entries.push_back({id, hasName ? name : "", hasName, true, {data.begin(), data.end()}});
}

void CBinderWriter::AddText(uint16_t id, const char* name, const std::string& text)
{
    AddEntry(id, name, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

void CBinderWriter::AddBinder(uint16_t id, const char* name, const CBinderWriter& nested)
{
    // The nested image is built now and copied into the entry; entries added to nested later do
    // not appear in it.
    AddEntry(id, name, nested.Build());
}

void CBinderWriter::AddEntryWithoutData(uint16_t id, const char* name)
{
    bool hasName = name != nullptr && name[0] != 0;
    m_entries.push_back({id, hasName ? name : "", hasName, false, {}});
}

std::vector<uint8_t> CBinderWriter::Build() const
{
    std::vector<const Entry*> sorted;
    for (const Entry& entry : m_entries)
        sorted.push_back(&entry);
    // The pointers are sorted, not the entries, which leaves the order of adding intact and lets
    // Build be const and repeatable.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Entry* a, const Entry* b) { return a->id < b->id; });

    bool names =
        m_names.value_or(std::any_of(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.hasName; }));
    // The table is reserved full of zeros, so a missing name or missing data needs no write to get
    // offset 0.
    std::vector<uint8_t> out(kHeaderSize + kEntrySize * sorted.size(), 0);
    const char magic[4] = {'L', 'P', 'A', 'K'};
    std::copy(magic, magic + 4, out.begin());
    PutU16(out, 4, names ? kFlagNames : 0);
    PutU32(out, 16, static_cast<uint32_t>(sorted.size()));

    std::vector<uint32_t> nameOffsets(sorted.size(), 0);
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (!names || !sorted[i]->hasName)
            continue;
        nameOffsets[i] = static_cast<uint32_t>(out.size());
        out.insert(out.end(), sorted[i]->name.begin(), sorted[i]->name.end());
        out.push_back(0);
    }
    for (size_t i = 0; i < sorted.size(); ++i) {
        const Entry& entry = *sorted[i];
        const size_t at = kHeaderSize + kEntrySize * i;
        PutU16(out, at, entry.id);
        PutU32(out, at + 12, nameOffsets[i]);
        if (!entry.hasData)
            continue;
        // Rounds up to the next multiple of 16. With one entry named "ab" the table ends at 48,
        // the name and its zero end at 51, and the data starts at 64. Empty data still gets such
        // an offset with size 0, which tells it apart from an entry without data.
        out.resize((out.size() + 15) & ~size_t{15}, 0);
        PutU32(out, at + 4, static_cast<uint32_t>(out.size()));
        PutU32(out, at + 8, static_cast<uint32_t>(entry.data.size()));
        out.insert(out.end(), entry.data.begin(), entry.data.end());
    }
    out.resize((out.size() + 15) & ~size_t{15}, 0);
    return out;
}

bool BuildBinderFromManifest(const std::string& manifestPath, std::vector<uint8_t>* image, std::string* error)
{
    // The manifest reader writes through error without a test, so a null from the caller is
    // replaced by a local string.
    std::string ignored;
    if (error == nullptr)
        error = &ignored;
    CBinderWriter writer;
    if (!BuildFromManifest(manifestPath, 0, &writer, error))
        return false;
    *image = writer.Build();
    return true;
}
