#pragma once

#include "layout/LayoutMenuDialog.h"

#include <cstdint>

// The wooden message box of the notice queue, built for the dialog
// "Dialog_1b". Its template draws the frame at its largest, 7 rows by 17
// columns; opening shrinks it around the notice's text (UI values 95 and 94)
// by hiding and moving pieces, keeping it centred where the template puts
// it. The answer goes to UI value 92: 0 decide, 1 cancel, -1 none.
class CMenuWoodFrame : public CLayoutMenuDialog
{
public:
    static constexpr int32_t kMaxRows = 7;
    static constexpr int32_t kMaxColumns = 17;

    // Message layer on, UI value 92 := -1, opening sound.
    CMenuWoodFrame();
    // UI value 92 := -1, the closing sound UI value 93 names, message layer off.
    ~CMenuWoodFrame() override;

    // Every command is taken: the box has no focus, cursor or animation of
    // its own.
    bool OnCommand(int32_t command, int32_t value, int32_t extra) override;
    // Lays the box out around the notice's text.
    void OnOpen() override;

    // Reads the message layer's new presses: decide answers 0, otherwise
    // cancel answers 1. The mask read.
    uint32_t PollAnswer();

    // Rows and columns of a text of that many lines and widest line.
    static int32_t RowsFor(int32_t lines);
    static int32_t ColumnsFor(int32_t widestLine);
};
