/*
 * Runs the game on its gallery layout in a death test's child and checks that an unlocked
 * picture's thumbnail is loaded and put into the Title set. WatchThumbnail looks the grid up
 * afresh in each frame through Gallery, unlocks the picture, then polls until the thumbnail is
 * installed or time runs out.
 */
#include "InProcessGame.h"
#include "gamedata/GameData.h"
#include "layout/Layout.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuGalleryGrid.h"
#include "menu/MenuManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gallery row 10 is group 1's first picture, thumbnail 1.
constexpr int32_t kUnlockedRow = 10, kUnlockedThumbnail = 1;

// Null while the menu manager does not exist yet, and also when the dialog found is not a gallery
// grid.
CMenuGalleryGrid* Gallery()
{
    CLayoutDialog* layout = g_menuManager != nullptr ? g_menuManager->FindLayout("Layout_Download_contents") : nullptr;
    return dynamic_cast<CMenuGalleryGrid*>(DialogFindSubDialog(layout, "Download_contents_menu_L"));
}

// view_layout_gallery_script.txt: circle at frame 70 opens group 1's
// pictures with the focus on the first, which is unlocked before it.
void WatchThumbnail(uint64_t frame)
{
    CMenuGalleryGrid* grid = Gallery();
    if (grid == nullptr) {
        if (frame > 60)
            Verdict(false, "no gallery grid by frame 60");
        return;
    }
    if (frame < 65)
        return;
    // The unlock has to come before the script's press at frame 70, and -1, no request, has to be
    // read before it as well.
    if (frame == 65) {
        GetGameData()->GetGalleryUnlockRecord().SetUnlocked(kUnlockedRow, true);
        if (grid->GetThumbnailRequest() != -1)
            Verdict(false, "the group page asked for a thumbnail");
        return;
    }
    if (!grid->IsThumbnailInstalled()) {
        if (frame > 200)
            Verdict(false, "the unlocked picture's thumbnail was not installed by frame 200 (request " +
                               std::to_string(grid->GetThumbnailRequest()) + ")");
        return;
    }
    CLayout* set = g_menuManager->FindSet("Title");
    CTextureResource* texture = nullptr;
    LayoutTextureRelease release = nullptr;
    const bool installed = set != nullptr && set->PeekSetTexture(CMenuGalleryGrid::kThumbnailKey, &texture, &release);
    // Comparing the pointers shows that the set holds the grid's own texture and not just some
    // texture under the key.
    Verdict(grid->GetThumbnailPicture() == kUnlockedThumbnail && installed && texture != nullptr &&
                texture == grid->GetThumbnailTexture(),
            "thumbnail " + std::to_string(grid->GetThumbnailPicture()) +
                " installed in the Title set: " + (installed && texture != nullptr ? "yes" : "no"));
}

TEST(ViewLayoutTest, TheGalleryRequestsAnUnlockedPicturesThumbnailAndInstallsItOnceLoaded)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const HostOptions::LayoutView view{"Title", "Layout_Download_contents", {{106, 0}}};
    EXPECT_EXIT(RunGame("view_layout_gallery_script.txt", &WatchThumbnail, -1, &view), testing::ExitedWithCode(0),
                "village run ok");
}

}  // namespace
