#pragma once

#include "app/task/StepSequence.h"
#include "menu/NoticeQueue.h"

#include <cstdint>

class CActionKeyGuide;
class CBalloonWindow;
class CCultureShockNotice;
class CDivineData;
class CMultiplayerPlayerHud;
class CTimeGauge;
class CVillageInfoWindow;

// The village's top-level screen (UI flag 1): loads and registers the
// "Village" layout set, runs the village HUD and, every frame, creates and
// deletes the village's child screens by their UI request flags. It switches
// the pad's window layer with them, keeps the HUD visibility flags and posts
// the shared-play host-state notices.
class CVillageMenuTask : public CStepSequence<CVillageMenuTask>
{
public:
    static constexpr uint8_t kPriority = 127;
    // One per row of the child table, and one for flag 66, which opens no screen.
    static constexpr int32_t kChildSlotCount = 33;
    static constexpr int32_t kChildRowCount = 32;
    static constexpr int32_t kLayoutSlot = 1;
    static constexpr int32_t kFortuneMap = 500;

    CVillageMenuTask();
    ~CVillageMenuTask() override;

    void OnRemove() override;

    // The open child screen of the table row that owns flag; null when closed
    // or when no row has the flag.
    CSequence* GetChild(int32_t flag) const;
    // The flag of table row `row` (0..31), in visiting order.
    static int32_t ChildFlagAt(int32_t row);

    CTimeGauge* GetTimeGauge() const { return m_timeGauge; }
    CMultiplayerPlayerHud* GetPlayerHud() const { return m_playerHud; }
    CBalloonWindow* GetTalkBalloon() const { return m_talkBalloon; }
    CBalloonWindow* GetSelectBalloon() const { return m_selectBalloon; }
    CVillageInfoWindow* GetInfoWindow() const { return m_infoWindow; }
    CActionKeyGuide* GetKeyGuide() const { return m_keyGuide; }
    CCultureShockNotice* GetShockNotice() const { return m_shockNotice; }
    CDivineData* GetDivinationData() const { return m_divination; }
    const CNoticeHandle& GetHeldNotice() const { return m_notice; }

private:
    enum class Change : uint8_t { None, Opened, Closed };

    void StepLoad(float dt);
    void StepManage(float dt);
    void StepFinish(float dt);

    Change UpdateChildren();
    void UpdateWindowLayer(Change change);
    static void UpdateHudFlags();
    void UpdateNotices();
    CSequence* MakeChild(int32_t row, bool* counts);
    void Teardown();

    static const StepFn kSteps[3];
    static const DrawFn kDraws[1];

    CSequence* m_children[kChildSlotCount] = {};
    CTimeGauge* m_timeGauge = nullptr;
    CMultiplayerPlayerHud* m_playerHud = nullptr;
    CBalloonWindow* m_talkBalloon = nullptr;
    CBalloonWindow* m_selectBalloon = nullptr;
    CVillageInfoWindow* m_infoWindow = nullptr;
    CActionKeyGuide* m_keyGuide = nullptr;
    CCultureShockNotice* m_shockNotice = nullptr;
    CDivineData* m_divination = nullptr;
    CNoticeHandle m_notice;
    bool m_setLoaded = false;
};

// Compares the party host's synchronised state with the remembered host-state
// booleans and posts the first change as a notice; the handle, invalid when
// nothing changed, a request is pending, there is no host or the queue is
// full. A change is remembered only once its notice was posted.
CNoticeHandle PostHostStateNotice();
