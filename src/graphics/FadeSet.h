#pragma once

#include "graphics/RenderManager.h"

#include <cstdint>

// One black fade layer, drawn over the whole screen from its render bucket
// while its level is above 0. Its level moves from one end toward the other
// over the time of the last FadeIn or FadeOut.
class CFadeLayer : public CRenderItem
{
public:
    CFadeLayer(float opacityScale, uint8_t drawBucket) : opacity(opacityScale), bucket(drawBucket) {}

    // Black with alpha level × opacity; leaves the blend (add, 8, 9) behind.
    void Draw(const uintptr_t* arguments) override;
    // To its bucket with key 0, only while level > 0.
    void Submit() override;

    float level = 0.0f;     // 0 clear, 1 covered
    float opacity = 1.0f;   // scales the level when the layer is drawn
    float timeLeft = 0.0f;  // > 0 while a fade runs
    float rate = 0.0f;      // +1/t for a fade out, −1/t for a fade in
    uint8_t delayFrames = 0;
    uint8_t bucket = 9;
};

// A colour added to the whole picture (destination + colour × alpha), the
// map's tint. Submitted by the scenes to bucket 7.
class CScreenTint : public CRenderItem
{
public:
    void Draw(const uintptr_t* arguments) override;

    uint32_t colour = 0x7F000000u;  // R low, alpha high
};

// How the fade set holds pad input back: one count of the pad focus's
// suspension, taken and given back (each idempotent). The application
// installs it at start-up; without it fades hold nothing.
struct FadePadHooks
{
    void (*take)() = nullptr;
    void (*release)() = nullptr;
};
void SetFadePadHooks(const FadePadHooks& hooks);
const FadePadHooks& GetFadePadHooks();

// The four numbered fade layers (0, 1 and 3 in bucket 9, layer 2 in bucket 7;
// layer 3 at half opacity). While layer 0, 1 or 3 covers more than half the
// screen or is fading out, pad input is held back.
class CFadeSet
{
public:
    static constexpr int32_t kLayerCount = 4;

    CFadeSet();
    ~CFadeSet();
    CFadeSet(const CFadeSet&) = delete;
    CFadeSet& operator=(const CFadeSet&) = delete;

    // False when a layer could not be made (game-resource heap).
    bool IsValid() const;
    // Once per frame: runs every layer's fade by dt (a fade in first waits
    // two frames), then takes or gives back the pad.
    void Update(float dt);
    // Once per frame: submits every layer that is not clear.
    void Draw();

    // Null for a number outside 0..3.
    CFadeLayer* GetLayer(int32_t layer);
    // Holds the pad until the next update decides (FadeOut of a layer other than 2).
    void HoldPad();
    bool IsHoldingPad() const { return m_padHeld != 0; }

private:
    void ReleasePad();

    CFadeLayer* m_layers[kLayerCount] = {};
    uint8_t m_padHeld = 0;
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
// Any number but 2 (also no layer) holds the pad.
bool FadeOut(int32_t layer, float seconds);
bool IsFading(int32_t layer);
bool IsFadeClear(int32_t layer);
bool IsFadeCovered(int32_t layer);
// FadeIn with 0 seconds on every layer.
void ClearAllFades();
