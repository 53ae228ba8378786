/*
 * Carries out the quest event commands that steer the AI, the roster cats and the map objects. AI
 * commands go to the CAiFacade, many of them through templates that turn one of its methods into a
 * handler. Cat commands find the actor by its roster key and then work on its CActorRef, or have
 * the character manager remove it. Blocks are read to the end before the result is used, and the
 * Fill functions bind the handlers to ids, one table per group.
 */
#include "ai/AiFacade.h"
#include "event/EventArgReader.h"
#include "event/EventCommands.h"
#include "event/EventWorld.h"
#include "multiplayer/AdhocRequests.h"
#include "world/MapObject.h"
#include "world/ObjectManager.h"
#include "world/Stage.h"

namespace {

constexpr uint16_t kRosterCatFlag = 0x40;

// Group 13: the quest's AI through the facade, which checks its own
// targets. A command whose block is short does nothing.
void PermitAiSuggestions(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t a = in.S32();
    const int32_t b = in.S32();
    const int32_t c = in.S32();
    // Ok() covers all three reads at once, so the facade gets either the complete set or no call.
    if (CAiFacade* facade = CAiFacade::Get(); facade != nullptr && in.Ok())
        facade->PermitSuggestions(a, b, c);
}

// Makes a handler out of a facade method without arguments. The method is a template argument
// rather than a captured value, so each instance is an ordinary function that the command table
// can hold.
template <void (CAiFacade::*kOperation)()>
void FacadeCall(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    if (CAiFacade* facade = CAiFacade::Get())
        (facade->*kOperation)();
}

// The same for a method that takes one number, with the added condition that the block really held
// it.
template <void (CAiFacade::*kOperation)(int32_t)>
void FacadeCallWithId(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t id = in.S32();
    if (CAiFacade* facade = CAiFacade::Get(); facade != nullptr && in.Ok())
        (facade->*kOperation)(id);
}

// The same for two numbers. The first one read becomes the method's first parameter, so the order
// in the block must match the method's signature.
template <void (CAiFacade::*kOperation)(int32_t, int32_t)>
void FacadeCallWithPair(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t a = in.S32();
    const int32_t b = in.S32();
    if (CAiFacade* facade = CAiFacade::Get(); facade != nullptr && in.Ok())
        (facade->*kOperation)(a, b);
}

// Shared by the two commands below, with 0 for off and 1 for on. The event isn't used.
void SetCompanionCommands(CEventInstance*, int32_t flag)
{
    if (CAiFacade* facade = CAiFacade::Get())
        facade->SetCompanionCommandsEnabled(flag);
}

void DisableCompanionCommands(const EvdStepRecord*, const EvdArgs&, CEventInstance* event)
{
    SetCompanionCommands(event, 0);
}

void EnableCompanionCommands(const EvdStepRecord*, const EvdArgs&, CEventInstance* event)
{
    SetCompanionCommands(event, 1);
}

// Reads its pair without the block test: the operation ignores it anyway.
void AiIgnorePair(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const float a = in.F32();
    const float b = in.F32();
    if (CAiFacade* facade = CAiFacade::Get())
        facade->IgnorePair(a, b);
}

// Group 22: roster cats by key.
void NoOp(const EvdStepRecord*, const EvdArgs&, CEventInstance*) {}

// Sets a roster cat's action mode, except on a multiplayer guest, where the command ends before
// the lookup.
void SetCatActionMode(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t key = in.U16();
    const int16_t mode = in.S16();
    if (!in.Ok() || NetIsMultiplayerGuest())
        return;
    CActor* cat = EventFindRosterCat(key);
    const CCharacterStatus* status = EventStatusOf(cat);
    // A status that isn't null proves that cat isn't null either, since EventStatusOf answers null
    // for a null actor. The order of these tests is what allows cat to be dereferenced in the last
    // one.
    if (status == nullptr || (status->flags & kRosterCatFlag) == 0 || cat->GetRef() == nullptr)
        return;
    // Only the low byte counts, as a signed byte: 0x1FF is -1.
    cat->GetRef()->SetActionMode(static_cast<uint8_t>(mode & 0xFF));
}

void RemoveCat(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t key = in.U16();
    CCharacterManager* manager = CCharacterManager::Get();
    CActor* cat = in.Ok() ? EventFindRosterCat(key) : nullptr;
    // Removal is the manager's work and needs the actor itself, not its reference, so a cat
    // without a CActorRef can be removed too.
    if (manager != nullptr && cat != nullptr)
        manager->RemoveCharacter(cat);
}

// Has no guest test, so a guest carries out the stop as well, while StartCatDelayedSpawn leaves a
// guest's cat alone.
void StopCatDelayedSpawn(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t key = in.U16();
    CActor* cat = in.Ok() ? EventFindRosterCat(key) : nullptr;
    if (cat != nullptr && cat->GetRef() != nullptr)
        cat->GetRef()->StopDelayedSpawn();
}

void StartCatDelayedSpawn(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t key = in.U16();
    // The block holds the key, the count and then the delay. The count is unsigned and the delay a
    // float, and both go on unchanged.
    const uint16_t count = in.U16();
    const float delay = in.F32();
    if (!in.Ok() || NetIsMultiplayerGuest())
        return;
    CActor* cat = EventFindRosterCat(key);
    if (cat != nullptr && cat->GetRef() != nullptr)
        cat->GetRef()->StartDelayedSpawn(count, delay);
}

// Ids 41 and 42 name the cue's two switches: no effect may start, no
// message is posted at its end.
template <void (CActorRef::*kSwitch)(bool)>
void SetCatCueSwitch(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t key = in.U16();
    const int16_t flag = in.S16();
    CActor* cat = in.Ok() ? EventFindRosterCat(key) : nullptr;
    // Any nonzero flag switches on, -1 included. The parentheses around the member access are
    // required, because a call binds more tightly than the ->* operator.
    if (cat != nullptr && cat->GetRef() != nullptr)
        (cat->GetRef()->*kSwitch)(flag != 0);
}

void SetCatChoiceOverride(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t key = in.U16();
    // Read as signed, so a negative override reaches the cat as a negative number: 0xFFFF arrives
    // as -1.
    const int16_t value = in.S16();
    CActor* cat = in.Ok() ? EventFindRosterCat(key) : nullptr;
    if (cat != nullptr && cat->GetRef() != nullptr)
        cat->GetRef()->SetChoiceOverride(value);
}

// Group 23: map objects of the quest map.
void PlayObjectMotion(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t id = in.S32();
    const int32_t motion = in.S32();
    const int16_t loop = in.S16();
    // A short block or a missing object manager gives null without a search, so one test below
    // covers these cases and an unknown id.
    CMapObject* object = in.Ok() && g_objectManager != nullptr ? g_objectManager->FindById(id) : nullptr;
    if (object != nullptr)
        object->PlayMotion(motion, loop != 0);
}

// Goes through the stage and its arranged spots, not through the object manager that
// PlayObjectMotion uses.
void SelectArrangedObject(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint16_t id = in.U16();
    if (CStage* stage = CStage::Get(); stage != nullptr && in.Ok())
        stage->ActivateArrangedSpot(id);
}

}  // namespace

