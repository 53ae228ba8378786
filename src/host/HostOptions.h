#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The host's settings. The game never sees them: the host hands each to the
// platform layer before the game starts.
struct HostOptions
{
    std::string disc;               // folder holding PSP_GAME/USRDIR/... or an ISO image; empty: the sample disc
    std::string memStick;           // empty: the default folder under the user's data directory
    bool memStickReadOnly = false;  // the stick's write-protect switch on
    bool headless = false;
    bool downloadRequest = false;          // the parent module's download request set to 1
    std::optional<uint64_t> frames;        // stop after this many frames
    std::string script;                    // host script file
    std::optional<uint64_t> virtualClock;  // start of the virtual clock, microseconds
    std::string parentKeys;                // 88-byte file of the parent module's key pieces
    std::string installKey;                // 32 hex digits: the installed copy's key
    std::string savePrefix;                // the save folders' prefix; empty: "SAVESLOT"
    struct SiblingSave
    {
        int32_t kind;  // 3, 4 or 5
        std::string prefix;
        std::string fileName;
    };
    std::vector<SiblingSave> siblingSaves;
    struct Screenshot
    {
        uint64_t frame;
        std::string path;
    };
    std::vector<Screenshot> screenshots;
    struct Dump
    {
        std::string gamePath;  // read with the game's own loader after frame 1
        std::string hostPath;
    };
    std::vector<Dump> dumps;
    struct SaveDump
    {
        uint64_t frame;  // the game data's save image after this frame
        std::string path;
    };
    std::vector<SaveDump> saveDumps;
    // The graphics engine's next list after this frame (the next frame's
    // picture) with the memory it reads, recorded to a file (GeCapture.h).
    std::vector<SaveDump> geDumps;
    std::string viewModel;                            // --view-model PATH[,NAME]: the model viewer in place of the boot
    std::optional<float> viewTime;                    // --view-time T: the viewer's time of day (0..1)
    std::string viewMotion;                           // --view-motion ANIBND,ID: the animation binder the viewer plays
    int32_t viewMotionId = -1;                        //   and the motion id it plays from it
    std::string viewMap;                              // --view-map NAME: the map viewer in place of the boot
    std::optional<std::pair<float, float>> viewDrop;  // --view-drop X,Z: a body dropped over the map
    int32_t viewSfx = -1;                             // --view-sfx ID[,VALUE]: an effect shown over the map
    std::optional<int32_t> viewSfxValue;              //   and the spawn value it is spawned with
    struct QuestBoardView
    {
        int32_t group;  // the board group, 0..3
        int32_t entry;  // 0 the first tab, 1 the cleared quests' tab
    };
    std::optional<QuestBoardView> viewQuestBoard;  // --view-quest-board GROUP[,ENTRY]: opened once the village runs
    int32_t viewScene = -1;                        // --view-scene N: scene N asked for in the first map area
    std::optional<int32_t> viewQuest;              // --view-quest ID: a new game that starts in quest ID's field
    struct LayoutView
    {
        std::string set;                                  // the layout set ("Title", "System", ...)
        std::string name;                                 // the template opened
        std::vector<std::pair<int32_t, int32_t>> values;  // UI values set first
    };
    std::optional<LayoutView> viewLayout;  // --view-layout SET:NAME[,V=N...]: a layout in place of the title
    bool viewParty = false;                // --view-party: a sample party for the layout view
    bool viewDownloads = false;            // --view-downloads: a sample download list for the layout view
    std::optional<uint32_t> geThreads;     // threads of the software graphics engine; default: the cores
    bool skipUnseen = false;               // headless: the engine draws only the frames pictures are taken of
    bool help = false;
};

inline constexpr uint64_t kDefaultVirtualClockStart = 1000000;
inline constexpr uint32_t kMaxGeThreads = 256;

// Parses the command line (argv[0] is the program). False, with error set,
// for an unknown option, a missing or bad value, or a second disc.
bool ParseHostOptions(int argc, const char* const* argv, HostOptions& options, std::string& error);

// The text of --help.
std::string HostUsage(const char* program);
