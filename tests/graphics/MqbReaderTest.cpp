/*
 * Checks that the reader finds the records of a written scene in each file version, and that it
 * refuses damaged images as a whole. Scene builds one description whose numbers differ from record
 * to record, so a lookup that lands on the wrong record shows up as a wrong value. Write turns it
 * into bytes, and a CMqbReader is opened on them, with a heap for its lookup tables or without
 * one. Constructing a reader may change the image in place, so the buffers are writable, and tests
 * that need the untouched bytes work on a copy.
 */
#include "GraphicsTestSupport.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/util/LittleEndian.h"
#include "graphics/MqbReader.h"
#include "mqb/MqbWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace mqbw;

// The rotation and both its in and out values get the same rx, so a sign change can be checked on
// all three fields.
TransformKey Key(float time, float x, float rx)
{
    TransformKey k;
    k.time = time;
    k.translation[0] = x;
    k.rotation[0] = rx;
    k.rotationIn[0] = rx;
    k.rotationOut[0] = rx;
    k.scale[2] = 2;
    return k;
}

// Key times are i * 10 + seed. With seeds below 10, a time names both the key and its channel: 22
// is key 2 of seed 2.
NoiseChannel Channel(uint32_t seed, size_t keys)
{
    NoiseChannel c;
    c.seed = seed;
    for (size_t i = 0; i < keys; ++i)
        c.keys.push_back({float(i * 10 + seed), {float(seed), 0, 0}, {}, {}});
    return c;
}

// A scene of every record kind: parameters of each type, three resources
// with paths, and two cuts with bindings and tracks of both layouts.
File Scene(uint32_t version)
{
    File f;
    f.version = version;
    f.sceneName = "scn0001";
    f.params = {TextParam("Title", u"HelloWorld"), IntParam("BgmId", 42), FloatParam("Speed", 0.5f),
                BlockParam("Blob", {9, 8, 7})};
    f.resources = {{"cat", -1, 0, 1, {IntParam("Model", 7)}, u"chr/c01"},
                   {"camera", -1, 1, 3, {}, u""},
                   {"hat", 0, 2, 265, {}, u"obj/hat"}};
    f.trailingText = u"x";
    for (int c = 0; c < 2; ++c) {
        Cut cut;
        cut.name = "cut" + std::to_string(c);
        // The first frame and the Index parameter depend on c, so the two cuts can be told apart
        // by more than their names.
        cut.firstFrame = 10 * uint32_t(c);
        cut.lastFrame = 100;
        cut.params = {IntParam("Index", c)};
        Track cat;
        cat.resource = 0;
        cat.frameCount = 60;
        // The cat track uses the multi-channel layout with several channels for some noise types,
        // while the camera track keeps the single-channel layout. A walk over a cut has to size
        // both correctly to reach the next one.
        cat.multiChannel = true;
        cat.keys = {Key(0, 1, 0.25f), Key(30, 2, 0.5f)};
        cat.floatKeys = {{0, 3, 0, 0}};
        cat.noise[0] = {Channel(1, 2), Channel(2, 3)};
        cat.noise[1] = {Channel(3, 1)};
        cat.noise[2] = {Channel(4, 2)};
        cat.noise[3] = {Channel(5, 1), Channel(6, 2)};
        Track camera;
        camera.resource = 1;
        camera.frameCount = 60;
        camera.keys = {Key(0, 5, 0.75f)};
        camera.targetKeys = {Key(0, 6, 0), Key(9, 7, 0)};
        camera.noise[0] = {Channel(7, 2)};
        camera.params = {TextParam("Note", u"ab")};
        cut.tracks = {cat, camera};
        // Bindings 0 and 1 each list one track, and binding 2 lists none but redirects to 1.
        cut.bindings = {{{0}, {IntParam("Cast", 5)}, -1}, {{1}, {}, -1}, {{}, {}, 1}};
        f.cuts.push_back(cut);
    }
    return f;
}

class MqbReaderTest : public ::testing::Test
{
protected:
    void SetUp() override { m_heaps.Build(); }
    void TearDown() override { m_heaps.Destroy(); }
    CHeap* Heap() { return GetHeap(kHeapGameResource); }

    GraphicsHeaps m_heaps;
};

