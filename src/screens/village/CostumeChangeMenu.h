#pragma once

#include "app/task/StepSequence.h"
#include "menu/MenuCursors.h"

#include <cstdint>

class CLayoutDialog;

// The costume change screen (UI flag 71) on "CostumeChange_menu_set": the
// village's costumes (set A) numbered six to a page, the player's cat turning
// beside the list and swapped for the costume under the cursor once that
// costume's model has loaded; square shows the description. Choosing writes
// the costume into the profile and redresses the player in the field.
class CCostumeChangeMenu : public CStepSequence<CCostumeChangeMenu>
{
public:
    static constexpr uint8_t kPriority = 127;
    static constexpr int32_t kFlag = 71;
    static constexpr int32_t kEventId = 255001400;
    static constexpr int32_t kBaseRow = 5660;
    static constexpr int32_t kMotion = 5000;
    static constexpr int32_t kPageSize = 6;
    static constexpr int32_t kCapacity = 350;
    static constexpr const char* kLayout = "CostumeChange_menu_set";
    enum Step : int8_t { kStepOpen = 0, kStepPanelShown, kStepPanelHidden, kStepApply, kStepClose };

    struct Entry
    {
        int32_t item = 0;
        const char* name = nullptr;
        int32_t number = 0;
        int32_t costume = -1;
    };

    CCostumeChangeMenu();
    ~CCostumeChangeMenu() override = default;
    void OnRemove() override;

    int32_t GetStep() const { return m_step; }
    int32_t GetEntryCount() const { return m_count; }
    const Entry* GetEntry(int32_t index) const { return index >= 0 && index < m_count ? &m_entries[index] : nullptr; }
    const CListCursor& GetCursor() const { return m_cursor; }
    int32_t GetBaseView() const { return m_baseView; }
    int32_t GetPreviewView() const { return m_previewView; }
    bool IsBaseShown() const { return m_showBase != 0; }
    bool IsPreviewShown() const { return m_showPreview != 0; }
    bool IsPreviewLoading() const { return m_previewLoading != 0; }

private:
    void StepOpen(float dt);
    void StepPanelShown(float dt);
    void StepPanelHidden(float dt);
    void StepApply(float dt);
    void StepClose(float dt);
    void DrawNothing() {}

    void BuildList();
    const Entry* CursorEntry() const;
    void FillRows();
    void FillPanel();
    void StartPreview();
    void CheckPreview();
    void ShowViews();
    void PlaceView(int32_t handle);
    void List(bool panelShown);
    void Redress();
    CLayoutDialog* Layout() const;

    static const StepFn kSteps[5];
    static const DrawFn kDraws[1];

    CListCursor m_cursor;
    Entry m_entries[kCapacity];
    int32_t m_count = 0;
    int32_t m_previewView = -1;
    int32_t m_baseView = -1;
    int32_t m_costumeAtOpen = 0;
    int32_t m_chosen = -1;
    uint8_t m_showPreview = 0;
    uint8_t m_showBase = 0;
    uint8_t m_previewLoading = 0;
    char m_numbers[kPageSize + 2][16] = {};
};
