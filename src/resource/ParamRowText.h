#pragma once

#include <cstdint>

// Message slots the typed rows read their texts from.
constexpr int32_t kMessageSlotGeneral = 0;          // "MenuTitle.fmg"
constexpr int32_t kMessageSlotCultureName = 8;      // "CultureName.fmg"
constexpr int32_t kMessageSlotCharacterName = 100;  // "Komio_Name.fmg"

// The text of id in a message slot; null without message bank or text.
const char* GetParamRowText(int32_t slot, int32_t id);
