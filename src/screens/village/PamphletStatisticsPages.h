#pragma once

#include "screens/village/PamphletMenu.h"

#include <cstdint>

// Booklet pages 1 to 4: the card's profile, its facility levels, its
// facility totals and its residents per job. No cursor: they only print.
class CPamphletProfilePage : public CPamphletBookletPage
{
public:
    CPamphletProfilePage(CPamphletMenu* menu, int32_t cardIndex, int32_t pageNumber)
        : CPamphletBookletPage(menu, 1, cardIndex, pageNumber)
    {
    }
    // Culture-shock entries that exist: rows of ids 0..9,999 of the nine
    // tables with an order (int32 at 16) of 0 or more, counted up to 512.
    static int32_t CountCultureShockEntries();

protected:
    void Fill(const CVillageCard* card) override;
};

class CPamphletFacilityPage : public CPamphletBookletPage
{
public:
    CPamphletFacilityPage(CPamphletMenu* menu, int32_t cardIndex, int32_t pageNumber)
        : CPamphletBookletPage(menu, 2, cardIndex, pageNumber)
    {
    }
    // The growth record's level (card byte 77) as the plate's rank 0..5.
    static int32_t GrowthRank(int32_t level);

protected:
    void Fill(const CVillageCard* card) override;
};

class CPamphletFacilityStockPage : public CPamphletBookletPage
{
public:
    CPamphletFacilityStockPage(CPamphletMenu* menu, int32_t cardIndex, int32_t pageNumber)
        : CPamphletBookletPage(menu, 3, cardIndex, pageNumber)
    {
    }

protected:
    void Fill(const CVillageCard* card) override;
};

class CPamphletJobPage : public CPamphletBookletPage
{
public:
    CPamphletJobPage(CPamphletMenu* menu, int32_t cardIndex, int32_t pageNumber)
        : CPamphletBookletPage(menu, 4, cardIndex, pageNumber)
    {
    }

protected:
    void Fill(const CVillageCard* card) override;
};
