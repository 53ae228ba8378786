#pragma once

#include "app/task/StepSequence.h"
#include "menu/MenuCursors.h"
#include "screens/front/ProductTotalPopup.h"

#include <cstdint>

// The village's read-only list of what one facility (UI value 56) has
// produced so far, seven lines a page, on the product-total popup's layout
// (UI flag 74).
class CProductTotalMenu : public CStepSequence<CProductTotalMenu>
{
public:
    static constexpr int32_t kFlag = 74, kFacilityValue = 56;

    CProductTotalMenu();
    void OnRemove() override;

    const CProductTotalList& GetEntries() const { return m_entries; }
    const CListCursor& GetCursor() const { return m_cursor; }
    // The title and key-help offset of a facility type.
    static int32_t MessageOffset(int32_t type);

private:
    void StepOpen(float dt);
    void StepList(float dt);
    void StepClose(float dt);
    void CloseLayout();

    static const StepFn kSteps[3];
    static const DrawFn kDraws[1];

    CListCursor m_cursor;
    CProductTotalList m_entries;
};
