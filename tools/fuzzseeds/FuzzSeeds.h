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
// Message files of the readable sources given (data/disc/msg/*.txt), plain or
// compressed, plus overlapping and unsorted groups.
std::vector<NamedSeed> FmgSeeds(const Args& args);
std::vector<NamedSeed> ZipFmgSeeds(const Args& args);

// Text cases (a case byte, then its input): Shift-JIS texts of the readable
// message sources given, their UTF-16, table patches and table sizes.
std::vector<NamedSeed> TextSeeds(const Args& args);
// Paths as the game and the disc name them (an output capacity byte first).
std::vector<NamedSeed> PathSeeds(const Args& args);
// Host scripts: the files given, and one line of every verb.
std::vector<NamedSeed> HostScriptSeeds(const Args& args);
// Command lines, the arguments separated by NUL bytes.
std::vector<NamedSeed> HostOptionsSeeds(const Args& args);

}  // namespace fuzzseeds
