#pragma once

#include "app/task/Sequence.h"
#include "save/SaveDataManager.h"

#include <cstdint>

// The downloadable-content sequence the title runs as a child task. The
// content download is not part of the host platform, so at its first update
// the sequence posts the notice that says so (message kNoDownloadNotice of
// slot 5) and ends; argument 1 is the title's choice, 0 the parent module's
// download request.
class CDlcSequence : public CSequence
{
public:
    static constexpr int32_t kNoDownloadNotice = 3200;

    explicit CDlcSequence(int32_t argument) : CSequence(127), m_argument(argument) {}

    int32_t GetArgument() const { return m_argument; }
    void Update(float) override
    {
        if (!m_done && CSaveDataManager::GetHooks().postNotice != nullptr)
            CSaveDataManager::GetHooks().postNotice(5, kNoDownloadNotice);
        m_done = true;
    }
    bool IsFinished() override { return m_done; }

private:
    int32_t m_argument;
    bool m_done = false;
};
