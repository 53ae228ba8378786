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

// Stand-in until the field items are built: a table of 64 areas that live
// until released (no collision is run). A handle is the slot in bits 0-5 and
// a generation above, so a handle of a reused slot no longer resolves; Create
// answers -1 when the table is full. Every call is reported (plat::TraceCall).
class CHitAreaManager
{
public:
    // table 8 (damage rows) or 9 (item damage rows).
    static int32_t Create(int32_t table, const HitAreaDesc& desc);
    // Clears the area's alive byte; the manager frees it in its update.
    static void Release(int32_t handle);
    static CHitArea* Find(int32_t handle);
};

// Test hooks of the stand-in: what the table holds and what was asked of it.
int32_t GetLiveHitAreaCount();
int32_t GetHitAreaCreateCount();
int32_t GetHitAreaReleaseCount();
// The description an area was made from; null for a handle that does not resolve.
const HitAreaDesc* GetHitAreaDesc(int32_t handle);
void ResetHitAreas();
