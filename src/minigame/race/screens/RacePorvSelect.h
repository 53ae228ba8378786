#pragma once

#include <cstdint>

class CLayoutControl;
class CLayoutDialog;

// The "Porv_select" layout of the "Race" set, which the racer and the food
// selections share: six plates a page on "porv_menu_L", a description on
// "porv_menu_R", the portrait on "player_tex" and the session's selection
// time on "time_plate". Every lookup answers null when the layout or the
// element is missing, and every writer skips a null.
namespace raceporv {

constexpr const char* kSetName = "Race";
constexpr const char* kLayoutName = "Porv_select";
constexpr int32_t kPlatesPerPage = 6;
constexpr int32_t kEntryCapacity = 32;
constexpr int32_t kRaceCommonSlot = 112;
constexpr int32_t kMenuTitleSlot = 0;
constexpr int32_t kFillerText = 5111;

// Makes "Race" current and opens the layout; the open layout or null.
CLayoutDialog* Open();
CLayoutDialog* Find();
void Close();
CLayoutControl* Item(const char* name);
// Item of the sub-dialog of an item of the layout.
CLayoutControl* SubItem(const char* item, const char* subItem);
CLayoutDialog* Menu();
CLayoutDialog* Plate(int32_t plate);
CLayoutControl* PlateItem(int32_t plate, const char* name);

// Sets the text, also an empty one.
void SetText(CLayoutControl* control, const char* text);
void SetMessage(CLayoutControl* control, int32_t slot, int32_t id);
void SetNumber(CLayoutControl* control, const char* format, int32_t value);

// Pages for n plates (rounded up).
inline int32_t PageCount(int32_t n) { return (n + kPlatesPerPage - 1) / kPlatesPerPage; }
// The index kept on the page: below its first plate wraps to its last,
// beyond its last to its first.
int32_t KeepOnPage(int32_t page, int32_t index);
inline int32_t WrapPage(int32_t page, int32_t pages) { return page < 0 ? pages - 1 : (page >= pages ? 0 : page); }
// Every plate's "paper_red" hidden and its texts in colour 0; the cursor's
// plate (-1 none) marked and in colour 1.
void MarkPlate(int32_t plate);
void SetPageNumbers(int32_t page, int32_t pages);
// The page arrow's animation: "arrow_R" forward, else "arrow_L".
void AnimateArrow(bool forward);
// The cursor and page moves of one frame's repeated keys: up/down move the
// cursor a plate, R/L turn the page when there are two or more; each plays
// its sound. A page key with one page is taken and does nothing.
struct PadMove
{
    bool taken = false;
    int32_t cursor = 0;
    int32_t page = 0;
};
PadMove ReadPadMove(uint32_t repeat, int32_t pages);

// This console's index among the session members, -1 when it is none.
int32_t SelfSessionIndex();

// A session ticks the selection time and shows its seconds.
void TickSelectionTime();
// The layout set's texture slot that "player_tex" draws (0 without it).
int32_t PortraitSlot();

// One portrait on "player_tex": at most one request held.
class CPortrait
{
public:
    // Drops the one held and asks for "character/c%04d.gim" of the racer
    // (none for -1).
    void Request(int32_t racer);
    // Puts the loaded texture into the set once; true in the frame it went in.
    bool Poll();
    // Gives the request and the set's texture back.
    void Release();

    int32_t GetRequest() const { return m_request; }
    bool IsSet() const { return m_set != 0; }
    int32_t GetSlot() const { return m_slot; }
    void SetSlot(int32_t slot) { m_slot = slot; }

private:
    int32_t m_request = -1;
    uint8_t m_set = 0;
    int32_t m_slot = 0;
};

}  // namespace raceporv
