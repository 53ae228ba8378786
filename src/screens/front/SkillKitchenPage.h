#pragma once

#include "menu/MenuCursors.h"
#include "menu/MenuPageFlow.h"
#include "menu/ProductionPanel.h"

#include <cstdint>

class CCatRecord;

constexpr const char* kSkillKitchenLayout = "Layout_skill_kitchen";

// The skill dishes the village kitchen can make for one resident cat, by
// the cat's aptitude for each dish's job, with the cat's level in the job
// under the cursor and the dish's ingredients (or its picture). Decide on a
// dish whose ingredients are at hand chooses it.
class CSkillKitchenPage : public CMenuPage
{
public:
    static constexpr int32_t kRows = 5;
    static constexpr int32_t kMaxRecipeRows = 31;

    struct Dish
    {
        int32_t id = -1;
        const char* name = nullptr;
        uint8_t cookable = 0;
        int32_t aptitude = 0;
        int32_t job = -1;
    };

    CSkillKitchenPage(CMenuPageFlow* flow, int32_t catId);
    ~CSkillKitchenPage() override;
    void Update(float dt) override;

    int32_t GetChosenDish() const { return m_chosenDish; }
    int32_t GetDishCount() const { return m_count; }
    const Dish& GetDish(int32_t i) const { return m_dishes[i]; }
    const CListCursor& GetCursor() const { return m_cursor; }
    bool IsDetailMode() const { return m_detailMode != 0; }

private:
    void BuildList();
    const Dish* CursorDish() const;
    void DrawRows();
    void DrawCatPanel();
    void DrawLowerPanel();

    CListCursor m_cursor;
    Dish m_dishes[kRows];
    int32_t m_count = 0;
    uint8_t m_refresh = 0;
    uint8_t m_detailMode = 0;
    CShopPicture m_picture;
    int32_t m_chosenDish = -1;
    const CCatRecord* m_cat = nullptr;
    bool m_shown = false;
};
