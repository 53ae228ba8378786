/*
 * Builds the starting inputs for the fuzz targets and writes them to disk. Seed functions return
 * named byte vectors, made from source files given as arguments, from small hand-written cases or
 * from both, and WriteSeeds stores such a list in a directory. Where an input carries parameters
 * besides its payload, they are put in front as leading bytes. Sources that fail to build or parse
 * are left out silently, so a bad file costs one seed and not the whole set.
 */
#include "fuzzseeds/FuzzSeeds.h"

#include "binder/BinderWriter.h"
#include "discarchive/DiscArchive.h"
#include "loadcheck/LoadCheck.h"
#include "platform/display/GeCommands.h"
#include "fmg/FmgWriter.h"
#include "param/ParamWriter.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace fuzzseeds {

bool WriteSeeds(const std::filesystem::path& dir, const std::vector<NamedSeed>& seeds)
{
    // The result of creating the directory is not looked at; if it is missing, opening the first
    // file fails and returns false.
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    for (const NamedSeed& seed : seeds) {
        std::ofstream out(dir / seed.name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(seed.bytes.data()), static_cast<std::streamsize>(seed.bytes.size()));
        // Stops at the first file that fails; those already written stay in the directory.
        if (!out)
            return false;
    }
    return true;
}

std::vector<NamedSeed> PackSeeds(const Args&)
{
    std::vector<NamedSeed> seeds;
    {
        CBinderWriter writer;
        // The names mix slash and backslash, upper and lower case, and the same file name in two
        // folders. Ids skip 3, one entry has no name and one has no data.
        writer.AddText(0, "data\\param\\foo.PARAM", "first foo");
        writer.AddText(1, "other/param/Foo.param", "second foo");
        writer.AddText(2, "data/Bar.param", "bar");
        writer.AddText(4, nullptr, "no name");
        writer.AddEntryWithoutData(5, "empty");
        seeds.push_back({"named.bnd", writer.Build()});
    }
    {
        CBinderWriter writer;
        // The ids are out of order and include both ends of the 16-bit range. Each text is its own
        // id, so a lookup that lands on the wrong entry shows in the data.
        for (uint16_t id : {900, 3, 77, 12, 500, 1, 65535, 0})
            writer.AddText(id, nullptr, std::to_string(id));
        seeds.push_back({"unnamed.bnd", writer.Build()});
    }
    {
        CBinderWriter inner;
        inner.AddText(0, "inner.param", "nested");
        inner.AddText(1, "inner2.param", "nested two");
        CBinderWriter writer;
        // The inner binder is stored as one entry of the outer one, with a plain entry behind it.
        writer.AddBinder(6, "data\\sub.bnd", inner);
        writer.AddText(7, "plain.param", "after");
        seeds.push_back({"nested.bnd", writer.Build()});
    }
    {
        CBinderWriter writer;
        // Names are switched on although there are no entries to name.
        writer.SetNames(true);
        seeds.push_back({"empty.bnd", writer.Build()});
    }
    return seeds;
}

