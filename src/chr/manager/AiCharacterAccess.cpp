/*
 * Gives the AI and the quest gauge their access to the running characters, through one object for
 * each of the two interfaces. The objects hold no data of their own: a call asks for the current
 * character manager, or goes from the actor to its ref and on to its status, components or
 * controller. Where a link in that chain is missing, a query gives a neutral answer such as 0, -1,
 * null or false, and a write does nothing. The two install functions put these objects in place or
 * take them away, so one of them has to run before its object is used.
 */
#include "ai/AiCharacters.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorComponents.h"
#include "chr/actor/ActorRef.h"
#include "chr/actor/SmallActionParts.h"
#include "chr/combat/StatusGauge.h"
#include "chr/parts/MinorParts.h"
#include "chr/kinds/CharacterController.h"
#include "chr/items/CultureShockRecord.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "chr/manager/QuestGaugeCharacters.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "resource/ParamFileBank.h"
#include "resource/ParamRowView.h"

namespace {

constexpr uint32_t kPreferredOrdersAt = 148;

// Passes a missing link on as null, so callers test the status alone, and a null actor is
// accepted. Methods below that call GetRef themselves, apart from StartGaugeSix, must be given an
// actor, and so must GetHandle. The result is const; the setters fetch a writable status through
// the ref.
const CCharacterStatus* StatusOf(const CActor* actor)
{
    return actor != nullptr && actor->GetRef() != nullptr ? actor->GetRef()->GetStatus() : nullptr;
}

// The AI's view of the running character manager.
class CAiCharacterAccess final : public IAiCharacters
{
public:
    // The manager is fetched anew in the call rather than kept, so this object holds no pointer
    // that could outlive it. Without a manager the count is 0 and a loop over the slots ends at
    // once.
    uint32_t GetSlotCount() const override
    {
        const CCharacterManager* manager = CCharacterManager::Get();
        return manager != nullptr ? manager->GetSlotCount() : 0;
    }
    CActor* GetSlot(uint32_t index) const override
    {
        const CCharacterManager* manager = CCharacterManager::Get();
        return manager != nullptr ? manager->GetSlot(index) : nullptr;
    }
    CActor* Resolve(int32_t handle) const override
    {
        const CCharacterManager* manager = CCharacterManager::Get();
        // A negative handle, such as the -1 that FindHandleByCharacterId gives without a manager,
        // is turned away before the cast to EntityHandle.
        return manager != nullptr && handle >= 0 ? manager->Resolve(static_cast<EntityHandle>(handle)) : nullptr;
    }
    int32_t FindHandleByCharacterId(int32_t id) const override
    {
        const CCharacterManager* manager = CCharacterManager::Get();
        return manager != nullptr ? manager->FindHandleByCharacterId(id) : -1;
    }
    int32_t GetHandle(const CActor* actor) const override { return static_cast<int32_t>(actor->GetHandle()); }
    uint16_t GetStatusFlags(const CActor* actor) const override
    {
        const CCharacterStatus* status = StatusOf(actor);
        // 0 stands for a missing status as well as for one with no flag set.
        return status != nullptr ? status->flags : 0;
    }
    int32_t GetCharacterId(const CActor* actor) const override
    {
        const CCharacterStatus* status = StatusOf(actor);
        return status != nullptr ? status->characterId : -1;
    }
    bool GetRowLogicIndex(const CActor* actor, int32_t* out) const override
    {
        // A null status or one of another type fails the cast and ends up with an empty row. On
        // false the output is left as it was, so the caller must test the result before reading
        // it.
        const auto* status = dynamic_cast<const CCharacterStatusCommon*>(StatusOf(actor));
        const CParamRowView row = status != nullptr ? status->GetCombatRow() : CParamRowView{};
        if (!row.IsValid())
            return false;
        *out = row.S16(4);
        return true;
    }
    bool GetPosition(const CActor* actor, float out[3]) const override
    {
        const CCharacterStatus* status = StatusOf(actor);
        if (status == nullptr)
            return false;
        out[0] = status->position[0];
        out[1] = status->position[1];
        out[2] = status->position[2];
        return true;
    }
    // Tells whether SetActionCode, WriteCommand and ReleaseCommand can have an effect, since those
    // three do nothing without kind data.
    bool HasKindData(const CActor* actor) const override
    {
        return actor->GetRef() != nullptr && actor->GetRef()->GetKindData() != nullptr;
    }
    // Writes the code alone. A villager's keep byte stays as it is, so unless it is already set
    // the controller's next update can reset the code; WriteCommand is the call that makes it
    // last.
    void SetActionCode(CActor* actor, int32_t code) override
    {
        if (CCharacterController* kind = actor->GetRef() != nullptr ? actor->GetRef()->GetKindData() : nullptr)
            kind->command = static_cast<uint32_t>(code);
    }
    float GetGaugeValue(const CActor* actor, int32_t gauge) const override
    {
        // 0 also comes back without a ref, so it does not prove that the gauge is empty.
        return actor->GetRef() != nullptr ? actor->GetRef()->GetGaugeValue(gauge) : 0.0f;
    }
    float GetHeading(const CActor* actor) const override
    {
        const CCharacterStatus* status = StatusOf(actor);
        return status != nullptr ? status->rotation[1] : 0.0f;
    }
    float GetHitRadius(const CActor* actor) const override
    {
        // The hit body keeps one size, its radius.
        return actor->GetRef() != nullptr ? actor->GetRef()->GetBodyHeight() : 0.0f;
    }
    bool IsCarriedOrHeld(const CActor* actor) const override
    {
        return actor->GetRef() != nullptr && (actor->GetRef()->IsCarried() || actor->GetRef()->IsHeld());
    }
    bool IsLeftOutOfUpdates(const CActor* actor) const override
    {
        const CCharacterStatus* status = StatusOf(actor);
        // A character without a status answers false, so it counts as one that is being updated.
        return status != nullptr && status->updateClass == 3;
    }
    int32_t GetLinkedHandle(const CActor* actor) const override
    {
        return actor->GetRef() != nullptr ? actor->GetRef()->GetLinkHandle() : -1;
    }
    // A villager's keep byte is the command-given byte: with it set, the
    // controller's next update leaves the code for the action script instead
    // of resetting it. Only villagers have one; the others' codes live as
    // their controllers let them.
    void WriteCommand(CActor* actor, int32_t code, const float* heading) override
    {
        CCharacterController* kind = actor->GetRef() != nullptr ? actor->GetRef()->GetKindData() : nullptr;
        if (kind == nullptr)
            return;
        kind->command = static_cast<uint32_t>(code);
        auto* villager = dynamic_cast<CVillagerController*>(kind);
        if (villager != nullptr)
            villager->keep = 1;
        // Code and heading are separate: a null heading keeps the old one, and a controller that
        // is neither a villager's nor a village player's takes the code but not the heading.
        if (heading == nullptr)
            return;
        if (villager != nullptr)
            villager->heading = *heading;
        else if (auto* player = dynamic_cast<CVillagePlayerController*>(kind))
            player->heading = *heading;
    }
    // A cat's activity row is today's cast row: the row of its cast row id
    // in the cast file its record names. A cat without one, or whose cast
    // file is not loaded, has none.
    void StartGaugeSix(CActor* actor) override
    {
        // The actor itself is tested here, so a null one is ignored.
        if (actor != nullptr && actor->GetRef() != nullptr)
            actor->GetRef()->StartGaugeSix();
    }
    int32_t GetHitPoints(const CActor* actor) const override
    {
        const CCharacterStatus* status = StatusOf(actor);
        // The AI's hit points are the status's stamina field. A character without a status reads
        // as 0, the same as one whose stamina is used up.
        return status != nullptr ? status->stamina : 0;
    }
    int32_t GetViewFlags(const CActor* actor) const override
    {
        const auto* status = dynamic_cast<const CCharacterStatusCommon*>(StatusOf(actor));
        return status != nullptr ? status->viewFlags : 0;
    }
    float GetStageX(const CActor* actor) const override
    {
        const auto* status = dynamic_cast<const CCharacterStatusCommon*>(StatusOf(actor));
        // A status that is not a CCharacterStatusCommon gives 0, which the caller cannot tell from
        // a stage position of 0.
        return status != nullptr ? status->stagePosition : 0.0f;
    }
    // The first sensor sphere's centre, else the hit body's.
    bool GetSensorCentre(const CActor* actor, float out[3]) const override
    {
        // The centre arrives in a local vector first, so a failed request leaves the caller's
        // three floats untouched.
        Vector4 centre;
        if (actor->GetRef() == nullptr || !actor->GetRef()->GetSensorCentre(&centre))
            return false;
        out[0] = centre.x;
        out[1] = centre.y;
        out[2] = centre.z;
        return true;
    }
    // The 24 status bits of the timed gauge set; 0 without gauges.
    uint32_t GetTimedStatusWord(const CActor* actor) const override
    {
        const CActorComponents* parts = actor->GetRef() != nullptr ? actor->GetRef()->GetComponents() : nullptr;
        const CStatusGaugeSet* gauges = parts != nullptr ? parts->GetGaugeSet() : nullptr;
        // The mask drops the top 8 bits: a word of 0x81000004 is reported as 4.
        return gauges != nullptr ? gauges->onWord & 0xFFFFFFu : 0;
    }
    // A target that a counter action can still be used on: a living enemy
    // roster cat with a combat row whose drops are not all taken.
    bool HasCounterValue(const CActor* actor) const override
    {
        return actor->GetRef() != nullptr && actor->GetRef()->CanUseCounterAction();
    }
    // The per-frame event word the animation events leave in slot 19.
    int32_t GetComponent19Word(const CActor* actor) const override
    {
        const CActorComponents* parts = actor->GetRef() != nullptr ? actor->GetRef()->GetComponents() : nullptr;
        return parts != nullptr ? parts->frameEventValueB : 0;
    }
    // While an emote plays the kind data clears its own command.
    void ReleaseCommand(CActor* actor) override
    {
        if (CCharacterController* kind = actor->GetRef() != nullptr ? actor->GetRef()->GetKindData() : nullptr)
            kind->ClearCommands();
    }
    // The value part's word; 0 for a character without one.
    int32_t GetPropertyValue(const CActor* actor) const override
    {
        const CActorComponents* parts = actor->GetRef() != nullptr ? actor->GetRef()->GetComponents() : nullptr;
        const CValuePart* value = parts != nullptr ? parts->GetValuePart() : nullptr;
        return value != nullptr ? value->value : 0;
    }
    void SetAiTarget(CActor* actor, int32_t handle) override
    {
        // The handle is stored as it comes, without being resolved, so the character it names may
        // be gone when the target is read back.
        if (CCharacterStatus* status = actor->GetRef() != nullptr ? actor->GetRef()->GetStatus() : nullptr)
            status->targetWord = handle;
    }
    // The counter lives in the status, so it goes away with it. For a character without one,
    // SetAiCounter stores nothing and this reads 0 again.
    int32_t GetAiCounter(const CActor* actor) const override
    {
        const CCharacterStatus* status = StatusOf(actor);
        return status != nullptr ? status->aiCounter : 0;
    }
    void SetAiCounter(CActor* actor, int32_t value) override
    {
        if (CCharacterStatus* status = actor->GetRef() != nullptr ? actor->GetRef()->GetStatus() : nullptr)
            status->aiCounter = value;
    }
    int32_t GetActionState(const CActor* actor) const override
    {
        return actor->GetRef() != nullptr ? actor->GetRef()->GetActionState() : 0;
    }
    int32_t GetActionMode(const CActor* actor) const override
    {
        return actor->GetRef() != nullptr ? actor->GetRef()->GetActionMode() : 0;
    }
    void SetActionMode(CActor* actor, int32_t mode) override
    {
        if (actor->GetRef() != nullptr)
            actor->GetRef()->SetActionMode(static_cast<uint8_t>(mode));
    }
    bool TestStatusBit(const CActor* actor, int32_t bit) const override
    {
        return actor->GetRef() != nullptr && actor->GetRef()->TestStatusBit(bit);
    }
    float GetGaugeRatio(const CActor* actor, int32_t gauge) const override
    {
        return actor->GetRef() != nullptr ? actor->GetRef()->GetGaugeRatio(gauge) : 0.0f;
    }
    // The mark bytes are the combatant's hit counters.
    int32_t GetMarkByte(const CActor* actor, int32_t index) const override
    {
        return actor->GetRef() != nullptr ? actor->GetRef()->GetCompanionCounter(index) : 0;
    }
    void ClearMarkByte(CActor* actor, int32_t index) override
    {
        if (actor->GetRef() != nullptr)
            actor->GetRef()->ClearCompanionCounter(index);
    }
    // A roster cat's key is its status key, read as the signed byte.
    int32_t GetRosterKey(const CActor* actor) const override
    {
        const auto* status = dynamic_cast<const CEnemyStatus*>(StatusOf(actor));
        // The signed reading turns a byte of 200 into -56, and 255 into -1, the same answer as for
        // a character that has no enemy status.
        return status != nullptr ? static_cast<int8_t>(status->key) : -1;
    }
    // The rank is the level counter's value: its bands are the level's.
    int32_t GetRankValue(const CActor* actor) const override
    {
        const CActorComponents* parts = actor->GetRef() != nullptr ? actor->GetRef()->GetComponents() : nullptr;
        const CLevelCounterPart* counter = parts != nullptr ? parts->GetLevelCounter() : nullptr;
        return counter != nullptr ? counter->GetValue() : 0;
    }
    // -1 for a character without the holdable part, as the combatants are:
    // "held or free" is never true of them by a default 0.
    int32_t GetHoldState(const CActor* actor) const override
    {
        const CActorComponents* parts = actor->GetRef() != nullptr ? actor->GetRef()->GetComponents() : nullptr;
        // The -1 given here covers a missing ref or missing components; with components present,
        // GetHoldableState decides the answer.
        return parts != nullptr ? parts->GetHoldableState() : -1;
    }
    bool GetRowField(const CActor* actor, uint32_t offset, int32_t* out) const override
    {
        const auto* status = dynamic_cast<const CCharacterStatusCommon*>(StatusOf(actor));
        const CParamRowView row = status != nullptr ? status->GetCombatRow() : CParamRowView{};
        // Both bytes of the value must lie inside the row: with a size of 10, offset 8 is read and
        // offset 9 is refused. The value is signed, so 0xFFFF comes out as -1.
        if (!row.IsValid() || offset + 2 > row.size)
            return false;
        *out = row.S16(offset);
        return true;
    }
    bool GetRowWord(const CActor* actor, uint32_t offset, int32_t* out) const override
    {
        const auto* status = dynamic_cast<const CCharacterStatusCommon*>(StatusOf(actor));
        const CParamRowView row = status != nullptr ? status->GetCombatRow() : CParamRowView{};
        // The same test for four bytes: with a size of 10, offset 6 is the last one read.
        if (!row.IsValid() || offset + 4 > row.size)
            return false;
        *out = row.S32(offset);
        return true;
    }
    // The leading :: picks the free function of the same name. Without it the method would call
    // itself without end; RecordCultureShock below relies on the same thing.
    void PostCultureShockStimulus(int32_t handle, int32_t table, int32_t id) override
    {
        ::PostCultureShockStimulus(handle, table, id);
    }
    // Recorded, the stimulus is not posted again.
    void RecordCultureShock(int32_t handle, int32_t table, int32_t id) override
    {
        ::RecordCultureShock(static_cast<uint32_t>(handle), table, id);
    }
    bool IsInAction(const CActor* actor, int32_t n) const override
    {
        return actor->GetRef() != nullptr && actor->GetRef()->IsActionNumber(n);
    }
    bool TestLoaderFlag4(const CActor* actor) const override
    {
        return actor->GetRef() != nullptr && actor->GetRef()->TestLoaderFlag4();
    }
    // A cat's two preferred orders are the int16 at 148 and 150 of its
    // Character row; it has them when either is above 0.
    bool GetPreferredOrders(const CActor* actor, int32_t out[2]) const override
    {
        const CCharacterStatus* status = StatusOf(actor);
        if (status == nullptr || !status->row.IsValid())
            return false;
        // Both values are written before the test, so the output changes even when the answer is
        // false. With 0 and 3 the answer is true, and the caller still has to skip the 0.
        out[0] = status->row.S16(kPreferredOrdersAt);
        out[1] = status->row.S16(kPreferredOrdersAt + 2);
        return out[0] > 0 || out[1] > 0;
    }
    // A party cat's job; 255 is the byte of a cat without one.
    bool GetJob(const CActor* actor, int32_t* job) const override
    {
        // The job is a field of the quest player's status. Other kinds fail the cast and are
        // answered like a cat without a job, with the output unwritten.
        const auto* status = dynamic_cast<const CQuestPlayerStatus*>(StatusOf(actor));
        if (status == nullptr || status->jobId == 255)
            return false;
        *job = status->jobId;
        return true;
    }
    // Goes from the character id to the roster record, and from the record's cast file slot and
    // row id to a row in the parameter bank. A negative slot or row id means that no row is
    // assigned, and it must be refused before the row id is cast to unsigned, where -1 would
    // become a huge index. The row is handed out as a pointer into the view's data, not as a copy,
    // so it is good for as long as that data stays in place.
    bool GetActivityRow(int32_t characterId, const uint8_t** row, uint32_t* size) const override
    {
        const CCatRoster* roster = CurrentCatRoster();
        const CCatRecord* record = roster != nullptr ? roster->FindByIdConst(characterId) : nullptr;
        CParamFileBank* bank = GetParamFileBank();
        if (record == nullptr || bank == nullptr || record->GetCastRowId() < 0 || record->GetCastFileSlot() < 0)
            return false;
        const CParamRowView view =
            bank->GetRowView(record->GetCastFileSlot(), static_cast<uint32_t>(record->GetCastRowId()));
        if (!view.IsValid())
            return false;
        *row = view.data;
        *size = view.size;
        return true;
    }
};

// Static storage keeps the object alive until the program ends, so the pointer handed out on
// installing does not dangle while the game runs.
CAiCharacterAccess s_access;

}  // namespace

