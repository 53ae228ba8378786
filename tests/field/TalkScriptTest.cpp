/*
 * Checks the talk script reader on three levels: lookup and parsing of attached images, refusal of
 * damaged ones, and loading plain or packed files. Well-formed images come from the script writer
 * through ScriptOf and ImageOf, while RawImage lays down bytes by hand where the writer would not
 * produce the wanted form. The file tests also watch the heap and the resource cache, since a
 * packed script can be read only between Acquire and the matching Release. One test compiles the
 * sample sources and compares what is read back with what was written.
 */
#include "field/TalkScript.h"

#include "resource/ResourceTestSupport.h"
#include "fmg/FmgWriter.h"
#include "tks/TksWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// Raw images for the orders and damage the writer never makes.
struct RawImage
{
    std::vector<uint8_t> bytes;

    // Writes the 20-byte header: the offset of the first entry is at byte 4, the talk file at byte
    // 12 and the entry count at byte 16. The count is taken as given and not matched with the
    // entries added later, which lets a test make it wrong.
    RawImage(int32_t talkFile, uint32_t count)
    {
        Put32(0);
        Put32(20);
        Put32(0);
        Put32(talkFile);
        Put32(static_cast<int32_t>(count));
    }
    void Put16(int32_t v)
    {
        // Low byte first; higher bits are dropped, which is why Put32 can pass its whole value for
        // the low half.
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    void Put32(int32_t v)
    {
        Put16(v);
        Put16(v >> 16);
    }
    // Starts an entry with its 16 bytes of kind, size, next entry, id and emotion. The size covers
    // this head and the sub-records after it, so the caller has to add those up beforehand; 16
    // means a bare entry.
    void Head(int32_t size, int32_t next, int32_t id, int32_t emotion)
    {
        Put16(1);
        Put16(size);
        Put32(next);
        Put32(id);
        Put32(emotion);
    }
    // An 8-byte sub-record. Kind 2 sets the action and kind 3 the extra value; other kinds serve
    // as damage.
    void Value(int32_t kind, int32_t value)
    {
        Put16(kind);
        Put16(0);
        Put32(value);
    }
};

tks::Script ScriptOf(std::vector<int32_t> ids)
{
    tks::Script script;
    script.talkFile = 701;
    for (int32_t id : ids) {
        tks::Entry entry;
        entry.id = id;
        // The next id is simply one higher, whether or not such an entry exists: {1, 2, 3} makes
        // entry 3 lead to a missing 4.
        entry.nextId = id + 1;
        script.entries.push_back(entry);
    }
    return script;
}

std::vector<uint8_t> ImageOf(const tks::Script& script)
{
    std::vector<uint8_t> image;
    std::string error;
    // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns a
    // value.
    EXPECT_TRUE(tks::Write(script, &image, &error)) << error;
    return image;
}

TEST(TalkScriptTest, BucketsStartTheWalkNearTheId)
{
    const auto sparse = ImageOf(ScriptOf({10, 20, 3500}));
    CTalkScript script(nullptr);
    ASSERT_TRUE(script.Attach(sparse.data(), static_cast<uint32_t>(sparse.size())));
    // A bucket covers a thousand ids and holds the index of its first entry, or -1 when it has
    // none. Of 10, 20 and 3500, the first falls in bucket 0 at index 0 and the last in bucket 3 at
    // index 2.
    EXPECT_EQ(script.GetBucketIndex(0), 0);
    EXPECT_EQ(script.GetBucketIndex(1), -1);
    EXPECT_EQ(script.GetBucketIndex(2), -1);
    EXPECT_EQ(script.GetBucketIndex(3), 2);
    // 1500 belongs to the empty bucket 1, so the lookup has to end with nothing and not with a
    // neighbour.
    EXPECT_EQ(script.FindEntry(1500, true), nullptr);
    EXPECT_NE(script.FindEntry(3500, true), nullptr);
    EXPECT_NE(script.FindEntry(20, true), nullptr);
    EXPECT_EQ(script.FindEntry(-1, true), nullptr);

    // Ids from 9000 on share bucket 9; ids above 9999 start there.
    const auto high = ImageOf(ScriptOf({10, 5000, 9500, 12000, 15000}));
    CTalkScript highScript(nullptr);
    ASSERT_TRUE(highScript.Attach(high.data(), static_cast<uint32_t>(high.size())));
    EXPECT_EQ(highScript.GetBucketIndex(5), 1);
    EXPECT_EQ(highScript.GetBucketIndex(9), 2);
    for (int32_t id : {10, 5000, 9500, 12000, 15000})
        EXPECT_NE(highScript.FindEntry(id, true), nullptr) << id;
    const auto jump = ImageOf(ScriptOf({10, 12000, 15000}));
    CTalkScript jumpScript(nullptr);
    ASSERT_TRUE(jumpScript.Attach(jump.data(), static_cast<uint32_t>(jump.size())));
    // No id lies between 9000 and 9999 here, so bucket 9 points at 12000, index 1, and the walk to
    // 15000 starts from there.
    EXPECT_EQ(jumpScript.GetBucketIndex(9), 1);
    EXPECT_NE(jumpScript.FindEntry(15000, true), nullptr);

    // An id out of order is still found by the second walk from the start.
    RawImage unsorted(701, 2);
    unsorted.Head(16, -1, 5000, -1);
    unsorted.Head(16, -1, 7, -1);
    CTalkScript unsortedScript(nullptr);
    ASSERT_TRUE(unsortedScript.Attach(unsorted.bytes.data(), static_cast<uint32_t>(unsorted.bytes.size())));
    EXPECT_NE(unsortedScript.FindEntry(5000, true), nullptr);
    EXPECT_NE(unsortedScript.FindEntry(7, true), nullptr);
}

TEST(TalkScriptTest, ReadEntryTakesEverySubRecordInAnyOrder)
{
    RawImage raw(702, 2);
    // The sizes in order: head 16, a list with one row 4 + 12, three values of 8, and a list with
    // two rows 4 + 24, which makes 84 bytes.
    raw.Head(16 + 16 + 8 + 8 + 8 + 28, 11, 10, 4);
    raw.Put16(4);  // choices before the action
    raw.Put16(1);
    raw.Put32(100);
    raw.Put32(11);
    raw.Put32(-1);
    raw.Value(2, 111);
    raw.Value(3, 7);
    raw.Value(2, 222);  // repeated: the last one holds
    raw.Put16(4);       // a second list: the first one holds
    raw.Put16(2);
    // If this second list were taken, the count below would be 2 and the row would hold nines.
    for (int i = 0; i < 6; ++i)
        raw.Put32(9);
    raw.Head(16, -1, 11, -1);
    CTalkScript script(nullptr);
    ASSERT_TRUE(script.Attach(raw.bytes.data(), static_cast<uint32_t>(raw.bytes.size())));

    CTalkEntryRecord record;
    ASSERT_TRUE(script.ReadEntry(&record, 10));
    EXPECT_EQ(record.entryId, 10);
    EXPECT_EQ(record.nextId, 11);
    EXPECT_EQ(record.emotionId, 4);
    EXPECT_EQ(record.actionId, 222);
    EXPECT_EQ(record.extraValue, 7);
    EXPECT_EQ(record.talkFile, 702);
    EXPECT_EQ(script.GetChoiceCount(10), 1);
    const CTalkChoiceRow* row = script.GetChoice(10, 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->textId, 100);
    EXPECT_EQ(row->nextId, 11);
    EXPECT_EQ(row->actionId, -1);
    EXPECT_EQ(script.GetChoice(10, 1), nullptr);

    // The same record is used again, so values left from entry 10 would show here.
    ASSERT_TRUE(script.ReadEntry(&record, 11));
    EXPECT_EQ(record.actionId, -1);  // nothing carried over from the page before
    EXPECT_EQ(record.extraValue, -1);
    EXPECT_EQ(script.GetChoiceCount(11), 0);
    EXPECT_EQ(script.GetChoice(11, 0), nullptr);
    EXPECT_EQ(script.GetChoiceCount(12), 0);
}

TEST(TalkScriptTest, ReReadingAnEntryParsesItOnce)
{
    const auto image = ImageOf(ScriptOf({1, 2, 3}));
    CTalkScript script(nullptr);
    CTalkEntryRecord record;
    // A blank record has the id -1, so without a check of its own this request would look like a
    // hit on the cached page.
    EXPECT_FALSE(script.ReadEntry(&record, -1));  // nothing held: the blank record is no page
    ASSERT_TRUE(script.Attach(image.data(), static_cast<uint32_t>(image.size())));
    EXPECT_FALSE(script.ReadEntry(&record, -1));
    ASSERT_TRUE(script.ReadEntry(&record, 2));
    ASSERT_TRUE(script.ReadEntry(&record, 2));
    EXPECT_EQ(script.GetParseCount(), 1u);
    // Blanked so that the next check can tell whether a miss writes to the caller's record.
    record = CTalkEntryRecord{};
    EXPECT_FALSE(script.ReadEntry(&record, 9));  // a miss keeps the current page
    EXPECT_EQ(record.entryId, -1);
    ASSERT_TRUE(script.ReadEntry(&record, 2));
    EXPECT_EQ(record.nextId, 3);
    // Still one parse: neither the repeat nor the miss made the reader drop entry 2.
    EXPECT_EQ(script.GetParseCount(), 1u);
    ASSERT_TRUE(script.ReadEntry(&record, 3));
    EXPECT_EQ(script.GetParseCount(), 2u);
}

TEST(TalkScriptTest, MalformedImagesAreRefusedWhole)
{
    // One entry that claims the given size but has just its 16-byte head; a case adds the bytes it
    // needs.
    auto one = [](int32_t size) {
        RawImage raw(701, 1);
        raw.Head(size, -1, 1, -1);
        return raw;
    };
    RawImage shortHeader(701, 0);
    shortHeader.bytes.resize(19);
    RawImage firstPastEnd(701, 0);
    // The low byte of the first entry's offset goes from 20 to 21, one past the end of a bare
    // header.
    firstPastEnd.bytes[4] = 21;
    RawImage sizeZero = one(0);
    RawImage sizeFifteen = one(15);
    RawImage sizePastEnd = one(17);
    // The entry has room for one row, but its list claims two. The bytes of both rows are present,
    // so the entry's own end is what must stop the read, not the end of the image.
    RawImage rowsPastEntry = one(16 + 4 + 12);
    rowsPastEntry.Put16(4);
    rowsPastEntry.Put16(2);
    for (int i = 0; i < 6; ++i)
        rowsPastEntry.Put32(0);
    RawImage unknownKind = one(24);
    unknownKind.Value(5, 0);
    RawImage kindZero = one(24);
    kindZero.Value(0, 0);
    // The two bytes left after the head hold a kind but no value.
    RawImage trailingBytes = one(18);
    trailingBytes.Put16(2);
    RawImage countAbove = one(16);
    // Low byte of the entry count: two are announced and one is there.
    countAbove.bytes[16] = 2;
    // Two values fill 16 bytes, as many as a head, so the size alone doesn't give this entry away;
    // its first kind is 2 where a head has 1.
    RawImage notAHead(701, 1);
    notAHead.Value(2, 0);
    notAHead.Value(3, 0);
    RawImage negativeRows = one(20);
    negativeRows.Put16(4);
    negativeRows.Put16(-1);

    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"header under 20 bytes", shortHeader.bytes},
        {"first entry past the end", firstPastEnd.bytes},
        {"entry size 0", sizeZero.bytes},
        {"entry size 15", sizeFifteen.bytes},
        {"entry size past the end", sizePastEnd.bytes},
        {"choice rows past their entry", rowsPastEntry.bytes},
        {"unknown kind 5", unknownKind.bytes},
        {"unknown kind 0", kindZero.bytes},
        {"a sub-record cut short", trailingBytes.bytes},
        {"entry count above the entries", countAbove.bytes},
        {"entry without a head", notAHead.bytes},
        {"negative row count", negativeRows.bytes},
    };
    for (const auto& c : cases) {
        CTalkScript script(nullptr);
        EXPECT_FALSE(script.Attach(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()))) << c.name;
        // A refused image must leave nothing attached, not even the entries before the damage.
        EXPECT_FALSE(script.HasData()) << c.name;
        EXPECT_EQ(script.FindEntry(1, true), nullptr) << c.name;
    }
    // The undamaged forms are served.
    RawImage good = one(16);
    CTalkScript script(nullptr);
    EXPECT_TRUE(script.Attach(good.bytes.data(), static_cast<uint32_t>(good.bytes.size())));
    // A header alone is a valid script without entries: its first offset of 20 equals the size of
    // the image, which is allowed.
    RawImage empty(701, 0);
    CTalkScript emptyScript(nullptr);
    EXPECT_TRUE(emptyScript.Attach(empty.bytes.data(), static_cast<uint32_t>(empty.bytes.size())));
    EXPECT_EQ(emptyScript.FindEntry(0, true), nullptr);
}

