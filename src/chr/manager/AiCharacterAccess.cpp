#include "ai/AiCharacters.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterController.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"

namespace {

const CCharacterStatus* StatusOf(const CActor* actor)
{
    return actor != nullptr && actor->GetRef() != nullptr ? actor->GetRef()->GetStatus() : nullptr;
}

// The AI's view of the running character manager.
class CAiCharacterAccess final : public IAiCharacters
{
public:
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
        return status != nullptr ? status->flags : 0;
    }
    int32_t GetCharacterId(const CActor* actor) const override
    {
        const CCharacterStatus* status = StatusOf(actor);
        return status != nullptr ? status->characterId : -1;
    }
    bool GetRowLogicIndex(const CActor* actor, int32_t* out) const override
    {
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
    bool HasKindData(const CActor* actor) const override
    {
        return actor->GetRef() != nullptr && actor->GetRef()->GetKindData() != nullptr;
    }
    void SetActionCode(CActor* actor, int32_t code) override
    {
        if (CCharacterController* kind = actor->GetRef() != nullptr ? actor->GetRef()->GetKindData() : nullptr)
            kind->command = static_cast<uint32_t>(code);
    }
    float GetGaugeValue(const CActor* actor, int32_t gauge) const override
    {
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
    int32_t GetLinkedHandle(const CActor* actor) const override
    {
        return actor->GetRef() != nullptr ? actor->GetRef()->GetLinkHandle() : -1;
    }
    // The controllers keep no command-given byte yet: the code and heading
    // are what they read.
    void WriteCommand(CActor* actor, int32_t code, const float* heading) override
    {
        CCharacterController* kind = actor->GetRef() != nullptr ? actor->GetRef()->GetKindData() : nullptr;
        if (kind == nullptr)
            return;
        kind->command = static_cast<uint32_t>(code);
        if (heading == nullptr)
            return;
        if (auto* villager = dynamic_cast<CVillagerController*>(kind))
            villager->heading = *heading;
        else if (auto* player = dynamic_cast<CVillagePlayerController*>(kind))
            player->heading = *heading;
    }
    // Cast selection, which gives cats their activity rows, is not built:
    // no cat has one yet.
    bool GetActivityRow(int32_t, const uint8_t**, uint32_t*) const override { return false; }
};

CAiCharacterAccess s_access;

}  // namespace

void InstallAiCharacterAccess(bool on) { SetAiCharacters(on ? &s_access : nullptr); }
