/*
 * Exercises the layout manager from registering a set to closing the dialogs opened from it. A
 * registered set carries a use count, each open entry holds one more use until the purge, and a
 * set can be released only when no such use is left. The tests also cover layers and drawing
 * order, closing during an update, the matrix pool and textures held by a set. The last one plays
 * a real layout file frame by frame.
 */
#include "layout/LayoutManager.h"

#include "LayoutTestSupport.h"
#include "layout/LayoutAnimation.h"
#include "layout/LayoutSchedule.h"

#include <fstream>
#include <sstream>

namespace {

using namespace layouttest;

// The two Menu templates differ in width, 100 against 5, which shows the one that was picked. Both
// count in the index, so Other is at 2. Only the first Menu has an item that can take the focus.
const char* const kSet = R"(dialog Menu rect=0,0,100,100
  item a
    control Button id=1
dialog Menu rect=0,0,5,5
dialog Other rect=0,0,10,10
)";

class LayoutManagerTest : public LayoutTest
{
protected:
    CTestDialog* Open(const char* instance, const char* templateName, int32_t layer = 0)
    {
        manager->OpenLayout(instance, templateName, layer);
        // Null when nothing was opened, which several tests rely on. The cast holds only for
        // dialogs the manager created as CTestDialog.
        return static_cast<CTestDialog*>(manager->FindLayout(instance));
    }
    // The set must be registered, since the entry is used without a check.
    int32_t Uses(const char* set) { return manager->GetSetEntry(set)->useCount; }
};

TEST_F(LayoutManagerTest, RegisteringANameTwiceAddsAUseAndLoadsNothing)
{
    Register("System", kSet);
    EXPECT_EQ(manager->RegisterSet("System", "System.drb", nullptr), 1);
    EXPECT_EQ(manager->loads, 1);
    EXPECT_EQ(Uses("System"), 2);
    // The release is refused while the count is above 1, so the set stays registered and current.
    EXPECT_EQ(manager->ReleaseSet("System", false), 0);  // use count 2
    EXPECT_EQ(manager->GetCurrentSet(), manager->FindSet("System"));
    EXPECT_STREQ(manager->GetCurrentSetName(), "System");
}

TEST_F(LayoutManagerTest, RegisteringAnUnloadableOrRefusedFileLeavesNothing)
{
    EXPECT_EQ(manager->RegisterSet("Missing", "Missing.drb", nullptr), 0);
    std::vector<uint8_t> image = Image(kSet);
    // The file itself is found, so this reaches the refusal of a damaged image and not the
    // missing-file case above.
    image.resize(image.size() - 16);  // no "END"
    manager->files["Broken.drb"] = image;
    EXPECT_EQ(manager->RegisterSet("Broken", "Broken.drb", nullptr), 0);
    EXPECT_EQ(manager->GetSetCount(), 0u);
    EXPECT_EQ(manager->GetCurrentSet(), nullptr);
    EXPECT_EQ(manager->ReleaseSet("Broken", false), 0);
}

TEST_F(LayoutManagerTest, OpenLayoutUsesTheFirstTemplateOfThatNameAndHoldsTheSet)
{
    Register("System", kSet);
    CTestDialog* dialog = Open("menu", "Menu");
    ASSERT_NE(dialog, nullptr);
    float rect[4];
    dialog->GetRect(rect);
    EXPECT_EQ(rect[2], 100);
    EXPECT_EQ(dialog->GetTemplateIndex(), 0);
    EXPECT_EQ(dialog->opens, 1);
    EXPECT_EQ(Uses("System"), 2);
    // A refused release takes no use off the count: it is still 2 when read again below.
    EXPECT_EQ(manager->ReleaseSet("System", false), 0);

    // Reopening under the same name: layer replaced, shown again, OnOpen
    // again, nothing rebuilt and no use added.
    dialog->SetVisible(0);
    // The template name "Other" has no effect here, because the instance name already has a
    // dialog.
    EXPECT_EQ(Open("menu", "Other", 2), dialog);
    EXPECT_EQ(dialog->IsVisible(), 1);
    EXPECT_EQ(dialog->opens, 2);
    EXPECT_EQ(manager->GetOpenEntry(0)->layer, 2);
    EXPECT_EQ(Uses("System"), 2);

    manager->CloseLayout("menu", 1, true);
    // Closing hides the entry from lookup at once, but the entry and its use of the set remain
    // until the purge.
    EXPECT_EQ(manager->FindLayout("menu"), nullptr);
    EXPECT_EQ(manager->GetOpenEntry(0)->closeMode, 1);
    manager->PurgeClosedLayouts();
    EXPECT_EQ(manager->GetOpenCount(), 0u);
    EXPECT_EQ(manager->ReleaseSet("System", false), 1);
    EXPECT_EQ(manager->GetSetCount(), 0u);
    EXPECT_EQ(manager->GetCurrentSet(), nullptr);
}

