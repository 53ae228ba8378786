/*
 * Turns a text source of id and message lines into a binary message image. BuildFromSourceFile
 * drives the path: ParseSource reads lines into messages, WriteMessages sorts and groups them,
 * WriteGroups lays out the bytes, and Compress optionally packs the result. Failures come back as
 * false, and each caller adds its own context to the reason, first the line number and then the
 * path. No state is shared between calls.
 */
#include "fmg/FmgWriter.h"

#include "foundation/util/LittleEndian.h"

#include <zlib.h>

#include <iconv.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>

namespace fmg {

namespace {

// Does no bounds check, so the image must already have its full size.
void Put32(std::vector<uint8_t>& image, size_t offset, uint32_t value) { StoreLe32(image.data() + offset, value); }

// Decimal or 0x-hex digits after an optional '-', and nothing else: no '+',
// no space, no "0x" without digits.
bool ParseId(const std::string& text, int32_t* out)
{
    // The sign is taken off first, so "-0x10" gives -16. A second '-' fails because from_chars
    // takes no sign for an unsigned type.
    std::string_view digits(text);
    const bool negative = !digits.empty() && digits[0] == '-';
    if (negative)
        digits.remove_prefix(1);
    int base = 10;
    // A bare "0x" stays decimal; parsing then stops at the 'x' and the id is refused.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    uint64_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, status] = std::from_chars(digits.data(), end, value, base);
    if (digits.empty() || status != std::errc() || stop != end)
        return false;
    // The negative side reaches one further: -2147483648 passes, 2147483648 does not. Hex is held
    // to the same range, so 0xFFFFFFFF is refused rather than read as -1.
    if (value > (negative ? uint64_t{1} << 31 : uint64_t{INT32_MAX}))
        return false;
    *out = static_cast<int32_t>(negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value));
    return true;
}

bool Unescape(const std::string& text, std::string* out, std::string* reason)
{
    out->clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out->push_back(text[i]);
            continue;
        }
        // Without this check the read of the next character would run past the text.
        if (i + 1 == text.size()) {
            *reason = "escape at the end of the line";
            return false;
        }
        char next = text[++i];
        if (next == 'n')
            out->push_back('\n');
        else if (next == 't')
            out->push_back('\t');
        else if (next == '\\')
            out->push_back('\\');
        else {
            *reason = std::string("unknown escape \\") + next;
            return false;
        }
    }
    return true;
}

}  // namespace

bool WriteGroups(const std::vector<Group>& groups, std::vector<uint8_t>* out, std::string* error)
{
    size_t messageCount = 0;
    for (const Group& group : groups) {
        if (group.texts.empty()) {
            *error = "group without messages";
            return false;
        }
        // Summed in 64 bits so that the test itself cannot overflow. A first id of 2147483647
        // passes with one text and fails with two.
        if (static_cast<int64_t>(group.firstId) + static_cast<int64_t>(group.texts.size()) - 1 >
            std::numeric_limits<int32_t>::max()) {
            *error = "group ids past the largest id";
            return false;
        }
        messageCount += group.texts.size();
    }
    // Two groups with three messages put the offset table at 28 + 24 = 52 and the first text at 52
    // + 12 = 64.
    const size_t tableOffset = kHeaderSize + kGroupSize * groups.size();
    size_t size = tableOffset + 4 * messageCount;
    for (const Group& group : groups)
        for (const std::string& text : group.texts)
            size += text.size() + 1;
    // Offsets are stored as int32, so the whole image has to stay within that range.
    if (size > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        *error = "message file too large";
        return false;
    }

    // The zero fill supplies the unused header bytes and the NUL after each text, neither of which
    // is written later.
    std::vector<uint8_t> image(size, 0);
    Put32(image, kGroupCountOffset, static_cast<uint32_t>(groups.size()));
    // Index runs on across groups, so a group's first field is the table position of its first
    // message.
    size_t index = 0;
    size_t textOffset = tableOffset + 4 * messageCount;
    for (size_t g = 0; g < groups.size(); ++g) {
        const Group& group = groups[g];
        const size_t at = kHeaderSize + kGroupSize * g;
        Put32(image, at, static_cast<uint32_t>(index));
        Put32(image, at + 4, static_cast<uint32_t>(group.firstId));
        const int64_t lastId = int64_t{group.firstId} + static_cast<int64_t>(group.texts.size()) - 1;
        Put32(image, at + 8, static_cast<uint32_t>(static_cast<int32_t>(lastId)));
        for (const std::string& text : group.texts) {
            // Text offsets count from the start of the image, not from the start of the texts.
            Put32(image, tableOffset + 4 * index, static_cast<uint32_t>(textOffset));
            std::copy(text.begin(), text.end(), image.begin() + static_cast<std::ptrdiff_t>(textOffset));
            textOffset += text.size() + 1;
            ++index;
        }
    }
    *out = std::move(image);
    return true;
}

