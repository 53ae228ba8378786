#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace plat {

// The slot record this layer keeps beside a save's data file: a few lines of
// "key=value" text. While a replace is under way it also names the previous
// data file with the title and date it was listed under, so a slot read at
// any moment of the replace finds its data file listed under its own title:
// the new one, or the old one it still holds.
//
//   title=<UTF-8, at most 128 bytes>
//   date=<YYYY-MM-DD HH:MM>
//   size=<bytes of the data file>
//   sha1=<40 hex digits of the data file>
//   prevsize=<bytes>            (optional, with prevsha1 and prevtitle)
//   prevsha1=<40 hex digits>
//   prevtitle=<UTF-8, at most 128 bytes>
//   prevdate=<YYYY-MM-DD HH:MM> (optional, only with the three above)
struct SaveSlotInfo
{
    static constexpr size_t kMaxTitle = 128;
    static constexpr size_t kMaxText = 1024;

    std::string title;
    std::string date;
    uint32_t size = 0;
    uint8_t sha1[20] = {};
    bool hasPrevious = false;
    uint32_t previousSize = 0;
    uint8_t previousSha1[20] = {};
    std::string previousTitle;
    std::string previousDate;
};

// Which of a record's two data files a slot's data file is.
enum class SaveSlotMatch : uint8_t { None, Current, Previous };

// True and out filled for a well-formed record: every line "key=value"
// ending in a line feed, known keys each at most once, title, size and sha1
// present, prevsize, prevsha1 and prevtitle together (prevdate only with
// them), sizes decimal below 2^31, the whole text at most kMaxText bytes.
// False for anything else.
bool ParseSaveSlotInfo(std::span<const uint8_t> text, SaveSlotInfo* out);

// The record's text as ParseSaveSlotInfo reads it (a title longer than
// kMaxTitle or holding a line feed is cut there).
std::string FormatSaveSlotInfo(const SaveSlotInfo& info);

// Whether a data file of size bytes with this digest is the one the record
// lists (Current), during a replace the previous one (Previous), or neither.
SaveSlotMatch MatchSaveSlotInfo(const SaveSlotInfo& info, uint32_t size, const uint8_t (&sha1)[20]);

// The title and date a data file of that match is listed under (the
// previous save's for Previous, the record's own otherwise).
const std::string& ListedTitle(const SaveSlotInfo& info, SaveSlotMatch match);
const std::string& ListedDate(const SaveSlotInfo& info, SaveSlotMatch match);

}  // namespace plat
