/*
 * Checks how CStmDataResource loads a binary image of states and the records nested below them,
 * and how it refuses a damaged one. Build turns a short text source into image bytes with the stm
 * parser and writer; the tests load those bytes, read them back through the accessors, or alter
 * them first. The heaps of CacheTestHeaps serve the case where the resource keeps a copy of its
 * own.
 */
#include "cache/CacheTestHeaps.h"

#include "foundation/memory/HeapManager.h"
#include "foundation/util/LittleEndian.h"
#include "resource/KeyedDataResource.h"
#include "stm/StmWriter.h"

#include <vector>

namespace {

// Failures are reported with EXPECT, as the function returns a value, so a caller may receive an
// empty vector after a failed write.
std::vector<uint8_t> Build(const char* source)
{
    stm::Image image;
    std::string error;
    EXPECT_TRUE(stm::Parse(source, &image, &error)) << error;
    std::vector<uint8_t> bytes = stm::Write(image, &error);
    EXPECT_FALSE(bytes.empty()) << error;
    return bytes;
}

// Nesting follows line order: "a" and "b" lines join the state above them, a "c" line the last
// "a", a "d" line the last "b". State 0 thus has two A records, the first with two C records, and
// one B record with one D record. The numbers are offsets from the start of the image.
constexpr const char* kSource = "pad 8\n"
                                "state 0   # resolves to the image start\n"
                                "a 4 8\n"
                                "c 12 16\n"
                                "c 20 24\n"
                                "a 28 32\n"
                                "b 36\n"
                                "d 40 44\n"
                                "state 48\n";

using StmDataResourceTest = CacheTestHeaps;

TEST_F(StmDataResourceTest, RoundTripsTheWritersImageThroughEveryRecord)
{
    std::vector<uint8_t> bytes = Build(kSource);
    std::vector<uint8_t> original = bytes;
    CStmDataResource stm;
    ASSERT_TRUE(stm.Load(bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr, false));
    // Prepared in place without writing: the same memory can be prepared again.
    EXPECT_EQ(bytes, original);
    const uint8_t* start = bytes.data();
    ASSERT_EQ(stm.GetStateCount(), 2);
    EXPECT_EQ(stm.GetACount(0), 2);
    EXPECT_EQ(stm.GetBCount(0), 1);
    // Resolve takes a record and the byte position of an offset field inside it. For the line "a 4
    // 8", the fields at bytes 8 and 12 hold 4 and 8, so they resolve to start + 4 and start + 8.
    EXPECT_EQ(stm.Resolve(stm.GetState(0), 4), start);
    EXPECT_EQ(stm.Resolve(stm.GetA(0, 0), 8), start + 4);
    EXPECT_EQ(stm.Resolve(stm.GetA(0, 0), 12), start + 8);
    EXPECT_EQ(stm.GetCCount(0, 0), 2);
    EXPECT_EQ(stm.GetCCount(0, 1), 0);
    EXPECT_EQ(stm.Resolve(stm.GetC(0, 0, 1), 8), start + 20);
    EXPECT_EQ(stm.Resolve(stm.GetC(0, 0, 1), 12), start + 24);
    EXPECT_EQ(stm.Resolve(stm.GetA(0, 1), 12), start + 32);
    EXPECT_EQ(stm.Resolve(stm.GetB(0, 0), 4), start + 36);
    EXPECT_EQ(stm.Resolve(stm.GetD(0, 0, 0), 12), start + 44);
    // An index equal to the count is already out of range: the C records here are 0 and 1, so 2
    // gives null. The same holds for the A records and the states.
    EXPECT_EQ(stm.GetC(0, 0, 2), nullptr);
    EXPECT_EQ(stm.GetA(0, 2), nullptr);
    EXPECT_EQ(stm.GetState(2), nullptr);

    // A state with no A and no B records: only its own offsets resolve.
    EXPECT_EQ(stm.GetACount(1), 0);
    EXPECT_EQ(stm.GetBCount(1), 0);
    EXPECT_EQ(stm.Resolve(stm.GetState(1), 4), start + 48);
    EXPECT_EQ(stm.GetA(1, 0), nullptr);
    EXPECT_EQ(stm.GetB(1, 0), nullptr);

    CStmDataResource again;
    EXPECT_TRUE(again.Load(bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr, false));
    // An object loads once. The same bytes that were just accepted are refused because this object
    // already holds an image.
    EXPECT_FALSE(again.Load(bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr, false));
}

TEST_F(StmDataResourceTest, CopyIsOwnedAndFreedWithTheEntry)
{
    std::vector<uint8_t> bytes = Build(kSource);
    CHeap* heap = GetHeap(kHeapGameResource);
    // The inner scope below destroys the resource, after which the heap must be back at this
    // figure.
    uint32_t used = heap->GetUsedSize();
    {
        CStmDataResource stm;
        ASSERT_TRUE(stm.Load(bytes.data(), static_cast<uint32_t>(bytes.size()), heap, true));
        EXPECT_TRUE(stm.OwnsData());
        EXPECT_NE(stm.GetData(), bytes.data());
        EXPECT_GT(heap->GetUsedSize(), used);
    }
    EXPECT_EQ(heap->GetUsedSize(), used);
}

TEST_F(StmDataResourceTest, RefusesImagesWhoseCountsOrOffsetsLeaveTheImage)
{
    const std::vector<uint8_t> good = Build(kSource);
    const uint32_t size = static_cast<uint32_t>(good.size());
    // The positions are read from the good image, not written as constants, so the cases hit the
    // intended fields wherever the writer places its tables.
    const uint32_t table = LoadLe32(good.data() + 20);
    const uint32_t aOffset = LoadLe32(good.data() + table + 8);
    const uint32_t bOffset = LoadLe32(good.data() + table + 12);
    // One change to the good image: the value is stored at position "at", as a single byte if
    // "byte" is set, otherwise as four little-endian bytes.
    struct Case
    {
        const char* name;
        uint32_t at;
        uint32_t value;
        bool byte;
    };
    // The offsets near the end, such as size - 8, start inside the image but leave too little room
    // for the records. The last case uses 0xFFFFFFF0, which is 16 short of 2^32, so a bounds check
    // that added to it in 32 bits could wrap round to a small number.
    const Case cases[] = {
        {"version 2", 8, 2, false},
        {"state table past the end", 20, size - 8, false},
        {"state count past the end", 16, 200, true},
        {"A records past the end", table + 8, size - 40, false},
        {"A count past the end", table + 2, 250, true},
        {"B records past the end", table + 12, size - 8, false},
        {"C block past the end", aOffset + 16, size - 16, false},
        {"C count past the end", aOffset + 6, 255, true},
        {"D block past the end", bOffset + 8, size - 8, false},
        {"state target past the end", table + 4, size + 1, false},
        {"C target past the end", LoadLe32(good.data() + aOffset + 16) + 8, 0xFFFFFFF0u, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = good;
        // Counts are one byte wide. A four-byte store would also overwrite the three bytes after
        // it, and the refusal might then have another cause.
        if (c.byte)
            bytes[c.at] = static_cast<uint8_t>(c.value);
        else
            StoreLe32(bytes.data() + c.at, c.value);
        CStmDataResource stm;
        EXPECT_FALSE(stm.Load(bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr, false));
    }
    // The cut at 23 ends the data one byte before the state table offset at 20 to 23 is complete.
    for (uint32_t cut : {0u, 11u, 23u, size - 9}) {  // the last cuts into the D record
        CStmDataResource stm;
        EXPECT_FALSE(stm.Load(good.data(), cut, nullptr, false)) << cut;
    }
}

// In order: an A record with no state, a C record with no A, a D record with no B, a value that is
// not a number, and an unknown word.
TEST(StmWriterTest, RefusesSourcesItCannotWrite)
{
    const char* sources[] = {"a 0 0\n", "state 0\nc 0 0\n", "state 0\nd 0 0\n", "state x\n", "bogus 1\n"};
    for (const char* source : sources) {
        stm::Image image;
        std::string error;
        EXPECT_FALSE(stm::Parse(source, &image, &error)) << source;
        EXPECT_FALSE(error.empty());
    }
    stm::Image image;
    // Built by hand to get past Parse and reach the check in Write: a lone state makes an image
    // far shorter than 1000 bytes, so its target lies outside.
    image.states.push_back(stm::State{1000, {}, {}});
    std::string error;
    EXPECT_TRUE(stm::Write(image, &error).empty());
}

}  // namespace
