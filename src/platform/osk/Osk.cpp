/*
 * Runs a text entry dialog as a state machine that the caller polls. OskInitStart enters Starting,
 * OskGetStatus moves on to Visible, accepting or cancelling leads to Quit, OskShutdownStart writes
 * the result and enters ShuttingDown, and a last OskGetStatus returns to None. Pad input and
 * script verbs edit the same text through Type and finish through Quit. One lock guards the whole
 * state, also while the overlay is drawn.
 */
#include "platform/osk/Osk.h"

#include "platform/display/Display.h"
#include "platform/osk/OskDraw.h"
#include "platform/pad/Pad.h"

#include <algorithm>
#include <mutex>
#include <string>

namespace plat {
namespace {

constexpr int32_t kErrorBusy = -2;
constexpr int32_t kErrorBadParams = -3;
constexpr int32_t kErrorNotVisible = -4;
constexpr int32_t kErrorNotQuit = -5;

struct OskState
{
    std::mutex lock;
    int32_t status = kOskStatusNone;
    // Borrowed from the caller and written by OskShutdownStart, so it must stay valid until then.
    OskData* data = nullptr;
    std::u16string initial;
    std::u16string text;
    std::u16string description;
    // Longest text in UTF-16 units, without the terminator.
    int32_t limit = 0;
    bool fullWidth = false;
    int32_t result = kOskResultUnchanged;
    int32_t cursorRow = 0;
    int32_t cursorColumn = 0;
    // Buttons of the previous sample, used to tell a new press from a held button.
    uint32_t lastButtons = 0;
};

OskState& State()
{
    static OskState state;
    return state;
}

std::u16string Terminated(const char16_t* text)
{
    std::u16string out;
    if (text != nullptr)
        for (; *text != 0; ++text)
            out.push_back(*text);
    return out;
}

// Half-width printable ASCII to its full-width form; a space to U+3000.
char16_t ToFullWidth(char16_t c)
{
    if (c == u' ')
        return u'\u3000';
    // 'A' (0x41) becomes 0x21 + 0xFF00 = 0xFF21.
    if (c > 0x20 && c < 0x7F)
        return char16_t(c - 0x20 + 0xFF00);
    return c;
}

// Characters the dialog accepts: no controls, and with full-width input
// only that input type's classes (half-width ones were converted before).
bool Accepts(const OskState& s, char16_t c)
{
    if (c < 0x20 || c == 0x7F)
        return false;
    return !s.fullWidth || OskIsFullWidthInput(c);
}

void Type(OskState& s, char16_t c)
{
    // Converted before the test, or plain ASCII would be refused in full-width mode. Characters
    // beyond the limit are dropped silently.
    if (s.fullWidth)
        c = ToFullWidth(c);
    if (Accepts(s, c) && int32_t(s.text.size()) < s.limit)
        s.text.push_back(c);
}

// UTF-8 to UTF-16, characters outside the basic plane dropped.
std::u16string FromUtf8(std::string_view utf8)
{
    std::u16string out;
    for (size_t i = 0; i < utf8.size();) {
        const uint8_t b = uint8_t(utf8[i]);
        uint32_t code = 0;
        size_t n = 0;
        if (b < 0x80) {
            code = b;
            n = 1;
        } else if ((b & 0xE0) == 0xC0) {
            code = b & 0x1F;
            n = 2;
        } else if ((b & 0xF0) == 0xE0) {
            // The bytes E3 81 82 start as 3, grow to 0xC1 and end as 0x3042.
            code = b & 0x0F;
            n = 3;
        } else {
            n = (b & 0xF8) == 0xF0 ? 4 : 1;
            code = 0x110000;
        }
        // A sequence cut off by the end of the input stops the conversion; what was decoded so far
        // is kept.
        if (i + n > utf8.size())
            break;
        for (size_t k = 1; k < n; ++k)
            code = code << 6 | (uint8_t(utf8[i + k]) & 0x3F);
        // Surrogate values are not characters on their own and are left out.
        if (code < 0x10000 && !(code >= 0xD800 && code < 0xE000))
            out.push_back(char16_t(code));
        i += n;
    }
    return out;
}

void Quit(OskState& s, bool cancel)
{
    // Compares the texts rather than tracking edits, so typing a letter and deleting it again
    // counts as unchanged.
    s.result = cancel ? kOskResultCancelled : (s.text != s.initial ? kOskResultChanged : kOskResultUnchanged);
    s.status = kOskStatusQuit;
}

void DrawOverlay(uint32_t* pixels)
{
    OskState& s = State();
    std::lock_guard guard(s.lock);
    // Quit is drawn too, so the dialog stays on screen until OskShutdownStart removes it.
    if (s.status != kOskStatusVisible && s.status != kOskStatusQuit)
        return;
    OskView view{s.description, s.text, s.fullWidth, s.cursorRow, s.cursorColumn};
    DrawOskOverlay(pixels, view);
}

}  // namespace

int32_t OskInitStart(OskParams* params)
{
    OskState& s = State();
    std::lock_guard guard(s.lock);
    if (s.status != kOskStatusNone)
        return kErrorBusy;
    if (params == nullptr || params->dataCount < 1 || params->data == nullptr)
        return kErrorBadParams;
    OskData* data = params->data;
    if (data->output == nullptr || data->outputLength < 1)
        return kErrorBadParams;
    // Nothing is stored before this point, so a refused call leaves the state as it was.
    s.data = data;
    s.fullWidth = data->inputType == kOskInputFullWidth;
    // One unit is kept for the terminator: a limit of 20 with an output length of 16 gives 15, and
    // a negative limit gives 0.
    s.limit = std::max(0, std::min(data->outputLimit, data->outputLength - 1));
    s.description = Terminated(data->description);
    s.initial = Terminated(data->initialText);
    // The initial text itself is cut, so an overlong one left untouched still compares as
    // unchanged.
    if (int32_t(s.initial.size()) > s.limit)
        s.initial.resize(size_t(s.limit));
    s.text = s.initial;
    s.result = kOskResultUnchanged;
    s.cursorRow = 0;
    s.cursorColumn = 0;
    PadSample sample;
    // Buttons already down when the dialog opens do not count as presses.
    s.lastButtons = PadPeekLatest(&sample) ? sample.buttons : 0;
    s.status = kOskStatusStarting;
    DisplaySetOverlay(DrawOverlay);
    return 0;
}

int32_t OskGetStatus()
{
    OskState& s = State();
    std::lock_guard guard(s.lock);
    // The old status is returned and the step taken afterwards, so a caller sees Starting or
    // ShuttingDown before the state that follows it.
    const int32_t status = s.status;
    if (status == kOskStatusStarting)
        s.status = kOskStatusVisible;
    else if (status == kOskStatusShuttingDown)
        s.status = kOskStatusNone;
    return status;
}

int32_t OskUpdate(int32_t)
{
    OskState& s = State();
    std::lock_guard guard(s.lock);
    if (s.status != kOskStatusVisible)
        return kErrorNotVisible;
    PadSample sample;
    if (!PadPeekLatest(&sample))
        return 0;
    // Keeps only buttons that went down since the last sample: 0110 after 0011 leaves 0100. A held
    // button therefore acts once.
    const uint32_t pressed = sample.buttons & ~s.lastButtons;
    s.lastButtons = sample.buttons;
    const int32_t rows = OskKeyRowCount(), columns = OskKeyColumnCount();
    // Adding the row count first avoids a negative remainder: with 4 rows, row 0 goes to 3.
    if ((pressed & kPadButtonUp) != 0)
        s.cursorRow = (s.cursorRow + rows - 1) % rows;
    if ((pressed & kPadButtonDown) != 0)
        s.cursorRow = (s.cursorRow + 1) % rows;
    if ((pressed & kPadButtonLeft) != 0)
        s.cursorColumn = (s.cursorColumn + columns - 1) % columns;
    if ((pressed & kPadButtonRight) != 0)
        s.cursorColumn = (s.cursorColumn + 1) % columns;
    // The cursor has already moved, so a direction and Circle in the same sample type the newly
    // reached key.
    if ((pressed & kPadButtonCircle) != 0)
        Type(s, OskKeyAt(s.cursorRow, s.cursorColumn, s.fullWidth));
    if ((pressed & kPadButtonSquare) != 0)
        Type(s, u' ');
    if ((pressed & kPadButtonCross) != 0 && !s.text.empty())
        s.text.pop_back();
    // Comes after the edits, so they count toward the result. Start wins if Select is pressed with
    // it.
    if ((pressed & kPadButtonStart) != 0)
        Quit(s, false);
    else if ((pressed & kPadButtonSelect) != 0)
        Quit(s, true);
    return 0;
}

int32_t OskShutdownStart()
{
    OskState& s = State();
    std::lock_guard guard(s.lock);
    if (s.status != kOskStatusQuit)
        return kErrorNotQuit;
    // Cancelling hands back the initial text, as cut to the limit.
    const std::u16string& text = s.result == kOskResultCancelled ? s.initial : s.text;
    // n is at most the output length minus one, which leaves room for the terminator.
    const size_t n = std::min(text.size(), size_t(s.limit));
    std::copy_n(text.begin(), n, s.data->output);
    s.data->output[n] = 0;
    s.data->result = s.result;
    // The caller's buffers are not touched after this.
    s.data = nullptr;
    s.status = kOskStatusShuttingDown;
    DisplaySetOverlay(nullptr);
    return 0;
}

bool OskIsFullWidthInput(char16_t c)
{
    // The range from 0xFF01 to 0xFF5E is what ToFullWidth makes of 0x21 to 0x7E; the others are
    // the ideographic space and kana.
    return c == 0x3000 || (c >= 0xFF01 && c <= 0xFF5E) || (c >= 0x3041 && c <= 0x3093) ||
           (c >= 0x309B && c <= 0x309E) || (c >= 0x30A1 && c <= 0x30F6) || (c >= 0x30FB && c <= 0x30FE);
}

bool OskHandleScriptEvent(std::string_view verb, std::span<const std::string_view> args)
{
    if (verb != "osktype" && verb != "oskaccept" && verb != "oskcancel")
        return false;
    OskState& s = State();
    std::lock_guard guard(s.lock);
    // The result only says that the verb is known, so it is true even with no dialog to act on.
    // Starting is accepted too, so a script need not wait for the first status poll.
    if (s.status != kOskStatusVisible && s.status != kOskStatusStarting)
        return true;
    if (verb == "osktype") {
        // The arguments are joined by single spaces: "ab" and "c" type "ab c".
        std::string joined;
        for (size_t i = 0; i < args.size(); ++i) {
            if (i > 0)
                joined.push_back(' ');
            joined.append(args[i]);
        }
        for (char16_t c : FromUtf8(joined))
            Type(s, c);
    } else {
        Quit(s, verb == "oskcancel");
    }
    return true;
}

void OskReset()
{
    OskState& s = State();
    std::lock_guard guard(s.lock);
    // Drops the dialog from any state without writing the caller's output or result. The fields
    // not cleared here are set again by OskInitStart.
    s.status = kOskStatusNone;
    s.data = nullptr;
    s.text.clear();
    s.initial.clear();
    s.description.clear();
    DisplaySetOverlay(nullptr);
}

}  // namespace plat
