#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writer of message files: a 28-byte header (group count at 12, the other
// bytes zero), 12-byte groups {first index, first id, last id} from byte 28,
// one int32 text offset per message after them, then the texts,
// NUL-terminated Shift-JIS. Little-endian. The compressed form (".zipfmg")
// is the whole image as one zlib stream.
namespace fmg {

constexpr uint32_t kHeaderSize = 28;
constexpr uint32_t kGroupCountOffset = 12;
constexpr uint32_t kGroupSize = 12;

// One message; text holds Shift-JIS bytes (no terminator).
struct Message
{
    int32_t id = 0;
    std::string text;
};

// Ids firstId, firstId + 1, ... for texts in order. Groups are written in the
// order given, each with its messages after those of the groups before, so
// ranges may overlap or come unsorted.
struct Group
{
    int32_t firstId = 0;
    std::vector<std::string> texts;
};

// The image of groups as given. A group without texts is refused (its last
// id would fall below its first): false with error set.
bool WriteGroups(const std::vector<Group>& groups, std::vector<uint8_t>* out, std::string* error);

// Messages sorted by id (signed) into runs of consecutive ids, one group per
// run. False for a repeated id.
bool WriteMessages(std::vector<Message> messages, std::vector<uint8_t>* out, std::string* error);

// zlib (RFC 1950) at the best compression.
bool Compress(const std::vector<uint8_t>& image, std::vector<uint8_t>* out);

// UTF-8 to Shift-JIS (the C library's CP932). False, with the byte offset
// of the failure in error, for a character Shift-JIS cannot hold or broken
// UTF-8.
bool Utf8ToSjis(const std::string& utf8, std::string* sjis, std::string* error);

// A readable source: one message a line, "<id><TAB><text>", the id decimal
// (may be negative) or 0x-hex, the text UTF-8 with the escapes \n, \t and
// \\; empty lines and lines starting with '#' are skipped. Texts are
// converted to Shift-JIS. False with "<line>: <reason>" in error.
bool ParseSource(const std::string& source, std::vector<Message>* out, std::string* error);

// Reads the source file and writes its image, compressed when compress is
// set.
bool BuildFromSourceFile(const std::string& path, bool compress, std::vector<uint8_t>* out, std::string* error);

}  // namespace fmg
