/*
 * Checks how a command line becomes a HostOptions, or a refusal with an exact message. Each test
 * hands its arguments to the Parse helper, which adds a program name and calls ParseHostOptions,
 * then reads the filled options or the error text. Several tests parse repeatedly into one
 * HostOptions, so they also rely on a parse not being affected by what an earlier one left there.
 * The messages are compared word for word, so rewording one in the parser means changing it here
 * too.
 */
#include "host/HostOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Takes the list by value, so the insertion below changes only this copy. The result is false for
// a refused command line, with the reason in error.
bool Parse(std::vector<const char*> args, HostOptions& options, std::string& error)
{
    // Stands in for argv[0], which the parser does not count as a disc: otherwise the lone
    // "/my/disc" below would be refused as a second one. The insertion may move the vector's
    // storage, so data() has to be taken after it. No null pointer follows the last argument, as
    // it would in a real argv, so the parser has to stop by the count.
    args.insert(args.begin(), "lumitara");
    return ParseHostOptions(static_cast<int>(args.size()), args.data(), options, error);
}

// Mixes "--option value" with "--option=value" in a single command line, so an option that took
// one argument too many or too few would upset those after it.
TEST(HostOptionsTest, EveryOptionIsTakenInBothForms)
{
    HostOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--headless",
                       "--skip-unseen",
                       "--download-request",
                       "--frames",
                       "300",
                       "--disc=/d",
                       "--memstick",
                       "/ms",
                       "--memstick-read-only",
                       "--script",
                       "s.txt",
                       "--virtual-clock=5000",
                       "--parent-keys",
                       "k.bin",
                       "--install-key",
                       "00ff",
                       "--screenshot-at",
                       "12:a.png",
                       "--screenshot-at=30:b.png",
                       "--dump-file",
                       "game:/font/jis2ucs.bin:/tmp/out:x",
                       "--dump-save",
                       "10:save.bin",
                       "--dump-ge=1300:village.gecap",
                       "--ge-threads",
                       "3",
                       "--view-model",
                       "game:/model/obj/o000100.bnd,o000100",
                       "--view-time=0.25",
                       "--view-scene=12",
                       "--view-motion",
                       "game:/model/chr/c0100_00.anibnd,12"},
                      options, error))
        << error;
    EXPECT_TRUE(options.headless);
    EXPECT_TRUE(options.skipUnseen);
    EXPECT_TRUE(options.downloadRequest);
    EXPECT_EQ(options.frames, 300u);
    EXPECT_EQ(options.disc, "/d");
    EXPECT_EQ(options.memStick, "/ms");
    EXPECT_TRUE(options.memStickReadOnly);
    EXPECT_EQ(options.script, "s.txt");
    EXPECT_EQ(options.virtualClock, 5000u);
    EXPECT_EQ(options.parentKeys, "k.bin");
    EXPECT_EQ(options.installKey, "00ff");
    // A repeated option adds to the list in command-line order instead of replacing the earlier
    // one. The size is asserted first because indexing a shorter vector would be undefined; the
    // lists below do the same.
    ASSERT_EQ(options.screenshots.size(), 2u);
    EXPECT_EQ(options.screenshots[1].frame, 30u);
    EXPECT_EQ(options.screenshots[1].path, "b.png");
    ASSERT_EQ(options.dumps.size(), 1u);
    // The last colon separates: the host path may not hold one, the game path must.
    EXPECT_EQ(options.dumps[0].gamePath, "game:/font/jis2ucs.bin:/tmp/out");
    EXPECT_EQ(options.dumps[0].hostPath, "x");
    ASSERT_EQ(options.saveDumps.size(), 1u);
    EXPECT_EQ(options.saveDumps[0].frame, 10u);
    EXPECT_EQ(options.saveDumps[0].path, "save.bin");
    ASSERT_EQ(options.geDumps.size(), 1u);
    EXPECT_EQ(options.geDumps[0].frame, 1300u);
    EXPECT_EQ(options.geDumps[0].path, "village.gecap");
    EXPECT_EQ(options.geThreads, 3u);
    // The model's value is kept whole, comma included, whereas the motion's value further down is
    // split at its comma into a path and the number 12.
    EXPECT_EQ(options.viewModel, "game:/model/obj/o000100.bnd,o000100");
    // 0.25 has an exact binary form, so comparing floats with == is sound here. A value such as
    // 0.1 would need care with its type or a tolerance.
    EXPECT_EQ(options.viewTime, 0.25f);
    EXPECT_EQ(options.viewScene, 12);
    EXPECT_EQ(options.viewMotion, "game:/model/chr/c0100_00.anibnd");
    EXPECT_EQ(options.viewMotionId, 12);
    EXPECT_FALSE(options.help);
}

