/*
 * Command-line front end that turns a readable talk-script source into an image file, or writes a
 * set of seed files into a folder. The tks functions parse, check and pack; the code here picks
 * the mode from the arguments, reports errors on stderr and writes the bytes. An output is opened
 * only after its image has been built, so a bad source leaves an existing file as it was.
 */
#include "tks/TksWriter.h"

#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // A failed open leaves the stream in an error state, where write does nothing, so the test
    // below catches that case too.
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "tks: cannot write '%s'\n", path.c_str());
        return false;
    }
    return true;
}

std::string Stem(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Cuts at the first dot, not the last: "dir/a.b.txt" gives "a". Sources with equal stems
    // therefore map to the same seed files.
    return name.substr(0, name.find('.'));
}

// Fuzz seeds: every source plain and packed, and a script of every kind of
// sub-record.
int WriteSeeds(int count, char** sources, const std::string& folder)
{
    tks::Script script;
    script.talkFile = 701;
    // This entry takes 16 + 8 + 8 + 4 + 2 * 12 = 60 bytes; with the 20-byte header and two bare
    // entries of 16 the image has 112. The ids must ascend, or tks::Write rejects the script.
    tks::Entry entry;
    entry.id = 10;
    entry.nextId = 20;
    entry.hasAction = true;
    entry.actionId = 70000001;
    entry.hasExtra = true;
    entry.extraValue = 5;
    entry.choices = {{11, 20, -1}, {99999, -1, -1}};
    script.entries.push_back(entry);
    script.entries.push_back(tks::Entry{20, -1, 3, false, -1, false, -1, {}});
    script.entries.push_back(tks::Entry{12000, -1, -1, false, -1, false, -1, {}});
    std::vector<uint8_t> image;
    std::vector<uint8_t> packed;
    std::string error;
    if (!tks::Write(script, &image, &error) || !tks::Compress(image, &packed) ||
        !WriteFile(folder + "/kinds.tks", image) || !WriteFile(folder + "/kinds.ziptks", packed))
        return 1;
    for (int i = 0; i < count; ++i) {
        for (const bool compress : {false, true}) {
            if (!tks::BuildFromSourceFile(sources[i], compress, &image, &error)) {
                std::fprintf(stderr, "tks: %s\n", error.c_str());
                return 1;
            }
            if (!WriteFile(folder + "/" + Stem(sources[i]) + (compress ? ".ziptks" : ".tks"), image))
                return 1;
        }
    }
    return 0;
}

}  // namespace

// tks <source.txt> <output.tks|output.ziptks>: writes the talk script of the
// source, packed for ".ziptks".
// tks seeds [<source.txt>...] <folder>: the fuzz seeds.
int main(int argc, char** argv)
{
    // Tested before the argument count, since "tks seeds out" also has an argc of 3. With argc 4,
    // argv[2] is the one source and argv[3] the folder.
    if (argc >= 3 && std::strcmp(argv[1], "seeds") == 0)
        return WriteSeeds(argc - 3, argv + 2, argv[argc - 1]);
    if (argc != 3) {
        std::fprintf(stderr, "usage: tks <source.txt> <output.tks|output.ziptks>\n"
                             "       tks seeds [<source.txt>...] <folder>\n");
        return 2;
    }
    const std::string output = argv[2];
    std::vector<uint8_t> image;
    std::string error;
    if (!tks::BuildFromSourceFile(argv[1], EndsWith(output, ".ziptks"), &image, &error)) {
        std::fprintf(stderr, "tks: %s\n", error.c_str());
        return 1;
    }
    if (!WriteFile(output, image))
        return 1;
    std::printf("tks: %s, %zu bytes\n", output.c_str(), image.size());
    return 0;
}
