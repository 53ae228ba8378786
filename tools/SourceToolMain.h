/*
 * Runs a source-to-file converter from the command line. The caller's write callback fills a byte
 * image from a source path and the image is then saved, for a single file or for a batch. The
 * result is the process exit code: 0 on success, 1 when a conversion or save fails, 2 for wrong
 * usage.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

// The command line shared by the writers that turn one readable source into
// one file: `<tool> <source.txt> <output>`, or `<tool> --seeds <source.txt>...
// <directory>` writing each source as a fuzz seed "seedN.<extension>".
template <typename Write>
int RunSourceTool(int argc, char** argv, const char* tool, const char* extension, Write write)
{
    auto save = [](const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out);
    };
    // Saving starts only after write succeeds, so a failed conversion leaves an existing output
    // untouched.
    auto one = [&](const char* source, const std::string& out) {
        std::string error;
        std::vector<uint8_t> image;
        if (!write(source, &image, &error)) {
            std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
            return false;
        }
        if (!save(out, image)) {
            std::fprintf(stderr, "%s: cannot write '%s'\n", tool, out.c_str());
            return false;
        }
        return true;
    };
    if (argc >= 4 && std::strcmp(argv[1], "--seeds") == 0) {
        const std::string dir = argv[argc - 1];
        // The last argument is the directory, so with extension "ani", `--seeds a.txt b.txt out`
        // writes out/seed0.ani and out/seed1.ani.
        for (int i = 2; i < argc - 1; ++i) {
            if (!one(argv[i], dir + "/seed" + std::to_string(i - 2) + "." + extension))
                return 1;
        }
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <source.txt> <output.%s>\n       %s --seeds <source.txt>... <directory>\n",
                     tool, extension, tool);
        return 2;
    }
    return one(argv[1], argv[2]) ? 0 : 1;
}
