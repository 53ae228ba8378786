#pragma once

#include <cstdint>
#include <vector>

// Builds the two text-conversion tables ("jis2ucs.bin", 65,536 bytes, and
// "ucs2jis.bin", 131,072 bytes, little-endian 16-bit entries, 0 = unmapped)
// from the C library's CP932 converter. Single bytes and JIS X 0208 rows
// 1-94 (lead bytes 0x81-0x9F and 0xE0-0xEF) are mapped; where CP932 gives
// one code point several codes, the Unicode-to-JIS direction keeps the
// code CP932 itself encodes to when that is one of them, else the first.
// False (tables left empty) when the C library has no CP932 converter.
bool BuildTextTables(std::vector<uint8_t>& jis2ucs, std::vector<uint8_t>& ucs2jis);

// The Shift-JIS bytes of a single-byte or plane-1 JIS code (1 or 2 bytes
// in out); 0 for a code outside those.
uint32_t JisCodeToSjisBytes(uint16_t jisCode, uint8_t out[2]);

// Writes both tables into directory as "jis2ucs.bin" and "ucs2jis.bin".
bool WriteTextTables(const char* directory, const std::vector<uint8_t>& jis2ucs, const std::vector<uint8_t>& ucs2jis);
