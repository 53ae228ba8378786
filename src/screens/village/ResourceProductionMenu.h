#pragma once

#include "app/task/StepSequence.h"
#include "menu/InfoWindow.h"
#include "menu/MenuCursors.h"
#include "menu/NoticeQueue.h"

#include <cstdint>

// The resources production screen (UI flag 73): hands up to 999 of one
// material from pool 2 to a production facility for one of ten offers (UI
// value 56 names the FarmEstablishment row) and shows the facility's
// production runs with the chosen count.
//
// The count never exceeds the room the facility's stock of that material has
// left, since the facility keeps only up to its limit and the rest would be
// lost. An offer without a material or an item row shows the nothing notice
// and closes the screen once it is answered. The notice closes on decide and
// on cancel alike, as every other notice a circle closes.
class CResourceProductionMenu : public CStepSequence<CResourceProductionMenu>
{
public:
    static constexpr uint8_t kPriority = 127;
    static constexpr int32_t kFlag = 73;
    static constexpr int32_t kOfferValue = 56;
    static constexpr const char* kLayoutName = "Layout_Resources_production";
    static constexpr int32_t kMaxOwned = 999, kMaxRuns = 9999;
    static constexpr uint32_t kRunsColour = 0xff466414u;
    // The notice (message slot 5) of an offer with nothing to hand over: no
    // material, none of it stored or no room for more in the facility.
    static constexpr int32_t kNothingNotice = 6062;
    // Offer row fields: the receiving facility's type, the material, the
    // production units one material adds.
    static constexpr uint32_t kFacilityTypeOffset = 65, kMaterialOffset = 16, kUnitsOffset = 36;

    enum Step : int8_t { kStepOpen = 0, kStepCount, kStepConfirm, kStepClose, kStepNotice };

    CResourceProductionMenu();
    ~CResourceProductionMenu() override = default;
    void OnRemove() override;

    int32_t GetStep() const { return m_step; }
    int32_t GetCount() const { return m_spinner.GetValue(); }
    int32_t GetMaximum() const { return m_maximum; }
    // True while the nothing notice is posted and not answered yet.
    bool IsNoticeShown() const { return m_notice.IsValid(); }
    // The facility's runs with count materials added, capped at 9999.
    int32_t RunsFor(int32_t count) const;
    // The offer code and the event after a delivery of offer n (0..9); -1
    // outside.
    static int32_t OfferCode(int32_t offer);
    static int32_t OfferEvent(int32_t offer);

private:
    void StepOpen(float dt);
    void StepCount(float dt);
    void StepConfirm(float dt);
    void StepClose(float dt);
    void StepNotice(float dt);
    void DrawNothing() {}

    void ShowRuns(bool coloured);
    void PostNothingNotice();
    // Releases the notice once it has any answer; true while it still waits.
    bool NoticeWaits();

    static const StepFn kSteps[5];
    static const DrawFn kDraws[1];

    CValueSpinner m_spinner;
    CInfoWindow m_window;
    CNoticeHandle m_notice;
    int32_t m_offer = -1;
    int32_t m_facilityType = -1;
    int32_t m_material = -1;
    int32_t m_units = 0;
    int32_t m_maximum = 0;
    uint8_t m_delivered = 0;
};
