#pragma once

#include "app/task/Sequence.h"

#include <cstdint>

// The party watch of a quest field in shared play, in its least form: a task
// that reports nothing by itself. Tests raise
// its report. Calls are reported to the call trace.
class CAdhocMemberWatch : public CSequence
{
public:
    static constexpr int32_t kReportNothing = 0;
    static constexpr int32_t kReportMemberGone = 1;
    static constexpr int32_t kReportConnectionEnded = 2;

    CAdhocMemberWatch();
    ~CAdhocMemberWatch() override;

    void Update(float dt) override;
    // A task that stays in the list until it is removed.
    bool IsFinished() override { return false; }

    int32_t GetReport() const { return m_report; }
    void SetReport(int32_t report) { m_report = report; }

private:
    int32_t m_report = kReportNothing;
};
