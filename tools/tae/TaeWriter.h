#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writer of animation event files (".tae"): a header (a header block at 16,
// the section count at 20, the sections at 24, the extra table at 28, the
// version at 32), 32-byte sections each with its 16-byte animation records
// sorted by id and an id index of groups, one group per run of consecutive
// ids; per animation its event data: 16-byte events (offsets of the start and
// end seconds and of a parameter block {type, offset of the bytes}), 32-byte
// event groups listing event offsets, and a motion reference {kind, record}
// whose record holds the source motion id at 4 and the enable byte at 8.
// Little-endian; every offset from the start of the file.
namespace tae {

struct Event
{
    float start = 0;  // seconds of motion time
    float end = 0;
    bool hasParams = true;
    int32_t type = 0;
    std::vector<uint8_t> params;
};

struct Animation
{
    uint32_t id = 0;
    bool hasEventData = true;  // false: the record's event-data offset is 0
    std::vector<Event> events;
    // Each group lists indices into events.
    std::vector<std::vector<uint32_t>> eventGroups;
    bool hasReference = false;
    int32_t referenceKind = 0;
    int32_t sourceId = -1;
    uint8_t enable = 1;
};

struct Section
{
    std::vector<Animation> animations;  // sorted by id when written
};

struct File
{
    uint32_t version = 3;
    std::vector<Section> sections;
};

// False with error set for a repeated id within a section or an event group
// naming an event the animation lacks.
bool Write(const File& file, std::vector<uint8_t>* out, std::string* error);

// A readable source, one statement a line ('#' starts a comment):
//   version <n>                     (default 3)
//   section                         starts a section (one is made for an anim before any)
//   anim <id> [source <id>] [kind <k>] [enable 0|1] [noevents]
//   event <start> <end> [type <t>] [bytes <hex byte>...] [noparams]
//   group <event index>...
// event and group belong to the last anim. False with "<line>: <reason>".
bool ParseSource(const std::string& source, File* out, std::string* error);

bool BuildFromSourceFile(const std::string& path, std::vector<uint8_t>* out, std::string* error);

}  // namespace tae
