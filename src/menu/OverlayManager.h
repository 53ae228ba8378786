#pragma once

#include "app/task/Sequence.h"
#include "app/task/TaskList.h"

#include <cstdint>

// What the overlay manager asks of the System host: the game's file-error
// polling. The System host's screen class implements it.
class CFileErrorHost : public CSequence
{
public:
    using CSequence::CSequence;
    // Looks once for a disc error and queues its message box.
    virtual int32_t PollFileError() = 0;
    // Skips the next polls for at least frames frames.
    virtual void HoldFileErrors(int32_t frames) = 0;
    // 1 while a file-error message box is queued or shown.
    virtual int32_t IsFileErrorShown() = 0;
};

// Makes the screen of one overlay slot on the game-resource heap; argument
// is the slot's constructor argument (the details mode, the trade form).
// Null when it cannot be made.
using OverlayScreenMaker = CSequence* (*)(int32_t argument);

// The task list of the top-level screens. Every frame it creates the screen
// of each slot whose flag is set and whose slot is empty, and after a frame
// in which a screen was detached deletes the screens whose flags are clear.
// It drives the notice queue, whose message box is the screen of slot 9.
class COverlayManager : public CTaskList
{
public:
    static constexpr int32_t kSlotCount = 18;
    // The top-level screens, the System host's children and the village
    // children and HUD all run in this list.
    static constexpr uint32_t kTaskCapacity = 64;
    static constexpr int32_t kSystemSlot = 0, kVillageSlot = 1, kDetailsSlot = 7, kMessageBoxSlot = 9;
    static constexpr int32_t kGallerySlot = 12, kTradeSlot = 13, kAdhocSlot = 14;

    // Every slot empty; makes the notice queue.
    COverlayManager();
    // Removes and deletes the screens still in their slots, then destroys
    // the notice queue.
    ~COverlayManager() override;

    // The singleton on the game-resource heap (g_overlayManager; null when it
    // has no room). Nothing when one exists.
    static void Create();
    static void Destroy();

    // The makers are the game's: the screens sit above the menu framework.
    // They are kept for the whole run; a slot without one makes nothing.
    static void SetScreenMaker(int32_t slot, OverlayScreenMaker maker);
    static OverlayScreenMaker GetScreenMaker(int32_t slot);

    // Notice step, creation, the task list's update, and deletion in a frame
    // that detached a task. True when a task was detached.
    bool Update(float dt) override;

    // Forwarded to the System host; 0 (nothing) without one.
    int32_t PollFileError();
    void HoldFileErrors(int32_t level);
    int32_t IsFileErrorShown();

    CSequence* GetScreen(int32_t slot) const;
    // The flag of a slot (slot 7's first flag is 86).
    static int32_t SlotFlag(int32_t slot);

private:
    bool ShouldCreate(int32_t slot) const;
    bool ShouldDelete(int32_t slot) const;
    void CreateScreens();
    void DeleteScreens();
    void DeleteScreen(int32_t slot);

    CSequence* m_screens[kSlotCount] = {};
    CFileErrorHost* m_systemHost = nullptr;
};

extern COverlayManager* g_overlayManager;
