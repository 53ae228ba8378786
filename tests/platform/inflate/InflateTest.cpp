/*
 * Packs generated data with zlib, decodes it through InflateStream with both decoders, and
 * requires ISA-L to match zlib in output, errors and ending. Sample makes the data, Deflate packs
 * it, Feed hands it over in pieces and records an Outcome, and ExpectSame compares two Outcomes.
 * zlib is the reference: its run on the same stream and pieces supplies the expected values. The
 * comparing tests share a fixture that skips them when ISA-L is not built in; the two plain tests
 * at the end run either way.
 */
#include "platform/inflate/Inflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace plat;

namespace {

using Bytes = std::vector<uint8_t>;

// Both callbacks ignore their first argument, since malloc and free need no context. The lambdas
// capture nothing, so a copy of the allocator outlives this function.
InflateAllocator MallocAllocator()
{
    InflateAllocator a;
    a.allocate = [](void*, uint32_t bytes) { return std::malloc(bytes); };
    a.release = [](void*, void* block) { std::free(block); };
    return a;
}

// Text-like data with long repeats, and noise that does not compress.
Bytes Sample(size_t size, bool noise)
{
    Bytes out(size);
    uint32_t state = 7;
    const char* words[] = {"village ", "cat ", "lantern ", "harvest ", "festival ", "river ", "\n"};
    size_t i = 0;
    while (i < size) {
        // Unsigned arithmetic wraps at 2^32, so the bytes are the same on every run. From 7 the
        // first state is 3429651764; shifted right by 16 that is 52332, which gives the noise byte
        // 108 (its low eight bits) or word 52332 % 7 = 0, "village ". The low bits of such a
        // generator repeat after short periods, so the shift drops them.
        state = state * 1103515245u + 12345u;
        if (noise) {
            out[i++] = uint8_t(state >> 16);
            continue;
        }
        // The size check cuts the last word short: a size of 3 gives "vil" and no write past the
        // end.
        for (const char* w = words[(state >> 16) % 7]; *w != 0 && i < size; ++w)
            out[i++] = uint8_t(*w);
    }
    return out;
}

// Packs the data as one zlib stream: two header bytes, deflate blocks, then a four-byte Adler-32
// check word of the data. The cases that damage or cut a stream rely on this layout.
Bytes Deflate(const Bytes& data, int level, int windowBits = 15, int strategy = Z_DEFAULT_STRATEGY)
{
    z_stream s{};
    EXPECT_EQ(deflateInit2(&s, level, Z_DEFLATED, windowBits, 8, strategy), Z_OK);
    // deflateBound must come after the init, because the bound depends on the level and window set
    // there. One Z_FINISH call ends the stream only if everything fits, so the buffer has room for
    // the worst case and is cut to total_out afterwards.
    Bytes out(deflateBound(&s, uLong(data.size())) + 16);
    s.next_in = const_cast<Bytef*>(data.data());
    s.avail_in = uInt(data.size());
    s.next_out = out.data();
    s.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// What a decoder made of a stream fed in pieces: each call's error (0 when
// it gave bytes), the bytes in all, whether it ended, and the output. Where
// exactly between two pieces a byte comes out is the decoder's own.
struct Outcome
{
    std::vector<int32_t> results;
    int64_t produced = 0;
    bool ended = false;
    Bytes output;
};

Outcome Feed(InflateDecoder decoder, const Bytes& stream, const std::vector<size_t>& pieces, size_t capacity)
{
    Outcome o;
    // The decoder is told of capacity bytes only. The extra 0xEE byte shows a write past the end,
    // and keeps data() non-null when the capacity is 0.
    o.output.assign(capacity + 1, 0xEE);
    InflateStream inflater;
    EXPECT_TRUE(inflater.Init(o.output.data(), uint32_t(capacity), MallocAllocator(), decoder));
    size_t at = 0;
    // The last entry of pieces repeats until the stream is used up, and no entries means one
    // piece. With {0x10000, 0x20000} a stream of 250000 bytes goes in as 65536, 131072 and 53392.
    // Feeding goes on after the stream has ended, so later calls are recorded too.
    for (size_t i = 0; at < stream.size(); ++i) {
        size_t piece =
            std::min(pieces.empty() ? stream.size() : pieces[std::min(i, pieces.size() - 1)], stream.size() - at);
        int32_t result = inflater.Inflate(stream.data() + at, uint32_t(piece));
        o.results.push_back(std::min(result, 0));
        o.produced += std::max(result, 0);
        at += piece;
        if (result < 0)
            break;
    }
    o.ended = inflater.HasEnded();
    return o;
}

// The loader's reads: half a staging buffer first, then whole ones.
const std::vector<size_t> kLoaderPieces = {0x10000, 0x20000};

struct StreamCase
{
    const char* name;
    Bytes stream;
    // Also the output capacity the decoders get, so a damaged stream fails for its damage and not
    // for lack of room.
    size_t size;  // of the data inside
    bool valid;
};

std::vector<StreamCase> Cases()
{
    std::vector<StreamCase> cases;
    Bytes text = Sample(300000, false), noise = Sample(70000, true);
    // A stored block holds at most 65535 bytes, so 70000 bytes of noise need at least two blocks
    // and 300000 of text at least five.
    cases.push_back({"stored", Deflate(noise, 0), noise.size(), true});
    cases.push_back({"storedText", Deflate(text, 0), text.size(), true});
    cases.push_back({"fixed", Deflate(text, 6, 15, Z_FIXED), text.size(), true});
    cases.push_back({"dynamic", Deflate(text, 9), text.size(), true});
    cases.push_back({"levelOne", Deflate(text, 1), text.size(), true});
    cases.push_back({"noise", Deflate(noise, 9), noise.size(), true});
    // The window size is written in the header's first byte: 9 bits is 512 bytes, 14 is 16384. The
    // loop starts at 9 because zlib's deflate turns 8 into 9.
    for (int bits = 9; bits <= 14; ++bits)
        cases.push_back({"window", Deflate(text, 6, bits), text.size(), true});
    // Even without data there is a header, an empty final block and a check word, so the decoder
    // must report an end after giving no bytes.
    cases.push_back({"empty", Deflate({}, 6), 0, true});
    Bytes trailing = Deflate(text, 6);
    trailing.insert(trailing.end(), {0x78, 0x9C, 1, 2, 3, 4, 5});
    cases.push_back({"trailingBytes", trailing, text.size(), true});

    Bytes good = Deflate(Sample(5000, false), 6);
    auto damaged = [&](const char* name, size_t at, uint8_t value) {
        Bytes b = good;
        b[at] = value;
        cases.push_back({name, b, 5000, false});
    };
    // Level 6 writes the header 0x78 0x9C. Read as a big-endian number it is 30876 = 31 * 996, and
    // a header must divide by 31, so adding 1 to the second byte breaks the check.
    damaged("headerCheck", 1, uint8_t(good[1] + 1));
    damaged("headerMethod", 0, 0x77);  // method 7; 0x77 0x9C fails the check too
    damaged("headerWindow", 0, 0x88);  // window 2^16
    damaged("checkWord", good.size() - 1, uint8_t(good.back() ^ 1));
    // Byte 2 is the first after the header. Its lowest bit marks the final block and the next two
    // hold the type, so or-ing 6 gives type 3 whatever was there.
    damaged("blockType", 2, uint8_t(good[2] | 6));  // reserved block type 3
    Bytes dictionary = good;
    dictionary[1] = 0xBB;  // 0x78BB: FDICT set, check holds
    cases.push_back({"presetDictionary", dictionary, 5000, false});
    // The cuts keep half the header, the header alone, half the stream, all but the check word,
    // and all but its last byte. In the last two the data can come out whole, yet the stream must
    // not count as ended.
    for (size_t keep : {size_t(1), size_t(2), good.size() / 2, good.size() - 4, good.size() - 1})
        cases.push_back({"truncated", Bytes(good.begin(), good.begin() + long(keep)), 5000, false});
    return cases;
}

// Comparing results also compares the number of calls, since Feed stops at the first error. The
// output comparison covers the untouched tail and the guard byte. It uses EXPECT_TRUE so that a
// mismatch does not print whole buffers.
void ExpectSame(const Outcome& zlib, const Outcome& isal, const std::string& what)
{
    EXPECT_EQ(isal.results, zlib.results) << what;
    EXPECT_EQ(isal.produced, zlib.produced) << what;
    EXPECT_EQ(isal.ended, zlib.ended) << what;
    EXPECT_TRUE(isal.output == zlib.output) << what;
}

class InflateDecoders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running.
        if (!InflateHasIsal())
            GTEST_SKIP() << "built without ISA-L: only zlib decodes";
    }
};

