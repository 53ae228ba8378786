#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace plat {

// The slot record this layer keeps beside a save's data file: a few lines of
// "key=value" text. While a replace is under way it also names the previous
// data file, so a slot read at any moment of the replace finds its data file
// listed: the new one, or the old one it still holds.
//
//   title=<UTF-8, at most 128 bytes>
//   date=<YYYY-MM-DD HH:MM>
//   size=<bytes of the data file>
//   sha1=<40 hex digits of the data file>
//   prevsize=<bytes>            (optional, with prevsha1)
//   prevsha1=<40 hex digits>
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
};

// True and out filled for a well-formed record: every line "key=value"
// ending in a line feed, known keys each at most once, title, size and sha1
// present, prevsize and prevsha1 together, sizes decimal below 2^31, the
// whole text at most kMaxText bytes. False for anything else.
bool ParseSaveSlotInfo(std::span<const uint8_t> text, SaveSlotInfo* out);

// The record's text as ParseSaveSlotInfo reads it (a title longer than
// kMaxTitle or holding a line feed is cut there).
std::string FormatSaveSlotInfo(const SaveSlotInfo& info);

// True when a data file of size bytes with this digest is the one the record
// lists (or, during a replace, the previous one).
bool SaveSlotInfoAccepts(const SaveSlotInfo& info, uint32_t size, const uint8_t (&sha1)[20]);

}  // namespace plat
