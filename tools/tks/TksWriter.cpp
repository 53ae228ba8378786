/*
 * Turns talk-script text into a binary image in three stages: the text is parsed into a Script,
 * the Script is checked and laid out as bytes, and the bytes are optionally deflated.
 * BuildFromSourceFile runs the stages in that order and puts the path in front of any message. The
 * parser checks only syntax and number range; id order, id range, choice count and image size are
 * checked when the image is written. Each stage builds its result in a local and hands it over on
 * success, so a failed call leaves the caller's output unchanged.
 */
#include "tks/TksWriter.h"

#include <zlib.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tks {

namespace {

// Keeps only the low 16 bits. The sizes passed here fit easily: the largest entry is 16 + 8 + 8 +
// 4 + 5 * 12 = 96 bytes.
void Put16(std::vector<uint8_t>& out, int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// The cast to unsigned makes the shifts well defined for negative values; -1 becomes four 0xFF
// bytes.
void Put32(std::vector<uint8_t>& out, int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

bool ParseNumber(const std::string& word, int32_t* out)
{
    if (word.empty())
        return false;
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    // Parsed wider than the result so that 3000000000 is caught by the range test and not wrapped.
    // Base 10 reads "010" as ten.
    const long long value = std::strtoll(word.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < INT32_MIN || value > INT32_MAX)
        return false;
    *out = static_cast<int32_t>(value);
    return true;
}

}  // namespace

bool Write(const Script& script, std::vector<uint8_t>* out, std::string* error)
{
    std::vector<uint8_t> image;
    Put32(image, 0);
    Put32(image, static_cast<int32_t>(kHeaderSize));
    Put32(image, 0);
    Put32(image, script.talkFile);
    Put32(image, static_cast<int32_t>(script.entries.size()));
    // Starts below the lowest valid id, so that a first entry with id 0 passes the order test.
    int32_t previous = -1;
    for (const Entry& entry : script.entries) {
        const std::string name = "entry " + std::to_string(entry.id);
        if (entry.id < 0 || entry.id > kMaxEntryId) {
            *error = name + ": id outside 0.." + std::to_string(kMaxEntryId);
            return false;
        }
        if (entry.id <= previous) {
            *error = name + (entry.id == previous ? ": repeated" : ": below the entry before it");
            return false;
        }
        if (entry.choices.size() > kMaxChoices) {
            *error = name + ": more than " + std::to_string(kMaxChoices) + " choices";
            return false;
        }
        previous = entry.id;
        // The size must match the records appended below: an entry with an action and two choices
        // has 16 + 8 + (4 + 2 * 12) = 52 bytes. An empty choice list adds no record, not one with
        // a count of 0.
        const uint32_t size = 16 + (entry.hasAction ? 8 : 0) + (entry.hasExtra ? 8 : 0) +
                              (entry.choices.empty() ? 0 : 4 + 12 * static_cast<uint32_t>(entry.choices.size()));
        Put16(image, 1);
        Put16(image, static_cast<int32_t>(size));
        Put32(image, entry.nextId);
        Put32(image, entry.id);
        Put32(image, entry.emotionId);
        if (entry.hasAction) {
            Put16(image, 2);
            Put16(image, 0);
            Put32(image, entry.actionId);
        }
        if (entry.hasExtra) {
            Put16(image, 3);
            Put16(image, 0);
            Put32(image, entry.extraValue);
        }
        if (!entry.choices.empty()) {
            Put16(image, 4);
            Put16(image, static_cast<int32_t>(entry.choices.size()));
            for (const Choice& choice : entry.choices) {
                Put32(image, choice.textId);
                Put32(image, choice.nextId);
                Put32(image, choice.actionId);
            }
        }
        // Stops early on an oversized script; the test after the loop reports it, and also covers
        // an excess caused by the last entry.
        if (image.size() > kMaxImageSize)
            break;
    }
    if (image.size() > kMaxImageSize) {
        *error = "the script exceeds " + std::to_string(kMaxImageSize) + " bytes";
        return false;
    }
    *out = std::move(image);
    return true;
}

bool Compress(const std::vector<uint8_t>& image, std::vector<uint8_t>* out)
{
    // compressBound gives the worst case for this input size, so one call has enough room.
    // compress2 then replaces capacity with the real length, to which the buffer is cut.
    uLongf capacity = compressBound(static_cast<uLong>(image.size()));
    std::vector<uint8_t> packed(capacity);
    if (compress2(packed.data(), &capacity, image.data(), static_cast<uLong>(image.size()), Z_BEST_COMPRESSION) != Z_OK)
        return false;
    packed.resize(capacity);
    *out = std::move(packed);
    return true;
}

bool ParseSource(const std::string& source, Script* out, std::string* error)
{
    std::istringstream lines(source);
    std::string line;
    int32_t number = 0;
    Script script;
    bool haveFile = false;
    while (std::getline(lines, line)) {
        // Blank and comment lines count as well, so that the number in a message matches the text
        // editor's.
        ++number;
        if (const size_t hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        // Splitting at white space also drops the carriage return of a CRLF line, which the binary
        // read leaves in place.
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty())
            continue;
        std::string reason;
        std::vector<int32_t> n(w.size(), 0);
        for (size_t i = 1; i < w.size() && reason.empty(); ++i) {
            // n[i] holds the value of w[i]. In "entry 10 next 20" the field name is w[2], so even
            // positions of an entry may fail to parse; the entry branch checks their names.
            if (!ParseNumber(w[i], &n[i]) && !(w[0] == "entry" && (i % 2) == 0))
                reason = "bad number '" + w[i] + "'";
        }
        const bool inEntry = !script.entries.empty();
        // The empty branch keeps the reason already found from being replaced by the general
        // message at the end of the chain.
        if (!reason.empty()) {
        } else if (w[0] == "file" && w.size() == 2) {
            // A file line may stand anywhere in the source; if there are several, the last one
            // counts.
            script.talkFile = n[1];
            haveFile = true;
        } else if (w[0] == "entry" && w.size() % 2 == 0) {
            Entry entry;
            entry.id = n[1];
            for (size_t i = 2; i + 1 < w.size() && reason.empty(); i += 2) {
                if (w[i] == "next")
                    entry.nextId = n[i + 1];
                else if (w[i] == "emotion")
                    entry.emotionId = n[i + 1];
                else
                    reason = "unknown entry field '" + w[i] + "'";
            }
            script.entries.push_back(entry);
        } else if ((w[0] == "action" || w[0] == "extra") && w.size() == 2) {
            if (!inEntry) {
                reason = w[0] + " before any entry";
            } else if (w[0] == "action") {
                script.entries.back().hasAction = true;
                script.entries.back().actionId = n[1];
            } else {
                script.entries.back().hasExtra = true;
                script.entries.back().extraValue = n[1];
            }
        } else if (w[0] == "choice" && w.size() == 4) {
            if (!inEntry)
                reason = "choice before any entry";
            else
                script.entries.back().choices.push_back(Choice{n[1], n[2], n[3]});
        } else {
            reason = "expected file, entry, action, extra or choice";
        }
        if (!reason.empty()) {
            *error = std::to_string(number) + ": " + reason;
            return false;
        }
    }
    if (!haveFile) {
        *error = "no file line";
        return false;
    }
    *out = std::move(script);
    return true;
}

bool BuildFromSourceFile(const std::string& path, bool compress, std::vector<uint8_t>* out, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path + ": cannot read";
        return false;
    }
    std::ostringstream content;
    // An empty source file inserts nothing, so the parser sees an empty string and reports the
    // lack of a file line.
    content << in.rdbuf();
    Script script;
    std::string reason;
    // The parser's reason starts with a line number, giving "path:12: reason"; the writer's has
    // none and gets a space after the colon.
    if (!ParseSource(content.str(), &script, &reason)) {
        *error = path + ":" + reason;
        return false;
    }
    std::vector<uint8_t> image;
    if (!Write(script, &image, &reason)) {
        *error = path + ": " + reason;
        return false;
    }
    if (compress) {
        if (!Compress(image, out)) {
            *error = path + ": compression failed";
            return false;
        }
        return true;
    }
    *out = std::move(image);
    return true;
}

}  // namespace tks
