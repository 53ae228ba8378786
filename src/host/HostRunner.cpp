#include "fs/FileManager.h"
#include "host/HostRunner.h"
#include "host/LayoutViewSample.h"
#include "host/MapViewer.h"
#include "host/ModelViewer.h"

#include "app/GameSequence.h"
#include "app/QuestScene.h"
#include "app/TaskManager.h"
#include "event/QuestGauge.h"
#include "foundation/util/RandomGenerator.h"
#include "fs/FileSync.h"
#include "fs/IndexedHeapBuffer.h"
#include "gamedata/GameData.h"
#include "gamedata/SaveImage.h"
#include "foundation/memory/HeapManager.h"
#include "layout/Layout.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "resource/MessageBank.h"
#include "menu/UiSystem.h"
#include "platform/savedata/SaveData.h"
#include "platform/display/Display.h"
#include "platform/display/GeCapture.h"
#include "platform/display/GeExecute.h"
#include "platform/host/CallTrace.h"
#include "platform/host/HostPaths.h"
#include "platform/host/ParentModule.h"
#include "platform/io/FileIo.h"
#include "platform/kernel/Callback.h"
#include "platform/kernel/Clock.h"
#include "platform/kernel/Rtc.h"
#include "platform/kernel/ScriptEvents.h"
#include "platform/kernel/System.h"
#include "platform/kernel/Thread.h"
#include "platform/osk/Osk.h"
#include "platform/pad/Pad.h"
#include "platform/umd/InstallKey.h"
#include "platform/umd/Umd.h"
#include "world/SceneHolder.h"
#include "field/VillageNewsPresenter.h"
#include "graphics/FadeSet.h"
#include "village/HoldMask.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstdio>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#ifndef LUMITARA_SAMPLE_DISC
#define LUMITARA_SAMPLE_DISC ""
#endif

namespace {

// 2000-01-01 00:00 UTC: where the real-time clock starts on the virtual clock.
constexpr uint64_t kVirtualClockRtcTick = plat::kRtcTickAtUnixEpoch + 946684800ull * 1000000ull;

struct HostRun
{
    HostOptions options;
    plat::HostScript script;
    bool questBoardOpened = false;
    bool layoutOpened = false;
    bool sceneRequested = false;
    // --view-quest: the quest field seen in play, and a drain of its gauge
    // (traced by the gauge) waiting to be reported after its frame.
    bool questInPlay = false;
    bool questGaugeReset = false;
    // The engine capture asked for and not yet written: its index in
    // options.geDumps (-1: none) and the bytes the engine records into.
    int32_t geDump = -1;
    std::vector<uint8_t> geCapture;
    // With --skip-unseen: the frames after which pictures are taken, sorted.
    std::vector<uint64_t> looks;
    uint64_t framesDone = 0;
    // Power events handed over while the game waited (by event index), the
    // script's power held (a suspend or standby not yet resumed), the thread
    // that runs the frames, and the wait under way: the frames done when it
    // began and its start.
    std::vector<bool> handed;
    bool powerHeld = false;
    plat::ThreadId frameThread = -1;
    uint64_t waitFrames = ~0ull;
    uint64_t waitStartMicros = 0;
};

HostRun s_run;

using ScriptHandler = bool (*)(std::string_view verb, std::span<const std::string_view> args);

// Each platform module that owns script verbs, tried in turn.
constexpr ScriptHandler kScriptHandlers[] = {
    &plat::PadHandleScriptEvent, &plat::KernelHandleScriptEvent,  &plat::IoHandleScriptEvent,
    &plat::UmdHandleScriptEvent, &plat::DisplayHandleScriptEvent, &plat::OskHandleScriptEvent,
};

// A setting that could not do what it was asked ends the run: a check that
// meant to write a file never passes without it.
[[noreturn]] void FailSetting(const std::string& message)
{
    std::fprintf(stderr, "lumitara: %s\n", message.c_str());
    plat::ExitGame(1);
    std::abort();
}

// A file the game met damaged or missing: one it can do without is named and
// the run goes on; without one the run ends, naming it.
void OnFileFault(const char* path, const char* what, bool fatal)
{
    if (!fatal) {
        std::fprintf(stderr, "lumitara: %s: %s (the game goes on without it)\n", path, what);
        return;
    }
    std::fprintf(stderr, "lumitara: cannot go on: %s: %s\n", path, what);
    plat::ExitGame(3);
}

// Reads each file with the game's own synchronous load and writes what it
// returned (nothing when the load failed).
void DumpFiles()
{
    // The dumps run inside the frame hook: a keep-alive frame started by their
    // loads would run the next frame, and its hook, before this one is done.
    CFileManager& files = GetFileManager();
    const auto keepAlive = files.GetKeepAlive();
    files.SetKeepAlive(nullptr);
    for (const HostOptions::Dump& dump : s_run.options.dumps) {
        CIndexedHeapBuffer buffer(kHeapGameResource);
        const int32_t size = LoadFileSync(buffer, dump.gamePath.c_str(), false);
        const size_t bytes = size > 0 && buffer.GetData() != nullptr ? static_cast<size_t>(size) : 0;
        std::string error;
        if (!plat::HostWriteFile(dump.hostPath, buffer.GetData(), bytes, error))
            FailSetting("--dump-file: " + error);
        std::printf("lumitara: dumped %s (%zu bytes)\n", dump.gamePath.c_str(), bytes);
    }
    files.SetKeepAlive(keepAlive);
}

// Writes the save image of the game data as the game would save it now
// (nothing is written while there is no game data).
void DumpSaves(uint64_t framesDone)
{
    for (const HostOptions::SaveDump& dump : s_run.options.saveDumps) {
        if (dump.frame != framesDone)
            continue;
        std::vector<uint8_t> image(SaveImageSize());
        if (!SaveImageWrite(GetGameData(), image))
            FailSetting("--dump-save: frame " + std::to_string(framesDone) + ": no game data to save to " + dump.path);
        std::string error;
        if (!plat::HostWriteFile(dump.path, image.data(), image.size(), error))
            FailSetting("--dump-save: " + error);
        std::printf("lumitara: save image after frame %llu written to %s (%zu bytes)\n",
                    static_cast<unsigned long long>(framesDone), dump.path.c_str(), image.size());
    }
}

// A whole word as an unsigned decimal number.
bool IsNumber(const std::string& word, uint32_t* value)
{
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, *value);
    return !word.empty() && ec == std::errc{} && ptr == end;
}

