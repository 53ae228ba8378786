/*
 * Traces the task's construction and destruction and does nothing per frame, so its report changes
 * only through SetReport.
 */
#include "multiplayer/AdhocMemberWatch.h"

#include "platform/host/CallTrace.h"

CAdhocMemberWatch::CAdhocMemberWatch() : CSequence(127) { plat::TraceCall("CAdhocMemberWatch::CAdhocMemberWatch"); }

CAdhocMemberWatch::~CAdhocMemberWatch() { plat::TraceCall("CAdhocMemberWatch::~CAdhocMemberWatch"); }

void CAdhocMemberWatch::Update(float) {}
