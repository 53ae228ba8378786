#pragma once

#include "app/task/StepSequence.h"
#include "foundation/memory/FixedVector.h"
#include "foundation/text/String.h"
#include "menu/InfoWindow.h"
#include "minigame/race/screens/RacePorvSelect.h"

#include <cstdint>

// One plate of the food selection: the no-food plate (0), a held food (its
// PigRaceFood row) or a filler (-1).
struct RaceFoodEntry
{
    int32_t food = -1;
    int32_t textId = 0;  // the food's description (item messages)
    int32_t count = 0;   // held, at most 999
    CString32 name;
};

// The food selection (UI flag 29): the no-food plate and the PigRaceFood
// foods the player holds, six a page, with the chosen racer's portrait.
// The food goes into UI value 23, -2 backs out to the racer selection. A
// session guest confirms the food in a yes/no window; once the selection
// time runs out the screen chooses for the player.
class CRacePigSelect : public CStepSequence<CRacePigSelect>
{
public:
    static constexpr int32_t kFlag = 29;
    static constexpr int32_t kAnswerValue = 23;
    static constexpr int32_t kRacerValue = 22;
    static constexpr int32_t kMaxCount = 999;

    CRacePigSelect();
    ~CRacePigSelect() override;
    void OnAdd() override;
    void OnRemove() override;

    int32_t GetCursor() const { return m_cursor; }
    int32_t GetPage() const { return m_page; }
    int32_t GetPageCount() const { return m_pages; }
    const CFixedVector<RaceFoodEntry>& GetEntries() const { return m_entries; }
    const raceporv::CPortrait& GetPortrait() const { return m_portrait; }
    const CInfoWindow& GetConfirmWindow() const { return m_confirm; }

private:
    void Open(float dt);
    void Select(float dt);
    void Confirm(float dt);
    void BuildList();
    void Close();
    void MoveCursor(int32_t index);
    void ChangePage(int32_t page);
    void WritePlates();
    // Portrait and selection time, at the start of every frame of the list
    // and the window.
    void Common();
    const RaceFoodEntry* CursorEntry() const;
    bool OnFiller() const;
    void CloseWindow();

    static const StepFn kSteps[3];
    static const DrawFn kDraws[1];

    int32_t m_cursor = 0;
    int32_t m_page = 0;
    int32_t m_pages = 2;
    CInlineFixedVector<RaceFoodEntry, raceporv::kEntryCapacity> m_entries;
    raceporv::CPortrait m_portrait;
    CInfoWindow m_confirm;
    uint8_t m_multiplayer = 0;
    bool m_removed = false;
};
