/*
 * Command-line tool that builds two sizes of one font and packs them into binders. main gathers a
 * single code list from the base codes and the text files, then AddFont rasterizes it once per
 * size, adds the CCM to the shared master binder and writes that size's pages to a binder of their
 * own. The master is written last, after both fonts have succeeded. A separate seeds mode writes
 * two small CCM files instead.
 */
#include "binder/BinderWriter.h"
#include "font/FontWriter.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

// One font: its CCM into the master pack, its pages into its own binder.
bool AddFont(const std::string& ttf, const char* name, uint32_t height, const std::vector<uint32_t>& codes,
             CBinderWriter& master, const std::string& pagesPath, uint16_t id)
{
    font::RasterFont raster;
    std::string error;
    if (!font::RasterizeFont(ttf, height, codes, &raster, &error)) {
        std::fprintf(stderr, "font: %s\n", error.c_str());
        return false;
    }
    // The CCM goes into the caller's binder, which reaches the disk only when main writes it.
    master.AddEntry(id, (std::string(name) + ".ccm").c_str(), raster.ccm);
    CBinderWriter pages;
    size_t bytes = 0;
    for (size_t i = 0; i < raster.pages.size(); ++i) {
        // The entry id is the page index, the same number the glyph records hold in their page
        // field.
        pages.AddEntry(uint16_t(i), (std::string(name) + "_" + std::to_string(i) + ".gim").c_str(), raster.pages[i]);
        bytes += raster.pages[i].size();
    }
    if (!WriteFile(pagesPath, pages.Build())) {
        std::fprintf(stderr, "font: cannot write '%s'\n", pagesPath.c_str());
        return false;
    }
    std::printf("font: %s %u px, %u glyphs, %zu pages (%zu bytes)\n", name, height, raster.glyphs, raster.pages.size(),
                bytes);
    return true;
}

// Fuzz seeds: small CCM images of one and several ranges and pages.
int WriteSeeds(const std::string& directory)
{
    std::vector<font::CcmGlyph> glyphs;
    // The eight codes form six ranges, as only 0x41-0x42 and 0x82CD-0x82CE are adjacent. The
    // one-byte codes go on page 0 and the two-byte codes on page 1.
    for (uint32_t code : {0x20u, 0x41u, 0x42u, 0x5Au, 0x8140u, 0x82CDu, 0x82CEu, 0x8740u}) {
        font::CcmGlyph g;
        g.code = code;
        g.right = 0.03f;
        g.bottom = 0.03f;
        g.cellWidth = 14;
        g.advance = 15;
        g.page = uint16_t(code > 0xFF ? 1 : 0);
        glyphs.push_back(g);
    }
    // glyphs[1] is code 0x41 on page 0, so it fits a file that declares one page. The second file
    // is not attempted if the first fails.
    const bool ok = WriteFile(directory + "/ccm_several_ranges", font::WriteCcm(16, 512, 2, glyphs)) &&
                    WriteFile(directory + "/ccm_one_glyph", font::WriteCcm(10, 512, 1, {glyphs[1]}));
    std::printf("font: seeds in %s\n", directory.c_str());
    return ok ? 0 : 1;
}

}  // namespace

// font <ipag.ttf> <out-dir> [text files...]: writes AllCCM_Master.bnd
// (MainFont.ccm, TitleFont.ccm), MainFont.bnd and TitleFont.bnd (the page
// binders), covering ASCII, the JIS symbol and kana rows and every character
// of the text files.
int main(int argc, char** argv)
{
    // Tested before the general form, because a call with "seeds" and a directory would also pass
    // as a font and an output directory.
    if (argc == 3 && std::string(argv[1]) == "seeds")
        return WriteSeeds(argv[2]);
    if (argc < 3) {
        std::fprintf(stderr, "usage: font <font.ttf> <out-dir> [text.txt...]\n       font seeds <out-dir>\n");
        return 2;
    }
    std::vector<uint32_t> codes = font::BaseCodes();
    for (int i = 3; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        // A file that could not be opened has its fail bit set without the end-of-file bit.
        // Reading through the buffer iterators leaves the stream state alone, so an empty file
        // passes.
        if (!in.good() && !in.eof()) {
            std::fprintf(stderr, "font: cannot read '%s'\n", argv[i]);
            return 1;
        }
        // Appends to the base codes; characters shared between files repeat in the list until
        // RasterizeFont sorts them out.
        if (!font::SjisCodesOfText(text, &codes, &error)) {
            std::fprintf(stderr, "font: %s: %s\n", argv[i], error.c_str());
            return 1;
        }
    }
    const std::string dir = argv[2];
    CBinderWriter master;
    // The ids 0 and 1 are the entries' places in the master pack. If the first font fails, the
    // second is not tried and no master is written.
    if (!AddFont(argv[1], "MainFont", 16, codes, master, dir + "/MainFont.bnd", 0) ||
        !AddFont(argv[1], "TitleFont", 22, codes, master, dir + "/TitleFont.bnd", 1))
        return 1;
    if (!WriteFile(dir + "/AllCCM_Master.bnd", master.Build())) {
        std::fprintf(stderr, "font: cannot write the master pack\n");
        return 1;
    }
    return 0;
}
