#pragma once

#include <cstdint>

class CEveningPartyList;
class CFeastSpaRecord;
struct CParamRowView;

// The evening's cast requests: the party's or the feast's cast with the
// row's values. Their scenes belong to the screens still to come: a posted
// request is counted and done at once.
void PostEveningRequest(const int32_t* cast, int32_t castCount, int32_t firstValue, int32_t secondValue);
// The party's eight cast ids with the EveningPartyParam row's s16 at 6; the
// spa's sixteen with the FeastSpaParam row's s16 values at 6 and 8. True
// when queued.
bool PostPartyCastRequest(const CEveningPartyList& parties, const CParamRowView& row);
bool PostSpaCastRequest(const CFeastSpaRecord& feasts, const CParamRowView& row);
bool AreEveningRequestsDone();
uint32_t GetPostedEveningRequestCount();
// The values of the last posted request.
int32_t GetLastEveningRequestValue(int32_t which);
