/*
 * Lets the player go down three lists, area, course length and number of sets, and prints the
 * finishing-place counters at the last one. Fill shows the area list with four or five plates and
 * clears the saved choices. After that MoveCursor moves within the current list, and Press changes
 * lists through ChangeLevel, which also recolours the outer lists and refreshes the highlight and
 * the counters. One m_cursor serves all three lists, so m_area and m_length keep what was chosen
 * further up.
 */
#include "screens/village/PamphletRaceRecordPage.h"

#include "gamedata/records/VillageCard.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuListText.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"

#include <cstdio>

namespace {

constexpr const char* kAreaLevelFour = "page_5_L1-2";
constexpr const char* kAreaLevelFive = "page_5_L1";
// Entry 0 is null because the area list has two possible dialogs, told apart by m_fiveAreas; the
// table is read with 1 or 2 only.
constexpr const char* kLevels[3] = {nullptr, "page_5_L2", "page_5_L3"};
constexpr const char* kAreaPlates[5] = {"Forest_plate", "Coast_plate", "Desert_plate", "Volcano_plate", "snow_plate"};
// The first two names end in a blank, as the layout spells them.
constexpr const char* kLengthPlates[3] = {"Short ", "Medium ", "Long _plate"};
constexpr const char* kSetsPlates[3] = {"1set_plate", "2set_plate", "3set_plate"};
constexpr const char* kIcons[5] = {"skill_page_icon", "skill_page_icon1", "skill_page_icon2", "skill_page_icon3",
                                   "skill_page_icon4"};
constexpr uint32_t kWhite = 0xffffffffu;

}  // namespace

CPamphletRaceRecordPage::CPamphletRaceRecordPage(CPamphletMenu* menu, int32_t cardIndex, int32_t pageNumber)
    : CPamphletBookletPage(menu, 8, cardIndex, pageNumber)
{
    // Settled before Fill runs, which takes both the area dialog and m_last0 from it.
    m_fiveAreas = TestVillageMenuBit3(cardIndex) != 0 ? 1 : 0;
}

CLayoutDialog* CPamphletRaceRecordPage::Level(int32_t level) const
{
    if (level == 0)
        return DialogFindSubDialog(GetLayout(), m_fiveAreas != 0 ? kAreaLevelFive : kAreaLevelFour);
    return level >= 1 && level <= 2 ? DialogFindSubDialog(GetLayout(), kLevels[level]) : nullptr;
}

CLayoutDialog* CPamphletRaceRecordPage::Plate(int32_t level, int32_t i) const
{
    // The bound is the list's own plate count, so with four areas index 4 gives null and
    // "snow_plate" is not looked up.
    if (i < 0 || i >= PlateCount(level))
        return nullptr;
    const char* name = level == 0 ? kAreaPlates[i] : level == 1 ? kLengthPlates[i] : kSetsPlates[i];
    return DialogFindSubDialog(Level(level), name);
}

void CPamphletRaceRecordPage::Fill(const CVillageCard*)
{
    // Has to precede Highlight, because PlateCount(0) is m_last0 + 1: 5 plates with the fifth
    // area, otherwise 4.
    m_last0 = m_fiveAreas != 0 ? 4 : 3;
    m_last = m_last0;
    LayoutShow(DialogFindItem(GetLayout(), m_fiveAreas != 0 ? kAreaLevelFour : kAreaLevelFive), false);
    LayoutShow(DialogFindItem(GetLayout(), kLevels[1]), false);
    LayoutShow(DialogFindItem(GetLayout(), kLevels[2]), false);
    LayoutShow(DialogFindItem(GetLayout(), "page_5_R"), false);
    m_level = 0;
    m_area = 0;
    m_length = 0;
    Highlight();
}

void CPamphletRaceRecordPage::Highlight()
{
    // Goes over the whole list, so the plate the cursor left loses its red paper and text colour
    // in the same pass.
    for (int32_t i = 0; i < PlateCount(m_level); ++i) {
        CLayoutDialog* plate = Plate(m_level, i);
        LayoutShow(DialogFindItem(plate, "paper_red"), i == m_cursor);
        LayoutSetTextColor(DialogFindItem(plate, "txt"), i == m_cursor ? 1 : 0);
    }
}

