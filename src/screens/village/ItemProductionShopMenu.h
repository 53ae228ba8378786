#pragma once

#include "app/task/StepSequence.h"
#include "menu/InfoWindow.h"
#include "menu/MenuCursors.h"
#include "menu/ProductionPanel.h"

#include <cstdint>

// The medal shop (UI flag 70) on "Layout_Item_Production": the player picks
// a GMedalShop row, chooses how many medals (item 4600) to make, confirms,
// and the row's materials become medals. At most 100 medals are held: with
// more than 99 the screen only shows a notice.
class CItemProductionShopMenu : public CStepSequence<CItemProductionShopMenu>
{
public:
    static constexpr uint8_t kPriority = 127;
    static constexpr int32_t kFlag = 70;
    static constexpr int32_t kTableKey = 88;
    static constexpr int32_t kMedalItem = 4600;
    static constexpr int32_t kMedalLimit = 100;
    static constexpr int32_t kEventId = 257000700;
    static constexpr int32_t kCapacity = 16;
    static constexpr int32_t kMaterials = 5;

    struct Entry
    {
        int32_t rowId = 0;
        const char* name = nullptr;
        int32_t makeable = 0;
        int32_t sortKey = 0;
    };

    // The step index goes past kStepRefusal when the screen is done.
    enum Step : int8_t {
        kStepOpen = 0,
        kStepList,
        kStepQuantity,
        kStepQuestion,
        kStepClose,
        kStepNotice,
        kStepRefusal
    };
    // The notice (slot 5) when the storage has no room for the medals.
    static constexpr int32_t kNoRoomNotice = 6035;

    CItemProductionShopMenu();
    ~CItemProductionShopMenu() override = default;
    void OnAdd() override;
    void OnRemove() override;

    int32_t GetStep() const { return m_step; }
    int32_t GetEntryCount() const { return m_entryCount; }
    const Entry* GetEntry(int32_t index) const;
    const CListCursor& GetCursor() const { return m_cursor; }
    int32_t GetQuantity() const { return m_spinner.GetValue(); }
    int32_t GetMedalsHeld() const { return m_medalsHeld; }

    // How many medals the row's materials make (quantity 1), at most 99 and
    // never past the holding limit with `held` medals; 9999 capped for a row
    // without a counted material.
    static int32_t MakeableCount(int32_t rowId, int32_t held);
    // Every used material with an item row is held q times its count (owned
    // counted up to 999).
    static bool CanAfford(int32_t rowId, int32_t quantity);

private:
    void StepOpen(float dt);
    void StepList(float dt);
    void StepQuantity(float dt);
    void StepQuestion(float dt);
    void StepClose(float dt);
    void StepNotice(float dt);
    void StepRefusal(float dt);
    void DrawNothing() {}

    void BuildList();
    const Entry* CursorEntry() const;
    void FillRows();
    void FillDetails(int32_t quantity);
    void DrawQuantityBox();
    void PlayQuantityArrow(bool decrease);

    static const StepFn kSteps[7];
    static const DrawFn kDraws[1];

    CListCursor m_cursor;
    Entry m_entries[kCapacity];
    int32_t m_entryCount = 0;
    CValueSpinner m_spinner;
    uint8_t m_exchanged = 0;
    CInfoWindow m_window;
    int32_t m_medalsHeld = 0;
    int32_t m_rowCount = 0;
    ProductionRows m_rows;
    char m_medalText[16] = {};
    const char* m_catName = nullptr;
};
