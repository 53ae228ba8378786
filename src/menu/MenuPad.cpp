/*
 * Forwards the menus' pad reads and layer switches to installed callbacks, with a fixed answer
 * where one is absent. The repeat reader and the layer hooks are installed separately, so
 * GetRepeat() and GetRepeat(layer) can come from different sources.
 */
#include "menu/MenuPad.h"

namespace menupad {
namespace {

RepeatReader g_reader = nullptr;
LayerHooks g_hooks;

}  // namespace

void SetRepeatReader(RepeatReader reader) { g_reader = reader; }

RepeatReader GetRepeatReader() { return g_reader; }

uint32_t GetRepeat() { return g_reader != nullptr ? g_reader() : 0; }

// Replaces the whole set: members left null drop the hooks installed before.
void SetLayerHooks(const LayerHooks& hooks) { g_hooks = hooks; }

const LayerHooks& GetLayerHooks() { return g_hooks; }

uint32_t GetRepeat(int32_t layer) { return g_hooks.repeat != nullptr ? g_hooks.repeat(layer) : 0; }

uint32_t GetPressed(int32_t layer) { return g_hooks.pressed != nullptr ? g_hooks.pressed(layer) : 0; }

void EnableLayer(int32_t layer)
{
    if (g_hooks.enable != nullptr)
        g_hooks.enable(layer);
}

void DisableLayer(int32_t layer)
{
    if (g_hooks.disable != nullptr)
        g_hooks.disable(layer);
}

bool IsLayerSet(int32_t layer) { return g_hooks.isLayerSet != nullptr && g_hooks.isLayerSet(layer); }

bool IsFieldLayerEnabled() { return g_hooks.isFieldLayerEnabled != nullptr && g_hooks.isFieldLayerEnabled(); }

// Unlike the other queries, this one answers true without a hook, so input counts as free by
// default.
bool IsInputFree() { return g_hooks.isInputFree == nullptr || g_hooks.isInputFree(); }

}  // namespace menupad
