#pragma once

#include <cstdint>

// Stores the entry point of the next map area; during shared play a
// non-zero entry is offset by 10000 per slot of the local member.
void SetMapAreaEntryPoint(int32_t entry);
