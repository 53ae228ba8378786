/*
 * Keeps the current field world by unowned pointer; null selects the empty one.
 */
#include "field/TalkWorld.h"

namespace {

CTalkWorld g_emptyWorld;
CTalkWorld* g_world = &g_emptyWorld;

}  // namespace

CTalkWorld& GetTalkWorld() { return *g_world; }

void SetTalkWorld(CTalkWorld* world) { g_world = world != nullptr ? world : &g_emptyWorld; }
