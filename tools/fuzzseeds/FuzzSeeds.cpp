#include "fuzzseeds/FuzzSeeds.h"

#include "binder/BinderWriter.h"
#include "fmg/FmgWriter.h"
#include "param/ParamWriter.h"

#include <fstream>
#include <system_error>

namespace fuzzseeds {

bool WriteSeeds(const std::filesystem::path& dir, const std::vector<NamedSeed>& seeds)
{
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    for (const NamedSeed& seed : seeds) {
        std::ofstream out(dir / seed.name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(seed.bytes.data()), static_cast<std::streamsize>(seed.bytes.size()));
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
        writer.AddText(0, "data\\param\\foo.PARAM", "first foo");
        writer.AddText(1, "other/param/Foo.param", "second foo");
        writer.AddText(2, "data/Bar.param", "bar");
        writer.AddText(4, nullptr, "no name");
        writer.AddEntryWithoutData(5, "empty");
        seeds.push_back({"named.bnd", writer.Build()});
    }
    {
        CBinderWriter writer;
        for (uint16_t id : {900, 3, 77, 12, 500, 1, 65535, 0})
            writer.AddText(id, nullptr, std::to_string(id));
        seeds.push_back({"unnamed.bnd", writer.Build()});
    }
    {
        CBinderWriter inner;
        inner.AddText(0, "inner.param", "nested");
        inner.AddText(1, "inner2.param", "nested two");
        CBinderWriter writer;
        writer.AddBinder(6, "data\\sub.bnd", inner);
        writer.AddText(7, "plain.param", "after");
        seeds.push_back({"nested.bnd", writer.Build()});
    }
    {
        CBinderWriter writer;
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
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0)
        name.resize(name.size() - 4);
    return name;
}

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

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
        writer.AddRow(7, CParamRowBuilder(8).U32(0, 1).F32(4, 2.5f).Bytes());
        writer.AddRow(7, CParamRowBuilder(4).U32(0, 2).Bytes());
        writer.AddRow(0xFFFFFFFFu, CParamRowBuilder(2).U16(0, 3).Bytes());
        writer.AddRow(1, {});
        seeds.push_back({"equal_ids.param", writer.Build()});
    }
    {
        CParamWriter writer;
        writer.AddRow(1, CParamRowBuilder(4).U32(0, 1).Bytes());
        writer.AddRow(2, {});
        seeds.push_back({"empty_last_row.param", writer.Build()});
    }
    return seeds;
}

namespace {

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
    const std::vector<fmg::Group> groups = {
        {100, {"a", "bb", ""}}, {0, {"zero"}}, {101, {"overlap"}}, {-5, {"negative", "\x82\xa0"}}};
    if (fmg::WriteGroups(groups, &image, &error)) {
        std::vector<uint8_t> out = image;
        if (!compress || fmg::Compress(image, &out))
            seeds.push_back({std::string("groups") + suffix, std::move(out)});
    }
    if (fmg::WriteGroups({}, &image, &error)) {
        std::vector<uint8_t> out = image;
        if (!compress || fmg::Compress(image, &out))
            seeds.push_back({std::string("empty") + suffix, std::move(out)});
    }
    if (!compress)
        seeds.push_back({"text.fmg", Bytes("not a message file")});
    return seeds;
}

}  // namespace

std::vector<NamedSeed> FmgSeeds(const Args& args) { return MessageSeeds(args, false); }

std::vector<NamedSeed> ZipFmgSeeds(const Args& args) { return MessageSeeds(args, true); }

}  // namespace fuzzseeds
