#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writer of state-machine images (".stm"): a 24-byte header (version at 8,
// state count at 16, state table offset at 20), 16-byte state records, each
// followed in the image by its 32-byte A records with their 16-byte C
// records and its 16-byte B records with their 16-byte D records, then
// `pad` zero bytes that targets may point into. Targets are offsets the
// records carry for their readers; the writer stores them as given. An
// empty record array is written with offset 0. Little-endian.
namespace stm {

struct Leaf
{
    uint32_t target8 = 0;
    uint32_t target12 = 0;
};

struct ARecord
{
    uint32_t target8 = 0;
    uint32_t target12 = 0;
    std::vector<Leaf> c;
};

struct BRecord
{
    uint32_t target4 = 0;
    std::vector<Leaf> d;
};

struct State
{
    uint32_t target4 = 0;
    std::vector<ARecord> a;
    std::vector<BRecord> b;
};

struct Image
{
    uint32_t version = 1;
    uint32_t pad = 0;
    std::vector<State> states;
};

// Empty with *error set when a count does not fit its field (more than
// 65,535 states, 255 A, B, C or D records) or a target lies past the image.
std::vector<uint8_t> Write(const Image& image, std::string* error);

// The readable source, one record a line ('#' starts a comment):
//   version N | pad N | state T4 | a T8 T12 | c T8 T12 | b T4 | d T8 T12
// "a" and "b" belong to the last state, "c" to the last "a", "d" to the last
// "b". False with *error naming the line on a malformed source.
bool Parse(const std::string& text, Image* out, std::string* error);

}  // namespace stm
