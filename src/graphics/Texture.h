#pragma once

#include "graphics/TextureState.h"

#include <cstdint>

// The texture handle that models, fonts, menus and effects bind. Holds the
// bind state of its image.
class CTexture
{
public:
    CTexture() = default;
    virtual ~CTexture() = default;

    // Writes the image's texture state into the list being recorded. 1, or 0
    // when the list had no room.
    int32_t Bind();

    TextureState& GetState() { return m_state; }

private:
    TextureState m_state;
};
