#pragma once

#include "app/task/StepSequence.h"
#include "foundation/text/String.h"
#include "menu/InfoWindow.h"

#include <cstdint>

class CLayoutDialog;

// The feast spa (UI flag 59): an evening at the spa with the day's guests
// for the price of FeastSpaParam's row 0. Paying books the spa and asks for
// the day's end; the spa takes guests only from half a day on.
class CFeastSpaMenu : public CStepSequence<CFeastSpaMenu>
{
public:
    static constexpr uint8_t kPriority = 127;
    static constexpr int32_t kFlag = 59;
    static constexpr int32_t kTableKey = 83;
    static constexpr int32_t kMaxGuests = 16, kNamesPerPanel = 8;
    static constexpr const char* kLayoutName = "Layout_Feast_spa";

    CFeastSpaMenu();
    ~CFeastSpaMenu() override = default;
    void OnRemove() override;

    // The price (u16 at 2 of row 0); 0 without the row.
    static int32_t GetPrice();
    // Half a day gone; true without a village clock.
    static bool IsOpen();
    int32_t GetGuestCount() const { return m_nameCount; }
    bool IsAsking() const { return m_step == kStepConfirm; }
    bool IsNoticing() const { return m_step == kStepNotice; }

private:
    enum Step : int8_t { kStepOpen = 0, kStepMain, kStepConfirm, kStepNotice, kStepClose };

    void StepOpen(float dt);
    void StepMain(float dt);
    void StepConfirm(float dt);
    void StepNotice(float dt);
    void StepClose(float dt);

    void BuildNames();
    void FillNames();
    void FillPrice();
    void Close();

    static const StepFn kSteps[5];
    static const DrawFn kDraws[1];

    const char* m_names[kMaxGuests] = {};
    int32_t m_nameCount = 0;
    CInfoWindow m_info;
};
