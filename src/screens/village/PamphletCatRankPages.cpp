/*
 * Fills the two booklet pages that rank a card's cats: five by experience, and three for whichever
 * of ten jobs is picked. Both pages are prepared by Fill on a freshly opened layout and then
 * redrawn from MoveCursor. The experience page rebuilds its right half in Detail and waits in Poll
 * for the picture, while the job page rebuilds its three slots in Ranks and advances its
 * thumbnails at the top of MoveCursor. The card is fetched again through Card() when a cursor move
 * needs it, and it may be null.
 */
#include "screens/village/PamphletCatRankPages.h"

#include "gamedata/GameData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/records/VillageCard.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuListText.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "resource/CharacterRow.h"
#include "save/PlayerProfile.h"
#include "village/rules/StatFormulas.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t kRankSuffix = 7512, kNoKey = 5110, kEmptyName = 5111;
// Experience is drawn up to 9999, a full gauge is 120 layout units wide, and a set of stars has
// ten icons.
constexpr int32_t kExperienceCap = 9999, kBarWidth = 120, kStars = 10;
constexpr const char* kCharacterFolder = "game:/menu/TexBnd/character/";
constexpr uint32_t kWhite = 0xffffffffu, kBlack = 0xff000000u;

struct JobButton
{
    int32_t name;
    int32_t column;
    int32_t job;
};
// Rows follow the plates sort_plate1 to sort_plate10, while column picks the card column that
// holds the job's ranking. The two orders differ: row 6, on sort_plate7, reads column 9, and row
// 9, on sort_plate10, reads column 6.
constexpr JobButton kJobs[10] = {
    {1135, 0, 1}, {1136, 1, 2},  {1137, 2, 4},  {1131, 3, 3}, {1134, 4, 0},
    {1133, 5, 6}, {1139, 9, 14}, {1132, 7, 13}, {1130, 8, 5}, {1138, 6, 10},
};

// The sign test has to come first, because the cast would turn -1 into row 4294967295.
bool HasCharacterRow(int32_t key) { return key >= 0 && CCharacterRow(static_cast<uint32_t>(key)).IsValid(); }

void SetRank(CLayoutControl* control, int32_t number)
{
    const char* suffix = MenuMessage(0, kRankSuffix);
    char text[32];
    // A missing suffix message leaves just the number; a null pointer must not reach %s.
    std::snprintf(text, sizeof(text), "%d%s", static_cast<int>(number), suffix != nullptr ? suffix : "");
    LayoutSetText(control, text);
}

// Sets all ten icons on each call, so a lower count also hides stars left from the cat shown
// before. A count of 4 shows star_Icon_1 to star_Icon_4 and 0 hides them all.
void ShowStars(CLayoutDialog* dialog, int32_t count)
{
    char name[32];
    for (int32_t n = 1; n <= kStars; ++n) {
        std::snprintf(name, sizeof(name), "star_Icon_%d", static_cast<int>(n));
        LayoutShow(DialogFindItem(dialog, name), n <= count);
    }
}

}  // namespace

// Call it once per printed entry in list order, since the result depends on the entry before.
// Values 500, 500, 300 at positions 0, 1, 2 give 1, 1, 3, so the number after a tie skips the
// shared place. The starting state is value 0 with number 1, which gives a first entry of 0 the
// number 1 as well.
int32_t CSharedRank::Next(int32_t position, int32_t value)
{
    const int32_t number = value == m_value ? m_number : position + 1;
    m_value = value;
    m_number = number;
    return number;
}

CPamphletTopCatsPage::CPamphletTopCatsPage(CPamphletMenu* menu, int32_t cardIndex, int32_t pageNumber)
    : CPamphletBookletPage(menu, 5, cardIndex, pageNumber)
{
    m_picture.SetSlot(kPictureSlot);
}

// Runs before the base destructor closes the layout, so the picture is released while its layout
// is still open.
CPamphletTopCatsPage::~CPamphletTopCatsPage() { m_picture.Release(); }

int32_t CPamphletTopCatsPage::CursorKey(const CVillageCard* card) const
{
    const int32_t key = card != nullptr ? card->GetCatId(m_cursor) : -1;
    return HasCharacterRow(key) ? key : -1;
}