// The verbs the platform modules own, with the arguments each takes. A line
// that no module would take whole is refused before the game starts.
bool CheckScriptEvent(const plat::HostScriptEvent& event, std::string& error)
{
    const std::string& verb = event.verb;
    const std::vector<std::string>& args = event.args;
    uint32_t number = 0;
    bool good;
    if (verb == "press" || verb == "release") {
        good = !args.empty() && std::all_of(args.begin(), args.end(), [](const std::string& word) {
            uint32_t mask = 0;
            return plat::PadParseButton(word, &mask);
        });
    } else if (verb == "stick") {
        uint32_t y = 0;
        good = args.size() == 2 && IsNumber(args[0], &number) && IsNumber(args[1], &y) && number <= 255 && y <= 255;
    } else if (verb == "nosample") {
        good = args.empty() || (args.size() == 1 && IsNumber(args[0], &number) && number > 0);
    } else if (verb == "eject") {
        good = args.empty() || (args.size() == 1 && IsNumber(args[0], &number));
    } else if (verb == "screenshot") {
        good = args.size() == 1;
        if (good && !plat::HostCanWriteFile(args[0], error)) {
            error = "script line " + std::to_string(event.line) + ": " + error;
            return false;
        }
    } else if (verb == "osktype") {
        good = !args.empty();
    } else if (verb == "suspend" || verb == "standby" || verb == "resume" || verb == "msinsert" || verb == "msremove" ||
               verb == "insert" || verb == "oskaccept" || verb == "oskcancel") {
        good = args.empty();
    } else {
        error = "script line " + std::to_string(event.line) + ": unknown verb '" + verb + "'";
        return false;
    }
    if (!good)
        error = "script line " + std::to_string(event.line) + ": bad arguments to '" + verb + "'";
    return good;
}

// Every file the run was asked to write must be writable before it starts.
bool CheckOutputs(const HostOptions& options, std::string& error)
{
    auto check = [&](const char* setting, const std::string& path) {
        if (plat::HostCanWriteFile(path, error))
            return true;
        error = std::string(setting) + ": " + error;
        return false;
    };
    for (const HostOptions::Screenshot& shot : options.screenshots)
        if (!check("--screenshot-at", shot.path))
            return false;
    for (const HostOptions::SaveDump& dump : options.saveDumps)
        if (!check("--dump-save", dump.path))
            return false;
    for (const HostOptions::Dump& dump : options.dumps)
        if (!check("--dump-file", dump.hostPath))
            return false;
    return true;
}

