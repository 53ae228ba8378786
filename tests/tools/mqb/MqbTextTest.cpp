/*
 * Turns a cutscene description in text into a binary image and opens it with the scene reader,
 * then follows it from scene to resources, cut, bindings, tracks and keys. Records refer to one
 * another by name in the text and by index in the image, so many checks compare an index with the
 * record it should lead to. A second set of sources holds one mistake each and must give the exact
 * message with its line.
 */
#include "mqb/MqbText.h"

#include "graphics/MqbFormat.h"
#include "graphics/MqbReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The text of a resource path in 16-bit units.
std::string Path(const uint8_t* units)
{
    // Units are two bytes, low byte first, and the text ends at a zero unit or after 256. Just the
    // low byte is kept, which is enough for the plain ASCII paths used here. A null pointer gives
    // an empty string.
    std::string text;
    for (int i = 0; units != nullptr && i < 256 && (units[2 * i] | units[2 * i + 1]) != 0; ++i)
        text += char(units[2 * i]);
    return text;
}

int32_t BlockInt(const MqbParam& param, uint32_t offset)
{
    int32_t value = 0;
    // Copied bytewise because the offset into a block need not be aligned for an int.
    std::memcpy(&value, param.GetData() + offset, sizeof value);
    return value;
}

// Every kind of record the source names reads back through the scene
// reader where the game looks for it.
TEST(MqbTextTest, ASourceReadsBackThroughTheSceneReader)
{
    // The order of lines carries meaning: a param belongs to the scene, cut or track opened above
    // it, a track's keys follow the track, and a track names a binding already made in the same
    // cut. The two BgmId params therefore land in different places.
    const std::string source = "# a comment\n"
                               "version 145\n"
                               "scene s\n"
                               "param BgmId int 12\n"
                               "resource camera kind=3 path=camera\n"
                               "resource set kind=266 path=scn0009\\ani\\a0100.ani\n"
                               "resource c0100_00_cat kind=1 parent=set\n"
                               "cut first first=10 last=70\n"
                               "param BgmId int 3\n"
                               "binding motion\n"
                               "binding cat cast=s32:20000,s32:-1,s32:0,u8:1,u8:0,u8:2,u8:0\n"
                               "track motion resource=set start=10 frames=60 loop=wrap\n"
                               "key 0 t=1,2,3 r=0,1.5,0\n"
                               "key 30 t=4,5,6\n"
                               "track cat resource=c0100_00_cat start=20 frames=40 parent=motion loop=run\n"
                               "param data block s32:300,u8:1\n"
                               "target 0 t=0,1,0\n"
                               "float 0 1.25\n";
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(mqbw::WriteFromText(source, &image, &error)) << error;
    CMqbReader reader(image.data(), uint32_t(image.size()), nullptr);
    ASSERT_TRUE(reader.IsAccepted());
    EXPECT_EQ(reader.GetVersion(), 145u);
    EXPECT_STREQ(reader.GetSceneName(), "s");
    ASSERT_TRUE(reader.FindSceneParam("BgmId"));
    // The cut has a param of the same name with the value 3; the scene's lookup must give 12.
    EXPECT_EQ(reader.FindSceneParam("BgmId").GetInt(), 12);

    ASSERT_EQ(reader.GetResourceCount(), 3);
    const MqbResource cat = reader.GetResourceRecord(2);
    EXPECT_STREQ(cat.GetName(), "c0100_00_cat");
    EXPECT_EQ(cat.GetKind(), 1);
    // The parent named "set" is stored as that resource's index.
    EXPECT_EQ(cat.GetParent(), reader.GetResourceRecord(1).GetIndex());
    EXPECT_EQ(reader.GetResourceRecord(1).GetKind(), 266);
    EXPECT_EQ(Path(reader.GetResourcePath(reader.GetResourceRecord(1).GetIndex())), "scn0009\\ani\\a0100.ani");

    ASSERT_EQ(reader.GetCutCount(), 1);
    const MqbCut cut = reader.GetCut(0);
    EXPECT_EQ(cut.GetFirstFrame(), 10u);
    EXPECT_EQ(cut.GetLastFrame(), 70u);
    ASSERT_EQ(cut.GetParamCount(), 1);
    EXPECT_EQ(reader.GetCutParam(cut, 0).GetInt(), 3);

    // Bindings keep the source's order, so motion is 0 and cat is 1.
    ASSERT_EQ(reader.GetActorBindingCount(cut), 2);
    const MqbActorBinding castBinding = reader.GetActorBinding(cut, 1);
    const MqbParam cast = reader.GetActorBindingParam(castBinding, 0);
    ASSERT_TRUE(cast);
    EXPECT_EQ(cast.GetType(), mqb::kParamBlock);
    // Three s32 and four u8 values are packed in the order written: 3 * 4 + 4 = 16 bytes, with the
    // single bytes at 12 to 15.
    ASSERT_EQ(cast.GetDataSize(), 16u);
    EXPECT_EQ(BlockInt(cast, 0), 20000);
    EXPECT_EQ(BlockInt(cast, 4), -1);
    EXPECT_EQ(cast.GetData()[12], 1);
    EXPECT_EQ(cast.GetData()[14], 2);

    ASSERT_EQ(castBinding.GetTrackCount(), 1);
    const MqbTrack track = reader.GetActorBindingTrack(castBinding, 0);
    EXPECT_EQ(track.GetResourceIndex(), cat.GetIndex());
    EXPECT_EQ(track.GetStart(), 20);
    EXPECT_EQ(track.GetFrameCount(), 40);
    // The loop words are stored as numbers: run reads back as 2 here and wrap as 1 on the motion
    // track below.
    EXPECT_EQ(track.GetLoopMode(), 2);
    // The parent is the index of a binding in this cut. A track that names none, such as the
    // motion track, reads back -1.
    EXPECT_EQ(track.GetParentBinding(), 0);
    const MqbParam data = reader.GetTrackParam(track, 0);
    ASSERT_TRUE(data);
    // One s32 and one u8 make 5 bytes; the block is not padded out.
    EXPECT_EQ(data.GetDataSize(), 5u);
    EXPECT_EQ(BlockInt(data, 0), 300);
    const MqbTrackData keys = reader.GetTrackData(track);
    EXPECT_EQ(keys.targetCount, 1u);
    ASSERT_EQ(keys.floatCount, 1u);
    // Get takes a byte offset into the key, and the value of a float key lies at 4. In the same
    // way +4 and +8 from a vector's start pick its y and z.
    EXPECT_FLOAT_EQ(reader.GetFloatKey(keys, 0).Get(4), 1.25f);
    EXPECT_FLOAT_EQ(reader.GetTargetKey(keys, 0).Get(mqb::kKeyTranslation + 4), 1.0f);

    const MqbTrack motion = reader.GetActorBindingTrack(reader.GetActorBinding(cut, 0), 0);
    EXPECT_EQ(motion.GetLoopMode(), 1);
    EXPECT_EQ(motion.GetParentBinding(), -1);
    const MqbTrackData motionKeys = reader.GetTrackData(motion);
    ASSERT_EQ(motionKeys.transformCount, 2u);
    const MqbKey second = reader.GetTransformKey(motionKeys, 1);
    // Key times are stored as written: 30 stays 30 although the track starts at frame 10.
    EXPECT_FLOAT_EQ(second.GetTime(), 30.0f);
    EXPECT_FLOAT_EQ(second.Get(mqb::kKeyTranslation + 8), 6.0f);
    EXPECT_FLOAT_EQ(reader.GetTransformKey(motionKeys, 0).Get(mqb::kKeyRotation + 4), 1.5f);
}

