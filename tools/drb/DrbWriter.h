#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writer of menu layout files from a readable source, one record a line,
// children indented under their parent:
//
//   texture <name> <file>
//   dialog <name> rect=l,t,r,b schedules=<s0>,<s1>,<s2>,<s3>,<s4>
//     shape <Type> <field>=<value>...      the dialog's own shape
//     control <Type> <field>=<value>...    its control (list parameters)
//     item <name>
//       shape <Type> ...
//       control <Type> ...
//   animation <name> length=N scale-anchor=N position-anchor=N rotation-anchor=N [pivot=x,y]
//     track position|scale|colour|rotation|orbit|<number>
//       key frame=N mode=N curve=hold|linear|bezier|<number> [bezier=x1,y1,x2,y2] <value fields>
//   schedule <name> length=N
//     target <item name>
//       key start=N length=N kind=animation|schedule|<number> play=repeat|stretch|loop|<number>
//           target=<name or number> [reversed=1]
//
// A schedule reference is a schedule's name, "~name" for reversed, a number,
// or "-" for none (0x7FFF). Colours are #AARRGGBB. Text alignments are named
// top-left, top-right, top-centre, bottom-left, bottom-right, bottom-centre,
// middle-left, middle-right, centre (1 right, 2 centre, 4 bottom, 8 middle),
// or given as numbers. Values with spaces are written in double quotes.
// Shape and control fields by type are listed in DrbWriter.cpp.
namespace drbtool {

// The image of a source; false with a message naming the line.
bool WriteFromText(const std::string& source, std::vector<uint8_t>* image, std::string* error);
bool WriteFromFile(const std::string& path, std::vector<uint8_t>* image, std::string* error);

// The source of an image, which WriteFromText turns back into the same bytes
// for every image it wrote. False when the image does not pass the reader's
// checks.
bool Dump(const std::vector<uint8_t>& image, std::string* source, std::string* error);

// Offset of the data of the first chunk with that tag ("DLG", "STR"...), or
// -1. For damaging fixtures.
int64_t FindChunk(const std::vector<uint8_t>& image, const char* tag);
// Overwrites the little-endian word at offset; false past the end.
bool PokeWord(std::vector<uint8_t>* image, uint64_t offset, uint32_t value);

}  // namespace drbtool
