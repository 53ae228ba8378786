/*
 * Reads the command line into HostOptions and holds the usage text. ParseHostOptions resets the
 * options, walks the arguments from left to right through one chain of names, and then checks
 * which options may stand together. The small parsers above it accept a text only if all of it is
 * used up. The first problem ends the parse with false and a message in error, and the options may
 * then be partly filled.
 */
#include "host/HostOptions.h"

#include <cstdlib>

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

namespace {

// Takes plain decimal digits to the end of the text. "12a", "+5", "-1" and " 5" are refused, as is
// a number too large for 64 bits.
bool ParseCount(std::string_view text, uint64_t& value)
{
    if (text.empty())
        return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Same as ParseCount but with a leading minus allowed and the range of 32 bits: "-2" is taken,
// "2147483648" is refused.
bool ParseSigned(std::string_view text, int32_t& value)
{
    if (text.empty())
        return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// SET:NAME[,V=N...]; names are kept to the layout engine's 31 bytes.
bool ParseLayoutView(std::string_view text, std::optional<HostOptions::LayoutView>& out)
{
    // The help and error texts repeat this range as 0..113 and must change with it.
    constexpr int32_t kUiValueCount = 114;
    constexpr size_t kNameMax = 31;
    const size_t colon = text.find(':');
    // The position of the colon is also the length of the set name, so this line refuses a missing
    // colon, an empty name and one over 31 bytes.
    if (colon == std::string_view::npos || colon == 0 || colon > kNameMax)
        return false;
    // Filled on the side and moved to out at the very end, so a refused text leaves the caller's
    // value as it was.
    HostOptions::LayoutView view;
    view.set = std::string(text.substr(0, colon));
    std::string_view rest = text.substr(colon + 1);
    const size_t comma = rest.find(',');
    // Without a comma the position is npos and substr takes the whole rest.
    view.name = std::string(rest.substr(0, comma));
    if (view.name.empty() || view.name.size() > kNameMax)
        return false;
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    // The condition does not change inside the loop: it decides whether there are pairs at all,
    // and the break ends the list. "A:B,3=7,5=-2" yields (3, 7) and (5, -2). A trailing comma
    // leaves an empty pair, which is refused.
    while (comma != std::string_view::npos) {
        const size_t next = rest.find(',');
        const std::string_view pair = rest.substr(0, next);
        const size_t equals = pair.find('=');
        int32_t index = 0, number = 0;
        // ParseSigned refuses an empty side of the equals sign. The index may parse as negative
        // and is then refused by range, while the number may be negative.
        if (equals == std::string_view::npos || !ParseSigned(pair.substr(0, equals), index) || index < 0 ||
            index >= kUiValueCount || !ParseSigned(pair.substr(equals + 1), number))
            return false;
        // Pairs keep their order, and an index given twice is stored twice.
        view.values.emplace_back(index, number);
        if (next == std::string_view::npos)
            break;
        rest = rest.substr(next + 1);
    }
    out = std::move(view);
    return true;
}

}  // namespace

bool ParseHostOptions(int argc, const char* const* argv, HostOptions& options, std::string& error)
{
    // Starts from the defaults, so nothing from an earlier call survives. The error text is
    // written on failure alone and is not cleared here.
    options = HostOptions{};
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        // Only arguments with two dashes are split at the first equals sign, so a disc path that
        // contains one stays whole.
        if (arg.starts_with("--")) {
            if (size_t eq = arg.find('='); eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                inlineValue = arg.substr(eq + 1);
            }
        }
        // Takes the option's value from "--name=value" or the next argument.
        auto value = [&](std::string_view& out) {
            // The inline value may be empty, as in "--disc=". Each option decides below whether it
            // accepts that.
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return false;
            }
            // Moves the loop's own index, so the value is not read again as an argument. Whatever
            // comes next is taken, even if it looks like an option: "--script --headless" names a
            // file.
            out = argv[++i];
            return true;
        };

        std::string_view v;
        // Help is just noted and the rest of the line is still parsed, so a bad option after it
        // makes the call fail.
        if (name == "--help" || name == "-h") {
            options.help = true;
        } else if (name == "--headless") {
            options.headless = true;
        } else if (name == "--skip-unseen") {
            options.skipUnseen = true;
        } else if (name == "--memstick-read-only") {
            options.memStickReadOnly = true;
        } else if (name == "--download-request") {
            options.downloadRequest = true;
        } else if (name == "--disc") {
            if (!value(v))
                return false;
            options.disc = v;
        } else if (name == "--memstick") {
            if (!value(v))
                return false;
            options.memStick = v;
        } else if (name == "--frames") {
            if (!value(v))
                return false;
            uint64_t frames = 0;
            if (!ParseCount(v, frames)) {
                error = "--frames needs a whole number, not '" + std::string(v) + "'";
                return false;
            }
            options.frames = frames;
        } else if (name == "--script") {
            if (!value(v))
                return false;
            options.script = v;
        } else if (name == "--virtual-clock") {
            // The start is optional and can be given only after an equals sign. In
            // "--virtual-clock 5" the 5 is a separate argument and is read as the disc.
            uint64_t start = kDefaultVirtualClockStart;
            if (inlineValue && !ParseCount(*inlineValue, start)) {
                error = "--virtual-clock=START needs a whole number of microseconds";
                return false;
            }
            options.virtualClock = start;
        } else if (name == "--ge-threads") {
            if (!value(v))
                return false;
            uint64_t threads = 0;
            // The range is checked on the 64-bit number, before it is narrowed, so a huge value is
            // refused rather than wrapped into range.
            if (!ParseCount(v, threads) || threads == 0 || threads > kMaxGeThreads) {
                error = "--ge-threads needs a whole number from 1 to " + std::to_string(kMaxGeThreads) + ", not '" +
                        std::string(v) + "'";
                return false;
            }
            options.geThreads = uint32_t(threads);
        } else if (name == "--parent-keys") {
            if (!value(v))
                return false;
            options.parentKeys = v;
        } else if (name == "--dump-file") {
            if (!value(v))
                return false;
            // Game paths hold a colon themselves: the last one separates.
            const size_t colon = v.rfind(':');
            // Two colons are needed. "game:/font/x.bin:out.bin" splits before "out.bin", while
            // "game:/font/x.bin" alone would leave "game" on the left, which has no colon, and is
            // refused. It follows that the output name itself cannot hold a colon.
            if (colon == std::string_view::npos || colon == 0 || colon + 1 == v.size() ||
                v.substr(0, colon).find(':') == std::string_view::npos) {
                error = "--dump-file needs GAMEPATH:FILE";
                return false;
            }
            options.dumps.push_back({std::string(v.substr(0, colon)), std::string(v.substr(colon + 1))});
        } else if (name == "--dump-save") {
            if (!value(v))
                return false;
            // Here the first colon separates, since a frame number holds none, and the file name
            // may contain more. "120:out.bin" gives frame 120. The last test refuses an empty file
            // name; a missing frame fails in ParseCount.
            const size_t colon = v.find(':');
            uint64_t frame = 0;
            if (colon == std::string_view::npos || !ParseCount(v.substr(0, colon), frame) || colon + 1 == v.size()) {
                error = "--dump-save needs FRAME:FILE";
                return false;
            }
            options.saveDumps.push_back({frame, std::string(v.substr(colon + 1))});
        } else if (name == "--dump-ge") {
            if (!value(v))
                return false;
            // The same FRAME:FILE form as --dump-save, kept in a list of its own; each use adds an
            // entry.
            const size_t colon = v.find(':');
            uint64_t frame = 0;
            if (colon == std::string_view::npos || !ParseCount(v.substr(0, colon), frame) || colon + 1 == v.size()) {
                error = "--dump-ge needs FRAME:FILE";
                return false;
            }
            options.geDumps.push_back({frame, std::string(v.substr(colon + 1))});
        } else if (name == "--view-model") {
            if (!value(v))
                return false;
            options.viewModel = v;
        } else if (name == "--view-time") {
            if (!value(v))
                return false;
            char* end = nullptr;
            // strtof needs a terminated string, which a view does not promise, so the text is
            // copied first.
            std::string text(v);
            float time = std::strtof(text.c_str(), &end);
            // An empty text has to be refused by name, because end would then equal the end of the
            // text and pass. The range is tested as a negation so that NaN fails too.
            if (text.empty() || end != text.c_str() + text.size() || !(time >= 0 && time <= 1)) {
                error = "--view-time needs a time of day from 0 to 1, not '" + text + "'";
                return false;
            }
            options.viewTime = time;
        } else if (name == "--view-motion") {
            if (!value(v))
                return false;
            // The last comma separates, so the path may contain commas: "game:/a,b.bnd,12" gives
            // motion 12 of "game:/a,b.bnd".
            const size_t comma = v.rfind(',');
            std::string id = comma == std::string_view::npos ? "" : std::string(v.substr(comma + 1));
            char* end = nullptr;
            const long parsed = std::strtol(id.c_str(), &end, 10);
            // A missing comma has left the id empty and is refused with it; a comma at 0 means an
            // empty path. The upper limit is tested while the number is still a long, ahead of the
            // cast to 32 bits.
            if (comma == 0 || id.empty() || end != id.c_str() + id.size() || parsed < 0 || parsed > INT32_MAX) {
                error = "--view-motion needs ANIBND,ID (a game path and a motion id), not '" + std::string(v) + "'";
                return false;
            }
            options.viewMotion = v.substr(0, comma);
            options.viewMotionId = static_cast<int32_t>(parsed);
        } else if (name == "--view-map") {
            if (!value(v))
                return false;
            // The name becomes part of game paths, with folder and extension added around it, so a
            // slash or a dot is refused.
            if (v.empty() || v.find('/') != std::string_view::npos || v.find('.') != std::string_view::npos) {
                error = "--view-map needs a map name such as m0100, not '" + std::string(v) + "'";
                return false;
            }
            options.viewMap = v;
        } else if (name == "--view-drop") {
            if (!value(v))
                return false;
            const std::string text(v);
            const size_t comma = text.find(',');
            char* endX = nullptr;
            char* endZ = nullptr;
            // strtof stops at the comma, and the check below expects endX to point exactly there:
            // "12.5,-3" gives 12.5 and -3. Without a comma neither call is made and both end
            // pointers stay null.
            const float x = comma == std::string::npos ? 0.0f : std::strtof(text.c_str(), &endX);
            const float z = comma == std::string::npos ? 0.0f : std::strtof(text.c_str() + comma + 1, &endZ);
            // The missing comma is tested first, before the pointers are compared. An empty second
            // number needs its own test because strtof would leave endZ at the end of the text.
            // "inf" and "nan" do parse and are refused as not finite.
            if (comma == std::string::npos || comma == 0 || endX != text.c_str() + comma || comma + 1 == text.size() ||
                endZ != text.c_str() + text.size() || !std::isfinite(x) || !std::isfinite(z)) {
                error = "--view-drop needs X,Z (two numbers), not '" + text + "'";
                return false;
            }
            options.viewDrop = std::make_pair(x, z);
        } else if (name == "--view-sfx") {
            if (!value(v))
                return false;
            const size_t comma = v.find(',');
            // With no comma this is the whole text.
            const std::string_view id = v.substr(0, comma);
            uint64_t effect = 0, spawnValue = 0;
            const bool hasValue = comma != std::string_view::npos;
            // The value is parsed only if there is a comma, so "12" is complete and "12," is
            // refused. Both limits hold before the casts to 32 bits.
            if (!ParseCount(id, effect) || effect > 9999 ||
                (hasValue && (!ParseCount(v.substr(comma + 1), spawnValue) || spawnValue > INT32_MAX))) {
                error = "--view-sfx needs ID[,VALUE] (an effect id below 10000 and a spawn value), not '" +
                        std::string(v) + "'";
                return false;
            }
            options.viewSfx = static_cast<int32_t>(effect);
            // Clears the value of an earlier --view-sfx: after "5,2" and then "7" the effect is 7
            // without a value.
            options.viewSfxValue.reset();
            if (hasValue)
                options.viewSfxValue = static_cast<int32_t>(spawnValue);
        } else if (name == "--view-quest-board") {
            if (!value(v))
                return false;
            const size_t comma = v.find(',');
            uint64_t group = 0, entry = 0;
            // The entry stays 0 when it is not given: "2" is group 2, entry 0, and "2,1" is the
            // same group with entry 1.
            if (!ParseCount(v.substr(0, comma), group) || group > 3 ||
                (comma != std::string_view::npos && (!ParseCount(v.substr(comma + 1), entry) || entry > 1))) {
                error = "--view-quest-board needs GROUP[,ENTRY] (a board group from 0 to 3, entry 0 or 1), not '" +
                        std::string(v) + "'";
                return false;
            }
            options.viewQuestBoard =
                HostOptions::QuestBoardView{static_cast<int32_t>(group), static_cast<int32_t>(entry)};
        } else if (name == "--view-scene") {
            if (!value(v))
                return false;
            uint64_t scene = 0;
            // Scene numbers fill the four digits of the scene file's name, so 9999 is the largest.
            if (!ParseCount(v, scene) || scene > 9999) {
                error = "--view-scene needs a scene number below 10000, not '" + std::string(v) + "'";
                return false;
            }
            options.viewScene = static_cast<int32_t>(scene);
        } else if (name == "--view-quest") {
            if (!value(v))
                return false;
            uint64_t quest = 0;
            // Any id that fits a signed 32-bit number passes; whether the row exists is not
            // checked here.
            if (!ParseCount(v, quest) || quest > INT32_MAX) {
                error = "--view-quest needs a quest id (a Quest.param row), not '" + std::string(v) + "'";
                return false;
            }
            options.viewQuest = static_cast<int32_t>(quest);
        } else if (name == "--view-layout") {
            if (!value(v))
                return false;
            if (!ParseLayoutView(v, options.viewLayout)) {
                error = "--view-layout needs SET:NAME[,V=N...] (a layout set, a template and UI values 0..113), not '" +
                        std::string(v) + "'";
                return false;
            }
        } else if (name == "--view-party") {
            // Only noted here. The need for --view-layout is checked after the loop, so the two
            // may come in either order.
            options.viewParty = true;
        } else if (name == "--view-downloads") {
            options.viewDownloads = true;
        } else if (name == "--install-key") {
            if (!value(v))
                return false;
            options.installKey = v;
        } else if (name == "--save-prefix") {
            if (!value(v))
                return false;
            // The name is the start of a folder name that gets two digits added, so separators and
            // colons are refused along with an empty or long one.
            if (v.empty() || v.size() > 20 || v.find_first_of("/\\:") != std::string_view::npos) {
                error = "--save-prefix needs a folder name of 1 to 20 characters";
                return false;
            }
            options.savePrefix = v;
        } else if (name == "--sibling-save") {
            if (!value(v))
                return false;
            const size_t first = v.find(':');
            // The second search runs only after a first hit; otherwise npos is passed on and the
            // check below refuses the text.
            const size_t second = first == std::string_view::npos ? first : v.find(':', first + 1);
            const std::string_view kind = v.substr(0, first);
            // "4:SAVE:DATA.BIN" gives kind 4, prefix "SAVE" and file "DATA.BIN". An empty prefix
            // or file is refused, and a slash or backslash in either one. A further colon would
            // belong to the file name.
            if (second == std::string_view::npos || (kind != "3" && kind != "4" && kind != "5") ||
                second == first + 1 || second + 1 == v.size() ||
                v.substr(first + 1).find_first_of("/\\") != std::string_view::npos) {
                error = "--sibling-save needs KIND:PREFIX:FILE with kind 3, 4 or 5 and plain names";
                return false;
            }
            // The kind is known to be a single digit by now, so taking '0' away gives its number.
            options.siblingSaves.push_back({kind[0] - '0', std::string(v.substr(first + 1, second - first - 1)),
                                            std::string(v.substr(second + 1))});
        } else if (name == "--screenshot-at") {
            if (!value(v))
                return false;
            // The same FRAME:FILE form as the dumps: the first colon separates and the file name
            // must not be empty.
            const size_t colon = v.find(':');
            uint64_t frame = 0;
            if (colon == std::string_view::npos || !ParseCount(v.substr(0, colon), frame) || colon + 1 == v.size()) {
                error = "--screenshot-at needs FRAME:FILE";
                return false;
            }
            // Reached only when no name above matched. A lone "-" is not treated as an option and
            // goes on to be the disc.
            options.screenshots.push_back({frame, std::string(v.substr(colon + 1))});
        } else if (arg.starts_with("-") && arg.size() > 1) {
            error = "unknown option " + std::string(arg);
            return false;
        } else if (options.disc.empty()) {
            // A bare argument is the disc as long as none is set. A later --disc replaces it,
            // while a bare argument after --disc is refused as a second one.
            options.disc = arg;
        } else {
            error = "more than one disc given";
            return false;
        }
    }
    // The checks from here on look at the finished options, which makes the order of the arguments
    // irrelevant to them. The first clash found is the one reported.
    if (!options.viewMap.empty() && !options.viewModel.empty()) {
        error = "--view-map and --view-model are two viewers: give one";
        return false;
    }
    if (options.skipUnseen && !options.headless) {
        error = "--skip-unseen needs --headless (a window shows every frame)";
        return false;
    }
    if (options.viewDrop && options.viewMap.empty()) {
        error = "--view-drop needs --view-map";
        return false;
    }
    // Parsed effect ids are 0 to 9999, so a value of 0 or more tells that the option was given.
    if (options.viewSfx >= 0 && options.viewMap.empty()) {
        error = "--view-sfx needs --view-map";
        return false;
    }
    if (options.viewQuestBoard && (!options.viewMap.empty() || !options.viewModel.empty())) {
        error = "--view-quest-board opens the game's board: not with a viewer";
        return false;
    }
    // Covers the clash with --view-quest as well, which is why the quest check further down does
    // not name the layout.
    if (options.viewLayout &&
        (!options.viewMap.empty() || !options.viewModel.empty() || options.viewQuestBoard || options.viewQuest)) {
        error =
            "--view-layout shows a layout in place of the title: not with a viewer, --view-quest-board or --view-quest";
        return false;
    }
    if ((options.viewParty || options.viewDownloads) && !options.viewLayout) {
        // With both options given and no layout, the message names --view-party.
        error = std::string(options.viewParty ? "--view-party" : "--view-downloads") +
                " fills what a layout shown by --view-layout reads: not without it";
        return false;
    }
    // The quest and the board each choose what the game does after start-up, so they exclude each
    // other as well as the viewers.
    if (options.viewQuest && (!options.viewMap.empty() || !options.viewModel.empty() || options.viewQuestBoard)) {
        error = "--view-quest starts the game in a quest: not with a viewer or --view-quest-board";
        return false;
    }
    return true;
}

