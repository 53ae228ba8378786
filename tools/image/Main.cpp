/*
 * Dispatches on the first argument to one of three jobs: writing fuzz seeds, measuring PNG
 * pictures, or converting a PNG to GIM, TIM2, BMP or TGA. main hands the first two to WriteSeeds
 * and Probe and converts by itself: it parses the options, reads the PNG, encodes it into a byte
 * buffer and writes that out. Results go to standard output and complaints to standard error, so
 * scripts can parse the former. When measuring or converting, exit code 1 means a picture could
 * not be read, encoded or written or has no panel, and 2 a bad command line.
 */
#include "image/ImageWriters.h"
#include "image/PictureProbe.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: image gim|tim2|bmp|tga [options] <in.png> <out>\n"
                         "       image seeds <directory>   (fuzz seeds of every format)\n"
                         "       image probe <in.png> [--rect X0,Y0,X1,Y1] [--match RRGGBB,TOLERANCE]\n"
                         "       image panel <in.png> X,Y\n"
                         "       image diff <a.png> <b.png> [--rect X0,Y0,X1,Y1]\n"
                         "       image glyphs <in.png> --rect X0,Y0,X1,Y1 --match RRGGBB,TOLERANCE\n"
                         "  gim:  --format 0..7 (default 3) --levels N --palette-format 0..3\n"
                         "  tim2: --type 1..5 (default 3) --levels N --palette-type 1..3 --interleaved --aligned\n"
                         "  bmp:  --bits 4|8|16|24|32 (default 24) --rle --565 --top-down\n"
                         "  tga:  --type 1|2|9|10 (default 2) --bits 16|24|32 --map-bits 24|32 --top-down\n");
    return 2;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // A failed open leaves the stream in a failed state in which write does nothing, so the single
    // test at the end reports a bad path as well as a failed write.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

// A small picture of a few colours with transparent corners.
image::RgbaImage SeedPicture()
{
    image::RgbaImage picture;
    picture.width = 6;
    picture.height = 5;
    const uint32_t colours[4] = {0xFF0000FF, 0xFF00FF00, 0x80FF0000, 0x00000000};
    // The index steps by one every two columns and every row, which gives diagonal bands: at x 2,
    // y 2 it is (1 + 2) % 4 = 3, the fully transparent entry. The third colour has alpha 0x80, so
    // partial alpha is covered too.
    for (uint32_t y = 0; y < picture.height; ++y)
        for (uint32_t x = 0; x < picture.width; ++x)
            picture.texels.push_back(colours[(x / 2 + y) % 4]);
    return picture;
}

// Tries 27 encodings of one picture: 8 GIM, 5 TIM2, 10 BMP and 4 TGA. The directory has to exist
// already, since opening a file does not create it.
int WriteSeeds(const std::string& directory)
{
    const image::RgbaImage picture = SeedPicture();
    std::vector<uint8_t> bytes;
    std::string error;
    int written = 0;
    // The encoder call is an argument of put, so it has filled bytes before this body runs. A
    // combination the encoder refuses arrives as ok == false and is neither written nor counted.
    auto put = [&](const std::string& name, bool ok) {
        if (ok && WriteFile(directory + "/" + name, bytes))
            ++written;
    };
    for (uint32_t format = 0; format < 8; ++format)
        put("gim_format" + std::to_string(format), image::WriteGim({{picture, format, 2, 3}}, &bytes, &error));
    // Interleaving is switched on for type 5 and alignment for type 3, so one pass over the types
    // exercises both flags.
    for (uint32_t type = 1; type <= 5; ++type)
        put("tim2_type" + std::to_string(type),
            image::WriteTim2({{picture, type, 2, 3, type == 5}}, type == 3, &bytes, &error));
    // The rle flag also selects top-down rows and, at 16 bits, the 565 layout: bmp_16_rle asks for
    // all three at once.
    for (uint32_t bits : {4u, 8u, 16u, 24u, 32u})
        for (bool rle : {false, true})
            put("bmp_" + std::to_string(bits) + (rle ? "_rle" : ""),
                image::WriteBmp(picture, {bits, rle, bits == 16 && rle, rle}, &bytes, &error));
    for (uint32_t type : {1u, 2u, 9u, 10u})
        put("tga_type" + std::to_string(type), image::WriteTga(picture, {type, 32, 24, type > 8}, &bytes, &error));
    std::printf("image: %d seeds in %s\n", written, directory.c_str());
    return 0;
}

