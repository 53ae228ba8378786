#pragma once

#include "event/EventVillageServices.h"
#include "menu/NoticeQueue.h"

// The village services as the running game answers them: the pad through
// the pad focus layers, the field parts through the field interaction, the
// day's network-play flag from the game flow's requests, the scene kind from
// its record, the talk partner and the talks from the talk manager, sound
// effects from the sound-effect player, map objects from the object manager,
// and the event player's part through the village event player. The in-game
// scene installs it for its lifetime.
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

    // A notice is the index of the handle these services hold on the posted
    // entry; kInvalidNotice when the queue is missing or full, or all the
    // handles are in use. The handles go with the services.
    int32_t PostNotice(int32_t messageId, int32_t slot, int32_t kind, int32_t priority, int32_t icon,
                       int32_t sound) override;
    bool IsNoticeValid(int32_t notice) const override;
    void ReleaseNotice(int32_t notice) override;

private:
    CNoticeHandle m_notices[CNoticeQueue::kEntryCount];
};
