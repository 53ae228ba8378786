/*
 * Turns keyed records and pairs into one flat image whose tables refer to records by byte offset.
 * BuildFaceDataFromList parses a text list into two vectors, checks the pairs against the records
 * and hands both to WriteFaceData, which settles the offsets before it writes a byte. A failed
 * build returns false with a reason and leaves the caller's image untouched.
 */
#include "facedata/FaceDataWriter.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// Stores the low byte first whatever the host's byte order. The four bytes from at must already
// exist, since nothing here grows the vector.
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = uint8_t(value >> (8 * i));
}

}  // namespace

std::vector<uint8_t> WriteFaceData(const std::vector<FaceRecord>& records, const std::vector<FacePair>& pairs)
{
    const uint32_t keys = 28;
    const uint32_t pairTable = keys + 4 * uint32_t(records.size());
    // Three records and two pairs put the pair table at 28 + 12 = 40 and the first record at 40 +
    // 16 = 56.
    uint32_t cursor = pairTable + 8 * uint32_t(pairs.size());
    std::vector<uint32_t> at;
    // Records vary in length, so their offsets are gathered first; both tables lie before the
    // records and need them.
    for (const FaceRecord& r : records) {
        at.push_back(cursor);
        cursor += 4 + 4 * uint32_t(r.words.size());
    }
    std::vector<uint8_t> out(cursor, 0);
    std::copy_n("FACE0001", 8, out.begin());
    Put32(out, 12, uint32_t(records.size()));
    Put32(out, 16, keys);
    Put32(out, 20, uint32_t(pairs.size()));
    Put32(out, 24, pairTable);
    for (size_t i = 0; i < records.size(); ++i) {
        Put32(out, keys + 4 * i, at[i]);
        Put32(out, at[i], records[i].key);
        for (size_t w = 0; w < records[i].words.size(); ++w)
            Put32(out, at[i] + 4 + 4 * w, records[i].words[w]);
    }
    for (size_t i = 0; i < pairs.size(); ++i) {
        Put32(out, pairTable + 8 * i, pairs[i].value);
        // A record number out of range becomes offset 0, which no record can have because the
        // header lies there.
        Put32(out, pairTable + 8 * i + 4, pairs[i].record < at.size() ? at[pairs[i].record] : 0);
    }
    return out;
}

bool BuildFaceDataFromList(const std::string& path, std::vector<uint8_t>* image, std::string* error)
{
    std::ifstream in(path);
    if (!in) {
        *error = path + ": cannot be read";
        return false;
    }
    std::vector<FaceRecord> records;
    std::vector<FacePair> pairs;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (size_t hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        std::istringstream words(line);
        std::string verb;
        if (!(words >> verb))
            continue;
        if (verb == "record") {
            FaceRecord record{};
            if (!(words >> record.key)) {
                *error = path + ":" + std::to_string(number) + ": record needs a key";
                return false;
            }
            uint32_t word;
            while (words >> word)
                record.words.push_back(word);
            records.push_back(record);
        } else if (verb == "pair") {
            FacePair pair{};
            if (!(words >> pair.value >> pair.record)) {
                *error = path + ":" + std::to_string(number) + ": pair needs a value and a record";
                return false;
            }
            pairs.push_back(pair);
        } else {
            *error = path + ":" + std::to_string(number) + ": unknown statement " + verb;
            return false;
        }
    }
    // Checked only after the last line, so a pair may stand above the record it names.
    for (const FacePair& pair : pairs)
        if (pair.record >= records.size()) {
            *error =
                path + ": a pair names record " + std::to_string(pair.record) + " of " + std::to_string(records.size());
            return false;
        }
    *image = WriteFaceData(records, pairs);
    return true;
}