bool ReadPicture(const char* path, image::RgbaImage* picture)
{
    std::string error;
    if (image::ReadPngFile(path, picture, &error))
        return true;
    std::fprintf(stderr, "image: %s\n", error.c_str());
    return false;
}

// Integers separated by commas, all of them or nothing.
bool ParseNumbers(const std::string& text, std::vector<int32_t>* numbers, size_t count, int base = 10)
{
    // The return value tells whether the text held exactly count numbers; after a false the vector
    // may still hold the first few, so callers must not use it then.
    numbers->clear();
    size_t at = 0;
    while (numbers->size() < count && at <= text.size()) {
        // Without a further comma find gives npos, which min turns into the text's end, so the
        // last number needs no separate case.
        const size_t comma = std::min(text.find(',', at), text.size());
        const std::string part = text.substr(at, comma - at);
        char* end = nullptr;
        const long value = std::strtol(part.c_str(), &end, base);
        if (part.empty() || end != part.c_str() + part.size())
            return false;
        numbers->push_back(int32_t(value));
        at = comma + 1;
    }
    // The last part leaves at one past the end. With count 2, "5,7" ends at 4 = 3 + 1 and passes,
    // while "5,7," stops at 4 but needs 5 and is refused.
    return numbers->size() == count && at == text.size() + 1;
}

void PrintSet(const char* name, const image::PixelSet& set)
{
    std::printf("%s %u centre %.1f,%.1f box %d,%d,%d,%d\n", name, set.count, double{set.centreX}, double{set.centreY},
                set.box.x0, set.box.y0, set.box.x1, set.box.y1);
}

