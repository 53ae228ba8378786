/*
 * Turns the pad, the camera yaw, the character's lift and link states and outside requests into
 * the command word, rebuilt on most updates. The village player's word comes from the first state
 * that applies, plus button bits; the villager's comes from the last source that applies. The
 * installed pad reader is the one piece of state shared by the whole file.
 */
#include "chr/kinds/CharacterController.h"

#include "chr/actor/ActionScriptPlayer.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorComponents.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "world/CameraManager.h"
#include "world/GameCamera.h"

#include <cmath>

namespace {

FieldPadReader s_padReader = nullptr;

CFieldPadState ReadFieldPad()
{
    CFieldPadState state;
    if (s_padReader != nullptr)
        s_padReader(&state);
    return state;
}

// The active camera's yaw; 0 without one.
float CameraYaw()
{
    const CGameCamera* camera = g_cameraManager != nullptr ? g_cameraManager->GetActiveCamera() : nullptr;
    if (camera == nullptr)
        return 0.0f;
    float angles[3];
    camera->GetAngles(angles);
    return angles[1];
}

}  // namespace

void SetFieldPadReader(FieldPadReader reader) { s_padReader = reader; }

FieldPadReader GetFieldPadReader() { return s_padReader; }

CFieldPadState ReadFieldPadState() { return ReadFieldPad(); }

void CVillagePlayerController::Update(CActorRef& ref, float dt)
{
    ResetCommands();
    // A target replaces pad control: the word is only kCommandTarget, and the field and idle times
    // stand still until the target is cleared.
    if (HasTarget()) {
        command |= kCommandTarget;
        return;
    }
    // Outside shared play (which never starts on this host) no character
    // sync is pending.
    const bool hold = true;
    const CFieldPadState pad = ReadFieldPad();
    const int32_t x = pad.analogX;
    const int32_t y = pad.analogY;
    const CCharacterStatus* status = ref.GetStatus();
    // The first match wins, so the stick is read only when no lift, link or notice state holds the
    // character.
    if (ref.GetLiftState() == 1)
        command |= 0x100;
    else if (ref.GetLiftState() == 2)
        command |= 0x1000100;
    else if (ref.GetLinkState() == 1)
        command |= 0x200;
    else if (ref.GetLinkState() == 2)
        command |= 0x1000200;
    else if (status != nullptr && (status->flags2 & kStatus2Notice) != 0)
        command |= kCommandNotice;
    else if (x != 0 || y != 0) {
        // The stick's angle is turned by the camera yaw: up (x 0, y -127) gives the yaw itself,
        // and x 127 with y 0 gives the yaw minus pi/2. The sum is not wrapped.
        heading = std::atan2(float(x) / -127.0f, float(y) / -127.0f) + CameraYaw();
        command |= (pad.held & 0x200) != 0 ? kCommandMoveHeld : kCommandMove;
    }
    const uint32_t pressed = pad.pressed;
    // fieldTime holds only earlier updates here, since dt is added further down: with dt 0.125 the
    // fifth update in the layer is the first to pass 0.4.
    if ((pressed & 0x20) != 0 && fieldTime >= kButton20Delay && hold)
        command |= kCommandButton20;
    static constexpr uint32_t kButtons[4][2] = {{0x1, 0x100000}, {0x2, 0x200000}, {0x8, 0x400000}, {0x4, 0x800000}};
    // One button counts per update, in table order: 0x8 and 0x4 pressed together give only
    // 0x400000.
    for (const auto& button : kButtons)
        if ((pressed & button[0]) != 0) {
            command |= button[1];
            break;
        }
    if (components != nullptr && pad.fieldLayerEnabled) {
        fieldTime += dt;
        const uint32_t held = pad.held;
        // The held word is compared whole: 0x400 or 0x800 alone still counts as idle, both
        // together do not.
        bool idle = (held == 0 || held == 0x400 || held == 0x800) && x == 0 && y == 0;
        if (idle) {
            const CActionScriptPlayer* player = components->GetActionScriptPlayer();
            const uint8_t counter = player != nullptr ? player->GetChangeCounter() : 0;
            if (counter != lastStateCounter) {
                lastStateCounter = counter;
                idle = player->GetActionNumber() == 1 && player->GetCurrentActionId() != 0;
            }
        }
        idleTime = idle ? idleTime + dt : 0.0f;
    } else {
        fieldTime = 0.0f;
    }
}

void CRemoteVillagePlayerController::Update(CActorRef&, float dt)
{
    if (word < 0)
        ResetCommands();
    else if (countdown > 0.0f)
        countdown = std::fmax(countdown - dt, 0.0f);
}

void CVillagerController::Update(CActorRef& ref, float)
{
    // Clears the word and heading first, so a later source replaces an earlier one: the target
    // beats request B, which beats request A, which beats the states.
    auto set = [this](uint32_t c) {
        ResetCommands();
        command |= c;
    };
    if (keep == 0)
        ResetCommands();
    if (ref.GetHoldableEvent() == 1)
        set(0x2000100);
    else if (ref.GetHoldableEvent() == 2)
        set(0x4000100);
    else if (ref.GetCarriedEvent() == 1)
        set(0x2000200);
    else if (ref.GetCarriedEvent() == 2)
        set(0x4000200);
    else if (ref.GetLinkState() == 1)
        set(0x200);
    else if (ref.GetLinkState() == 2)
        set(0x1000200);
    else if (const CCharacterManager* manager = CCharacterManager::Get()) {
        // The target of the local player's hold, else of its carry.
        const CActor* player = manager->Resolve(manager->GetLocalPlayerHandle());
        const CActorRef* own = player != nullptr ? player->GetRef() : nullptr;
        const CCharacterStatus* status = own != nullptr ? own->GetStatus() : nullptr;
        if (status != nullptr && (status->flags2 & 0x0004) != 0) {
            // The lift target goes first and the link target is used only when that is -1; only
            // the villager it names gets the bit.
            const int32_t target = own->GetLiftTarget() != -1 ? own->GetLiftTarget() : own->GetLinkTarget();
            if (target != -1 && uint32_t(target) == ref.GetHandle())
                command |= 0x20000;
        }
    }
    if (requestA != 0)
        set(0x1000);
    if (requestB != 0)
        set(0x1001000);
    if (target != -1)
        set(kCommandTarget);
    // A kept word survives the start of one update; keep must be set again for the next.
    keep = 0;
}