// What the front end refuses, with the line it names.
TEST(MqbTextTest, NamesThatDoNotExistAndShortCastsAreRefused)
{
    const std::string head = "scene s\nresource thing kind=7\ncut c first=0 last=30\nbinding one\n";
    struct Case
    {
        const char* lines;
        const char* error;
    };
    // The short cast has three s32 values and none of the four bytes that should follow, hence 12
    // and not 16.
    const Case cases[] = {
        {"track one resource=other start=0 frames=30\n", "line 5: no resource 'other'"},
        {"track two resource=thing start=0 frames=30\n", "line 5: no binding 'two' in this cut"},
        {"track one resource=thing start=0 frames=30 parent=two\n", "line 5: no binding 'two' in this cut"},
        {"binding two cast=s32:0,s32:-1,s32:0\n", "line 5: a cast record needs 16 bytes, not 12"},
        {"resource more kind=1 parent=none\n", "line 5: no resource 'none'"},
        {"track one resource=thing start=0 frames=x\n", "line 5: bad frames 'x'"},
        {"track one resource=thing start=0 frames=30 speed=2\n", "line 5: unknown field speed="},
        {"track one resource=thing start=0 frames=30 loop=bounce\n",
         "line 5: loop is clamp, wrap or run, not 'bounce'"},
        {"key 0 t=1,2,3\n", "line 5: key before any track"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> image;
        std::string error;
        EXPECT_FALSE(mqbw::WriteFromText(head + c.lines, &image, &error)) << c.lines;
        EXPECT_EQ(error, c.error);
    }
    // A binding of another cut is not this cut's.
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_FALSE(mqbw::WriteFromText(head + "cut d first=30 last=60\ntrack one resource=thing start=0 frames=30\n",
                                     &image, &error));
    EXPECT_EQ(error, "line 6: no binding 'one' in this cut");
}

}  // namespace
