#pragma once

#include "app/task/StepSequence.h"
#include "foundation/text/String.h"
#include "menu/InfoWindow.h"
#include "menu/MenuCursors.h"
#include "menu/ProductionPanel.h"

#include <cstdint>

class CCatRecord;

// The trade screen (UI flag 50) on "Layout_Item_Production": the player
// picks one of the first five Trade rows, with player flag 979 set chooses
// how many times over (1..3, limited by the materials), and confirms; the
// village's trade record takes the materials and starts the order, and the
// screen closes.
class CTradeMenu : public CStepSequence<CTradeMenu>
{
public:
    static constexpr uint8_t kPriority = 127;
    static constexpr int32_t kFlag = 50;
    static constexpr int32_t kPageSize = 5;
    static constexpr int32_t kCapacity = 16;
    static constexpr int32_t kOfferedRows = 5;
    static constexpr int32_t kMaxMultiplier = 3;
    static constexpr int32_t kMaxTraders = 10;

    struct Entry
    {
        int32_t rowId = 0;
        int32_t rowIndex = 0;
        const char* name = nullptr;
        int32_t days = 0;
        uint8_t available = 0;
        int32_t maxMultiplier = 0;
    };

    enum Step : int8_t { kStepOpen = 0, kStepList, kStepQuantity, kStepConfirm, kStepClose };

    CTradeMenu();
    ~CTradeMenu() override = default;
    void OnRemove() override;

    int32_t GetStep() const { return m_step; }
    int32_t GetEntryCount() const { return m_entryCount; }
    const Entry* GetEntry(int32_t index) const;
    const CListCursor& GetCursor() const { return m_cursor; }
    int32_t GetMultiplier() const { return m_spinner.GetValue(); }
    bool OffersMultiplier() const { return m_multiplierOffered != 0; }
    const char* GetTitle() const { return m_title; }

private:
    void StepOpen(float dt);
    void StepList(float dt);
    void StepQuantity(float dt);
    void StepConfirm(float dt);
    void StepClose(float dt);
    void DrawNothing() {}

    void BuildList();
    Entry* CursorEntry();
    void FillRows();
    void ColourRows();
    void DrawQuantityBox();
    void DrawDetails(int32_t multiplier);
    void SetSpinner(int32_t maximum);
    void OpenQuestion();
    bool CoversMaterials(const Entry& entry, int32_t multiplier) const;
    void CloseScreen();

    static const StepFn kSteps[5];
    static const DrawFn kDraws[1];

    Entry m_entries[kCapacity];
    int32_t m_entryCount = 0;
    // The group-13 cats who trade in the later stage, by ascending sort key.
    CCatRecord* m_traders[kMaxTraders] = {};
    int32_t m_traderCount = 0;
    uint8_t m_laterStage = 0;
    CListCursor m_cursor;
    CValueSpinner m_spinner;
    CInfoWindow m_window;
    ProductionRows m_rows;
    char m_days[kProductionRows][16] = {};
    const char* m_title = nullptr;
    uint8_t m_multiplierOffered = 0;
};
