// flver MODEL.obj SIDECAR.txt OUT.flver   writes a FLVER model from an OBJ/MTL model
// flver --seeds DIR                      writes the fuzz seeds (one model a layout)
// flver --gim PICTURE.txt OUT.gim        writes a GIM texture from a text picture:
//                                        "W H", then H rows of W RRGGBBAA hex texels
// flver --gim-sheet SHEET.txt OUT.gim    writes a sheet of numbered cells (CellSheet.h)
//                                        as an 8-bit indexed GIM texture
#include "flver/CellSheet.h"
#include "flver/FlverFromObj.h"
#include "flver/FlverSeeds.h"
#include "image/ImageWriters.h"

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

bool WriteGimFromText(const char* source, const char* target)
{
    std::ifstream in(source);
    image::GimPicture picture;
    if (!(in >> picture.picture.width >> picture.picture.height) || picture.picture.width == 0 ||
        picture.picture.height == 0 || picture.picture.width > 512 || picture.picture.height > 512) {
        std::fprintf(stderr, "flver: %s: a picture starts with its width and height\n", source);
        return false;
    }
    std::string word;
    while (picture.picture.texels.size() < size_t(picture.picture.width) * picture.picture.height && in >> word) {
        char* end = nullptr;
        unsigned long rgba = std::strtoul(word.c_str(), &end, 16);
        if (word.size() != 8 || *end != '\0') {
            std::fprintf(stderr, "flver: %s: texel '%s' is not RRGGBBAA\n", source, word.c_str());
            return false;
        }
        // RRGGBBAA as written; texels hold R in the low byte.
        uint32_t r = rgba >> 24 & 0xFF, g = rgba >> 16 & 0xFF, b = rgba >> 8 & 0xFF, a = rgba & 0xFF;
        picture.picture.texels.push_back(r | g << 8 | b << 16 | a << 24);
    }
    if (picture.picture.texels.size() != size_t(picture.picture.width) * picture.picture.height) {
        std::fprintf(stderr, "flver: %s: too few texels\n", source);
        return false;
    }
    std::vector<uint8_t> gim;
    std::string error;
    if (!image::WriteGim({picture}, &gim, &error)) {
        std::fprintf(stderr, "flver: %s: %s\n", source, error.c_str());
        return false;
    }
    std::ofstream out(target, std::ios::binary);
    out.write(reinterpret_cast<const char*>(gim.data()), std::streamsize(gim.size()));
    return bool(out);
}

bool WriteGimSheet(const char* source, const char* target)
{
    std::ifstream in(source);
    std::stringstream text;
    text << in.rdbuf();
    image::GimPicture picture;
    picture.format = 5;
    std::string error;
    std::vector<uint8_t> gim;
    if (!in || !BuildCellSheet(text.str(), &picture.picture, &error) || !image::WriteGim({picture}, &gim, &error)) {
        std::fprintf(stderr, "flver: %s: %s\n", source, error.empty() ? "cannot be read" : error.c_str());
        return false;
    }
    std::ofstream out(target, std::ios::binary);
    out.write(reinterpret_cast<const char*>(gim.data()), std::streamsize(gim.size()));
    return bool(out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--gim") == 0)
        return WriteGimFromText(argv[2], argv[3]) ? 0 : 1;
    if (argc == 4 && std::strcmp(argv[1], "--gim-sheet") == 0)
        return WriteGimSheet(argv[2], argv[3]) ? 0 : 1;
    if (argc == 3 && std::strcmp(argv[1], "--seeds") == 0)
        return WriteFlverSeeds(argv[2]) ? 0 : 1;
    if (argc != 4) {
        std::fprintf(stderr, "usage: flver MODEL.obj SIDECAR.txt OUT.flver | flver --seeds DIR\n");
        return 2;
    }
    FlverModelDesc model;
    std::string error;
    if (!BuildFlverFromObj(argv[1], argv[2], &model, &error)) {
        std::fprintf(stderr, "flver: %s\n", error.c_str());
        return 1;
    }
    std::vector<uint8_t> image = WriteFlver(model);
    std::ofstream out(argv[3], std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    if (!out) {
        std::fprintf(stderr, "flver: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
