#pragma once

#include "gamedata/cats/ResidentEntryList.h"

#include <cstdint>

// Where each cat spends the day: the cast list (the cats that play a row of
// today's cast files) and the applicant list (the cats waiting on the
// village square), with the carry values that survive a map change. Cast
// selection (village/CastSelection.h) fills the cast list and writes it back
// into the cat records.
class CResidentActivityList
{
public:
    CResidentActivityList() = default;
    virtual ~CResidentActivityList() { ClearLists(); }

    // Today's cast and the applicants on the square.
    CResidentEntryList m_castList;
    CResidentEntryList m_applicantList;

    // Character id of the cat the player carries into the next map; -1 none.
    int32_t m_carriedCharacter = -1;
    // 0 none; 1 or 2, the two ways of carrying.
    int32_t m_carryMode = 0;

    void ClearLists();
    // Empties list, then adds one entry for each used record of the current
    // village's roster with a cat id other than 0 (the player never enters)
    // and its cast-today flag set: cat id, cast file slot, cast row id, map,
    // spot, mood, byte 16 = 0 and byte 17 = byte 58 of the cast row in the
    // parameter file bank (-1 when there is no such row). Nothing more
    // without game data; at most the list's capacity.
    static void RebuildCastList(CResidentEntryList& list);
    // Empties the applicant list, then one entry {cat, slot 0, row 0, map
    // 110, spot 110052, mood 200} for each used roster record in the
    // applicant state. Nothing more without game data.
    void FillApplicants();
    void ClearApplicants() { m_applicantList.Clear(); }

    // For each entry whose cat the roster has: the record's map and spot
    // (the visit not counted), cast row id, cast file slot and mood from the
    // entry, its behaviour byte overridden by byte 16 and its cast-today flag
    // set. The system callbacks are serviced after every entry.
    void ApplyCastList();
    // The cat id of the first cast entry playing the cast row; -1 when none.
    int32_t FindCastByRow(int32_t castRowId) const;

    // Set during cast selection once a role went to the player's own
    // character (id 0).
    uint8_t m_roleWentToPlayer = 0;
};

// Makes the singleton on the game-resource heap (g_residentActivityList; null
// when the heap has no room). Nothing when one exists.
void CreateResidentActivityList();
void DestroyResidentActivityList();

extern CResidentActivityList* g_residentActivityList;
