#pragma once

#include "drb/DrbWriter.h"
#include "fmg/FmgWriter.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/NoticeQueue.h"
#include "menu/OverlayManager.h"
#include "menu/UiSystem.h"
#include "resource/MessageBank.h"
#include "resource/ResourceManagers.h"
#include "resource/ResourceTestSupport.h"
#include "village/HoldMask.h"

#include <string>
#include <vector>

namespace menutest {

// The pad as the test presses it: new presses and repeats per focus layer,
// and the layers switched on and off.
struct TestPad
{
    uint32_t pressed[6] = {};
    uint32_t repeat[6] = {};
    int32_t enabled[6] = {};
    bool on[6] = {};  // switched on (the last of enable and disable)
    bool fieldLayer = true;
    bool inputFree = true;

    static TestPad& Get()
    {
        static TestPad pad;
        return pad;
    }
    void Install()
    {
        *this = TestPad{};
        menupad::LayerHooks hooks;
        hooks.repeat = [](int32_t layer) { return layer >= 0 && layer < 6 ? Get().repeat[layer] : 0u; };
        hooks.pressed = [](int32_t layer) { return layer >= 0 && layer < 6 ? Get().pressed[layer] : 0u; };
        hooks.enable = [](int32_t layer) {
            if (layer >= 0 && layer < 6) {
                ++Get().enabled[layer];
                Get().on[layer] = true;
            }
        };
        hooks.disable = [](int32_t layer) {
            if (layer >= 0 && layer < 6) {
                --Get().enabled[layer];
                Get().on[layer] = false;
            }
        };
        hooks.isLayerSet = [](int32_t layer) { return layer >= 0 && layer < 6 && Get().on[layer]; };
        hooks.isFieldLayerEnabled = [] { return Get().fieldLayer; };
        hooks.isInputFree = [] { return Get().inputFree; };
        menupad::SetLayerHooks(hooks);
    }
    static void Remove() { menupad::SetLayerHooks({}); }
    void Release()
    {
        for (uint32_t& p : pressed)
            p = 0;
        for (uint32_t& r : repeat)
            r = 0;
    }
};

inline std::vector<uint8_t> Layout(const std::string& source)
{
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_TRUE(drbtool::WriteFromText(source, &image, &error)) << error;
    return image;
}

inline std::vector<uint8_t> Messages(const std::vector<fmg::Message>& messages)
{
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_TRUE(fmg::WriteMessages(messages, &image, &error)) << error;
    return image;
}

// Heaps, caches and files (host0:), the resource managers, the UI system
// with its menu systems, and a pad the test drives.
class MenuTest : public restest::ResourceTest
{
protected:
    void SetUp() override
    {
        restest::ResourceTest::SetUp();
        if (HasFatalFailure())
            return;
        CreateResourceManagers();
        TestPad::Get().Install();
        SeHoldClear();
        CUiSystem::Create();
        ASSERT_NE(g_uiSystem, nullptr);
        CUiSystem::CreateMenuSystems();
        ASSERT_NE(g_menuManager, nullptr);
        ASSERT_NE(g_overlayManager, nullptr);
        ASSERT_NE(g_noticeQueue, nullptr);
    }
    void TearDown() override
    {
        for (int32_t slot = 0; slot < COverlayManager::kSlotCount; ++slot)
            COverlayManager::SetScreenMaker(slot, nullptr);
        CUiSystem::DestroyMenuSystems();
        CUiSystem::Destroy();
        SeHoldClear();
        TestPad::Remove();
        DestroyResourceManagers();
        restest::ResourceTest::TearDown();
    }

    // Writes the messages as host0:/<name>.fmg and loads them into slot.
    void LoadMessages(int32_t slot, const std::vector<fmg::Message>& messages)
    {
        const std::string name = "msg" + std::to_string(slot) + ".fmg";
        WriteHostFile(name, Messages(messages));
        ASSERT_NE(GetMessageBank(), nullptr);
        ASSERT_TRUE(GetMessageBank()->Load(GetHeap(kHeapGameResource), slot, ("host0:/" + name).c_str(), false, false));
    }

    // Writes the layout as host0:/menu/<file>, preloads it into slot and
    // registers the set (no binder).
    void RegisterLayout(const char* setName, const char* file, int32_t slot, const std::string& source)
    {
        WriteHostFile(std::string("menu/") + file, Layout(source));
        ASSERT_EQ(g_menuManager->LoadDrbSlot(slot, ("host0:/menu/" + std::string(file)).c_str()), 1);
        ASSERT_EQ(g_menuManager->RegisterSet(setName, file, nullptr), 1);
    }

    // The sample disc's layout file menu/<file> built from its source,
    // preloaded into slot and registered as the set (no binder).
    void RegisterDiscLayout(const char* setName, const char* file, int32_t slot)
    {
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(drbtool::WriteFromFile(
            std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/menu/Drb/" + file + ".txt", &image, &error))
            << error;
        WriteHostFile(std::string("menu/") + file, image);
        ASSERT_EQ(g_menuManager->LoadDrbSlot(slot, ("host0:/menu/" + std::string(file)).c_str()), 1);
        ASSERT_EQ(g_menuManager->RegisterSet(setName, file, nullptr), 1);
    }

    // One frame of the UI system.
    static void Frame(float dt = 1.0f / 30)
    {
        g_uiSystem->Update(dt);
        TestPad::Get().Release();
    }
    static void Frames(int32_t n)
    {
        for (int32_t i = 0; i < n; ++i)
            Frame();
    }
};

}  // namespace menutest
