/*
 * Turns a line-based slot description into files on a host folder. The parsers only check, read
 * and store; building then applies the stored values to a save image in one fixed order, whatever
 * order the source lines had. Writing takes the record's size and hash from the finished image,
 * damages the image if asked, and only then touches the disk, so the record and the data disagree
 * exactly where the damage is meant to show. Failures come back as false, with a message in
 * functions that take an error string. The seed writers at the end bypass the image and feed
 * made-up contents through the same record formatter and file helper.
 */
#include "saveslot/SaveSlotWriter.h"

#include "platform/crypto/Sha1Context.h"
#include "platform/savedata/SaveData.h"
#include "platform/savedata/SaveDataInfo.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace saveslot {
namespace {

// Stores the low count bytes of value, lowest first, so 0x10000019 with count 4 becomes 19 00 00
// 10. There is no bounds check: the caller guarantees that offset + count lies inside bytes and
// that count is at most 4.
void PutLe(std::vector<uint8_t>& bytes, uint32_t offset, uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes[offset + uint32_t(i)] = uint8_t(value >> (8 * i));
}

// Fills the whole fixed field: at most kNameSize - 1 = 16 bytes of the name, then zeros. The last
// byte is thus always zero, and a shorter name leaves no tail of a longer one that stood there
// before.
void PutName(std::vector<uint8_t>& bytes, uint32_t offset, const std::string& name)
{
    for (uint32_t i = 0; i < kNameSize; ++i)
        bytes[offset + i] = i + 1 < kNameSize && i < name.size() ? uint8_t(name[i]) : 0;
}

bool WriteFile(const std::filesystem::path& path, const void* data, size_t size, std::string& error)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(size));
    // A failed open has already put the stream in its failed state and the write then does
    // nothing, so this test reports that case too.
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// Accepts plain decimal digits only, without sign, blanks or prefix. The limit of nine digits
// keeps the result at or below 999,999,999, so stoul cannot throw and callers can cast the number
// to int32_t. On failure out keeps its old value.
bool ParseNumber(const std::string& word, uint32_t& out)
{
    if (word.empty() || word.size() > 9 || word.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = uint32_t(std::stoul(word));
    return true;
}

// A whole decimal or 0x hex number, with a leading '-' when signed.
bool ParseInteger(const std::string& word, int64_t& out)
{
    size_t at = 0;
    const bool negative = !word.empty() && word[0] == '-';
    if (negative)
        at = 1;
    int base = 10;
    // The prefix counts only when something follows it. A bare "0x" stays in base 10 and is
    // refused below because of its 'x'.
    if (word.size() > at + 2 && word[at] == '0' && (word[at + 1] == 'x' || word[at + 1] == 'X')) {
        base = 16;
        at += 2;
    }
    const std::string digits = word.substr(at);
    const char* allowed = base == 16 ? "0123456789abcdefABCDEF" : "0123456789";
    // Ten digits are enough for 4294967295 and, in hex, reach at most 40 bits, so neither stoll
    // nor the negation below can overflow. Range checks are left to the caller. A second '-' is
    // refused here as a character that is no digit.
    if (digits.empty() || digits.size() > 10 || digits.find_first_not_of(allowed) != std::string::npos)
        return false;
    const int64_t value = std::stoll(digits, nullptr, base);
    out = negative ? -value : value;
    return true;
}

// "OFFSET TYPE VALUE..." into a patch; false for a bad word, a value outside
// its type or bytes past the image.
bool ParseSet(const std::string& rest, BytePatch& patch)
{
    std::istringstream words(rest);
    std::string offsetWord, type, word;
    int64_t offset = 0;
    if (!(words >> offsetWord >> type) || !ParseInteger(offsetWord, offset) || offset < 0)
        return false;
    struct Kind
    {
        const char* name;
        int width;
        int64_t min;
        int64_t max;
    };
    static const Kind kKinds[] = {{"u8", 1, 0, 0xFF},        {"s8", 1, -0x80, 0x7F},
                                  {"u16", 2, 0, 0xFFFF},     {"s16", 2, -0x8000, 0x7FFF},
                                  {"u32", 4, 0, 0xFFFFFFFF}, {"s32", 4, -0x80000000LL, 0x7FFFFFFF}};
    const Kind* kind = nullptr;
    for (const Kind& k : kKinds)
        if (type == k.name)
            kind = &k;
    if (kind == nullptr)
        return false;
    // The offset may have more than 32 bits, so it is clamped before the cast to keep it from
    // wrapping to a small, plausible one. The final check uses the unclamped offset and still
    // refuses such a line.
    patch.offset = uint32_t(std::min<int64_t>(offset, kImageSize));
    patch.bytes.clear();
    while (words >> word) {
        int64_t value = 0;
        if (!ParseInteger(word, value) || value < kind->min || value > kind->max)
            return false;
        // Negative values go out as their two's complement pattern. "0x10 s16 -2 300" gives offset
        // 16 and the bytes FE FF 2C 01.
        for (int i = 0; i < kind->width; ++i)
            patch.bytes.push_back(uint8_t(uint64_t(value) >> (8 * i)));
    }
    // At least one value is required, and the last byte may end exactly at the image's end.
    return !patch.bytes.empty() && uint64_t(offset) + patch.bytes.size() <= kImageSize;
}

// "OFFSET FILE": the file's bytes; false when it cannot be read or lies past
// the image.
bool ParsePut(const std::string& rest, BytePatch& patch)
{
    std::istringstream words(rest);
    std::string offsetWord;
    int64_t offset = 0;
    if (!(words >> offsetWord) || !ParseInteger(offsetWord, offset) || offset < 0)
        return false;
    std::string path;
    // The path is the whole rest of the line, so it may contain spaces.
    std::getline(words >> std::ws, path);
    std::ifstream in(path, std::ios::binary);
    if (path.empty() || !in)
        return false;
    patch.offset = uint32_t(std::min<int64_t>(offset, kImageSize));
    patch.bytes.assign(std::istreambuf_iterator<char>(in), {});
    return uint64_t(offset) + patch.bytes.size() <= kImageSize;
}

}  // namespace

