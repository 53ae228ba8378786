/*
 * Reports its construction, destruction and each Update to the call trace and keeps no state.
 */
#include "multiplayer/AdhocWatcher.h"

#include "platform/host/CallTrace.h"

CAdhocWatcher::CAdhocWatcher() { plat::TraceCall("CAdhocWatcher::CAdhocWatcher"); }

CAdhocWatcher::~CAdhocWatcher() { plat::TraceCall("CAdhocWatcher::~CAdhocWatcher"); }

void CAdhocWatcher::Update(float) { plat::TraceCall("CAdhocWatcher::Update"); }