// Whatever needs no card is set before List and Detail, because both return at once on null: the
// page then has no stars, no picture and a visible cursor. The markers must be looked up before
// Highlight, which uses the stored pointers.
void CPamphletTopCatsPage::Fill(const CVillageCard* card)
{
    CLayoutDialog* list = DialogFindSubDialog(GetLayout(), "page_3_L");
    CLayoutDialog* detail = DialogFindSubDialog(GetLayout(), "page_3_R");
    char name[32];
    for (int32_t i = 0; i < 5; ++i) {
        std::snprintf(name, sizeof(name), "Friend_Kemis_%d", static_cast<int>(i + 1));
        m_markers[i] = DialogFindItem(DialogFindSubDialog(list, name), "paper_red");
    }
    ShowStars(detail, 0);
    LayoutShow(DialogFindItem(detail, "Thumbnail"), false);
    Highlight();
    List(card);
    Detail(card);
}

void CPamphletTopCatsPage::List(const CVillageCard* card)
{
    if (card == nullptr)
        return;
    CLayoutDialog* list = DialogFindSubDialog(GetLayout(), "page_3_L");
    CSharedRank rank;
    char name[32];
    for (int32_t i = 0; i < 5; ++i) {
        std::snprintf(name, sizeof(name), "Friend_Kemis_%d", static_cast<int>(i + 1));
        CLayoutDialog* entry = DialogFindSubDialog(list, name);
        const int32_t key = card->GetCatId(i);
        // An entry without a Character row shows placeholders and does not touch the shared rank.
        // The next valid entry still compares with the last one printed and otherwise counts from
        // its own position.
        if (!HasCharacterRow(key)) {
            LayoutSetMessage(DialogFindItem(entry, "No"), 0, kNoKey);
            LayoutSetMessage(DialogFindItem(entry, "txt"), 0, kEmptyName);
            continue;
        }
        SetRank(DialogFindItem(entry, "No"), rank.Next(i, card->GetCatExperience(i)));
        MenuSetTextOrEmpty(DialogFindItem(entry, "txt"), card->GetCompanionName(key));
    }
}

void CPamphletTopCatsPage::Highlight()
{
    CLayoutDialog* list = DialogFindSubDialog(GetLayout(), "page_3_L");
    char name[32];
    for (int32_t i = 0; i < 5; ++i) {
        std::snprintf(name, sizeof(name), "Friend_Kemis_%d", static_cast<int>(i + 1));
        CLayoutDialog* entry = DialogFindSubDialog(list, name);
        const int32_t colour = i == m_cursor ? 1 : 0;
        LayoutShow(m_markers[i], i == m_cursor);
        LayoutSetTextColor(DialogFindItem(entry, "No"), colour);
        LayoutSetTextColor(DialogFindItem(entry, "txt"), colour);
    }
}

void CPamphletTopCatsPage::Detail(const CVillageCard* card)
{
    if (card == nullptr)
        return;
    CLayoutDialog* detail = DialogFindSubDialog(GetLayout(), "page_3_R");
    CLayoutControl* bar = DialogFindItem(detail, "Friend_gage");
    float rect[4] = {};
    if (bar != nullptr)
        bar->GetRect(rect);
    // The old picture goes before the key is tested, so an empty entry cannot keep the previous
    // cat's picture. The thumbnail stays hidden until Poll sees the new texture bound.
    m_picture.Release();
    LayoutShow(DialogFindItem(detail, "Thumbnail"), false);
    const int32_t key = CursorKey(card);
    if (key < 0) {
        LayoutSetMessage(DialogFindItem(detail, "txt_04"), 0, kNoKey);
        // Putting the right edge on the left edge empties the gauge.
        rect[2] = rect[0];
        if (bar != nullptr)
            bar->SetRect(rect);
        ShowStars(detail, 0);
        return;
    }
    const int32_t experience = card->GetCatExperience(m_cursor);
    const int32_t v = std::clamp(experience, 0, kExperienceCap);
    // The number is printed as the card holds it; just the gauge and the stars use the clamped
    // value.
    MenuSetNumber(DialogFindItem(detail, "txt_04"), experience);
    // The gauge shows progress within the current thousand: 4500 leaves 500, and 500 / 999 * 120
    // is about 60 units. Dividing by 999 lets a remainder of 999 fill the gauge exactly.
    rect[2] = rect[0] + static_cast<float>(v % 1000) / 999.0f * kBarWidth;
    if (bar != nullptr)
        bar->SetRect(rect);
    // One star per full thousand, so 4500 gives 4 and 9998 gives 9. Division alone would stop at
    // 9, so the cap itself adds the tenth star.
    ShowStars(detail, std::min(v / 1000 + (v == kExperienceCap ? 1 : 0), kStars));
    char icon[CVillageCard::kIconNameSize];
    card->FormatCompanionIcon(icon, key);
    char path[96];
    std::snprintf(path, sizeof(path), "%s%s", kCharacterFolder, icon);
    m_picture.Request(path, -1, 1);
}

