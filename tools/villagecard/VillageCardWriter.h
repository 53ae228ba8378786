#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes a village card (912 bytes) or its older form (440 bytes) from a
// readable source. One statement a line, '#' starts a comment:
//   old                          the older form (before any field)
//   id <32 hex digits>           the owner's console id
//   tick <u64>                   the creation tick
//   player <text> / village <text>   the names (at most 16 bytes)
//   <field> <value>...           a named field; several values fill its
//                                consecutive entries (see the field table)
//   race <a> <b> <c> <d> <count> a pig-race counter
//   companion <i> <key> <name> <model> <variant>
//   companion_name <slot 2..4> <text>   (card only, at most 26 bytes)
//   <u8|s8|u16|s16|u32|s32> <offset> <value>...  raw fields (damaged cards)
//   bytes <offset> <byte>...     raw bytes
// A card starts as a cleared one whose companion keys are 50, 55, 60, 65, 70
// (as every player's card holds them); an older form starts all zero.
// False with "<name>:<line>: ..." in error for an unknown statement, a bad
// number, a value out of its field's range or a field past the form's end.
bool BuildVillageCardFromSource(const std::string& source, const std::string& name, std::vector<uint8_t>* out,
                                std::string* error);
bool BuildVillageCardFromFile(const std::string& path, std::vector<uint8_t>* out, std::string* error);
