/*
 * Checks the staff roll at two levels: a CStaffRoll fed with hand-made events and ticks, and a
 * CStaffRollSequence that loads its files, plays and finishes by itself. The direct tests use
 * MakeRoll, which supplies credits and layout before constructing the roll. The sequence tests run
 * frames through RunSequence, with files either cached beforehand by CacheRollFiles or left
 * absent. TearDown deletes whichever objects a test left in the members and then releases the
 * files they used.
 */
#include "screens/front/StaffRollSequence.h"

#include "foundation/util/PadButtonState.h"
#include "foundation/util/PadManager.h"
#include "graphics/FadeSet.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuTestSupport.h"
#include "resource/FileDataManager.h"
#include "resource/FileDataResource.h"
#include "resource/LayoutFileManager.h"
#include "resource/TextureResource.h"
#include "tae/TaeWriter.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads the whole layout source as text. A file that cannot be opened gives an empty string, not
// an error here.
std::string RollSource()
{
    std::ifstream in(std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/menu/Drb/Staffroll.drb.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Ids run on without gaps from 1000, so 15 credits take 1000 to 1014.
std::vector<fmg::Message> Credits(int32_t count)
{
    std::vector<fmg::Message> messages;
    for (int32_t i = 0; i < count; ++i)
        messages.push_back({1000 + i, "Name " + std::to_string(i)});
    return messages;
}

// Packs the values as raw four-byte floats in the machine's own byte order, the form in which
// event parameters are handed over. Four values make 16 bytes.
std::vector<uint8_t> Floats(std::initializer_list<float> values)
{
    std::vector<uint8_t> bytes;
    for (const float v : values) {
        uint8_t b[4];
        std::memcpy(b, &v, 4);
        bytes.insert(bytes.end(), b, b + 4);
    }
    return bytes;
}

// The result points into params without copying it, so the vector must outlive its use. A
// temporary written inside the OnEvent call lasts until that call has returned.
AnimEventInfo Event(int32_t type, const std::vector<uint8_t>& params, bool began, bool ended)
{
    AnimEventInfo info;
    info.type = type;
    info.params = params.data();
    info.paramBytes = static_cast<uint32_t>(params.size());
    info.began = began ? 1 : 0;
    info.ended = ended ? 1 : 0;
    return info;
}

class StaffRollTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        CreateFadeSet();
    }
    // The roll and the sequence go before the files and the fade set they may still use. Each test
    // fills different members, hence the null checks.
    void TearDown() override
    {
        if (m_roll != nullptr)
            DeleteInHeap(m_roll);
        if (m_sequence != nullptr)
            DeleteInHeap(m_sequence);
        if (m_eventFile != nullptr)
            g_fileDataManager->Release(m_eventFile);
        if (m_layoutFile != nullptr)
            g_layoutFileManager->Release(m_layoutFile);
        DestroyFadeSet();
        MenuTest::TearDown();
    }
    // The roll of type over the "Staffroll" set, credits from slot 110.
    CStaffRoll* MakeRoll(int32_t type, int32_t credits)
    {
        // Credits and layout must be ready before the roll is constructed, since the page count
        // and text positions are already read straight afterwards. The 7 passed to the roll is the
        // coat number.
        LoadMessages(110, Credits(credits));
        RegisterLayout("Staffroll", "Staffroll.drb", 4, RollSource());
        g_menuManager->SelectSet("Staffroll");
        m_roll = NewInHeap<CStaffRoll>(kHeapGameResource, type, 7);
        return m_roll;
    }
    // The second value of the rectangle is the top edge, which falls as the text scrolls up.
    static float Top(const char* item)
    {
        float rect[4];
        DialogFindItem(g_menuManager->FindLayout("StaffRoll"), item)->GetRect(rect);
        return rect[1];
    }
    static std::string Page(const CStaffRoll* roll, int32_t page)
    {
        char text[CStaffRoll::kPageCapacity];
        roll->GetPage(page, text);
        return text;
    }
    // The roll's files already cached under the names the roll reads: its
    // layout, credits and an event file whose animation 2 scrolls and ends
    // at 40 s.
    void CacheRollFiles()
    {
        WriteHostFile("menu/Staffroll.drb", menutest::Layout(RollSource()));
        m_layoutFile = g_layoutFileManager->Acquire("host0:/menu/Staffroll.drb", "Staffroll.drb");
        ASSERT_NE(m_layoutFile, nullptr);
        LoadMessages(110, Credits(20));
        tae::File file;
        tae::Animation roll;
        roll.id = 2;
        // Event type 1 sets the scroll speed, here half a pixel a frame from 0 to 40 s; type 5
        // then ends the roll.
        roll.events.push_back({0, 40, true, 1, Floats({0.5f})});
        roll.events.push_back({40, 41, true, 5, {}});
        roll.eventGroups.push_back({0, 1});
        file.sections.push_back({{roll}});
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(tae::Write(file, &image, &error)) << error;
        // Adopt receives a bare pointer, so the bytes are kept in a member that lives until
        // TearDown has released the file.
        m_eventImage = image;
        m_eventFile =
            g_fileDataManager->Adopt("staffroll.tae", m_eventImage.data(), int32_t(m_eventImage.size()), false);
        ASSERT_NE(m_eventFile, nullptr);
    }
    // Runs frames of 1/30 s, so 30 make a second. The buttons in raw are set before each Update
    // and cleared at the end of the frame; a single press therefore needs a call with one frame.
    // The loader and the fades advance in the same loop, because the sequence waits on them.
    void RunSequence(int32_t frames, uint32_t raw = 0)
    {
        for (int32_t i = 0; i < frames; ++i) {
            GetPadManager().GetState(0).pressed = raw;
            m_sequence->Update(1.0f / 30);
            m_sequence->Draw();
            RunLoader();
            if (GetFadeSet() != nullptr)
                GetFadeSet()->Update(1.0f / 30);
            GetPadManager().GetState(0).pressed = 0;
        }
    }

    CStaffRoll* m_roll = nullptr;
    CStaffRollSequence* m_sequence = nullptr;
    CLayoutFileResource* m_layoutFile = nullptr;
    CFileDataResource* m_eventFile = nullptr;
    std::vector<uint8_t> m_eventImage;
};

