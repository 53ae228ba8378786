#pragma once

#include <cstdint>
#include <span>

// A village image: the game data's 32-byte header (its size word holds the
// save-image size) and one village block's save form. It carries a village
// between the two blocks and between consoles.

// 32 + the village section: 111,460 bytes.
uint32_t VillageImageSize();

// False for a buffer shorter than VillageImageSize, a wrong magic, a size
// word other than SaveImageSize, or a village form that fails its checks.
bool VillageImageCheck(std::span<const uint8_t> image);