// Compares the ids as 32-bit patterns, assembled from little-endian bytes. The size check comes
// first because the loop reads at fixed offsets, which lie inside the image only when it has its
// full size.
int64_t FindQuestEntry(const std::vector<uint8_t>& image, int32_t id)
{
    if (image.size() != kImageSize)
        return -1;
    for (uint32_t i = 0; i < kQuestCapacity; ++i) {
        const uint32_t at = kQuestListOffset + i * kQuestEntrySize;
        const uint32_t stored = uint32_t(image[at]) | uint32_t(image[at + 1]) << 8 | uint32_t(image[at + 2]) << 16 |
                                uint32_t(image[at + 3]) << 24;
        if (stored == uint32_t(id))
            return at;
    }
    return -1;
}

bool ParseOpenQuest(const std::string& text, OpenQuest& out)
{
    const size_t comma = text.find(',');
    const std::string flag = comma == std::string::npos ? "" : text.substr(comma + 1);
    uint32_t id = 0;
    // Without a comma the substr takes the whole text. With one, the flag must be exactly
    // "cleared", so "12," is refused. Id 0 is refused as well: the search would match it to the
    // first entry whose id bytes are zero.
    if (!ParseNumber(text.substr(0, comma), id) || id == 0 || (comma != std::string::npos && flag != "cleared"))
        return false;
    out.id = int32_t(id);
    out.cleared = comma != std::string::npos;
    return true;
}

uint32_t FacilityFormOffset(int32_t type)
{
    // The forms' order in the core form: 0, 5, then 1, 6, 4, 9, 3, 8, then 2, 7.
    constexpr uint32_t kSize = 1080;
    // Indexed by type, not by position. Type 9 is the fourth form of the middle group: 60400 + 3 *
    // 1080 = 63640 in the core form, 73272 in the image. The groups are not adjacent, so an offset
    // can't be computed from the type alone. The lowest result is 67616, which leaves 0 free to
    // mean no such type.
    constexpr uint32_t kCoreOffsets[10] = {57984, 60400,         67216,         60400 + 4 * kSize, 60400 + 2 * kSize,
                                           59064, 60400 + kSize, 67216 + kSize, 60400 + 5 * kSize, 60400 + 3 * kSize};
    return type >= 0 && type < 10 ? kVillageOffset + kCoreOffsets[type] : 0;
}

