#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writer of the disc archive: the entry table (LUMITARA.BHD), the pieces'
// bytes (LUMITARA.BND) and the name tree (LUMITARA.FAT), and of its installed
// copy (LUMITARA.DBN with the PARAM.SFO that records its key).
//
// BHD: word 4 = 528, word 8 = entry count, entries of 40 bytes from byte 28
// sorted by id: id, location (first sector << 1), size, stored size (0 when
// plain), check word, 20-byte digest. A file of several pieces has one entry
// per piece, consecutive, with its id. BND: each piece from a sector boundary.
// FAT: the root directory record at byte 16; directory records of 20 bytes
// {name, subdirectories, files, subdirectory count, file count}, file records
// of 8 bytes {name, entry index}; names NUL-terminated, offsets from the start.
namespace discarchive {

struct ArchiveFile
{
    std::string path;  // '/'-separated, relative to the archive's root
    uint32_t id = 0;
    std::vector<std::vector<uint8_t>> pieces;  // at least one
    bool compress = false;                     // store the pieces zlib-compressed
};

struct Options
{
    // Pieces of a file read from a folder; 0: one piece per file.
    uint32_t pieceBytes = 0;
    bool compress = false;
    // Fill each entry's check word and digest (the loader's optional checks;
    // the per-piece seed is the entry's index).
    bool checks = false;
    std::vector<uint8_t> checkValue;  // 8 bytes
    std::vector<uint8_t> digestKey;   // 64 bytes
    uint32_t firstId = 1;
};

struct Archive
{
    std::vector<uint8_t> header;  // .BHD
    std::vector<uint8_t> data;    // .BND
    std::vector<uint8_t> names;   // .FAT
};

// Lays the files out in their id order (ids must be distinct). Names compare
// case-insensitively as the archive reads them: folders whose names differ
// only in case become one folder under the spelling of the lowest id. False
// with error set for duplicate ids or paths (also differing only in case),
// an empty path or a file without pieces, or an archive past the format's
// 4,194,303 sectors.
bool Build(std::vector<ArchiveFile> files, const Options& options, Archive* out, std::string* error);

// The regular files below folder in sorted path order, ids from firstId.
bool CollectFolder(const std::string& folder, const Options& options, std::vector<ArchiveFile>* files,
                   std::string* error);

// LUMITARA.BHD, LUMITARA.BND and LUMITARA.FAT into folder (created).
bool WriteArchive(const Archive& archive, const std::string& folder, std::string* error);
// LUMITARA.DBN (the data file's bytes) and its PARAM.SFO, made with key, into
// folder (created).
bool WriteInstalledCopy(const Archive& archive, const uint8_t key[16], const std::string& folder, std::string* error);

}  // namespace discarchive
