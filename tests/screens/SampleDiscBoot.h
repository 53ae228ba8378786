#pragma once

// The game booted headless on the sample disc under the virtual clock, for
// the screen tests that draw what the disc holds.
#include "app/GameApp.h"
#include "fs/FileSync.h"
#include "graphics/FadeSet.h"
#include "menu/UiSystem.h"
#include "platform/display/Display.h"
#include "platform/kernel/Clock.h"
#include "platform/umd/Umd.h"

#include <cstdint>

// Mounts the disc and initialises the game, no frame run yet. False when the
// disc does not mount (nothing started then).
inline bool StartOnSampleDisc()
{
    plat::UseVirtualClock(1000000);
    plat::DisplayReset();
    plat::DisplaySetHeadless(true);
    if (!plat::UmdMountDisc(LUMITARA_SAMPLE_DISC))
        return false;
    GameAppInitialize(g_gameApp);
    return true;
}

// Mounts the disc and runs the game until its start-up loading is over.
// False when the disc does not mount (nothing started then).
inline bool BootOnSampleDisc()
{
    if (!StartOnSampleDisc())
        return false;
    for (int32_t frame = 0; frame < 40 && (UiFlagGet(17) != 0 || IsLoadingMode()); ++frame)
        GameAppUpdate(g_gameApp);
    return true;
}

// Opens the village screen (flag 1), lifting the title's fade meanwhile.
inline void OpenVillageScreen()
{
    UiFlagSet(1, 1);
    for (int32_t frame = 0; frame < 3; ++frame) {
        FadeIn(0, 0);
        GameAppUpdate(g_gameApp);
    }
}