// The picture checks of the host scripts: one fact a line.
int Probe(int argc, char** argv)
{
    const std::string command = argv[1];
    const int pictures = command == "diff" ? 2 : 1;
    // main guarantees just argv[2]; diff reads argv[3] as well and so needs a fourth argument.
    if (argc < 2 + pictures)
        return Usage();
    image::RgbaImage a, b;
    if (!ReadPicture(argv[2], &a) || (pictures == 2 && !ReadPicture(argv[3], &b)))
        return 1;
    // Without --rect the whole first picture is measured.
    image::PixelRect rect{0, 0, int32_t(a.width), int32_t(a.height)};
    std::vector<int32_t> numbers;
    std::vector<int32_t> match;
    int i = 2 + pictures;
    // panel takes its seed point as a plain argument and no options, hence its own branch ahead of
    // the option loop.
    if (command == "panel") {
        if (argc != 4 || !ParseNumbers(argv[3], &numbers, 2))
            return Usage();
        image::Panel panel;
        if (!image::FindPanel(a, numbers[0], numbers[1], &panel)) {
            std::fprintf(stderr, "image: no light panel at %d,%d\n", numbers[0], numbers[1]);
            return 1;
        }
        // The edge counts come out as top, right, bottom, left. The end row of each line band is
        // exclusive, so 12-19 covers rows 12 to 18.
        std::printf("panel %d,%d,%d,%d\nedges %u %u %u %u\nlines", panel.box.x0, panel.box.y0, panel.box.x1,
                    panel.box.y1, panel.edgeInk[0], panel.edgeInk[1], panel.edgeInk[2], panel.edgeInk[3]);
        for (const auto& [top, bottom] : panel.lines)
            std::printf(" %d-%d", top, bottom);
        std::printf("\n");
        PrintSet("mark", panel.mark);
        return 0;
    }
    // Options come in pairs of name and value. A value that does not parse falls through to Usage,
    // so after the loop an empty match can only mean that --match was not given.
    for (; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--rect" && ParseNumbers(argv[i + 1], &numbers, 4))
            rect = {numbers[0], numbers[1], numbers[2], numbers[3]};
        else if (option == "--match" && command != "diff" && ParseNumbers(argv[i + 1], &match, 2, 16))
            continue;
        else
            return Usage();
    }
    // A lone last argument ends the loop one short of argc and is rejected here.
    if (i != argc)
        return Usage();
    if (command == "diff") {
        PrintSet("differ", image::Differ(a, b, rect));
        return 0;
    }
    if (command == "glyphs") {
        if (match.empty())
            return Usage();
        // One line a glyph: its box, then its rows joined by '/'.
        for (const image::Glyph& glyph : image::SplitGlyphs(a, rect, uint32_t(match[0]), match[1])) {
            std::printf("glyph %d,%d,%d,%d ", glyph.box.x0, glyph.box.y0, glyph.box.x1, glyph.box.y1);
            for (size_t r = 0; r < glyph.rows.size(); ++r)
                std::printf("%s%s", r == 0 ? "" : "/", glyph.rows[r].c_str());
            std::printf("\n");
        }
        return 0;
    }
    const auto [darkest, lightest] = image::LumaRange(a, rect);
    std::printf("colours %u\nluma %d %d\n", image::CountColours(a, rect), darkest, lightest);
    if (!match.empty())
        PrintSet("match", image::MatchColour(a, rect, uint32_t(match[0]), match[1]));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "seeds")
        return WriteSeeds(argv[2]);
    // These commands have to be picked out before the argc < 4 test, because probe is complete
    // with a picture alone.
    if (argc >= 3 && (std::string(argv[1]) == "probe" || std::string(argv[1]) == "panel" ||
                      std::string(argv[1]) == "diff" || std::string(argv[1]) == "glyphs"))
        return Probe(argc, argv);
    if (argc < 4)
        return Usage();
    const std::string kind = argv[1];
    // For type and bits, 0 stands for not given, because their defaults depend on the kind: type 3
    // for tim2 but 2 for tga, 24 bits for bmp but 32 for tga.
    uint32_t format = 3, levels = 1, paletteFormat = 3, type = 0, bits = 0, mapBits = 32, paletteType = 3;
    bool rle = false, rgb565 = false, topDown = false, interleaved = false, aligned = false;
    int i = 2;
    // The last two arguments are the input and output paths, so option parsing stops before them.
    for (; i < argc - 2; ++i) {
        const std::string option = argv[i];
        auto number = [&](uint32_t* out) {
            // A value may not be taken from the two paths: in "gim --levels in.png out" the option
            // has no value left and the usage is shown.
            if (i + 1 >= argc - 2)
                return false;
            *out = uint32_t(std::strtoul(argv[++i], nullptr, 0));
            return true;
        };
        bool ok = true;
        if (option == "--format")
            ok = number(&format);
        else if (option == "--levels")
            ok = number(&levels);
        else if (option == "--palette-format")
            ok = number(&paletteFormat);
        else if (option == "--type")
            ok = number(&type);
        else if (option == "--bits")
            ok = number(&bits);
        else if (option == "--map-bits")
            ok = number(&mapBits);
        else if (option == "--palette-type")
            ok = number(&paletteType);
        else if (option == "--rle")
            rle = true;
        else if (option == "--565")
            rgb565 = true;
        else if (option == "--top-down")
            topDown = true;
        else if (option == "--interleaved")
            interleaved = true;
        else if (option == "--aligned")
            aligned = true;
        else
            ok = false;
        if (!ok)
            return Usage();
    }
    image::RgbaImage picture;
    std::string error;
    if (!image::ReadPngFile(argv[argc - 2], &picture, &error)) {
        std::fprintf(stderr, "image: %s\n", error.c_str());
        return 1;
    }
    std::vector<uint8_t> bytes;
    // The kind is checked only here, after the PNG has been read, so an unknown kind with an
    // unreadable picture reports the read error.
    bool ok;
    if (kind == "gim")
        ok = image::WriteGim({{picture, format, levels, paletteFormat}}, &bytes, &error);
    else if (kind == "tim2")
        ok = image::WriteTim2({{picture, type != 0 ? type : 3, levels, paletteType, interleaved}}, aligned, &bytes,
                              &error);
    else if (kind == "bmp")
        ok = image::WriteBmp(picture, {bits != 0 ? bits : 24, rle, rgb565, topDown}, &bytes, &error);
    else if (kind == "tga")
        ok = image::WriteTga(picture, {type != 0 ? type : 2, bits != 0 ? bits : 32, mapBits, topDown}, &bytes, &error);
    else
        return Usage();
    if (!ok) {
        std::fprintf(stderr, "image: %s\n", error.c_str());
        return 1;
    }
    if (!WriteFile(argv[argc - 1], bytes)) {
        std::fprintf(stderr, "image: cannot write '%s'\n", argv[argc - 1]);
        return 1;
    }
    return 0;
}