void CPamphletRaceRecordPage::Numbers()
{
    const CVillageCard* card = Card();
    // In the outer lists m_cursor is an area or a length and must not be read as a number of sets.
    if (m_level != 2 || card == nullptr)
        return;
    CLayoutDialog* counters = DialogFindSubDialog(GetLayout(), "page_5_R");
    char name[16];
    const int32_t places = m_fiveAreas != 0 ? 5 : 4;
    for (int32_t place = 0; place < places; ++place) {
        std::snprintf(name, sizeof(name), "num_%d", static_cast<int>(place + 1));
        // Sets count from 1 and places from 0: cursor 2 and place 0 print the first-place counter
        // for three sets into "num_1".
        MenuSetNumber(DialogFindItem(counters, name), card->GetRaceResult(m_area, m_length, m_cursor + 1, place));
    }
}

// A colour pointer paints plates and icons directly; null uses the textColour index instead. Meant
// for levels 0 and 1, since any level but 0 takes its names from the length plates.
void CPamphletRaceRecordPage::ColourLevel(int32_t level, const uint32_t* colour, int32_t textColour)
{
    CLayoutDialog* dialog = Level(level);
    for (int32_t i = 0; i < PlateCount(level); ++i) {
        CLayoutControl* plate = DialogFindItem(dialog, level == 0 ? kAreaPlates[i] : kLengthPlates[i]);
        CLayoutControl* icon = DialogFindItem(dialog, kIcons[i]);
        if (colour != nullptr) {
            LayoutSetColor(plate, colour);
            LayoutSetColor(icon, colour);
        } else {
            LayoutSetTextColor(plate, textColour);
            LayoutSetTextColor(icon, textColour);
        }
    }
}

// The two levels must be neighbours: a jump from 2 to 0 would hide the third list only and leave
// the second on screen.
void CPamphletRaceRecordPage::ChangeLevel(int32_t from, int32_t to)
{
    if (to < from) {
        LayoutShow(DialogFindItem(GetLayout(), kLevels[from]), false);
        if (to == 0) {
            // The saved choice is read before it is cleared: backing out of area 2 puts the cursor
            // on 2 again and leaves m_area at 0.
            m_cursor = m_area;
            m_area = 0;
        } else {
            m_cursor = m_length;
            m_length = 0;
        }
    } else {
        LayoutShow(DialogFindItem(GetLayout(), kLevels[to]), true);
        if (to == 1)
            m_area = m_cursor;
        else
            m_length = m_cursor;
        m_cursor = 0;
    }
    if (to == 0) {
        ColourLevel(0, &kWhite, 0);
        ColourLevel(1, &kWhite, 0);
        m_last = m_last0;
    } else if (to == 1) {
        LayoutShow(DialogFindItem(GetLayout(), "page_5_R"), false);
        ColourLevel(0, nullptr, 2);
        ColourLevel(1, &kWhite, 0);
        m_last = 2;
    } else {
        ColourLevel(0, nullptr, 2);
        ColourLevel(1, nullptr, 2);
        m_last = 2;
        LayoutShow(DialogFindItem(GetLayout(), "page_5_R"), true);
    }
    // Highlight and Numbers read m_level and m_cursor, so both must be final before they run.
    m_level = to;
    Highlight();
    Numbers();
}

bool CPamphletRaceRecordPage::MoveCursor()
{
    const uint32_t repeat = menupad::GetRepeat();
    int32_t step = 0;
    if (menupad::Has(repeat, menupad::kUp))
        step = -1;
    else if (menupad::Has(repeat, menupad::kDown))
        step = 1;
    if (step == 0)
        return false;
    // Adding m_last + 1 keeps the sum from going negative: with m_last 3, up from 0 gives (0 - 1 +
    // 4) % 4 = 3, and down from 3 gives 8 % 4 = 0.
    m_cursor = (m_cursor + step + m_last + 1) % (m_last + 1);
    Numbers();
    PlayMenuSeCursor();
    Highlight();
    return true;
}

void CPamphletRaceRecordPage::Press(uint32_t pressed)
{
    if ((pressed & menupad::kDecide) != 0) {
        if (m_level < 2) {
            ChangeLevel(m_level, m_level + 1);
            PlayMenuSeDecide();
        }
        // Decide is used up even in the last list, so pressed together with cancel it wins and
        // nothing goes back.
        return;
    }
    if ((pressed & menupad::kCancel) != 0) {
        // Cancel climbs one list at a time and leaves the page only from the area list.
        if (m_level == 0) {
            Back();
            return;
        }
        ChangeLevel(m_level, m_level - 1);
        PlayMenuSeCancel();
    }
}
