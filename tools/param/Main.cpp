/*
 * Command line around BuildParamFromFile, with two forms: one source to one output, or several
 * sources into a directory with an optional manifest. Work stops at the first source that fails;
 * tables written before it stay on disk. The manifest text is gathered along the way and written
 * after the last table, so a failed run doesn't touch an existing one. The exit code is 0 for
 * success, 1 for a failed build or write and 2 for wrong usage.
 */
#include "param/ParamWriter.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

bool WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    // Binary mode keeps a 0x0A byte from being expanded on Windows. A failed open leaves the
    // stream in a failed state, so the one test at the end covers it too.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

int Usage()
{
    std::fprintf(stderr, "usage: param <source> <output>\n"
                         "       param --out-dir <dir> [--manifest <file> --prefix <name prefix>] <source>...\n"
                         "A source 'X.txt' becomes the table 'X'; the manifest lists the tables for the binder tool\n"
                         "(ids from 0 in the order given, names prefix + X).\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    // Two plain arguments mean source and output; a leading '-' sends the same count to the option
    // form.
    if (argc == 3 && argv[1][0] != '-') {
        std::vector<uint8_t> image;
        std::string error;
        if (!BuildParamFromFile(argv[1], &image, &error)) {
            std::fprintf(stderr, "param: %s\n", error.c_str());
            return 1;
        }
        if (!WriteBytes(argv[2], image)) {
            std::fprintf(stderr, "param: cannot write '%s'\n", argv[2]);
            return 1;
        }
        return 0;
    }

    std::filesystem::path outDir;
    std::filesystem::path manifest;
    std::string prefix;
    std::vector<std::filesystem::path> sources;
    for (int i = 1; i < argc; ++i) {
        // An option in last place has no value, fails this test and ends in the '-' branch as
        // wrong usage.
        if (std::strcmp(argv[i], "--out-dir") == 0 && i + 1 < argc)
            outDir = argv[++i];
        else if (std::strcmp(argv[i], "--manifest") == 0 && i + 1 < argc)
            manifest = argv[++i];
        else if (std::strcmp(argv[i], "--prefix") == 0 && i + 1 < argc)
            prefix = argv[++i];
        else if (argv[i][0] == '-')
            return Usage();
        else
            sources.emplace_back(argv[i]);
    }
    if (outDir.empty() || sources.empty())
        return Usage();
    std::filesystem::create_directories(outDir);
    std::string listing = "# Written by the param tool.\n";
    int id = 0;
    for (const std::filesystem::path& source : sources) {
        std::string tableName = source.filename().string();
        // The name must be longer than the suffix, so "X.txt" becomes "X" but ".txt" keeps its
        // name.
        if (tableName.size() > 4 && tableName.compare(tableName.size() - 4, 4, ".txt") == 0)
            tableName.resize(tableName.size() - 4);
        std::vector<uint8_t> image;
        std::string error;
        if (!BuildParamFromFile(source.string(), &image, &error)) {
            std::fprintf(stderr, "param: %s\n", error.c_str());
            return 1;
        }
        if (!WriteBytes(outDir / tableName, image)) {
            std::fprintf(stderr, "param: cannot write '%s'\n", (outDir / tableName).string().c_str());
            return 1;
        }
        // The binder tool reads files relative to the manifest's folder.
        std::filesystem::path file = outDir / tableName;
        // Both paths are made absolute because lexically_relative compares only their text. Output
        // folder build/t and manifest build/m.txt give "t/X".
        if (!manifest.empty())
            file =
                std::filesystem::absolute(file).lexically_relative(std::filesystem::absolute(manifest).parent_path());
        // With the prefix "p/" the first line for table X reads "0 p/X t/X". The generic form
        // writes forward slashes on every platform.
        listing += std::to_string(id++) + " " + prefix + tableName + " " + file.generic_string() + "\n";
    }
    if (!manifest.empty()) {
        std::ofstream out(manifest, std::ios::trunc);
        out << listing;
        if (!out) {
            std::fprintf(stderr, "param: cannot write '%s'\n", manifest.string().c_str());
            return 1;
        }
    }
    return 0;
}