TEST_F(LayoutManagerTest, LongInstanceNamesOpenCloseAndLetTheSetGo)
{
    Register("System", kSet);
    const std::string name(40, 'n');
    ASSERT_NE(Open(name.c_str(), "Menu"), nullptr);
    // The stored name is cut to 31 characters, yet finding and closing with all 40 still reach the
    // entry. If they did not, its use would never be given back and the release below would return
    // 0.
    EXPECT_STREQ(manager->FindLayout(name.c_str())->GetName(), std::string(31, 'n').c_str());
    manager->CloseLayout(name.c_str(), 0, true);
    manager->PurgeClosedLayouts();
    EXPECT_EQ(manager->ReleaseSet("System", false), 1);
}

TEST_F(LayoutManagerTest, AnEntryWithoutADialogGivesItsUseBackAtThePurge)
{
    Register("System", kSet);
    // The entry is made and takes its use although no template matches, which is why the count
    // below is 2.
    EXPECT_EQ(Open("nothing", "NoSuchTemplate"), nullptr);
    EXPECT_EQ(Open("nothing", "NoSuchTemplate"), nullptr);  // one entry, one use
    EXPECT_EQ(Uses("System"), 2);
    manager->PurgeClosedLayouts();
    EXPECT_EQ(manager->GetOpenCount(), 0u);
    EXPECT_EQ(manager->ReleaseSet("System", false), 1);
}

TEST_F(LayoutManagerTest, NoCurrentSetOpensNothing)
{
    Register("System", kSet);
    // Selecting an unknown name leaves no current set, even though System is still registered.
    EXPECT_EQ(manager->SelectSet("Village"), nullptr);
    EXPECT_EQ(Open("menu", "Menu"), nullptr);
    EXPECT_EQ(manager->GetOpenCount(), 0u);
    // An unknown layout gives an empty string and not null, so callers can compare the result
    // directly.
    EXPECT_STREQ(manager->GetFocusName("menu"), "");
    EXPECT_FALSE(manager->IsLayoutAnimPlaying("menu", -1));
    manager->CloseLayout("menu", 0, true);
}

TEST_F(LayoutManagerTest, FocusNameIsTheFocusedItemsOrEmpty)
{
    Register("System", kSet);
    Open("menu", "Menu");
    Open("other", "Other");
    EXPECT_STREQ(manager->GetFocusName("menu"), "a");
    // Other has no items, so an open dialog without a focus answers the same as an unknown one.
    EXPECT_STREQ(manager->GetFocusName("other"), "");
}

TEST_F(LayoutManagerTest, LayersDrawInOrderAndZOrderMovesWithinALayer)
{
    Register("System", kSet);
    Open("top", "Other", 2);
    Open("back1", "Other", 0);
    Open("mid", "Other", 1);
    Open("back2", "Other", 0);
    CTestDialog* hidden = Open("hidden", "Other", 3);
    // The test dialogs log their names when drawn, so no drawing context is needed.
    manager->DrawLayouts(nullptr);
    EXPECT_EQ(DrawLog(), (std::vector<std::string>{"back1", "back2", "mid", "top"}));
    DrawLog().clear();
    // Puts back1 after back2 but not past mid, since the layer is compared before the order within
    // it.
    manager->BringLayoutToFront("back1");
    manager->DrawLayouts(nullptr);
    EXPECT_EQ(DrawLog(), (std::vector<std::string>{"back2", "back1", "mid", "top"}));
    // Layer 3 is updated every frame, never drawn.
    manager->UpdateLayouts(0.1f);
    EXPECT_EQ(hidden->updates, 1);
}