TEST(TalkScriptTest, EverySampleSourceRoundTrips)
{
    const std::filesystem::path folder = std::filesystem::path(LUMITARA_TEST_DATA_DIR) / "../data/disc/talk";
    int32_t sources = 0;
    auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        // Passes over the msg folder, which lies beside the sources and holds the message files
        // under the same names.
        if (!file.is_regular_file())
            continue;
        tks::Script source;
        std::string error;
        ASSERT_TRUE(tks::ParseSource(read(file.path()), &source, &error)) << file.path() << error;
        // Every page and choice has its text in the file's messages.
        std::vector<fmg::Message> messages;
        ASSERT_TRUE(fmg::ParseSource(read(folder / "msg" / file.path().filename()), &messages, &error))
            << file.path() << error;
        std::set<int32_t> texts;
        for (const fmg::Message& message : messages)
            texts.insert(message.id);
        const auto image = ImageOf(source);
        CTalkScript script(nullptr);
        ASSERT_TRUE(script.Attach(image.data(), static_cast<uint32_t>(image.size()))) << file.path();
        for (const tks::Entry& entry : source.entries) {
            CTalkEntryRecord record;
            ASSERT_TRUE(script.ReadEntry(&record, entry.id)) << file.path() << " " << entry.id;
            EXPECT_EQ(texts.count(entry.id), 1u) << file.path() << " " << entry.id;
            for (const tks::Choice& choice : entry.choices)
                EXPECT_EQ(texts.count(choice.textId), 1u) << file.path() << " " << choice.textId;
            EXPECT_EQ(record.nextId, entry.nextId);
            EXPECT_EQ(record.emotionId, entry.emotionId);
            // The record has no separate flag for a missing action or extra value; both read as
            // -1.
            EXPECT_EQ(record.actionId, entry.hasAction ? entry.actionId : -1);
            EXPECT_EQ(record.extraValue, entry.hasExtra ? entry.extraValue : -1);
            EXPECT_EQ(record.talkFile, source.talkFile);
            ASSERT_EQ(script.GetChoiceCount(entry.id), static_cast<int32_t>(entry.choices.size()));
            for (size_t r = 0; r < entry.choices.size(); ++r) {
                const CTalkChoiceRow* row = script.GetChoice(entry.id, static_cast<int32_t>(r));
                ASSERT_NE(row, nullptr);
                EXPECT_EQ(row->textId, entry.choices[r].textId);
                EXPECT_EQ(row->nextId, entry.choices[r].nextId);
                EXPECT_EQ(row->actionId, entry.choices[r].actionId);
            }
        }
        ++sources;
    }
    // Keeps the test from passing on an empty folder.
    EXPECT_GE(sources, 5);
}

