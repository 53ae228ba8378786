#pragma once

#include <cstdint>

// The number of an effect set entry name: the part before the last '.' is
// prefix followed by one to four digits. -1 when it is not.
int32_t SfxSetNumberOfName(const char* name, const char* prefix);