namespace {

// The file name without a ".txt" (the readable sources' suffix).
std::string Stem(const std::string& path)
{
    std::string name = std::filesystem::path(path).filename().string();
    // The length test keeps a file called just ".txt" from ending up with an empty name.
    // "item.param.txt" becomes "item.param", so the inner suffix survives.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0)
        name.resize(name.size() - 4);
    return name;
}

// The copy goes by the string's length, so zero bytes inside it are kept.
std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

std::vector<NamedSeed> ParamSeeds(const Args& args)
{
    std::vector<NamedSeed> seeds;
    for (const std::string& source : args) {
        std::vector<uint8_t> image;
        std::string error;
        if (BuildParamFromFile(source, &image, &error))
            seeds.push_back({Stem(source), std::move(image)});
    }
    seeds.push_back({"no_rows.param", CParamWriter().Build()});
    {
        CParamWriter writer;
        // Two rows share id 7 but differ in size (8 and 4 bytes), the third has the largest 32-bit
        // id, and the last has id 1 and no bytes, so the ids are not in ascending order either.
        writer.AddRow(7, CParamRowBuilder(8).U32(0, 1).F32(4, 2.5f).Bytes());
        writer.AddRow(7, CParamRowBuilder(4).U32(0, 2).Bytes());
        writer.AddRow(0xFFFFFFFFu, CParamRowBuilder(2).U16(0, 3).Bytes());
        writer.AddRow(1, {});
        seeds.push_back({"equal_ids.param", writer.Build()});
    }
    {
        CParamWriter writer;
        writer.AddRow(1, CParamRowBuilder(4).U32(0, 1).Bytes());
        // The row without data comes last, with no further row's data behind it.
        writer.AddRow(2, {});
        seeds.push_back({"empty_last_row.param", writer.Build()});
    }
    return seeds;
}

namespace {

// Shared by FmgSeeds and ZipFmgSeeds. The compress flag picks the suffix and whether images are
// packed, so both get the same cases: "Dialog.txt" gives "Dialog.fmg" or "Dialog.zipfmg".
std::vector<NamedSeed> MessageSeeds(const Args& args, bool compress)
{
    const char* suffix = compress ? ".zipfmg" : ".fmg";
    std::vector<NamedSeed> seeds;
    for (const std::string& source : args) {
        std::vector<uint8_t> image;
        std::string error;
        if (fmg::BuildFromSourceFile(source, compress, &image, &error))
            seeds.push_back({Stem(source) + suffix, std::move(image)});
    }
    std::vector<uint8_t> image;
    std::string error;
    // The group at 100 has three texts and so covers ids 100 to 102, which overlaps the group at
    // 101. The list also has an empty text, a negative id, unsorted groups and a two-byte
    // Shift-JIS character.
    const std::vector<fmg::Group> groups = {
        {100, {"a", "bb", ""}}, {0, {"zero"}}, {101, {"overlap"}}, {-5, {"negative", "\x82\xa0"}}};
    if (fmg::WriteGroups(groups, &image, &error)) {
        // out starts as the plain image and is replaced only when compressing; if compression
        // fails, the seed is dropped.
        std::vector<uint8_t> out = image;
        if (!compress || fmg::Compress(image, &out))
            seeds.push_back({std::string("groups") + suffix, std::move(out)});
    }
    if (fmg::WriteGroups({}, &image, &error)) {
        std::vector<uint8_t> out = image;
        if (!compress || fmg::Compress(image, &out))
            seeds.push_back({std::string("empty") + suffix, std::move(out)});
    }
    // Text that is no message file at all, added only to the uncompressed set.
    if (!compress)
        seeds.push_back({"text.fmg", Bytes("not a message file")});
    return seeds;
}

}  // namespace

std::vector<NamedSeed> FmgSeeds(const Args& args) { return MessageSeeds(args, false); }

// The first byte tells the kinds of input apart: 0 for Shift-JIS text, 1 for UTF-16, 2 for the
// patch bytes and 3 for the sizes.
std::vector<NamedSeed> TextSeeds(const Args& args)
{
    std::vector<NamedSeed> seeds;
    for (const std::string& source : args) {
        std::vector<fmg::Message> messages;
        std::string error;
        if (!fmg::ParseSource(ReadText(source), &messages, &error))
            continue;
        std::string sjis;
        for (const fmg::Message& message : messages) {
            sjis += message.text + "\n";
            // Checked after a whole message has been added, so the text may run past 512 bytes but
            // a message is never cut in the middle.
            if (sjis.size() > 512)
                break;
        }
        seeds.push_back({"sjis_" + Stem(source), Bytes(std::string(1, '\0') + sjis)});
    }
    // The explicit length is needed because the literal begins with a zero byte, where a plain
    // string conversion would stop. The count of 15 takes in the closing zero too, so the final
    // lead byte 0x81 is followed by 0.
    seeds.push_back({"sjis_edges", Bytes(std::string("\0\x81\x40\x82\xa0\xea\xa4\xfc\xfc\x80\xa0\xfd\xff\x81", 15))});
    // UTF-16 little-endian: kana, ASCII, a surrogate pair, a lone surrogate.
    seeds.push_back(
        {"utf16", {1, 0x42, 0x30, 0x44, 0x30, 'a', 0, 0x00, 0x30, 0x3d, 0xd8, 0x00, 0xde, 0x00, 0xdc, 0xe9, 0}});
    seeds.push_back({"patch", {2, 0x21, 0x21, 0x42, 0x30, 0x43, 0x00, 0x00, 0x00, 0xa1, 0x21, 0xff, 0xff}});
    seeds.push_back({"sizes", {3, 1, 2, 3, 4, 5, 6, 7}});
    return seeds;
}

std::vector<NamedSeed> PathSeeds(const Args&)
{
    std::vector<NamedSeed> seeds;
    // Covers dot segments that climb above the root, doubled and mixed separators, device prefixes
    // and trailing dots. In the last path 0x83 0x5C is one Shift-JIS character whose second byte
    // equals a backslash.
    const char* paths[] = {"game:/msg/Dialog.fmg",
                           "Param/ResidentParam.bnd",
                           "game:/a/b/../c/./d.txt",
                           "host0:/x\\y\\..\\z.bin",
                           "ms0:/PSP/SAVEDATA/../../..",
                           "/..",
                           "PSP_GAME/USRDIR/LUMITARA.BHD",
                           "disc0:/PSP_GAME/USRDIR//./font/",
                           "name.with.dots.",
                           "\x83\\\x83\\file"};
    // Goes in front of each path as its first byte and grows by 13 a time, so the ten paths get 0,
    // 13, 26 and so on up to 117.
    uint8_t capacity = 0;
    int index = 0;
    for (const char* path : paths) {
        std::string bytes(1, static_cast<char>(capacity));
        bytes += path;
        seeds.push_back({"path" + std::to_string(index++), Bytes(bytes)});
        capacity = static_cast<uint8_t>(capacity + 13);
    }
    return seeds;
}

std::vector<NamedSeed> HostScriptSeeds(const Args& args)
{
    std::vector<NamedSeed> seeds;
    for (const std::string& file : args)
        seeds.push_back({Stem(file), Bytes(ReadText(file))});
    // The script also has a full comment line, tabs as separators and a comment at the end of a
    // line; its leading numbers rise from 0 to 12.
    seeds.push_back({"every_verb", Bytes("# every verb once\n"
                                         "0 msinsert\n"
                                         "1 press start cross up\n"
                                         "2 release start\n"
                                         "3 stick 0 255\n"
                                         "4 nosample 3\n"
                                         "5 suspend\n"
                                         "6 standby\n"
                                         "7 resume\n"
                                         "8 msremove\n"
                                         "9 eject 100\n"
                                         "10 insert\n"
                                         "11 screenshot shot.png\n"
                                         "12\tpress\tl r  # tabs\n")});
    return seeds;
}

std::vector<NamedSeed> HostOptionsSeeds(const Args&)
{
    // Here | stands for the break between two arguments. The lines use both "--name value" and
    // "--name=value" forms, and the last has 18446744073709551615, the largest unsigned 64-bit
    // number, next to a negative one.
    const char* lines[] = {
        "--headless|--frames|300|--disc=/d|--memstick|/ms|--script|s.txt|--virtual-clock=5000",
        "--parent-keys|k.bin|--install-key|00112233445566778899aabbccddeeff|--screenshot-at|12:a.png",
        "--screenshot-at=30:b.png|--dump-file|game:/font/jis2ucs.bin:/tmp/out",
        "/my/disc|--virtual-clock|--help",
        "--frames=18446744073709551615|--virtual-clock=-1|a|b",
    };
    std::vector<NamedSeed> seeds;
    int index = 0;
    for (const char* line : lines) {
        std::string bytes = line;
        // Turns the breaks into zero bytes, so "--frames|300" becomes two zero-separated strings.
        // No zero is added after the last argument.
        for (char& c : bytes)
            if (c == '|')
                c = '\0';
        seeds.push_back({"options" + std::to_string(index++), Bytes(bytes)});
    }
    return seeds;
}

std::vector<NamedSeed> ZipFmgSeeds(const Args& args) { return MessageSeeds(args, true); }

namespace {

// Low byte first and always four bytes, so 3000 (0xBB8) is written as B8 0B 00 00.
void PutLength(std::vector<uint8_t>& out, size_t length)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(length >> (8 * i)));
}