// Collects 16-bit units until a zero unit, so the text must have one after it. A null pointer
// gives an empty string. Loading byte pairs puts no alignment demand on the text.
std::u16string Units(const uint8_t* text)
{
    std::u16string out;
    for (; text != nullptr && (text[0] != 0 || text[1] != 0); text += 2)
        out.push_back(char16_t(LoadLe16(text)));
    return out;
}

TEST_F(MqbReaderTest, FindsEveryRecordOfAScene)
{
    std::vector<uint8_t> image = Write(Scene(145));
    CMqbReader reader(image.data(), uint32_t(image.size()), Heap());
    ASSERT_TRUE(reader.IsAccepted());
    EXPECT_STREQ(reader.GetSceneName(), "scn0001");
    ASSERT_EQ(reader.GetSceneParamCount(), 4);
    // A text of 10 units is 20 bytes: the next record starts 116 bytes on.
    EXPECT_EQ(reader.GetSceneParam(1).GetBytes() - reader.GetSceneParam(0).GetBytes(), 96 + 20);
    // Lookups by name and by position reach the same kind of record; a missing name or a position
    // past the end gives an empty record that tests false.
    EXPECT_EQ(reader.FindSceneParam("BgmId").GetInt(), 42);
    EXPECT_FLOAT_EQ(reader.GetSceneParam(2).GetFloat(), 0.5f);
    EXPECT_EQ(reader.GetSceneParam(3).GetDataSize(), 3u);
    EXPECT_EQ(reader.GetSceneParam(3).GetData()[2], 7);
    EXPECT_FALSE(reader.FindSceneParam("Missing"));
    EXPECT_FALSE(reader.GetSceneParam(4));

    ASSERT_EQ(reader.GetResourceCount(), 3);
    EXPECT_STREQ(reader.FindResource(2).GetName(), "hat");
    EXPECT_EQ(reader.FindResource(2).GetParent(), 0);
    EXPECT_EQ(reader.FindResource(2).GetKind(), 265);
    EXPECT_EQ(reader.GetResourceParam(reader.FindResource(0), 0).GetInt(), 7);
    EXPECT_FALSE(reader.FindResource(-1));
    EXPECT_FALSE(reader.FindResource(3));
    EXPECT_EQ(Units(reader.GetResourcePath(0)), u"chr/c01");
    // The camera was written with an empty path, which reads back as null rather than as a pointer
    // to an empty text.
    EXPECT_EQ(reader.GetResourcePath(1), nullptr);
    EXPECT_EQ(Units(reader.GetResourcePath(2)), u"obj/hat");

    ASSERT_EQ(reader.GetCutCount(), 2);
    EXPECT_FALSE(reader.GetCut(2));
    MqbCut cut = reader.GetCut(1);
    EXPECT_STREQ(cut.GetName(), "cut1");
    EXPECT_EQ(cut.GetFirstFrame(), 10u);
    EXPECT_EQ(reader.GetCutParam(cut, 0).GetInt(), 1);
    ASSERT_EQ(reader.GetActorBindingCount(cut), 3);
    EXPECT_FALSE(reader.GetActorBinding(cut, -1));
    EXPECT_EQ(reader.GetActorBindingParam(reader.GetActorBinding(cut, 0), 0).GetInt(), 5);
    // A redirect is stored as a binding index, here from binding 2 to binding 1.
    EXPECT_EQ(reader.GetActorBinding(cut, 2).GetRedirect(), 1);
    MqbTrack camera = reader.GetTrack(cut, 1, 1);
    EXPECT_EQ(reader.GetActorBindingTrack(reader.GetActorBinding(cut, 1), 0), camera);
    EXPECT_EQ(camera.GetResourceIndex(), 1);
    // The size counts the two units of the text and no terminator.
    EXPECT_EQ(reader.GetTrackParam(camera, 0).GetDataSize(), 4u);
    EXPECT_FALSE(reader.GetTrack(cut, 1, 2));

    MqbTrackData cat = reader.GetTrackData(reader.GetTrack(cut, 1, 0));
    uint32_t channels[kMqbNoiseTypes];
    reader.GetChannelCounts(cat, channels);
    // One count for each noise type, matching the channels that Scene gave the cat track.
    EXPECT_EQ(std::vector<uint32_t>(channels, channels + 4), (std::vector<uint32_t>{2, 1, 1, 2}));
    EXPECT_EQ(reader.GetNoiseHeader(cat, 3, 1).GetSeed(), 6u);
    EXPECT_EQ(reader.GetNoiseKeyCount(cat, 0, 1), 3u);
    // Keys of a channel follow the keys of the channels before it.
    EXPECT_FLOAT_EQ(reader.GetNoiseKey(cat, 0, 1, 2).GetTime(), 22);
    // Type 3, channel 1 has seed 6, so its key 1 is at 16. Reaching it means skipping the keys of
    // the five channels before it.
    EXPECT_FLOAT_EQ(reader.GetNoiseKey(cat, 3, 1, 1).GetTime(), 16);
    EXPECT_FALSE(reader.GetNoiseKey(cat, 3, 1, 2));
    EXPECT_FLOAT_EQ(reader.GetTransformKey(cat, 1).Get(mqb::kKeyTranslation), 2);
    // Get takes a byte offset into the key, so 8 past the start of the scale is its third float,
    // which Key sets to 2.
    EXPECT_FLOAT_EQ(reader.GetTransformKey(cat, 1).Get(mqb::kKeyScale + 8), 2);
    EXPECT_FLOAT_EQ(reader.GetFloatKey(cat, 0).Get(4), 3);
    MqbTrackData cameraData = reader.GetTrackData(camera);
    EXPECT_FALSE(cameraData.IsMultiChannel());
    EXPECT_EQ(reader.GetNoiseKeyCount(cameraData, 0, 0), 2u);
    EXPECT_FLOAT_EQ(reader.GetTargetKey(cameraData, 1).Get(mqb::kKeyTranslation), 7);
    EXPECT_FALSE(reader.GetTargetKey(cameraData, 2));
    // The track after the cut's last one is the next cut.
    EXPECT_EQ(reader.SkipTracks(reader.GetTrack(reader.GetCut(0), 0, 0).GetBytes(), 2), reader.GetCut(1).GetBytes());
}

