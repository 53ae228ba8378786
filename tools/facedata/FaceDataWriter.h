#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes ".fac" face data images: a 28-byte header (counts and table
// offsets at 12..24), the key table, the pair table, then the records.
struct FaceRecord
{
    uint32_t key;
    std::vector<uint32_t> words;  // after the key
};

struct FacePair
{
    uint32_t value;
    uint32_t record;  // the record the pair's offset names
};

std::vector<uint8_t> WriteFaceData(const std::vector<FaceRecord>& records, const std::vector<FacePair>& pairs);

// From a readable list, one statement a line ('#' comments):
//   record KEY [WORD...]     a keyed record
//   pair VALUE RECORD        a pair naming record number RECORD (from 0)
// False with the line named in *error on a bad line.
bool BuildFaceDataFromList(const std::string& path, std::vector<uint8_t>* image, std::string* error);
