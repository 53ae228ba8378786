#pragma once

#include "graphics/FadeSet.h"

// A half-black layer over the whole picture (colour 0x7F000000) in render
// bucket 7: a fade layer that stays covered.
class CScreenDimmer : public CFadeLayer
{
public:
    static constexpr uint32_t kColour = 0x7F000000u;
    static constexpr uint8_t kBucket = 7;

    CScreenDimmer() : CFadeLayer(float(kColour >> 24) / 255.0f, kBucket) { level = 1.0f; }
};