// Every version walks to the same records, with or without tables.
TEST_F(MqbReaderTest, VersionsAndMissingTablesFindTheSameRecords)
{
    // What depends on the version: bindings are absent at 129, paths appear from 144 on, and a
    // transform key grows from 76 to 112 bytes at 145. The last case repeats 145 with no heap.
    struct Case
    {
        uint32_t version;
        bool heap;
        int32_t bindings;
        bool paths;
        uint32_t keySize;
    };
    for (Case c : {Case{129, true, 0, false, 76}, Case{141, true, 3, false, 76}, Case{142, true, 3, false, 76},
                   Case{144, true, 3, true, 76}, Case{145, true, 3, true, 112}, Case{145, false, 3, true, 112}}) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " heap " << c.heap);
        std::vector<uint8_t> image = Write(Scene(c.version));
        CMqbReader reader(image.data(), uint32_t(image.size()), c.heap ? Heap() : nullptr);
        ASSERT_TRUE(reader.IsAccepted());
        // Cut 1 is used because reaching it means passing every track of cut 0 with the right key
        // size; an error in any record's length would show here.
        MqbCut cut = reader.GetCut(1);
        EXPECT_STREQ(cut.GetName(), "cut1");
        EXPECT_EQ(reader.GetActorBindingCount(cut), c.bindings);
        EXPECT_EQ(bool(reader.GetActorBinding(cut, 0)), c.bindings > 0);
        EXPECT_EQ(reader.GetResourcePath(0) != nullptr, c.paths);
        EXPECT_STREQ(reader.FindResource(1).GetName(), "camera");
        MqbTrackData cat = reader.GetTrackData(reader.GetTrack(cut, 1, 0));
        EXPECT_EQ(cat.keySize, c.keySize);
        EXPECT_FLOAT_EQ(reader.GetTransformKey(cat, 1).Get(mqb::kKeyTranslation), 2);
        EXPECT_FLOAT_EQ(reader.GetNoiseKey(cat, 1, 0, 0).GetTime(), 3);
        EXPECT_EQ(reader.GetTrack(cut, 1, 1).GetResourceIndex(), 1);
        // Without tables (older files, no heap) a wrong cut index still walks.
        EXPECT_EQ(reader.GetTrack(cut, 0, 1), reader.GetTrack(cut, 1, 1));
    }
}

