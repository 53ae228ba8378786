#pragma once

#include "sfx/SfxRecord.h"

#include <cstdint>

// The load-time check of one effect parameter file (little-endian):
//   int32 N at 0 (1..192), then N int32 record offsets; record i at its
//   offset begins with the common header (type, own index, parent, first
//   child, next sibling, version, ..., life or pre-roll at 16, delay at 18,
//   attach at 20, end with parent at 21) and spans its kind's size; its
//   tracks hold at least one key and their arrays lie inside the file.
// Refused: N outside 1..192; a record offset, or a record's end by its
// kind's size, past the file; a type code no kind has, or a record 0 that
// is not the root; a version other than its kind's; a track of no keys or
// with an array past the file; links that loop (a sibling chain that comes
// back to a record, or an element whose children, through their own-index
// fields, make it again). A link outside 0..N-1 is taken: following it gives
// no record. The root's first-child field is not read.
// The file is not changed: readers resolve offsets through checked views
// (SfxRecord, SfxKeyTrack). True when the file is taken.
bool SfxParamFixup(const uint8_t* image, uint32_t size);
// Why the last refused file was refused ("" after a file was taken).
const char* SfxParamFixupError();

constexpr int32_t kSfxMaxRecords = 192;

// Record index of a checked file; an invalid record for an index outside it.
SfxRecord SfxParamRecord(const uint8_t* image, uint32_t size, int32_t index);
// N of a checked file (0 for none).
int32_t SfxParamRecordCount(const uint8_t* image, uint32_t size);
