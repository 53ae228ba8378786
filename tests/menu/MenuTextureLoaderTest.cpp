/*
 * Checks the thumbnail loader, which fills picture slots of a menu layout from files, and the
 * request loader it works through. The fixture writes three small pictures, opens a layout with
 * three sprites and binds each sprite to a slot. A name queued for a slot becomes a file request,
 * the file loader reads it, and a later update puts the texture into the set and shows the sprite.
 * Step runs this in a screen's order, while some tests call the parts singly to stop in between.
 */
#include "menu/MenuTextureLoader.h"

#include "MenuTestSupport.h"
#include "image/ImageWriters.h"
#include "layout/Layout.h"
#include "layout/LayoutControl.h"
#include "menu/LayoutUtil.h"
#include "resource/TextureManager.h"
#include "resource/TextureResource.h"

#include <string>

namespace {

using menutest::MenuTest;

// Textures 4, 5 and 6 of the set belong to slots 0, 1 and 2, hence the 4 + slot in the checks.
constexpr const char* kThumbnails = R"(dialog Cats rect=0,0,480,272
  item Thumbnail_1
    shape Sprite rect=0,0,32,32 uv=0,0,32,32 texture=4
    control Static
  item Thumbnail_2
    shape Sprite rect=40,0,72,32 uv=0,0,32,32 texture=5
    control Static
  item Thumbnail_3
    shape Sprite rect=80,0,112,32 uv=0,0,32,32 texture=6
    control Static
)";

std::vector<uint8_t> Gim()
{
    image::RgbaImage picture;
    picture.width = picture.height = 8;
    picture.texels.assign(64, 0xFF0000FFu);
    std::vector<uint8_t> gim;
    EXPECT_TRUE(image::WriteGim({{picture, 3, 1, 3}}, &gim, nullptr));
    return gim;
}

class MenuTextureLoaderTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        for (const char* name : {"c0001", "c0002", "c0003"})
            WriteHostFile(std::string("thumbs/") + name + ".gim", Gim());
        RegisterLayout("Cats", "Cats.drb", 3, kThumbnails);
        g_menuManager->SelectSet("Cats");
        g_menuManager->OpenLayout("Cats", "Cats", 0);
        m_dialog = g_menuManager->FindLayout("Cats");
        ASSERT_NE(m_dialog, nullptr);
        // Queued names carry neither folder nor ending: with this prefix, c0001 becomes
        // host0:/thumbs/c0001.gim.
        m_thumbs.SetPrefix("host0:/thumbs/");
        m_thumbs.SetSetName("Cats");
        for (int32_t slot = 0; slot < 3; ++slot) {
            // Item names count from 1 and slots from 0, so Thumbnail_1 is bound to slot 0.
            m_elements[slot] = DialogFindItem(m_dialog, ("Thumbnail_" + std::to_string(slot + 1)).c_str());
            ASSERT_NE(m_elements[slot], nullptr);
            m_thumbs.BindSlot(slot, m_elements[slot]);
        }
    }
    void TearDown() override
    {
        // Requests and bound elements are given up while the menu systems still exist; the base
        // destroys them next.
        m_thumbs.ReleaseAll();
        MenuTest::TearDown();
    }

    // One frame as a screen runs it: the thumbnails, the UI system, then the
    // file loader.
    void Step()
    {
        // A request sent here is read by RunLoader at the end of the step at the earliest, so its
        // picture cannot show before the next step.
        m_thumbs.Update();
        Frame();
        RunLoader();
    }
    CTextureResource* SetTexture(int32_t index) const
    {
        CTextureResource* texture = nullptr;
        g_menuManager->PeekSetTexture("Cats", index, &texture, nullptr);
        return texture;
    }

    CThumbnailLoader m_thumbs;
    CLayoutDialog* m_dialog = nullptr;
    CLayoutControl* m_elements[3] = {};
};

TEST_F(MenuTextureLoaderTest, QueuedNamesFillTheirSlotsOneLoadAtATimeInQueueOrder)
{
    for (int32_t slot = 0; slot < 3; ++slot)
        EXPECT_FALSE(m_elements[slot]->IsVisible());
    // Queued out of slot order, so that loading by slot number would be caught.
    m_thumbs.Queue(2, "c0003");
    m_thumbs.Queue(0, "c0001");
    m_thumbs.Queue(1, "c0002");
    int32_t filledAt[3] = {-1, -1, -1};
    for (int32_t frame = 0; frame < 10; ++frame) {
        Step();
        for (int32_t slot = 0; slot < 3; ++slot) {
            if (filledAt[slot] < 0 && m_thumbs.IsApplied(slot))
                filledAt[slot] = frame;
            // An element shows exactly when its own picture is in the set.
            EXPECT_EQ(m_elements[slot]->IsVisible(), m_thumbs.IsApplied(slot));
            EXPECT_EQ(SetTexture(4 + slot) != nullptr, m_thumbs.IsApplied(slot));
        }
    }
    ASSERT_GE(filledAt[2], 0);
    EXPECT_LT(filledAt[2], filledAt[0]);
    EXPECT_LT(filledAt[0], filledAt[1]);
    // Loads run one after another, so at least two steps lie between the first and the third
    // picture.
    EXPECT_GE(filledAt[1] - filledAt[2], 2);
    EXPECT_STREQ(SetTexture(6)->GetName(), "c0003");
}

