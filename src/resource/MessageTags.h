#pragma once

#include "foundation/text/String.h"

#include <cstdint>

// Message texts may hold tags, "{keyword}" or "{keyword@number}", that stand
// for values of the running game. Texts are Shift-JIS; keywords may hold
// double-byte characters whose second byte is "@" or "{", so every walk over
// a text keeps such pairs whole. Game thread only.

constexpr int32_t kMessageTagKindCount = 123;
constexpr int32_t kMessageTagKindNone = 123;

// True when the byte at text starts a Shift-JIS pair: a lead byte in
// 0x80..0x9F or 0xE0..0xFF followed by a byte that is not NUL.
bool IsSjisPairAt(const char* text);

// Appends text to out with every tag replaced by its expansion; a text without
// tags is copied byte for byte. context is an id some tags read (a cat or
// Character id, or 8100 plus a visited-village slot), -1 when there is none.
// False for a null text, and when the text ends inside a tag (what came
// before it stays appended).
bool ExpandMessageTags(CString& out, const char* text, int32_t context, int32_t unused1 = 0, int32_t unused2 = 0);

// Parses the tag starting at its "{" into keyword (63 bytes kept) and number
// (scanned as "%d" from at most 31 characters after the "@"; left as it was
// without digits). False when the text ends before the "}".
bool ParseMessageTag(const char* tag, CString& keyword, int32_t& number);

// The kind 0..122 of a keyword, kMessageTagKindNone when no kind has it.
int32_t FindMessageTagKind(const char* keyword);

// Parses one tag and appends what its kind stands for. False when the tag is
// not closed or its kind is unknown; true otherwise, also when nothing was
// appended.
bool ExpandMessageTag(CString& out, const char* tag, int32_t context, int32_t unused1 = 0, int32_t unused2 = 0);

// The expansions' shared pieces.
// value (0 for a negative one) in full-width digits.
bool AppendFullWidthNumber(CString& out, int32_t value);
// The item's name from "Item.fmg"; false, nothing appended, without row or text.
bool AppendItemName(CString& out, int32_t itemId);
// The name (when present), count in full-width digits and the counter word.
bool AppendItemNameAndCount(CString& out, int32_t itemId, int32_t count);
// Nothing (true) for -1; false without row or name.
bool AppendCharacterName(CString& out, int32_t characterId);
class CImportedCat;
const CImportedCat* FindImportedCatOfCharacter(int32_t characterId);
bool AppendImportedCatText(CString& out, int32_t characterId, int32_t field);
// The place's name as its reachability, flag and level choose; nothing for a
// place without names.
void AppendPlaceName(CString& out, int32_t place, int32_t level);
bool AppendInformantAddress(CString& out);

struct PlaceNameMessageRecord
{
    int32_t place;
    int32_t messages[3];
};
extern const PlaceNameMessageRecord PlaceNameMessages[15];

// Fixed texts the village screens show beside the tags' own.
extern const char kItemCounterWord[];  // after an item count
extern const char kVisitorSuffix[];    // after a visiting player's name