TEST_F(LayoutManagerTest, SendingTheOnlyLayoutToTheBackKeepsIt)
{
    Register("System", kSet);
    Open("only", "Other");
    // The entry is both first and last in its layer, the case where taking it out and putting it
    // back could lose it.
    manager->SendLayoutToBack("only");
    manager->BringLayoutToFront("only");
    ASSERT_EQ(manager->GetOpenCount(), 1u);
    EXPECT_NE(manager->FindLayout("only"), nullptr);
}

TEST_F(LayoutManagerTest, ALayoutIsNeverClosedFromItsOwnUpdate)
{
    Register("System", kSet);
    CTestDialog* self = Open("self", "Other");
    // Names the layout this dialog asks the manager to close while its own update is running.
    self->closeInUpdate = "self";
    CTestDialog* closer = Open("closer", "Other");
    closer->closeInUpdate = "victim";
    Open("victim", "Other");
    manager->UpdateLayouts(0.1f);
    EXPECT_NE(manager->FindLayout("self"), nullptr);
    // The victim is a different layout from the one being updated, so the same request succeeds.
    EXPECT_EQ(manager->FindLayout("victim"), nullptr);
    self->closeInUpdate.clear();
    closer->closeInUpdate.clear();
}

TEST_F(LayoutManagerTest, LayoutsOpenedDuringTheUpdateAreUpdatedInTheSameFrame)
{
    Register("System", kSet);
    CTestDialog* first = Open("first", "Other");
    manager->UpdateLayouts(0.1f);
    Open("second", "Other");
    manager->UpdateLayouts(0.1f);
    // The second dialog is opened between the two updates, so it has had one where the first has
    // had two.
    EXPECT_EQ(first->updates, 2);
    EXPECT_EQ(static_cast<CTestDialog*>(manager->FindLayout("second"))->updates, 1);
}

TEST_F(LayoutManagerTest, MatrixPoolHandsOutBlocksOf32)
{
    std::vector<LayoutMatrix*> units;
    // One more than a block holds, so that a second block is needed.
    for (int i = 0; i < 33; ++i)
        units.push_back(manager->AcquireMatrix());
    EXPECT_EQ(manager->GetMatrixBlockCount(), 2u);
    EXPECT_EQ(units[1], units[0] + 1);
    EXPECT_NE(units[32], units[31] + 1);  // the 33rd starts the second block
    manager->ReleaseMatrix(units[32]);
    // The second block had a single unit in use, so returning it frees the block while the full
    // first one stays.
    EXPECT_EQ(manager->GetMatrixBlockCount(), 1u);
    // A freed unit of the first block is the next one handed out.
    manager->ReleaseMatrix(units[5]);
    EXPECT_EQ(manager->AcquireMatrix(), units[5]);
    // units[5] was handed out again at the same address, so these 32 releases match the 32 units
    // still in use.
    for (int i = 0; i < 32; ++i)
        manager->ReleaseMatrix(units[i]);
    EXPECT_EQ(manager->GetMatrixBlockCount(), 0u);
}

TEST_F(LayoutManagerTest, SetTexturesByKeyAndThroughTheManager)
{
    Register("System", "texture a a.gim\ntexture b b.gim\n");
    CLayout* set = manager->FindSet("System");
    // Made-up addresses that serve only as distinct values to compare; nothing may dereference
    // them.
    auto* t1 = reinterpret_cast<CTextureResource*>(0x10);
    auto* t2 = reinterpret_cast<CTextureResource*>(0x20);
    auto* table = reinterpret_cast<CTextureResource*>(0x30);
    ASSERT_TRUE(manager->BeginSetTextures(set, 2, nullptr));
    manager->PutSetTexture(set, 1, table);
    manager->PutSetTexture(set, 2, t1);  // outside the table: ignored
    EXPECT_EQ(set->GetTexture(1), table);
    EXPECT_EQ(set->GetTexture(0), nullptr);
    // An index equal to the texture count is a set-texture key.
    EXPECT_EQ(manager->SetSetTexture("System", 2, t1, nullptr), 1);
    EXPECT_EQ(set->GetTexture(2), t1);
    EXPECT_EQ(manager->SetSetTexture("System", 2, t2, nullptr), 1);
    // No release function was given with t1, so on replacement it is handed to the manager.
    EXPECT_EQ(manager->releasedSetTextures, std::vector<CTextureResource*>{t1});
    CTextureResource* texture = nullptr;
    LayoutTextureRelease release = nullptr;
    EXPECT_EQ(manager->PeekSetTexture("System", 2, &texture, &release), 1);
    EXPECT_EQ(texture, t2);
    EXPECT_EQ(manager->PeekSetTexture("System", 31100, &texture, &release), 0);
    // Taking from an empty key still returns 1 with a null texture, where peeking returns 0, so a
    // caller has to test the texture itself.
    EXPECT_EQ(manager->TakeSetTexture("System", 31100, &texture, &release), 1);
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(manager->TakeSetTexture("Village", 2, &texture, nullptr), 0);
    manager->SetSetTexture("System", 31100, t1, nullptr);
    // Taking empties the key and leaves t2 with the caller, so only t1 is handed back when the set
    // goes.
    EXPECT_EQ(manager->TakeSetTexture("System", 2, &texture, nullptr), 1);
    EXPECT_EQ(texture, t2);
    EXPECT_EQ(set->GetTexture(31100), t1);
    // Releasing the set hands the remaining set texture back.
    manager->releasedSetTextures.clear();
    EXPECT_EQ(manager->ReleaseSet("System", false), 1);
    EXPECT_EQ(manager->releasedSetTextures, std::vector<CTextureResource*>{t1});
}