bool ParseFacility(const std::string& text, FacilityPatch& out)
{
    const size_t first = text.find(',');
    const size_t second = first == std::string::npos ? std::string::npos : text.find(',', first + 1);
    if (second == std::string::npos)
        return false;
    uint32_t type = 0;
    uint32_t level = 0;
    uint32_t units = 0;
    // A third comma ends up in the units word and is refused there as a character that is no
    // digit. The upper limits also make each value fit the single byte it is stored in.
    if (!ParseNumber(text.substr(0, first), type) || !ParseNumber(text.substr(first + 1, second - first - 1), level) ||
        !ParseNumber(text.substr(second + 1), units) || type > 9 || level > 6 || units > 255)
        return false;
    out = {int32_t(type), int32_t(level), int32_t(units)};
    return true;
}

std::vector<uint8_t> BuildImage(const SlotSource& source)
{
    std::vector<uint8_t> image = source.image;
    // Without an image the slot starts as zeros with only the magic and the size word set.
    if (image.empty()) {
        image.assign(kImageSize, 0);
        PutLe(image, 0, kImageMagic, 4);
        PutLe(image, 4, kImageSize, 4);
    }
    // An image of another size is returned untouched, since the fixed offsets below could lie
    // outside it. WriteSlot then turns the wrong size into an error.
    if (image.size() != kImageSize)
        return image;
    if (!source.playerName.empty())
        PutName(image, kPlayerNameOffset, source.playerName);
    if (!source.villageName.empty())
        PutName(image, kVillageNameOffset, source.villageName);
    // A day outside the range, such as the default -1, leaves the image's own day in place. The
    // time of day below works the same way.
    if (source.day >= 1 && source.day <= 32767)
        PutLe(image, kDayOffset, uint32_t(source.day), 2);
    if (source.dayTime >= 0 && source.dayTime <= kDayLengthMs)
        PutLe(image, kDayTimeOffset, uint32_t(source.dayTime), 4);
    for (const OpenQuest& quest : source.openQuests) {
        const int64_t at = FindQuestEntry(image, quest.id);
        // An unknown quest is passed over here because this function has no way to report it;
        // WriteSlot searches again and refuses the slot.
        if (at < 0)
            continue;
        image[size_t(at) + kQuestOpenOffset] = 1;
        // Opening a quest without the cleared flag also resets a cleared mark the image already
        // had.
        image[size_t(at) + kQuestClearedOffset] = quest.cleared ? 1 : 0;
    }
    for (const FacilityPatch& facility : source.facilities) {
        const uint32_t at = FacilityFormOffset(facility.type);
        if (at == 0)
            continue;
        for (const uint32_t level : {kFacilityLevelOffset, kFacilityCommittedOffset, kFacilityHighestOffset})
            image[at + level] = uint8_t(facility.level);
        image[at + kFacilityUnitsOffset] = uint8_t(facility.units);
    }
    // Patches come last, in source order, so they override the named values above and a later
    // patch wins where two overlap. The bounds are tested again because a SlotSource can also be
    // filled without the parser.
    for (const BytePatch& patch : source.patches)
        if (uint64_t(patch.offset) + patch.bytes.size() <= image.size())
            std::copy(patch.bytes.begin(), patch.bytes.end(), image.begin() + patch.offset);
    return image;
}

