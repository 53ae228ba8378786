#pragma once

#include "app/task/StepSequence.h"
#include "menu/MenuCursors.h"

#include <cstdint>

// The village's tutorial browser (UI flag 68): a tree of folders and
// tutorials from TutorialKickMenu.param, seven plates a page. A leaf opens
// the tutorial book (flag 6) and marks the tutorial read; a folder lists
// its children; cancel climbs back to the root, then closes.
class CVillageTutorialMenu : public CStepSequence<CVillageTutorialMenu>
{
public:
    static constexpr int32_t kFlag = 68, kRootValue = 73, kDefaultRoot = 100000;
    static constexpr int32_t kMaxEntries = 128, kPlates = 7;
    // Folders nested deeper than this count as unread: a folder listing one
    // of its ancestors would otherwise recurse for ever.
    static constexpr int32_t kMaxDepth = 16;
    static constexpr const char* kLayoutName = "Layout_tutorial_village";

    struct Entry
    {
        const char* title = nullptr;
        int32_t key = -1;  // the folder the row opens, negative for a leaf
        int32_t sort = 0;
        int32_t tutorial = -1;
        uint8_t seen = 0;
    };

    CVillageTutorialMenu();
    ~CVillageTutorialMenu() override;

    int32_t GetRootKey() const { return m_rootKey; }
    int32_t GetCurrentKey() const { return m_currentKey; }
    int32_t GetEntryCount() const { return m_count; }
    const Entry& GetEntry(int32_t i) const { return m_entries[i]; }
    const CListCursor& GetCursor() const { return m_cursor; }

private:
    enum : int8_t { kStepRun = 0, kStepClose };

    void StepRun(float dt);
    void StepClose(float dt);
    void Build(int32_t key);
    void FillRows();
    void Colour();

    static const StepFn kSteps[2];
    static const DrawFn kDraws[1];

    int32_t m_rootKey = kDefaultRoot;
    int32_t m_currentKey = kDefaultRoot;
    CListCursor m_cursor;
    Entry m_entries[kMaxEntries];
    int32_t m_count = 0;
};
