#include "fuzzseeds/FuzzSeeds.h"

#include "binder/BinderWriter.h"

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

std::vector<NamedSeed> PackSeeds()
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

}  // namespace fuzzseeds
