/*
 * Supplies the AI with characters and a quest stage made of plain records, whose fields a test
 * sets directly and reads back afterwards. Each fake installs itself as the global source in its
 * constructor and clears that source in its destructor, so one of each kind should live at a time.
 * The AI receives opaque actor and spot pointers that are really the records' own addresses, and
 * each query casts them back. Such pointers therefore mean something only to the fake that handed
 * them out.
 */
#pragma once

#include "ai/AiCharacters.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace aitest {

// Characters the AI sees, without the character code: each is a record the
// fake hands out as an opaque CActor pointer.
class FakeCharacters final : public IAiCharacters
{
public:
    // The defaults describe a living character with kind data but no parameter row, no job and no
    // view flags. A test has to set the view flags before perception can pick the character.
    struct Character
    {
        int32_t handle = 0;
        uint16_t flags = 0;
        int32_t id = 0;
        // Gates the row queries: while this is false, GetRowLogicIndex, GetRowField and GetRowWord
        // fail whatever the row fields below hold.
        bool hasRow = false;
        int32_t rowLogicIndex = -1;
        bool hasKindData = true;
        float position[3] = {0.0f, 0.0f, 0.0f};
        int32_t actionCode = -1;
        int32_t updates = 0;  // gauge reads: one per logic-brain update
        // Hides the character from GetSlot, Resolve and the search by id. Its slot still counts
        // and its record stays alive, so pointers a test already holds remain usable.
        bool gone = false;
        float heading = 0.0f;
        float targetHeading = 0.0f;
        // Counts the commands WriteCommand accepted; SetActionCode does not add to it.
        int32_t commands = 0;
        float radius = 0.3f;
        bool carried = false;
        bool leftOut = false;  // out of the character manager's updates
        int32_t linked = -1;
        // Empty means the character has no activity row.
        std::vector<uint8_t> activity;
        int32_t hitPoints = 1;
        int32_t viewFlags = 0;
        int32_t aiTarget = -1;
        int32_t aiCounter = 0;
        int32_t rank = 0;
        uint32_t statusBits = 0;
        int32_t actionState = 0;
        int32_t actionMode = 0;
        float gaugeRatio = 0.0f;
        int32_t marks[4] = {};
        int32_t hold = -1;
        int32_t property = 0;
        int32_t rosterKey = -1;
        int32_t rosterB = 0;
        int32_t rowField8 = 0;
        // An offset that is not in the map makes the query fail instead of giving 0. Offset 8 is
        // served by rowField8 and is not looked up here.
        std::map<uint32_t, int32_t> rowFields;  // other parameter-row fields by offset
        uint32_t timedStatus = 0;
        bool noticeArmed = false;
        bool noticeBlocked = false;
        bool noticeTriggered = false;
        int32_t noticeTriggers = 0;
        int32_t job = -1;  // -1: no job
        bool inField = true;
        int32_t shocks = 0;
        int32_t action = -1;  // the action-script player's action
    };

    FakeCharacters() { SetAiCharacters(this); }
    // Clears the global source even if another fake was installed in the meantime.
    ~FakeCharacters() override { SetAiCharacters(nullptr); }

    // Returns an actor pointer that stays valid for the fake's lifetime, because each record is
    // allocated on its own and the vectors hold only pointers to it.
    CActor* Add(uint16_t flags, int32_t id)
    {
        auto* c = new Character;
        // Handles follow the slot order: the first is 33554432 + 100 = 33554532 and the next
        // 33554533. Records are not removed, so no handle comes up twice.
        c->handle = (2 << 24) + static_cast<int32_t>(m_all.size()) + 100;  // character handles are kind 2
        c->flags = flags;
        c->id = id;
        m_all.push_back(c);
        m_owned.emplace_back(c);
        return ActorOf(c);
    }
    Character& Of(CActor* actor) { return *reinterpret_cast<Character*>(actor); }
    // The cast is undone by Of and C. An actor from elsewhere would be read as a Character record,
    // so pass these only pointers that Add or the queries returned.
    static CActor* ActorOf(Character* c) { return reinterpret_cast<CActor*>(c); }

