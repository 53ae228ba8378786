#pragma once

#include <cstdint>

class CCatRecord;
class CEveningPartyList;
class CFeastSpaRecord;
struct CParamRowView;

// The casts of tonight's evening party (eight places) and spa feast
// (sixteen), drawn each day change of single play from the eligible cats,
// and their layout into the scene holder's 32 parameters, where a few
// special characters take fixed places.
constexpr int32_t kEveningScenePlaces = 32;

// A roster cat with a Character row: an imported cat whose import is
// present; otherwise a resident of kind 0 or 1 without a request, other
// than the player's own character (id 0).
bool IsCastCandidate(const CCatRecord& cat);

// The current village's eligible cats shuffled by the game random source;
// the first eight become the cast (the rest -1), then the selection switch
// puts cat 1000 first when set.
void DrawPartyCast(CEveningPartyList& parties);
// The first sixteen of a shuffle of the eligible cats other than 7480.
void DrawSpaCast(CFeastSpaRecord& feasts);
// For jobs 1, 2, 4, 3, 0, 6, 14, 13, 5, 10 the not yet picked eligible cat
// with the most job points above 0 (the first in roster order on ties; -1
// when none); the ten picks shuffled into cast ids 0..9, 10..15 -1.
void DrawSpaBestWorkers(CFeastSpaRecord& feasts);

// places[0] 0, places 1..7 the cast's 0..6, cat 1210 at place 7, then each
// special character moved to its fixed place.
void LayOutPartyScene(const CEveningPartyList& parties, int32_t (&places)[kEveningScenePlaces]);
// The best-worker draw first when the FeastSpaParam row asks (byte 10), then
// places 1..16 the cast with the special characters at their spa places.
void LayOutSpaScene(CFeastSpaRecord& feasts, const CParamRowView& row, int32_t (&places)[kEveningScenePlaces]);

// The cast as a request to the field's request queue: the party's eight ids
// with the EveningPartyParam row's s16 at 6, the spa's sixteen with the
// FeastSpaParam row's s16 values at 6 and 8 (a row without bytes gives 0).
// True when queued.
bool PostPartyCastRequest(const CEveningPartyList& parties, const CParamRowView& row);
bool PostSpaCastRequest(const CFeastSpaRecord& feasts, const CParamRowView& row);
// No posted cast request is still alive.
bool AreEveningRequestsDone();

inline bool CanStartPartyScene() { return true; }
inline bool CanStartSpaScene() { return true; }