class TalkScriptFileTest : public restest::ResourceTest
{
protected:
    CHeap* Heap() const { return GetHeap(kHeapGameResource); }

    void WritePacked(const std::string& name, const std::vector<uint8_t>& image)
    {
        std::vector<uint8_t> packed;
        ASSERT_TRUE(tks::Compress(image, &packed));
        WriteHostFile(name, packed);
    }

    static bool Reads(CTalkScript& script, int32_t id)
    {
        CTalkEntryRecord record;
        return script.ReadEntry(&record, id);
    }
};

TEST_F(TalkScriptFileTest, PlainScriptsLoadOnceAndResetGivesAllBack)
{
    const auto image = ImageOf(ScriptOf({1, 2}));
    WriteHostFile("talk/tc900.tks", image);
    // The heap level to come back to after Reset, and again after the failed loads.
    const size_t before = Heap()->GetUsedSize();
    CTalkScript script(Heap());
    ASSERT_TRUE(script.LoadPlain("host0:/talk/tc900.tks"));
    EXPECT_TRUE(Reads(script, 2));
    // A script that holds data refuses a second load of either kind; Reset comes first.
    EXPECT_FALSE(script.LoadPlain("host0:/talk/tc900.tks"));
    EXPECT_FALSE(script.LoadCompressed("host0:/talk/tc900.tks"));
    script.Acquire();  // nothing for a plain script
    script.Release();
    EXPECT_TRUE(Reads(script, 2));
    script.Reset();
    EXPECT_FALSE(Reads(script, 2));
    EXPECT_EQ(Heap()->GetUsedSize(), before);
    EXPECT_FALSE(script.LoadPlain("host0:/talk/missing.tks"));

    std::vector<uint8_t> damaged = image;
    // Raises the entry count from 2 to 3, so the file is read but its image is refused, and its
    // memory must be given back.
    damaged[16] = 3;
    WriteHostFile("talk/tc901.tks", damaged);
    EXPECT_FALSE(script.LoadPlain("host0:/talk/tc901.tks"));
    EXPECT_EQ(Heap()->GetUsedSize(), before);
}