    uint32_t GetSlotCount() const override { return static_cast<uint32_t>(m_all.size()); }
    // Gives null for a gone character as well as for an index past the end. GetSlotCount does not
    // shrink, so a walk over the slots has to skip nulls.
    CActor* GetSlot(uint32_t index) const override
    {
        return index < m_all.size() && !m_all[index]->gone ? ActorOf(m_all[index]) : nullptr;
    }
    CActor* Resolve(int32_t handle) const override
    {
        for (Character* c : m_all)
            if (c->handle == handle && !c->gone)
                return ActorOf(c);
        return nullptr;
    }
    // With duplicate ids the character added first wins; a gone one is passed over. Gives -1 when
    // none is left.
    int32_t FindHandleByCharacterId(int32_t id) const override
    {
        for (Character* c : m_all)
            if (c->id == id && !c->gone)
                return c->handle;
        return -1;
    }
    int32_t GetHandle(const CActor* actor) const override { return C(actor).handle; }
    uint16_t GetStatusFlags(const CActor* actor) const override { return C(actor).flags; }
    int32_t GetCharacterId(const CActor* actor) const override { return C(actor).id; }
    // On false, out keeps its earlier value.
    bool GetRowLogicIndex(const CActor* actor, int32_t* out) const override
    {
        if (!C(actor).hasRow)
            return false;
        *out = C(actor).rowLogicIndex;
        return true;
    }
    bool GetPosition(const CActor* actor, float out[3]) const override
    {
        for (int i = 0; i < 3; ++i)
            out[i] = C(actor).position[i];
        return true;
    }
    bool HasKindData(const CActor* actor) const override { return C(actor).hasKindData; }
    void SetActionCode(CActor* actor, int32_t code) override { Of(actor).actionCode = code; }
    float GetHeading(const CActor* actor) const override { return C(actor).heading; }
    float GetHitRadius(const CActor* actor) const override { return C(actor).radius; }
    bool IsCarriedOrHeld(const CActor* actor) const override { return C(actor).carried; }
    bool IsLeftOutOfUpdates(const CActor* actor) const override { return C(actor).leftOut; }
    int32_t GetLinkedHandle(const CActor* actor) const override { return C(actor).linked; }
    // Without kind data nothing is written or counted. A null heading leaves targetHeading as it
    // was, while the code is still set.
    void WriteCommand(CActor* actor, int32_t code, const float* heading) override
    {
        if (!Of(actor).hasKindData)
            return;
        Of(actor).actionCode = code;
        ++Of(actor).commands;
        if (heading != nullptr)
            Of(actor).targetHeading = *heading;
    }
    // Searches by character id rather than by actor, and unlike the handle search it also accepts
    // gone characters. The row points into the record's vector, so it is valid until a test
    // changes that activity.
    bool GetActivityRow(int32_t id, const uint8_t** row, uint32_t* size) const override
    {
        for (Character* c : m_all)
            if (c->id == id && !c->activity.empty()) {
                *row = c->activity.data();
                *size = static_cast<uint32_t>(c->activity.size());
                return true;
            }
        return false;
    }
    float GetGaugeValue(const CActor* actor, int32_t) const override
    {
        // The query is const, but the records are created non-const, so counting through the cast
        // is allowed. The gauge itself reads 0 whichever index is asked for.
        ++const_cast<Character&>(C(actor)).updates;
        return 0.0f;
    }