bool WriteSlot(const std::string& stickFolder, const SlotSource& source, std::string& error)
{
    if (source.slot < 0 || source.slot >= plat::kSaveDataSlotCount) {
        error = "slot outside 0..31";
        return false;
    }
    std::vector<uint8_t> image = BuildImage(source);
    if (image.size() != kImageSize) {
        error = "image is not " + std::to_string(kImageSize) + " bytes";
        return false;
    }
    // All source checks finish before the first folder is made, so a refused source leaves the
    // stick as it was.
    for (const OpenQuest& quest : source.openQuests) {
        if (FindQuestEntry(image, quest.id) < 0) {
            error = "the image's quest list has no quest " + std::to_string(quest.id);
            return false;
        }
    }
    // The record lists the image as it was written; the damage comes after,
    // as a stick's fault would.
    plat::SaveSlotInfo info;
    info.title = source.title;
    info.date = source.date;
    info.size = uint32_t(image.size());
    plat::Sha1Context sha;
    sha.Init();
    sha.Update(image.data(), image.size());
    sha.Final(info.sha1);
    switch (source.damage) {
    case Damage::Truncate:
        // Only ever shortens: a count beyond the image's size keeps all of it.
        image.resize(source.damageValue < image.size() ? source.damageValue : image.size());
        break;
    case Damage::WrongMagic:
        // Changes just the lowest byte of the magic, 0x19 to 0xE6.
        PutLe(image, 0, kImageMagic ^ 0xFF, 4);
        break;
    case Damage::SizeWord:
        PutLe(image, 4, source.damageValue, 4);
        break;
    case Damage::FlipByte:
        // The remainder keeps the index inside the image, so 265116 flips byte 0. The size check
        // above rules out a division by zero.
        image[source.damageValue % image.size()] ^= 0x01;
        break;
    case Damage::Extend:
        image.resize(image.size() + source.damageValue, 0);
        break;
    case Damage::None:
    case Damage::NoInfo:
        break;
    }
    namespace fs = std::filesystem;
    const std::string relative = plat::SaveDataSlotFolder(source.prefix, source.slot).substr(4);  // after "ms0:"
    // The leading slash has to go as well: joining a path that starts at the root would discard
    // stickFolder.
    const fs::path folder = fs::path(stickFolder) / relative.substr(1);
    std::error_code code;
    fs::create_directories(folder, code);
    if (code) {
        error = "cannot make " + folder.string();
        return false;
    }
    if (!WriteFile(folder / plat::kSaveDataFile, image.data(), image.size(), error))
        return false;
    // A record from an earlier run goes first; otherwise NoInfo over an existing slot would still
    // leave one beside the data. A file that isn't there is no error.
    fs::remove(folder / plat::kSaveDataInfoFile, code);
    if (source.damage != Damage::NoInfo) {
        const std::string text = plat::FormatSaveSlotInfo(info);
        if (!WriteFile(folder / plat::kSaveDataInfoFile, text.data(), text.size(), error))
            return false;
    }
    // When this is off, a system slot already on the stick stays as it is.
    if (source.systemSlot) {
        const fs::path system = fs::path(stickFolder) / "PSP" / "SAVEDATA" / plat::kSaveDataSystemFolder;
        fs::create_directories(system, code);
        const auto record = plat::SaveDataSystemRecord(source.slot);
        if (code || !WriteFile(system / plat::kSaveDataSystemFile, record.data(), record.size(), error))
            return false;
    }
    return true;
}

bool ParseSource(const std::string& text, SlotSource& out, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // The comment is cut before anything is parsed, so no value, not even a title or a path,
        // can contain '#'. Blank and comment lines still count in the line number.
        if (size_t hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        std::istringstream words(line);
        std::string key;
        if (!(words >> key))
            continue;
        std::string rest;
        std::getline(words >> std::ws, rest);
        uint32_t value = 0;
        bool ok = true;
        // The comma expression assigns only after the tests before it have passed, then yields
        // true. The numeric keys below use the same form.
        if (key == "slot")
            ok = ParseNumber(rest, value) && value < 32 && ((out.slot = int32_t(value)), true);
        else if (key == "prefix")
            out.prefix = rest;
        else if (key == "title")
            out.title = rest;
        else if (key == "date")
            out.date = rest;
        else if (key == "player")
            out.playerName = rest;
        else if (key == "village")
            out.villageName = rest;
        else if (key == "day")
            ok = ParseNumber(rest, value) && ((out.day = int32_t(value)), true);
        else if (key == "daytime")
            ok = ParseNumber(rest, value) && value <= uint32_t(kDayLengthMs) && ((out.dayTime = int32_t(value)), true);
        else if (key == "nosystem")
            out.systemSlot = false;
        else if (key == "set" || key == "put") {
            // Patches accumulate, whereas a repeated simple key replaces its earlier value. They
            // are applied only when the image is built, so an image line may follow them.
            BytePatch patch;
            ok = key == "set" ? ParseSet(rest, patch) : ParsePut(rest, patch);
            if (ok)
                out.patches.push_back(std::move(patch));
        } else if (key == "image") {
            std::ifstream in(rest, std::ios::binary);
            out.image.assign(std::istreambuf_iterator<char>(in), {});
            // A file that could not be opened has failed without reaching its end, which refuses
            // the line.
            ok = bool(in) || in.eof();
        } else if (key == "damage") {
            std::istringstream kind(rest);
            std::string what, amount;
            kind >> what >> amount;
            // A source carries a single damage, so a later damage line replaces the earlier kind.
            // magic and noinfo need no amount.
            if (what == "truncate")
                ok = ParseNumber(amount, out.damageValue) && ((out.damage = Damage::Truncate), true);
            else if (what == "sizeword")
                ok = ParseNumber(amount, out.damageValue) && ((out.damage = Damage::SizeWord), true);
            else if (what == "flip")
                ok = ParseNumber(amount, out.damageValue) && ((out.damage = Damage::FlipByte), true);
            else if (what == "extend")
                ok = ParseNumber(amount, out.damageValue) && ((out.damage = Damage::Extend), true);
            else if (what == "magic")
                out.damage = Damage::WrongMagic;
            else if (what == "noinfo")
                out.damage = Damage::NoInfo;
            else
                ok = false;
        } else
            ok = false;
        // Stops at the first bad line and quotes it without its comment. Values from earlier lines
        // remain in out.
        if (!ok) {
            error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        }
    }
    return true;
}

