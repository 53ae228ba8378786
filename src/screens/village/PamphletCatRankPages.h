#pragma once

#include "menu/LayoutCursorNav.h"
#include "menu/MenuTextureLoader.h"
#include "screens/village/PamphletMenu.h"
#include "menu/ProductionPanel.h"

#include <cstdint>

class CLayoutControl;

// Rank numbers shared by equal values: an entry whose value equals the one
// printed before it keeps that entry's number, otherwise it takes its
// position (from 1).
class CSharedRank
{
public:
    int32_t Next(int32_t position, int32_t value);

private:
    int32_t m_value = 0;
    int32_t m_number = 1;
};

// Booklet page 5: the card's five best cats by experience, a cursor over
// them and the cursor cat's experience, stars and picture.
class CPamphletTopCatsPage : public CPamphletBookletPage
{
public:
    static constexpr int32_t kPictureSlot = 31200;

    CPamphletTopCatsPage(CPamphletMenu* menu, int32_t cardIndex, int32_t pageNumber);
    ~CPamphletTopCatsPage() override;

    int32_t GetCursor() const { return m_cursor; }

protected:
    void Fill(const CVillageCard* card) override;
    void Poll() override;
    bool MoveCursor() override;

private:
    void List(const CVillageCard* card);
    void Highlight();
    void Detail(const CVillageCard* card);
    // The cursor's key when it has a Character row, else -1.
    int32_t CursorKey(const CVillageCard* card) const;

    int32_t m_cursor = 0;
    CLayoutControl* m_markers[5] = {};
    CShopPicture m_picture;
};

// Booklet page 6 (cards with the skill page): ten jobs and the card's top
// three cats of the job under the cursor.
class CPamphletSkillRankPage : public CPamphletBookletPage
{
public:
    // Job n (0..9 of the list) as its card column and cat job; any other
    // selection is column 10, job 12.
    static int32_t ColumnOf(int32_t n);
    static int32_t JobOf(int32_t n);

    CPamphletSkillRankPage(CPamphletMenu* menu, int32_t cardIndex, int32_t pageNumber);
    ~CPamphletSkillRankPage() override;

    int32_t GetSelection() const { return m_selection; }
    const CThumbnailLoader& GetThumbnails() const { return m_thumbnails; }

protected:
    void Fill(const CVillageCard* card) override;
    bool MoveCursor() override;

private:
    void ClearSlot(int32_t r);
    void Ranks();
    void ListColours();

    CThumbnailLoader m_thumbnails;
    CLayoutCursorNav m_nav;
    int32_t m_selection = -1;
};
