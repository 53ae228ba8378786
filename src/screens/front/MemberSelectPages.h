#pragma once

#include "menu/LayoutCursorNav.h"
#include "menu/MenuCursors.h"
#include "menu/MenuPageFlow.h"
#include "screens/front/MemberList.h"
#include "menu/ProductionPanel.h"

#include <cstdint>

// The pages of the expedition member screen: the four saved parties, the
// depart/edit window, the twelve-plate party grid and the list of free
// resident cats with its detail panel, on "member_select_menu_setZ2" and
// "Layout_tanken_menu" of the "Village" set.

constexpr const char* kMemberSelectLayout = "member_select_menu_setZ2";
constexpr const char* kExpeditionLayout = "Layout_tanken_menu";
constexpr int32_t kSavedPartyCount = 4;
constexpr int32_t kPartySlotCount = 12;
constexpr int32_t kExpeditionListRows = 6;
constexpr int32_t kExpeditionListCapacity = 160;

class CMemberSelectFlow;

// Icon number (1..10, 0 none) of a job's "job_icon%02d" on plates and panel.
int32_t JobIconNumber(int32_t job);
// The job table column (0..10) a job is counted in.
int32_t JobStatColumn(int32_t job);
// The screen's title and key help.
void MemberSelectSetTitle(int32_t id);

// The cat under a list cursor or a plate: thumbnail, level, pattern, job
// icons and two gauges, in "tanken_member_detail_R".
class CMemberDetailPanel
{
public:
    CMemberDetailPanel() = default;
    virtual ~CMemberDetailPanel() { Release(); }
    CMemberDetailPanel(const CMemberDetailPanel&) = delete;
    CMemberDetailPanel& operator=(const CMemberDetailPanel&) = delete;

    // Finds "Kemi_Thumbnail" and takes its texture slot; hides it.
    void Bind();
    // -1 only releases.
    void RequestThumbnail(int32_t catId);
    void PollThumbnail();
    void Release();
    void ShowCat(int32_t catId);
    // The panel's left edge, keeping its width.
    static void Place(float left);
    bool IsShown() const { return m_picture.IsBound(); }

private:
    CShopPicture m_picture;
};

// Page 0: the four saved parties.
class CMemberPartyPage : public CMenuPage
{
public:
    CMemberPartyPage(CMemberSelectFlow* flow, int32_t party);
    void Update(float dt) override;
    // The rows, their highlight and the stats of the party under the cursor.
    void Display();
    int32_t GetCursorIndex() const { return m_cursor.GetIndex(); }

private:
    void Highlight();
    CMemberSelectFlow* m_owner;
    uint8_t m_initialised = 0;
    CListCursor m_cursor;
};

// Page 1: depart with the party (0) or edit it (1).
class CMemberDepartPage : public CMenuPage
{
public:
    CMemberDepartPage(CMenuPageFlow* flow, int32_t party, bool partyHasCats);
    void Update(float dt) override;
    int32_t GetWindowCursor() const { return m_windowCursor; }

private:
    void Colour();
    uint8_t m_initialised = 0;
    int32_t m_party;
    uint8_t m_partyHasCats;
    int32_t m_windowCursor = 1;
};

// Page 2: the twelve slots of the selected party.
class CMemberPartyGridPage : public CMenuPage
{
public:
    CMemberPartyGridPage(CMemberSelectFlow* flow, int32_t slot);
    void Update(float dt) override;
    // The plate selected, 0..11 (-1 none).
    int32_t GetSelection() const;

private:
    bool FirstUpdate();
    void FillPlates();
    void ColourPlates();
    void ShowGauges();
    void RefreshPanel();

    CMemberSelectFlow* m_owner;
    CMemberDetailPanel m_panel;
    uint8_t m_initialised = 0;
    CLayoutCursorNav m_nav;
    char m_name[32] = {};
};

// Page 3: the free resident cats, six a page, sorted by seventeen kinds.
// Works on the flow's member list and cursor.
class CExpeditionListPage : public CMenuPage
{
public:
    CExpeditionListPage(CMemberSelectFlow* flow, int32_t catId);
    void Update(float dt) override;

    int32_t GetCatId() const { return m_catId; }
    int32_t GetSortKind() const { return m_sortKind; }
    // A different kind marks the list to be sorted again.
    void SetSortKind(int32_t kind);
    void MarkForSorting() { m_marked = 1; }
    bool IsBuilt() const { return m_built != 0; }

private:
    void Build();
    int32_t CursorCat() const;
    void ColourRows();
    void FillRows();
    void ShowCursorCat();

    CMemberSelectFlow* m_owner;
    CMemberDetailPanel m_panel;
    int32_t m_titleId = 1120;
    int32_t m_helpId = 1002;
    int32_t m_keyId = 1002;
    int32_t m_sortKind = 0;
    uint8_t m_built = 0;
    uint8_t m_marked = 0;
    int32_t m_catId;
};
