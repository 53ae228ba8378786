#pragma once

#include "gamedata/cats/ResidentEntryList.h"

#include <cstdint>

// Stands in for the resident activity list until the village rules are built:
// the singleton with the carry values that survive a map change; the cast and
// applicant lists come with the village rules.
class CResidentActivityList
{
public:
    virtual ~CResidentActivityList() = default;

    // Today's cast and the applicants on the square.
    CResidentEntryList m_castList;
    CResidentEntryList m_applicantList;

    // Character id of the cat the player carries into the next map; -1 none.
    int32_t m_carriedCharacter = -1;
    // 0 none; 1 or 2, the two ways of carrying.
    int32_t m_carryMode = 0;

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
