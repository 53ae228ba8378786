#pragma once

#include <cstdint>

// Conversion between Shift-JIS, UTF-8 and UTF-16 through two tables of
// little-endian 16-bit entries (0 = unmapped):
//   jis2ucs: 32,768 entries indexed by JIS code (single bytes and plane 1),
//            giving a code point of the Basic Multilingual Plane;
//   ucs2jis: 65,536 entries indexed by code point, giving a JIS code.
// A JIS code is the byte itself for single-byte characters, and
// (row + 0x20) << 8 | (cell + 0x20) for two-byte ones, with bit 15 set for
// plane 2 of JIS X 0213. The state is module-wide and unlocked: game thread
// only.

constexpr uint32_t kJis2UcsTableBytes = 65536;
constexpr uint32_t kUcs2JisTableBytes = 131072;

// Installs the tables the conversions use; null leaves that direction with
// no table. The tables must stay valid until replaced and must hold
// kJis2UcsTableBytes and kUcs2JisTableBytes bytes (CTextConverter checks).
void InstallCodecTables(const uint8_t* jis2ucs, const uint8_t* ucs2jis);
bool HasJis2UcsTable();
bool HasUcs2JisTable();

// The JIS code written for a character that cannot be converted to
// Shift-JIS (and returned for undecodable Shift-JIS); 0 until set. Returns
// the previous one.
uint16_t SetSjisReplacementChar(uint16_t jisCode);
uint16_t GetSjisReplacementChar();

// Decodes one character and advances the cursor. 0 at the terminator (the
// cursor stays on it). An invalid two-byte character gives the
// replacement; a terminator in the trail position is not consumed.
uint16_t DecodeSjisChar(const uint8_t*& cursor);

// Writes a JIS code as one or two Shift-JIS bytes into out (room for 2) and
// returns the count. An invalid code is replaced by the replacement; when
// that is invalid too nothing is written (0).
uint32_t EncodeSjisChar(uint8_t* out, uint32_t jisCode);

// Decodes one character (a surrogate pair as one). 0 at the terminator and
// for a broken pair or a lone low surrogate.
uint32_t DecodeUtf16Char(const char16_t*& cursor);

// Write a code point into out (room for 2 units / 4 bytes) and return the
// count of units / bytes. A code point above 0x10FFFF or a surrogate is
// written as one 0.
uint32_t EncodeUtf16Char(char16_t* out, uint32_t codePoint);
uint32_t EncodeUtf8Char(uint8_t* out, uint32_t codePoint);

// The conversions take the destination's size in bytes and always terminate
// it when the size allows; a character that does not fit whole ends the
// output. They return the number of characters converted. Without the
// table for their direction they write an empty text and return 0.
//
// Shift-JIS to Unicode ends at the first character the table does not map
// (UTF-8: the output stops; UTF-16: a zero unit is written for it and the
// rest follows it unseen).
int32_t SjisToUtf8(char* destination, uint32_t size, const char* source);
int32_t SjisToUtf16(char16_t* destination, uint32_t size, const char* source);
// Unmapped characters (and code points above 0xFFFF) become the replacement.
int32_t Utf16ToSjis(char* destination, uint32_t size, const char16_t* source);
