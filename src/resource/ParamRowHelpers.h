#pragma once

#include "resource/ParamRowView.h"

#include <cstdint>

class CRandomGenerator;

// The row of id in table key of the parameter database; empty without
// database, table or row.
CParamRowView LookUpParamRow(int32_t key, uint32_t id);

// lo + (next draw mod span), span = hi - lo + 1 as an unsigned number; the
// raw draw for a span of 0 (the whole 32-bit range).
int32_t RandomSourceRange(CRandomGenerator& source, int32_t lo, int32_t hi);

// GameRule.param (key 80): u8 at 32 + i, u8 at 42 + i, u16 at 52 + 2i.
int32_t GameRuleByte32(const CParamRowView& row, int32_t i);
int32_t GameRuleByte42(const CParamRowView& row, int32_t i);
int32_t GameRuleValue52(const CParamRowView& row, int32_t i);
// FarmEstablishment.param (key 66): u16 at 78 + 2i.
int32_t FarmEstablishmentValue78(const CParamRowView& row, int32_t i);

// Se.param (key 11). The variant: one of the leading ids above 0 among the
// eight int16 at 0..14, drawn from source; -1 when there is none.
int32_t SeRowPickVariant(const CParamRowView& row, CRandomGenerator& source);
// The pitch offset: with a range (s8 at 18 .. s8 at 19; used when the top is
// not 0 or the bottom is negative) a draw in it, clamped to -127..127;
// otherwise the s8 at 17. A range whose top lies below its bottom gives the
// bottom (clamped) without a draw. 0 without row.
int32_t SeRowPickPitchOffset(const CParamRowView& row, CRandomGenerator& source);

// TalkCondition.param (key 85): the row starts with one bit per talk id of
// 702..777, 800, 810, 820, 825, 830..880, 826 (bit i: bit i mod 8 of byte
// i / 8). True when the id is listed and its bit set.
bool TalkConditionAppliesTo(const CParamRowView& row, int32_t talkId);

// VillageCollectPoint.param (key 76): the emotion variant of the int32 at 0.
int32_t ResolveCollectPointEmotion(const CParamRowView& row);

// PigRaceAI.param (key 64): (100 - u8 at offset) / 50, for the offsets 32,
// 33, 35, 36 and 37; 1.0 without row.
float PigRaceAiFactor(const CParamRowView& row, uint32_t offset);