    int32_t GetHitPoints(const CActor* a) const override { return C(a).hitPoints; }
    int32_t GetViewFlags(const CActor* a) const override { return C(a).viewFlags; }
    void SetAiTarget(CActor* a, int32_t handle) override { Of(a).aiTarget = handle; }
    int32_t GetAiCounter(const CActor* a) const override { return C(a).aiCounter; }
    void SetAiCounter(CActor* a, int32_t v) override { Of(a).aiCounter = v; }
    int32_t GetRankValue(const CActor* a) const override { return C(a).rank; }
    bool TestStatusBit(const CActor* a, int32_t bit) const override
    {
        // The range is tested first because shifting a 32-bit value by 32 or more, or by a
        // negative count, is undefined. With statusBits 4, bit 2 gives 4 >> 2 = 1, so true.
        return bit >= 0 && bit < 32 && (C(a).statusBits >> bit & 1u) != 0;
    }
    int32_t GetActionState(const CActor* a) const override { return C(a).actionState; }
    int32_t GetActionMode(const CActor* a) const override { return C(a).actionMode; }
    void SetActionMode(CActor* a, int32_t mode) override { Of(a).actionMode = mode; }
    float GetGaugeRatio(const CActor* a, int32_t) const override { return C(a).gaugeRatio; }
    // An index outside 0 to 3 reads as 0, and ClearMarkByte ignores it.
    int32_t GetMarkByte(const CActor* a, int32_t i) const override { return i >= 0 && i < 4 ? C(a).marks[i] : 0; }
    void ClearMarkByte(CActor* a, int32_t i) override
    {
        if (i >= 0 && i < 4)
            Of(a).marks[i] = 0;
    }
    int32_t GetHoldState(const CActor* a) const override { return C(a).hold; }
    int32_t GetPropertyValue(const CActor* a) const override { return C(a).property; }
    int32_t GetRosterKey(const CActor* a) const override { return C(a).rosterKey; }
    int32_t GetRosterByteB(const CActor* a) const override { return C(a).rosterB; }
    // Fails without a row or for an offset no test has set, and then leaves out untouched.
    bool GetRowField(const CActor* a, uint32_t offset, int32_t* out) const override
    {
        if (!C(a).hasRow)
            return false;
        if (offset == 8) {
            *out = C(a).rowField8;
            return true;
        }
        const auto it = C(a).rowFields.find(offset);
        if (it == C(a).rowFields.end())
            return false;
        *out = it->second;
        return true;
    }
    bool GetRowWord(const CActor* a, uint32_t offset, int32_t* out) const override
    {
        return GetRowField(a, offset, out);
    }
    uint32_t GetTimedStatusWord(const CActor* a) const override { return C(a).timedStatus; }
    bool IsNoticeArmed(const CActor* a) const override { return C(a).noticeArmed; }
    bool IsNoticeBlocked(const CActor* a) const override { return C(a).noticeBlocked; }
    bool IsNoticeTriggered(const CActor* a) const override { return C(a).noticeTriggered; }
    // Only counts the call. IsNoticeTriggered keeps reporting the field the test set, so a test
    // that needs the notice to read as triggered sets it itself.
    void TriggerNotice(CActor* a) override { ++Of(a).noticeTriggers; }
    bool IsInField(const CActor* a) const override { return C(a).inField; }
    bool IsInAction(const CActor* a, int32_t n) const override { return C(a).action == n; }
    bool GetJob(const CActor* a, int32_t* job) const override
    {
        // Any negative job means none; out is then left alone.
        if (C(a).job < 0)
            return false;
        *job = C(a).job;
        return true;
    }
    // An unknown or gone handle resolves to null and the stimulus is dropped. The two other
    // arguments are not recorded.
    void PostCultureShockStimulus(int32_t handle, int32_t, int32_t) override
    {
        if (CActor* a = Resolve(handle))
            ++Of(a).shocks;
    }

private:
    static const Character& C(const CActor* actor) { return *reinterpret_cast<const Character*>(actor); }
    // The slot order, which decides ties in the searches above. These pointers do not own the
    // records; m_owned frees them.
    std::vector<Character*> m_all;
    std::vector<std::unique_ptr<Character>> m_owned;
};

