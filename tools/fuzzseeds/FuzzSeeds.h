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

// Binders of the shapes the game reads: named and unnamed entries, entries
// without data, nested binders, folder-style names.
std::vector<NamedSeed> PackSeeds();

}  // namespace fuzzseeds