TEST(HostOptionsTest, TheMapViewerTakesAMapNameAndADropPoint)
{
    HostOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--view-map", "m0100", "--view-drop=5,-2.5", "--view-time", "0.75"}, options, error)) << error;
    EXPECT_EQ(options.viewMap, "m0100");
    ASSERT_TRUE(options.viewDrop.has_value());
    EXPECT_EQ(options.viewDrop->first, 5.0f);
    EXPECT_EQ(options.viewDrop->second, -2.5f);
    EXPECT_EQ(options.viewTime, 0.75f);
    // -1 stands for no effect asked for, since 0 could be an id.
    EXPECT_EQ(options.viewSfx, -1);
    ASSERT_TRUE(Parse({"--view-map", "m0100", "--view-sfx", "107,69"}, options, error)) << error;
    EXPECT_EQ(options.viewSfx, 107);
    EXPECT_EQ(options.viewSfxValue, 69);
    ASSERT_TRUE(Parse({"--view-map", "m0100", "--view-sfx=105"}, options, error)) << error;
    EXPECT_EQ(options.viewSfx, 105);
    // The parse before this one set the value to 69 in the same object, so this also shows that
    // the old value does not survive.
    EXPECT_FALSE(options.viewSfxValue.has_value());
}

TEST(HostOptionsTest, TheQuestBoardViewTakesAGroupAndAnEntryTab)
{
    HostOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--view-quest-board", "2"}, options, error)) << error;
    // Asserted, not expected: the lines below dereference the optional, which is undefined when it
    // is empty.
    ASSERT_TRUE(options.viewQuestBoard.has_value());
    EXPECT_EQ(options.viewQuestBoard->group, 2);
    // Without ",ENTRY" the entry is 0. The next parse gives "0,1", which changes both numbers.
    EXPECT_EQ(options.viewQuestBoard->entry, 0);
    ASSERT_TRUE(Parse({"--view-quest-board=0,1"}, options, error)) << error;
    EXPECT_EQ(options.viewQuestBoard->group, 0);
    EXPECT_EQ(options.viewQuestBoard->entry, 1);
    EXPECT_NE(HostUsage("lumitara").find("--view-quest-board"), std::string::npos);
    // The board from the previous parse must be gone by now, because --view-quest together with
    // --view-quest-board is refused.
    ASSERT_TRUE(Parse({"--view-quest", "1001"}, options, error)) << error;
    EXPECT_EQ(options.viewQuest, 1001);
    EXPECT_NE(HostUsage("lumitara").find("--view-quest ID"), std::string::npos);
}

TEST(HostOptionsTest, TheLayoutViewTakesASetATemplateAndUiValues)
{
    HostOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--view-layout", "Title:Layout_Download_contents,106=0,88=-1"}, options, error)) << error;
    ASSERT_TRUE(options.viewLayout.has_value());
    EXPECT_EQ(options.viewLayout->set, "Title");
    EXPECT_EQ(options.viewLayout->name, "Layout_Download_contents");
    // The pairs keep the order given, not sorted by index: 106 comes before 88. A value may be
    // negative, as in "88=-1", but an index may not, as the list of bad views shows.
    const std::vector<std::pair<int32_t, int32_t>> values = {{106, 0}, {88, -1}};
    EXPECT_EQ(options.viewLayout->values, values);
    ASSERT_TRUE(Parse({"--view-layout=System:Layout_Multiplay"}, options, error)) << error;
    EXPECT_TRUE(options.viewLayout->values.empty());
    EXPECT_NE(HostUsage("lumitara").find("--view-layout SET:NAME"), std::string::npos);
    // In order: no colon, an empty set, an empty name, a value without "=", an index one past the
    // last (113), a negative index, a trailing comma with nothing after it, and a name of 33
    // characters.
    const char* const bad[] = {"Title",
                               ":Layout_Multiplay",
                               "System:",
                               "System:Layout,106",
                               "System:Layout,114=1",
                               "System:Layout,-1=0",
                               "System:Layout,",
                               "System:Layout_With_A_Name_Longer_Than_31"};
    for (const char* view : bad) {
        EXPECT_FALSE(Parse({"--view-layout", view}, options, error)) << view;
        // The message quotes the whole argument as given, not just the part that failed, so one
        // expected text serves for all the cases.
        EXPECT_EQ(error, std::string("--view-layout needs SET:NAME[,V=N...] (a layout set, a template and UI values "
                                     "0..113), not '") +
                             view + "'");
    }
    // Each option is valid alone; only the pair is refused.
    EXPECT_FALSE(Parse({"--view-layout", "System:Layout_Multiplay", "--view-quest", "1001"}, options, error));
    EXPECT_EQ(error, "--view-layout shows a layout in place of the title: not with a viewer, --view-quest-board or "
                     "--view-quest");
}

