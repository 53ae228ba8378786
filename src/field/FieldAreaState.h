#pragma once

#include <cstdint>

// The live-request counter: field requests that count themselves raise it
// while they live and lower it when they end (the event scripts' tasks do,
// from construction to destruction).
uint8_t& LiveRequestCount();
