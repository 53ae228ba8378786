#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writer of map files (".msb") from a readable source, one record a line
// (a line starting with '#' is a comment):
//
//   section MODEL_PARAM_ST | EVENT_PARAM_ST | POINT_PARAM_ST | PARTS_PARAM_ST |
//           ROUTE_PARAM_ST | MAPSTUDIO_TREE_ST | LAYER_PARAM_ST | <other name>
//   model <name> type=N [second=<text>]
//   event <name> type=N [layerA=N] [layerB=N] [data=<items>]
//   point <name> type=N [shape=N] [pos=x,y,z] [rot=x,y,z] [layerA=N] [layerB=N]
//         [shapedata=a,b,c] [data=<items>] [index=N]
//   part <name> type=N model=<model name|#slot> [pos=x,y,z] [rot=x,y,z] [scale=x,y,z]
//        [layerA=N] [layerB=N] [drawmask=N] [second=N] [id=N] [motion=N] [light=N]
//        [kind=N] [common=0] [data=<items>]
//   route <name> from=<point name|#slot> to=<point name|#slot> [layerA=N] [layerB=N]
//   tree
//   layer <name> type=N
//
// Sections stand in the order given. Within a section the entries are
// grouped by type (in the order given within a type), as the reader needs;
// a point's index among its type is its place in its group unless given.
// Rotations are in degrees. Data items are comma-separated s32:N, s16:N, f32:X or
// u8:N. Layers default to -1, a part's scale to 1, its common id to 0 and
// motion to -1; common=0 leaves a part without common data.
namespace msbtool {

struct Options
{
    // False keeps the source order within sections: for malformed fixtures.
    bool groupByType = true;
};

bool WriteFromText(const std::string& source, std::vector<uint8_t>* image, std::string* error,
                   const Options& options = {});
bool WriteFromFile(const std::string& path, std::vector<uint8_t>* image, std::string* error,
                   const Options& options = {});

// For damaging fixtures: the file offset of the header of the section with
// that name, or -1; the file offset of entry `slot` of it, or -1.
int64_t FindSection(const std::vector<uint8_t>& image, const char* name);
int64_t FindEntry(const std::vector<uint8_t>& image, const char* section, int32_t slot);
// Overwrites the little-endian word at offset; false past the end.
bool PokeWord(std::vector<uint8_t>* image, uint64_t offset, uint32_t value);

}  // namespace msbtool
