#pragma once

#include "app/task/Sequence.h"
#include "menu/InfoWindow.h"

#include <cstdint>

// Shows the running talk's message window text in the shared information
// window while the talk asks for it (UI flag 14; flag 15 announces a new
// text), mirroring the choice count and cursor once the choices take
// input. A HUD task of the village task, which deletes it.
class CVillageInfoWindow : public CSequence
{
public:
    static constexpr uint8_t kPriority = 127;

    CVillageInfoWindow() : CSequence(kPriority) {}
    ~CVillageInfoWindow() override;

    void Update(float dt) override;
    void OnAdd() override;
    void OnRemove() override;
    bool IsFinished() override { return false; }

    const CInfoWindow& GetWindow() const { return m_window; }
    bool IsShowing() const { return m_step == kShow; }

private:
    enum Step : int32_t { kStart, kWait, kShow, kEnd };

    void Wait();
    void Show();

    CInfoWindow m_window;
    int32_t m_closeCountdown = 0;
    int32_t m_step = kStart;
};
