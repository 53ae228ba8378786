#pragma once

#include "menu/LayoutCursorNav.h"
#include "menu/MenuCursors.h"
#include "menu/MenuPageFlow.h"
#include "screens/front/MemberList.h"
#include "menu/ProductionPanel.h"

#include <cstdint>

// The member list pages on "new_member_select_menu_setZ2" (the "Village"
// set): six cats a page with a picture page, a first detail page and a job
// page beside them, the sort menus over it, and the host page that runs them
// as one page of another screen's flow.

constexpr const char* kMemberListLayout = "new_member_select_menu_setZ2";
constexpr int32_t kMemberListRows = 6;
constexpr int32_t kMemberListCapacity = 160;

class CLayoutDialog;

// Writes one page of member rows (number, name, hearts, job icon, marks;
// the empty texts past the list) and the page counter into a list panel.
void FillMemberListMenu(CLayoutDialog* menu, const MemberEntry* entries, int32_t count, const CListCursor& cursor,
                        int32_t rows);

class CMemberListPage : public CMenuPage
{
public:
    enum DetailPage : int32_t { kDetailFirst = 0, kDetailPicture = 1, kDetailJobs = 2 };

    // Opens the layout when it owns it; without its "menu_L" and "plate" the
    // flow is told to finish.
    CMemberListPage(CMenuPageFlow* flow, int32_t catId, bool ownsLayout);
    ~CMemberListPage() override;
    void Update(float dt) override;

    // Fills the list on the first build (each variant lists its own cats).
    virtual void FillList() {}

    int32_t GetCatId() const { return m_catId; }
    int32_t GetSortKind() const { return m_sortKind; }
    // A different kind marks the list to be sorted again on the next update.
    void SetSortKind(int32_t kind);
    // The medal candidates' picture dialog, "Kemis_Detail_Gmedal".
    void SetPictureKind(int32_t kind);
    void SetHelpText(int32_t id);
    void SetKeyText(int32_t id);

    int32_t GetEntryCount() const { return m_count; }
    const MemberEntry& GetEntry(int32_t i) const { return m_entries[i]; }
    const CListCursor& GetCursor() const { return m_cursor; }
    int32_t GetDetailPage() const { return m_detailPage; }
    bool IsBuilt() const { return m_built != 0; }

protected:
    // Appends a roster cat (its Character row exists) unless the list is full.
    void Push(int32_t catId, bool playerName);

private:
    void Build();
    void BindThumbnail();
    int32_t CursorCat() const;
    void ColourRows();
    void FillRows();
    void DrawPicturePage(int32_t catId);
    void DrawFirstDetailPage(int32_t catId);
    void DrawJobPage(int32_t catId);
    void ShowPictureDialog(bool on);

    int32_t m_titleId = 1120;
    int32_t m_helpId = 1005;
    int32_t m_keyId = 1005;
    CListCursor m_cursor;
    MemberEntry m_entries[kMemberListCapacity];
    int32_t m_count = 0;
    CShopPicture m_thumbnail;
    int32_t m_detailPage = kDetailPicture;
    int32_t m_sortKind = 0;
    uint8_t m_ownsLayout = 0;
    uint8_t m_built = 0;
    uint8_t m_marked = 0;
    int32_t m_catId = -1;
    int32_t m_pictureKind = 0;
};

// Residents of Character kind 0 or 1 (the player's own character by the
// player's name).
class CResidentListPage : public CMemberListPage
{
public:
    using CMemberListPage::CMemberListPage;
    void FillList() override;
};

// Residents of kind 0.
class CCatListPage : public CMemberListPage
{
public:
    using CMemberListPage::CMemberListPage;
    void FillList() override;
};

// Residents of kind 0 without a medal (bytes 52 and 158 clear) that have a
// job above job level 1.
class CMedalCandidateListPage : public CMemberListPage
{
public:
    using CMemberListPage::CMemberListPage;
    void FillList() override;
};

// The sort menu: seven kinds ("member_sort_menu1"), or eight entries whose
// last opens the job sort menu ("member_sort_menu2"). Choices are entries.
class CMemberSortPage : public CMenuPage
{
public:
    CMemberSortPage(CMenuPageFlow* flow, const char* layout, int32_t count, int32_t x, int32_t y,
                    const int32_t* messages);
    explicit CMemberSortPage(CMenuPageFlow* flow);
    ~CMemberSortPage() override;
    void Update(float dt) override;
    // Before FillNames.
    void SetStartEntry(int32_t entry) { m_nav.SetInitialSelection(entry); }
    void FillNames();
    int32_t GetEntryCount() const { return m_count; }
    const char* GetLayoutName() const { return m_layout; }
    bool HasJobSort() const { return m_jobSortAllowed != 0; }

private:
    void Recolour();
    int32_t SelectedEntry() const;

    uint8_t m_jobSortAllowed = 0;
    CLayoutCursorNav m_nav;
    char m_layout[32] = {};
    const int32_t* m_messages = nullptr;
    int32_t m_count = 0;
    bool m_built = false;
};

// The job sort menu ("member_sort_menu3"): ten jobs.
class CMemberJobSortPage : public CMemberSortPage
{
public:
    explicit CMemberJobSortPage(CMenuPageFlow* flow);
};

class CMemberListHostPage;

// The host page's own flow: its hooks are the host's.
class CMemberListHostFlow : public CMenuPageFlow
{
public:
    explicit CMemberListHostFlow(CMemberListHostPage& host) : m_host(host) {}
    CMenuPageBase* CreatePage(int32_t pageId) override;
    void OnChoice(CMenuPageBase* page) override;
    void OnPageClosed(CMenuPageBase* page) override;

private:
    CMemberListHostPage& m_host;
};

// A page of another screen's flow that runs the member list and its sort
// menus in a flow of its own and hands the list's choice to its parent: Back
// and choice 0 of the list end the inner flow, or with the parent's outer
// rows go straight to it while the list stays open.
class CMemberListHostPage : public CMenuPage
{
public:
    // Variant 0 residents with the player, 1 cats, 2 medal candidates.
    CMemberListHostPage(CMenuPageFlow* parent, int32_t sortKind, int32_t catId, int32_t variant,
                        const MenuPageRow* outerRows = nullptr, int32_t outerRowCount = 0);
    void Update(float dt) override;
    void Draw() override { m_inner.DrawPages(); }

    void SetHelpText(int32_t id);
    void SetKeyText(int32_t id);

    int32_t GetCatId() const { return m_catId; }
    int32_t GetSortKind() const { return m_sortKind; }
    CMemberListPage* GetListPage() const;
    const CMenuPageFlow& GetInnerFlow() const { return m_inner; }

private:
    friend class CMemberListHostFlow;
    CMenuPageBase* CreateInnerPage(int32_t pageId);
    void TakeFromList(const CMenuPageBase* page);
    void OnInnerPageClosed(CMenuPageBase* page);

    CMemberListHostFlow m_inner{*this};
    int32_t m_variant;
    int32_t m_sortKind;
    int32_t m_catId;
    int32_t m_parentPageId = -1;
    bool m_handed = false;
};
