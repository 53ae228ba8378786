// sfxparam SOURCE OUTPUT: writes the effect parameter file of a readable source.
// sfxparam --seeds SOURCE... DIRECTORY: writes each source as a fuzz seed.
// sfxparam --dump FILE: prints a file back as its source.
#include "SourceToolMain.h"
#include "sfx/SfxWriter.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

bool ReadText(const char* path, std::string* text, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = std::string("cannot read '") + path + "'";
        return false;
    }
    std::stringstream s;
    s << in.rdbuf();
    *text = s.str();
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--dump") == 0) {
        std::ifstream in(argv[2], std::ios::binary);
        if (!in)
            return std::fprintf(stderr, "sfxparam: cannot read '%s'\n", argv[2]), 1;
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string text, error;
        if (!sfx::Dump(bytes.data(), bytes.size(), &text, &error))
            return std::fprintf(stderr, "sfxparam: %s: %s\n", argv[2], error.c_str()), 1;
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    return RunSourceTool(argc, argv, "sfxparam", "bin",
                         [](const char* source, std::vector<uint8_t>* image, std::string* error) {
                             std::string text;
                             if (!ReadText(source, &text, error))
                                 return false;
                             *image = sfx::WriteSource(text, error);
                             if (image->empty())
                                 *error = std::string(source) + ": " + *error;
                             return !image->empty();
                         });
}
