#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Seed corpora of the fuzz targets, made with the format writers of tools/.
namespace fuzzseeds {

using Seed = std::vector<uint8_t>;

// Seeds of one corpus, by name; each becomes one file of the seed directory.
struct NamedSeed
{
    std::string name;
    Seed bytes;
};

// Writes one file a seed into dir (made when missing); false on a write error.
bool WriteSeeds(const std::filesystem::path& dir, const std::vector<NamedSeed>& seeds);

// The files named in args that exist, read whole (inputs of a kind are either
// made here or taken from the sample disc's build).
using Args = std::vector<std::string>;

// Binders of the shapes the game reads: named and unnamed entries, entries
// without data, nested binders, folder-style names.
std::vector<NamedSeed> PackSeeds(const Args& args);
// Tables written from the readable sources given (data/disc/Param/...), and
// small edge shapes: no rows, a row of no bytes at the end, equal ids.
std::vector<NamedSeed> ParamSeeds(const Args& args);
// Fortune-telling data files.
std::vector<NamedSeed> DivineSeeds(const Args& args);
// Message files of the readable sources given (data/disc/msg/*.txt), plain or
// compressed, plus overlapping and unsorted groups.
std::vector<NamedSeed> FmgSeeds(const Args& args);
std::vector<NamedSeed> ZipFmgSeeds(const Args& args);
// Message texts holding tags: known, unknown, unclosed, numbered.
std::vector<NamedSeed> MessageTagSeeds(const Args& args);
// Motions of every key format and node size, plus those of the readable
// sources given (data/disc/model/chr/*/*.ani.txt).
std::vector<NamedSeed> AniSeeds(const Args& args);
// Event files: groups, redirects, events without parameters, plus those of
// the readable sources given (*.tae.txt).
std::vector<NamedSeed> TaeSeeds(const Args& args);
// Animation binders of resident and compressed motions and events, packed
// from the readable sources given as the sample disc packs them.
std::vector<NamedSeed> AniBndSeeds(const Args& args);

// Text cases (a case byte, then its input): Shift-JIS texts of the readable
// message sources given, their UTF-16, table patches and table sizes.
std::vector<NamedSeed> TextSeeds(const Args& args);
// Paths as the game and the disc name them (an output capacity byte first).
std::vector<NamedSeed> PathSeeds(const Args& args);
// Host scripts: the files given, and one line of every verb.
std::vector<NamedSeed> HostScriptSeeds(const Args& args);
// Command lines, the arguments separated by NUL bytes.
std::vector<NamedSeed> HostOptionsSeeds(const Args& args);

// The resident-table binder of the readable table sources given, packed as
// the sample disc packs it ("Param/<table>" names, ids in the order given).
std::vector<NamedSeed> ResidentSeeds(const Args& args);
// Disc archives (entry table, name tree, data), each cut as the archive
// target reads its input: the table's length, the table, the tree's length,
// the tree, then the data.
std::vector<NamedSeed> ArchiveSeeds(const Args& args);
// Disc folder layouts, one entry a line ("path=contents", "path/", "@link>target").
std::vector<NamedSeed> DiscFolderSeeds(const Args& args);
// The load sinks' cases: plain, inflating, deciphered and checked data
// behind the 8-byte case header.
std::vector<NamedSeed> LoadSinkSeeds(const Args& args);
// The load-sink target's AES key, with which the deciphering seeds are made.
inline constexpr uint8_t kLoadSinkKey[16] = {0x4c, 0x75, 0x6d, 0x69, 0x74, 0x61, 0x72, 0x61,
                                             0x20, 0x66, 0x75, 0x7a, 0x7a, 0x20, 0x6b, 0x31};
// Save images as the save target reads them (a case byte, then patches or a
// stored image).
std::vector<NamedSeed> SaveImageSeeds(const Args& args);
// Display-list words that draw: through-mode triangles and sprites, plain and
// textured, the calls and jumps of a list.
std::vector<NamedSeed> GeSeeds(const Args& args);

}  // namespace fuzzseeds
