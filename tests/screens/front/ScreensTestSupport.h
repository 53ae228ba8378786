#pragma once

#include "menu/MenuTestSupport.h"
#include "resource/LayoutFileManager.h"
#include "resource/TextureResource.h"

#include <string>
#include <vector>

namespace screenstest {

// The menu fixture with the sample disc's "System" layouts cached under the
// file name the System host preloads ("System.drb"), so that its slot and
// set come from them without a disc.
class ScreensTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        if (HasFatalFailure())
            return;
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(drbtool::WriteFromFile(
            std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/menu/Drb/System.drb.txt", &image, &error))
            << error;
        WriteHostFile("menu/System.drb", image);
        m_cached = g_layoutFileManager->Acquire("host0:/menu/System.drb", "System.drb");
        ASSERT_NE(m_cached, nullptr);
        ASSERT_NE(m_cached->GetData(), nullptr);
    }
    void TearDown() override
    {
        CUiSystem::DestroyMenuSystems();
        if (m_cached != nullptr)
            g_layoutFileManager->Release(m_cached);
        CUiSystem::CreateMenuSystems();
        MenuTest::TearDown();
    }

    CLayoutFileResource* m_cached = nullptr;
};

}  // namespace screenstest
