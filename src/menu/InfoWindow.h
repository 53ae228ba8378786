#pragma once

#include "foundation/text/String.h"

#include <cstdint>

class CLayoutControl;
class CLayoutDialog;

// The standard message box on the "System" layout "Infomation_01": one text
// and optionally a short list of choices with a cursor icon. The frame's
// tiles are moved and shown so that it hugs the measured text, and the window
// is centred on the screen. The window never closes itself.
//
// Element references are looked up again on every operation, so a layout
// closed behind the window's back leaves them null rather than dangling;
// every operation checks them.
class CInfoWindow
{
public:
    static constexpr const char* kLayoutName = "Infomation_01";
    static constexpr int32_t kTopTiles = 12, kSideTiles = 4;
    static constexpr int32_t kMinWidth = 180, kMaxWidth = 390, kMaxLines = 9;
    // What InfoWindowUpdate answers.
    static constexpr int32_t kOpen = 0, kDecided = 1, kCancelled = 2, kFirstChoice = 3, kSecondChoice = 4;

    CInfoWindow() = default;
    // Closes the layout when it is open.
    ~CInfoWindow();
    CInfoWindow(const CInfoWindow&) = delete;
    CInfoWindow& operator=(const CInfoWindow&) = delete;

    CString256 text;
    uint32_t choiceCount = 0;
    int32_t cursor = 0;
    int32_t textWidth = 0;
    int32_t textHeight = 0;
    float lineHeight = 0;
    uint8_t open = 0;
    uint8_t cursorSound = 1;

    bool IsOpen() const { return open != 0; }

    // The elements, refreshed from the open layout (all null when closed).
    struct Elements
    {
        CLayoutDialog* dialog = nullptr;
        CLayoutControl* txt = nullptr;
        CLayoutControl* base = nullptr;
        CLayoutControl* icon = nullptr;
        CLayoutControl* top[kTopTiles] = {};
        CLayoutControl* bottom[kTopTiles] = {};
        CLayoutControl* left[kSideTiles] = {};
        CLayoutControl* right[kSideTiles] = {};
        CLayoutControl* innerLeft[kSideTiles] = {};
        CLayoutControl* innerRight[kSideTiles] = {};
        CLayoutControl *ptl = nullptr, *ptr = nullptr, *pbl = nullptr, *pbr = nullptr;
        CLayoutControl *tr = nullptr, *bl = nullptr, *br = nullptr;
        CLayoutControl *ts = nullptr, *bs = nullptr;
    };
    // Looks every element up in the open layout; false (all null) when it
    // is not open.
    bool Bind();
    const Elements& Get() const { return m_elements; }

private:
    Elements m_elements;
};

// A plain message: no choices, tags expanded, fitted, cursor hidden.
void InfoWindowOpenText(CInfoWindow& window, const char* text);
// A two-choice question: "question\n\n  choice1\n  choice2" (cut at 255
// characters); an initial cursor of 2 or more keeps the old one.
void InfoWindowOpen(CInfoWindow& window, const char* question, const char* choice1, const char* choice2,
                    int32_t initialCursor);
// Once a frame while shown: 0 nothing, 1 decide on a plain message, 2 cancel,
// 3 + cursor decide on a choice. Moves play the cursor sound when the cursor
// changed and the window's sound byte is set.
int32_t InfoWindowUpdate(CInfoWindow& window);
// 1 when an open layout was closed, else 0; UI value 97 := 0 either way.
int32_t InfoWindowClose(CInfoWindow& window);
// The text of "txt" without refit; shows the dialog and "txt".
void InfoWindowSetText(CInfoWindow& window, const char* text);
void InfoWindowShowText(CInfoWindow& window, bool show);
// Only an index below the choice count is taken.
void InfoWindowSetCursor(CInfoWindow& window, int32_t index);
void InfoWindowPlaceCursor(CInfoWindow& window);
void InfoWindowEnsureOpen(CInfoWindow& window);
// Measures text with "txt"'s shape and fits the frame to it.
void InfoWindowFitToText(CInfoWindow& window, const char* text);
// The fit from a measured size on: clamps, tiles, moves, shows, centres and
// sets the text. Stops (nothing changed) for a zero size or a layout whose
// first top or left tile has no extent.
void InfoWindowFitMeasured(CInfoWindow& window, const char* text, int32_t width, int32_t height, float lineHeight);
