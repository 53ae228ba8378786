/*
 * Gives the stage code its access to characters, gauge and enemy tallies through a table of plain
 * functions, so that it need not know those classes. Gather and Find look characters up in the
 * character manager and have Describe copy each into a StageCharacter. The functions read the
 * global objects at each call, so a gauge or event player may appear or go while the table is
 * installed.
 */
#include "app/StageCast.h"

#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "event/EventPlayer.h"
#include "event/QuestGauge.h"
#include "menu/UiSystem.h"
#include "world/StageCast.h"

namespace {

// The corners of a character whose body model has no box, before its scale
// and position.
constexpr float kHalfExtent = 0.5f;
constexpr int32_t kDummyNodes[2] = {70, 71};

// Returns false before touching out when there is no actor, no ref or no common status. The values
// are copies, but the view pointers lead into the live status, so the record must not outlive the
// character.
bool Describe(CActor* actor, StageCharacter* out)
{
    CActorRef* ref = actor != nullptr ? actor->GetRef() : nullptr;
    auto* status = ref != nullptr ? dynamic_cast<CCharacterStatusCommon*>(ref->GetStatus()) : nullptr;
    if (status == nullptr)
        return false;
    StageCharacter& c = *out;
    c = StageCharacter{};
    c.handle = actor->GetHandle();
    // The extent's left end is the world box's low corner, its right end the
    // high one.
    Vector4 high{kHalfExtent, kHalfExtent, kHalfExtent, 1.0f};
    Vector4 low{-kHalfExtent, -kHalfExtent, -kHalfExtent, 1.0f};
    ref->GetWorldBounds(&high, &low);
    const float lowEnd[3] = {low.x, low.y, low.z}, highEnd[3] = {high.x, high.y, high.z};
    for (int32_t i = 0; i < 3; ++i) {
        c.position[i] = status->position[i];
        c.leftEnd[i] = lowEnd[i];
        c.rightEnd[i] = highEnd[i];
    }
    for (int32_t d = 0; d < 2; ++d) {
        Vector4 at;
        if (ref->GetNodePosition(kDummyNodes[d], &at)) {
            // Bit 0 stands for node 70 and bit 1 for node 71, so both found gives 3. A missing
            // node leaves its bit clear and its position as the reset above made it.
            c.dummyMask |= static_cast<uint8_t>(1 << d);
            c.dummy[d][0] = at.x;
            c.dummy[d][1] = at.y;
            c.dummy[d][2] = at.z;
        }
    }
    c.health = status->stamina;
    c.flags = status->flags;
    c.actionId = ref->GetActionStateId();
    // The camera's mask 0x61B8E names action-state bits that no character
    // record holds: nobody is barred from widening the range.
    c.actionStateBits = 0;
    c.view[StageCharacter::kProjCenter] = &status->stagePosition;
    c.view[StageCharacter::kProjLeft] = &status->stageBounds[0];
    c.view[StageCharacter::kProjRight] = &status->stageBounds[1];
    c.view[StageCharacter::kProjDummy70] = &status->stageNodes[0];
    c.view[StageCharacter::kProjDummy71] = &status->stageNodes[1];
    for (int32_t i = 0; i < 4; ++i)
        c.view[StageCharacter::kViewDummy70 + i] = &status->stageUnused[i];
    c.viewFlags = &status->viewFlags;
    return true;
}

// Moves on only after a successful Describe, so the filled records have no gaps. Stops at room
// entries and returns how many were written.
template <typename List>
int32_t GatherList(const List& list, StageCharacter* out, int32_t room)
{
    int32_t n = 0;
    for (uint32_t i = 0; i < list.Count() && n < room; ++i) {
        if (Describe(list[i], &out[n]))
            ++n;
    }
    return n;
}

int32_t Gather(bool party, StageCharacter* out, int32_t room)
{
    const CCharacterManager* characters = CCharacterManager::Get();
    if (characters == nullptr)
        return 0;
    return party ? GatherList(characters->GetParty(), out, room) : GatherList(characters->GetOthers(), out, room);
}

bool Find(uint32_t handle, StageCharacter* out)
{
    const CCharacterManager* characters = CCharacterManager::Get();
    return characters != nullptr && Describe(characters->Resolve(handle), out);
}

void EnterSection(int32_t resumePartId)
{
    if (CCharacterManager* characters = CCharacterManager::Get())
        characters->EnterQuestSection(resumePartId);
}

}  // namespace

void InstallStageCast()
{
    StageCastServices services;
    services.gather = Gather;
    services.find = Find;
    services.enterSection = EnterSection;
    // Without a gauge the value is 1, so a missing gauge does not read as an empty one.
    services.questGaugeValue = [] { return g_questGauge != nullptr ? g_questGauge->GetValue() : 1; };
    services.defeatCount = [](int32_t id) {
        return g_questEventPlayer != nullptr ? g_questEventPlayer->GetEnemyCount(id) : 0;
    };
    services.defeatKindCount = [](int32_t kind) {
        // The kind is narrowed to 16 bits for the event player.
        return g_questEventPlayer != nullptr ? g_questEventPlayer->SumEnemyCountOfFamily(static_cast<int16_t>(kind))
                                             : 0;
    };
    services.setUiValue = UiValueSet;
    SetStageCastServices(services);
}

// Replaces the functions with a default-made table.
void RemoveStageCast() { SetStageCastServices({}); }
