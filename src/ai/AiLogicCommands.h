#pragma once

#include "ai/AiLogic.h"

#include <cstdint>

// The block the record's offset field names when size bytes of it lie in the
// record's program; null otherwise, so a short block is never read.
const uint8_t* AiLogicBlock(const CAiLogicRecord& record, uint32_t field, uint32_t size);
// A condition's result with its negate flag applied.
bool ApplyNegate(bool result, const CAiLogicRecord& condition);

// The bytes of argument block each command id reads; -1 for an id outside
// its set.
int32_t AiActionLayout(int32_t id);
int32_t AiConditionLayout(int32_t id);
// Whether the record's argument block holds layout bytes within its program.
bool AiHasArguments(const CAiLogicRecord& record, int32_t layout);
// The action and condition records of a program whose argument blocks are
// shorter than their command reads (those do nothing, or are false).
int32_t AiCountShortBlocks(const CStmDataResource& program);

// The action and condition sets; null for an id without a handler.
AiActionHandler AiCommandHandlerA(int32_t id);
AiConditionHandler AiCommandHandlerB(int32_t id);
