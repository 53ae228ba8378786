#pragma once

#include "layout/Layout.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutManager.h"

#include <cstdint>

class CHeap;

// The dialog layout sets make by default: focus changes are announced to the
// dialog's receivers (8 lost, then 7 gained) and three commands play the
// primary (0x8005), open (0x8006) and variant (0x8007) schedules.
class CLayoutMenuDialog : public CLayoutDialog
{
public:
    static constexpr int32_t kFocusGained = 7, kFocusLost = 8;
    static constexpr int32_t kPlayPrimary = 0x8005, kPlayOpen = 0x8006, kPlayVariant = 0x8007;
    // Focus changes made by receivers of a focus notification nest at most
    // this deep; a deeper one is refused.
    static constexpr int32_t kMaxFocusNesting = 4;

    using CLayoutDialog::CLayoutDialog;

    bool SetFocus(CLayoutControl* item) override;
    // True for the three schedule commands, even with nothing to play.
    bool OnCommand(int32_t command, int32_t value, int32_t extra) override;

private:
    int32_t m_focusNesting = 0;
};

// Makes menu dialogs in its heap.
class CMenuDialogFactory : public CDialogFactory
{
public:
    explicit CMenuDialogFactory(CHeap* heap) : m_heap(heap) {}
    // Null when the heap is full.
    CLayoutDialog* Create(const char* templateName = nullptr, int32_t templateIndex = 0) override;

private:
    CHeap* m_heap;
};

// The layout manager menus build on: no message texts, every colour index
// magenta.
class CDefaultLayoutManager : public CLayoutManager
{
public:
    using CLayoutManager::CLayoutManager;

    const char* GetMessageText(int32_t, int32_t) override { return ""; }
    void GetColorByIndex(uint32_t* out, int32_t index) override;
};
