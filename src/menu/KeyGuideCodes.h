#pragma once

#include "foundation/text/String.h"

#include <cstdint>

// The action key guide's codes: what the action buttons do this frame, in UI
// values 59 (circle), 60 (square) and 61 (triangle), shown while UI flag 75
// is 1. The field code resets them once a frame and the first setter of a
// frame wins. Texts come from message slot 3 (the key-guide messages).
constexpr int32_t kKeyGuideFlag = 75;
constexpr int32_t kKeyGuideCircle = 59;
constexpr int32_t kKeyGuideSquare = 60;
constexpr int32_t kKeyGuideTriangle = 61;
constexpr int32_t kKeyGuideMessageSlot = 3;
constexpr int32_t kKeyGuideKeyNameMessage = 9906;

void ActionKeyGuideReset();
// 0 (and nothing stored) when the value already holds a code; else 1.
int32_t ActionKeyGuideSet59(int32_t code);
int32_t ActionKeyGuideSet59B(int32_t code);
int32_t ActionKeyGuideSet60(int32_t code);
int32_t ActionKeyGuideSet61(int32_t code);
int32_t ActionKeyGuideGet59();
int32_t ActionKeyGuideGet60();
int32_t ActionKeyGuideGet61();
bool ActionKeyGuideIsVisible();
// The message id a code shows; -1 for no text. Square codes outside 1-7 and
// triangle codes other than 1 show nothing.
int32_t ActionKeyGuideMessageId(int32_t value, int32_t code);
// Square text, triangle text, circle text, a space between present parts.
void ActionKeyGuideBuildText(CString& out);
int32_t ActionKeyGuideTextLength();
void ActionKeyGuideKeyName(CString& out);
int32_t ActionKeyGuideKeyNameLength();
