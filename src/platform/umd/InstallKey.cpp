/*
 * Converts install keys between 16 raw bytes and hex text, and wraps that text in a tagged
 * one-line record. ParseInstallKey and ReadInstallRecord share ParseHex, so both take either
 * letter case and need exactly 32 digits. GetInstallKey returns a pointer into the one current
 * key, so a later SetInstallKey changes what it shows.
 */
#include "platform/umd/InstallKey.h"

#include <cstring>
#include <string_view>

namespace plat {

namespace {

constexpr std::string_view kRecordTag = "LUMITARA INSTALL KEY ";

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool ParseHex(std::string_view hex, uint8_t key[kInstallKeyBytes])
{
    if (hex.size() != 2 * kInstallKeyBytes)
        return false;
    // Filled first, so that a bad digit late in the text cannot leave the caller's key half
    // written.
    uint8_t parsed[kInstallKeyBytes];
    for (int32_t i = 0; i < kInstallKeyBytes; ++i) {
        int high = HexValue(hex[2 * i]);
        int low = HexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        // "3F" gives 3 * 16 + 15 = 63.
        parsed[i] = static_cast<uint8_t>(high * 16 + low);
    }
    std::memcpy(key, parsed, kInstallKeyBytes);
    return true;
}

uint8_t g_installKey[kInstallKeyBytes] = {
    0x4C, 0x75, 0x6D, 0x69, 0x74, 0x61, 0x72, 0x61, 0x2D, 0x69, 0x6E, 0x73, 0x74, 0x61, 0x6C, 0x6C,
};

}  // namespace

const uint8_t kSampleInstallKey[kInstallKeyBytes] = {
    0x4C, 0x75, 0x6D, 0x69, 0x74, 0x61, 0x72, 0x61, 0x2D, 0x69, 0x6E, 0x73, 0x74, 0x61, 0x6C, 0x6C,
};

const uint8_t* GetInstallKey() { return g_installKey; }

void SetInstallKey(const uint8_t key[kInstallKeyBytes]) { std::memcpy(g_installKey, key, kInstallKeyBytes); }

bool ParseInstallKey(const std::string& hex, uint8_t key[kInstallKeyBytes]) { return ParseHex(hex, key); }

std::string MakeInstallRecord(const uint8_t key[kInstallKeyBytes])
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text(kRecordTag);
    for (int32_t i = 0; i < kInstallKeyBytes; ++i) {
        text.push_back(kDigits[key[i] >> 4]);
        text.push_back(kDigits[key[i] & 15]);
    }
    text.push_back('\n');
    return text;
}

bool ReadInstallRecord(const char* text, int32_t length, uint8_t key[kInstallKeyBytes])
{
    if (text == nullptr || length < 0)
        return false;
    std::string_view view(text, static_cast<size_t>(length));
    // On a text shorter than the tag, substr returns what there is and the comparison fails.
    if (view.substr(0, kRecordTag.size()) != kRecordTag)
        return false;
    view.remove_prefix(kRecordTag.size());
    // MakeInstallRecord ends with a line break, which would spoil the exact digit count.
    while (!view.empty() && (view.back() == '\n' || view.back() == '\r'))
        view.remove_suffix(1);
    return ParseHex(view, key);
}

}  // namespace plat