TEST(HostOptionsTest, TheLayoutViewsSamplesGoOnlyWithIt)
{
    HostOptions options;
    std::string error;
    ASSERT_TRUE(
        Parse({"--view-layout", "Village:Layout_ItemTrade", "--view-party", "--view-downloads"}, options, error))
        << error;
    EXPECT_TRUE(options.viewParty);
    EXPECT_TRUE(options.viewDownloads);
    // The same object held a layout after the first parse. The refusal shows that a layout counts
    // only when it is on the same command line.
    EXPECT_FALSE(Parse({"--view-party"}, options, error));
    EXPECT_EQ(error, "--view-party fills what a layout shown by --view-layout reads: not without it");
    // Another viewer does not stand in for the layout: --view-map is accepted alone, yet the
    // samples are still refused with it.
    EXPECT_FALSE(Parse({"--view-downloads", "--view-map", "m0100"}, options, error));
    EXPECT_EQ(error, "--view-downloads fills what a layout shown by --view-layout reads: not without it");
}

TEST(HostOptionsTest, DefaultsAndThePositionalDisc)
{
    HostOptions options;
    std::string error;
    // An argument without leading dashes is the disc, the same field --disc fills. Bare
    // --virtual-clock takes the default start instead of asking for a value; a start of one's own
    // is joined on with "=", as in "--virtual-clock=5000".
    ASSERT_TRUE(Parse({"/my/disc", "--virtual-clock"}, options, error));
    EXPECT_EQ(options.disc, "/my/disc");
    EXPECT_EQ(options.virtualClock, kDefaultVirtualClockStart);
    // The optional keeps "not given" apart from any number the user could pass.
    EXPECT_FALSE(options.frames.has_value());
    EXPECT_FALSE(options.geThreads.has_value());
    EXPECT_FALSE(options.headless);
    EXPECT_TRUE(options.memStick.empty());

    ASSERT_TRUE(Parse({"--help"}, options, error));
    EXPECT_TRUE(options.help);
    EXPECT_NE(HostUsage("lumitara").find("--virtual-clock"), std::string::npos);
}

