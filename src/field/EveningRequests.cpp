#include "field/EveningRequests.h"

namespace {

uint32_t g_posted = 0;

}  // namespace

void PostEveningRequest(const int32_t*, int32_t, int32_t, int32_t) { ++g_posted; }

bool AreEveningRequestsDone() { return true; }

uint32_t GetPostedEveningRequestCount() { return g_posted; }
