#pragma once

#include "gamedata/cats/ResidentEntryList.h"

#include <cstdint>

// Where each cat spends the day: the cast list (the cats that play a row of
// today's cast files) and the applicant list (the cats waiting on the
// village square), with the carry values that survive a map change. Cast
// selection is not built yet: until it is, the cast list holds the cats
// whose records already say they are cast today, and the place table below
// stands in for the search by cast row.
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

    // The character standing at a place key; -1 when none. The stand-in
    // knows the places it was told of (at most kPlaceCapacity).
    static constexpr uint32_t kPlaceCapacity = 16;
    int32_t FindCharacterByPlace(int32_t place) const;
    bool SetCharacterAtPlace(int32_t place, int32_t characterId);
    // Selects the cast the evening scenes play with (the value is kept).
    void SelectCast(int32_t cast) { m_selectedCast = cast; }
    int32_t GetSelectedCast() const { return m_selectedCast; }

private:
    struct Placed
    {
        int32_t place;
        int32_t characterId;
    };
    Placed m_places[kPlaceCapacity] = {};
    uint32_t m_placeCount = 0;
    int32_t m_selectedCast = 0;
};

// Makes the singleton on the game-resource heap (g_residentActivityList; null
// when the heap has no room). Nothing when one exists.
void CreateResidentActivityList();
void DestroyResidentActivityList();

extern CResidentActivityList* g_residentActivityList;
