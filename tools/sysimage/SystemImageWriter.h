#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes a system image (123,076 bytes: magic 49, the size word, zeros
// elsewhere) from a readable source. One statement a line, '#' starts a
// comment:
//   section <name>                 the section the fields below fall in:
//                                  profile, village, items, settings,
//                                  culture-shock, evening-party, dinner,
//                                  breakfast, dlc, gallery, album, members
//   <u8|s8|u16|s16|s32|f32> <offset> <value>...
//                                  fields at a byte offset of the section;
//                                  several values fill consecutive fields
// False with "<name>:<line>: ..." in error for an unknown statement or
// section, a field before any section or past its section's end, a value
// outside its type, or a byte that an earlier field already set.
bool BuildSystemImageFromSource(const std::string& source, const std::string& name, std::vector<uint8_t>* out,
                                std::string* error);
bool BuildSystemImageFromFile(const std::string& path, std::vector<uint8_t>* out, std::string* error);

// The image's non-zero bytes by section, as statements the writer reads
// back ("section <name>", then "u8 <offset> <byte>..." for each run). False
// with the reason in error for a buffer that is no system image.
bool DumpSystemImage(const std::vector<uint8_t>& image, std::string* text, std::string* error);