// Filler from a linear congruential generator that wraps at 32 bits. The same size and seed give
// the same bytes on every run, which keeps the seed files stable. Bits 16 to 23 of the state are
// used; seed 1 begins with 0xC6.
std::vector<uint8_t> Pattern(size_t size, uint32_t seed)
{
    std::vector<uint8_t> bytes(size);
    uint32_t state = seed;
    for (uint8_t& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(state >> 16);
    }
    return bytes;
}

void PutWord(std::vector<uint8_t>& out, uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(word >> (8 * i)));
}

}  // namespace

std::vector<NamedSeed> ResidentSeeds(const Args& args)
{
    CBinderWriter writer;
    uint16_t id = 0;
    for (const std::string& source : args) {
        std::vector<uint8_t> image;
        std::string error;
        // id advances only for a source that builds, so the entry ids stay consecutive when one is
        // skipped. With no usable source the result is still one binder, without entries.
        if (BuildParamFromFile(source, &image, &error))
            writer.AddEntry(id++, ("Param/" + Stem(source)).c_str(), image);
    }
    return {{"ResidentParam.bnd", writer.Build()}};
}

std::vector<NamedSeed> ArchiveSeeds(const Args&)
{
    std::vector<NamedSeed> seeds;
    // Joins the three parts of an archive into one input: header length, header, names length,
    // names, then the data. The data needs no length, as it runs to the end. An archive that does
    // not build adds no seed.
    auto add = [&](const std::string& name, std::vector<discarchive::ArchiveFile> files) {
        discarchive::Archive archive;
        std::string error;
        if (!discarchive::Build(std::move(files), {}, &archive, &error))
            return;
        std::vector<uint8_t> bytes;
        PutLength(bytes, archive.header.size());
        bytes.insert(bytes.end(), archive.header.begin(), archive.header.end());
        PutLength(bytes, archive.names.size());
        bytes.insert(bytes.end(), archive.names.begin(), archive.names.end());
        bytes.insert(bytes.end(), archive.data.begin(), archive.data.end());
        seeds.push_back({name, std::move(bytes)});
    };
    // The sizes fall on and off multiples of 2048: 4096 and 6144 are exact, 3000 and 100 are not,
    // and the last file ends 5 bytes past the third block. The one file with the flag set is 20000
    // equal bytes.
    add("four_files", {{"Param/plain.bin", 10, {Pattern(3000, 7)}, false},
                       {"model/three.bnd", 20, {Pattern(4096, 1), Pattern(6144, 2), Pattern(100, 3)}, false},
                       {"font/packed.bin", 30, {std::vector<uint8_t>(20000, 'c')}, true},
                       {"a/b/c/Deep.dat", 40, {Pattern(2048 * 3 + 5, 4)}, false}});
    add("sample_names", {{"Param/ResidentParam.bnd", 1, {Pattern(100, 5)}, false},
                         {"msg/Dialog.fmg", 2, {Pattern(50, 6)}, true},
                         {"font/jis2ucs.bin", 3, {Pattern(10, 7)}, false}});
    // A single file with no content.
    add("one_empty", {{"x", 1, {{}}, false}});
    return seeds;
}

