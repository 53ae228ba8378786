#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Writer of effect parameter files ("sfx%04d.bin"): int32 N, N int32 record
// offsets, the records (each its kind's size, the common header first: type,
// own index, parent, first child, next sibling, version at 10, life or the
// root's pre-roll at 16, delay at 18, attach at 20, end with parent at 21,
// then the kind's fields and 16-byte tracks), then every track's key times
// (int16), modes (u8) and values (float or u8), each array 4-aligned.
// Little-endian.
//
// The readable source, one item a line ('#' starts a comment):
//   record KIND [index=N] [parent=N] [child=N] [next=N] [life=N | preroll=N]
//          [delay=N] [attach=0|1] [endparent=0|1] [version=N] [type=N]
//   FIELD VALUE                         a field of the last record
//   track NAME TIME MODE VALUE ...      a track of the last record, its keys
//                                       as triples (a track not given has
//                                       one key of its default value)
//   damage count N                      writes N as the record count
//   damage offset RECORD DELTA          record's offset = file size + DELTA
//   damage cycle RECORD                 record's next sibling = its own index
//   damage keys RECORD TRACK N          the track's key count = N
//   damage values RECORD TRACK          the track's values offset = file size
// Kinds: root sprite modelparticle mover iconsprite screenflare locator
// animpath cameraanchor coneemitter sphereemitter circleemitter
// particlesphere particlecone particledisc oscillator orbit spin. The own
// index defaults to the record's place, the links to -1, life to -1
// (pre-roll 0), attach to 1; the version to the kind's. Field and track
// names per kind: KindFields / KindTracks.
namespace sfx {

struct Key
{
    int32_t time = 0;
    int32_t mode = 0;
    float value = 0;
};

struct Record
{
    std::string kind;
    int32_t type = 0;
    int32_t version = 0;
    int32_t index = 0;
    int32_t parent = -1;
    int32_t child = -1;
    int32_t next = -1;
    int32_t life = -1;
    int32_t delay = 0;
    int32_t attach = 1;
    int32_t endParent = 0;
    std::map<std::string, double> fields;
    std::map<std::string, std::vector<Key>> tracks;
};

struct Damage
{
    std::string what;  // count, offset, cycle, keys, values
    int32_t record = 0;
    std::string track;
    int64_t value = 0;
};

struct Effect
{
    std::vector<Record> records;
    std::vector<Damage> damages;
};

// False with *error naming the line.
bool Parse(const std::string& text, Effect* out, std::string* error);
// Empty with *error set for an unknown kind, field or track, or a value
// that does not fit its field.
std::vector<uint8_t> Write(const Effect& effect, std::string* error);
// Parse and Write; empty with *error on either's failure.
std::vector<uint8_t> WriteSource(const std::string& text, std::string* error);
// The source of a file (re-parses to the same file when it is well formed);
// false for a file too short for its record table.
bool Dump(const uint8_t* data, size_t size, std::string* out, std::string* error);

// An effect of one sprite that lives until it is stopped and draws nothing
// (draw mode 3): what tests of effect users spawn.
std::vector<uint8_t> WriteLastingEffect();

// The names of a kind's fields and tracks (empty for an unknown kind).
std::vector<std::string> KindFields(const std::string& kind);
std::vector<std::string> KindTracks(const std::string& kind);
std::vector<std::string> KindNames();

}  // namespace sfx
