#pragma once

#include <cstdint>

// One black fade layer: its level moves from one end toward the other over
// the time of the last FadeIn or FadeOut.
struct CFadeLayer
{
    float level = 0.0f;     // 0 clear, 1 covered
    float opacity = 1.0f;   // scales the level when the layer is drawn
    float timeLeft = 0.0f;  // > 0 while a fade runs
    float rate = 0.0f;      // +1/t for a fade out, -1/t for a fade in
    uint8_t delayFrames = 0;
    uint8_t bucket = 9;
};

// The four numbered fade layers. Layers hold their level and timing; drawing
// them and the pad suspension they cause come with the render buckets.
class CFadeSet
{
public:
    static constexpr int32_t kLayerCount = 4;

    CFadeSet();

    // Once per frame: runs every layer's fade by dt (a fade in first waits two frames).
    void Update(float dt);
    void Draw();

    // Null for a number outside 0..3.
    CFadeLayer* GetLayer(int32_t layer);

private:
    CFadeLayer m_layers[kLayerCount];
};

// Made on the game-resource heap; returns the existing set when there is one,
// null when the allocation fails.
CFadeSet* CreateFadeSet();
void DestroyFadeSet();
CFadeSet* GetFadeSet();

// Layer 0..3 of the fade set; every other number (or no fade set) is no layer,
// for which the calls return false.
// Clear at once for seconds <= 0; else covered, then clearing after two frames.
bool FadeIn(int32_t layer, float seconds);
// Covered at once for seconds <= 0; else clear, then covering over the time.
bool FadeOut(int32_t layer, float seconds);
bool IsFading(int32_t layer);
bool IsFadeClear(int32_t layer);
bool IsFadeCovered(int32_t layer);
// FadeIn with 0 seconds on every layer.
void ClearAllFades();