TEST_F(StaffRollTest, CreditsMakePagesOfFifteenAndEndAtAMissingHundred)
{
    CStaffRoll* roll = MakeRoll(0, 15);
    EXPECT_EQ(roll->GetPageCount(), 1);
    // Searching backwards from position 0 can match at the very start alone, so this tests how the
    // page begins and leaves the rest open.
    EXPECT_EQ(Page(roll, 0).rfind("Name 0\n", 0), 0u);
    EXPECT_EQ(Page(roll, 1), "");
    EXPECT_EQ(roll->GetCurrentPage(), 1);
    // The first text starts a screen lower, the second two screens.
    EXPECT_EQ(Top("txt1"), 270.0f);
    EXPECT_EQ(Top("txt2"), 540.0f);
    // The txt1_s item sits one pixel below txt1.
    EXPECT_EQ(Top("txt1_s"), 271.0f);
}

TEST_F(StaffRollTest, HalfAPixelAFrameMovesTheTextEverySecondFrame)
{
    CStaffRoll* roll = MakeRoll(0, 3);
    const std::vector<uint8_t> speed = Floats({0.5f});
    roll->OnEvent(Event(1, speed, true, false));
    std::vector<float> tops;
    for (int32_t i = 0; i < 4; ++i) {
        roll->Tick();
        tops.push_back(Top("txt1"));
    }
    // The exact positions are 269.5, 269, 268.5 and 268. A half step is not shown until the next
    // tick completes the pixel, which gives 270, 269, 269, 268.
    EXPECT_EQ(tops, (std::vector<float>{270, 269, 269, 268}));
}

TEST_F(StaffRollTest, ABackgroundNeedsAFreeLayerUnlessItAsksForTheFirst)
{
    CStaffRoll* roll = MakeRoll(0, 1);
    // The first value is the background's number and a fourth value of 1 asks for layer 0. Numbers
    // 3 and 4 take the free layers 1 and 2 in turn.
    roll->OnEvent(Event(2, Floats({3, 0, 0, 0}), true, false));
    roll->OnEvent(Event(2, Floats({4, 0, 0, 0}), true, false));
    EXPECT_EQ(roll->GetLayerNumber(1), 3);
    EXPECT_EQ(roll->GetLayerNumber(2), 4);
    // With layers 1 and 2 taken, number 5 is dropped: neither layer changes and layer 0 stays at
    // alpha 0. The same number asking for layer 0 is shown at once.
    roll->OnEvent(Event(2, Floats({5, 0, 0, 0}), true, false));
    EXPECT_EQ(roll->GetLayerNumber(1), 3);
    EXPECT_EQ(roll->GetLayerNumber(2), 4);
    EXPECT_EQ(roll->GetLayerAlpha(0), 0);
    roll->OnEvent(Event(2, Floats({5, 0, 0, 1}), true, false));
    EXPECT_EQ(roll->GetLayerNumber(0), 5);
    EXPECT_EQ(roll->GetLayerAlpha(0), 255);
    // Its end fades the layer showing that number.
    roll->OnEvent(Event(2, Floats({4, 0, 2, 0}), false, true));
    // The fade advances in Tick, so one is needed before the alpha can drop. Layer 1 shows number
    // 3 and must stay opaque.
    roll->Tick();
    EXPECT_LT(roll->GetLayerAlpha(2), 255);
    EXPECT_EQ(roll->GetLayerAlpha(1), 255);
}

