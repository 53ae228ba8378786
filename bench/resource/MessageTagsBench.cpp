// Cost of showing a message: a 200-byte Shift-JIS text with four tags (day
// count, money, emphasis on and off) against the same length without tags,
// and one keyword lookup.
#include "resource/MessageTagSources.h"
#include "resource/MessageTags.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Answers each request at once with a constant, so the benchmark times the expansion and not a
// lookup of game data.
class BenchSources : public CMessageTagSources
{
public:
    bool GetValue(MessageTagValue which, int32_t, int32_t& out) const override
    {
        out = which == MessageTagValue::DayCount ? 123 : 45678;
        return true;
    }
};

const std::string kDay = "{\x93\xfa\x90\x94}";
// A hex escape takes in every hex digit that follows it. The L ends the last one here, but a
// letter from A to F would become part of it.
const std::string kMoney = "{\x8f\x8a\x8e\x9dLP}";
const std::string kEmphasis = "{\x8b\xad\x92\xb2\x8a\x4a\x8e\x6e}";
const std::string kEmphasisEnd = "{\x8b\xad\x92\xb2\x8f\x49\x97\xb9}";

// Double-byte filler ("あ") and ASCII up to 200 bytes.
std::string Padded(std::string text)
{
    // Stopping at 198 keeps a two-byte character from passing 200. An odd length such as 197 grows
    // to 199 and takes one dot.
    while (text.size() < 198)
        text += "\x82\xa0";
    while (text.size() < 200)
        text += '.';
    return text;
}

std::string TaggedText()
{
    std::string filler;
    for (int i = 0; i < 20; ++i)
        filler += "\x82\xa0";
    // Four fillers of 40 bytes and tags of 6, 8, 10 and 10 make 194 bytes, so Padded adds two
    // characters and two dots.
    return Padded(filler + kDay + filler + kMoney + filler + kEmphasis + filler + kEmphasisEnd);
}

void BM_ExpandTagged(benchmark::State& state)
{
    static const BenchSources sources;
    SetMessageTagSources(&sources);
    const std::string text = TaggedText();
    for (auto _ : state) {
        CString512 out;
        benchmark::DoNotOptimize(ExpandMessageTags(out, text.c_str(), -1));
        benchmark::DoNotOptimize(out.Data());
    }
    // The pointer is global, so it is cleared for the benchmarks that follow.
    SetMessageTagSources(nullptr);
}
BENCHMARK(BM_ExpandTagged);

void BM_ExpandUntagged(benchmark::State& state)
{
    const std::string text = Padded("");
    for (auto _ : state) {
        CString512 out;
        benchmark::DoNotOptimize(ExpandMessageTags(out, text.c_str(), -1));
        benchmark::DoNotOptimize(out.Data());
    }
}
BENCHMARK(BM_ExpandUntagged);

void BM_FindKind(benchmark::State& state)
{
    // The lookup takes the keyword without its braces.
    const std::string keywords[] = {kDay.substr(1, kDay.size() - 2), kMoney.substr(1, kMoney.size() - 2),
                                    kEmphasis.substr(1, kEmphasis.size() - 2), "unknown"};
    size_t i = 0;
    for (auto _ : state) {
        // The mask needs exactly four keywords, and the time is the average over them.
        benchmark::DoNotOptimize(FindMessageTagKind(keywords[i & 3].c_str()));
        ++i;
    }
}
BENCHMARK(BM_FindKind);

}  // namespace

BENCHMARK_MAIN();
