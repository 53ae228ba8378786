/*
 * Carries out the timed events of a character's motion: attacks, bullets, effects, sounds,
 * gathering, item use, camera, objects and flags. BindMotion picks the motion's event list, and
 * OnEvent then acts on one event at a time, reading its arguments from a parameter block by byte
 * offset. Events that last start something when they begin and keep it up on later calls; one-shot
 * events act only at the beginning. The bound motion also goes into the key of scene triggers, so
 * BindMotion has to come first. Several events are skipped on network copies or passed on to the
 * session.
 */
#include "chr/parts/CharacterEventListener.h"

#include "ai/AiCommandManager.h"
#include "ai/AiMessages.h"
#include "ai/AiTargetEvaluation.h"
#include "chr/combat/BulletManager.h"
#include "chr/combat/TimerParts.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorComponents.h"
#include "chr/actor/ActorRef.h"
#include "chr/actor/SmallActionParts.h"
#include "chr/items/CollectPointManager.h"
#include "chr/items/CultureShockRecord.h"
#include "chr/items/ItemUsePool.h"
#include "chr/kinds/CharacterKinds.h"
#include "chr/kinds/CharacterLoader.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/kinds/RacerServices.h"
#include "chr/manager/CharacterEventServices.h"
#include "chr/manager/CharacterManager.h"
#include "chr/parts/CharacterLink.h"
#include "chr/parts/EmotionPart.h"
#include "chr/parts/EventSlotsPart.h"
#include "chr/parts/HeldItemPart.h"
#include "world/CollectSpotManager.h"
#include "chr/parts/MinorParts.h"
#include "foundation/util/LittleEndian.h"
#include "gamedata/GameData.h"
#include "graphics/GameModel.h"
#include "graphics/MathConstants.h"
#include "graphics/MotionController.h"
#include "graphics/MotionLibrary.h"
#include "multiplayer/NetEventSync.h"
#include "multiplayer/NetHandle.h"
#include "resource/ChrAnimBinder.h"
#include "resource/ParamRowHelpers.h"
#include "save/PlayerProfile.h"
#include "world/CameraManager.h"
#include "world/MapObject.h"
#include "world/ObjectManager.h"

#include <cmath>
#include <cstring>

namespace {

// The low five bits that name a character in the quest field's network
// messages.
int32_t NetworkIndexOf(const CCharacterStatus* status)
{
    // Only the low five bits are kept, so 0x25 gives 5. A status of another kind, or null, gives
    // 0, which looks the same as a real index of 0.
    if (const auto* player = dynamic_cast<const CQuestPlayerStatus*>(status))
        return player->networkIndex & 0x1F;
    if (const auto* enemy = dynamic_cast<const CEnemyStatus*>(status))
        return enemy->networkIndex & 0x1F;
    return 0;
}

constexpr int32_t kItemTable = 7;
// A byte offset within the item's row, as kItemLookEffect is.
constexpr uint32_t kItemUseDamageRow = 106;
// The item's own look: the effect an item shows while it waits in the field,
// which the player holds up.
constexpr uint32_t kItemLookEffect = 28;
// Byte offsets in the combat row. The one at 84 starts an array of 32-bit ids that event 145
// indexes.
constexpr uint32_t kCombatRowType = 2;
constexpr uint32_t kCombatRowCultureShocks = 84;
// The first is the parameter value event 160 waits for, the second the kind of the message it then
// posts.
constexpr int32_t kEventNoticeCode = 2;
constexpr int32_t kEventNotice = 4;

// Whose obtained item the player's item effect (kind 97) shows: the local
// player's profile for the local player and everyone not on the player's
// side, a session member's for its village copy; none otherwise.
const CPlayerProfile* ItemEffectProfile(const CCharacterStatus& status)
{
    // Past this test the status is friendly and not the local player, so the next one only has to
    // pick out village copies. A null result leaves event 97 without an item.
    if (status.HasFlags(kStatusLocalPlayer) || !status.HasFlags(kStatusFriendly))
        return GameDataPlayer();
    if (status.HasFlags(kStatusNetworkCopy) && !status.HasAnyFlag(kStatusCombatant) && !status.IsRacer())
        return MemberProfileOf(status);
    return nullptr;
}

// Reads a field of the event's parameter block; false past its end.
template <typename T>
bool ReadParam(const AnimEventInfo& info, uint32_t offset, T* out)
{
    // The whole field must fit: a 4-byte value at offset 12 needs a block of at least 16 bytes. On
    // failure out is left untouched, which ParamOr relies on.
    if (info.params == nullptr || offset + sizeof(T) > info.paramBytes)
        return false;
    // Copied bytewise, so the parameter block need not be aligned for T.
    std::memcpy(out, info.params + offset, sizeof(T));
    return true;
}

template <typename T>
T ParamOr(const AnimEventInfo& info, uint32_t offset, T fallback)
{
    // ReadParam writes only on success, so a missing field leaves the fallback standing.
    T value = fallback;
    ReadParam(info, offset, &value);
    return value;
}

// The character's own rotation (about z, then x, then y) at position.
// The riders' shot that no race item steers.
constexpr int32_t kRiderPlainBullet = 9020;

Matrix44 OwnRotationAt(const CCharacterStatus& status, float x, float y, float z)
{
    // Row 3 of the matrix is the translation; it is filled in after the rotation is built, so the
    // position is not rotated.
    Matrix44 m = RotationZXY(status.rotation[0], status.rotation[1], status.rotation[2]);
    m(3, 0) = x;
    m(3, 1) = y;
    m(3, 2) = z;
    return m;
}

}  // namespace