void CPamphletTopCatsPage::Poll()
{
    // Comparing the bound state before and after the poll shows the thumbnail on the one frame
    // where the texture arrives. Detail hides it again for the next cat.
    const bool was = m_picture.IsBound();
    m_picture.Poll();
    if (!was && m_picture.IsBound() && CursorKey(Card()) >= 0)
        LayoutShow(DialogFindItem(DialogFindSubDialog(GetLayout(), "page_3_R"), "Thumbnail"), true);
}

bool CPamphletTopCatsPage::MoveCursor()
{
    const uint32_t repeat = menupad::GetRepeat();
    int32_t step = 0;
    if (menupad::Has(repeat, menupad::kUp))
        step = -1;
    else if (menupad::Has(repeat, menupad::kDown))
        step = 1;
    if (step == 0)
        return false;
    // Adding 5 keeps the remainder from going negative: a step of -1 from 0 gives 4 % 5 = 4, and a
    // step of 1 from 4 gives 10 % 5 = 0.
    m_cursor = (m_cursor + step + 5) % 5;
    Detail(Card());
    PlayMenuSeCursor();
    Highlight();
    // Returning true ends the base Update for this frame, so the same input cannot also turn the
    // page or press a button.
    return true;
}

int32_t CPamphletSkillRankPage::ColumnOf(int32_t n) { return n >= 0 && n < 10 ? kJobs[n].column : 10; }

int32_t CPamphletSkillRankPage::JobOf(int32_t n) { return n >= 0 && n < 10 ? kJobs[n].job : 12; }

CPamphletSkillRankPage::CPamphletSkillRankPage(CPamphletMenu* menu, int32_t cardIndex, int32_t pageNumber)
    : CPamphletBookletPage(menu, 6, cardIndex, pageNumber)
{
    m_thumbnails.SetPrefix(kCharacterFolder);
    m_thumbnails.SetSetName("Village");
}

CPamphletSkillRankPage::~CPamphletSkillRankPage() { m_thumbnails.ReleaseAll(); }

// No job is selected when the page opens (m_selection starts at -1), so the slots are merely
// cleared and the card is not read. The first ranking appears when the cursor navigation reports a
// change.
void CPamphletSkillRankPage::Fill(const CVillageCard*)
{
    CLayoutDialog* list = DialogFindSubDialog(GetLayout(), "skill_rank_joblist");
    m_nav.Build(list);
    char name[32];
    for (int32_t n = 1; n <= 10; ++n) {
        std::snprintf(name, sizeof(name), "sort_plate%d", static_cast<int>(n));
        LayoutSetMessage(DialogFindItem(DialogFindSubDialog(list, name), "sort_name"), 0, kJobs[n - 1].name);
    }
    for (int32_t r = 0; r < 3; ++r)
        ClearSlot(r);
    ListColours();
    for (int32_t r = 0; r < 3; ++r) {
        std::snprintf(name, sizeof(name), "Thumbnail_%d", static_cast<int>(r + 1));
        // Loader slot r belongs to Thumbnail_(r + 1); Ranks queues its pictures under the same r.
        m_thumbnails.BindSlot(r, DialogFindItem(GetLayout(), name));
    }
}

// Resets the name, stars, gauge and mark of one slot but not its rank number, which Ranks writes
// itself. The gauge is measured against the rectangle of gage_base_in_1, or a zero rectangle if
// that control is missing.
void CPamphletSkillRankPage::ClearSlot(int32_t r)
{
    char name[32];
    std::snprintf(name, sizeof(name), "skill_rank_top%d", static_cast<int>(r + 1));
    CLayoutDialog* slot = DialogFindSubDialog(GetLayout(), name);
    LayoutSetMessage(DialogFindItem(slot, "txt"), 0, kEmptyName);
    ShowStars(slot, 0);
    CLayoutControl* base = DialogFindItem(slot, "gage_base_in_1");
    float rect[4] = {};
    if (base != nullptr)
        base->GetRect(rect);
    LayoutSetGauge(DialogFindItem(slot, "skil_gage1"), rect, 0.0f);
    LayoutShow(DialogFindItem(slot, "G_mark_1"), false);
}