// Once the village map runs (its screen's flag set, the loading screen gone,
// the player free to walk) the board opens as a resident's talk choice opens
// it: its group, its entry tab, then its flag.
void OpenQuestBoardView(uint64_t framesDone)
{
    const std::optional<HostOptions::QuestBoardView>& view = s_run.options.viewQuestBoard;
    if (!view || s_run.questBoardOpened || UiFlagGet(1) == 0 || UiFlagGet(17) != 0 || !menupad::IsFieldLayerEnabled())
        return;
    UiValueSet(53, view->group);
    UiValueSet(51, view->entry);
    UiFlagSet(46, 1);
    s_run.questBoardOpened = true;
    std::printf("lumitara: quest board of group %d opened after frame %llu\n", view->group,
                static_cast<unsigned long long>(framesDone));
}

// --view-layout: once the title holds at its start, the set (loaded as the
// title loads its own when it is not registered yet) with the gallery's
// texts, a cleared game data, the UI values, then the layout; after that the
// window layer's pad goes to the layout every frame.
void RunLayoutView()
{
    const std::optional<HostOptions::LayoutView>& view = s_run.options.viewLayout;
    if (!view || g_menuManager == nullptr)
        return;
    if (s_run.layoutOpened) {
        CLayoutDialog* layout = g_menuManager->FindLayout(view->name.c_str());
        if (DriveViewWidgets(layout))
            LayoutDialogFeedPad(layout);
        return;
    }
    if (!IsTitleHolding())
        return;
    constexpr int32_t kViewSlot = 3, kGallerySlot = 17;
    const char* set = view->set.c_str();
    if (g_menuManager->FindSet(set) == nullptr) {
        const std::string drb = "game:/menu/Drb/" + view->set + ".drb";
        const std::string binder = "game:/menu/TexBnd/" + view->set + ".bnd";
        if (g_menuManager->LoadDrbSlot(kViewSlot, drb.c_str()) == 0)
            FailSetting("--view-layout: no layout set '" + view->set + "' (" + drb + ")");
        g_menuManager->LoadTextureSlot(kViewSlot, binder.c_str(), -1, 0);
        if (g_menuManager->RegisterSet(set, (view->set + ".drb").c_str(), (view->set + ".bnd").c_str()) == 0)
            FailSetting("--view-layout: '" + drb + "' is no layout set the game can read");
    }
    if (CMessageBank* bank = GetMessageBank(); bank != nullptr && !bank->IsLoaded(kGallerySlot))
        bank->Load(GetHeap(kHeapGameResource), kGallerySlot, "game:/msg/Gallery.fmg", false, false);
    if (CGameData* data = GetGameData())
        data->ClearAll();
    if (s_run.options.viewParty)
        FillViewParty();
    if (s_run.options.viewDownloads && !FillViewDownloads())
        FailSetting("--view-downloads: no room for the download list");
    for (const auto& [index, number] : view->values)
        UiValueSet(index, number);
    CLayout* chosen = g_menuManager->SelectSet(set);
    if (chosen == nullptr || chosen->FindTemplate(view->name.c_str()) == nullptr)
        FailSetting("--view-layout: layout set '" + view->set + "' has no template '" + view->name + "'");
    g_menuManager->OpenLayout(view->name.c_str(), view->name.c_str(), 0);
    OpenViewWidgets(g_menuManager->FindLayout(view->name.c_str()));
    menupad::EnableLayer(menupad::kWindowLayer);
    // The title would fade its screens in; the layout shows at once.
    FadeIn(0, 0.0f);
    s_run.layoutOpened = true;
    std::printf("lumitara: layout %s:%s opened\n", set, view->name.c_str());
}

// --view-scene: the request the play-scene command would write, once the
// first map area lets scenes start and the village shows (its morning news,
// which blacks the screen out, has ended).
void RequestViewedScene()
{
    CSceneHolder* holder = GetSceneHolder();
    if (s_run.options.viewScene < 0 || s_run.sceneRequested || holder == nullptr || holder->GetScenesAllowed() == 0)
        return;
    if ((g_villageNewsPresenter != nullptr && g_villageNewsPresenter->IsPresenting()) || !IsFadeClear(0))
        return;
    holder->RequestScene(s_run.options.viewScene, 0, 1, 0.5f, 0.5f);
    s_run.sceneRequested = true;
    std::printf("lumitara: scene %d asked for\n", s_run.options.viewScene);
}

