#pragma once

#include "app/task/StepSequence.h"
#include "menu/InfoWindow.h"
#include "menu/MenuCursors.h"
#include "menu/MenuPageFlow.h"
#include "screens/front/MemberList.h"
#include "screens/front/MemberSelectPages.h"

#include <cstdint>

// One saved party's row on the party list.
struct PartyHeader
{
    const char* title = nullptr;
    int32_t count = 0;
};

// The member screen's page flow: 0 party list, 1 depart/edit window, 2 party
// grid, 3 member list, 4 sort menu, 5 job sort menu. Holds the four saved
// parties as edited and the list of free resident cats.
class CMemberSelectFlow : public CMenuPageFlow
{
public:
    static constexpr int32_t kPartyPage = 0, kDepartPage = 1, kGridPage = 2, kListPage = 3, kSortPage = 4,
                             kJobSortPage = 5;

    // Loads the saved parties.
    CMemberSelectFlow();
    // Keeps the remembered sort kind in the current player profile.
    ~CMemberSelectFlow() override;
    void SetTables();

    CMenuPageBase* CreatePage(int32_t pageId) override;
    void OnPageClosed(CMenuPageBase* page) override;

    // Saved parties from CMemberSelection, each twelve entries.
    void LoadParties();
    // The free resident cats: in no party, Character kind 0, numbered.
    void BuildCandidates();
    // Back into CMemberSelection, -1 for empty slots.
    void StoreParties() const;
    // The job table and the two gauges of the party.
    void ShowPartyStats(int32_t party) const;

    int32_t GetSelectedParty() const { return m_selectedParty; }
    int32_t GetSelectedSlot() const { return m_selectedSlot; }
    bool IsPanelOn() const { return m_panelOn != 0; }
    void SetPanelOn(bool on) { m_panelOn = on ? 1 : 0; }
    const PartyHeader& GetHeader(int32_t party) const { return m_headers[party]; }
    MemberEntry& Slot(int32_t party, int32_t slot) { return m_parties[party][slot]; }
    const MemberEntry& Slot(int32_t party, int32_t slot) const { return m_parties[party][slot]; }
    bool PartyHasCats(int32_t party) const;
    int32_t CountCats(int32_t party) const;

    MemberEntry* GetMemberList() { return m_members; }
    int32_t GetMemberCount() const { return m_memberCount; }
    CListCursor& GetMemberCursor() { return m_memberCursor; }
    int32_t GetListCursorCat() const { return m_listCursorCat; }
    int32_t GetRememberedSortKind() const { return m_sortKind; }

private:
    CExpeditionListPage* FindListPage() const;
    int32_t ChoiceOf(const CMenuPageBase* page) const;
    void TakeCat(const CExpeditionListPage* list);
    bool IsListed(int32_t catId) const;

    int32_t m_selectedParty = 0;
    PartyHeader m_headers[kSavedPartyCount];
    int32_t m_selectedSlot = 0;
    uint8_t m_panelOn = 0;
    uint8_t m_selectedSlotOccupied = 0;
    MemberEntry m_parties[kSavedPartyCount][kPartySlotCount];
    int32_t m_listCursorCat = -1;
    int32_t m_sortKind = 0;
    MemberEntry m_members[kExpeditionListCapacity];
    int32_t m_memberCount = 0;
    CListCursor m_memberCursor;
};

// The expedition member screen (UI flag 48). Opened by the quest board (UI
// value 67 = 1) it offers to depart with a saved party; from a talk or an
// event (67 = 0) it only edits them. The parties as edited are written back
// when it closes, whether it departed or not.
class CMemberSelectMenu : public CStepSequence<CMemberSelectMenu>
{
public:
    static constexpr int32_t kFlag = 48;
    static constexpr int32_t kQuestBoardFlag = 46;
    static constexpr int32_t kFromBoardValue = 67;
    static constexpr int32_t kDepartValue = 51;
    static constexpr int32_t kGroupValue = 53;

    CMemberSelectMenu();
    void OnRemove() override;

    const CMemberSelectFlow& GetFlow() const { return m_flow; }
    CMemberSelectFlow& GetFlow() { return m_flow; }
    // The departure event a board group and quest start; 0 none.
    static int32_t DepartureEvent(int32_t group, int32_t questId);

private:
    void StepOpen(float dt);
    void StepNotice(float dt);
    void StepFlow(float dt);
    void StepDepart(float dt);
    void StepClose(float dt);
    void DrawNothing() {}
    void WritePartyRecord() const;
    void Depart();

    static const StepFn kSteps[5];
    static const DrawFn kDraws[1];

    CInfoWindow m_notice;
    float m_departTimer = 0.0f;
    CMemberSelectFlow m_flow;
    uint8_t m_tablesSet = 0;
    uint8_t m_closed = 0;
};
