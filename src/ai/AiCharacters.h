#pragma once

#include <cstdint>

class CActor;

// What the AI reads of and does to the scene's characters. The character code
// installs it while a character manager exists; without it the AI sees no
// characters. Characters are opaque here: the AI keeps their pointers and
// handles and asks through this.
class IAiCharacters
{
public:
    virtual ~IAiCharacters() = default;

    // The character manager's handle table, in table order (empty slots null).
    virtual uint32_t GetSlotCount() const = 0;
    virtual CActor* GetSlot(uint32_t index) const = 0;
    // Null for a stale handle.
    virtual CActor* Resolve(int32_t handle) const = 0;
    // -1 when no character has the id.
    virtual int32_t FindHandleByCharacterId(int32_t id) const = 0;

    virtual int32_t GetHandle(const CActor* actor) const = 0;
    virtual uint16_t GetStatusFlags(const CActor* actor) const = 0;
    virtual int32_t GetCharacterId(const CActor* actor) const = 0;
    // The int16 at byte 4 of the character's parameter row; false without a
    // row.
    virtual bool GetRowLogicIndex(const CActor* actor, int32_t* out) const = 0;
    virtual bool GetPosition(const CActor* actor, float out[3]) const = 0;
    virtual bool HasKindData(const CActor* actor) const = 0;
    // The first word of the kind data: the character's current action code.
    virtual void SetActionCode(CActor* actor, int32_t code) = 0;
    // 0 when the character has no such gauge.
    virtual float GetGaugeValue(const CActor* actor, int32_t gauge) const = 0;

    // What the actor brains need to walk a character.
    virtual float GetHeading(const CActor* actor) const = 0;
    virtual float GetHitRadius(const CActor* actor) const = 0;
    virtual bool IsCarriedOrHeld(const CActor* actor) const = 0;
    // Whether the character manager leaves the character out of its updates
    // (too far from the camera): it then carries out no command.
    virtual bool IsLeftOutOfUpdates(const CActor*) const { return false; }
    // The character this one carries; -1 when none.
    virtual int32_t GetLinkedHandle(const CActor* actor) const = 0;
    // Writes an action code into the kind data and sets its command-given
    // byte; the target heading too unless heading is null. Nothing without
    // kind data.
    virtual void WriteCommand(CActor* actor, int32_t code, const float* heading) = 0;
    // The activity row of the cat of this character id (its cast file slot
    // and row id); false when it has none.
    virtual bool GetActivityRow(int32_t characterId, const uint8_t** row, uint32_t* size) const = 0;
    // Asks the character's gauge in position 6 to start (a partner's
    // catalogue action).
    virtual void StartGaugeSix(CActor*) {}

    // What the logic programs read and write of a quest-field character.
    // The defaults are a character without those parts.
    virtual int32_t GetHitPoints(const CActor*) const { return 0; }
    // The view flag word (on stage, in view, sensor bits).
    virtual int32_t GetViewFlags(const CActor*) const { return 0; }
    // The coordinate along the stage that the quest camera keeps.
    virtual float GetStageX(const CActor* actor) const
    {
        float p[3] = {0.0f, 0.0f, 0.0f};
        GetPosition(actor, p);
        return p[0];
    }
    virtual bool GetSensorCentre(const CActor* actor, float out[3]) const { return GetPosition(actor, out); }
    // The target word (a character handle) and the AI counter word.
    virtual void SetAiTarget(CActor*, int32_t) {}
    virtual int32_t GetAiCounter(const CActor*) const { return 0; }
    virtual void SetAiCounter(CActor*, int32_t) {}
    // The level counter's value; 0 without one.
    virtual int32_t GetRankValue(const CActor*) const { return 0; }
    virtual bool TestStatusBit(const CActor*, int32_t) const { return false; }
    virtual int32_t GetActionState(const CActor*) const { return 0; }
    virtual int32_t GetActionMode(const CActor*) const { return 0; }
    virtual void SetActionMode(CActor*, int32_t) {}
    virtual float GetGaugeRatio(const CActor*, int32_t) const { return 0.0f; }
    // Mark bytes 0-3 of the hit counters; 0 for a character without them.
    virtual int32_t GetMarkByte(const CActor*, int32_t) const { return 0; }
    virtual void ClearMarkByte(CActor*, int32_t) {}
    // The holdable part's state; -1 for a character without one, as the
    // combatants are: "held or free" is not true of them by a default 0.
    virtual int32_t GetHoldState(const CActor*) const { return -1; }
    // The first word of the value part; 0 without it.
    virtual int32_t GetPropertyValue(const CActor*) const { return 0; }
    // The roster key (a signed byte) and byte B of a player character; -1
    // matches no value and byte B is clear. No status record keeps a byte B:
    // it reads clear for every character.
    virtual int32_t GetRosterKey(const CActor*) const { return -1; }
    virtual int32_t GetRosterByteB(const CActor*) const { return 0; }
    // The int16 at byte offset of the character's parameter row.
    virtual bool GetRowField(const CActor*, uint32_t, int32_t*) const { return false; }
    // The int32 at byte offset of the parameter row; false without a row or
    // past a short one.
    virtual bool GetRowWord(const CActor*, uint32_t, int32_t*) const { return false; }