TEST_F(TalkScriptFileTest, APackedScriptReadsOnlyWhileAcquired)
{
    WritePacked("talk/tc701.ziptks", ImageOf(ScriptOf({100, 90110})));
    CTalkScript script(Heap());
    ASSERT_TRUE(script.LoadCompressed("host0:/talk/tc701.ziptks"));
    EXPECT_TRUE(script.IsCompressed());
    EXPECT_FALSE(Reads(script, 100));
    script.Acquire();
    ASSERT_TRUE(Reads(script, 90110));
    // Acquires are counted: after two of them the first Release leaves the script readable and the
    // second shuts it.
    script.Acquire();
    script.Release();
    EXPECT_TRUE(Reads(script, 100));
    script.Release();
    EXPECT_FALSE(script.HasData());
    EXPECT_FALSE(Reads(script, 100));
    EXPECT_FALSE(Reads(script, 90110));  // not even the cached page
    script.Acquire();
    EXPECT_TRUE(Reads(script, 100));
    script.Release();

    // The cache dropping a copy no one uses packs the script again.
    script.Acquire();
    script.Release();
    // Clearing may drop the unpacked copy because no one holds it; the next Acquire has to unpack
    // the script again.
    GetResourceCache()->Clear();
    EXPECT_FALSE(Reads(script, 100));
    script.Acquire();
    EXPECT_TRUE(Reads(script, 100));
    // Reset comes while the script is still acquired, and the copy has to leave the cache all the
    // same.
    script.Reset();
    EXPECT_EQ(GetResourceCache()->GetEntryCount(), 0u);
    EXPECT_FALSE(script.IsCompressed());
}