TEST_F(MqbReaderTest, SwappedNamesAreReadableAfterPreparationOnce)
{
    File f = Scene(145);
    // Makes the writer store the strings swapped, so the reader has to put them right before a
    // name can be read.
    f.stringOrder = 0;
    std::vector<uint8_t> image = Write(f);
    // The scene record follows the 32-byte header and begins with its name, which must not be
    // readable yet.
    EXPECT_NE(std::memcmp(image.data() + 32, "scn0001", 7), 0);
    {
        CMqbReader reader(image.data(), uint32_t(image.size()), Heap());
        // The reader clears the pending byte once it has put the strings in order in the caller's
        // buffer.
        EXPECT_EQ(image[mqb::kHeaderPreparePending], 0);
        EXPECT_STREQ(reader.GetSceneName(), "scn0001");
        EXPECT_STREQ(reader.FindResource(2).GetName(), "hat");
        EXPECT_STREQ(reader.GetCut(1).GetName(), "cut1");
        EXPECT_EQ(reader.FindSceneParam("BgmId").GetInt(), 42);
        MqbParam title = reader.GetSceneParam(0);
        // The text's 20 bytes are followed directly by the next record, so Units reads on past it;
        // only the first five units are compared.
        EXPECT_EQ(Units(title.GetData()).substr(0, 5), u"Hello");
        EXPECT_EQ(reader.GetActorBindingParam(reader.GetActorBinding(reader.GetCut(0), 0), 0).GetInt(), 5);
        // Paths keep their order.
        EXPECT_EQ(Units(reader.GetResourcePath(0)), u"chr/c01");
    }
    // Swapping twice would scramble the names again. A second reader on the same buffer sees the
    // cleared byte and leaves them alone.
    CMqbReader again(image.data(), uint32_t(image.size()), Heap());
    EXPECT_STREQ(again.GetSceneName(), "scn0001");

    // The stored order (byte 5 = 1) is left as it is, prepared or not.
    File plain = Scene(145);
    // The bytes after the embedded zero belong to the name field too, and they must survive the
    // construction of a reader.
    plain.sceneName = std::string("ab\0cd", 5);
    std::vector<uint8_t> stored = Write(plain), before = stored;
    CMqbReader reader(stored.data(), uint32_t(stored.size()), Heap());
    // The pending byte is the only difference allowed between the images before and after.
    before[mqb::kHeaderPreparePending] = 0;
    EXPECT_EQ(stored, before);
}

TEST_F(MqbReaderTest, OldFilesNegateTheRotationOfTracksWithATarget)
{
    // The two versions lie on either side of the change: the camera's stored 0.75 reads as -0.75
    // at 142 and as 0.75 at 143.
    for (uint32_t version : {142u, 143u}) {
        std::vector<uint8_t> image = Write(Scene(version));
        CMqbReader reader(image.data(), uint32_t(image.size()), Heap());
        MqbCut cut = reader.GetCut(0);
        MqbTrackData camera = reader.GetTrackData(reader.GetTrack(cut, 0, 1));
        MqbTrackData cat = reader.GetTrackData(reader.GetTrack(cut, 0, 0));
        float sign = version < 143 ? -1.0f : 1.0f;
        for (uint32_t field : {mqb::kKeyRotation, mqb::kKeyRotationIn, mqb::kKeyRotationOut})
            EXPECT_FLOAT_EQ(reader.GetTransformKey(camera, 0).Get(field), sign * 0.75f) << version;
        EXPECT_FLOAT_EQ(reader.GetTargetKey(camera, 0).Get(mqb::kKeyRotation), 0);
        // The cat track has no target keys, so its rotation keeps its sign in both versions.
        EXPECT_FLOAT_EQ(reader.GetTransformKey(cat, 1).Get(mqb::kKeyRotation), 0.5f);
    }
}

TEST_F(MqbReaderTest, EveryTruncationIsRefused)
{
    for (uint32_t version : {129u, 145u}) {
        std::vector<uint8_t> image = Write(Scene(version));
        // Check returns null for an acceptable image and a message otherwise. The full image must
        // pass first, or the refusals below would prove nothing.
        ASSERT_EQ(CMqbReader::Check(image.data(), uint32_t(image.size())), nullptr);
        // Tries each length from 0 to one byte short of the whole, so a cut at any record boundary
        // is covered as well as one inside a record. ASSERT_NE stops at the first length accepted.
        for (uint32_t size = 0; size < image.size(); ++size)
            ASSERT_NE(CMqbReader::Check(image.data(), size), nullptr) << version << " cut at " << size;
    }
}

