#include "SourceToolMain.h"
#include "sysimage/SystemImageWriter.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

// sysimage <source.txt> <image>: a system image from its readable source;
// --seeds writes several as fuzz seeds; --dump <image> prints an image's
// non-zero bytes by section.
int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--dump") == 0) {
        std::ifstream in(argv[2], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "sysimage: cannot read '%s'\n", argv[2]);
            return 1;
        }
        const std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string text;
        std::string error;
        if (!DumpSystemImage(image, &text, &error)) {
            std::fprintf(stderr, "sysimage: %s: %s\n", argv[2], error.c_str());
            return 1;
        }
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    return RunSourceTool(argc, argv, "sysimage", "sys", &BuildSystemImageFromFile);
}
