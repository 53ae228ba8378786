/*
 * Collects the cast ids of a party or spa feast and posts them with the row's values. What remains
 * of a post is a running count and the latest two values; the cast ids are not kept.
 */
#include "field/EveningRequests.h"

#include "gamedata/records/EveningPartyList.h"
#include "gamedata/records/FeastSpaRecord.h"
#include "resource/ParamRowView.h"

namespace {

uint32_t g_posted = 0;
int32_t g_lastValues[2] = {0, 0};

}  // namespace

void PostEveningRequest(const int32_t*, int32_t, int32_t firstValue, int32_t secondValue)
{
    ++g_posted;
    g_lastValues[0] = firstValue;
    g_lastValues[1] = secondValue;
}

bool PostPartyCastRequest(const CEveningPartyList& parties, const CParamRowView& row)
{
    int32_t cast[CEveningPartyList::kCastCount];
    for (int32_t i = 0; i < CEveningPartyList::kCastCount; ++i)
        cast[i] = parties.GetCastId(i);
    // A party has one value, so the 0 replaces any second value left by an earlier spa request.
    PostEveningRequest(cast, CEveningPartyList::kCastCount, row.S16(6), 0);
    return true;
}

bool PostSpaCastRequest(const CFeastSpaRecord& feasts, const CParamRowView& row)
{
    int32_t cast[CFeastSpaRecord::kCastCount];
    for (int32_t i = 0; i < CFeastSpaRecord::kCastCount; ++i)
        cast[i] = feasts.GetCastId(i);
    PostEveningRequest(cast, CFeastSpaRecord::kCastCount, row.S16(6), row.S16(8));
    return true;
}

bool AreEveningRequestsDone() { return true; }

uint32_t GetPostedEveningRequestCount() { return g_posted; }

// Any index other than 0 or 1 answers 0 instead of reading past the array.
int32_t GetLastEveningRequestValue(int32_t which) { return which == 0 || which == 1 ? g_lastValues[which] : 0; }
