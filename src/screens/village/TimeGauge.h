#pragma once

#include "app/task/Sequence.h"

#include <cstdint>

class CLayoutControl;
class CLayoutDialog;
class CLayoutShape;

// The village's clock and status HUD: the day dial with its hand, grey half
// and stopped-clock icon, and on demand (UI value 18) the status panel with
// the day, the village rank, the money and the village-card figures. UI
// flag 18 switches it all. A HUD task of the village task, which deletes it.
class CTimeGauge : public CSequence
{
public:
    static constexpr uint8_t kPriority = 127;
    static constexpr const char* kDialLayout = "Layout_time_gage_2";
    static constexpr const char* kPlacementLayout = "Village_FE2";
    static constexpr int32_t kMaxDay = 999;
    static constexpr int32_t kMaxMoney = 999999;

    CTimeGauge();

    void Update(float dt) override;
    void OnRemove() override;
    bool IsFinished() override { return false; }

    static const char* PanelLayoutName(int32_t variant) { return variant == 0 ? "FE_2" : "FE_2G"; }
    // The hand's angle for a day time (single precision, as the dial turns).
    static float HandAngle(int32_t dayTimeMs);
    // The figures as the panel shows them (16-bit day counter).
    static int32_t DayShown(int32_t dayCounter) { return dayCounter > kMaxDay ? kMaxDay : dayCounter; }
    static int32_t MoneyShown(int32_t money) { return money > kMaxMoney ? kMaxMoney : money; }
    bool IsPanelShown() const { return m_panelShown; }
    bool IsDialShown() const { return m_dialShown; }

private:
    enum Step : int32_t { kOpen, kRun };

    void Open();
    void Run();
    void PlacePanel();
    void ShowPanel(bool on);
    void Refresh();
    bool IsPanelForcedHidden() const;

    int32_t m_step = kOpen;
    CLayoutControl* m_dial = nullptr;
    CLayoutControl* m_stopIcon = nullptr;
    CLayoutDialog* m_panel = nullptr;
    CLayoutShape* m_hand = nullptr;
    uint8_t m_hudOn = 0;
    uint8_t m_panelOn = 1;
    uint8_t m_variant = 0;
    bool m_panelShown = false;
    bool m_dialShown = false;
    bool m_iconShown = false;
};