TEST(HostOptionsTest, BadCommandLinesAreRefused)
{
    struct Case
    {
        std::vector<const char*> args;
        const char* error;
    };
    // Many rows sit just outside a limit: 0 and 257 for a range of 1 to 256, or 10000 where ids
    // must be below it. For "game:/a.bin" the last colon is the one after "game", which leaves a
    // game path without a colon, hence the refusal. A missing value and an empty one differ:
    // "--frames" alone needs a value, while "--view-map=" is refused for its content, quoted as
    // ''.
    const std::vector<Case> cases = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames needs a whole number, not 'ten'"},
        {{"--frames=-3"}, "--frames needs a whole number, not '-3'"},
        {{"--virtual-clock=soon"}, "--virtual-clock=START needs a whole number of microseconds"},
        {{"--ge-threads", "0"}, "--ge-threads needs a whole number from 1 to 256, not '0'"},
        {{"--ge-threads=257"}, "--ge-threads needs a whole number from 1 to 256, not '257'"},
        {{"--screenshot-at", "12"}, "--screenshot-at needs FRAME:FILE"},
        {{"--screenshot-at", "12:"}, "--screenshot-at needs FRAME:FILE"},
        {{"--dump-file", "game:/a.bin"}, "--dump-file needs GAMEPATH:FILE"},
        {{"--dump-file", "a.bin:out"}, "--dump-file needs GAMEPATH:FILE"},
        {{"--dump-file", "game:/a.bin:"}, "--dump-file needs GAMEPATH:FILE"},
        {{"--dump-save", "10"}, "--dump-save needs FRAME:FILE"},
        {{"--dump-save", "x:save.bin"}, "--dump-save needs FRAME:FILE"},
        {{"--dump-save", "10:"}, "--dump-save needs FRAME:FILE"},
        {{"--dump-ge", "10"}, "--dump-ge needs FRAME:FILE"},
        {{"--skip-unseen"}, "--skip-unseen needs --headless (a window shows every frame)"},
        {{"--view-time", "dusk"}, "--view-time needs a time of day from 0 to 1, not 'dusk'"},
        {{"--view-time=1.5"}, "--view-time needs a time of day from 0 to 1, not '1.5'"},
        {{"--view-motion", "game:/a.anibnd"},
         "--view-motion needs ANIBND,ID (a game path and a motion id), not 'game:/a.anibnd'"},
        {{"--view-motion", "game:/a.anibnd,walk"},
         "--view-motion needs ANIBND,ID (a game path and a motion id), not 'game:/a.anibnd,walk'"},
        {{"--view-motion=,1"}, "--view-motion needs ANIBND,ID (a game path and a motion id), not ',1'"},
        {{"--view-map", "../m0100"}, "--view-map needs a map name such as m0100, not '../m0100'"},
        {{"--view-map="}, "--view-map needs a map name such as m0100, not ''"},
        {{"--view-map", "m0100", "--view-drop", "5"}, "--view-drop needs X,Z (two numbers), not '5'"},
        {{"--view-map", "m0100", "--view-drop", "5,"}, "--view-drop needs X,Z (two numbers), not '5,'"},
        {{"--view-map", "m0100", "--view-drop", "x,5"}, "--view-drop needs X,Z (two numbers), not 'x,5'"},
        {{"--view-map", "m0100", "--view-drop", "1,2,3"}, "--view-drop needs X,Z (two numbers), not '1,2,3'"},
        {{"--view-map", "m0100", "--view-drop", "inf,0"}, "--view-drop needs X,Z (two numbers), not 'inf,0'"},
        {{"--view-drop", "5,5"}, "--view-drop needs --view-map"},
        {{"--view-sfx", "105"}, "--view-sfx needs --view-map"},
        {{"--view-map", "m0100", "--view-sfx", "10000"},
         "--view-sfx needs ID[,VALUE] (an effect id below 10000 and a spawn value), not '10000'"},
        {{"--view-map", "m0100", "--view-sfx", "107,"},
         "--view-sfx needs ID[,VALUE] (an effect id below 10000 and a spawn value), not '107,'"},
        {{"--view-map", "m0100", "--view-sfx", "107,-1"},
         "--view-sfx needs ID[,VALUE] (an effect id below 10000 and a spawn value), not '107,-1'"},
        {{"--view-map", "m0100", "--view-model", "game:/a.bnd"},
         "--view-map and --view-model are two viewers: give one"},
        {{"--view-quest-board", "4"},
         "--view-quest-board needs GROUP[,ENTRY] (a board group from 0 to 3, entry 0 or 1), not '4'"},
        {{"--view-quest-board", "0,2"},
         "--view-quest-board needs GROUP[,ENTRY] (a board group from 0 to 3, entry 0 or 1), not '0,2'"},
        {{"--view-quest-board", "0,"},
         "--view-quest-board needs GROUP[,ENTRY] (a board group from 0 to 3, entry 0 or 1), not '0,'"},
        {{"--view-quest-board", "0", "--view-map", "m0100"},
         "--view-quest-board opens the game's board: not with a viewer"},
        {{"--view-scene", "10000"}, "--view-scene needs a scene number below 10000, not '10000'"},
        {{"--view-scene=-1"}, "--view-scene needs a scene number below 10000, not '-1'"},
        {{"--view-quest", "-1"}, "--view-quest needs a quest id (a Quest.param row), not '-1'"},
        {{"--view-quest", "1001", "--view-quest-board", "0"},
         "--view-quest starts the game in a quest: not with a viewer or --view-quest-board"},
        {{"--fast"}, "unknown option --fast"},
        {{"a", "b"}, "more than one disc given"},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so no row can pass or fail because of what an earlier one left. The
        // expected message is printed on failure to tell which row it was.
        HostOptions options;
        std::string error;
        EXPECT_FALSE(Parse(c.args, options, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

TEST(HostOptionsTest, SaveFolderSettings)
{
    HostOptions options;
    std::string error;
    // The value reads KIND:PREFIX:FILE, so "3:OLDGAME:DATA.BIN" gives kind 3, prefix OLDGAME and
    // file DATA.BIN. Repeats add up in order.
    ASSERT_TRUE(Parse({"--save-prefix", "MYSAVE", "--sibling-save", "3:OLDGAME:DATA.BIN", "--sibling-save=5:SYS:S.BIN"},
                      options, error))
        << error;
    EXPECT_EQ(options.savePrefix, "MYSAVE");
    ASSERT_EQ(options.siblingSaves.size(), 2u);
    EXPECT_EQ(options.siblingSaves[0].kind, 3);
    EXPECT_EQ(options.siblingSaves[0].prefix, "OLDGAME");
    EXPECT_EQ(options.siblingSaves[0].fileName, "DATA.BIN");
    EXPECT_EQ(options.siblingSaves[1].kind, 5);
    // A kind of 6, a missing file part, an empty prefix, an empty file, and a slash in either
    // name. Only the refusal is checked here, not the wording.
    for (const char* bad : {"6:A:B", "3:A", "3::B", "3:A:", "3:../A:B", "3:A:x/y"}) {
        HostOptions other;
        EXPECT_FALSE(Parse({"--sibling-save", bad}, other, error)) << bad;
    }
    // Empty, a slash, a backslash (doubled only for the C++ literal), and a prefix of 22
    // characters.
    for (const char* bad : {"", "A/B", "..\\x", "PREFIXLONGERTHANTWENTY"}) {
        HostOptions other;
        EXPECT_FALSE(Parse({"--save-prefix", bad}, other, error)) << bad;
    }
}

}  // namespace
