#pragma once

#include <cstdint>

// One character of the field as talk and the interaction controller see it.
struct CFieldCharacterView
{
    int32_t id = -1;  // Character.param id
    float position[3] = {};
    float heading = 0.0f;  // radians about the vertical axis; forward is +z
    float radius = 0.0f;
    uint32_t statusFlags = 0;
    int32_t actionState = -1;
    int32_t kind = -1;  // the Character row's kind byte, -1 without a row
    bool active = false;
    bool held = false;
    bool carried = false;
    bool hasCatRecord = false;
    uint32_t handle = 0xFFFFFFFFu;  // the character manager's handle
    // The Character row's lift-allowed and carry-allowed bytes.
    bool liftAllowed = false;
    bool carryAllowed = false;
    // No face-player or turn-back request pending, not in the carried state.
    bool freeToTurn = true;
    // A remote player's character: the network player index of its member;
    // -1 for every other character.
    int32_t networkIndex = -1;
};

// One map object of the field as the lift scan sees it.
struct CFieldObjectView
{
    uint32_t handle = 0xFFFFFFFFu;  // the object manager's handle
    float position[3] = {};
    uint16_t flags = 0;  // 0x200 liftable, 0x100 disabled
    bool hasModel = false;
};

// The field world that conversations stage in and the interaction controller
// looks at: characters, their AI, marks and emotions, the cameras, the event
// player, the pad's input wait. The field layer sits below the character,
// AI, camera and event layers; the game installs its implementation at
// start-up. The default is an empty field: no characters, nothing happens.
class CTalkWorld
{
public:
    virtual ~CTalkWorld() = default;

    // Characters in the character manager's order.
    virtual uint32_t GetCharacterCount() const { return 0; }
    virtual bool GetCharacter(uint32_t index, CFieldCharacterView* out) const
    {
        (void)index;
        (void)out;
        return false;
    }
    virtual bool FindCharacter(int32_t id, CFieldCharacterView* out) const
    {
        (void)id;
        (void)out;
        return false;
    }
    virtual bool GetLocalPlayer(CFieldCharacterView* out) const
    {
        (void)out;
        return false;
    }

    // The local player's held-by-script bit (0x100), which stops the field
    // interaction while a village request plays.
    virtual void SetPlayerHeld(bool on) { (void)on; }
    // Buttons newly pressed on pad 0 this frame, whatever the focus layers.
    virtual uint32_t GetRawPadPressed() const { return 0; }

    // The partner's in-talk status bit.
    virtual void SetInTalk(int32_t id, bool on)
    {
        (void)id;
        (void)on;
    }
    // The partner-busy test of a page that waits for its partner.
    virtual bool IsPartnerBusy(int32_t id) const
    {
        (void)id;
        return false;
    }
    // No character counts as finished.
    virtual bool IsMotionFinished(int32_t id) const
    {
        (void)id;
        return true;
    }
    virtual void SetEmotion(int32_t id, int32_t emotion)
    {
        (void)id;
        (void)emotion;
    }
    virtual void ResetEmotion(int32_t id) { (void)id; }
    virtual void PlayVoice(int32_t id, int32_t kind)
    {
        (void)id;
        (void)kind;
    }
    // Not held, carried, lifting or carrying, not in state 24, no turn pending.
    virtual bool IsFreeToTurn(int32_t id) const
    {
        (void)id;
        return false;
    }
    virtual void RequestFacePlayer(int32_t id) { (void)id; }
    virtual void RequestTurnBack(int32_t id) { (void)id; }

    // The screen rectangle of the character's model bounds under the active
    // camera (ProjectBalloonCorners's rules); false without bounds.
    virtual bool GetScreenRect(uint32_t index, int32_t (&rect)[4]) const
    {
        (void)index;
        (void)rect;
        return false;
    }

    // The marks a character's mark part shows (kinds 0-4).
    virtual void ShowMark(int32_t id, int32_t kind)
    {
        (void)id;
        (void)kind;
    }
    virtual void HideMark(int32_t id, int32_t kind)
    {
        (void)id;
        (void)kind;
    }
    virtual void TickMarks(int32_t id, float dt)
    {
        (void)id;
        (void)dt;
    }

    // Makes the character of this id active or inactive (hidden, silent,
    // without its hit body); nothing without one.
    virtual void SetCharacterActive(int32_t id, bool on)
    {
        (void)id;
        (void)on;
    }
    virtual void SuspendAi(int32_t id) { (void)id; }
    virtual void ResumeAi(int32_t id) { (void)id; }

