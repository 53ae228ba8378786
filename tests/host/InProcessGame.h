#pragma once

#include "app/GameMain.h"
#include "app/MapAreaScene.h"
#include "app/TaskManager.h"
#include "chr/actor/Actor.h"
#include "chr/manager/CharacterManager.h"
#include "field/TalkManager.h"
#include "host/HostRunner.h"
#include "platform/kernel/Callback.h"
#include "platform/pad/Pad.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// The host settings of a game run in this process: headless, the graphics
// engine on one thread drawing only the frames pictures are taken of (the
// script's and the options' screenshots), as the host checks run the
// executable (GameRun.cmake). A hook that reads the display after another
// frame asks for that frame with HostLookAt.
inline HostOptions InProcessHostOptions()
{
    HostOptions options;
    options.headless = true;
    options.skipUnseen = true;
    options.geThreads = 1;
    return options;
}

// The game in this process on the sample disc, driven by a host script of
// tests/host/; the hook runs after the host's own at the end of every frame.
// Runs inside a death test's child, which the hook ends with its verdict.
// The memory stick is ms0 in a fresh folder, the working directory. A
// quest id starts a new game in that quest's field (--view-quest); a layout
// view shows that layout in place of the title (--view-layout); a stick
// folder (laid out beforehand) takes the fresh ms0's place. The virtual
// clock starts at clockStart microseconds: the game's run follows it (the
// executable's --virtual-clock starts at kDefaultVirtualClockStart), so a
// check that follows an executable's run passes that start.
inline void RunGame(const char* script, void (*hook)(uint64_t), int32_t viewQuest = -1,
                    const HostOptions::LayoutView* viewLayout = nullptr, const char* stick = nullptr,
                    uint64_t clockStart = 0)
{
    namespace stdfs = std::filesystem;
    static void (*s_hook)(uint64_t) = nullptr;
    s_hook = hook;
    char pattern[] = "/tmp/lumitara-village-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        std::_Exit(3);
    HostOptions options = InProcessHostOptions();
    options.virtualClock = clockStart;
    options.memStick = stick != nullptr ? std::string(stick) : (stdfs::path(pattern) / "ms0").string();
    options.script = (stdfs::path(LUMITARA_TEST_DATA_DIR) / "host" / script).string();
    if (viewQuest >= 0)
        options.viewQuest = viewQuest;
    if (viewLayout != nullptr)
        options.viewLayout = *viewLayout;
    stdfs::create_directories(options.memStick);
    stdfs::current_path(pattern);
    std::string error;
    if (!HostStart(options, error)) {
        std::fprintf(stderr, "host: %s\n", error.c_str());
        std::_Exit(3);
    }
    plat::SetFrameHook(
        [](uint64_t frames, void*) {
            HostOnFrame(frames, nullptr);
            s_hook(frames);
        },
        nullptr);
    game::main();
    std::_Exit(4);
}

// The spawned character of an id, and the local player; null when absent.
inline CActor* FindActor(int32_t id)
{
    CCharacterManager* manager = CCharacterManager::Get();
    const int32_t handle = manager != nullptr ? manager->FindHandleByCharacterId(id) : -1;
    return handle >= 0 ? manager->Resolve(uint32_t(handle)) : nullptr;
}

inline CActor* LocalPlayer()
{
    CCharacterManager* manager = CCharacterManager::Get();
    return manager != nullptr ? manager->Resolve(manager->GetLocalPlayerHandle()) : nullptr;
}

inline CMapAreaScene* RunningMapArea()
{
    for (uint32_t i = 0; g_taskManager != nullptr && i < g_taskManager->Count(); ++i)
        if (auto* scene = dynamic_cast<CMapAreaScene*>(g_taskManager->TaskAt(i)))
            return scene;
    return nullptr;
}

// Reads a running talk to its end as a player would: circle every 30 frames
// while one is busy, let go the frame after; circleAt keeps the last press.
inline void ReadTalkThrough(uint64_t frame, uint64_t& circleAt)
{
    if (circleAt != 0 && frame == circleAt + 1)
        plat::PadInjectRelease(plat::kPadButtonCircle);
    if (g_talkManager != nullptr && g_talkManager->IsBusy() && frame >= circleAt + 30) {
        plat::PadInjectPress(plat::kPadButtonCircle);
        circleAt = frame;
    }
}

// The map area's step while the player plays.
constexpr int8_t kMapAreaPlayStep = 6;

[[noreturn]] inline void Verdict(bool ok, const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", ok ? "village run ok" : "village run failed", message.c_str());
    std::fflush(stderr);
    std::_Exit(ok ? 0 : 1);
}
