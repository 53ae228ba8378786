#include "graphics/FadeSet.h"

#include <algorithm>

#include "foundation/memory/HeapAlloc.h"

namespace {
CFadeSet* s_fadeSet = nullptr;

constexpr uint8_t kFadeInDelayFrames = 2;

CFadeLayer* Layer(int32_t layer) { return s_fadeSet != nullptr ? s_fadeSet->GetLayer(layer) : nullptr; }
}  // namespace

CFadeSet::CFadeSet()
{
    m_layers[2].bucket = 7;
    m_layers[3].opacity = 0.5f;
}

void CFadeSet::Update(float dt)
{
    for (CFadeLayer& layer : m_layers) {
        if (layer.timeLeft <= 0.0f)
            continue;
        if (layer.delayFrames > 0) {
            --layer.delayFrames;
            continue;
        }
        layer.level = std::clamp(layer.level + layer.rate * dt, 0.0f, 1.0f);
        layer.timeLeft -= dt;
    }
}

void CFadeSet::Draw() {}

CFadeLayer* CFadeSet::GetLayer(int32_t layer) { return layer >= 0 && layer < kLayerCount ? &m_layers[layer] : nullptr; }

CFadeSet* CreateFadeSet()
{
    if (s_fadeSet == nullptr)
        s_fadeSet = NewInHeap<CFadeSet>(kHeapGameResource);
    return s_fadeSet;
}

void DestroyFadeSet()
{
    DeleteInHeap(s_fadeSet);
    s_fadeSet = nullptr;
}

CFadeSet* GetFadeSet() { return s_fadeSet; }

bool FadeIn(int32_t layer, float seconds)
{
    CFadeLayer* fade = Layer(layer);
    if (fade == nullptr)
        return false;
    fade->timeLeft = seconds;
    if (seconds <= 0.0f) {
        fade->level = 0.0f;
        fade->delayFrames = 0;
    } else {
        fade->level = 1.0f;
        fade->delayFrames = kFadeInDelayFrames;
        fade->rate = -1.0f / seconds;
    }
    return true;
}

bool FadeOut(int32_t layer, float seconds)
{
    CFadeLayer* fade = Layer(layer);
    if (fade == nullptr)
        return false;
    fade->timeLeft = seconds;
    fade->delayFrames = 0;
    if (seconds <= 0.0f) {
        fade->level = 1.0f;
    } else {
        fade->level = 0.0f;
        fade->rate = 1.0f / seconds;
    }
    return true;
}

bool IsFading(int32_t layer)
{
    const CFadeLayer* fade = Layer(layer);
    return fade != nullptr && fade->timeLeft > 0.0f;
}

bool IsFadeClear(int32_t layer)
{
    const CFadeLayer* fade = Layer(layer);
    return fade != nullptr && fade->level <= 0.0f;
}

bool IsFadeCovered(int32_t layer)
{
    const CFadeLayer* fade = Layer(layer);
    return fade != nullptr && fade->level >= 1.0f;
}

void ClearAllFades()
{
    for (int32_t layer = 0; layer < CFadeSet::kLayerCount; ++layer)
        FadeIn(layer, 0.0f);
}