bool WriteInfoSeeds(const std::string& folder, std::string& error)
{
    plat::SaveSlotInfo info;
    info.title = "Lumitara day 1";
    info.date = "2026-12-27 00:00";
    info.size = kImageSize;
    for (int i = 0; i < 20; ++i)
        info.sha1[i] = uint8_t(i * 13);
    const std::string plain = plat::FormatSaveSlotInfo(info);
    // Builds on the plain record, so this seed differs from it only by the fields for the previous
    // data.
    info.hasPrevious = true;
    info.previousSize = kImageSize;
    info.previousSha1[0] = 0xFF;
    info.previousTitle = "Lumitara day 0";
    info.previousDate = "2026-12-26 23:59";
    const std::string replacing = plat::FormatSaveSlotInfo(info);
    // Starts over from a default record, which also drops the previous fields set above.
    info = plat::SaveSlotInfo{};
    const std::string empty = plat::FormatSaveSlotInfo(info);
    const std::pair<const char*, const std::string*> seeds[] = {
        {"plain", &plain}, {"replacing", &replacing}, {"empty", &empty}};
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    for (const auto& [name, text] : seeds)
        if (!WriteFile(std::filesystem::path(folder) / name, text->data(), text->size(), error))
            return false;
    return true;
}

bool WriteSlotSeeds(const std::string& folder, std::string& error)
{
    std::vector<uint8_t> data(4096);
    // 7 is odd, so the pattern repeats only every 256 bytes and each byte value occurs 16 times in
    // the 4096.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 7);
    plat::SaveSlotInfo info;
    info.title = "Lumitara day 1";
    info.size = uint32_t(data.size());
    plat::Sha1Context sha;
    sha.Init();
    sha.Update(data.data(), data.size());
    sha.Final(info.sha1);
    const std::string text = plat::FormatSaveSlotInfo(info);
    const auto system = plat::SaveDataSystemRecord(0);
    // Joins the parts of one seed. The record and the data are the same in every seed, so each
    // variant departs from the good one in a single respect.
    auto seed = [&](bool withSystem, bool flip) {
        std::vector<uint8_t> out;
        auto part = [&](const uint8_t* bytes, size_t size) {
            for (int b = 0; b < 4; ++b)
                out.push_back(uint8_t(size >> (8 * b)));
            out.insert(out.end(), bytes, bytes + size);
        };
        part(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        // A missing system slot is still written as a part, with length 0, so that the data after
        // it is found the same way.
        part(system.data(), withSystem ? system.size() : 0);
        // The data carries no length of its own; it runs to the end of the seed.
        out.insert(out.end(), data.begin(), data.end());
        // The last byte belongs to the data, here F9 turned into F8, while the record keeps the
        // hash of the unflipped bytes.
        if (flip)
            out.back() ^= 1;
        return out;
    };
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    const std::pair<const char*, std::vector<uint8_t>> seeds[] = {
        {"good", seed(true, false)}, {"flipped", seed(true, true)}, {"nosystem", seed(false, false)}};
    for (const auto& [name, bytes] : seeds)
        if (!WriteFile(std::filesystem::path(folder) / name, bytes.data(), bytes.size(), error))
            return false;
    return true;
}

}  // namespace saveslot
