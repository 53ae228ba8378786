/*
 * Parses a line-based source into sections of animations and serialises them into one
 * little-endian buffer linked by offsets. The buffer only grows: a block is appended as zeros, its
 * offset is remembered, and fields are patched in once the blocks they refer to exist. Fields left
 * unpatched therefore read 0, which also marks several absent parts. Parsing checks the form of
 * each line, while repeated ids and event indices are checked during writing. Positions are held
 * as offsets and not pointers, because growth may move the buffer.
 */
#include "tae/TaeWriter.h"

#include <algorithm>
#include <bit>
#include <fstream>
#include <set>
#include <sstream>

namespace tae {
namespace {

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// Pads to a multiple of 4, appends zeroed bytes and returns where they start. After 3 parameter
// bytes at 100 the size is 103, so the next block starts at 104. A size of 0 adds only the padding
// and returns the aligned end.
size_t Grow(std::vector<uint8_t>& b, size_t bytes)
{
    while (b.size() % 4 != 0)
        b.push_back(0);
    const size_t at = b.size();
    b.resize(at + bytes, 0);
    return at;
}

uint32_t U32(size_t v) { return static_cast<uint32_t>(v); }

// Event data of one animation; its offset.
size_t WriteEventData(std::vector<uint8_t>& b, const Animation& animation)
{
    // Holds the event count and offset at 0 and 4, the group count and offset at 8 and 12 and the
    // reference offset at 24; bytes 16 to 23 stay zero.
    const size_t data = Grow(b, 28);
    // Reserved in one piece before the blocks the records point to, so that event e lies at events
    // + 16 * e.
    const size_t events = Grow(b, 16 * animation.events.size());
    Put32(b, data, U32(animation.events.size()));
    Put32(b, data + 4, U32(events));
    for (size_t e = 0; e < animation.events.size(); ++e) {
        const Event& event = animation.events[e];
        const size_t times = Grow(b, 8);
        Put32(b, times, std::bit_cast<uint32_t>(event.start));
        Put32(b, times + 4, std::bit_cast<uint32_t>(event.end));
        // The record stores two offsets into one 8-byte block: the start time at times, the end
        // time 4 bytes further on.
        Put32(b, events + 16 * e, U32(times));
        Put32(b, events + 16 * e + 4, U32(times + 4));
        // An event without parameters keeps 0 at +8 of its record. One with an empty parameter
        // list still gets a block with its type, and 0 as the offset of the bytes.
        if (event.hasParams) {
            const size_t block = Grow(b, 8);
            Put32(b, block, static_cast<uint32_t>(event.type));
            if (!event.params.empty()) {
                const size_t bytes = Grow(b, event.params.size());
                std::copy(event.params.begin(), event.params.end(), b.begin() + static_cast<std::ptrdiff_t>(bytes));
                Put32(b, block + 4, U32(bytes));
            }
            Put32(b, events + 16 * e + 8, U32(block));
        }
    }
    const size_t groups = Grow(b, 32 * animation.eventGroups.size());
    Put32(b, data + 8, U32(animation.eventGroups.size()));
    // No groups gives offset 0, unlike the event offset above, which is stored even when there are
    // no events.
    Put32(b, data + 12, animation.eventGroups.empty() ? 0 : U32(groups));
    for (size_t g = 0; g < animation.eventGroups.size(); ++g) {
        const auto& members = animation.eventGroups[g];
        const size_t list = Grow(b, 4 * members.size());
        // The list holds offsets of event records, not indices: member 2 becomes events + 32.
        // Write must have checked the indices, since nothing here does.
        for (size_t i = 0; i < members.size(); ++i)
            Put32(b, list + 4 * i, U32(events + 16 * members[i]));
        Put32(b, groups + 32 * g, U32(members.size()));
        Put32(b, groups + 32 * g + 4, U32(list));
    }
    // The 8-byte block holds the kind and the offset of a 12-byte record, which has the source id
    // at 4 and the single enable byte at 8.
    if (animation.hasReference) {
        const size_t reference = Grow(b, 8);
        const size_t record = Grow(b, 12);
        Put32(b, reference, static_cast<uint32_t>(animation.referenceKind));
        Put32(b, reference + 4, U32(record));
        Put32(b, record + 4, static_cast<uint32_t>(animation.sourceId));
        b[record + 8] = animation.enable;
        Put32(b, data + 24, U32(reference));
    }
    return data;
}

}  // namespace

// On failure *out is left alone and *error is set, so error must not be null.
bool Write(const File& file, std::vector<uint8_t>* out, std::string* error)
{
    // 48 is already a multiple of 4, so the next block lands at 48 and the section table at 64.
    std::vector<uint8_t> b(48, 0);
    const size_t headerBlock = Grow(b, 16);
    Put32(b, 16, U32(headerBlock));
    Put32(b, 32, file.version);
    const size_t sections = Grow(b, 32 * file.sections.size());
    Put32(b, 20, U32(file.sections.size()));
    Put32(b, 24, U32(sections));
    for (size_t s = 0; s < file.sections.size(); ++s) {
        // Sorts a copy because the file is const. Ascending order is what lets the duplicate test
        // compare neighbours only and the id runs be found in one pass.
        std::vector<Animation> animations = file.sections[s].animations;
        std::stable_sort(animations.begin(), animations.end(),
                         [](const Animation& a, const Animation& b) { return a.id < b.id; });
        // Ids 5, 3, 5 sort to 3, 5, 5, and the last pair is refused.
        for (size_t i = 1; i < animations.size(); ++i)
            if (animations[i].id == animations[i - 1].id) {
                *error = "animation " + std::to_string(animations[i].id) + " listed twice";
                return false;
            }
        for (const Animation& animation : animations)
            for (const auto& group : animation.eventGroups)
                for (uint32_t member : group)
                    if (member >= animation.events.size()) {
                        *error = "animation " + std::to_string(animation.id) + ": event group names event " +
                                 std::to_string(member);
                        return false;
                    }
        const size_t section = sections + 32 * s;
        // The whole record table is reserved before any event data is appended, since the id
        // groups below rely on records lying 16 bytes apart.
        const size_t records = Grow(b, 16 * animations.size());
        Put32(b, section + 4, U32(animations.size()));
        Put32(b, section + 8, U32(records));
        for (size_t r = 0; r < animations.size(); ++r) {
            Put32(b, records + 16 * r, animations[r].id);
            // An animation marked noevents keeps 0 as its data offset.
            if (animations[r].hasEventData)
                Put32(b, records + 16 * r + 4, U32(WriteEventData(b, animations[r])));
        }
        // One id group per run of consecutive ids.
        std::vector<std::pair<size_t, size_t>> runs;
        for (size_t r = 0; r < animations.size(); ++r) {
            // A run is a pair of first and last positions in the sorted list. Ids 1, 2, 3, 7 give
            // (0, 2) and (3, 3).
            if (!runs.empty() && animations[r].id == animations[runs.back().second].id + 1)
                runs.back().second = r;
            else
                runs.emplace_back(r, r);
        }
        const size_t index = Grow(b, 8);
        const size_t groups = Grow(b, 16 * runs.size());
        Put32(b, index, U32(runs.size()));
        Put32(b, index + 4, U32(groups));
        for (size_t g = 0; g < runs.size(); ++g) {
            // Each group holds its first id, its last id and the offset of the first id's record.
            // In the example above the group of id 7 points to records + 48.
            Put32(b, groups + 16 * g, animations[runs[g].first].id);
            Put32(b, groups + 16 * g + 4, animations[runs[g].second].id);
            Put32(b, groups + 16 * g + 8, U32(records + 16 * runs[g].first));
        }
        Put32(b, section + 12, U32(index));
        // The section refers to this 8-byte block at +16, and its contents stay zero.
        const size_t block = Grow(b, 8);
        Put32(b, section + 16, U32(block));
    }
    const size_t extra = Grow(b, 8);
    Put32(b, 28, U32(extra));
    *out = std::move(b);
    return true;
}

namespace {

// Applies one statement directly to *file. On failure *why gets a message without a line number,
// which ParseSource puts in front.
bool ParseLine(const std::string& verb, std::istringstream& in, File* file, std::string* why)
{
    if (verb == "version")
        return (in >> file->version) ? true : (*why = "version takes a number", false);
    if (verb == "section") {
        file->sections.emplace_back();
        return true;
    }
    if (verb == "anim") {
        // A source may start with an animation: the first section is then opened for it.
        if (file->sections.empty())
            file->sections.emplace_back();
        Animation animation;
        if (!(in >> animation.id))
            return *why = "anim takes an id", false;
        std::string field;
        while (in >> field) {
            // Has to be tested before the number is read, because this field takes none.
            if (field == "noevents") {
                animation.hasEventData = false;
                continue;
            }
            int32_t value = 0;
            if (!(in >> value))
                return *why = "anim field " + field + " takes a number", false;
            if (field == "source") {
                // Either source or kind creates the reference. An enable field alone does not, and
                // its value is then left out of the output.
                animation.hasReference = true;
                animation.sourceId = value;
            } else if (field == "kind") {
                animation.hasReference = true;
                animation.referenceKind = value;
            } else if (field == "enable") {
                animation.enable = static_cast<uint8_t>(value);
            } else {
                return *why = "unknown anim field " + field, false;
            }
        }
        file->sections.back().animations.push_back(std::move(animation));
        return true;
    }
    // Statements below this point apply to the last animation of the last section. The test also
    // precedes the check for unknown verbs, so a misspelt verb at the top of a source gets this
    // message.
    if (file->sections.empty() || file->sections.back().animations.empty())
        return *why = verb + " before any anim", false;
    Animation& animation = file->sections.back().animations.back();
    if (verb == "event") {
        Event event;
        if (!(in >> event.start >> event.end))
            return *why = "event takes a start and an end", false;
        std::string field;
        while (in >> field) {
            if (field == "noparams") {
                event.hasParams = false;
            } else if (field == "type") {
                if (!(in >> event.type))
                    return *why = "type takes a number", false;
            } else if (field == "bytes") {
                std::string byte;
                // Takes every remaining word of the line, so bytes has to be the last field of an
                // event. std::stoul throws on a word such as "zz", and ParseSource catches that.
                while (in >> byte)
                    event.params.push_back(static_cast<uint8_t>(std::stoul(byte, nullptr, 16)));
            } else {
                return *why = "unknown event field " + field, false;
            }
        }
        animation.events.push_back(std::move(event));
        return true;
    }
    if (verb == "group") {
        // Members are event indices, not checked here, so a group may come before the events it
        // names.
        std::vector<uint32_t> members;
        uint32_t member = 0;
        while (in >> member)
            members.push_back(member);
        animation.eventGroups.push_back(std::move(members));
        return true;
    }
    return *why = "unknown statement " + verb, false;
}

}  // namespace

bool ParseSource(const std::string& source, File* out, std::string* error)
{
    // Filled locally and moved to *out only at the end, so a failed parse leaves *out unchanged.
    File file;
    std::istringstream lines(source);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.resize(hash);
        std::istringstream in(line);
        std::string verb;
        if (!(in >> verb))
            continue;
        std::string why;
        // Turns the exception of a malformed parameter byte into an ordinary error with its line
        // number.
        try {
            if (!ParseLine(verb, in, &file, &why)) {
                *error = std::to_string(number) + ": " + why;
                return false;
            }
        } catch (const std::exception&) {
            *error = std::to_string(number) + ": bad hex byte";
            return false;
        }
    }
    *out = std::move(file);
    return true;
}

bool BuildFromSourceFile(const std::string& path, std::vector<uint8_t>* out, std::string* error)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        *error = "cannot read '" + path + "'";
        return false;
    }
    std::stringstream text;
    text << stream.rdbuf();
    File file;
    // Write runs only if the parse succeeded. The path goes in front of either message: a parse
    // error reads "walk.txt:12: ...", while an error from Write has no line number.
    if (!ParseSource(text.str(), &file, error) || !Write(file, out, error)) {
        *error = path + ":" + *error;
        return false;
    }
    return true;
}

}  // namespace tae