// The inputs are lines of text describing a folder tree. They include a file with nothing after
// its equals sign, folder names that differ only in case, and links that point at their own folder
// or its parent.
std::vector<NamedSeed> DiscFolderSeeds(const Args&)
{
    return {
        {"usrdir", Bytes("PSP_GAME/USRDIR/LUMITARA.BHD=header\nPSP_GAME/USRDIR/a.bin=a\nPSP_GAME/PARAM.SFO=\n")},
        {"folders", Bytes("PSP_GAME/USRDIR/Msg/\nPSP_GAME/USRDIR/msg/Dialog.fmg=text\nPSP_GAME/USRDIR/MSG/x=1\n")},
        {"links", Bytes("@PSP_GAME/USRDIR/loop>..\n@PSP_GAME/USRDIR/self>.\nPSP_GAME/USRDIR/f=f\n")},
    };
}

std::vector<NamedSeed> LoadSinkSeeds(const Args&)
{
    std::vector<NamedSeed> seeds;
    const std::vector<uint8_t> plain = Pattern(5000, 11);
    const uint8_t iv[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // Puts eight bytes before the stored data: flags, a 24-bit capacity and a 16-bit read size,
    // both low byte first, then the constants 2 and 5. A capacity of 5000 (0x1388) becomes 88 13
    // 00, and one of 2^24 or more would lose its top bits.
    auto add = [&](const std::string& name, uint8_t flags, uint32_t capacity, uint16_t readSize,
                   const std::vector<uint8_t>& stored) {
        std::vector<uint8_t> bytes = {flags,
                                      static_cast<uint8_t>(capacity),
                                      static_cast<uint8_t>(capacity >> 8),
                                      static_cast<uint8_t>(capacity >> 16),
                                      static_cast<uint8_t>(readSize),
                                      static_cast<uint8_t>(readSize >> 8),
                                      2,
                                      5};
        bytes.insert(bytes.end(), stored.begin(), stored.end());
        seeds.push_back({name, std::move(bytes)});
    };
    // The seeds below set flag bit 0 where the stored data is deflated and bit 1 where it is
    // enciphered. The short and small variants give a capacity below the 5000 plain bytes.
    const std::vector<uint8_t> deflated = loadcheck::Deflate(plain);
    add("plain", 0x0C, 5000, 2048, plain);
    add("plain_short", 0x04, 1000, 700, plain);
    add("inflate", 0x0D, 5000, 2048, deflated);
    add("inflate_small", 0x01, 100, 64, deflated);
    // 5008 is 5000 rounded up to a multiple of 16.
    add("decipher", 0x0E, 5008, 2048, loadcheck::Encipher(kLoadSinkKey, iv, plain));
    // The data is deflated first and enciphered second, so a reader has to undo the steps in the
    // opposite order.
    add("inflate_decipher", 0x0F, 5000, 1024, loadcheck::Encipher(kLoadSinkKey, iv, deflated));
    return seeds;
}

// The first byte differs by kind of input: 1 for base and patches, 2 for copy, 0 for stored_short.
// The base seed is that leading byte with nothing after it.
std::vector<NamedSeed> SaveImageSeeds(const Args&)
{
    return {
        {"base", {1}},
        {"patches", {1, 0, 0, 0, 0x55, 4, 0, 0, 0xFF, 0x80, 0x25, 0, 0x7F}},
        {"copy", {2, 0xA0, 0x25, 0, 'N', 'a', 'm', 'e', 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"stored_short", {0, 1, 2, 3, 4}},
    };
}

// Builds short display lists, one 32-bit command word after another with the low byte first. State
// words come before the primitive they are meant to affect, so their order matters. The seeds hold
// only commands, with no vertex data behind them.
std::vector<NamedSeed> GeSeeds(const Args&)
{
    using namespace plat;
    // The through flag marks vertices already in screen coordinates; textured is the same layout
    // plus texture coordinates.
    const uint32_t through = kGeVertexThrough | (2u << kGeVertexPosShift) | (7u << kGeVertexColourShift);
    const uint32_t textured = through | (2u << kGeVertexTexShift);
    std::vector<NamedSeed> seeds;
    {
        std::vector<uint8_t> bytes;
        // A primitive word has the shape from bit 16 up and the vertex count below it: 3 for a
        // triangle, 2 for a sprite, 4 for a strip of two triangles.
        for (uint32_t word : {GeWord(kGeVertexType, through), GeWord(kGePrim, (kGePrimTriangles << 16) | 3),
                              GeWord(kGeVertexType, through), GeWord(kGePrim, (kGePrimSprites << 16) | 2),
                              GeWord(kGePrim, (kGePrimTriangleStrip << 16) | 4)})
            PutWord(bytes, word);
        seeds.push_back({"through", std::move(bytes)});
    }
    {
        std::vector<uint8_t> bytes;
        // The palette is set up and loaded before the indexed sprite is drawn; then the format and
        // mode change, so the second primitive runs on direct 8888 texels.
        for (uint32_t word :
             {GeWord(kGeTextureEnable, 1), GeWord(kGeTexFormat, kGePixelIndex4), GeWord(kGeClutFormat, 3 | (0xFF << 8)),
              GeWord(kGeClutLoad, 2), GeWord(kGeTexMode, 1), GeWord(kGeVertexType, textured),
              GeWord(kGePrim, (kGePrimSprites << 16) | 2), GeWord(kGeTexFormat, kGePixel8888), GeWord(kGeTexMode, 0),
              GeWord(kGePrim, (kGePrimTriangles << 16) | 3)})
            PutWord(bytes, word);
        seeds.push_back({"textured", std::move(bytes)});
    }
    {
        std::vector<uint8_t> bytes;
        // The sprite is drawn while clear mode is on. Clear mode is switched off again before the
        // closing signal.
        for (uint32_t word :
             {GeWord(kGeBlendEnable, 1), GeWord(kGeBlendMode, 2 | (3 << 4)), GeWord(kGeDepthTestEnable, 1),
              GeWord(kGeDepthFunc, kGeGreaterEqual), GeWord(kGeAlphaTestEnable, 1),
              GeWord(kGeAlphaFunc, kGeGreater | (0x10 << 8)), GeWord(kGeClearMode, 1 | (5 << 8)),
              GeWord(kGeVertexType, through), GeWord(kGePrim, (kGePrimSprites << 16) | 2), GeWord(kGeClearMode, 0),
              GeWord(kGeSignal, 7)})
            PutWord(bytes, word);
        seeds.push_back({"states", std::move(bytes)});
    }
    {
        std::vector<uint8_t> bytes;
        // 0x3F8000 is the upper 24 bits of 1.0f (0x3F800000), the form in which these commands
        // take a float. The vertex type leaves out the through flag, so this triangle needs the
        // matrices.
        for (uint32_t word : {GeWord(kGeWorldSelect, 0), GeWord(kGeWorldData, 0x3F8000), GeWord(kGeProjSelect, 0),
                              GeWord(kGeProjData, 0x3F8000), GeWord(kGeLightingEnable, 1), GeWord(kGeLightSelect, 0),
                              GeWord(kGeLightData, 0x3F8000),
                              GeWord(kGeVertexType, (3u << kGeVertexPosShift) | (3u << kGeVertexNormalShift)),
                              GeWord(kGePrim, (kGePrimTriangles << 16) | 3)})
            PutWord(bytes, word);
        seeds.push_back({"transformed", std::move(bytes)});
    }
    return seeds;
}

}  // namespace fuzzseeds

namespace fuzzseeds {

std::vector<NamedSeed> MessageTagSeeds(const Args&)
{
    // Copies the characters as raw bytes, since the Shift-JIS texts are not valid UTF-8.
    auto seed = [](const char* name, const std::string& text) {
        return NamedSeed{name, Seed(text.begin(), text.end())};
    };
    const std::string day = "{\x93\xfa\x90\x94}";
    // The pair 0x8C 0x40 is one Shift-JIS character whose second byte equals '@', so a bytewise
    // search finds one before the real "@3".
    const std::string mine = "{\x8d\xcc\x8c\x40\x8f\xea\x88\xda\x93\xae\x90\xe6\x96\xbc@3}";
    const std::string reward = "{\x91\xba\x83\x4e\x83\x47\x95\xf1\x8f\x56}";
    const std::string item = "{\x83\x41\x83\x43\x83\x65\x83\x80\x96\xbc@10}";
    // In the plain text, the characters 0x8E7B and 0x817D end in the byte values of '{' and '}'
    // without being tags. The open seed stops inside a tag, and the numbers seed has a blank
    // before a minus sign, a missing number and one too large for 64 bits.
    return {
        seed("plain", "\x8e\x7b\x81\x7d plain text"),
        seed("day", "Day " + day + "!"),
        seed("tags", "a" + mine + "b" + reward + item + "{unknown}c"),
        seed("open", "before{" + std::string("\x93\xfa")),
        seed("numbers", "{x@ -12}{x@}{x@99999999999999999999}"),
    };
}

}  // namespace fuzzseeds
