#pragma once

#include "app/task/Sequence.h"
#include "menu/UiSystem.h"

#include <cstdint>

// A test screen: a task that shows nothing and lives while its request flag
// is set (it finishes once the flag is clear). One that closes itself clears
// its flag in its first update.
class CFlagScreen : public CSequence
{
public:
    static constexpr uint8_t kScreenPriority = 127;

    CFlagScreen(int32_t flag, bool clearsOwnFlag)
        : CSequence(kScreenPriority), m_flag(flag), m_clearsOwnFlag(clearsOwnFlag)
    {
    }

    void Update(float) override
    {
        if (m_clearsOwnFlag)
            UiFlagSet(m_flag, 0);
    }
    bool IsFinished() override { return UiFlagGet(m_flag) == 0; }

    int32_t GetFlag() const { return m_flag; }

private:
    int32_t m_flag;
    bool m_clearsOwnFlag;
};
