#pragma once

#include "app/task/Sequence.h"

// The ad-hoc connection notice sequence (UI flag 80) in its least form: no
// connection is ever noticed on this host, so it only runs, never finishes,
// and is deleted by the overlay manager once someone else clears the flag
// (the flag board sits above this library).
class CAdhocNoticeSequence : public CSequence
{
public:
    CAdhocNoticeSequence() : CSequence(127) {}
    void Update(float) override {}
    bool IsFinished() override { return false; }
};