// Passing false hands over null, not an object with neutral answers.
void InstallAiCharacterAccess(bool on) { SetAiCharacters(on ? &s_access : nullptr); }

namespace {

// Gives null for a negative handle or without a manager. StatusOf accepts that null, so the
// methods below can chain the two calls without a test in between.
CActor* ResolveHandle(int32_t handle)
{
    const CCharacterManager* manager = CCharacterManager::Get();
    return manager != nullptr && handle >= 0 ? manager->Resolve(static_cast<EntityHandle>(handle)) : nullptr;
}

// The quest gauge's view of the running character manager.
class CQuestGaugeCharacterAccess final : public IQuestGaugeCharacters
{
public:
    bool IsPartyMember(int32_t handle) const override
    {
        const CCharacterStatus* status = StatusOf(ResolveHandle(handle));
        // Membership is judged by the friendly flag in the status, not by the party list that
        // GetPartyCount counts, so the two need not agree.
        return status != nullptr && status->HasFlags(kStatusFriendly);
    }
    void PlayGainFeedback(int32_t handle) override
    {
        // A handle whose character is gone gets no feedback and raises no error.
        if (CActor* actor = ResolveHandle(handle); actor != nullptr && actor->GetRef() != nullptr)
            actor->GetRef()->PlayGainFeedback();
    }
    uint8_t GetEventNumber(int32_t handle) const override
    {
        const auto* cat = dynamic_cast<const CQuestPlayerStatus*>(StatusOf(ResolveHandle(handle)));
        // The result stays within five bits, 0 to 31. Slot 2 gives 2 and slot 33 would give 1. A
        // negative slot or a character of another kind gives 31, so slot 31 could not be told
        // apart from no slot.
        return cat != nullptr && cat->partySlot >= 0 ? static_cast<uint8_t>(cat->partySlot & 0x1F) : 0x1F;
    }
    int32_t GetPartyCount() const override
    {
        const CCharacterManager* manager = CCharacterManager::Get();
        // Takes the size of the manager's own party list at the moment of the call, and 0 while
        // there is no manager.
        return manager != nullptr ? static_cast<int32_t>(manager->GetParty().Count()) : 0;
    }
};

CQuestGaugeCharacterAccess s_gaugeAccess;

}  // namespace

// Works apart from InstallAiCharacterAccess: the two objects are set and cleared separately, so
// switching one off leaves the other in place.
void InstallQuestGaugeCharacterAccess(bool on) { SetQuestGaugeCharacters(on ? &s_gaugeAccess : nullptr); }