TEST_F(MenuTextureLoaderTest, ASlotQueuedTwiceLoadsOnceAndTheSecondNameIsDropped)
{
    // The first name wins: when the second entry comes up, slot 1 is already taken, and the entry
    // leaves the queue without a load.
    m_thumbs.Queue(1, "c0002");
    m_thumbs.Queue(1, "c0003");
    for (int32_t frame = 0; frame < 6; ++frame)
        Step();
    ASSERT_TRUE(m_thumbs.IsApplied(1));
    EXPECT_STREQ(SetTexture(5)->GetName(), "c0002");
    EXPECT_EQ(m_thumbs.GetQueueCount(), 0);
    // The second picture was not even read, rather than read and then kept out of the slot.
    EXPECT_EQ(g_textureManager->Find("c0003"), nullptr);
}

TEST_F(MenuTextureLoaderTest, ReleasingDuringALoadRemovesItsRequestAndThePictureNeverArrives)
{
    m_thumbs.Queue(0, "c0001");
    // Update sends the request, but RunLoader has not run, so the file is still unread when
    // ReleaseAll comes.
    m_thumbs.Update();
    const int32_t inFlight = m_thumbs.GetCurrentRequest();
    ASSERT_NE(inFlight, -1);
    m_thumbs.ReleaseAll();
    EXPECT_EQ(GetMenuTextureLoader()->Lookup(inFlight), nullptr);
    EXPECT_EQ(m_thumbs.GetSlotRequest(0), -1);
    // These steps give a late read its chance to arrive, which must change nothing.
    for (int32_t frame = 0; frame < 4; ++frame)
        Step();
    EXPECT_EQ(SetTexture(4), nullptr);
    EXPECT_FALSE(m_elements[0]->IsVisible());
}

TEST_F(MenuTextureLoaderTest, ACachedTextureIsLoadedOnTheNextUpdate)
{
    CMenuTextureLoader* loader = GetMenuTextureLoader();
    const int32_t first = loader->Request("host0:/thumbs/c0001.gim", -1, 0);
    ASSERT_NE(first, -1);
    RunLoader();
    loader->Update();
    ASSERT_TRUE(loader->Lookup(first)->IsLoaded());
    const int32_t handle = loader->Request("host0:/thumbs/c0001.gim", -1, 0);
    ASSERT_NE(handle, -1);
    EXPECT_FALSE(loader->Lookup(handle)->IsLoaded());
    // RunLoader is left out on purpose: the texture is already in memory, yet the request reports
    // it as loaded only after an update.
    loader->Update();
    EXPECT_TRUE(loader->Lookup(handle)->IsLoaded());
    EXPECT_EQ(loader->Lookup(handle)->GetTexture(), loader->Lookup(first)->GetTexture());
    // A removed handle is dead, so removing it again returns 0, while the second request for the
    // same texture lives on.
    EXPECT_EQ(loader->Remove(first), 1);
    EXPECT_EQ(loader->Remove(first), 0);
    EXPECT_EQ(loader->Remove(handle), 1);
}

TEST_F(MenuTextureLoaderTest, TheLoaderHoldsThirtyTwoRequests)
{
    CMenuTextureLoader* loader = GetMenuTextureLoader();
    int32_t handles[32];
    for (int32_t& handle : handles) {
        handle = loader->Request("host0:/thumbs/c0001.gim", -1, 0);
        ASSERT_NE(handle, -1);
    }
    // The 32 requests all name one file, so the limit counts requests and not textures; a further
    // one gets -1.
    EXPECT_EQ(loader->Request("host0:/thumbs/c0002.gim", -1, 0), -1);
    // Lets the pending read finish before its requests are removed.
    RunLoader();
    for (const int32_t handle : handles)
        EXPECT_EQ(loader->Remove(handle), 1);
}

TEST_F(MenuTextureLoaderTest, BadQueueEntriesAreIgnored)
{
    // A slot outside the three, a full queue and a path too long to build.
    m_thumbs.Queue(3, "c0001");
    m_thumbs.Queue(-1, "c0001");
    EXPECT_EQ(m_thumbs.GetQueueCount(), 0);
    // No Update runs in between, so nothing drains the queue: of 20 entries 16 are kept and 4
    // dropped.
    for (int32_t i = 0; i < 20; ++i)
        m_thumbs.Queue(0, "c0001");
    EXPECT_EQ(m_thumbs.GetQueueCount(), 16);
    m_thumbs.ReleaseAll();
    // The prefix alone is 7 + 150 + 1 = 158 characters, and the full path would be 167.
    const std::string longPrefix = "host0:/" + std::string(150, 'p') + "/";
    m_thumbs.SetPrefix(longPrefix.c_str());
    m_thumbs.Queue(0, "c0001");
    m_thumbs.Update();
    // The entry is used up without a request, so a name that cannot be loaded does not block the
    // queue behind it.
    EXPECT_EQ(m_thumbs.GetSlotRequest(0), -1);
    EXPECT_EQ(m_thumbs.GetQueueCount(), 0);
}

}  // namespace
