#pragma once

#include "field/TalkWorld.h"

// The field world of the running game for talk and the interaction
// controller: the character manager's characters, the camera manager, the
// village event player. Installed at start-up.
class CGameTalkWorld : public CTalkWorld
{
public:
    uint32_t GetCharacterCount() const override;
    bool GetCharacter(uint32_t index, CFieldCharacterView* out) const override;
    bool FindCharacter(int32_t id, CFieldCharacterView* out) const override;
    bool GetLocalPlayer(CFieldCharacterView* out) const override;
    void SetInTalk(int32_t id, bool on) override;
    void SetPlayerHeld(bool on) override;
    uint32_t GetRawPadPressed() const override;
    bool IsPartnerBusy(int32_t id) const override;
    bool IsMotionFinished(int32_t id) const override;
    void SetEmotion(int32_t id, int32_t emotion) override;
    void ResetEmotion(int32_t id) override;
    void PlayVoice(int32_t id, int32_t kind) override;
    // Turning is the character's own: the face-player and turn-back requests
    // are the controller's requests A and B, which its action script takes.
    bool IsFreeToTurn(int32_t id) const override;
    void RequestFacePlayer(int32_t id) override;
    void RequestTurnBack(int32_t id) override;
    // Mark kind i is the character's marker effect i; the tick moves the
    // running ones along.
    void ShowMark(int32_t id, int32_t kind) override;
    void HideMark(int32_t id, int32_t kind) override;
    void TickMarks(int32_t id, float dt) override;
    // The AI manager's hold on the character's actor brain.
    void SetCharacterActive(int32_t id, bool on) override;
    void SuspendAi(int32_t id) override;
    void ResumeAi(int32_t id) override;
    bool StartTalkCamera(int32_t mode, int32_t partner, bool close) override;
    int32_t GetAreaId() const override;
    void PlayMapCameraTalkMotion() override;
    void PopCamera() override;
    bool GetCameraPosition(float out[3]) const override;
    // The character's world box projected under the active camera.
    bool GetScreenRect(uint32_t index, int32_t (&rect)[4]) const override;
    // No scene context and no scene asked for; free without a holder.
    bool IsSceneHolderFree() const override;
    // A culture-shock notice waits or shows, or the scene holder is not free.
    bool IsFieldBusy() const override;
    bool StartTalkAction(int32_t actionId, int32_t partner) override;
    bool StartVillageEvent(int32_t group, int32_t number, int32_t origin) override;
    bool StartBreakfastEvent(int32_t group, int32_t number) override;
    bool IsTalkEnabled() const override;
    bool HasVillageEventPlayer() const override;
    // The village event player's marks switch; on without the player.
    bool AreMarksOn() const override;
    void TriggerVillageEvent(int32_t eventId) override;
    void SetLocalPlayerHeading(float heading) override;
    void RaiseInputWait(int32_t frames, int32_t limit) override;

    // The local player's lift and carry.
    bool IsHandleFree(uint32_t handle) const override;
    bool HasLineOfSight(const float to[3]) const override;
    bool CanPlayerReach(const float to[3]) const override;
    bool IsSpaceFreeAhead() const override;
    bool CanSetDownHere() const override;
    uint32_t GetObjectCount() const override;
    bool GetObject(uint32_t index, CFieldObjectView* out) const override;
    bool LiftCharacter(uint32_t handle) override;
    bool ReleaseHeld() override;
    bool PickUpCharacter(uint32_t handle) override;
    bool PutDownCharacter() override;
    int32_t GetHeldItemHandle() const override;
    int32_t GetCarryItemHandle() const override;
    bool GetItemCharacter(int32_t itemHandle, CFieldCharacterView* out) const override;
    void PlayRefusal() override;
};

// The game's instance (static storage).
CGameTalkWorld& GetGameTalkWorld();
