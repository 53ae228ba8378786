/*
 * Derives each damaged image from a fresh copy of one valid two-entry binder, either truncating it
 * or overwriting fields in its header or table. The little-endian helpers also let tests patch an
 * image of their own in place.
 */
#pragma once

#include "binder/BinderWriter.h"

#include <cstdint>
#include <string>
#include <vector>

// Damaged pack images, each made from a small valid binder, for the tests
// that every open refuses them.
struct MalformedPack
{
    std::string name;
    std::vector<uint8_t> image;
};

inline std::vector<uint8_t> ValidPackForDamage()
{
    CBinderWriter writer;
    writer.AddText(1, "param\\a.param", "first");
    writer.AddText(2, "param\\b.param", "second entry");
    return writer.Build();
}

// The caller must keep at + 4 within the image.
inline void PutLe32(std::vector<uint8_t>& image, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        image[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

inline uint32_t GetLe32(const std::vector<uint8_t>& image, size_t at)
{
    return uint32_t{image[at]} | (uint32_t{image[at + 1]} << 8) | (uint32_t{image[at + 2]} << 16) |
           (uint32_t{image[at + 3]} << 24);
}

inline std::vector<MalformedPack> MalformedPacks()
{
    const std::vector<uint8_t> valid = ValidPackForDamage();
    const auto size = static_cast<uint32_t>(valid.size());
    // Entry 1 is the second in the table: offsets 48 + 4 (data), + 8 (size), + 12 (name).
    const size_t second = 32 + 16;
    std::vector<MalformedPack> cases;
    // Each case damages its own copy, so no damage carries over to the next.
    auto add = [&](std::string name, auto damage) {
        std::vector<uint8_t> image = valid;
        damage(image);
        cases.push_back({std::move(name), std::move(image)});
    };
    add("HeaderCutShort", [](std::vector<uint8_t>& image) { image.resize(31); });
    add("Empty", [](std::vector<uint8_t>& image) { image.clear(); });
    // The division gives the whole 16-byte rows that fit after the header, and one more is the
    // smallest count that cannot fit. With 100 bytes, 68 / 16 = 4, and 5 rows would need 32 + 80 =
    // 112.
    add("CountPastTheImage", [&](std::vector<uint8_t>& image) { PutLe32(image, 16, (size - 32) / 16 + 1); });
    add("CountHuge", [](std::vector<uint8_t>& image) { PutLe32(image, 16, 0xFFFFFFFFu); });
    // At 56 bytes the first row is whole and the second stops after 8 of its 16 bytes.
    add("TableCutShort", [](std::vector<uint8_t>& image) { image.resize(32 + 16 + 8); });
    add("DataOffsetPastTheImage", [&](std::vector<uint8_t>& image) { PutLe32(image, second + 4, size + 16); });
    add("DataEndOneBytePast",
        [&](std::vector<uint8_t>& image) { PutLe32(image, second + 8, size - GetLe32(image, second + 4) + 1); });
    // Added to the offset in 32 bits, this size wraps to 16 below the offset, which looks in
    // range. A bounds check on the plain sum would accept it.
    add("DataSizeWrapsAround", [&](std::vector<uint8_t>& image) { PutLe32(image, second + 8, 0xFFFFFFF0u); });
    add("NameOffsetAtTheEnd", [&](std::vector<uint8_t>& image) { PutLe32(image, second + 12, size); });
    // The last three bytes become letters, so a scan for the terminating zero would leave the
    // image.
    add("NameWithoutTerminator", [&](std::vector<uint8_t>& image) {
        PutLe32(image, second + 12, size - 3);
        image[size - 3] = 'a';
        image[size - 2] = 'b';
        image[size - 1] = 'c';
    });
    return cases;
}
