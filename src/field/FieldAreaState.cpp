#include "field/FieldAreaState.h"

namespace {

CFieldAreaState* g_fieldAreaState = nullptr;
uint8_t g_liveRequestCount = 0;

}  // namespace

CFieldAreaState* GetFieldAreaState() { return g_fieldAreaState; }

void SetFieldAreaState(CFieldAreaState* state) { g_fieldAreaState = state; }

uint8_t& LiveRequestCount() { return g_liveRequestCount; }
