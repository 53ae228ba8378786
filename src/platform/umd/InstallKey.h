#pragma once

#include <cstdint>
#include <string>

// The key of the memory stick's installed copy of the game data. The host's
// installed copy is a plain byte copy; the key it was made with is recorded in
// the "PARAM.SFO" beside it, and opening the copy succeeds only with that key.
namespace plat {

constexpr int32_t kInstallKeyBytes = 16;
// Open flag of an installed-data file; device control on its handle with
// kIoctlSetInstallKey and the 16-byte key makes it readable.
constexpr int32_t kIoInstalledData = 0x40000000;
constexpr uint32_t kIoctlSetInstallKey = 0x04100001u;
// The key does not match the copy, or the copy's record is missing or bad.
constexpr int32_t kIoErrorInstallKey = static_cast<int32_t>(0x80510207u);

// The sample disc's install key: the default of the host setting.
extern const uint8_t kSampleInstallKey[kInstallKeyBytes];

// The program's install key (the host setting; kSampleInstallKey until set).
const uint8_t* GetInstallKey();
void SetInstallKey(const uint8_t key[kInstallKeyBytes]);
// Parses 32 hex digits. False (key unchanged) otherwise.
bool ParseInstallKey(const std::string& hex, uint8_t key[kInstallKeyBytes]);

// The "PARAM.SFO" text that records the key a copy was made with, and its
// reader: false when the text is not such a record.
std::string MakeInstallRecord(const uint8_t key[kInstallKeyBytes]);
bool ReadInstallRecord(const char* text, int32_t length, uint8_t key[kInstallKeyBytes]);

}  // namespace plat
