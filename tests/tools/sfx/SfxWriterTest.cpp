/*
 * Writes effect files from text and reads them back through the loader's own code, so writer and
 * loader must agree on the layout. WriteSource returns the bytes, or an empty vector with an error
 * text. The bytes pass SfxParamFixup before the tests read records by number and fields by offset.
 * Dump closes the circle by turning bytes into text that must give the same bytes again.
 */
#include "sfx/SfxParamFixup.h"
#include "sfx/SfxWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Write(const std::string& source)
{
    std::string error;
    std::vector<uint8_t> bytes = sfx::WriteSource(source, &error);
    // EXPECT does not stop the test, so after a failure the caller goes on with an empty vector.
    EXPECT_FALSE(bytes.empty()) << error;
    return bytes;
}

TEST(SfxWriterTest, EveryKindIsWrittenAsTheLoaderTakesIt)
{
    for (const std::string& kind : sfx::KindNames()) {
        // Root is already record 0 of each source below; the kind under test follows as record 1.
        if (kind == "root")
            continue;
        SCOPED_TRACE(kind);
        const std::vector<uint8_t> bytes = Write("record root\nrecord " + kind + "\n");
        EXPECT_TRUE(SfxParamFixup(bytes.data(), uint32_t(bytes.size()))) << SfxParamFixupError();
        const SfxRecord record = SfxParamRecord(bytes.data(), uint32_t(bytes.size()), 1);
        const SfxKindLayout* layout = FindSfxKindLayout(record.GetType());
        // ASSERT, because the next lines read through the pointer. A failure here ends the test,
        // and the remaining kinds are not tried.
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(record.GetVersion(), layout->version);
        EXPECT_EQ(int(sfx::KindTracks(kind).size()), int(layout->trackCount));
    }
}

TEST(SfxWriterTest, FieldsLandAtTheirOffsetsAndDumpGivesTheSourceBack)
{
    // Records are numbered from 0 in source order: root, sprite, circleemitter. That is why the
    // sprite names child 2 and the emitter names parent 1.
    const std::string source = "record root preroll=4\n"
                               "track speed 0 0 1 30 5 0.5\n"
                               "record sprite index=1 child=2 life=90 delay=3 attach=0 endparent=1\n"
                               "texture 2\nblend -1\nspeed 1.25\nlastcell 5\ndepthoffset -300\n"
                               "track alpha 0 4 255 15 4 160\n"
                               "record circleemitter parent=1\nlimit 4\n";
    const std::vector<uint8_t> bytes = Write(source);
    ASSERT_TRUE(SfxParamFixup(bytes.data(), uint32_t(bytes.size()))) << SfxParamFixupError();
    const SfxRecord root = SfxParamRecord(bytes.data(), uint32_t(bytes.size()), 0);
    const SfxRecord sprite = SfxParamRecord(bytes.data(), uint32_t(bytes.size()), 1);
    EXPECT_EQ(root.U16(16), 4);
    // The speed keys are 1 at time 0 and 0.5 at time 30, so halfway, at 15, the value is 0.75.
    EXPECT_FLOAT_EQ(root.Track(36).Evaluate(15.0f), 0.75f);
    EXPECT_EQ(sprite.GetFirstChild(), 2);
    EXPECT_EQ(sprite.GetLife(), 90);
    EXPECT_EQ(sprite.GetDelay(), 3);
    EXPECT_FALSE(sprite.GetAttach());
    EXPECT_TRUE(sprite.GetEndWithParent());
    EXPECT_EQ(sprite.S16(24), 2);
    EXPECT_EQ(sprite.S8(26), -1);
    EXPECT_EQ(sprite.F32(28), 1.25f);
    EXPECT_EQ(sprite.S8(85), 5);
    EXPECT_EQ(sprite.S16(98), -300);
    // Six numbers make two keys, since each key is a triple.
    EXPECT_EQ(sprite.TrackU8(196).GetCount(), 2);
    EXPECT_EQ(SfxParamRecord(bytes.data(), uint32_t(bytes.size()), 2).S16(22), 4);

    std::string text, error;
    ASSERT_TRUE(sfx::Dump(bytes.data(), bytes.size(), &text, &error)) << error;
    // Comparing bytes rather than text leaves Dump free in its wording, while a lost or changed
    // field still shows.
    EXPECT_EQ(Write(text), bytes) << text;
}

TEST(SfxWriterTest, RefusesWhatItCannotWrite)
{
    struct Case
    {
        const char* source;
        const char* says;
    };
    // Each source breaks one rule. The brightness track has two numbers where a key needs three,
    // while the flicker track is a full triple under a name the sprite lacks. The damage line
    // refers to record 4 when record 0 is the only one.
    const Case cases[] = {
        {"record comet\n", "unknown kind"},
        {"record root\nrecord sprite\nwidth 3\n", "no field"},
        {"record root\nrecord sprite\ntrack brightness 0 0\n", "triples"},
        {"record root\nrecord sprite\ntrack flicker 0 0 1\n", "no track"},
        {"record root\nrecord sprite\ncolumns 300\n", "does not fit"},
        {"texture 2\n", "before any record"},
        {"record root\ndamage keys 4 width 0\n", "no record 4"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_TRUE(sfx::WriteSource(c.source, &error).empty()) << c.source;
        // A fragment is enough here; the rest of the message may change.
        EXPECT_NE(error.find(c.says), std::string::npos) << c.source << ": " << error;
    }
}

}  // namespace
