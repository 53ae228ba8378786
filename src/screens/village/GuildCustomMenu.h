#pragma once

#include "app/task/StepSequence.h"
#include "menu/InfoWindow.h"
#include "menu/MenuCursors.h"

#include <cstdint>

class CLayoutDialog;

// The guild customise screen (UI flag 72) on "Layout_Guild_Custom": six
// pages of up to five categories, each offering the owned parts that fit its
// slot of the village's decoration record with left and right. Every change
// is written at once; cancel (and L/R onto another page) can undo the page's
// changes after a question, the OK row keeps them. Page 0 shows the house
// parts as models; the other pages frame the category with a camera motion.
class CGuildCustomMenu : public CStepSequence<CGuildCustomMenu>
{
public:
    static constexpr uint8_t kPriority = 127;
    static constexpr int32_t kFlag = 72, kPageValue = 75;
    static constexpr int32_t kPages = 6, kCategories = 5, kCandidates = 128;
    static constexpr int32_t kSplitItem = 7100;
    static constexpr const char* kLayout = "Layout_Guild_Custom";
    enum Step : int8_t { kStepOpen = 0, kStepMain, kStepQuestion };

    struct Category
    {
        int32_t slot = -1;
        bool hasNone = false;
        CListCursor cursor;
        int32_t candidates[kCandidates] = {};
        int32_t count = 0;
        int32_t valueAtOpen = -1;
    };

    CGuildCustomMenu();
    ~CGuildCustomMenu() override = default;
    void OnRemove() override;

    int32_t GetStep() const { return m_step; }
    int32_t GetPage() const { return m_page; }
    const Category& GetCategory(int32_t i) const { return m_categories[i]; }
    int32_t GetUsedCategories() const;
    const CListCursor& GetMainCursor() const { return m_main; }
    // The part item chosen in category i; -1 on the none choice or without.
    int32_t ChosenPart(int32_t i) const;
    bool IsSplitChosen() const;
    bool IsChanged() const;

    // The category kind of a slot (4, 8: 0; 5, 9: 1; 24..26: 23; else the
    // slot).
    static int32_t SlotKind(int32_t slot);
    void SetPage(int32_t page);

private:
    void StepOpen(float dt);
    void StepMain(float dt);
    void StepQuestion(float dt);
    void DrawNothing() {}

    void BuildCategories();
    void RefreshRows();
    void PlayCamera();
    void EndCamera();
    void Apply(int32_t category);
    void RefreshModels();
    void Revert();
    void Ask(int32_t messageId);
    void CloseScreen();
    CLayoutDialog* Layout() const;
    CLayoutDialog* Row(int32_t row) const;

    static const StepFn kSteps[3];
    static const DrawFn kDraws[1];

    int32_t m_page = -1;
    Category m_categories[kCategories];
    CListCursor m_main;
    int32_t m_extraAtOpen[5] = {-1, -1, -1, -1, -1};
    int32_t m_views[kCategories] = {-1, -1, -1, -1, -1};
    int32_t m_viewValues[kCategories] = {-1, -1, -1, -1, -1};
    int32_t m_pendingPage = -1;
    uint8_t m_exitPending = 0;
    uint8_t m_confirmPending = 0;
    uint8_t m_questionOpen = 0;
    CInfoWindow m_window;
};