    // What the companions' target scanning reads. The defaults are a
    // character without timed gauges, notice part or counter gauge.
    // The timed gauges' 24-bit status word.
    virtual uint32_t GetTimedStatusWord(const CActor*) const { return 0; }
    // No character kind carries a notice part, so every character answers
    // as one without: never armed, blocked or triggered.
    virtual bool IsNoticeArmed(const CActor*) const { return false; }
    // While set, the notice cannot be triggered.
    virtual bool IsNoticeBlocked(const CActor*) const { return false; }
    virtual bool IsNoticeTriggered(const CActor*) const { return false; }
    virtual void TriggerNotice(CActor*) {}
    virtual bool TestLoaderFlag4(const CActor*) const { return false; }
    // A living roster cat, not a companion nor excluded, with a parameter
    // row and a counter gauge other than 0.
    virtual bool HasCounterValue(const CActor*) const { return false; }
    // The status record's mode word bit 2; a character without one counts as
    // present, and no status record keeps a mode word.
    virtual bool IsInField(const CActor*) const { return true; }
    // The job number (a JobParam row id) of a character whose job-present
    // byte is set; false otherwise.
    virtual bool GetJob(const CActor*, int32_t*) const { return false; }
    // Tells the field items that the party saw this character's culture
    // shock (table, id).
    virtual void PostCultureShockStimulus(int32_t, int32_t, int32_t) {}
    // The two suggestion ids a character prefers to be ordered; false
    // without preferred orders.
    virtual bool GetPreferredOrders(const CActor*, int32_t[2]) const { return false; }
    // The word of component part 19; 0 without it.
    virtual int32_t GetComponent19Word(const CActor*) const { return 0; }
    // Lets the kind data's own code clear its command byte.
    virtual void ReleaseCommand(CActor*) {}
    // The field items' record of a culture shock the character saw.
    virtual void RecordCultureShock(int32_t, int32_t, int32_t) {}
    // The action-script player plays action n; false without a player.
    virtual bool IsInAction(const CActor*, int32_t) const { return false; }
};

// What the logic programs read of the quest stage: its camera's views and
// the collection spots. Null outside quest fields, where nothing is in view.
class CCollectSpot;
class IAiQuestField
{
public:
    virtual ~IAiQuestField() = default;
    // The camera's numbered range tests of an x along the stage (0 the
    // screen distance within the view's limits, 1 the visible range widened
    // by 6, 2 the plain view).
    virtual bool IsInView(int32_t test, float x) const = 0;
    // 0 inside the visible x range widened by 6 on each side, else the signed
    // distance beyond the nearer bound.
    virtual float GetOverrun(const float point[3]) const = 0;
    virtual float GetFocusX() const = 0;
    virtual float GetAnchorX() const = 0;
    // The point the camera control keeps.
    virtual bool GetKeptPoint(float out[3]) const = 0;

    virtual uint32_t GetSpotCount() const = 0;
    virtual CCollectSpot* GetSpot(uint32_t index) const = 0;
    virtual int32_t GetSpotHandle(const CCollectSpot* spot) const = 0;
    virtual bool IsSpotGatherable(const CCollectSpot* spot) const = 0;
    virtual int32_t GetSpotViewFlags(const CCollectSpot* spot) const = 0;
    virtual int32_t GetSpotKind(const CCollectSpot* spot) const = 0;
    virtual float GetSpotStageX(const CCollectSpot* spot) const = 0;
    // A spot's position by handle; false for a stale one.
    virtual bool GetSpotPosition(int32_t handle, float out[3]) const = 0;

    // What the companions' target scanning reads of spots and the stage. The
    // defaults are a stage that is neither cleared nor lost, a spot that is
    // not used up and can be used, and no spot marks.
    // Null for a stale handle.
    virtual CCollectSpot* ResolveSpot(int32_t handle) const
    {
        for (uint32_t i = 0; i < GetSpotCount(); ++i)
            if (CCollectSpot* spot = GetSpot(i); spot != nullptr && GetSpotHandle(spot) == handle)
                return spot;
        return nullptr;
    }
    virtual bool IsSpotUsedUp(const CCollectSpot*) const { return false; }
    virtual bool CanSpotBeUsed(const CCollectSpot* spot) const { return IsSpotGatherable(spot); }
    // The spot's state flag word (1 hidden, 2 revealed).
    virtual int32_t GetSpotStateFlags(const CCollectSpot*) const { return 0; }
    virtual void RevealSpot(CCollectSpot*) {}
    virtual void SetSpotSecondMark(CCollectSpot*) {}
    virtual bool IsStageCleared() const { return false; }
    virtual bool IsStageLost() const { return false; }
    // The stage's reference x: where the party gathers with nobody present.
    // The stage keeps no such x of its own; the party gathers at the
    // camera's focus x.
    virtual float GetReferenceX() const { return GetFocusX(); }
    // Moves an x outside the camera's plain view (test 2) onto its nearer
    // edge.
    virtual float ClampToView(float x) const { return x; }
};

void SetAiQuestField(IAiQuestField* field);
IAiQuestField* GetAiQuestField();

// Status flags of the message routing.
constexpr uint16_t kAiStatusCombatant = 0x0040;

// Status flags the AI tests.
constexpr uint16_t kAiStatusLocalPlayer = 0x0002;
constexpr uint16_t kAiStatusFriendly = 0x0004;
constexpr uint16_t kAiStatusNetworkCopy = 0x0008;
constexpr uint16_t kAiStatusStuckTest = 0x0010;
constexpr uint16_t kAiStatusDisabled = 0x0080;

// View flag word bits the perception tests.
constexpr int32_t kAiViewListed = 0x0200;
constexpr int32_t kAiViewSensed = 0x8000;
// A collection spot's flag of being on stage.
constexpr int32_t kAiSpotOnStage = 0x0020;

void SetAiCharacters(IAiCharacters* characters);
IAiCharacters* GetAiCharacters();
