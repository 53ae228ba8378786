#pragma once

#include "foundation/text/String.h"

#include <cstdint>

class CLayoutControl;
class CLayoutDialog;

// Free functions every screen uses to reach and drive layout elements by
// name through the menu manager. A missing layout, element or text makes
// them do nothing or answer null.

constexpr uint32_t kMenuTextColors[3] = {0xFF121D35u, 0xFFFFFFFFu, 0xFF8C8C8Cu};

// The child dialog of the item of an open layout; null at the first miss.
CLayoutDialog* LayoutFindSubDialog(const char* instanceName, const char* itemName);
CLayoutDialog* LayoutFindSubDialog2(const char* instanceName, const char* firstItem, const char* secondItem);
CLayoutDialog* DialogFindSubDialog(CLayoutDialog* dialog, const char* itemName);
CLayoutControl* LayoutFindSubElement(const char* instanceName, const char* firstItem, const char* secondItem);
CLayoutControl* DialogFindItem(CLayoutDialog* dialog, const char* itemName);

void LayoutSetVisible(CLayoutDialog* dialog, bool on);
void LayoutShow(CLayoutControl* control, bool on);
// Keeps the old text for a null or empty text.
void LayoutSetText(CLayoutControl* control, const char* text);
void LayoutSetMessage(CLayoutControl* control, int32_t messageFile, int32_t messageId);
void LayoutSetColor(CLayoutControl* control, const uint32_t* color);
// Menu text colour 0 (dark), 1 (white) or 2 (grey); any other index nothing.
void LayoutSetTextColor(CLayoutControl* control, int32_t index);
inline void LayoutSetTextColorDark(CLayoutControl* control) { LayoutSetTextColor(control, 0); }
inline void LayoutSetTextColorWhite(CLayoutControl* control) { LayoutSetTextColor(control, 1); }
inline void LayoutSetTextColorGrey(CLayoutControl* control) { LayoutSetTextColor(control, 2); }
// A bar growing from the left edge of rect: ratio clamped to 0..1.
void LayoutSetGauge(CLayoutControl* control, const float (&rect)[4], float ratio);
// The window layer's auto-repeat mask (stick folded onto the directions) as
// the pad-input command 0x180; nothing while no button repeats.
void LayoutDialogFeedPad(CLayoutDialog* dialog);
// "key_Help_window"/"Help_txt" gets message (slot 2, id); nothing for a
// negative id.
void KeyHelpSetHelpText(CLayoutDialog* dialog, int32_t messageId);
// "key_Help_window"/"key_txt" gets message (slot 3, id); nothing for a
// negative id.
void KeyHelpSetKeyText(CLayoutDialog* dialog, int32_t messageId);

// Messages 5110 and 5111 of slot 0; null when absent.
const char* GetCommonText5110();
const char* GetCommonText5111();
// The item's name (slot 4), null without a row or name.
const char* ItemGetNameText(int32_t itemId);
// The item's details with their tags expanded; empty without them.
CString256 ItemGetDetailsText(int32_t itemId);

// The widest line in characters (a Shift-JIS pair counts once, carriage
// returns skipped) and the number of lines. Font 0's control codes are
// stripped first into a 512-byte buffer. A lead byte right before the
// terminator counts as one character and ends the text. Null: 0 and 0.
void MeasureTextCells(const char* text, int32_t* columns, int32_t* lines);
bool IsShiftJisLead(uint8_t byte);

// Icon of the item's row on "item_00" (and "heart_mark"); 0 without dialog,
// row or elements.
int32_t ItemSetIconById(int32_t itemId, CLayoutDialog* dialog);
// Cell icon of a 10-column atlas whose cell is "item_00"'s texture size,
// tinted by mark colour colorIndex; "heart_mark" shown for heart.
int32_t ItemSetIcon(CLayoutDialog* dialog, int32_t colorIndex, int32_t iconIndex, bool heart);

// Draws a cached texture additively outside the layouts, inside the UI
// pass; texels truncated. Always 0.
int32_t DrawMenuTexture(const char* textureName, const float (&rect)[4], const float (&texels)[4], int32_t alpha);
// The world point through the active camera's view and projection onto the
// 480 × 272 screen; (0, 0) without a camera. A point at or behind the eye
// (w ≤ 0) lies off screen at (kOffScreen, kOffScreen).
constexpr float kOffScreen = -10000.0f;
void WorldToScreen(float* x, float* y, const float (&point)[3]);
