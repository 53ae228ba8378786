#pragma once

#include <cstdint>
#include <span>

class CGameData;

// The byte image of one saved game: the 32-byte header, the 19 sections of
// the game data at fixed offsets (profile 0, village block 0, then the root
// records) and a 25,584-byte tail that nothing reads.

constexpr uint32_t kSaveImageTailSize = 25584;

// Why SaveImageRead refused an image.
enum SaveImageResult : int32_t {
    kSaveImageApplied = 0,
    kSaveImageNoData = -1,     // null game data or an empty buffer
    kSaveImageTruncated = -2,  // shorter than SaveImageSize
    kSaveImageBadMagic = -3,
    kSaveImageBadSize = -4,  // size word other than SaveImageSize
};

// 32 + the 19 section sizes + the tail: 265,116 bytes.
uint32_t SaveImageSize();
bool IsSaveImageMagic(uint32_t word);
// True when image is exactly SaveImageSize bytes with the magic and the size
// word SaveImageRead asks for (the loader's check before it reports success).
bool SaveImageCheckHead(std::span<const uint8_t> image);

// Builds the image of gameData in the first SaveImageSize bytes of
// destination. The whole image is zeroed first, so the tail, spare header
// bytes and any record bytes left unwritten never carry what the buffer held.
// A missing profile 0 or village block 0 leaves its section zero; the others
// keep their offsets. False, nothing written, for null game data or a buffer
// shorter than SaveImageSize.
bool SaveImageWrite(const CGameData* gameData, std::span<uint8_t> destination);

// Checks source (at least SaveImageSize bytes, the magic, the size word) and
// applies it: ClearAll, the header copied, every section read. A refused
// image leaves the game data exactly as it was. Section contents are taken
// as they are (the records do their own range handling).
SaveImageResult SaveImageRead(CGameData* gameData, std::span<const uint8_t> source);