int64_t CCharacterEventListener::EventTriggerKey(int32_t listId, int32_t id)
{
    // A negative half means there is nothing to name, and -1 stands for no key.
    if (listId < 0 || id < 0)
        return -1;
    // Motion 12 with id 3 gives 120003; keys stay distinct while id is below 10000. The sum is
    // made in 64 bits so that the limit can be tested before anything wraps: 214748 with 3647 is
    // exactly INT32_MAX and passes, with 3648 it gives -1. Callers can therefore narrow the result
    // without loss.
    const int64_t key = int64_t(listId) * 10000 + id;
    return key > INT32_MAX ? -1 : key;
}

void CCharacterEventListener::BindMotion(int32_t motionId)
{
    // Stored before the lookup, so event 176 builds its key from this motion whatever the library
    // holds.
    m_boundMotion = motionId;
    const CChrAnimBinder* binder = m_loader != nullptr ? m_loader->GetAnimBinder() : nullptr;
    const CMotionLibrary* library = binder != nullptr ? binder->GetMotionTable() : nullptr;
    // An empty list replaces the old one, so the events of the previous motion do not go on under
    // the new id.
    if (motionId < 0 || library == nullptr) {
        SetEventList(TaeEventList{});
        return;
    }
    SetEventList(library->FindTaeEntry(motionId));
}

