/*
 * Keeps one file-local byte and hands out a writable reference.
 */
#include "field/FieldAreaState.h"

namespace {

uint8_t g_liveRequestCount = 0;

}  // namespace

uint8_t& LiveRequestCount() { return g_liveRequestCount; }
