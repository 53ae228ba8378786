#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Writes pack images (binders): a 32-byte header (flags at 4 with 0x800 when
// entries carry names, the entry count at 16), the 16-byte entries sorted by
// id (equal ids keep the order they were added in), the names, then each
// entry's data aligned to 16. A nested binder is an entry whose data is
// another binder's image.
class CBinderWriter
{
public:
    // name may be null or empty: the entry has no name.
    void AddEntry(uint16_t id, const char* name, std::span<const uint8_t> data);
    void AddText(uint16_t id, const char* name, const std::string& text);
    void AddBinder(uint16_t id, const char* name, const CBinderWriter& nested);
    // An entry whose data offset is 0 (no data).
    void AddEntryWithoutData(uint16_t id, const char* name);
    // Forces the names flag on or off; by default it is on when any entry
    // has a name. Off writes every name offset as 0.
    void SetNames(bool on) { m_names = on; }

    size_t GetEntryCount() const { return m_entries.size(); }
    std::vector<uint8_t> Build() const;

private:
    struct Entry
    {
        uint16_t id;
        std::string name;
        bool hasName;
        bool hasData;
        std::vector<uint8_t> data;
    };

    std::vector<Entry> m_entries;
    std::optional<bool> m_names;
};

// Builds a binder from a text manifest, one entry a line, '#' starts a comment:
//   <id> <name> <file>        the file's bytes (relative to the manifest's folder)
//   <id> <name> @<manifest>   a nested binder built from another manifest
//   <id> <name> -             an entry without data
// A name of "-" means no name. "names on" or "names off" forces the flag.
// False with a message naming the file and line on any error.
bool BuildBinderFromManifest(const std::string& manifestPath, std::vector<uint8_t>* image, std::string* error);
