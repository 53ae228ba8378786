#pragma once

#include <cstdint>

namespace plat {

inline constexpr uint32_t kConsoleIdSize = 16;

// The console's open identifier: 16 bytes that stay the same from run to run
// on one machine. On the host they are derived from the machine id
// ("/etc/machine-id"), or all zero when it cannot be read; SetConsoleId pins
// them (tests, repeatable runs). Writes 16 bytes to out; returns 0, or
// kErrorIllegalArgument for a null out.
int32_t GetConsoleId(uint8_t* out);

// Pins the identifier to these 16 bytes; null returns to the host's own.
void SetConsoleId(const uint8_t* id);

}  // namespace plat