void NoteQuestTrace(const char* call, void*)
{
    if (std::string_view(call) == "CQuestGauge::Reset")
        s_run.questGaugeReset = true;
}

// With --view-quest: says when the quest field is in play and when its gauge
// was drained, with the hold mask that frame left.
void ReportQuestView(uint64_t framesDone)
{
    if (!s_run.options.viewQuest)
        return;
    for (uint32_t i = 0; !s_run.questInPlay && g_taskManager != nullptr && i < g_taskManager->Count(); ++i) {
        const auto* scene = dynamic_cast<const CQuestScene*>(g_taskManager->TaskAt(i));
        if (scene == nullptr || scene->Step() != CQuestScene::kStepPlay)
            continue;
        s_run.questInPlay = true;
        std::printf("lumitara: quest %d in play on map %d after frame %llu\n", *s_run.options.viewQuest,
                    scene->m_mapNumber, static_cast<unsigned long long>(framesDone));
    }
    if (!s_run.questGaugeReset)
        return;
    s_run.questGaugeReset = false;
    std::printf("lumitara: quest gauge reset to %d after frame %llu, hold mask %u\n",
                g_questGauge != nullptr ? g_questGauge->GetValue() : -1, static_cast<unsigned long long>(framesDone),
                GetSeHoldMask());
}

// Writes the engine capture once its list has run, then asks for those due
// after this frame (one at a time: one due while another waits is refused).
void DumpGeLists(uint64_t framesDone)
{
    const std::vector<HostOptions::SaveDump>& dumps = s_run.options.geDumps;
    if (s_run.geDump >= 0 && !plat::GeCapturePending()) {
        const HostOptions::SaveDump& dump = dumps[size_t(s_run.geDump)];
        std::string error;
        if (!plat::HostWriteFile(dump.path, s_run.geCapture.data(), s_run.geCapture.size(), error))
            std::fprintf(stderr, "lumitara: %s\n", error.c_str());
        else
            std::printf("lumitara: engine list after frame %llu written to %s (%zu bytes)\n",
                        static_cast<unsigned long long>(dump.frame), dump.path.c_str(), s_run.geCapture.size());
        s_run.geDump = -1;
    }
    for (size_t i = 0; i < dumps.size(); ++i) {
        if (dumps[i].frame != framesDone)
            continue;
        if (s_run.geDump >= 0) {
            std::fprintf(stderr, "lumitara: frame %llu: another engine list is being recorded; %s not written\n",
                         static_cast<unsigned long long>(framesDone), dumps[i].path.c_str());
            continue;
        }
        s_run.geDump = int32_t(i);
        plat::GeCaptureNextList(&s_run.geCapture);
    }
}

// The picture on display after frame F was drawn by frame F − 1's list (the
// display shows the buffer drawn the frame before): frames F − 2 to F are
// drawn, the margin keeping a picture whole whatever frame the game's list
// lands in. Decided before the list of frame framesDone + 1.
void ChooseDrawing(uint64_t framesDone)
{
    if (!s_run.options.skipUnseen)
        return;
    auto look = std::lower_bound(s_run.looks.begin(), s_run.looks.end(), framesDone + 1);
    plat::GeSetDrawing(look != s_run.looks.end() && *look <= framesDone + 3);
}

bool IsPowerVerb(std::string_view verb) { return verb == "suspend" || verb == "standby" || verb == "resume"; }

void Dispatch(const plat::HostScriptEvent& event)
{
    if (IsPowerVerb(event.verb))
        s_run.powerHeld = event.verb != "resume";
    HostDispatchScriptEvent(event);
}

void DispatchFrame(uint64_t frame)
{
    const plat::HostScriptEvent* first = s_run.script.Events().data();
    for (const plat::HostScriptEvent& event : s_run.script.EventsAt(frame))
        if (!s_run.handed[size_t(&event - first)])
            Dispatch(event);
}

