#pragma once

#include "ai/AiLogic.h"

#include <cstdint>

// The block the record's offset field names when size bytes of it lie in the
// record's program; null otherwise, so a short block is never read.
const uint8_t* AiLogicBlock(const CAiLogicRecord& record, uint32_t field, uint32_t size);
// A condition's result with its negate flag applied.
bool ApplyNegate(bool result, const CAiLogicRecord& condition);

// The action and condition sets; null for an id without a handler.
AiActionHandler AiCommandHandlerA(int32_t id);
AiConditionHandler AiCommandHandlerB(int32_t id);
