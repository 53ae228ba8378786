#pragma once

#include "event/EventVillageServices.h"
#include "menu/NoticeQueue.h"

// The village services as the running game answers them: the pad through
// the pad focus layers, the field parts through the field interaction, the
// day's network-play flag from the game flow's requests, the scene kind from
// its record, the scene holder, the item notice flow, the request queue and
// its village requests, the talk partner and the talks from the talk manager, sound
// effects from the sound-effect player, map objects from the object manager,
// the quest stage and the pig race for the pause, the local player's status
// through the character manager, and the event player's part through the
// village event player. The game master installs it for its lifetime.
class CGameVillageServices final : public CEventVillageServices
{
public:
    uint32_t GetPadHeld(int32_t layer) const override;
    uint32_t GetPadPressed(int32_t layer) const override;
    int32_t GetPadAnalogX(int32_t layer) const override;
    int32_t GetPadAnalogY(int32_t layer) const override;
    bool IsFieldLayerEnabled() const override;
    bool IsNetworkPlayDay() const override;
    int32_t GetTalkPartnerId() const override;
    bool StartTalk(int32_t talkId) override;
    void PlaySe(int32_t id, int32_t volume) override;
    void SetMapObjectDisplayFlags(int32_t objectId, uint32_t flags) override;
    int32_t GetSceneKind() const override;
    float GetSceneSeRange() const override;
    float GetSceneSeRangeDefault() const override;
    // The scene holder has a scene context.
    bool HasSceneContext() const override;
    bool HasTalkManager() const override;
    bool IsTalkBusy() const override;
    int32_t GetSceneHolderBusy() const override;
    int32_t GetItemNoticeBusy() const override;
    void StartItemNotice(int32_t item, int32_t count) override;
    bool HasRequestQueue() const override;
    bool SubmitPartyRequest(const int32_t (&cats)[24], int32_t flag, int32_t value) override;
    int32_t CountBlockingRequests() const override;
    void SubmitClosingRequest() override;
    bool SubmitCastRequest(const int16_t* ids, int32_t count, int16_t firstValue, int16_t secondValue) override;
    int32_t CountCastRequests() const override;
    bool IsMultiplayerSessionActive() const override;
    int32_t GetSelectedCatId() const override;
    void SubmitCookingNotice(int32_t recipe, int32_t argument, int32_t catId, bool levelUp) override;
    void SubmitAptitudeReading(int32_t catId) override;
    // The quest field's stage while the quest gauge exists: closed while the
    // gauge is empty, the stage is made or finished, or its camera control
    // changes section.
    bool StageAllowsPause() const override;
    bool HasPigRace() const override;
    bool PigRaceCanPause() const override;
    void SetLocalPlayerStatusFlags(uint16_t bits) override;

    // A notice is the index of the handle these services hold on the posted
    // entry; kInvalidNotice when the queue is missing or full, or all the
    // handles are in use. The handles go with the services.
    int32_t PostNotice(int32_t messageId, int32_t slot, int32_t kind, int32_t priority, int32_t icon,
                       int32_t sound) override;
    bool IsNoticeValid(int32_t notice) const override;
    int32_t GetNoticeAnswer(int32_t notice) const override;
    void ReleaseNotice(int32_t notice) override;

private:
    CNoticeHandle m_notices[CNoticeQueue::kEntryCount];
};
