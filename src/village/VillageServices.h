#pragma once

#include <cstdint>

// What the village rules ask of the layers above them: the pad, the field
// interaction and talk, the scene holder, the quest stage, the pig race, the
// village event player, the notice queue, the local player character, the
// map objects, the sound effects and the game flow's day flags. Those layers
// install one implementation at start-up (tests install fakes); this base
// answers as a game without them: no input, no field layer, nothing exists,
// nothing busy.
class CVillageServices
{
public:
    static constexpr int32_t kFieldLayer = 1;
    static constexpr int32_t kWindowLayer = 2;
    static constexpr int32_t kMessageLayer = 3;
    static constexpr int32_t kInvalidNotice = -1;

    virtual ~CVillageServices() = default;

    // System time in milliseconds, taken as 32 bits.
    virtual uint32_t GetSystemTimeMs() const;

    // Buttons held / newly pressed and the stick of input layer 1..3; 0 when
    // the layer is not enabled.
    virtual uint32_t GetPadHeld(int32_t) const { return 0; }
    virtual uint32_t GetPadPressed(int32_t) const { return 0; }
    virtual int32_t GetPadAnalogX(int32_t) const { return 0; }
    virtual int32_t GetPadAnalogY(int32_t) const { return 0; }
    virtual bool IsFieldLayerEnabled() const { return false; }

    // Field interaction: its start-of-day pending word (0 without one) and
    // its list of cats with a new workplace.
    virtual uint32_t GetStartOfDayPending() const { return 0; }
    virtual void NoticeJobChange(int32_t) const {}
    // Talk manager: whether it exists and whether a talk is busy.
    virtual bool HasTalkManager() const { return false; }
    virtual bool IsTalkBusy() const { return false; }
    // The talk manager's current partner (a character id); -1 without a talk
    // manager.
    virtual int32_t GetTalkPartnerId() const { return -1; }
    // Starts talk id (file x 100,000 + entry) now, or queues it behind a
    // pending request; false without a talk manager.
    virtual bool StartTalk(int32_t) { return false; }
    // Plays a sound effect at volume 0..127.
    virtual void PlaySe(int32_t, int32_t) {}
    // Interaction controller: whether it exists and its activity count.
    virtual bool HasInteractionController() const { return false; }
    virtual int32_t GetActivityCount() const { return 0; }
    // The field target state's busy count (a fishing attempt raises it); the
    // village clock does not run while it is above 0.
    virtual int32_t GetFieldTargetBusyCount() const { return 0; }

    // Scene holder with a scene context (a scripted scene plays).
    virtual bool HasSceneContext() const { return false; }
    // The quest stage's pause test: false while a stage and its quest record
    // exist and the record, the stage state or its camera keep the pause
    // closed; true otherwise.
    virtual bool StageAllowsPause() const { return true; }
    // Pig race: whether one exists and its pause test.
    virtual bool HasPigRace() const { return false; }
    virtual bool PigRaceCanPause() const { return false; }

    // Notice queue: posts a message box and returns its handle
    // (kInvalidNotice when the queue is full); valid test; release.
    virtual int32_t PostNotice(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return kInvalidNotice; }
    virtual bool IsNoticeValid(int32_t) const { return false; }
    // The answer recorded for a notice: 0 decide, 1 cancel, -1 none yet (or
    // no such notice).
    virtual int32_t GetNoticeAnswer(int32_t) const { return -1; }
    virtual void ReleaseNotice(int32_t) {}

    // Village event player: whether it exists, its time-slot word, and the
    // trigger and origin (1, 0, -1) of event number of group in its list 0
    // (false when it has no such event).
    virtual bool HasVillageEventPlayer() const { return false; }
    virtual void SetEventTimeSlot(int32_t) {}
    virtual bool TriggerVillageEvent(int32_t, int32_t) { return false; }

    // Sets bits in the local player character's status flags (when found).
    virtual void SetLocalPlayerStatusFlags(uint16_t) {}

    // The facility states' day-end production; false when they do not exist.
    virtual bool ApplyDayEndProduction();

    // Sets the display flags (1 drawn, 2 updated, 4 collidable) of the live
    // map object of that id; nothing without the object or its manager.
    virtual void SetMapObjectDisplayFlags(int32_t, uint32_t) {}

    // The scene-kind record: the kind of the running field scene (3, none,
    // without the record), the sound range of that kind and the default
    // range (1000 without the record).
    virtual int32_t GetSceneKind() const { return 3; }
    virtual float GetSceneSeRange() const { return 1000.0f; }
    virtual float GetSceneSeRangeDefault() const { return 1000.0f; }

    // The game flow's flag that the current day runs in network play.
    virtual bool IsNetworkPlayDay() const { return false; }

    // Scene holder: -1 without one, 1 while it holds a scene request or is
    // busy, else 0.
    virtual int32_t GetSceneHolderBusy() const { return -1; }
    // Item notice flow: -1 without one, 1 while it shows a notice, else 0;
    // the notice of count of item just obtained.
    virtual int32_t GetItemNoticeBusy() const { return -1; }
    virtual void StartItemNotice(int32_t, int32_t) {}
    // Request queue: whether it exists; the party request (24 cat ids, a
    // flag, a value), true when queued; the blocking requests alive; the
    // closing request.
    virtual bool HasRequestQueue() const { return false; }
    virtual bool SubmitPartyRequest(const int32_t (&)[24], int32_t, int32_t) { return false; }
    virtual int32_t CountBlockingRequests() const { return 0; }
    virtual void SubmitClosingRequest() {}
    // The evening's cast request (count ids, the row's two values): the
    // experience reward of the cast (gain, fatigue), true when queued; the
    // rewards alive.
    virtual bool SubmitCastRequest(const int16_t*, int32_t, int16_t, int16_t) { return false; }
    virtual int32_t CountCastRequests() const { return 0; }
    // A multiplayer session is active.
    virtual bool IsMultiplayerSessionActive() const { return false; }
    // The cat the village screens have selected (their UI value 72); -1.
    virtual int32_t GetSelectedCatId() const { return -1; }
    // Queues the notice after cooking: recipe id, the screen's argument, the
    // cat that gained points (-1 none), whether its job level rose.
    virtual void SubmitCookingNotice(int32_t, int32_t, int32_t, bool) {}
    // Queues the use of one item 4600 on a cat (its aptitude reading).
    virtual void SubmitAptitudeReading(int32_t) {}
};

// The installed services; the base's answers when none is installed.
CVillageServices& GetVillageServices();
// Installs services (null: back to the base). The object must outlive its use.
void SetVillageServices(CVillageServices* services);

// The event-script number of a map, +100 on a network-play day; 0 for maps
// without one.
int32_t MapEventScriptId(int32_t mapId);
