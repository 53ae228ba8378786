#pragma once

#include <cstdint>

// Where the quest party gathers along x: the members' mean (less their side
// offsets), kept clear of the opponents the scanner sees nearby and inside
// the camera's view. Cached until the commander drops it every fourth
// update.
class CAiAnchorSearch
{
public:
    static CAiAnchorSearch* Create();
    static void Destroy();
    static CAiAnchorSearch* Get();

    void Init() {}
    void Shutdown() {}

    // Always true: without members present the anchor is the stage's
    // reference x.
    bool GetAnchor(float out[3]);
    void Invalidate() { m_cached = 0; }

    // The distance kept from an opponent of the rank; 0 for other ranks.
    static float KeepOffOf(int32_t rank);

private:
    void Compute();

    int32_t m_cached = 0;
    float m_anchor[3] = {};
};
