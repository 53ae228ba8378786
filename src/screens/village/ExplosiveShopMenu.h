/*
 * Holds the state that the steps of the explosive shop hand to one another. Entries are built once
 * and reached through the cursor, the spinner holds the batches for the entry under it, and
 * m_notice and m_produced carry results into the confirm and close steps. The public getters only
 * read this state.
 */
#pragma once

#include "app/task/StepSequence.h"
#include "foundation/text/String.h"
#include "menu/InfoWindow.h"
#include "menu/MenuCursors.h"
#include "menu/ProductionPanel.h"

#include <cstdint>

// The explosive shop (UI flag 60) on "Layout_Item_Production": the player
// picks an ExplosiveShop row, chooses a number of batches (1..99, limited by
// the materials in pool 2) and confirms; the materials become products, the
// shop closes and village event 255001100 runs.
class CExplosiveShopMenu : public CStepSequence<CExplosiveShopMenu>
{
public:
    static constexpr uint8_t kPriority = 127;
    static constexpr int32_t kFlag = 60;
    static constexpr int32_t kEventId = 255001100;
    // Must not exceed kProductionRows, the size of m_numbers.
    static constexpr int32_t kPageSize = 3;
    static constexpr int32_t kMaxBatches = 99;
    static constexpr int32_t kCapacity = 128;

    struct Entry
    {
        int32_t rowId = 0;
        int32_t product = 0;
        // Position in the exchange table. It differs from the entry's own index once an invalid
        // row has been skipped, so rows are fetched again by this value.
        int32_t rowIndex = 0;
        const char* name = nullptr;
        int32_t unitsPerBatch = 0;
        // 0 marks an entry that is listed but can't be chosen.
        int32_t maxBatches = 0;
    };

    enum Step : int8_t { kStepOpen = 0, kStepList, kStepQuantity, kStepConfirm, kStepClose };

    CExplosiveShopMenu();
    ~CExplosiveShopMenu() override = default;
    void OnRemove() override;

    int32_t GetStep() const { return m_step; }
    int32_t GetEntryCount() const { return m_entryCount; }
    const Entry* GetEntry(int32_t index) const;
    const CListCursor& GetCursor() const { return m_cursor; }
    int32_t GetBatches() const { return m_spinner.GetValue(); }
    int32_t GetViewMode() const { return m_viewMode; }
    const CShopPicture& GetPicture() const { return m_picture; }

private:
    void StepOpen(float dt);
    void StepList(float dt);
    void StepQuantity(float dt);
    void StepConfirm(float dt);
    void StepClose(float dt);
    void DrawNothing() {}

    void BuildList();
    const Entry* CursorEntry() const;
    void FillRows();
    void ColourRows();
    void DrawQuantityBox();
    void DrawView();
    void SetSpinner(int32_t maximum);
    void UpdatePicture();

    static const StepFn kSteps[5];
    static const DrawFn kDraws[1];

    // Rows past the capacity are dropped.
    Entry m_entries[kCapacity];
    int32_t m_entryCount = 0;
    CListCursor m_cursor;
    CValueSpinner m_spinner;
    CInfoWindow m_window;
    ProductionRows m_rows;
    char m_numbers[kProductionRows][16] = {};
    CString256 m_explanation;
    CShopPicture m_picture;
    // Product of the last picture request; -1 before the first.
    int32_t m_requestedItem = -1;
    // 0 shows the explanation and materials, 1 the picture; square switches between them.
    int32_t m_viewMode = 0;
    // 1 while the open window is the no-room notice and not the question.
    uint8_t m_notice = 0;
    uint8_t m_produced = 0;
};