TEST_F(InflateDecoders, EveryCaseGivesZlibsBytesAndResults)
{
    for (const StreamCase& c : Cases()) {
        for (const auto& pieces : {std::vector<size_t>{}, kLoaderPieces, std::vector<size_t>{4096}}) {
            std::string what = std::string(c.name) + " in pieces of " +
                               (pieces.empty() ? std::string("all") : std::to_string(pieces.back()));
            Outcome zlib = Feed(InflateDecoder::kZlib, c.stream, pieces, c.size);
            ExpectSame(zlib, Feed(InflateDecoder::kIsal, c.stream, pieces, c.size), what);
            if (c.valid) {
                EXPECT_TRUE(zlib.ended) << what;
                // Checking zlib's guard byte covers both decoders, because ExpectSame has already
                // compared the outputs.
                EXPECT_EQ(zlib.output[c.size], 0xEE) << what;
            } else {
                EXPECT_FALSE(zlib.ended) << what;
            }
        }
    }
}

TEST_F(InflateDecoders, OutputThatCannotHoldTheDataGivesTheBufferError)
{
    Bytes text = Sample(200000, false);
    for (const Bytes& stream : {Deflate(text, 6), Deflate(text, 0)})
        for (size_t capacity : {text.size() - 1, text.size() / 2, size_t(1), text.size()}) {
            for (const auto& pieces : {std::vector<size_t>{}, kLoaderPieces}) {
                Outcome zlib = Feed(InflateDecoder::kZlib, stream, pieces, capacity);
                ExpectSame(zlib, Feed(InflateDecoder::kIsal, stream, pieces, capacity),
                           "capacity " + std::to_string(capacity));
                // The full size is the counter-check among the capacities: only there may the
                // stream end.
                EXPECT_EQ(zlib.ended, capacity == text.size());
            }
        }
}

