/*
 * Reads and writes a slot's record as "key=value" lines, and tells which of its two entries, the
 * current save or the previous one, a data file belongs to. Parsing is strict: one bad line
 * refuses the whole record, and the caller's struct is filled only at the end. A caller hashes the
 * data file, passes its size and digest to the matcher, then uses the match to pick the title and
 * date to list. The functions share no changing state.
 */
#include "platform/savedata/SaveDataInfo.h"

#include <cstring>
#include <string_view>

namespace plat {
namespace {

// In bytes: a longer date is refused when parsed and cut when written.
constexpr size_t kMaxDate = 32;

bool IsText(std::string_view value, size_t limit)
{
    return value.size() <= limit && value.find('\0') == std::string_view::npos;
}

// Accepts 1 to 10 decimal digits with a value below 2^31, so 2147483647 passes and 2147483648 does
// not. The length limit keeps the sum far inside 64 bits, so it cannot wrap before the range
// check. *out is written only on success.
bool ParseSize(std::string_view text, uint32_t* out)
{
    if (text.empty() || text.size() > 10)
        return false;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + uint64_t(c - '0');
    }
    if (value >= (1ull << 31))
        return false;
    *out = uint32_t(value);
    return true;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Needs exactly 40 hex digits, of either case. A bad digit halfway leaves the earlier bytes of out
// already written, so callers must discard out on false.
bool ParseDigest(std::string_view text, uint8_t (&out)[20])
{
    if (text.size() != 40)
        return false;
    for (size_t i = 0; i < 20; ++i) {
        int high = HexDigit(text[2 * i]);
        int low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        // The first digit is the high half: "a7" gives 10 << 4 | 7 = 167.
        out[i] = uint8_t(high << 4 | low);
    }
    return true;
}

void AppendDigest(std::string& out, const uint8_t (&digest)[20])
{
    static const char kHex[] = "0123456789abcdef";
    for (uint8_t byte : digest) {
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
    }
}

// Keeps the text up to its first newline, at most limit bytes, so a title holding a newline cannot
// add a line of its own to the record.
std::string CutLine(std::string_view text, size_t limit)
{
    size_t end = text.find('\n');
    if (end == std::string_view::npos)
        end = text.size();
    return std::string(text.substr(0, end < limit ? end : limit));
}

}  // namespace

bool ParseSaveSlotInfo(std::span<const uint8_t> text, SaveSlotInfo* out)
{
    if (out == nullptr || text.size() > SaveSlotInfo::kMaxText)
        return false;
    std::string_view rest(reinterpret_cast<const char*>(text.data()), text.size());
    SaveSlotInfo info;
    enum : unsigned {
        kTitle = 1,
        kDate = 2,
        kSize = 4,
        kSha1 = 8,
        kPrevSize = 16,
        kPrevSha1 = 32,
        kPrevTitle = 64,
        kPrevDate = 128,
    };
    // One bit for each key already read; it catches repeated keys here and missing ones after the
    // loop.
    unsigned seen = 0;
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        // The last line needs its newline too, so a record cut off in mid-line is refused.
        if (end == std::string_view::npos)
            return false;
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return false;
        // Only the first '=' separates, so "title=A=B" gives the title "A=B".
        std::string_view key = line.substr(0, equals);
        std::string_view value = line.substr(equals + 1);
        unsigned bit = 0;
        bool ok = false;
        if (key == "title" || key == "prevtitle") {
            bit = key == "title" ? kTitle : kPrevTitle;
            ok = IsText(value, SaveSlotInfo::kMaxTitle);
            (bit == kTitle ? info.title : info.previousTitle) = std::string(value);
        } else if (key == "date" || key == "prevdate") {
            bit = key == "date" ? kDate : kPrevDate;
            ok = IsText(value, kMaxDate);
            (bit == kDate ? info.date : info.previousDate) = std::string(value);
        } else if (key == "size") {
            bit = kSize;
            ok = ParseSize(value, &info.size);
        } else if (key == "sha1") {
            bit = kSha1;
            ok = ParseDigest(value, info.sha1);
        } else if (key == "prevsize") {
            bit = kPrevSize;
            ok = ParseSize(value, &info.previousSize);
        } else if (key == "prevsha1") {
            bit = kPrevSha1;
            ok = ParseDigest(value, info.previousSha1);
        }
        // An unknown key leaves ok false and is refused here, as is a key's second appearance.
        if (!ok || (seen & bit) != 0)
            return false;
        seen |= bit;
    }
    // The date may be absent; an empty text ends here with no bits set.
    if ((seen & (kTitle | kSize | kSha1)) != (kTitle | kSize | kSha1))
        return false;
    // The previous save is named whole or not at all.
    const unsigned previous = seen & (kPrevSize | kPrevSha1 | kPrevTitle);
    if (previous != 0 && previous != (kPrevSize | kPrevSha1 | kPrevTitle))
        return false;
    if ((seen & kPrevDate) != 0 && previous == 0)
        return false;
    info.hasPrevious = previous != 0;
    *out = std::move(info);
    return true;
}

std::string FormatSaveSlotInfo(const SaveSlotInfo& info)
{
    std::string out = "title=" + CutLine(info.title, SaveSlotInfo::kMaxTitle) + "\n";
    out += "date=" + CutLine(info.date, kMaxDate) + "\n";
    out += "size=" + std::to_string(info.size) + "\nsha1=";
    AppendDigest(out, info.sha1);
    out += "\n";
    // Without a previous save its four lines are left out, which the parser reads back as
    // hasPrevious false.
    if (info.hasPrevious) {
        out += "prevsize=" + std::to_string(info.previousSize) + "\nprevsha1=";
        AppendDigest(out, info.previousSha1);
        out += "\nprevtitle=" + CutLine(info.previousTitle, SaveSlotInfo::kMaxTitle) + "\n";
        out += "prevdate=" + CutLine(info.previousDate, kMaxDate) + "\n";
    }
    return out;
}

// The current entry is tested first, so data that fits both entries counts as current.
SaveSlotMatch MatchSaveSlotInfo(const SaveSlotInfo& info, uint32_t size, const uint8_t (&sha1)[20])
{
    if (size == info.size && std::memcmp(sha1, info.sha1, 20) == 0)
        return SaveSlotMatch::Current;
    if (info.hasPrevious && size == info.previousSize && std::memcmp(sha1, info.previousSha1, 20) == 0)
        return SaveSlotMatch::Previous;
    return SaveSlotMatch::None;
}

// Returns a reference into info, which must outlive it. A match of None gives the current title.
const std::string& ListedTitle(const SaveSlotInfo& info, SaveSlotMatch match)
{
    return match == SaveSlotMatch::Previous ? info.previousTitle : info.title;
}

const std::string& ListedDate(const SaveSlotInfo& info, SaveSlotMatch match)
{
    return match == SaveSlotMatch::Previous ? info.previousDate : info.date;
}

}  // namespace plat