TEST_F(LayoutManagerTest, SetWithoutAnimationsOrSchedulesAnswersNull)
{
    Register("System", kSet);
    CLayout* set = manager->FindSet("System");
    EXPECT_EQ(set->GetAnimationCount(), 0);
    EXPECT_EQ(set->GetSchedule(0), nullptr);
    EXPECT_EQ(set->GetAnimation(-1), nullptr);
    EXPECT_EQ(set->FindTemplateIndex("Menu"), 0);
    // Template names are matched with their case: "Menu" is found, "menu" is not.
    EXPECT_EQ(set->FindTemplate("menu"), nullptr);
    EXPECT_EQ(set->StringAt(0x10000), nullptr);
    // Loading the relocated image again (a second set sharing it) rebuilds
    // the index without changing a byte.
    const std::vector<uint8_t> before(set->GetImage(), set->GetImage() + set->GetImageSize());
    CLayout second(heap, manager);
    // Both sets read the same bytes, so relocating them a second time would spoil the offsets the
    // first set depends on.
    ASSERT_TRUE(second.Load(set->GetImage(), set->GetImageSize()));
    EXPECT_EQ(std::vector<uint8_t>(set->GetImage(), set->GetImage() + set->GetImageSize()), before);
    EXPECT_EQ(second.FindTemplateIndex("Other"), 2);
}

// The sample disc's loading screen, played through the API with test items.
TEST_F(LayoutManagerTest, SampleDiscLoadingScreenWalksTheCat)
{
    // A file that cannot be opened leaves the source empty, and the test then fails instead of
    // passing unnoticed.
    std::ifstream in(std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/menu/Drb/System.drb.txt");
    std::ostringstream source;
    source << in.rdbuf();
    Register("System", source.str());
    CTestDialog* dialog = Open("Layout_Load_02", "Layout_Load_02");
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->GetItemCount(), 3);
    CLayoutControl* cat = dialog->FindItem("cat");
    ASSERT_NE(cat, nullptr);
    ASSERT_TRUE(dialog->PlayPrimaryAnimation(0));
    const auto offsetX = [&]() {
        // A fresh rectangle for each call, because the evaluation moves the one it is given.
        float rect[4] = {360, 168, 424, 232};
        return cat->EvaluateItemAnimations(rect).offset[0];
    };
    for (int i = 0; i < 15; ++i)
        manager->UpdateLayouts(1.0f / 30);
    EXPECT_NEAR(offsetX(), 50.0f, 0.01f);
    for (int i = 0; i < 15; ++i)
        manager->UpdateLayouts(1.0f / 30);
    // Frame 30 is back at the start of the walk, which repeats every 30 frames.
    EXPECT_NEAR(offsetX(), 0.0f, 0.01f);
    EXPECT_TRUE(cat->IsAnimating());
    EXPECT_TRUE(manager->IsLayoutAnimPlaying("Layout_Load_02", 0));
    for (int i = 0; i < 45; ++i)
        manager->UpdateLayouts(1.0f / 30);
    // 15 + 15 + 45 = 75 frames is two full rounds and 15 more, so the offset is 50 again.
    EXPECT_NEAR(offsetX(), 50.0f, 0.01f);
}

}  // namespace
