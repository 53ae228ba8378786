#pragma once

#include "app/task/Sequence.h"

// Stands in for the ad-hoc connection notice sequence (UI flag 80) until it
// is built. The real sequence clears flag 80 when it ends; the flag board
// sits above this library, so the stand-in only runs, never finishes, and is
// deleted by the overlay manager once someone else clears the flag.
class CAdhocNoticeSequence : public CSequence
{
public:
    CAdhocNoticeSequence() : CSequence(127) {}
    void Update(float) override {}
    bool IsFinished() override { return false; }
};
