#pragma once

#include <cstdint>

// Stands in for the resident activity list until the village rules are built:
// the singleton with the carry values that survive a map change; the cast and
// applicant lists come with the village rules.
class CResidentActivityList
{
public:
    virtual ~CResidentActivityList() = default;

    // Character id of the cat the player carries into the next map; -1 none.
    int32_t m_carriedCharacter = -1;
    // 0 none; 1 or 2, the two ways of carrying.
    int32_t m_carryMode = 0;
};

// Makes the singleton on the game-resource heap (g_residentActivityList; null
// when the heap has no room). Nothing when one exists.
void CreateResidentActivityList();
void DestroyResidentActivityList();

extern CResidentActivityList* g_residentActivityList;