// A quest stage whose camera sees x in [viewLow, viewHigh] and whose spots
// are plain records.
class FakeQuestField final : public IAiQuestField
{
public:
    // By default a spot can be gathered and is on stage, so a test needs to set only what differs.
    struct Spot
    {
        int32_t handle = 0;
        bool gatherable = true;
        int32_t viewFlags = kAiSpotOnStage;
        int32_t kind = 0;
        float x = 0.0f;
        bool usedUp = false;
        int32_t stateFlags = 0;
        bool revealed = false;
    };

    FakeQuestField() { SetAiQuestField(this); }
    ~FakeQuestField() override { SetAiQuestField(nullptr); }

    // Both ends count as in view. The first argument is ignored, so all callers share one view.
    bool IsInView(int32_t, float x) const override { return x >= viewLow && x <= viewHigh; }
    // Signed distance past the view widened by 6 on each side. With the view from -100 to 100, x
    // 110 gives 110 - 106 = 4, x -110 gives -4 and x 103 gives 0.
    float GetOverrun(const float p[3]) const override
    {
        if (p[0] < viewLow - 6.0f)
            return p[0] - (viewLow - 6.0f);
        if (p[0] > viewHigh + 6.0f)
            return p[0] - (viewHigh + 6.0f);
        return 0.0f;
    }
    float GetFocusX() const override { return focusX; }
    float GetAnchorX() const override { return anchorX; }
    bool GetKeptPoint(float out[3]) const override
    {
        out[0] = focusX;
        out[1] = out[2] = 0.0f;
        return true;
    }
    uint32_t GetSpotCount() const override { return static_cast<uint32_t>(spots.size()); }
    // The index is not checked, so it must be below GetSpotCount. The pointer leads into the spots
    // vector and goes stale when a test assigns or grows that vector.
    CCollectSpot* GetSpot(uint32_t i) const override
    {
        return reinterpret_cast<CCollectSpot*>(const_cast<Spot*>(&spots[i]));
    }
    int32_t GetSpotHandle(const CCollectSpot* s) const override { return S(s).handle; }
    bool IsSpotGatherable(const CCollectSpot* s) const override { return S(s).gatherable; }
    int32_t GetSpotViewFlags(const CCollectSpot* s) const override { return S(s).viewFlags; }
    int32_t GetSpotKind(const CCollectSpot* s) const override { return S(s).kind; }
    float GetSpotStageX(const CCollectSpot* s) const override { return S(s).x; }
    // The first spot with the handle wins, whether or not it is gatherable or on stage. On false,
    // out is not written.
    bool GetSpotPosition(int32_t handle, float out[3]) const override
    {
        for (const Spot& s : spots)
            if (s.handle == handle) {
                out[0] = s.x;
                out[1] = out[2] = 0.0f;
                return true;
            }
        return false;
    }

    bool IsSpotUsedUp(const CCollectSpot* s) const override { return S(s).usedUp; }
    int32_t GetSpotStateFlags(const CCollectSpot* s) const override { return S(s).stateFlags; }
    void RevealSpot(CCollectSpot* s) override { const_cast<Spot&>(S(s)).revealed = true; }
    float GetReferenceX() const override { return referenceX; }
    // With the default view, 150 gives 100, -150 gives -100 and 20 stays 20.
    float ClampToView(float x) const override { return x < viewLow ? viewLow : (x > viewHigh ? viewHigh : x); }

    float referenceX = 0.0f;
    float viewLow = -100.0f;
    float viewHigh = 100.0f;
    float focusX = 0.0f;
    float anchorX = 0.0f;
    // Set this before the AI asks for spots, since the pointers handed out refer to its elements.
    std::vector<Spot> spots;

private:
    static const Spot& S(const CCollectSpot* s) { return *reinterpret_cast<const Spot*>(s); }
};

}  // namespace aitest
