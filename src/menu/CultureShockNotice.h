#pragma once

#include "app/task/Sequence.h"
#include "foundation/text/String.h"

#include <cstdint>

class CLayoutDialog;

// The popup that plays the queued culture-shock notices one after another on
// the "System" layout "Layout_Culture_Shock": the banner animation, the
// shock's text, then its points. It waits while there is no queue or nothing
// is queued, and stands still while the sound-effect hold mask is set. The
// queue stays disabled (busy) from the first notice until the popup closes.
class CCultureShockNotice : public CSequence
{
public:
    static constexpr uint8_t kPriority = 127;
    static constexpr const char* kLayoutName = "Layout_Culture_Shock";
    static constexpr float AnimTime = 1.0f;
    static constexpr float FadeTime = 0.5f;
    static constexpr float SoundDelay = 0.5f;
    static constexpr int32_t kTableCount = 9;
    static constexpr int32_t kMessageSlot = 14;

    enum Step : int8_t {
        kStepAdvance = 0,
        kStepWait,
        kStepBanner,
        kStepBannerOut,
        kStepText,
        kStepTextHold,
        kStepPoints,
        kStepPointsHold,
        kStepNext
    };

    CCultureShockNotice() : CSequence(kPriority) {}
    void Update(float dt) override;
    void OnRemove() override;
    // The popup lives until its owner deletes it.
    bool IsFinished() override { return false; }

    // While 0 no new notice starts.
    void SetAllowed(uint8_t allowed) { m_allowed = allowed; }
    int32_t GetStep() const { return m_step; }
    const char* GetText() const { return m_text.Data(); }
    bool IsSpecial() const { return m_special != 0; }
    bool WasSoundPlayed() const { return m_soundPlayed != 0; }

    // The row of a queued notice; false (nothing read) for a table index
    // outside 0..8 or a row its table lacks.
    struct Row
    {
        int32_t points = 0;
        int32_t messageId = -1;
        uint8_t special = 0;
    };
    static bool ReadRow(int32_t table, int32_t rowId, Row* out);

private:
    void Wait();
    // Takes notices off the queue until one has a row; false when none had.
    bool PopNext();
    void ShowText();
    void ShowPoints();
    void Close();
    void PlayOnBanners(int32_t command, int32_t value);
    void NextStep()
    {
        ++m_step;
        m_timer = 0;
    }

    CLayoutDialog* m_layout = nullptr;
    CLayoutDialog* m_banner = nullptr;
    CLayoutDialog* m_specialBanner = nullptr;
    CLayoutDialog* m_menu = nullptr;
    int32_t m_table = 0;
    int32_t m_rowId = 0;
    Row m_row;
    float m_timer = 0;
    uint8_t m_allowed = 1;
    uint8_t m_special = 0;
    uint8_t m_soundPlayed = 0;
    CString256 m_text;
};