    // The talk camera framing partner and player (modes 0 and 1); true when
    // one was pushed.
    virtual bool StartTalkCamera(int32_t mode, int32_t partner, bool close)
    {
        (void)mode;
        (void)partner;
        (void)close;
        return false;
    }
    // The area the characters were spawned for; 0 before a spawn.
    virtual int32_t GetAreaId() const { return 0; }
    // Mode 2: the map camera's motion 2.
    virtual void PlayMapCameraTalkMotion() {}
    virtual void PopCamera() {}
    virtual bool GetCameraPosition(float out[3]) const
    {
        (void)out;
        return false;
    }

    // Starts the village event a page's action names, with the partner as
    // its subject; false when it is missing or done.
    virtual bool StartTalkAction(int32_t actionId, int32_t partner)
    {
        (void)actionId;
        (void)partner;
        return false;
    }

    // Starts a village event (group, number) with the character as its
    // origin; false when none started.
    virtual bool StartVillageEvent(int32_t group, int32_t number, int32_t origin)
    {
        (void)group;
        (void)number;
        (void)origin;
        return false;
    }
    // Starts the morning's breakfast event (group, number) with no origin
    // character; false when none started.
    virtual bool StartBreakfastEvent(int32_t group, int32_t number)
    {
        (void)group;
        (void)number;
        return false;
    }
    // The village event player exists and lets the player talk (its
    // talk-enabled flag); with no event player talk is allowed.
    virtual bool IsTalkEnabled() const { return true; }
    // Triggers the village event of the id (group x 100000 + number);
    // nothing without the event player or the event.
    virtual void TriggerVillageEvent(int32_t eventId) { (void)eventId; }
    // Turns the local player to the heading (radians about the vertical).
    virtual void SetLocalPlayerHeading(float heading) { (void)heading; }
    virtual bool HasVillageEventPlayer() const { return false; }
    // The marks switch of the village event player (on by default).
    virtual bool AreMarksOn() const { return true; }

    // Raises the pad focus's input wait to frames when it is below limit.
    virtual void RaiseInputWait(int32_t frames, int32_t limit)
    {
        (void)frames;
        (void)limit;
    }

    // Lifting and carrying by the local player. Whether the item objects may
    // take the character now (not busy).
    virtual bool IsHandleFree(uint32_t handle) const
    {
        (void)handle;
        return false;
    }
    // Nothing of the map between 0.8 above the player and 0.8 above to.
    virtual bool HasLineOfSight(const float to[3]) const
    {
        (void)to;
        return false;
    }
    // The player's link can reach the position (its clearance test).
    virtual bool CanPlayerReach(const float to[3]) const
    {
        (void)to;
        return false;
    }
    // The space in front of the player holds nothing a held cat would meet.
    virtual bool IsSpaceFreeAhead() const { return false; }
    // The carried cat can be set down in front of the player.
    virtual bool CanSetDownHere() const { return false; }
    // The map objects in the object manager's order (free slots false).
    virtual uint32_t GetObjectCount() const { return 0; }
    virtual bool GetObject(uint32_t index, CFieldObjectView* out) const
    {
        (void)index;
        (void)out;
        return false;
    }
    // Lifts the character or map object of the handle.
    virtual bool LiftCharacter(uint32_t handle)
    {
        (void)handle;
        return false;
    }
    virtual bool ReleaseHeld() { return false; }
    virtual bool PickUpCharacter(uint32_t handle)
    {
        (void)handle;
        return false;
    }
    virtual bool PutDownCharacter() { return false; }
    // The item objects of the player's hold and carry (-1 none).
    virtual int32_t GetHeldItemHandle() const { return -1; }
    virtual int32_t GetCarryItemHandle() const { return -1; }
    // The character an item object holds; false when it holds none.
    virtual bool GetItemCharacter(int32_t itemHandle, CFieldCharacterView* out) const
    {
        (void)itemHandle;
        (void)out;
        return false;
    }
    // A short refusal sound.
    virtual void PlayRefusal() {}

    // The field is busy elsewhere: a culture-shock notice waits or shows, or
    // the scene holder has a scene asked for or playing.
    virtual bool IsFieldBusy() const { return false; }

    // The scene holder: free when no scene is requested and none plays.
    virtual bool IsSceneHolderFree() const { return true; }
    // The news scene of a cat: its arrival scene (Character.param) or the
    // scene of its work group (JobParam.param), with the cat in scene
    // parameter 0 (arrival) or 1 (job); false when there is none to play.
    // Neither row has a known place for its scene, so the news asks for none
    // and goes on to its talk.
    virtual bool RequestNewsScene(bool jobChange, int32_t catId)
    {
        (void)jobChange;
        (void)catId;
        return false;
    }
};

CTalkWorld& GetTalkWorld();
// null restores the empty field.
void SetTalkWorld(CTalkWorld* world);