// While the game waits in a blocking load its frames stand still, and a load
// waits for the power to come back: the script's later power events reach
// the platform anyway, as a console's power button acts, once the wait has
// lasted the frames (1/30 s each) up to theirs. Only while the script holds
// the power: other waits keep every event on its frame.
void HostOnWait(void*)
{
    constexpr uint64_t kFrameMicros = 33334;
    if (!s_run.powerHeld || plat::GetThreadId() != s_run.frameThread)
        return;
    const uint64_t frames = plat::GetCompletedFrames();
    const uint64_t now = plat::GetSystemTimeWide();
    if (frames != s_run.waitFrames) {
        s_run.waitFrames = frames;
        s_run.waitStartMicros = now;
        return;
    }
    // A frame's own pacing never waits two frames' time.
    const uint64_t waited = (now - s_run.waitStartMicros) / kFrameMicros;
    if (waited < 2)
        return;
    const plat::HostScriptEvent* first = s_run.script.Events().data();
    for (const plat::HostScriptEvent& event : s_run.script.Events()) {
        if (event.frame <= frames || event.frame > frames + waited)
            continue;
        const size_t index = size_t(&event - first);
        if (s_run.handed[index] || !IsPowerVerb(event.verb))
            continue;
        s_run.handed[index] = true;
        std::printf("lumitara: %s of frame %llu handed over during a wait after frame %llu\n", event.verb.c_str(),
                    static_cast<unsigned long long>(event.frame), static_cast<unsigned long long>(frames));
        Dispatch(event);
        if (!s_run.powerHeld)
            return;
    }
}

}  // namespace

bool HostDispatchScriptEvent(const plat::HostScriptEvent& event)
{
    std::vector<std::string_view> args(event.args.begin(), event.args.end());
    for (ScriptHandler handler : kScriptHandlers)
        if (handler(event.verb, args))
            return true;
    std::fprintf(stderr, "lumitara: script line %u: unknown verb '%s'\n", event.line, event.verb.c_str());
    return false;
}

bool HostStart(const HostOptions& options, std::string& error)
{
    s_run.options = options;
    s_run.questBoardOpened = false;
    s_run.layoutOpened = false;
    s_run.sceneRequested = false;
    s_run.questInPlay = false;
    s_run.questGaugeReset = false;
    s_run.looks.clear();
    s_run.framesDone = 0;

    const std::string disc = options.disc.empty() ? std::string(LUMITARA_SAMPLE_DISC) : options.disc;
    if (disc.empty()) {
        error = "no disc given and no sample disc built";
        return false;
    }
    if (!plat::UmdMountDisc(disc)) {
        error = "no disc at " + disc + " (a folder holding PSP_GAME/... or an ISO 9660 image)";
        return false;
    }
    std::string memStick = options.memStick.empty() ? plat::HostDefaultMemoryStickFolder() : options.memStick;
    if (!plat::HostEnsureFolder(memStick, error))
        return false;
    plat::IoMapDevice("ms0:", memStick);
    plat::IoSetMemoryStickReadOnly(options.memStickReadOnly);
    plat::SaveDataSetFolderPrefix(options.savePrefix);
    for (const HostOptions::SiblingSave& sibling : options.siblingSaves)
        plat::SaveDataSetSiblingFolder(sibling.kind, sibling.prefix, sibling.fileName);

    if (!options.installKey.empty()) {
        uint8_t key[plat::kInstallKeyBytes];
        if (!plat::ParseInstallKey(options.installKey, key)) {
            error = "--install-key needs 32 hex digits";
            return false;
        }
        plat::SetInstallKey(key);
    }
    if (!options.parentKeys.empty() && !plat::LoadParentModuleKeys(options.parentKeys, error))
        return false;

    if (!options.script.empty() && !s_run.script.Load(options.script)) {
        error = "script " + options.script + ": " + s_run.script.Error();
        return false;
    }
    for (const plat::HostScriptEvent& event : s_run.script.Events()) {
        if (!CheckScriptEvent(event, error)) {
            error = "script " + options.script + ": " + error;
            return false;
        }
    }
    if (!CheckOutputs(options, error))
        return false;

    if (options.virtualClock) {
        plat::UseVirtualClock(*options.virtualClock);
        // The real-time clock too: a save holds its seconds, so two runs
        // would differ in them.
        plat::PinRtcTick(kVirtualClockRtcTick);
        // Static initialisation seeded the generators from the host clock; seed
        // them again from the virtual one so that such runs repeat exactly.
        for (int32_t i = 0; i < kRandomGeneratorCount; ++i)
            GetRandomGenerator(i).SetSeed(RandomTimeSeed(static_cast<uint32_t>(i)));
    }
    plat::DisplaySetHeadless(options.headless);
    plat::GetParentModuleShared().parentDownloadRequest = options.downloadRequest ? 1 : 0;
    plat::GeSetThreadCount(options.geThreads.value_or(std::max(1u, std::thread::hardware_concurrency())));

    if (!options.viewModel.empty()) {
        ModelViewerSettings viewer;
        const size_t comma = options.viewModel.find(',');
        viewer.binderPath = options.viewModel.substr(0, comma);
        if (comma != std::string::npos)
            viewer.modelName = options.viewModel.substr(comma + 1);
        viewer.time = options.viewTime.value_or(0.0f);
        viewer.motionPath = options.viewMotion;
        viewer.motionId = options.viewMotionId;
        InstallModelViewer(viewer);
    } else if (!options.viewMap.empty()) {
        MapViewerSettings viewer;
        viewer.mapName = options.viewMap;
        viewer.time = options.viewTime.value_or(0.0f);
        viewer.drop = options.viewDrop.has_value();
        if (viewer.drop) {
            viewer.dropX = options.viewDrop->first;
            viewer.dropZ = options.viewDrop->second;
        }
        viewer.effectId = options.viewSfx;
        viewer.spawnValue = options.viewSfxValue.value_or(-1);
        InstallMapViewer(viewer);
    }
    SetQuestViewStart(options.viewQuest.value_or(-1));
    SetTitleHold(options.viewLayout.has_value());
    if (options.viewQuest)
        plat::SetCallTrace(&NoteQuestTrace, nullptr);
    plat::SetFileFaultHandler(&OnFileFault);
    if (options.skipUnseen) {
        for (const HostOptions::Screenshot& shot : options.screenshots)
            s_run.looks.push_back(shot.frame);
        for (const plat::HostScriptEvent& event : s_run.script.Events())
            if (event.verb == "screenshot")
                s_run.looks.push_back(event.frame);
        std::sort(s_run.looks.begin(), s_run.looks.end());
        ChooseDrawing(0);
    }
    s_run.handed.assign(s_run.script.Count(), false);
    s_run.powerHeld = false;
    s_run.waitFrames = ~0ull;
    plat::SetFrameHook(&HostOnFrame, nullptr);
    plat::SetWaitHook(&HostOnWait, nullptr);
    DispatchFrame(0);
    if (options.frames && *options.frames == 0)
        HostOnFrame(0, nullptr);
    return true;
}

