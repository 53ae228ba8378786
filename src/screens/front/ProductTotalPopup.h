#pragma once

#include "app/task/StepSequence.h"
#include "gamedata/items/ItemStackVector.h"
#include "menu/InfoWindow.h"
#include "menu/MenuCursors.h"

#include <cstdint>

// One line of a product list: a count and the item's name (null without a
// name text).
struct ProductTotalEntry
{
    int32_t count = 0;
    const char* name = nullptr;
};

inline constexpr int32_t kProductTotalCapacity = 128;
inline constexpr int32_t kProductTotalPageSize = 7;
inline constexpr int32_t kProductTotalShownMax = 50000;
inline constexpr const char* kProductTotalLayout = "Layout_Product_total_Item";

// Up to 128 lines; a push past that is dropped.
class CProductTotalList
{
public:
    void Clear() { m_count = 0; }
    bool Push(int32_t count, const char* name);
    int32_t Count() const { return m_count; }
    ProductTotalEntry& At(int32_t i) { return m_entries[i]; }
    const ProductTotalEntry& At(int32_t i) const { return m_entries[i]; }

private:
    ProductTotalEntry m_entries[kProductTotalCapacity];
    int32_t m_count = 0;
};

// The item's name when its ItemParam row exists; false without the row.
bool ProductTotalItemName(int32_t item, const char** name);
// The cursor's page into the seven lines of "Product_Item_dialog", counts
// shown up to 50000, placeholders past the end, and the page numbers.
void ProductTotalFillList(const CListCursor& cursor, const CProductTotalList& entries);
// Flashes the left or right page arrow of "Product_Item_dialog".
void ProductTotalPlayPageArrow(bool left);

// The popup of UI flag 16 that hands a batch of items to the player and
// lists them, seven lines a page. UI value 19 chooses the batch: 0 the
// village's trade results, 1 a quest's results, 2 the ten facilities'
// outputs (listed, not moved), 3 the race prizes, 4 the current facility's
// output stacks. UI value 20 above 0 closes it by itself after that many
// seconds. What does not fit the storage stays behind (0, 4) or is not
// taken (1, 3), and the player is told.
class CProductTotalPopup : public CStepSequence<CProductTotalPopup>
{
public:
    static constexpr int32_t kFlag = 16, kKindValue = 19, kLimitValue = 20;
    static constexpr int32_t kTradeResults = 0, kQuestResults = 1, kFacilityOutputs = 2, kRacePrizes = 3,
                             kFacilityHarvest = 4;
    static constexpr int32_t kFilledEvent = 255001200, kEmptyEvent = 255001250;

    CProductTotalPopup();
    ~CProductTotalPopup() override;
    void OnRemove() override;

    const CProductTotalList& GetEntries() const { return m_entries; }
    const CListCursor& GetCursor() const { return m_cursor; }
    bool IsTimed() const { return m_timed != 0; }
    bool HasLeftOver() const { return m_leftOver != 0; }
    bool IsShowingMessage() const { return m_step == kStepMessage; }
    float GetElapsed() const { return m_elapsed; }

private:
    enum : int8_t { kStepOpen = 0, kStepList, kStepMessage, kStepClose };

    void StepOpen(float dt);
    void StepList(float dt);
    void StepMessage(float dt);
    void StepClose(float dt);
    bool RunTimer(float dt);
    bool Build(int32_t kind);
    void CloseLayout();

    static const StepFn kSteps[4];
    static const DrawFn kDraws[1];

    CListCursor m_cursor;
    CProductTotalList m_entries;
    float m_elapsed = 0;
    float m_limit = 0;
    uint8_t m_timed = 0;
    uint8_t m_leftOver = 0;
    CInfoWindow m_message;
};
