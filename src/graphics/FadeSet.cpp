/*
 * Runs timed black fades over the screen and holds pad input back while they cover it. FadeIn and
 * FadeOut set a layer's start level, rate and time; CFadeSet::Update then moves the levels and
 * decides on the pad, and CFadeSet::Draw queues the layers that show, which are painted later in
 * CFadeLayer::Draw. The free functions work on one shared set, so they find no layer before
 * CreateFadeSet or after DestroyFadeSet.
 */
#include "graphics/FadeSet.h"

#include "foundation/memory/HeapAlloc.h"
#include "graphics/GeStateCache.h"
#include "graphics/GraphicsSystem.h"
#include "platform/display/GeList.h"

#include <algorithm>
#include <iterator>

namespace {

CFadeSet* s_fadeSet = nullptr;
FadePadHooks s_padHooks;

constexpr uint8_t kFadeInDelayFrames = 2;
constexpr int32_t kUnheldLayer = 2;

CFadeLayer* Layer(int32_t layer) { return s_fadeSet != nullptr ? s_fadeSet->GetLayer(layer) : nullptr; }

void LeaveFadeBlend()
{
    if (g_geStateCache != nullptr)
        g_geStateCache->SetBlendFunc(0, 8, 9, 0, 0);
}

}  // namespace

void SetFadePadHooks(const FadePadHooks& hooks) { s_padHooks = hooks; }

const FadePadHooks& GetFadePadHooks() { return s_padHooks; }

void CFadeLayer::Draw(const uintptr_t*)
{
    if (g_geStateCache != nullptr)
        g_geStateCache->SetBlendFunc(0, 2, 3, 0, 0);
    // The product is cut, not rounded: a covered layer at opacity 0.5 gives 127.5, so alpha 127
    // and colour 0x7F000000.
    const uint32_t alpha = uint32_t(level * opacity * 255.0f) & 0xFF;
    g_graphicsSystem.FillScreen(alpha << 24);
    LeaveFadeBlend();
}

void CFadeLayer::Submit()
{
    if (level <= 0.0f)
        return;
    if (CRenderManager* manager = GetRenderManager())
        manager->Submit(bucket, this, 0, 0, 0);
}

void CScreenTint::Draw(const uintptr_t*)
{
    if (g_geStateCache != nullptr)
        g_geStateCache->SetBlendFunc(0, 2, 10, 0, 0xFFFFFF);
    g_graphicsSystem.FillScreen(colour);
    LeaveFadeBlend();
}

CFadeSet::CFadeSet()
{
    for (int32_t i = 0; i < kLayerCount; ++i)
        m_layers[i] = NewInHeap<CFadeLayer>(kHeapGameResource, i == 3 ? 0.5f : 1.0f, uint8_t(i == 2 ? 7 : 9));
}

CFadeSet::~CFadeSet()
{
    for (CFadeLayer*& layer : m_layers) {
        DeleteInHeap(layer);
        layer = nullptr;
    }
    ReleasePad();
}

bool CFadeSet::IsValid() const
{
    return std::all_of(std::begin(m_layers), std::end(m_layers), [](const CFadeLayer* l) { return l != nullptr; });
}

void CFadeSet::Update(float dt)
{
    for (CFadeLayer* layer : m_layers) {
        if (layer == nullptr || layer->timeLeft <= 0.0f)
            continue;
        // The delay uses up frames, not time: timeLeft stays whole, so a fade in still runs its
        // full length afterwards.
        if (layer->delayFrames > 0) {
            --layer->delayFrames;
            continue;
        }
        // The clamp catches the last step: a 1 s fade out at dt 0.3 goes 0.3, 0.6, 0.9, then 1.2
        // becomes 1.
        layer->level = std::clamp(layer->level + layer->rate * dt, 0.0f, 1.0f);
        layer->timeLeft -= dt;
    }
    bool hold = false;
    for (int32_t i : {0, 1, 3}) {
        const CFadeLayer* layer = m_layers[i];
        // A positive rate marks a fade out, which holds from its start; a fade in holds until its
        // level is down to 0.5. Layer 3's opacity plays no part here.
        if (layer != nullptr && ((layer->timeLeft > 0.0f && layer->rate > 0.0f) || layer->level > 0.5f))
            hold = true;
    }
    if (hold)
        HoldPad();
    else
        ReleasePad();
}

void CFadeSet::Draw()
{
    for (CFadeLayer* layer : m_layers)
        if (layer != nullptr)
            layer->Submit();
}

CFadeLayer* CFadeSet::GetLayer(int32_t layer) { return layer >= 0 && layer < kLayerCount ? m_layers[layer] : nullptr; }

void CFadeSet::HoldPad()
{
    if (m_padHeld)
        return;
    m_padHeld = 1;
    if (s_padHooks.take != nullptr)
        s_padHooks.take();
}

void CFadeSet::ReleasePad()
{
    if (!m_padHeld)
        return;
    m_padHeld = 0;
    if (s_padHooks.release != nullptr)
        s_padHooks.release();
}

CFadeSet* CreateFadeSet()
{
    if (s_fadeSet == nullptr)
        s_fadeSet = NewInHeap<CFadeSet>(kHeapGameResource);
    // A set missing a layer is destroyed again, which also clears s_fadeSet, so the caller gets
    // null.
    if (s_fadeSet != nullptr && !s_fadeSet->IsValid())
        DestroyFadeSet();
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
    // The old rate can stay here, as Update skips a layer whose timeLeft is not above 0.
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
    if (fade != nullptr) {
        fade->timeLeft = seconds;
        fade->delayFrames = 0;
        if (seconds <= 0.0f) {
            fade->level = 1.0f;
        } else {
            fade->level = 0.0f;
            fade->rate = 1.0f / seconds;
        }
    }
    // Held at once, as input could otherwise pass until the next Update. A number with no layer
    // holds too, and that Update lets go unless a real layer still needs the pad.
    if (layer != kUnheldLayer && s_fadeSet != nullptr)
        s_fadeSet->HoldPad();
    return fade != nullptr;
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
    // A held pad is given back by the next Update, not here.
    for (int32_t layer = 0; layer < CFadeSet::kLayerCount; ++layer)
        FadeIn(layer, 0.0f);
}
