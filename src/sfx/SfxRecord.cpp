/*
 * Describes the record kinds in one constant table and reads single fields out of a record inside
 * a file's bytes. FindSfxKindLayout searches the table by type code, which gives a caller the size
 * and track offsets to check a record against. The field readers test their range first and then
 * load little-endian; S8 and S16 go through the unsigned readers and so share their range test.
 */
#include "sfx/SfxRecord.h"

#include "foundation/util/LittleEndian.h"

#include <bit>
#include <initializer_list>

namespace {

// Sets one bit for each listed track, so {6, 7, 8, 9} gives 0x3C0. Track numbers must stay within
// 0 to 15 to fit the mask.
constexpr uint16_t U8Tracks(std::initializer_list<int> tracks)
{
    uint16_t mask = 0;
    for (int t : tracks)
        mask = static_cast<uint16_t>(mask | (1u << t));
    return mask;
}

// Record sizes run to the end of each kind's last field.
constexpr SfxKindLayout kKinds[] = {
    {-1, 3, 52, 2, {20, 36}, U8Tracks({0})},
    {0, 7, 292, 12, {100, 116, 132, 148, 164, 180, 196, 212, 228, 244, 260, 276}, U8Tracks({6, 7, 8, 9})},
    {1,
     10,
     344,
     15,
     {104, 120, 136, 152, 168, 184, 200, 216, 232, 248, 264, 280, 296, 312, 328},
     U8Tracks({3, 7, 8, 9, 10, 12})},
    {2, 4, 180, 6, {84, 100, 116, 132, 148, 164}, U8Tracks({3, 4, 5})},
    {3, 4, 252, 10, {92, 108, 124, 140, 156, 172, 188, 204, 220, 236}, U8Tracks({6, 7, 8, 9})},
    {4, 2, 140, 6, {44, 60, 76, 92, 108, 124}, U8Tracks({2, 3, 4, 5})},
    {10, 3, 144, 6, {48, 64, 80, 96, 112, 128}, 0},
    {11, 3, 25, 0, {}, 0},
    {12, 2, 64, 2, {32, 48}, 0},
    {20, 4, 144, 4, {80, 96, 112, 128}, 0},
    {21, 4, 144, 4, {80, 96, 112, 128}, 0},
    {23, 4, 144, 4, {80, 96, 112, 128}, 0},
    {50, 6, 320, 13, {112, 128, 144, 160, 176, 192, 208, 224, 240, 256, 272, 288, 304}, U8Tracks({5, 6, 7, 8, 10})},
    {51, 6, 320, 13, {112, 128, 144, 160, 176, 192, 208, 224, 240, 256, 272, 288, 304}, U8Tracks({5, 6, 7, 8, 10})},
    {55, 6, 320, 13, {112, 128, 144, 160, 176, 192, 208, 224, 240, 256, 272, 288, 304}, U8Tracks({5, 6, 7, 8, 10})},
    {60, 3, 156, 6, {60, 76, 92, 108, 124, 140}, 0},
    {61, 3, 156, 6, {60, 76, 92, 108, 124, 140}, 0},
    {62, 2, 96, 3, {48, 64, 80}, 0},
};

}  // namespace

const SfxKindLayout* FindSfxKindLayout(int32_t typeCode)
{
    for (const SfxKindLayout& kind : kKinds) {
        // The stored code widens to 32 bits before the compare, so -1 finds the root but 65535
        // finds nothing.
        if (kind.typeCode == typeCode)
            return &kind;
    }
    return nullptr;
}

int8_t SfxRecord::S8(uint32_t at) const { return static_cast<int8_t>(U8(at)); }

uint8_t SfxRecord::U8(uint32_t at) const { return Has(at, 1) ? m_file[m_offset + at] : 0; }

int16_t SfxRecord::S16(uint32_t at) const { return static_cast<int16_t>(U16(at)); }

// Both bytes must lie in the file: a field cut by its end reads as 0, not as half a value.
uint16_t SfxRecord::U16(uint32_t at) const { return Has(at, 2) ? LoadLe16(m_file + m_offset + at) : 0; }

int32_t SfxRecord::S32(uint32_t at) const
{
    return Has(at, 4) ? static_cast<int32_t>(LoadLe32(m_file + m_offset + at)) : 0;
}

float SfxRecord::F32(uint32_t at) const
{
    // The bits are reinterpreted, not converted: 0x3F800000 reads as 1.0.
    return Has(at, 4) ? std::bit_cast<float>(LoadLe32(m_file + m_offset + at)) : 0.0f;
}