// Builds the whole text anew for each call; program must not be null. The names, ranges and
// defaults in it are typed by hand, so a change to an option, to the default clock start or to a
// limit above has to be repeated here.
std::string HostUsage(const char* program)
{
    // The first piece is made a std::string because two plain character pointers cannot be added.
    // The literals after it are joined by the compiler into one.
    return std::string("usage: ") + program +
           " [options] [DISC]\n"
           "Runs the game on a disc: a folder holding PSP_GAME/USRDIR/... or an ISO 9660 image.\n"
           "\n"
           "  DISC, --disc PATH      the disc folder or image (default: the sample disc of the build)\n"
           "  --memstick DIR         the memory-stick folder (default: $XDG_DATA_HOME/lumitara/ms0,\n"
           "                         else ~/.local/share/lumitara/ms0); made when missing\n"
           "  --memstick-read-only   the memory stick's write-protect switch on: nothing on it changes\n"
           "  --headless             no window: frames are drawn off screen\n"
           "  --download-request     the parent module asks the title for the downloadable content\n"
           "  --frames N             stop after N frames and exit 0 (the game itself never ends)\n"
           "  --script FILE          host script: '<frame> <verb> [args...]' a line, '#' comments;\n"
           "                         pad verbs press, release, stick, nosample; power verbs suspend,\n"
           "                         standby, resume; memory-stick verbs msinsert, msremove;\n"
           "                         disc verbs eject [MS], insert; display verb screenshot FILE\n"
           "  --virtual-clock[=US]   deterministic time that only waits advance, from US\n"
           "                         microseconds (default 1000000); the real-time clock then\n"
           "                         starts at 2000-01-01 00:00 UTC\n"
           "  --ge-threads N         threads drawing the software graphics engine's tiles (default:\n"
           "                         the machine's cores); 1 draws on the game's thread alone\n"
           "  --skip-unseen          with --headless: the graphics engine draws only the frames\n"
           "                         that pictures are taken of (--screenshot-at, the script's\n"
           "                         screenshots) and the two before each; the game runs the same\n"
           "  --parent-keys FILE     the parent module's 88 bytes of key pieces (default: those\n"
           "                         of the sample disc)\n"
           "  --install-key HEX      the installed copy's key, 32 hex digits (default: the sample\n"
           "                         disc's)\n"
           "  --save-prefix NAME     the game's save folders NAME00..NAME31 (default SAVESLOT)\n"
           "  --sibling-save K:P:F   save kind K (3, 4, 5) lists folders P00..P31 holding file F;\n"
           "                         repeatable (default: none)\n"
           "  --screenshot-at F:FILE write the screen after frame F to FILE (PNG); repeatable\n"
           "  --dump-file G:FILE     after frame 1, read the game's file G (e.g. game:/font/x.bin)\n"
           "                         with the game's loader and write its bytes to FILE; repeatable\n"
           "  --dump-save F:FILE     after frame F, write the game data's save image to FILE;\n"
           "                         repeatable\n"
           "  --dump-ge F:FILE       after frame F, record the graphics engine's next list (the next\n"
           "                         frame's picture) with the memory it reads to FILE; repeatable\n"
           "  --view-model P[,N]     after start-up, draw model N (default: the first) of the binder\n"
           "                         at game path P lit by light set 7 and fog track 0, in place\n"
           "                         of the boot sequence\n"
           "  --view-time T          the viewers' light time: 0 full day to 1 night (default 0)\n"
           "  --view-motion A,ID     the model viewer plays motion ID of the animation binder at\n"
           "                         game path A on the model, looping\n"
           "  --view-map NAME        after start-up, draw map NAME (game:/MapStudio/NAME.msb with\n"
           "                         game:/model/map/NAME.bnd) from its map camera, the reference\n"
           "                         point walking through the map's placement points, in place\n"
           "                         of the boot sequence; --view-time sets its light time\n"
           "  --view-drop X,Z        with --view-map: drop a body over (X, Z) onto the map's hit\n"
           "                         parts and print its foot height each second\n"
           "  --view-sfx ID[,VALUE]  with --view-map: show effect ID at the camera's reference\n"
           "                         point (with the spawn value VALUE and a white spawn colour\n"
           "                         when given), spawned again whenever it ends\n"
           "  --view-quest-board G[,E]\n"
           "                         once the village map runs, open the quest board of board\n"
           "                         group G (0..3) on its first tab (E 0, default) or on the\n"
           "                         cleared quests' tab (E 1), as a resident's talk choice does\n"
           "  --view-scene N         once the first map area allows scenes, ask for scene N\n"
           "                         (game:/model/scn/scnNNNN.bnd) as the play-scene command does:\n"
           "                         start cut 0, scene point 1, fades of 0.5 s\n"
           "  --view-quest ID        skip the title into a cleared new game whose party holds quest\n"
           "                         ID (a Quest.param row) and whose first scene is that quest's\n"
           "                         field; prints when the quest is given up\n"
           "  --view-layout SET:NAME[,V=N...]\n"
           "                         in place of the title, on a cleared game data: set UI value\n"
           "                         V to N (each pair), select layout set SET, open its template\n"
           "                         NAME and feed it the window layer's pad every frame; the\n"
           "                         party plates, the item trade and the download list get\n"
           "                         their screens' calls each frame\n"
           "  --view-party           with --view-layout: a sample party of four (the local player\n"
           "                         the second, ready), seven found rooms and a trade of three\n"
           "                         items against two\n"
           "  --view-downloads       with --view-layout: a sample download list of two categories,\n"
           "                         seven quests (the first received) and two cats\n"
           "  --help                 this text\n";
}
