/*
 * Holds the codes of three action key guides in shared UI values and turns them into message text.
 * The first code set for a button stays until a reset, so callers that set earlier take
 * precedence. Text and length both go through the parts in the order square, triangle, circle,
 * joined by one space. Hiding works through a UI flag that is separate from the codes.
 */
#include "menu/KeyGuideCodes.h"

#include "menu/UiSystem.h"
#include "resource/MessageBank.h"
#include "resource/MessageTags.h"

#include <initializer_list>

namespace {

// "No destination message" (Shift-JIS).
constexpr const char* kNoDestinationText =
    "\x88\xDA\x93\xAE\x90\xE6\x83\x81\x83\x62\x83\x5A\x81\x5B\x83\x57\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1";

// Answers 1 when the code was stored and 0 when another already holds the place. Storing 0 also
// answers 1 but leaves the place free.
int32_t SetOnce(int32_t index, int32_t code)
{
    if (UiValueGet(index) != 0)
        return 0;
    UiValueSet(index, code);
    return 1;
}

// Null without a bank, and for a negative id, which stands for a code without a message.
const char* Message(int32_t id)
{
    const CMessageBank* bank = GetMessageBank();
    return bank != nullptr && id >= 0 ? bank->GetMessage(kKeyGuideMessageSlot, id) : nullptr;
}

// The raw text of a value's part; null for no part.
const char* PartText(int32_t value)
{
    const int32_t code = UiValueGet(value);
    if (code == 0)
        return nullptr;
    const int32_t id = ActionKeyGuideMessageId(value, code);
    const char* text = Message(id);
    // Only the circle has a fallback text, because its codes outside 1..7 are used directly as
    // message ids and may have no message in the bank.
    if (value == kKeyGuideCircle && text == nullptr && id >= 0)
        return kNoDestinationText;
    return text;
}

void AppendExpanded(CString& out, const char* text)
{
    CString256 expanded;
    // When expansion fails, the raw text is used so the part is not lost.
    if (ExpandMessageTags(expanded, text, -1))
        out.Append(expanded.c_str());
    else
        out.Append(text);
}

}  // namespace

void ActionKeyGuideReset()
{
    // Sets the flag but clears the codes, so the guide stays invisible until a code is set.
    UiFlagSet(kKeyGuideFlag, 1);
    UiValueSet(kKeyGuideCircle, 0);
    UiValueSet(kKeyGuideSquare, 0);
    UiValueSet(kKeyGuideTriangle, 0);
}

int32_t ActionKeyGuideSet59(int32_t code) { return SetOnce(kKeyGuideCircle, code); }
int32_t ActionKeyGuideSet59B(int32_t code) { return SetOnce(kKeyGuideCircle, code); }
int32_t ActionKeyGuideSet60(int32_t code) { return SetOnce(kKeyGuideSquare, code); }
int32_t ActionKeyGuideSet61(int32_t code) { return SetOnce(kKeyGuideTriangle, code); }
int32_t ActionKeyGuideGet59() { return UiValueGet(kKeyGuideCircle); }
int32_t ActionKeyGuideGet60() { return UiValueGet(kKeyGuideSquare); }
int32_t ActionKeyGuideGet61() { return UiValueGet(kKeyGuideTriangle); }

bool ActionKeyGuideIsVisible()
{
    return UiFlagGet(kKeyGuideFlag) == 1 &&
           (ActionKeyGuideGet59() != 0 || ActionKeyGuideGet60() != 0 || ActionKeyGuideGet61() != 0);
}

// Square codes 1..7 give 9910..9916 and triangle code 1 gives 9920. A circle code outside its
// table passes through: 12 gives message 12.
int32_t ActionKeyGuideMessageId(int32_t value, int32_t code)
{
    // The ids are not consecutive (code 7 gives 9907), so they cannot be computed from the code.
    static constexpr int32_t kCircle[8] = {-1, 9900, 9901, 9902, 9903, 9904, 9905, 9907};
    if (value == kKeyGuideCircle)
        return code >= 1 && code <= 7 ? kCircle[code] : code;
    // The table's square and triangle rows hold codes 1-7 and 1 alone; other
    // codes would read a neighbouring row or past the table.
    if (value == kKeyGuideSquare)
        return code >= 1 && code <= 7 ? 9909 + code : -1;
    if (value == kKeyGuideTriangle)
        return code == 1 ? 9920 : -1;
    return -1;
}

// Leaves out empty when the guide is hidden. Tags stay unexpanded in the result, whereas
// ActionKeyGuideTextLength expands them before counting.
void ActionKeyGuideBuildText(CString& out)
{
    out.Assign("");
    if (!ActionKeyGuideIsVisible())
        return;
    bool any = false;
    for (const int32_t value : {kKeyGuideSquare, kKeyGuideTriangle, kKeyGuideCircle}) {
        const char* text = PartText(value);
        if (text == nullptr)
            continue;
        // The space goes only between parts, so a skipped first part leaves no leading space.
        if (any)
            out.Append(" ");
        out.Append(text);
        any = true;
    }
}

// Answers -1 when there is no part, and does not look at the visibility flag.
int32_t ActionKeyGuideTextLength()
{
    int32_t length = -1;
    for (const int32_t value : {kKeyGuideSquare, kKeyGuideTriangle, kKeyGuideCircle}) {
        const char* text = PartText(value);
        if (text == nullptr)
            continue;
        CString256 part;
        AppendExpanded(part, text);
        // Adds 1 for the joining space: parts of 4 and 6 give 4 + 1 + 6 = 11.
        length = length < 0 ? part.Length() : length + 1 + part.Length();
    }
    return length;
}

void ActionKeyGuideKeyName(CString& out)
{
    out.Assign("");
    if (!ActionKeyGuideIsVisible())
        return;
    if (const char* text = Message(kKeyGuideKeyNameMessage); text != nullptr)
        AppendExpanded(out, text);
}

// Answers 0 without a message, not -1, and measures the name even while the guide is hidden.
int32_t ActionKeyGuideKeyNameLength()
{
    const char* text = Message(kKeyGuideKeyNameMessage);
    if (text == nullptr)
        return 0;
    CString256 name;
    AppendExpanded(name, text);
    return name.Length();
}