void HostLookAt(uint64_t frame)
{
    if (!s_run.options.skipUnseen)
        return;
    s_run.looks.insert(std::upper_bound(s_run.looks.begin(), s_run.looks.end(), frame), frame);
    ChooseDrawing(s_run.framesDone);
}

void HostOnFrame(uint64_t framesDone, void*)
{
    const HostOptions& options = s_run.options;
    s_run.framesDone = framesDone;
    s_run.frameThread = plat::GetThreadId();
    for (const HostOptions::Screenshot& shot : options.screenshots) {
        if (shot.frame != framesDone)
            continue;
        if (plat::DisplayWriteScreenshot(shot.path.c_str())) {
            std::printf("lumitara: frame %llu written to %s\n", static_cast<unsigned long long>(framesDone),
                        shot.path.c_str());
            continue;
        }
        // Before the first frame is shown there is no picture to write, and
        // that is no fault of the setting; a picture that cannot be written is.
        static uint32_t pixels[plat::kDisplayWidth * plat::kDisplayHeight];
        if (plat::DisplayReadPicture(pixels))
            FailSetting("--screenshot-at: frame " + std::to_string(framesDone) + ": cannot write " + shot.path);
        std::fprintf(stderr, "lumitara: frame %llu: no picture shown yet for %s\n",
                     static_cast<unsigned long long>(framesDone), shot.path.c_str());
    }
    if (framesDone == 1)
        DumpFiles();
    DumpSaves(framesDone);
    OpenQuestBoardView(framesDone);
    RunLayoutView();
    RequestViewedScene();
    ReportQuestView(framesDone);
    DumpGeLists(framesDone);
    if (options.frames && framesDone >= *options.frames) {
        if (s_run.geDump >= 0)
            std::fprintf(stderr, "lumitara: no engine list ran after frame %llu; %s not written\n",
                         static_cast<unsigned long long>(options.geDumps[size_t(s_run.geDump)].frame),
                         options.geDumps[size_t(s_run.geDump)].path.c_str());
        std::printf("lumitara: %llu frames\n", static_cast<unsigned long long>(framesDone));
        plat::ExitGame(0);
    }
    DispatchFrame(framesDone);
    ChooseDrawing(framesDone);
}