TEST_F(InflateDecoders, StreamSplitAtEveryByteDecodesTheSame)
{
    // Two pieces split at every offset, and one byte at a time: the header,
    // block headers and check word arrive in every possible cut.
    Bytes data = Sample(3000, false);
    for (const Bytes& stream : {Deflate(data, 9), Deflate(data, 0), Deflate(data, 6, 15, Z_FIXED)}) {
        Outcome whole = Feed(InflateDecoder::kZlib, stream, {}, data.size());
        ASSERT_TRUE(whole.ended);
        for (size_t split = 1; split < stream.size(); ++split) {
            Outcome zlib = Feed(InflateDecoder::kZlib, stream, {split, stream.size()}, data.size());
            ExpectSame(zlib, Feed(InflateDecoder::kIsal, stream, {split, stream.size()}, data.size()),
                       "split at " + std::to_string(split));
            EXPECT_TRUE(zlib.ended);
        }
        ExpectSame(Feed(InflateDecoder::kZlib, stream, {1}, data.size()),
                   Feed(InflateDecoder::kIsal, stream, {1}, data.size()), "one byte at a time");
    }
}

TEST_F(InflateDecoders, DamagedStreamsFailWhereZlibFails)
{
    // Streams with a few bits flipped, whole, in the loader's pieces and in
    // odd ones. Both decoders refuse them, or both decode the same bytes.
    // Which refusal comes first can differ when the damage also makes the
    // data outrun the output (ISA-L decodes ahead of what it writes), and
    // ISA-L alone accepts some damaged code-length headers that still decode
    // the data (the check word holds).
    Bytes data = Sample(20000, false);
    // A nonzero xorshift state never becomes zero, and the fixed seed makes a failing mutation
    // repeatable. The first draw is 270369, which divides by 3, so the first stream gets one flip.
    // Adding or removing a draw changes all mutations after it.
    uint32_t seed = 1;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return seed;
    };
    int refusedByZlibOnly = 0;
    for (const Bytes& good : {Deflate(data, 1), Deflate(data, 9), Deflate(data, 6, 15, Z_FIXED),
                              Deflate(data, 6, 15, Z_HUFFMAN_ONLY), Deflate(data, 0)}) {
        for (int m = 0; m < 1500; ++m) {
            Bytes stream = good;
            for (uint32_t flips = 1 + next() % 3; flips > 0; --flips)
                stream[next() % stream.size()] ^= uint8_t(1u << (next() % 8));
            std::vector<size_t> pieces = m % 3 == 0   ? std::vector<size_t>{}
                                         : m % 3 == 1 ? kLoaderPieces
                                                      : std::vector<size_t>{1 + next() % 700};
            Outcome zlib = Feed(InflateDecoder::kZlib, stream, pieces, data.size());
            Outcome isal = Feed(InflateDecoder::kIsal, stream, pieces, data.size());
            std::string what = "mutation " + std::to_string(m);
            // The one difference allowed: ISA-L ends where zlib refused, and then its output
            // without the guard byte must be the original data. The opposite, zlib ending alone,
            // fails the comparison below.
            if (!zlib.ended && isal.ended) {
                ++refusedByZlibOnly;
                EXPECT_TRUE(Bytes(isal.output.begin(), isal.output.end() - 1) == data) << what;
                continue;
            }
            // A refusal or a stream that never ends: the load fails either way.
            EXPECT_EQ(isal.ended, zlib.ended) << what;
            if (zlib.ended) {
                EXPECT_TRUE(isal.output == zlib.output) << what;
            }
        }
    }
    // Five streams of 1500 mutations make 7500 tries, of which at most four may end this way.
    EXPECT_LT(refusedByZlibOnly, 5);
}

