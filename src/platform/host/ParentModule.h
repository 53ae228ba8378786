#pragma once

#include "platform/kernel/Thread.h"

#include <cstdint>
#include <span>
#include <string>

namespace plat {

// The variables the parent module lends this module: the slot into which the
// game's main writes its thread id, and the three pieces from which start-up
// builds the loader's cipher key, digest key and check value. On this host
// the pieces come from a host setting; without one they are those the sample
// disc is made with. The download request is 0 unless a host setting sets it.
struct ParentModuleShared
{
    ThreadId mainThreadId = 0;
    uint8_t cipherKeyPiece[16] = {};
    uint8_t digestKeyPiece[64] = {};
    uint8_t checkValuePiece[8] = {};
    // 1 asks the title to offer the downloadable content at once.
    uint8_t parentDownloadRequest = 0;
};

inline constexpr uint32_t kParentKeyBytes = 16 + 64 + 8;

// The key pieces of the sample disc, in the order cipher, digest, check.
extern const uint8_t kSampleDiscParentKeys[kParentKeyBytes];

ParentModuleShared& GetParentModuleShared();

// Sets the three pieces from 88 bytes (cipher 16, digest 64, check 8). False,
// and nothing changed, for any other size.
bool SetParentModuleKeys(std::span<const uint8_t> bytes);

// SetParentModuleKeys from a file of exactly 88 bytes. False, with error set,
// when it cannot be read or has another size.
bool LoadParentModuleKeys(const std::string& path, std::string& error);

}  // namespace plat
