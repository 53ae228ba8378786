#pragma once

#include <cstdint>

// Stands in for the evening requests of the field interaction until they are
// built: a posted request (a party's or a feast's cast and event) is counted
// and done at once.
void PostEveningRequest(const int32_t* cast, int32_t castCount, int32_t eventNumber, int32_t secondValue);
bool AreEveningRequestsDone();
uint32_t GetPostedEveningRequestCount();
