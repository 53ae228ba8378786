#pragma once

#include <cstdint>

// What the engine needs to know of a decoded image.
struct TextureDescriptor
{
    uint16_t pixelFormat = 0;
    uint16_t swizzled = 0;
    uint16_t width = 0, height = 0;
    uint16_t bitsPerPixel = 16;
    uint16_t alignment = 16;     // bytes; in texels: alignment × 8 / bits per pixel
    const void* levels[8] = {};  // engine memory
    uint16_t levelCount = 1;
    uint8_t halving = 1;      // each level halves the size
    uint8_t boundLayout = 0;  // rows laid out at the power-of-two width the level binds at
};

struct PaletteDescriptor
{
    uint32_t format = 0;
    const void* address = nullptr;  // engine memory
};

struct TextureOverridePair
{
    TextureDescriptor* texture = nullptr;
    PaletteDescriptor* palette = nullptr;
};

// The bind state of one texture: image, palette, coordinate transform,
// blending, function, filters and wrap.
struct TextureState
{
    int32_t levelMode = 0;  // 0: one level from this record; bit 2 level-mode bit; bit 0x20 coordinate transform
    int32_t extraMask = 0;  // optional groups 0x2, 0x4, 0x100, 0x200, 0x400, 0x800
    TextureDescriptor* texture = nullptr;
    PaletteDescriptor* palette = nullptr;
    TextureOverridePair* overridePair = nullptr;  // takes precedence when set
    uint32_t* precompiledList = nullptr;          // a list setting the whole state, engine memory
    int16_t bufferWidth = 0;
    int16_t paletteBlocks = 0;
    float offsetU = 0, offsetV = 0, scaleU = 1, scaleV = 1;
    int32_t blendIndex = 1;
    int32_t texFunction = 0, texComponent = 1;
    int32_t magFilter = 1, minFilter = 1;
    int32_t wrapU = 0, wrapV = 0;
};

constexpr uint32_t kTextureStateImage = 1;  // image and palette commands
constexpr uint32_t kTextureStateExtra = 2;  // the optional groups of the extra-state mask

// Writes the texture state at *cursor and advances it; with space (bytes) the
// writing stops at cursor + space and *space receives the bytes left. A null
// state binds the built-in 1 × 1 white texel. Returns 1 when everything fit,
// 0 when a group did not (that group is not written).
int32_t EmitTextureState(const TextureState* state, uint32_t** cursor, uint32_t* space, uint32_t flags);
// Same, at the list writer's cursor with its room.
int32_t EmitTextureStateToList(const TextureState* state, uint32_t flags);

// flags bit 1 frees the override pair; bit 0, or an override pair that
// existed, frees the precompiled list. Pointers are cleared.
void ReleaseTextureLists(TextureState* state, uint32_t flags);
void ReleaseAllTextureLists(TextureState* state);

// The built-in 1 × 1 white texel (5-6-5, engine memory).
const void* GetWhiteTexel();
