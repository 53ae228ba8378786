/*
 * Keeps one process-wide ParentModuleShared, filled from the sample disc's bytes on first use and
 * changed in place afterwards. LoadParentModuleKeys reads a file and hands its bytes to
 * SetParentModuleKeys, which checks the size and overwrites the three key pieces but leaves the
 * thread id and the download request alone. Nothing here locks the struct, so keys have to be set
 * before another thread reads them.
 */
#include "platform/host/ParentModule.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace plat {

// Fixed test values: any bytes do, as long as the sample disc's writer and
// the game agree.
const uint8_t kSampleDiscParentKeys[kParentKeyBytes] = {
    // cipher key piece
    0x4C,
    0x75,
    0x6D,
    0x69,
    0x74,
    0x61,
    0x72,
    0x61,
    0x53,
    0x61,
    0x6D,
    0x70,
    0x6C,
    0x65,
    0x4B,
    0x31,
    // digest key piece
    0x00,
    0x11,
    0x22,
    0x33,
    0x44,
    0x55,
    0x66,
    0x77,
    0x88,
    0x99,
    0xAA,
    0xBB,
    0xCC,
    0xDD,
    0xEE,
    0xFF,
    0x0F,
    0x1E,
    0x2D,
    0x3C,
    0x4B,
    0x5A,
    0x69,
    0x78,
    0x87,
    0x96,
    0xA5,
    0xB4,
    0xC3,
    0xD2,
    0xE1,
    0xF0,
    0x13,
    0x57,
    0x9B,
    0xDF,
    0x24,
    0x68,
    0xAC,
    0xE0,
    0x31,
    0x75,
    0xB9,
    0xFD,
    0x42,
    0x86,
    0xCA,
    0x0E,
    0x5A,
    0xA5,
    0x3C,
    0xC3,
    0x69,
    0x96,
    0x0F,
    0xF0,
    0x7E,
    0xE7,
    0x18,
    0x81,
    0x2B,
    0xB2,
    0x4D,
    0xD4,
    // check value piece
    0xC0,
    0xFF,
    0xEE,
    0x17,
    0x30,
    0x2D,
    0xAB,
    0x01,
};

namespace {

ParentModuleShared MakeDefault()
{
    // Bytes 0 to 15 are the cipher piece, 16 to 79 the digest piece and 80 to 87 the check piece.
    // SetParentModuleKeys splits its input the same way, so the two have to change together.
    ParentModuleShared shared;
    std::memcpy(shared.cipherKeyPiece, kSampleDiscParentKeys, 16);
    std::memcpy(shared.digestKeyPiece, kSampleDiscParentKeys + 16, 64);
    std::memcpy(shared.checkValuePiece, kSampleDiscParentKeys + 80, 8);
    return shared;
}

}  // namespace

ParentModuleShared& GetParentModuleShared()
{
    // Function-local: safe to reach from static initialisers.
    static ParentModuleShared shared = MakeDefault();
    return shared;
}

bool SetParentModuleKeys(std::span<const uint8_t> bytes)
{
    // Tested before the first copy, so a refused span leaves the earlier pieces whole.
    if (bytes.size() != kParentKeyBytes)
        return false;
    ParentModuleShared& shared = GetParentModuleShared();
    std::memcpy(shared.cipherKeyPiece, bytes.data(), 16);
    std::memcpy(shared.digestKeyPiece, bytes.data() + 16, 64);
    std::memcpy(shared.checkValuePiece, bytes.data() + 80, 8);
    return true;
}

bool LoadParentModuleKeys(const std::string& path, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    // One byte more than needed tells a longer file from an exact one.
    std::vector<uint8_t> bytes(kParentKeyBytes + 1);
    // A read that meets the end of the file still reports its length through gcount: an 88-byte
    // file gives 88 and is accepted, a 200-byte file gives 89 and is refused.
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(file.gcount()));
    if (!SetParentModuleKeys(bytes)) {
        error = path + ": the parent module's keys are " + std::to_string(kParentKeyBytes) + " bytes";
        return false;
    }
    return true;
}

}  // namespace plat