void CPamphletSkillRankPage::ListColours()
{
    CLayoutDialog* list = DialogFindSubDialog(GetLayout(), "skill_rank_joblist");
    char name[32];
    for (int32_t n = 0; n < 10; ++n) {
        std::snprintf(name, sizeof(name), "sort_plate%d", static_cast<int>(n + 1));
        CLayoutDialog* button = DialogFindSubDialog(list, name);
        // A selection of -1 matches no plate, which leaves all ten black and unmarked.
        const bool on = n == m_selection;
        LayoutShow(DialogFindItem(button, "paper_red"), on);
        LayoutSetColor(DialogFindItem(button, "sort_name"), on ? &kWhite : &kBlack);
    }
}

void CPamphletSkillRankPage::Ranks()
{
    // The previous job's pictures are dropped even when there turns out to be no card.
    m_thumbnails.ReleaseAll();
    const CVillageCard* card = Card();
    if (card == nullptr)
        return;
    const int32_t column = ColumnOf(m_selection);
    const CCatRoster* roster = CurrentCatRoster();
    const CPlayerProfile* player = GameDataPlayer();
    CSharedRank rank;
    char name[32];
    for (int32_t r = 0; r < 3; ++r) {
        // The branches below may leave parts of a slot untouched, so it is cleared first to keep
        // the last job's cat from showing through.
        ClearSlot(r);
        const int32_t key = card->GetTopCatId(column, r);
        const int32_t points = card->GetTopCatPoints(column, r);
        std::snprintf(name, sizeof(name), "skill_rank_top%d", static_cast<int>(r + 1));
        CLayoutDialog* slot = DialogFindSubDialog(GetLayout(), name);
        // The number is written before the test for an empty slot, so a slot without a cat still
        // shows its rank. Points of 30, 30, 10 print ranks 1, 1, 3.
        SetRank(DialogFindItem(slot, "No"), std::max(rank.Next(r, points), 1));
        if (key == -1)
            continue;
        CLayoutControl* text = DialogFindItem(slot, "txt");
        // A cat that the current roster does not hold gets an empty name and keeps the cleared
        // stars and gauge, but its picture is still queued below.
        if (roster != nullptr && roster->FindByIdConst(key) != nullptr) {
            MenuSetTextOrEmpty(text, card->GetCompanionName(key));
            // Zero or negative points count as level 0 without a lookup, and a level above ten
            // still shows ten stars.
            const int32_t level = points > 0 ? CCatRecord::JobLevelOfPoints(points) : 0;
            ShowStars(slot, std::min(level, kStars));
            LayoutShow(DialogFindItem(slot, "G_mark_1"), CCatRecord::IsJobLevelAbove1(points));
            CLayoutControl* base = DialogFindItem(slot, "gage_base_in_1");
            float rect[4] = {};
            if (base != nullptr)
                base->GetRect(rect);
            // The gauge takes a fraction, so 50 percent becomes 0.5.
            LayoutSetGauge(DialogFindItem(slot, "skil_gage1"), rect,
                           static_cast<float>(ExpPercentToNextLevel(points)) / 100.0f);
        } else {
            MenuSetTextOrEmpty(text, nullptr);
        }
        char picture[CVillageCard::kIconNameSize];
        // Key 0 is drawn with the player's model variant: variant 2 gives "c0000_002", and without
        // a player profile the name is "c0000_000".
        if (key == 0) {
            std::snprintf(picture, sizeof(picture), "c%04d_%03d", 0,
                          static_cast<int>(player != nullptr ? player->GetModelVariant() : 0));
        } else if (key > 0 && CCharacterRow(static_cast<uint32_t>(key)).GetImportedLink() != 0) {
            // The card's icon name is a file name: the loader adds ".gim".
            card->FormatCompanionIcon(picture, key);
            if (char* dot = std::strstr(picture, ".gim"))
                *dot = 0;
        } else {
            // Without an imported link the name comes straight from the key: 57 gives "c0057".
            std::snprintf(picture, sizeof(picture), "c%04d", static_cast<int>(key));
        }
        m_thumbnails.Queue(r, picture);
    }
}

bool CPamphletSkillRankPage::MoveCursor()
{
    // The loader is advanced before the early return, so thumbnails keep loading on frames where
    // the cursor stays put.
    m_thumbnails.Update();
    if (m_nav.Update() == 0)
        return false;
    int n = 0;
    // The selection is read back from the control's name: "sort_plate7" parses as 7 and is stored
    // as 6. A name of another form stores -1, which ColumnOf maps to column 10.
    m_selection = std::sscanf(m_nav.GetSelectedName(), "sort_plate%d", &n) == 1 ? n - 1 : -1;
    Ranks();
    ListColours();
    return true;
}
