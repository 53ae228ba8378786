#pragma once

#include "field/TalkManager.h"
#include "foundation/memory/HeapIds.h"
#include "foundation/memory/HeapManager.h"
#include "menu/MenuPad.h"
#include "tks/TksWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// A talk file whose pages end the talk (next -1, no choices).
inline std::vector<uint8_t> EndingTalkImage(int32_t file, const std::vector<int32_t>& entries)
{
    tks::Script script;
    script.talkFile = file;
    for (int32_t id : entries) {
        tks::Entry entry;
        entry.id = id;
        script.entries.push_back(entry);
    }
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_TRUE(tks::Write(script, &image, &error)) << error;
    return image;
}

// The window layer with decide pressed on every frame while installed.
class DecidingPad
{
public:
    DecidingPad()
    {
        menupad::LayerHooks hooks;
        hooks.pressed = [](int32_t layer) -> uint32_t { return layer == menupad::kWindowLayer ? 0x10u : 0u; };
        menupad::SetLayerHooks(hooks);
    }
    ~DecidingPad() { menupad::SetLayerHooks({}); }
};

// Runs the talk manager with decide pressed until no talk is busy.
inline bool RunTalksToEnd(int32_t frames = 60)
{
    DecidingPad pad;
    for (int32_t i = 0; i < frames && g_talkManager != nullptr && g_talkManager->IsBusy(); ++i)
        g_talkManager->Update(1.0f / 30);
    return g_talkManager == nullptr || !g_talkManager->IsBusy();
}