// The template instances tie each id to a facade method. A method with another parameter list
// needs the matching template, or the code won't compile.
void FillQuestAiCommands(CEventCommandTable& table)
{
    table.Set(1, PermitAiSuggestions);
    table.Set(2, FacadeCall<&CAiFacade::ClearPermittedSuggestions>);
    table.Set(6, DisableCompanionCommands);
    table.Set(7, EnableCompanionCommands);
    table.Set(8, FacadeCallWithId<&CAiFacade::RequestSuggestion>);
    table.Set(9, FacadeCall<&CAiFacade::ClearRequestedSuggestions>);
    table.Set(10, FacadeCallWithId<&CAiFacade::BlockSuggestion>);
    table.Set(11, FacadeCallWithId<&CAiFacade::UnblockSuggestion>);
    table.Set(12, FacadeCall<&CAiFacade::ResetSuggestionBlocks>);
    table.Set(13, FacadeCallWithPair<&CAiFacade::SwitchCompanionProgram>);
    table.Set(14, FacadeCallWithPair<&CAiFacade::SwitchOtherProgram>);
    table.Set(15, FacadeCall<&CAiFacade::LockCompanionCommands>);
    table.Set(16, FacadeCall<&CAiFacade::UnlockCompanionCommands>);
    table.Set(17, FacadeCallWithPair<&CAiFacade::SetSuggestionBonus>);
    table.Set(18, FacadeCall<&CAiFacade::ClearSuggestionBonuses>);
    table.Set(30, AiIgnorePair);
    table.Set(31, FacadeCall<&CAiFacade::Ignore>);
}

void FillQuestCatCommands(CEventCommandTable& table)
{
    table.Set(1, NoOp);
    table.Set(11, SetCatActionMode);
    table.Set(21, RemoveCat);
    table.Set(31, StopCatDelayedSpawn);
    table.Set(32, StartCatDelayedSpawn);
    // Ids 41 and 42 share one handler and read the same block; just the switch they set on the cat
    // differs.
    table.Set(41, SetCatCueSwitch<&CActorRef::SetCueMuted>);
    table.Set(42, SetCatCueSwitch<&CActorRef::SetCueSilenced>);
    table.Set(43, SetCatChoiceOverride);
}

void FillQuestObjectCommands(CEventCommandTable& table)
{
    table.Set(1, PlayObjectMotion);
    table.Set(2, SelectArrangedObject);
}
