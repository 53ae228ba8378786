/*
 * Checks two kinds of host input: timed scripts and the parent module's key bytes. Scripts are
 * parsed from text or loaded from a file, then queried by frame or by the error they left. The key
 * test changes state shared across the process, so it relies on finding the sample keys in place
 * and puts them back at the end.
 */
#include "platform/host/HostScript.h"
#include "platform/host/ParentModule.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

TEST(HostScriptTest, EventsAreKeptByFrameThenFileOrder)
{
    plat::HostScript script;
    // The frames are out of order on purpose, and the text mixes a trailing comment, a tab, a
    // carriage return and a last line without a newline. Of its seven lines, the comment and the
    // blank one give no event, which leaves five.
    ASSERT_TRUE(script.Parse("# pad check\n"
                             "10 press circle   # decide\n"
                             "\n"
                             "  3\tstick 128 0\r\n"
                             "10 release circle\n"
                             "3 suspend\n"
                             "120 resume"));
    EXPECT_EQ(script.Count(), 5u);
    EXPECT_EQ(script.LastFrame(), 120u);

    auto at3 = script.EventsAt(3);
    ASSERT_EQ(at3.size(), 2u);
    EXPECT_EQ(at3[0].verb, "stick");
    EXPECT_EQ(at3[0].args, (std::vector<std::string>{"128", "0"}));
    EXPECT_EQ(at3[0].line, 4u);
    EXPECT_EQ(at3[1].verb, "suspend");
    EXPECT_TRUE(at3[1].args.empty());

    auto at10 = script.EventsAt(10);
    ASSERT_EQ(at10.size(), 2u);
    EXPECT_EQ(at10[0].verb, "press");
    EXPECT_EQ(at10[0].args, (std::vector<std::string>{"circle"}));
    EXPECT_EQ(at10[1].verb, "release");

    EXPECT_TRUE(script.EventsAt(0).empty());
    EXPECT_TRUE(script.EventsAt(11).empty());
    EXPECT_EQ(script.EventsAt(120).size(), 1u);
}

TEST(HostScriptTest, BadLinesAreRefusedWithTheirLineNumber)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    // The first case has a good line before the bad one, so a count of 0 shows that a failed parse
    // keeps no events at all.
    for (Case c :
         {Case{"1 press up\nx press up\n", "line 2: frame 'x' is not a number"},
          Case{"5\n", "line 1: no verb after the frame"}, Case{"-1 press up\n", "line 1: frame '-1' is not a number"},
          Case{"99999999999999999999999 press\n", "line 1: frame '99999999999999999999999' is not a number"},
          Case{"12a press\n", "line 1: frame '12a' is not a number"}}) {
        plat::HostScript script;
        EXPECT_FALSE(script.Parse(c.text)) << c.text;
        EXPECT_EQ(script.Error(), c.error);
        EXPECT_EQ(script.Count(), 0u);
    }
}

TEST(HostScriptTest, LoadReadsAFileAndReportsAMissingOne)
{
    const std::string path = testing::TempDir() + "host_script_test.txt";
    {
        std::ofstream file(path);
        file << "0 msinsert\n2 press start\n";
    }
    plat::HostScript script;
    ASSERT_TRUE(script.Load(path));
    EXPECT_EQ(script.EventsAt(0).size(), 1u);
    std::remove(path.c_str());

    EXPECT_FALSE(script.Load(path));
    EXPECT_NE(script.Error().find("cannot read"), std::string::npos);

    // A folder opens like a file on this host: it is refused by name.
    EXPECT_FALSE(script.Load(testing::TempDir()));
    EXPECT_NE(script.Error().find("is a folder, not a script"), std::string::npos) << script.Error();
    // The earlier successful load left two events, and a failed load must not leave them behind.
    EXPECT_EQ(script.Count(), 0u);
}

TEST(ParentModuleTest, KeysAreTheSampleDiscsUntilSetAndNeedExactly88Bytes)
{
    plat::ParentModuleShared& shared = plat::GetParentModuleShared();
    EXPECT_EQ(shared.cipherKeyPiece[0], plat::kSampleDiscParentKeys[0]);
    EXPECT_EQ(shared.digestKeyPiece[0], plat::kSampleDiscParentKeys[16]);
    EXPECT_EQ(shared.checkValuePiece[7], plat::kSampleDiscParentKeys[87]);

    std::vector<uint8_t> bytes(88);
    // Each byte holds its own offset, so the values checked after loading show where each piece
    // starts: 0, 16 and 80.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i);
    EXPECT_FALSE(plat::SetParentModuleKeys(std::span(bytes).first(87)));
    // A refused set of 87 bytes must leave the current keys untouched.
    EXPECT_EQ(shared.cipherKeyPiece[1], plat::kSampleDiscParentKeys[1]);

    const std::string path = testing::TempDir() + "parent_keys.bin";
    std::string error;
    {
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), 89 - 1);
        file.put('x');  // one byte too many
    }
    EXPECT_FALSE(plat::LoadParentModuleKeys(path, error));
    EXPECT_NE(error.find("88 bytes"), std::string::npos);
    {
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), 88);
    }
    // The inner scope has closed the stream by now, so all 88 bytes are in the file.
    ASSERT_TRUE(plat::LoadParentModuleKeys(path, error));
    EXPECT_EQ(shared.cipherKeyPiece[15], 15);
    EXPECT_EQ(shared.digestKeyPiece[0], 16);
    EXPECT_EQ(shared.checkValuePiece[0], 80);
    std::remove(path.c_str());
    // Without this, later tests in the same process would see the counting bytes instead of the
    // sample keys.
    ASSERT_TRUE(plat::SetParentModuleKeys(plat::kSampleDiscParentKeys));
}

}  // namespace
