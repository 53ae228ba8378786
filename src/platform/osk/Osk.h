#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The handheld's on-screen keyboard: a system dialog that runs beside the
// game, works in UTF-16 and is polled once a frame. On the host the layer
// draws it over the picture on display (so screenshots show it) and drives it
// from the pad by the key map of the README, or from the host script.
namespace plat {

// Input types: 0 every kind; kOskInputFullWidth full-width digits, symbols,
// letters, hiragana and katakana (typed half-width characters become their
// full-width forms, a space the ideographic space).
constexpr int32_t kOskInputAll = 0;
constexpr int32_t kOskInputFullWidth = 0x5F00;

// Results written into the data record when the dialog quits.
constexpr int32_t kOskResultUnchanged = 0;
constexpr int32_t kOskResultCancelled = 1;
constexpr int32_t kOskResultChanged = 2;

// Dialog states reported by OskGetStatus.
constexpr int32_t kOskStatusNone = 0;  // finished and shut down (or never started)
constexpr int32_t kOskStatusStarting = 1;
constexpr int32_t kOskStatusVisible = 2;
constexpr int32_t kOskStatusQuit = 3;  // quit requested: shut it down
constexpr int32_t kOskStatusShuttingDown = 4;

// The text record of one dialog, in the platform's field order.
struct OskData
{
    int32_t reserved0 = 0;
    int32_t reserved1 = 0;
    int32_t language = 0;
    int32_t reserved2 = 0;
    int32_t inputType = kOskInputAll;
    int32_t lines = 1;
    int32_t unknown = 1;
    const char16_t* description = nullptr;  // terminated; null: none
    const char16_t* initialText = nullptr;  // terminated; null: empty
    int32_t outputLength = 0;               // units of output, terminator included
    char16_t* output = nullptr;
    int32_t result = kOskResultUnchanged;
    int32_t outputLimit = 0;  // characters the player may type
};

// The dialog's parameter block.
struct OskParams
{
    uint32_t size = sizeof(OskParams);
    int32_t language = 0;
    int32_t buttonSwap = 0;
    int32_t graphicsThread = 0;
    int32_t accessThread = 0;
    int32_t fontThread = 0;
    int32_t soundThread = 0;
    int32_t dataCount = 0;
    OskData* data = nullptr;
};

// Starts the dialog over the record (which must stay valid until it has shut
// down). 0, or a negative code when a dialog runs already or the block is
// unusable (null, no record, no output buffer, an output length below 1): then
// nothing starts.
int32_t OskInitStart(OskParams* params);
// kOskStatusStarting on the first call after the start, then visible until
// the player accepts or cancels (quit requested), shutting down once after
// OskShutdownStart, then none. Never none while a started dialog has not shut
// down.
int32_t OskGetStatus();
// One step of the visible dialog: reads the pad (key map in the README). 0,
// or a negative code when it is not visible.
int32_t OskUpdate(int32_t frames);
// Shuts a quit dialog down: the output holds the text (at most the output
// limit and outputLength − 1 units, always terminated), the result field its
// result. 0, or a negative code when the dialog has not quit.
int32_t OskShutdownStart();

// Host script verbs of the keyboard (while it is visible):
//   osktype <text...>   types the UTF-8 text (words joined by spaces)
//   oskaccept           accepts the text (changed when it differs)
//   oskcancel           cancels
// True when the verb is one of these.
bool OskHandleScriptEvent(std::string_view verb, std::span<const std::string_view> args);
// The characters the full-width input type takes: full-width digits,
// letters and symbols (the ideographic space beside them), hiragana and
// katakana with their marks, the middle dot and the long vowel. Kanji and
// the rest of the plane are not on that keyboard.
bool OskIsFullWidthInput(char16_t c);

// Back to no dialog (tests).
void OskReset();

}  // namespace plat