void CCharacterEventListener::OnEvent(const AnimEventInfo& info)
{
    CCharacterStatus* status = m_loader != nullptr ? m_loader->GetStatus() : nullptr;
    // The status comes through the loader, so past this point m_loader is not null and the cases
    // use it unchecked. Slots, owner and ref may still be null; the cases that need them test for
    // it.
    if (status == nullptr || m_components == nullptr)
        return;
    CEventSlotsPart* slots = m_components->GetEventSlots();
    CActor* owner = m_components->GetOwner();
    CActorRef* ref = owner != nullptr ? owner->GetRef() : nullptr;
    // Zero on the calls that continue an event already begun. Cases that do not look at it act on
    // every call.
    const bool begins = info.began != 0;
    switch (info.type) {
    case 1: {
        AttackRequest request;
        // The slot is read before the begin test because starting and keeping both need it;
        // without it the event does nothing.
        if (slots == nullptr || !ReadParam(info, 0, &request.slot))
            return;
        // A continuing call passes on the slot alone; row, node and reaction are read once, at the
        // start.
        if (!begins) {
            slots->KeepAttack(request.slot);
            return;
        }
        request.rowId = ParamOr<int32_t>(info, 4, -1);
        request.node = ParamOr<int32_t>(info, 8, -1);
        request.ownerReaction = ParamOr<int8_t>(info, 12, -1);
        // A combatant that is not friendly shifts the row by the signed field at byte 6 of its
        // combat row: event row 200 with a field of 30 starts row 230. Friendly characters, and
        // those without a combat row, use row 200 itself.
        if (status->HasFlags(kStatusCombatant) && !status->HasFlags(kStatusFriendly))
            if (const auto* common = dynamic_cast<const CCharacterStatusCommon*>(status))
                if (const CParamRowView combat = common->GetCombatRow())
                    request.rowId += combat.S16(6);
        slots->StartAttack(CEventSlotsPart::kDamageTable, request, -1);
        return;
    }
    case 2: {
        // A bullet: node, bullet id, use-node-rotation byte and reaction
        // index, in 32-bit fields as the attack's. A rider's shot is steered
        // by the race; bullet 9020 leaves as it is.
        if (!begins || info.params == nullptr)
            return;
        const int32_t node = ParamOr<int32_t>(info, 0, -1);
        Matrix44 place;
        // Without a usable node the matrix falls back to its default, whatever the failed lookup
        // may have left in it.
        if (node < 0 || ref == nullptr || !ref->GetNodeMatrix(node, &place))
            place = Matrix44{};
        // A zero or missing byte keeps only the node's position and turns the shot the way the
        // character faces; any other value keeps the node's rotation too.
        if (ParamOr<uint8_t>(info, 8, 0) == 0)
            place = OwnRotationAt(*status, place(3, 0), place(3, 1), place(3, 2));
        // The same shift as for attacks, but handed to FireBullet separately, so the rider test
        // below compares the event's own bullet id with 9020.
        int32_t offset = 0;
        if (status->HasFlags(kStatusCombatant) && !status->HasFlags(kStatusFriendly))
            if (const auto* common = dynamic_cast<const CCharacterStatusCommon*>(status))
                offset = common->GetCombatRow().S16(6);
        int32_t bullet = ParamOr<int32_t>(info, 4, -1);
        if (status->HasFlags(kStatusRider) && bullet != kRiderPlainBullet) {
            // A rider's shot starts from the character's rotation even if the event asked for the
            // node's. The race gets the matrix by pointer and may change it, and a negative bullet
            // id from it cancels the shot.
            place = OwnRotationAt(*status, place(3, 0), place(3, 1), place(3, 2));
            bullet = GetRacerServices().SteerRiderShot(*status, bullet, ParamOr<uint8_t>(info, 12, 0), &place);
            if (bullet < 0)
                return;
        }
        FireBullet(GetBulletManager(), bullet, offset, place,
                   m_components->GetOwner() != nullptr ? int32_t(m_components->GetOwner()->GetHandle()) : -1,
                   ParamOr<int8_t>(info, 12, -1));
        // Byte 12 is read twice with different signs: 0xFF is 255 for the steering but -1 as the
        // reaction index. If it is missing, they get 0 and -1.
        return;
    }
    case 3: {
        int32_t expression = -1;
        if (!ReadParam(info, 0, &expression))
            return;
        // Requested again on every call of the event. The once flag is set or cleared each time,
        // so the choice of an earlier expression does not linger.
        m_loader->expressionRequest = expression;
        if (ParamOr<uint8_t>(info, 4, 0) != 0)
            m_loader->flags = uint8_t(m_loader->flags | kLoaderExpressionOnce);
        else
            m_loader->flags = uint8_t(m_loader->flags & ~kLoaderExpressionOnce);
        return;
    }
    case 16:
        if (CCountdownPart* countdown = m_components->GetCountdown())
            countdown->busyMark = 1;
        return;
    case 17:
        // This and the other loader flags of events 18, 201 and 202 are set on every call, and the
        // switch has no event that clears them.
        m_loader->flags = uint8_t(m_loader->flags | kLoaderNoShadow);
        return;
    case 18:
        m_loader->flags = uint8_t(m_loader->flags | kLoaderNotTarget);
        return;
    case 19:
        if (CFrameEventBitsPart* bits = m_components->GetFrameEventBits())
            bits->Add(ParamOr<uint32_t>(info, 0, 0));
        return;
    case 21:
        if (CHitSuspendPart* suspend = m_components->GetHitSuspend())
            suspend->Request();
        return;
    case 22:
        if (CGravityGatePart* gate = m_components->GetGravityGate())
            gate->suspend = 1;
        return;
    case 20:
        if (begins && ref != nullptr)
            ref->SetActive(false);
        return;
    case 32:
        if (CHeldItemPart* held = m_components->GetHeldItem())
            held->FinishRelease();
        return;
    case 34:
        if (CCharacterLink* link = m_components->GetLink())
            link->FinishRelease();
        return;
    case 35:
        if (begins)
            if (CVillagePickupSequence* pickup = GetVillagePickupSequence())
                pickup->RemovePickedObject();
        return;
    case 36:
        // Only at the beginning, since a toggle repeated on the next call would undo itself.
        if (begins && status->HasFlags(kStatusFriendly) && !status->HasFlags(kStatusNetworkCopy))
            if (auto* actor = dynamic_cast<CCharacterActor*>(owner))
                actor->ToggleCostume();
        return;
    case 64: {
        int32_t code = -1;
        if (!begins || !ReadParam(info, 0, &code))
            return;
        // Gathering events read targetWord as a collect spot, while event 67 reads the same field
        // as a character handle. What it holds has to match the motion being played.
        if (CCollectSpot* spot =
                g_collectSpotManager != nullptr ? g_collectSpotManager->GetSpot(status->targetWord) : nullptr)
            spot->GatherDrop(int32_t(m_owner), code, nullptr);
        return;
    }
    case 65: {
        if (!begins || status->HasFlags(kStatusNetworkCopy))
            return;
        // The hand is emptied first, so when no spot is found the session is told -1 and not the
        // item held before.
        status->heldItemId = -1;
        int32_t code = -1;
        if (ReadParam(info, 0, &code))
            if (CCollectSpot* spot =
                    g_collectSpotManager != nullptr ? g_collectSpotManager->GetSpot(status->targetWord) : nullptr)
                spot->GatherToHand(int32_t(m_owner), code, nullptr);
        const auto* player = dynamic_cast<const CQuestPlayerStatus*>(status);
        // Sent after the gathering, because the message carries whatever heldItemId holds by then.
        if (IsSessionRunning() && player != nullptr && status->HasFlags(kStatusLocalPlayer | kStatusCombatant))
            SendGatheredItem(NetworkIndexOf(player), status->heldItemId);
        return;
    }
    case 66: {
        int32_t useKind = -1;
        if (!begins || !ReadParam(info, 0, &useKind))
            return;
        // Kinds 0, 2, 3 and 100 always empty the hand. Kind 1 does so only if the item's row has 0
        // or more at byte 106: with -1 there, or with no row, the item stays held. Other kinds
        // leave it in the hand.
        bool clear = useKind == 0 || useKind == 2 || useKind == 3 || useKind == 100;
        if (useKind == 1 && status->heldItemId >= 0) {
            const CParamRowView item = LookUpParamRow(kItemTable, uint32_t(status->heldItemId));
            clear = item && item.S16(kItemUseDamageRow) >= 0;
        }
        // The id is saved because the use below needs it after the hand is emptied. Emptying comes
        // before the use, so anything UseHeldItem put into heldItemId would not be wiped.
        const int32_t previous = status->heldItemId;
        if (clear)
            status->heldItemId = -1;
        if (previous >= 0 && GetItemUsePool() != nullptr)
            UseHeldItem(previous, int32_t(m_owner), useKind);
        return;
    }
    case 67: {
        int32_t trigger = -1;
        const CCharacterManager* manager = CCharacterManager::Get();
        CActor* partner = manager != nullptr ? manager->Resolve(EntityHandle(status->targetWord)) : nullptr;
        // The partner must still resolve to an actor with a ref; if it is gone, neither the action
        // nor the network message happens.
        if (!begins || partner == nullptr || partner->GetRef() == nullptr || !ReadParam(info, 0, &trigger))
            return;
        // A negative trigger skips the action and the AI message here, but is still sent to the
        // session below.
        if (trigger >= 0) {
            partner->GetRef()->UseCounterAction(int32_t(m_owner), trigger);
            CAiMessage message;
            ClearAiMessage(&message);
            message.source = int32_t(m_owner);
            message.target = int32_t(partner->GetHandle());
            message.kind = kAiMessagePartnerAction;
            message.argA = trigger;
            PostAiMessage(&message);
        }
        const CCharacterStatus* other = partner->GetRef()->GetStatus();
        // Only a partner that is a network copy needs the message, which names both characters by
        // their five-bit indices.
        if (IsMultiplayerActive() && other != nullptr && other->HasFlags(kStatusNetworkCopy))
            SendCounterAction(NetworkIndexOf(status), NetworkIndexOf(other), trigger);
        return;
    }
    case 68:
    case 182:
    case 196:
        // Network copies open no command windows on this machine.
        if (begins && !status->HasFlags(kStatusNetworkCopy))
            if (CAiCommandManager* commands = CAiCommandManager::Get()) {
                if (info.type == 182)
                    commands->OpenCharacterWindow();
                else if (info.type == 196)
                    commands->OpenSpotWindow();
                else
                    commands->OpenQuickSpotWindow();
            }
        return;
    case 69: {
        int32_t node = -1;
        if (begins && ReadParam(info, 0, &node))
            if (CCollectSignalPart* signal = m_components->GetCollectSignal())
                signal->Signal(node);
        return;
    }
    case 80:
        if (CActionWindowPart* window = m_components->GetActionWindow())
            window->SetOpen();
        return;
    case 96: {
        EffectRequest request;
        if (slots == nullptr || !ReadParam(info, 0, &request.slot))
            return;
        // Effects marked copy-skip are the driving machine's.
        if (ParamOr<uint8_t>(info, 15, 0) == 1 && status->HasFlags(kStatusCombatant) &&
            status->HasFlags(kStatusNetworkCopy))
            return;
        // The copy-skip test stands above this one, so a skipped effect is neither started nor
        // kept up.
        if (!begins) {
            slots->KeepActionEffect(request.slot);
            return;
        }
        request.effectId = ParamOr<int32_t>(info, 4, -1);
        request.node = ParamOr<int32_t>(info, 8, -1);
        request.groundAdjusted = ParamOr<uint8_t>(info, 12, 0);
        request.attachPoint = ParamOr<uint8_t>(info, 13, 0);
        // A motion's event names no caller matrix.
        request.matrixMode = 0;
        slots->StartActionEffect(request);
        return;
    }
    // Shares the action effect slots with event 96, but takes the effect from the obtained item's
    // row. With no effect id in the block, the node sits at offset 4 instead of 8.
    case 97: {
        EffectRequest request;
        if (slots == nullptr || !ReadParam(info, 0, &request.slot))
            return;
        if (!begins) {
            slots->KeepActionEffect(request.slot);
            return;
        }
        const CPlayerProfile* profile = ItemEffectProfile(*status);
        const int32_t item = profile != nullptr ? profile->GetValue20() : -1;
        const CParamRowView row = item >= 0 ? LookUpParamRow(kItemTable, uint32_t(item)) : CParamRowView{};
        request.effectId = row.S32(kItemLookEffect);
        // An item whose row gives 0 or less has no look to show, so the slot is not started.
        if (request.effectId <= 0)
            return;
        request.node = ParamOr<int32_t>(info, 4, -1);
        request.matrixMode = 0;
        slots->StartActionEffect(request);
        return;
    }
    case 128: {
        SoundRequest request;
        if (slots == nullptr || !ReadParam(info, 0, &request.slot))
            return;
        const CCharacterManager* manager = CCharacterManager::Get();
        // Once the quest is over, characters that are not friendly neither start new sounds nor
        // keep running ones.
        if (!status->HasFlags(kStatusFriendly) && manager != nullptr && manager->IsQuestOver())
            return;
        // With from equal to to the call covers no stretch of the motion, so it touches no sound.
        if (info.from == info.to)
            return;
        if (!begins) {
            slots->KeepSound(request.slot);
            return;
        }
        // The sound id sits at offset 8, not at 4 as the ids of attacks and effects do.
        request.soundId = ParamOr<int32_t>(info, 8, -1);
        request.groundAdjusted = ParamOr<uint8_t>(info, 12, 0);
        slots->PlaySound(request);
        return;
    }
    case 129: {
        int32_t voiceKind = 0;
        // Needs the character's row as well, and plays once, at the beginning.
        if (!begins || info.from == info.to || !status->row || !ReadParam(info, 0, &voiceKind))
            return;
        if (CEmotionPart* emotion = m_components->GetEmotion())
            emotion->PlayVoice(voiceKind);
        return;
    }
    case 144: {
        int32_t id = -1;
        // The conditions run in order, so the view is tested only for a local player whose event
        // has an id. The stimulus is posted as kind 0; event 145 posts kind 1.
        if (begins && status->HasFlags(kStatusLocalPlayer) && ReadParam(info, 0, &id) &&
            IsTargetInView0(int32_t(m_owner)))
            PostCultureShockStimulus(int32_t(m_owner), 0, id);
        return;
    }
    case 145: {
        int32_t index = -1;
        const auto* common = dynamic_cast<const CCharacterStatusCommon*>(status);
        const CParamRowView row = common != nullptr ? common->GetCombatRow() : CParamRowView{};
        // The flag event 18 sets on the loader silences this event too. The upper limit on index
        // keeps the offset computed below small: at most 84 + 4 * 65535 = 262224.
        if (!begins || !row || !status->HasFlags(kStatusDrawn) || (m_loader->flags & kLoaderNotTarget) != 0 ||
            !ReadParam(info, 0, &index) || index < 0 || index > 0xFFFF)
            return;
        // A row with type 1 posts its stimulus even when out of view.
        if (row.S16(kCombatRowType) != 1 && !IsTargetInView0(int32_t(m_owner)))
            return;
        // Index 2 reads the id at byte 92. The fallback of -1, like any negative id, posts
        // nothing.
        const int32_t id = row.Read<int32_t>(kCombatRowCultureShocks + 4 * uint32_t(index), -1);
        if (id >= 0)
            PostCultureShockStimulus(int32_t(m_owner), 1, id);
        return;
    }
    case 160: {
        // The event system's notice 4 reaches the owner's own agent.
        if (!begins || ParamOr<int32_t>(info, 0, -1) != kEventNoticeCode)
            return;
        CAiMessage message;
        ClearAiMessage(&message);
        message.source = message.target = int32_t(m_owner);
        message.kind = kEventNotice;
        PostAiMessage(&message);
        return;
    }
    case 176: {
        int32_t eventSet = -1, eventId = -1;
        if (!begins || status->HasFlags(kStatusNetworkCopy) || !ReadParam(info, 0, &eventSet) ||
            !ReadParam(info, 4, &eventId))
            return;
        // The local player goes as kind 3, keyed by its character id; everyone else as kind 4,
        // keyed by the enemy key. A character that is neither still triggers the event, with key
        // -1.
        int32_t key = -1, kind = 4;
        if (status->HasFlags(kStatusLocalPlayer)) {
            kind = 3;
            key = int32_t(EventTriggerKey(m_boundMotion, status->characterId));
        } else if (const auto* enemy = dynamic_cast<const CEnemyStatus*>(status)) {
            key = int32_t(EventTriggerKey(m_boundMotion, enemy->key));
        }
        GetCharacterEventServices().TriggerSceneEvent(eventSet, eventId, kind, key);
        return;
    }
    case 180: {
        int32_t camera = -1;
        if (g_cameraManager == nullptr || !ReadParam(info, 0, &camera))
            return;
        // A zero or missing second value holds the camera and renews this on every call; any other
        // value plays it once, from the beginning.
        if (ParamOr<int32_t>(info, 4, 0) == 0)
            g_cameraManager->HoldRambleCamera(camera);
        else if (begins)
            g_cameraManager->PlayRambleCameraOnce(camera);
        // Runs on every call, also while a once-played camera continues, so the anchor follows the
        // character.
        g_cameraManager->SetRambleCameraAnchor(status->position[0]);
        return;
    }
    case 183: {
        uint8_t variant = 0;
        if (ref != nullptr && ReadParam(info, 0, &variant))
            ref->SelectModelVariant(variant);
        return;
    }
    case 198: {
        const int32_t value = ParamOr<int32_t>(info, 0, -1);
        // A negative or missing value leaves the earlier one in place, as in event 200.
        if (value >= 0)
            m_components->frameEventValueA = value;
        return;
    }
    case 199:
        // Counts events, not calls, so a long event adds one.
        if (begins)
            ++status->aiCounter;
        return;
    case 200: {
        const int32_t value = ParamOr<int32_t>(info, 0, -1);
        if (value >= 0)
            m_components->frameEventValueB = value;
        return;
    }
    case 201:
        m_loader->flags = uint8_t(m_loader->flags | kLoaderNoDraw);
        return;
    case 202:
        m_loader->flags = uint8_t(m_loader->flags | kLoaderHideAttachment);
        return;
    case 203:
    case 204:
    case 205: {
        int32_t objectId = -1;
        if (g_objectManager == nullptr || !ReadParam(info, 0, &objectId))
            return;
        // All three events name their object by id in the first field, and an unknown id is
        // ignored.
        CMapObject* object = g_objectManager->FindById(objectId);
        if (object == nullptr)
            return;
        if (info.type == 203) {
            int32_t motion = -1;
            if (begins && ReadParam(info, 4, &motion))
                object->PlayMotion(motion, false);
        } else if (info.type == 204) {
            // Events 204 and 205 set and clear bit 0x10 on every call and leave the other bits
            // alone: 0x03 becomes 0x13, and 0x13 becomes 0x03 again. The motion of event 203
            // starts only at the beginning.
            object->SetFlags(uint16_t(object->GetFlags() | 0x10));
        } else {
            object->SetFlags(uint16_t(object->GetFlags() & ~0x10));
        }
        return;
    }
    case 197:
        if (CCuePart* cue = m_components->GetCue()) {
            // Marked and given its value anew on every call; without a parameter the value is 0.
            cue->active = 1;
            cue->cueValue = ParamOr<float>(info, 0, 0.0f);
        }
        return;
    default:
        // 33, 112, 146, 147 and 195 mean nothing.
        return;
    }
}
