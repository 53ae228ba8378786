#pragma once

#include <cstdint>

class CLayoutControl;

// Small text helpers the list widgets share.

// Message id of slot 0 (the general texts); null when absent.
const char* MenuGeneralText(int32_t id);
// Message (slot, id); null when absent.
const char* MenuMessage(int32_t slot, int32_t id);
// The text, or an empty text for null: unlike LayoutSetText an empty text
// replaces the old one.
void MenuSetTextOrEmpty(CLayoutControl* control, const char* text);
// "%d" of value.
void MenuSetNumber(CLayoutControl* control, int32_t value);
