#pragma once

#include <cstdint>

// The sound-effect id of voice kind 1..6 for voice type 0..15; -1 for any
// other type or kind.
int32_t VoiceSeId(int32_t voiceType, int32_t voiceKind);