// Finds a cut's offset from the start of the image. The reader works on a copy because its
// construction can alter the bytes, and the offset holds for the original since both have the same
// layout.
uint32_t CutAt(const std::vector<uint8_t>& image, int32_t cut)
{
    std::vector<uint8_t> copy = image;
    CMqbReader reader(copy.data(), uint32_t(copy.size()), nullptr);
    return uint32_t(reader.GetCut(cut).GetBytes() - copy.data());
}

TEST_F(MqbReaderTest, DamagedImagesLeaveTheReaderEmpty)
{
    const std::vector<uint8_t> good = Write(Scene(145));
    const uint32_t cut0 = CutAt(good, 0), cut1 = CutAt(good, 1);
    // Offsets in the image count from its start, so each one loaded here leads straight to the
    // next record: cut, then binding table, then the first binding's track list.
    const uint32_t bindings = LoadLe32(good.data() + cut0 + mqb::kCutBindingTable);
    const uint32_t list = LoadLe32(good.data() + bindings + mqb::kBindingTrackList);
    const uint32_t strings = LoadLe32(good.data() + mqb::kHeaderStringTableOffset);
    // Writes value into words consecutive 32-bit words from offset on. Most cases damage a single
    // field.
    struct Case
    {
        const char* what;
        uint32_t offset;
        uint32_t value;
        uint32_t words = 1;
    };
    // Several values miss by very little. The scene offset leaves 95 bytes for a record of 96, and
    // a path one byte before the end has no room for a single unit. The 16 words over the scene
    // name fill 64 bytes with nonzero characters. The binding that names cut 1 holds an offset
    // inside the image, but not that of a track.
    const Case cases[] = {
        {"version 110", mqb::kHeaderVersion, 110},
        {"scene offset past the end", mqb::kHeaderSceneOffset, uint32_t(good.size()) - 95},
        {"scene name without terminator", 32, 0x41414141, 16},
        {"more cuts than there are", 32 + mqb::kSceneCutCount, 0x10000},
        {"negative resource count", 32 + mqb::kSceneResourceCount, 0xFFFFFFFF},
        {"parameter data past the end", 32 + 96 + mqb::kParamValue, 0x7FFFFFF0},
        {"huge track count", cut0 + mqb::kCutTrackCount, 0x40000000},
        {"binding table past the end", cut0 + mqb::kCutBindingTable, uint32_t(good.size()) - 30},
        {"binding naming a non-track", list, cut1},
        {"binding list past the end", bindings + mqb::kBindingTrackCount, 0x20000000},
        {"path past the end", strings, uint32_t(good.size())},
        {"path without terminator", strings, uint32_t(good.size()) - 1},
    };
    for (const Case& c : cases) {
        // Each case starts from the good image, so its refusal is due to that one change alone.
        std::vector<uint8_t> image = good;
        for (uint32_t w = 0; w < c.words; ++w)
            StoreLe32(image.data() + c.offset + 4 * w, c.value);
        EXPECT_NE(CMqbReader::Check(image.data(), uint32_t(image.size())), nullptr) << c.what;
        // A refused image gives a reader that can still be queried: lookups return empty records
        // and counts are 0.
        CMqbReader reader(image.data(), uint32_t(image.size()), Heap());
        EXPECT_FALSE(reader.IsAccepted()) << c.what;
        EXPECT_FALSE(reader.GetCut(0)) << c.what;
        EXPECT_EQ(reader.GetResourceCount(), 0) << c.what;
        // The byte still being 1 shows that the check comes before any preparation in place.
        EXPECT_EQ(image[mqb::kHeaderPreparePending], 1) << c.what << ": a refused image is left as it was";
    }
    std::vector<uint8_t> notMqb = good;
    notMqb[0] = 'X';
    EXPECT_FALSE(CMqbReader::IsMqbFile(notMqb.data(), uint32_t(notMqb.size())));
    // Recognising the file type needs no more than its first 12 bytes; it says nothing about the
    // rest of the image.
    EXPECT_TRUE(CMqbReader::IsMqbFile(good.data(), 12));
    CMqbReader empty(notMqb.data(), uint32_t(notMqb.size()), Heap());
    EXPECT_FALSE(empty.IsAccepted());
    EXPECT_FALSE(empty.FindResource(0));
}

}  // namespace
