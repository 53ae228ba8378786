#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writer of talk scripts: a 20-byte header (first-entry offset at 4, talk
// file at 12, entry count at 16, the words at 0 and 8 zero), then the
// entries in ascending id order, each a 16-byte head {kind 1, entry size,
// next id, entry id, emotion id}, an optional action {kind 2, 0, id}, an
// optional extra value {kind 3, 0, value} and an optional choice list
// {kind 4, count, count x {text id, next id, action id}}. Little-endian. The
// packed form (".ziptks") is the whole image as one zlib stream.
namespace tks {

constexpr uint32_t kHeaderSize = 20;
constexpr int32_t kMaxEntryId = 99999;
constexpr uint32_t kMaxChoices = 5;
// The inflated-data cache keeps no larger copy.
constexpr uint32_t kMaxImageSize = 51200;

struct Choice
{
    int32_t textId = 0;
    int32_t nextId = -1;
    int32_t actionId = -1;
};

struct Entry
{
    int32_t id = 0;
    int32_t nextId = -1;
    int32_t emotionId = -1;
    bool hasAction = false;
    int32_t actionId = -1;
    bool hasExtra = false;
    int32_t extraValue = -1;
    std::vector<Choice> choices;
};

struct Script
{
    int32_t talkFile = 0;
    std::vector<Entry> entries;
};

// The image; false with error set for entry ids out of 0..99999, unsorted or
// repeated, more than five choices in an entry, or an image above 51,200
// bytes.
bool Write(const Script& script, std::vector<uint8_t>* out, std::string* error);

// zlib (RFC 1950) at the best compression.
bool Compress(const std::vector<uint8_t>& image, std::vector<uint8_t>* out);

// A readable source, one statement a line ('#' starts a comment):
//   file <number>
//   entry <id> [next <id>] [emotion <id>]
//   action <id>            (of the entry above)
//   extra <value>          (of the entry above)
//   choice <text id> <next id> <action id>   (a row of the entry above)
// Numbers are decimal and may be negative. False with "<line>: <reason>".
bool ParseSource(const std::string& source, Script* out, std::string* error);

// Reads the source file and writes its image, packed when compress is set.
bool BuildFromSourceFile(const std::string& path, bool compress, std::vector<uint8_t>* out, std::string* error);

}  // namespace tks
