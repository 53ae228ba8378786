/*
 * Plays through the fortune-telling screen: entering one or two birthdays, reading the result page
 * by page and firing a world event at the end. The fixture compiles the divination text source
 * into a binary image, loads it and fills the message slots that go with it. Stored birthdays are
 * set on the player after booting and before the screen opens, since the entry starts from them.
 * The kind chosen through a UI value decides whether a second birthday is asked and which result
 * panel appears. A last plain test covers the date and line-count rules without a menu.
 */
#include "screens/village/FortuneTellingMenu.h"

#include "ShopTestSupport.h"

#include "chr/DivineData.h"
#include "divine/DivineWriter.h"
#include "menu/UiSystem.h"
#include "save/PlayerProfile.h"

#include <fstream>
#include <sstream>
#include <string>

namespace {

using shoptest::TextOf;

constexpr uint32_t kLeft = menupad::kLeft, kRight = menupad::kRight, kUp = menupad::kUp, kDown = menupad::kDown;
constexpr uint32_t kDecide = 0x10, kCancel = 0x20;

// A file that cannot be opened reads as empty text.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The messages of a sample disc text source ("id<TAB>text" lines).
std::vector<fmg::Message> DiscMessages(const char* name)
{
    std::vector<fmg::Message> messages;
    std::istringstream in(ReadFile(std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/msg/" + name));
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        // Blank lines, comment lines starting with # and lines without a tab are skipped.
        if (line.empty() || line[0] == '#' || tab == std::string::npos)
            continue;
        std::string text = line.substr(tab + 1);
        // The source writes a line break as a backslash followed by n. Both characters are
        // replaced by one real newline, so a text written as A\nB becomes two lines.
        for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n"))
            text.replace(at, 2, "\n");
        // The part before the tab must begin with a number, since std::stoi throws otherwise.
        messages.push_back({std::stoi(line.substr(0, tab)), text});
    }
    return messages;
}

// Packs a date into one decimal number, year * 10000 + month * 100 + day, so that December 31,
// 2020 becomes 20201231 and a failed check prints a readable date.
int32_t Date(CDayNumber day)
{
    int32_t y = 0, m = 0, d = 0;
    day.ToDate(&y, &m, &d);
    return y * 10000 + m * 100 + d;
}

// The sample disc's divination data and texts.
class FortuneTellingMenuTest : public shoptest::ShopTest
{
protected:
    void SetUp() override
    {
        shoptest::ShopTest::SetUp();
        std::vector<uint8_t> image;
        std::string error;
        // The source has to build into an image before it can be loaded; a failure prints the
        // builder's error text and ends the setup.
        ASSERT_TRUE(divine::BuildFromSource(
            ReadFile(std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/Param/Divine.bin.txt"), "Divine", &image,
            &error))
            << error;
        ASSERT_TRUE(m_divine.LoadImage(image.data(), uint32_t(image.size())));
        LoadMessages(CDivineData::kDailySlot, DiscMessages("Divine.txt"));
        LoadMessages(CDivineData::kResidentSlot, DiscMessages("DivineResident.txt"));
        LoadMessages(3, {{100, "Next"}, {101, "Close"}});
    }
    void TearDown() override
    {
        // The base class is torn down before the data is unloaded, because the menu was given a
        // pointer to that data.
        shoptest::ShopTest::TearDown();
        m_divine.Unload();
    }
    CFortuneTellingMenu* OpenScreen(int32_t kind, CDivineData* data)
    {
        // Boots on demand. A test that sets birthdays has to boot by itself first, as they are
        // stored on the player.
        if (!m_booted)
            Boot();
        // The kind and the flag are both set before the menu is created and updated. The data
        // pointer may be null, which stands for missing divination data.
        UiValueSet(CFortuneTellingMenu::kKindValue, kind);
        UiFlagSet(CFortuneTellingMenu::kFlag, 1);
        auto* menu = NewInHeap<CFortuneTellingMenu>(kHeapGameResource, data);
        m_menu = menu;
        menu->Update(kDt);
        // An EXPECT and not an ASSERT, because ASSERT macros return without a value and this
        // function returns the menu.
        EXPECT_EQ(menu->GetStep(), CFortuneTellingMenu::kStepFirst);
        return menu;
    }
    static CLayoutDialog* Set(const char* name) { return Find(CFortuneTellingMenu::kLayout, {name}); }
    // Steps right until the field has the focus, which works from anywhere because the focus
    // wraps. A value that is no field would loop forever, and the presses may leave sounds behind,
    // so clear those afterwards if they matter.
    void Focus(int32_t field)
    {
        auto* menu = static_cast<CFortuneTellingMenu*>(m_menu);
        while (menu->GetFocus() != field)
            Press(kRight);
    }
    CDivineData m_divine;
};

// The entry's edges: the range's last day refuses a later year silently,
// its first day is never passed, months clamp the day and days wrap.
TEST_F(FortuneTellingMenuTest, TheBirthdayEntryStaysInItsRangeAndClampsTheDay)
{
    Boot();
    GameDataPlayer()->SetBirthday(0, CDayNumber::FromDate(2020, 12, 31));
    // Kind 1 asks for a single birthday.
    CFortuneTellingMenu* menu = OpenScreen(1, &m_divine);
    EXPECT_EQ(Date(menu->GetBirthday(0)), 20201231);
    EXPECT_STREQ(TextOf(DialogFindItem(Set("Birthday_window_set"), "year")), "2020");
    sounds.clear();
    // One year up would be 2021, past the last day of the range, so the date stays as it was.
    Press(kUp);
    EXPECT_EQ(Date(menu->GetBirthday(0)), 20201231);
    EXPECT_EQ(lastSound, -1);
    // Left wraps the focus from the year to OK, right back.
    Press(kLeft);
    EXPECT_EQ(menu->GetFocus(), CFortuneTellingMenu::kOk);
    EXPECT_TRUE(DialogFindItem(Set("Birthday_window_set"), "forcus_4")->IsVisible());
    EXPECT_FALSE(DialogFindItem(Set("Birthday_window_set"), "up_1")->IsVisible());
    // The first press wraps from OK to the year and the second reaches the month.
    Press(kRight);
    Press(kRight);
    // December 31 to November: the 30th.
    Press(kDown);
    EXPECT_EQ(Date(menu->GetBirthday(0)), 20201130);
    Press(kRight);
    // Up from the 30th wraps to the 1st without moving on to December; down then wraps back to the
    // 30th.
    Press(kUp);
    EXPECT_EQ(Date(menu->GetBirthday(0)), 20201101);
    Press(kDown);
    EXPECT_EQ(Date(menu->GetBirthday(0)), 20201130);

    // Unset (day 0) opens at the first day, below which nothing goes.
    GameDataPlayer()->SetBirthday(0, CDayNumber());
    // The first menu is removed by hand so that the second opens afresh and reads the changed
    // birthday. Clearing the pointer keeps the deleted menu from being used again.
    m_menu->OnRemove();
    DeleteInHeap(m_menu);
    m_menu = nullptr;
    menu = OpenScreen(1, &m_divine);
    EXPECT_EQ(Date(menu->GetBirthday(0)), 19260204);
    Focus(CFortuneTellingMenu::kDay);
    sounds.clear();
    // One day down would be February 3, before the range begins. The step is refused without a
    // sound and does not wrap to the end of the month.
    Press(kDown);
    EXPECT_EQ(Date(menu->GetBirthday(0)), 19260204);
    EXPECT_TRUE(sounds.empty());
    Press(kUp);
    EXPECT_EQ(Date(menu->GetBirthday(0)), 19260205);
    EXPECT_STREQ(TextOf(DialogFindItem(Set("Birthday_window_set"), "day")), "5");
}

TEST_F(FortuneTellingMenuTest, ABirthdayReadingShowsTwoPagesAndFiresItsEventOnce)
{
    // The sample data's month starts cover 1950..2050.
    Boot();
    GameDataPlayer()->SetBirthday(0, CDayNumber::FromDate(1990, 6, 15));
    CFortuneTellingMenu* menu = OpenScreen(0, &m_divine);
    Focus(CFortuneTellingMenu::kOk);
    Press(kDecide);
    // The decide ends the entry and one more update brings the screen to the reading.
    menu->Update(kDt);
    ASSERT_EQ(menu->GetStep(), CFortuneTellingMenu::kStepReading);
    EXPECT_EQ(menu->GetReading().pageCount, 2);
    EXPECT_EQ(GameDataPlayer()->GetBirthday(0).Get(), menu->GetBirthday(0).Get());
    CLayoutDialog* green = Set("Green_set");
    ASSERT_NE(green, nullptr);
    // The result panel replaces the entry window. Kind 0 uses the green one here, while the later
    // tests look for red with kind 2 and purple with kind 1.
    EXPECT_TRUE(DialogFindItem(Find(CFortuneTellingMenu::kLayout, {}), "Green_set")->IsVisible());
    EXPECT_FALSE(DialogFindItem(Find(CFortuneTellingMenu::kLayout, {}), "Birthday_window_set")->IsVisible());
    // The page number on screen counts from 1, while the page in the reading counts from 0.
    EXPECT_STREQ(TextOf(DialogFindItem(green, "num_1")), "1");
    EXPECT_STREQ(TextOf(DialogFindItem(green, "num_2")), "2");
    EXPECT_STREQ(TextOf(DialogFindItem(green, "next")), "Next");
    EXPECT_FALSE(DialogFindItem(green, "back")->IsVisible());
    // A one-line text shows rows 1 and 2, the frame moved up by the seven
    // rows below them.
    EXPECT_EQ(menu->GetReading().lines[0], 1);
    EXPECT_TRUE(DialogFindItem(green, "LC_02")->IsVisible());
    EXPECT_FALSE(DialogFindItem(green, "RC_03")->IsVisible());
    float rc2[4], rc9[4];
    DialogFindItem(green, "LC_02")->GetRect(rc2);
    DialogFindItem(green, "LC_09")->GetRect(rc9);
    // The shift is the distance between the same edge of rows 2 and 9. If that edge grew by 20 a
    // row, it would be 7 * -20 = -140.
    EXPECT_EQ(menu->GetReading().shift, rc2[3] - rc9[3]);
    Press(kDecide);
    // On the last page the same button is labelled for closing, and the way back appears.
    EXPECT_STREQ(TextOf(DialogFindItem(green, "next")), "Close");
    EXPECT_TRUE(DialogFindItem(green, "back")->IsVisible());
    // Cancel on the second page turns back to the first instead of leaving the screen.
    Press(kCancel);
    EXPECT_EQ(menu->GetReading().page, 0);
    // The first decide turns to the last page again and the second closes it.
    Press(kDecide);
    Press(kDecide);
    menu->Update(kDt);
    EXPECT_EQ(UiFlagGet(CFortuneTellingMenu::kFlag), 0);
    // Comparing the whole list also proves that no second event was fired.
    EXPECT_EQ(m_world.events, std::vector<int32_t>{CFortuneTellingMenu::kEventBase});
}

TEST_F(FortuneTellingMenuTest, CompatibilityAsksTwoBirthdaysAndCancelGoesBackToTheFirst)
{
    // The titles and prompts for the two entries are added to the texts before the boot.
    for (const fmg::Message& m : std::initializer_list<fmg::Message>{
             {2600, "Your birthday"}, {2601, "Their birthday"}, {7210, "Enter yours"}, {7211, "Theirs"}})
        m_texts0.push_back(m);
    Boot();
    GameDataPlayer()->SetBirthday(0, CDayNumber::FromDate(1990, 6, 15));
    GameDataPlayer()->SetBirthday(1, CDayNumber::FromDate(1992, 3, 1));
    CFortuneTellingMenu* menu = OpenScreen(2, &m_divine);
    Focus(CFortuneTellingMenu::kOk);
    Press(kDecide);
    ASSERT_EQ(menu->GetStep(), CFortuneTellingMenu::kStepSecond);
    // The second entry starts on the year again, although the first was left on OK.
    EXPECT_EQ(menu->GetFocus(), CFortuneTellingMenu::kYear);
    EXPECT_STREQ(TextOf(DialogFindItem(Set("Birthday_window_set"), "titel_txt")), "Their birthday");
    // Cancel in the second entry returns to the first with its own title and prompt; in the first
    // entry it closes the screen, as the next test shows.
    Press(kCancel);
    EXPECT_EQ(menu->GetStep(), CFortuneTellingMenu::kStepFirst);
    EXPECT_STREQ(TextOf(DialogFindItem(Set("Birthday_window_set"), "titel_txt")), "Your birthday");
    EXPECT_STREQ(TextOf(DialogFindItem(Set("Birthday_window_set"), "txt_1")), "Enter yours");
    Focus(CFortuneTellingMenu::kOk);
    Press(kDecide);
    // The focus has to be brought to OK separately for each birthday.
    Focus(CFortuneTellingMenu::kOk);
    Press(kDecide);
    menu->Update(kDt);
    ASSERT_EQ(menu->GetStep(), CFortuneTellingMenu::kStepReading);
    EXPECT_EQ(menu->GetReading().pageCount, 1);
    EXPECT_TRUE(DialogFindItem(Find(CFortuneTellingMenu::kLayout, {}), "Red_set")->IsVisible());
    Press(kDecide);
    menu->Update(kDt);
    // Kind 2 fires the base event number plus 200, where kind 0 fired the base number itself.
    EXPECT_EQ(m_world.events, std::vector<int32_t>{CFortuneTellingMenu::kEventBase + 200});
}

// Cancel before a reading fires nothing; without the data the first decide
// of the reading step closes.
TEST_F(FortuneTellingMenuTest, CancelFiresNothingAndNoDataReadsNothing)
{
    CFortuneTellingMenu* menu = OpenScreen(1, &m_divine);
    Press(kCancel);
    // Closing takes one more update after the cancel.
    menu->Update(kDt);
    EXPECT_EQ(UiFlagGet(CFortuneTellingMenu::kFlag), 0);
    EXPECT_TRUE(m_world.events.empty());
    m_menu->OnRemove();
    DeleteInHeap(m_menu);
    m_menu = nullptr;

    menu = OpenScreen(1, nullptr);
    Focus(CFortuneTellingMenu::kOk);
    Press(kDecide);
    menu->Update(kDt);
    // Without data the reading step is still entered, but with no pages and no panel shown, so the
    // next decide has nothing to turn and closes the screen.
    ASSERT_EQ(menu->GetStep(), CFortuneTellingMenu::kStepReading);
    EXPECT_EQ(menu->GetReading().pageCount, 0);
    EXPECT_FALSE(DialogFindItem(Find(CFortuneTellingMenu::kLayout, {}), "Purple_set")->IsVisible());
    Press(kDecide);
    menu->Update(kDt);
    EXPECT_EQ(UiFlagGet(CFortuneTellingMenu::kFlag), 0);
}

TEST(FortuneTellingRules, LinesCountNewlinesAndDatesClampToTheRange)
{
    // A null text has no lines; otherwise the count is one more than the number of newlines, so
    // "a\nb" gives 2.
    EXPECT_EQ(CFortuneTellingMenu::LineCount(nullptr), 0);
    EXPECT_EQ(CFortuneTellingMenu::LineCount(""), 1);
    EXPECT_EQ(CFortuneTellingMenu::LineCount("a\nb"), 2);
    // One day before the range moves up to its first day and one day after it moves down to its
    // last, while a date inside comes back unchanged.
    EXPECT_EQ(Date(CFortuneTellingMenu::Clamp(CDayNumber::FromDate(1926, 2, 3))), 19260204);
    EXPECT_EQ(Date(CFortuneTellingMenu::Clamp(CDayNumber::FromDate(2021, 1, 1))), 20201231);
    EXPECT_EQ(Date(CFortuneTellingMenu::Clamp(CDayNumber::FromDate(1990, 6, 15))), 19900615);
}

}  // namespace