TEST(Inflate, DecodesTheDataAndIgnoresWhatFollowsTheStream)
{
    Bytes data = Sample(100000, false), stream = Deflate(data, 6);
    stream.push_back(0x55);
    Bytes output(data.size());
    InflateStream inflater;
    ASSERT_TRUE(inflater.Init(output.data(), uint32_t(output.size()), MallocAllocator()));
    EXPECT_EQ(inflater.Inflate(stream.data(), uint32_t(stream.size())), int32_t(data.size()));
    EXPECT_TRUE(inflater.HasEnded());
    EXPECT_EQ(output, data);
    // After the end a further call gives 0 bytes and no error; only End turns calls into errors.
    EXPECT_EQ(inflater.Inflate(stream.data(), 10), 0);
    inflater.End();
    EXPECT_EQ(inflater.Inflate(stream.data(), 10), kInflateStreamError);
}

TEST(Inflate, NoStateMemoryRefusesTheStart)
{
    InflateAllocator none = MallocAllocator();
    // The return type is spelled out because nullptr alone would make the lambda return
    // std::nullptr_t.
    none.allocate = [](void*, uint32_t) -> void* { return nullptr; };
    uint8_t output[16];
    for (InflateDecoder decoder : {InflateDecoder::kZlib, DefaultInflateDecoder()}) {
        InflateStream inflater;
        EXPECT_FALSE(inflater.Init(output, sizeof(output), none, decoder));
    }
}

}  // namespace
