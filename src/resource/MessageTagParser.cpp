/*
 * Rebuilds a message text with expansions in place of its tags. ExpandMessageTags copies the plain
 * runs through AppendBytes and hands each tag to ExpandMessageTag, which appends to the same out.
 * ParseMessageTag splits one tag into keyword and number text and leaves the digits to
 * ScanDecimal. The plain runs and the keywords are walked with IsSjisPairAt, so a pair's second
 * byte is not taken for a tag character.
 */
#include "resource/MessageTags.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

bool IsSjisPairAt(const char* text)
{
    // A lead byte right before the terminator counts as a single byte, so a two-byte step never
    // jumps over the NUL.
    const auto lead = static_cast<uint8_t>(text[0]);
    return ((lead >= 0x80 && lead <= 0x9F) || lead >= 0xE0) && text[1] != 0;
}

namespace {

// The "%d" scan of a number text: leading blanks, a sign, then digits. False
// (value untouched) without digits; a value past the int32 range saturates.
bool ScanDecimal(const char* text, int32_t& value)
{
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    const char* digits = (*text == '+' || *text == '-') ? text + 1 : text;
    // strtoll also returns 0 when it finds no digits, so this check keeps a missing number apart
    // from a real 0.
    if (!std::isdigit(static_cast<unsigned char>(*digits)))
        return false;
    const long long scanned = std::strtoll(text, nullptr, 10);
    value = static_cast<int32_t>(scanned < INT_MIN ? INT_MIN : scanned > INT_MAX ? INT_MAX : scanned);
    return true;
}

// Appends n bytes, cut to what fits before the terminator.
void AppendBytes(CString& out, const char* bytes, int32_t n)
{
    char* buffer = out.Buffer();
    if (buffer == nullptr || n <= 0)
        return;
    const int32_t length = out.Length();
    // One byte stays reserved for the terminator: capacity 64 with length 60 leaves room for 3.
    const int32_t room = out.Capacity() - 1 - length;
    const int32_t count = n < room ? n : room;
    if (count <= 0)
        return;
    std::memcpy(buffer + length, bytes, static_cast<size_t>(count));
    buffer[length + count] = 0;
}

}  // namespace

bool ParseMessageTag(const char* tag, CString& keyword, int32_t& number)
{
    if (tag == nullptr)
        return false;
    CString32 numberText;
    bool numberMode = false;
    for (const char* p = tag;;) {
        const char c = *p;
        if (c == 0)
            return false;
        if (c == '}') {
            if (!numberText.IsEmpty())
                ScanDecimal(numberText.Data(), number);
            return true;
        }
        if (c == '{') {
            ++p;
        } else if (numberMode) {
            numberText.AppendChar(c);
            ++p;
        } else if (IsSjisPairAt(p)) {
            keyword.AppendChar(p[0]);
            keyword.AppendChar(p[1]);
            p += 2;
        } else {
            // The first "@" switches to number text and is itself dropped: "{abc@12}" gives
            // keyword abc and number 12.
            if (c == '@')
                numberMode = true;
            else
                keyword.AppendChar(c);
            ++p;
        }
    }
}

bool ExpandMessageTags(CString& out, const char* text, int32_t context, int32_t unused1, int32_t unused2)
{
    if (text == nullptr)
        return false;
    const int32_t n = static_cast<int32_t>(std::strlen(text));
    int32_t i = 0;
    while (i < n) {
        // Copy the run up to the next tag in one piece.
        const int32_t runStart = i;
        while (i < n && text[i] != '{')
            i += IsSjisPairAt(text + i) ? 2 : 1;
        AppendBytes(out, text + runStart, i - runStart);
        if (i >= n)
            break;
        ExpandMessageTag(out, text + i, context, unused1, unused2);
        // The tag's end is searched here whatever ExpandMessageTag returned, so the text after an
        // unknown tag is still copied.
        ++i;
        while (i < n && text[i] != '}')
            ++i;
        if (i >= n)
            return false;
        ++i;
    }
    return true;
}