TEST_F(TalkScriptFileTest, PackedScriptsThatCannotBeServedStayPacked)
{
    WriteHostFile("talk/tc702.ziptks", {0x78, 0xda, 1, 2, 3, 4, 5});
    std::vector<uint8_t> huge = ImageOf(ScriptOf({1}));
    huge.resize(51201);  // trailing bytes are no entry's, but too many to cache
    WritePacked("talk/tc703.ziptks", huge);
    std::vector<uint8_t> malformed = ImageOf(ScriptOf({1}));
    malformed[16] = 9;
    WritePacked("talk/tc710.ziptks", malformed);
    for (const char* path : {"host0:/talk/tc702.ziptks", "host0:/talk/tc703.ziptks", "host0:/talk/tc710.ziptks"}) {
        CTalkScript script(Heap());
        // Loading succeeds for all three, since their content is first judged when Acquire unpacks
        // it.
        ASSERT_TRUE(script.LoadCompressed(path)) << path;
        script.Acquire();
        EXPECT_FALSE(script.HasData()) << path;
        EXPECT_FALSE(Reads(script, 1)) << path;
        EXPECT_EQ(script.GetCachedCopy(), nullptr) << path;
        // Release still pairs with an Acquire that brought no data, and must leave no cache entry
        // behind.
        script.Release();
        EXPECT_EQ(GetResourceCache()->GetEntryCount(), 0u) << path;
    }
    std::vector<uint8_t> fits = ImageOf(ScriptOf({1}));
    // Exactly at the limit of 51200 bytes, one less than the packed script refused above; the
    // zeros added by resize belong to no entry.
    fits.resize(51200);
    WritePacked("talk/tc704.ziptks", fits);
    CTalkScript script(Heap());
    ASSERT_TRUE(script.LoadCompressed("host0:/talk/tc704.ziptks"));
    script.Acquire();
    EXPECT_TRUE(Reads(script, 1));
}

}  // namespace
