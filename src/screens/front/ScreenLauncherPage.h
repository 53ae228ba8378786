#pragma once

#include "menu/MenuPageFlow.h"

#include <cstdint>

// A page of a flow that opens a whole screen by its UI flag (and the UI
// values it reads), waits until the screen has cleared the flag, then hands
// the flow how the screen was left: decide takes choice 0, cancel goes back.
class CScreenLauncherPage : public CMenuPage
{
public:
    static constexpr int32_t kVillageMenuFlag = 63;

    // Sets the kind's values and flag.
    CScreenLauncherPage(CMenuPageFlow* flow, int32_t kind);
    void Update(float dt) override;

    // The flag the kind waits for, -1 for a kind that opens nothing.
    static int32_t FlagOf(int32_t kind);

    int32_t GetKind() const { return m_kind; }
    bool IsWaiting() const;

private:
    int32_t m_kind;
    uint8_t m_selectRefused = 0;
    int32_t m_pressCount = 0;
    uint8_t m_lastDecide = 0;
    uint8_t m_lastCancel = 0;
    uint8_t m_decide = 0;
    uint8_t m_cancel = 0;
    uint8_t m_handed = 0;
};
