/*
 * Builds an archive in memory from a list of files and writes it out as separate parts: a header
 * with one entry for each piece, the sector-aligned data, and a tree of names. CollectFolder can
 * produce the list from a folder, Build checks it, sorts it by id and fills all three parts, and
 * WriteArchive or WriteInstalledCopy stores the result. The running entry index ties the parts
 * together: the name tree refers to it, and the optional checks are computed with it.
 */
#include "discarchive/DiscArchive.h"

#include "foundation/util/LittleEndian.h"
#include "loadcheck/LoadCheck.h"
#include "platform/umd/InstallKey.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace discarchive {

namespace {

namespace stdfs = std::filesystem;

constexpr uint32_t kSectorBytes = 2048;
constexpr uint32_t kMaxSector = (1u << 22) - 1;
constexpr uint32_t kFormatTag = 528;
constexpr size_t kHeaderBytes = 28;
constexpr size_t kEntryBytes = 40;
constexpr size_t kDirectoryBytes = 20;
constexpr size_t kFileRecordBytes = 8;

void Put32(std::vector<uint8_t>& out, size_t offset, uint32_t value) { StoreLe32(out.data() + offset, value); }

// One node of the name tree. Map nodes keep their address when siblings are added, so Build can
// walk down by pointer and BuildNames can use the address of a node as its key.
struct Directory
{
    std::map<std::string, Directory> subdirectories;      // in the order they are stored
    std::vector<std::pair<std::string, uint32_t>> files;  // name, entry index
    uint32_t subdirectoryOffset = 0;
    uint32_t fileOffset = 0;
};

// Both slash kinds separate, and empty parts are dropped, so "/a//b" gives a and b. A path of
// slashes alone gives no parts, which Build refuses.
std::vector<std::string> SplitPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

// Folds only A to Z; other bytes stay as they are, whatever the locale.
std::string Lower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// The subdirectory of that name, compared as the archive compares names
// (case-insensitively); a new one when none matches. The first spelling
// stays: a second folder that differs only in case would be a record the
// archive never reaches, so its files join the first.
Directory& Subdirectory(Directory& parent, const std::string& name)
{
    const std::string key = Lower(name);
    for (auto& [stored, child] : parent.subdirectories) {
        if (Lower(stored) == key)
            return child;
    }
    return parent.subdirectories[name];
}

// Works in two passes, since a directory record holds the offsets of arrays that lie further on.
// The first pass assigns a place to every array, the second fills the records and appends the
// names behind them.
std::vector<uint8_t> BuildNames(const Directory& root)
{
    // Breadth first: every directory's record arrays, then all names.
    std::vector<const Directory*> order{&root};
    // The list grows while it is being walked, so the loop uses an index and reads the size anew
    // each time; iterators would not survive the push_back.
    for (size_t i = 0; i < order.size(); ++i) {
        for (const auto& [name, child] : order[i]->subdirectories)
            order.push_back(&child);
    }
    // The arrays start at 36, after 16 bytes for the tag and the record of the root. If the root
    // has one subdirectory and one file, its arrays are at 36 and 56 and those of the subdirectory
    // begin at 64.
    uint32_t cursor = 16 + kDirectoryBytes;
    std::map<const Directory*, std::pair<uint32_t, uint32_t>> arrays;  // subdirectories, files
    for (const Directory* directory : order) {
        uint32_t subdirectories = cursor;
        cursor += static_cast<uint32_t>(directory->subdirectories.size() * kDirectoryBytes);
        uint32_t files = cursor;
        cursor += static_cast<uint32_t>(directory->files.size() * kFileRecordBytes);
        arrays[directory] = {subdirectories, files};
    }
    std::vector<uint8_t> out(cursor, 0);
    const char kTag[] = "LUMITARA FAT";
    std::copy(kTag, kTag + sizeof(kTag) - 1, out.begin());
    // Appending can move the buffer, so records are patched by offset after the name is in place.
    auto addName = [&out](const std::string& name) {
        uint32_t offset = static_cast<uint32_t>(out.size());
        out.insert(out.end(), name.begin(), name.end());
        out.push_back(0);
        return offset;
    };
    auto writeDirectory = [&](size_t at, const Directory& directory, uint32_t nameOffset) {
        Put32(out, at, nameOffset);
        Put32(out, at + 4, arrays[&directory].first);
        Put32(out, at + 8, arrays[&directory].second);
        Put32(out, at + 12, static_cast<uint32_t>(directory.subdirectories.size()));
        Put32(out, at + 16, static_cast<uint32_t>(directory.files.size()));
    };
    // The root has no name and gets name offset 0; its record stands alone in front of the arrays.
    writeDirectory(16, root, 0);
    for (const Directory* directory : order) {
        size_t at = arrays[directory].first;
        for (const auto& [name, child] : directory->subdirectories) {
            uint32_t nameOffset = addName(name);
            // The record of a child lies in the array of its parent, while the arrays it points to
            // are filled when the outer loop reaches the child.
            writeDirectory(at, child, nameOffset);
            at += kDirectoryBytes;
        }
        at = arrays[directory].second;
        for (const auto& [name, index] : directory->files) {
            uint32_t nameOffset = addName(name);
            Put32(out, at, nameOffset);
            Put32(out, at + 4, index);
            at += kFileRecordBytes;
        }
    }
    return out;
}

bool WriteBytes(const stdfs::path& path, const std::vector<uint8_t>& bytes, std::string* error)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace

// Takes the list by value because it sorts it. out is assigned only at the very end, so a failure
// leaves it as it was.
bool Build(std::vector<ArchiveFile> files, const Options& options, Archive* out, std::string* error)
{
    if (options.checks && (options.checkValue.size() != 8 || options.digestKey.size() != 64)) {
        *error = "checks need an 8-byte check value and a 64-byte digest key";
        return false;
    }
    std::sort(files.begin(), files.end(), [](const ArchiveFile& a, const ArchiveFile& b) { return a.id < b.id; });
    std::set<std::string> paths;
    for (size_t i = 0; i < files.size(); ++i) {
        // After the sort equal ids are neighbours, so comparing with the previous file finds every
        // duplicate.
        if (i > 0 && files[i].id == files[i - 1].id) {
            *error = "two files with the id " + std::to_string(files[i].id);
            return false;
        }
        if (files[i].pieces.empty() || SplitPath(files[i].path).empty()) {
            *error = "a file without a name or without pieces: '" + files[i].path + "'";
            return false;
        }
        // Paths are compared in a normal form, so "A\b.txt" and "a/B.TXT" clash. The slash before
        // each part keeps "ab/c" and "a/bc" apart.
        std::string key;
        for (const std::string& part : SplitPath(files[i].path))
            key += "/" + Lower(part);
        if (!paths.insert(key).second) {
            *error = "two files named " + files[i].path;
            return false;
        }
    }

    Archive archive;
    Directory root;
    std::vector<uint8_t> entries;
    uint32_t index = 0;
    for (const ArchiveFile& file : files) {
        // The name tree keeps the first piece's index.
        std::vector<std::string> parts = SplitPath(file.path);
        Directory* directory = &root;
        for (size_t p = 0; p + 1 < parts.size(); ++p)
            directory = &Subdirectory(*directory, parts[p]);
        directory->files.emplace_back(parts.back(), index);
        for (const std::vector<uint8_t>& piece : file.pieces) {
            // Exact, because data is padded to whole sectors after each piece. An empty piece
            // takes no sector, so the next entry starts at the same number.
            uint32_t sector = static_cast<uint32_t>(archive.data.size() / kSectorBytes);
            std::vector<uint8_t> stored;
            bool compressed = false;
            if (file.compress && !piece.empty()) {
                // A piece that does not shrink is stored plain.
                stored = loadcheck::Deflate(piece, 9);
                compressed = stored.size() < piece.size();
            }
            // The sizes are compared before padding, so deflated bytes are used even where both
            // forms need the same number of sectors.
            const std::vector<uint8_t>& bytes = compressed ? stored : piece;
            // Rounds up to whole sectors: 5000 bytes take 3, or 6144 bytes. The limit is tested
            // before anything is appended.
            uint64_t end = archive.data.size() + (bytes.size() + kSectorBytes - 1) / kSectorBytes * kSectorBytes;
            if (sector > kMaxSector || end / kSectorBytes > kMaxSector + 1ull) {
                *error = "the archive does not fit in 4,194,303 sectors";
                return false;
            }
            archive.data.insert(archive.data.end(), bytes.begin(), bytes.end());
            archive.data.resize(static_cast<size_t>(end), 0);

            size_t at = entries.size();
            entries.resize(at + kEntryBytes, 0);
            Put32(entries, at, file.id);
            // The sector number sits above a low bit that is always 0 here, so sector 3 is stored
            // as 6.
            Put32(entries, at + 4, sector << 1);
            Put32(entries, at + 8, static_cast<uint32_t>(piece.size()));
            // A stored size of 0 marks a plain piece; the field before it holds the unpacked size
            // in both cases.
            Put32(entries, at + 12, compressed ? static_cast<uint32_t>(stored.size()) : 0);
            if (options.checks) {
                // Both checks cover the piece before compression and depend on its index. A new
                // file with a lower id shifts the later indexes and so changes their checks.
                Put32(entries, at + 16, loadcheck::KeyedCrc(options.checkValue, static_cast<int32_t>(index), piece));
                std::vector<uint8_t> digest =
                    loadcheck::KeyedDigest(options.digestKey, static_cast<int32_t>(index), piece);
                // The first 20 bytes of the digest fill the entry exactly, from byte 20 to its end
                // at 40.
                std::copy(digest.begin(), digest.begin() + 20, entries.begin() + static_cast<long>(at) + 20);
            }
            ++index;
        }
    }
    archive.header.assign(kHeaderBytes, 0);
    const char kTag[] = "LMBH";
    std::copy(kTag, kTag + 4, archive.header.begin());
    Put32(archive.header, 4, kFormatTag);
    // Counts pieces, not files: a file in three pieces adds 3.
    Put32(archive.header, 8, index);
    archive.header.insert(archive.header.end(), entries.begin(), entries.end());
    archive.names = BuildNames(root);
    *out = std::move(archive);
    return true;
}

// Appends to files and numbers what it finds from options.firstId upward, one id for each file
// however many pieces it has.
bool CollectFolder(const std::string& folder, const Options& options, std::vector<ArchiveFile>* files,
                   std::string* error)
{
    std::error_code code;
    if (!stdfs::is_directory(folder, code)) {
        *error = "not a folder: " + folder;
        return false;
    }
    std::vector<std::string> paths;
    // The error_code forms do not throw; a failure ends the loop and is reported after it.
    for (auto it = stdfs::recursive_directory_iterator(folder, code);
         !code && it != stdfs::recursive_directory_iterator(); it.increment(code)) {
        // Links are left out, whether they lead to a file or to a folder.
        if (it->is_symlink()) {
            if (it->is_directory())
                it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file())
            paths.push_back(stdfs::relative(it->path(), folder).generic_string());
    }
    if (code) {
        *error = "cannot read " + folder + ": " + code.message();
        return false;
    }
    // Directory iteration has no fixed order. Sorting makes the ids, and with them the layout of
    // the archive, the same on each run over the same names.
    std::sort(paths.begin(), paths.end());
    uint32_t id = options.firstId;
    for (const std::string& path : paths) {
        std::ifstream in(stdfs::path(folder) / path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Catches a file that could not be opened. An empty file passes and becomes a single empty
        // piece.
        if (!in.good() && !in.eof()) {
            *error = "cannot read " + path;
            return false;
        }
        ArchiveFile file;
        file.path = path;
        file.id = id++;
        file.compress = options.compress;
        // A piece size of 0 turns splitting off. With 4096, a file of 10000 bytes becomes pieces
        // of 4096, 4096 and 1808.
        if (options.pieceBytes == 0 || bytes.size() <= options.pieceBytes) {
            file.pieces.push_back(std::move(bytes));
        } else {
            for (size_t at = 0; at < bytes.size(); at += options.pieceBytes) {
                size_t end = std::min(bytes.size(), at + options.pieceBytes);
                file.pieces.emplace_back(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(end));
            }
        }
        files->push_back(std::move(file));
    }
    return true;
}

bool WriteArchive(const Archive& archive, const std::string& folder, std::string* error)
{
    std::error_code code;
    // The code is not looked at here: if the folder cannot be made, the first write below fails
    // and sets the error.
    stdfs::create_directories(folder, code);
    const stdfs::path base(folder);
    // Stops at the first part that fails; parts written before it stay on disk.
    return WriteBytes(base / "LUMITARA.BHD", archive.header, error) &&
           WriteBytes(base / "LUMITARA.BND", archive.data, error) &&
           WriteBytes(base / "LUMITARA.FAT", archive.names, error);
}

bool WriteInstalledCopy(const Archive& archive, const uint8_t key[16], const std::string& folder, std::string* error)
{
    std::error_code code;
    stdfs::create_directories(folder, code);
    const stdfs::path base(folder);
    // Only the data goes into this copy, byte for byte as in the archive, beside a record made
    // from the key. The header and the names are not written here.
    std::string record = plat::MakeInstallRecord(key);
    return WriteBytes(base / "LUMITARA.DBN", archive.data, error) &&
           WriteBytes(base / "PARAM.SFO", std::vector<uint8_t>(record.begin(), record.end()), error);
}

}  // namespace discarchive
