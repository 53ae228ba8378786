#pragma once

#include "app/task/StepSequence.h"
#include "graphics/MathTypes.h"

#include <cstdint>

class CActorRef;

// The player's fishing on maps 301 and 610: the map-area scene adds it when
// it loads the map and removes and deletes it when it leaves. It waits for
// the interaction to choose a spot, places the player there and casts, lets
// the spot's fish come to the bait, reads the strike on circle (the window
// layer), lands the catch or plays the miss, and ends the attempt back in
// its idle step. It owns the fishing state from OnAdd to OnRemove.
class CFishingMode : public CStepSequence<CFishingMode>
{
public:
    static constexpr int32_t kStepCount = 14;
    static constexpr int32_t kDefaultMood = 200;
    static constexpr uint32_t kPadDecide = 0x10;
    static constexpr int32_t kSpecialRow = 15;

    // Steps.
    enum StepIndex : int8_t {
        kIdle = 0,
        kLineOut,
        kShowCatch,
        kCatchNotice,
        kWaitNotice,
        kItemTalk,
        kWaitItemTalk,
        kWaitFullTalk,
        kSpecialTalkEnd,
        kSpecialEvent,
        kTooEarly,
        kTooEarlyEnd,
        kTooLate,
        kTooLateEnd,
    };

    explicit CFishingMode(int32_t mapId);
    ~CFishingMode() override;

    void OnAdd() override;
    void OnRemove() override;

    int32_t GetMapId() const { return m_mapId; }
    int32_t GetPlayerEmotion() const { return m_playerEmotion; }
    int32_t GetHookedRow() const { return m_hookedRow; }
    int32_t GetSavedMood() const { return m_savedMood; }
    // The line effect asked for this frame (2420 waiting, 2440 hooked); 0
    // when none.
    int32_t GetLineEffect() const { return m_lineEffect; }

private:
    void StepIdle(float dt);
    void StepLineOut(float dt);
    void StepShowCatch(float dt);
    void StepCatchNotice(float dt);
    void StepWaitNotice(float dt);
    void StepItemTalk(float dt);
    void StepWaitItemTalk(float dt);
    void StepWaitFullTalk(float dt);
    void StepSpecialTalkEnd(float dt);
    void StepSpecialEvent(float dt);
    void StepTooEarly(float dt);
    void StepTooEarlyEnd(float dt);
    void StepTooLate(float dt);
    void StepTooLateEnd(float dt);
    void DrawNothing() {}

    // False while the hold mask holds the game; else the fish move.
    bool BeginStep(float dt);
    void UpdateFish(float dt);
    void StartCast(int32_t spot);
    void PlayCastCamera(int32_t value);
    void ShowLine(int32_t effectId);
    void KeepLine();
    void BeginBite();
    void EndFishing();
    void StrikeSpecial();
    void TalkWithSound(int32_t talkId, int32_t soundId);
    // The player's emotion, and whether it has played out.
    void PlayEmotion(CActorRef& player, int32_t id);
    bool EmotionDone(const CActorRef& player) const;

    static const StepFn kSteps[kStepCount];
    static const DrawFn kDraws[1];

    int32_t m_playerEmotion = 0;
    int32_t m_hookedRow = -1;
    int32_t m_savedMood = kDefaultMood;
    uint8_t m_landed = 1;
    int32_t m_mapId;
    // The item of the landed fish: the storage keeps no last-added item.
    int32_t m_caughtItem = -1;
    int32_t m_lineEffect = 0;
    uint8_t m_emotionPlaying = 0;
};
