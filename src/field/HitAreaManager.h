#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

// What a hit area is made from: where it stands, who owns it, the damage row
// and the area's kind, flags and extra byte.
struct HitAreaDesc
{
    Vector4 position{0, 0, 0, 1};
    int32_t ownerHandle = -1;
    int32_t rowId = -1;
    int32_t kind = 0;
    uint32_t flags = 0;
    uint8_t extra = 0;
};

class CHitArea
{
public:
    uint8_t alive = 0;
    Vector4 position{0, 0, 0, 1};
    void MoveTo(const Matrix44& matrix) { position = {matrix(3, 0), matrix(3, 1), matrix(3, 2), 1.0f}; }
};

// Stand-in until the field items are built: no area is ever made, so Create
// answers -1 and Find null. Every call is reported (plat::TraceCall).
class CHitAreaManager
{
public:
    // table 8 (damage rows) or 9 (item damage rows).
    static int32_t Create(int32_t table, const HitAreaDesc& desc);
    // Clears the area's alive byte; the manager frees it in its update.
    static void Release(int32_t handle);
    static CHitArea* Find(int32_t handle);
};
