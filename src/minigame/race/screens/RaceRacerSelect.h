#pragma once

#include "app/task/StepSequence.h"
#include "foundation/memory/FixedVector.h"
#include "foundation/text/String.h"
#include "minigame/race/screens/RacePorvSelect.h"

#include <cstdint>

// One plate of the racer selection: a PigRacePlayer row (the cat's id) or a
// filler (-1).
struct RaceRacerEntry
{
    int32_t id = -1;
    int32_t descriptionId = -1;  // RaceCommon message
    CString32 name;
};

// The racer selection (UI flag 28): the village's resident cats that have a
// PigRacePlayer row, six a page, with the cursor racer's portrait. The
// chosen row id goes into UI value 22; there is no way back from here (the
// scene's pre-race window is). In a session the selection time chooses for
// the player once it runs out.
class CRaceRacerSelect : public CStepSequence<CRaceRacerSelect>
{
public:
    static constexpr int32_t kFlag = 28;
    static constexpr int32_t kAnswerValue = 22;
    static constexpr int32_t kFirstRacer = 2030;
    static constexpr int32_t kLastRacer = 2390;

    CRaceRacerSelect();
    ~CRaceRacerSelect() override;
    void OnAdd() override;
    void OnRemove() override;

    int32_t GetCursor() const { return m_cursor; }
    int32_t GetPage() const { return m_page; }
    int32_t GetPageCount() const { return m_pages; }
    const CFixedVector<RaceRacerEntry>& GetEntries() const { return m_entries; }
    int32_t GetWantedRacer() const { return m_wanted; }
    int32_t GetLoadedRacer() const { return m_loaded; }
    const raceporv::CPortrait& GetPortrait() const { return m_portrait; }

private:
    void Open(float dt);
    void Select(float dt);
    void BuildList();
    void MoveCursor(int32_t index);
    void ChangePage(int32_t page);
    void WritePage();
    void StreamPortrait();
    // The entry under the cursor, null on a position without one.
    const RaceRacerEntry* CursorEntry() const;

    static const StepFn kSteps[2];
    static const DrawFn kDraws[1];

    int32_t m_cursor = 0;
    int32_t m_page = 0;
    int32_t m_pages = 0;
    CInlineFixedVector<RaceRacerEntry, raceporv::kEntryCapacity> m_entries;
    raceporv::CPortrait m_portrait;
    int32_t m_wanted = -1;
    int32_t m_loaded = -1;
    uint8_t m_multiplayer = 0;
    bool m_removed = false;
};