bool WriteMessages(std::vector<Message> messages, std::vector<uint8_t>* out, std::string* error)
{
    // Sorting puts equal ids side by side, which lets the loop find repeats by looking at one
    // neighbour.
    std::stable_sort(messages.begin(), messages.end(), [](const Message& a, const Message& b) { return a.id < b.id; });
    std::vector<Group> groups;
    for (size_t i = 0; i < messages.size(); ++i) {
        if (i > 0 && messages[i].id == messages[i - 1].id) {
            *error = "message id " + std::to_string(messages[i].id) + " given twice";
            return false;
        }
        // Ids 5, 6, 9 give two groups, 5 to 6 and 9. The empty test also guards messages[i - 1] on
        // the first pass, and the 64-bit sum keeps the largest id plus one from overflowing.
        if (groups.empty() || static_cast<int64_t>(messages[i].id) != static_cast<int64_t>(messages[i - 1].id) + 1)
            groups.push_back(Group{messages[i].id, {}});
        groups.back().texts.push_back(messages[i].text);
    }
    return WriteGroups(groups, out, error);
}

bool Compress(const std::vector<uint8_t>& image, std::vector<uint8_t>* out)
{
    // Holds the worst-case size going in; compress2 replaces it with the real length, to which the
    // buffer is then cut.
    uLongf capacity = compressBound(static_cast<uLong>(image.size()));
    std::vector<uint8_t> packed(capacity);
    if (compress2(packed.data(), &capacity, image.data(), static_cast<uLong>(image.size()), Z_BEST_COMPRESSION) != Z_OK)
        return false;
    packed.resize(capacity);
    *out = std::move(packed);
    return true;
}

bool Utf8ToSjis(const std::string& utf8, std::string* sjis, std::string* error)
{
    iconv_t handle = iconv_open("CP932", "UTF-8");
    if (handle == reinterpret_cast<iconv_t>(-1)) {
        *error = "the C library has no CP932 converter";
        return false;
    }
    // A CP932 character takes at most two bytes and comes from at least one UTF-8 byte, so the
    // output cannot run out of room.
    std::string result(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* outCursor = result.data();
    size_t outLeft = result.size();
    size_t status = iconv(handle, &in, &inLeft, &outCursor, &outLeft);
    iconv_close(handle);
    // On failure iconv leaves the input at the offending sequence, so the bytes consumed give its
    // position. From ParseSource that position counts within the unescaped text, not the source
    // line.
    if (status == static_cast<size_t>(-1) || inLeft != 0) {
        *error = "no Shift-JIS for the text at byte " + std::to_string(utf8.size() - inLeft);
        return false;
    }
    result.resize(result.size() - outLeft);
    *sjis = std::move(result);
    return true;
}

bool ParseSource(const std::string& source, std::vector<Message>* out, std::string* error)
{
    std::istringstream lines(source);
    std::string line;
    int32_t number = 0;
    out->clear();
    while (std::getline(lines, line)) {
        // Counted before any skip, so reported numbers match the file, blank and '#' lines
        // included.
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        // Only the first tab separates; later ones belong to the text.
        const size_t tab = line.find('\t');
        std::string reason;
        Message message;
        std::string text;
        // An empty reason means success, so every failing step must set it. Unescaping comes
        // before conversion because the second byte of a Shift-JIS character can be 0x5C, the
        // backslash.
        if (tab == std::string::npos)
            reason = "expected <id><TAB><text>";
        else if (!ParseId(line.substr(0, tab), &message.id))
            reason = "bad id '" + line.substr(0, tab) + "'";
        else if (Unescape(line.substr(tab + 1), &text, &reason))
            Utf8ToSjis(text, &message.text, &reason);
        if (!reason.empty()) {
            *error = std::to_string(number) + ": " + reason;
            return false;
        }
        // Texts are NUL-terminated in the image, so an inner NUL would end the message early.
        if (message.text.find('\0') != std::string::npos) {
            *error = std::to_string(number) + ": text holds a NUL";
            return false;
        }
        out->push_back(std::move(message));
    }
    return true;
}

bool BuildFromSourceFile(const std::string& path, bool compress, std::vector<uint8_t>* out, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path + ": cannot read";
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    std::vector<Message> messages;
    std::string reason;
    // The reason already starts with the line number, giving "path:12: reason".
    if (!ParseSource(content.str(), &messages, &reason)) {
        *error = path + ":" + reason;
        return false;
    }
    std::vector<uint8_t> image;
    if (!WriteMessages(std::move(messages), &image, &reason)) {
        *error = path + ": " + reason;
        return false;
    }
    if (compress) {
        if (!Compress(image, out)) {
            *error = path + ": compression failed";
            return false;
        }
        return true;
    }
    *out = std::move(image);
    return true;
}

}  // namespace fmg