TEST_F(StaffRollTest, TheCatRollsShowTheCoatForTheirOwnBackground)
{
    struct Case
    {
        int32_t type, number;
        const char* name;
    };
    // Type 1 swaps number 33 for the coat and type 2 swaps number 27. Any other pairing here keeps
    // a plain name with the number in it, such as type 1 with 27. Coat 7 is padded to four digits.
    for (const Case c : {Case{1, 33, "kemi_coat_0007"}, Case{1, 27, "kemi_bg_27"}, Case{2, 27, "kemi_coat_0007"},
                         Case{0, 33, "staff_bg_33"}}) {
        SCOPED_TRACE(c.name);
        CStaffRoll roll(c.type, 7);
        char name[32];
        roll.PictureName(c.number, name);
        EXPECT_STREQ(name, c.name);
    }
}

TEST_F(StaffRollTest, StartSkipsOnlyASkippableRollAndEverythingIsReleased)
{
    CacheRollFiles();
    // Counted before a sequence exists, so that the same number afterwards proves the roll's set
    // was released.
    const uint32_t sets = g_menuManager->GetSetCount();
    for (const int32_t skippable : {0, 1}) {
        SCOPED_TRACE(skippable);
        m_sequence = NewInHeap<CStaffRollSequence>(kHeapGameResource, 0, skippable);
        // Flag 17 asks for the loading screen. The sequence raises it on construction and has
        // dropped it by the time the roll plays.
        EXPECT_EQ(UiFlagGet(17), 1);
        RunSequence(8);
        ASSERT_TRUE(m_sequence->IsPlaying());
        ASSERT_NE(m_sequence->GetRoll(), nullptr);
        EXPECT_EQ(UiFlagGet(17), 0);
        RunSequence(1, kPadStart);
        RunSequence(60);
        if (skippable == 0) {
            EXPECT_TRUE(m_sequence->IsPlaying());
            EXPECT_GT(m_sequence->GetFrame(), 60.0f);
        } else {
            // Skipping is not instant: with the 60 frames above this makes 91 after the press,
            // just over three seconds, far short of the 40 s the roll would take.
            RunSequence(31);
            EXPECT_TRUE(m_sequence->IsFinished());
            EXPECT_EQ(g_menuManager->GetSetCount(), sets);
            EXPECT_EQ(g_menuManager->GetDrbSlot(4), nullptr);
            EXPECT_EQ(GetMessageBank()->GetMessage(110, 1000), nullptr);
            LoadMessages(110, Credits(20));
        }
        // The roll that cannot be skipped is deleted here while still playing. Clearing the
        // pointer keeps TearDown from deleting it a second time.
        DeleteInHeap(m_sequence);
        m_sequence = nullptr;
    }
}

// No event file, or one without the kind's animation (the file holds the
// staff roll's animation 2 only; the cat rolls play 1 and 3): no roll, and
// the play ends at once rather than waiting for an end that never comes.
TEST_F(StaffRollTest, WithoutTheRollsEventsThePlayEndsAtOnce)
{
    // The uncached pass has to come first, because the files stay cached until TearDown once they
    // have been loaded.
    for (const bool cached : {false, true}) {
        if (cached)
            CacheRollFiles();
        for (const int32_t kind : {0, 1, 2}) {
            // With the file cached, kind 0 finds its animation and would really play, so it does
            // not belong to this test.
            if (cached && kind == 0)
                continue;
            SCOPED_TRACE(testing::Message() << "cached " << cached << ", kind " << kind);
            m_sequence = NewInHeap<CStaffRollSequence>(kHeapGameResource, kind, 1);
            RunSequence(10);
            EXPECT_EQ(m_sequence->GetRoll(), nullptr);
            EXPECT_TRUE(m_sequence->IsFinished());
            DeleteInHeap(m_sequence);
            m_sequence = nullptr;
        }
    }
}

}  // namespace
