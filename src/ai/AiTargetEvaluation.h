#pragma once

#include <cstdint>

class CActor;
class CCollectSpot;
struct AiPointRecord;
struct AiTableRecord;

// Handle kinds (the top 8 bits of a handle) the companions look at.
constexpr uint32_t kAiHandleKindCharacter = 2;
constexpr uint32_t kAiHandleKindSpot = 7;
constexpr uint32_t AiHandleKind(int32_t handle) { return static_cast<uint32_t>(handle) >> 24; }

// Which rows of the logic bank a target offers its suggestion kinds by: mode
// 0 the point rows by class, mode 1 the class's table rows by target state.
struct CAiTargetRecord
{
    const AiPointRecord* tableA = nullptr;
    const AiTableRecord* tableB = nullptr;
    int32_t mode = -1;
    int32_t cls = -1;
};

// A target's class in the scanner's numbering: the class in mode 0, the
// class + 31 in mode 1, -1 otherwise.
int32_t AiTargetClass(const CAiTargetRecord& record);

// A character's target state 0..12 from its timed-status word: the first of
// the state bits that is set.
int32_t AiTargetStateOf(uint32_t timedStatus);

bool EvaluateTarget(CAiTargetRecord& record, int32_t* state, int32_t handle);
bool EvaluateCharacterTarget(CAiTargetRecord& record, int32_t* state, const CActor* character);
bool EvaluateSpotTarget(CAiTargetRecord& record, int32_t* state, const CCollectSpot* spot);

bool KindBit(const CAiTargetRecord& record, int32_t kind, int32_t state);
// Mode 0: the class's value (-1 for classes 22-27 and above 30); other
// modes: the state's value (0 for a state above 12).
int32_t KindValue(const CAiTargetRecord& record, int32_t kind, int32_t state);

bool SuggestionApplies(int32_t id, int32_t handle, const CAiTargetRecord& record, int32_t state);
bool SuggestionAppliesToKind(int32_t kind, int32_t handle, const CAiTargetRecord& record, int32_t state);
bool IsTargetUsableForKind(int32_t kind, int32_t handle);

// View range 0 (close: what the companions notice) and 1 (the camera's
// widened screen).
bool IsTargetInView0(int32_t handle);
bool IsTargetInView1(int32_t handle);
bool IsCharacterInView1(const CActor* character);
