/*
 * Implements the village's event commands and fills the tables that map command ids to them. A
 * handler with arguments reads them in their stored order through CEventArgReader and checks Ok
 * before acting on them; it then works on a manager, the player, a map object, UI values or a
 * scene request. Managers and game data may be absent, in which case the command mostly does
 * nothing. The indirect handlers share the direct ones' helpers but fetch values through pointers
 * from Parameter. The Fill functions at the end decide which id runs which handler, so the same id
 * can mean different things in two tables.
 */
#include "app/flow/SceneRequests.h"
#include "event/EventArgReader.h"
#include "event/EventCommands.h"
#include "event/EventInstance.h"
#include "event/EventPlayer.h"
#include "event/EventServices.h"
#include "event/EventWorld.h"
#include "chr/actor/ActorComponents.h"
#include "field/FieldInteraction.h"
#include "field/TalkManager.h"
#include "field/TalkStaging.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "menu/UiSystem.h"
#include "multiplayer/NetSession.h"
#include "save/PlayerProfile.h"
#include "village/rules/SharedRules.h"
#include "world/CameraManager.h"
#include "world/HitBody.h"
#include "world/MapCamera.h"
#include "world/MapObject.h"
#include "world/MapPartObject.h"
#include "world/MapStudioMap.h"
#include "world/MsbMap.h"
#include "world/ObjectManager.h"
#include "world/SceneHolder.h"

#include <algorithm>
#include <cmath>

namespace {

// Gives an id an entry in its table without any effect; the arguments are not even read.
void NoOp(const EvdStepRecord*, const EvdArgs&, CEventInstance*) {}

// Null while there is no game data, so callers test the result before they set a bit.
CVillageData* Village()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetCurrentVillage() : nullptr;
}

// Group 15: cameras. The map camera's source flag is its aimAtTarget
// setting inverted: flag 0 aims at the path's own look point, flag 1 looks
// at the player and follows it by the follow factors.
void StartMapCamera(int32_t motionA, int32_t motionB, float blend, float height, float followXZ, float followY,
                    uint8_t sourceFlag)
{
    if (g_cameraManager == nullptr)
        return;
    // The manager returns the camera that everything below sets up. Look height, follow factors
    // and easing are in place before the two motions are played on it and it is enabled.
    CMapCamera* camera = g_cameraManager->PlayMapCameraMotion(0, motionA);
    if (camera == nullptr)
        return;
    camera->lookHeight = height;
    camera->followScaleXZ = followXZ;
    camera->followScaleY = followY;
    camera->easeDuration = blend;
    camera->aimAtTarget = sourceFlag == 0;
    camera->PlayMotion(0, motionA);
    camera->PlayMotion(1, motionB);
    camera->EnableOnce();
}

void PlayMapCameraMotion(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int16_t motionA = in.S16();
    const int16_t motionB = in.S16();
    const float blend = in.F32();
    if (!in.Ok())
        return;
    // Source flag 0 aims at the path's own look point, so the height and both follow factors are
    // simply passed as 0.
    StartMapCamera(motionA, motionB, blend, 0.0f, 0.0f, 0.0f, 0);
    // Reached once the arguments were read, even if no camera could be started, because
    // StartMapCamera reports nothing back.
    if (event != nullptr)
        event->SetForced(1);
}

// Two commands share this body: ids 2 and 4 of the camera table differ only in the last argument
// of StartTalkCamera, fixed here at compile time.
template <bool Alternate>
void FrameTalkCameraOnOrigin(const EvdStepRecord*, const EvdArgs&, CEventInstance* event)
{
    if (event != nullptr)
        StartTalkCamera(0, event->GetOriginValue(), Alternate);
}

// At least two cameras must be on the stack, so the bottom one is never popped and a surplus pop
// command does nothing.
void PopCamera(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    if (g_cameraManager != nullptr && g_cameraManager->GetStackCount() >= 2)
        g_cameraManager->PopCamera();
}

void PlayMotionCamera(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t motion = in.S32();
    const uint8_t flag = in.U8();
    if (in.Ok() && g_cameraManager != nullptr)
        g_cameraManager->ActivateMotionCamera(0, motion, flag != 0);
}

// "Enabling" a camera point marks its region entered, which stops the
// region from playing it again until it is left.
void EnableCameraPoint(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t key = in.S32();
    const uint8_t enable = in.U8();
    if (in.Ok())
        GetEventServices().SetCameraPointEntered(key, enable != 0);
}

void PlayCameraPoint(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t key = in.S32();
    if (in.Ok())
        GetEventServices().PlayCameraPoint(key);
}

// Group 30: screens open by their request flags; values first unless the
// row says otherwise. The member selection also gets UI value 67 := 0, as
// the talk menu's choice does: the screen departs only when the quest board
// set it to 1, and a 1 left over would depart with an old quest.
struct ScreenRow
{
    // The command id that opens the screen, matched by FindScreen.
    uint8_t id;
    // Indexes of the first UI value and of the request flag. They are signed so that a value index
    // of -1 can mean that no value is set; the flag has no such escape and is raised for every
    // row.
    int8_t valueA, flag;
    int32_t a;
    // The optional second UI value, skipped at -1 in the same way; b is what it is set to.
    int8_t valueB;
    int32_t b;
};

// Row {6, 54, 44, 2, 57, 2} reads: command 6 sets UI value 54 to 2 and UI value 57 to 2, then
// raises flag 44. Rows may stand in any order, since the lookup goes through them one by one, but
// an id needs exactly one row because the first match wins.
constexpr ScreenRow kScreens[] = {
    {1, 48, 42, 3, -1, 0},  {2, 66, 48, 0, 67, 0},  {3, 62, 49, 0, 63, 1},  {4, 62, 49, 1, 63, 1},
    {5, 62, 49, 2, 63, 1},  {6, 54, 44, 2, 57, 2},  {16, -1, 50, 0, -1, 0}, {17, 54, 44, 1, -1, 0},
    {19, 54, 44, 1, -1, 0}, {20, 54, 44, 1, -1, 0}, {38, 54, 44, 1, -1, 0}, {18, 71, 51, 0, -1, 0},
    {21, 71, 51, 1, -1, 0}, {30, 75, 72, 0, -1, 0}, {31, 75, 72, 2, -1, 0}, {32, 75, 72, 3, -1, 0},
    {33, 75, 72, 4, -1, 0}, {34, 75, 72, 1, -1, 0}, {39, 76, 61, 0, -1, 0}, {40, 76, 61, 1, -1, 0},
    {41, 76, 61, 2, -1, 0}, {43, 57, 54, 2, -1, 0}, {44, -1, 55, 0, -1, 0}, {45, -1, 56, 0, -1, 0},
    {49, -1, 69, 0, -1, 0}, {51, 72, 52, 0, -1, 0},
};

// Null for an id without a row.
const ScreenRow* FindScreen(uint32_t id)
{
    for (const ScreenRow& row : kScreens)
        if (row.id == id)
            return &row;
    return nullptr;
}

template <uint32_t Id>
void OpenScreen(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    // The row is used without a null test, so each id given to SetScreens must have its row in
    // kScreens. Adding a screen means adding to both.
    const ScreenRow* row = FindScreen(Id);
    if (row->valueA >= 0)
        UiValueSet(row->valueA, row->a);
    if (row->valueB >= 0)
        UiValueSet(row->valueB, row->b);
    // Raised last, so that the values are already in place when the request is seen.
    UiFlagSet(row->flag, 1);
}

// Expands to one Set call per id, each with its own instance of OpenScreen. The id is a template
// argument because the handler takes nothing from its parameters.
template <uint32_t... Ids>
void SetScreens(CEventCommandTable& table)
{
    (table.Set(Ids, OpenScreen<Ids>), ...);
}

void OpenPresentMenu(const EvdStepRecord*, const EvdArgs&, CEventInstance* event)
{
    if (event == nullptr)
        return;
    UiValueSet(41, event->GetOriginValue());
    UiFlagSet(37, 1);
}

void OpenProductTotal(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    // With nothing to report the request flag stays untouched and the screen does not open.
    if (!GetEventServices().HasProductsToReport())
        return;
    UiFlagSet(16, 1);
    UiValueSet(19, 2);
}

// The event supplies the page, while the UI value that receives it and the flag that opens the
// screen are fixed per command: OpenPage<29, 6> writes the page to value 29 and raises flag 6.
template <int32_t Value, int32_t Flag>
void OpenPage(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t page = in.S32();
    if (!in.Ok())
        return;
    UiValueSet(Value, page);
    UiFlagSet(Flag, 1);
}

// The talk menu reads its values on its first update, after the flag.
void OpenNpcTalkMenu(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    int32_t values[4];
    // All four are read before the single Ok test, so a short argument block opens no menu instead
    // of one with half its values.
    for (int32_t& value : values)
        value = in.S32();
    if (!in.Ok())
        return;
    UiFlagSet(64, 1);
    UiValueSet(34, 2);
    // Fills UI values 37 to 40 in the order of the arguments.
    for (int32_t i = 0; i < 4; ++i)
        UiValueSet(37 + i, values[i]);
}

// Groups 13 and 83: the player.
void SetEmotion(int32_t id)
{
    // Shared by the emotion commands. Without a player reference the request is dropped, not kept
    // for later.
    if (CActorRef* ref = EventPlayerRef())
        ref->SetEmotion(id);
}

void SetPlayerEmotion(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t emotion = in.S32();
    if (in.Ok())
        SetEmotion(emotion);
}

// An emotion id of -1 stands for none.
void ClearPlayerEmotion(const EvdStepRecord*, const EvdArgs&, CEventInstance*) { SetEmotion(-1); }

// Holds the player and the village event clock together. UnfreezePlayer is the counterpart and
// must follow, as nothing else here clears the bit or releases the clock.
void FreezePlayer(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    CCharacterStatus* status = EventPlayerStatus();
    if (status == nullptr)
        return;
    // Only this bit is set and the others are kept. The cast is needed because the OR is computed
    // as an int.
    status->flags = static_cast<uint16_t>(status->flags | kStatusHeldByScript);
    if (g_villageEventPlayer != nullptr)
        g_villageEventPlayer->HoldClock();
}

void UnfreezePlayer(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    // The same test as in FreezePlayer: without a player status neither the bit nor the clock is
    // touched.
    CCharacterStatus* status = EventPlayerStatus();
    if (status == nullptr)
        return;
    status->flags = static_cast<uint16_t>(status->flags & ~kStatusHeldByScript);
    if (g_villageEventPlayer != nullptr)
        g_villageEventPlayer->ReleaseClock();
}

// What the player lets go of is offered to the field interaction first, so
// a released cat's record takes the place where it lands.
void DropPlayerHeldItem(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    CActorRef* ref = EventPlayerRef();
    if (ref == nullptr)
        return;
    // The handle has to be read while the player still holds the item, so this comes before
    // ReleaseLiftTarget.
    if (g_fieldInteraction != nullptr)
        g_fieldInteraction->AdoptReleasedTarget(ref->GetHeldItemHandle());
    ref->ReleaseLiftTarget();
}

// The same order as for a held item, but for a carried character: its link handle is offered to
// the field interaction first, and only then is it put down.
void PutDownPlayerCarried(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    CActorRef* ref = EventPlayerRef();
    if (ref == nullptr)
        return;
    if (g_fieldInteraction != nullptr)
        g_fieldInteraction->AdoptReleasedTarget(ref->GetLinkHandle());
    ref->PutDownCharacter();
}

const CMsbMap* VillageMap()
{
    if (g_villageEventPlayer == nullptr)
        return nullptr;
    // The cast is unchecked: it relies on the village event player's current map being a
    // CMapStudioMap.
    const auto* holder = static_cast<const CMapStudioMap*>(g_villageEventPlayer->GetCurrentMap());
    return holder != nullptr ? holder->GetMsbMap() : nullptr;
}

// Common end of the warp commands. A negative id means no destination, which is what
// VillageSpawnPartId returns for an unknown selector; an id without a matching part also leaves
// the player where it is.
void WarpPlayerToPart(int32_t partId)
{
    CActorRef* ref = EventPlayerRef();
    const CMsbMap* map = VillageMap();
    if (ref == nullptr || map == nullptr || partId < 0)
        return;
    const MsbPartEntry part = map->FindType6PartById(partId);
    if (!part)
        return;
    const Vector4 position = part.GetPosition();
    // Only the turn about Y is taken from the part, so a tilted part still leaves the player
    // upright.
    const float heading = part.GetRotation().y;
    // Rows 0 and 2 hold the turn and row 3 the position, in the row vector layout. Heading 0 makes
    // row 2 point along +Z; a heading of a quarter turn makes it point along +X. The elements not
    // written here keep Matrix44's defaults.
    Matrix44 m;
    m(0, 0) = std::cos(heading);
    m(0, 2) = -std::sin(heading);
    m(2, 0) = std::sin(heading);
    m(2, 2) = std::cos(heading);
    m(3, 0) = position.x;
    m(3, 1) = position.y;
    m(3, 2) = position.z;
    ref->SetPositionAndHeading(m);
}

void WarpPlayerToMapPart(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t part = in.S32();
    if (in.Ok())
        WarpPlayerToPart(part);
}

void RequestMapAreaScene(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t request = in.S32();
    const int32_t entry = in.S32();
    if (!in.Ok())
        return;
    g_sceneRequests.mapAreaRequest = request;
    // The entry goes to two places: the event services and, below, the scene request's own
    // parameter. RequestMapArea sets only the first of them.
    GetEventServices().SetMapAreaEntry(entry);
    g_sceneRequests.mapAreaParameter = entry;
}

void PlayPlayerBodyEmotion(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    const CPlayerProfile* profile = GameDataPlayer();
    // Without a profile the group counts as not A, so emotion 2330 is played.
    const bool groupA = profile != nullptr && IsVoiceTypeGroupA(profile->GetVoiceType());
    SetEmotion(groupA ? 2329 : 2330);
}

// Turns the player on the spot toward a point, looking only at X and Z, so a difference in height
// has no influence.
void TurnPlayerToward(const Vector4& target)
{
    CActorRef* ref = EventPlayerRef();
    CCharacterStatus* status = EventPlayerStatus();
    if (ref == nullptr || status == nullptr)
        return;
    const float dx = target.x - status->position[0];
    const float dz = target.z - status->position[2];
    // Straight above, below or on the target there is no direction to face; atan2(0, 0) would give
    // 0 and swing the player round to +Z.
    if (dx == 0.0f && dz == 0.0f)
        return;
    // With dx before dz the angle is measured from +Z: a target straight along +X (dx 1, dz 0)
    // gives a heading of about 1.571, one along +Z gives 0.
    ref->SetPosition(EventPositionOf(*status), std::atan2(dx, dz));
}

// Goes from the event's subject cat id to a handle, from there to the character's status, and
// takes the position from that. If a step finds nothing, the player keeps its heading.
void PlayerFaceSubjectCat(const EvdStepRecord*, const EvdArgs&, CEventInstance* event)
{
    const CCharacterManager* manager = CCharacterManager::Get();
    const int32_t cat = EventSubjectCatId(event);
    if (manager == nullptr || cat < 0)
        return;
    const int32_t handle = manager->FindHandleByCharacterId(cat);
    const CCharacterStatus* status =
        handle >= 0 ? EventStatusOf(manager->Resolve(static_cast<EntityHandle>(handle))) : nullptr;
    if (status != nullptr)
        TurnPlayerToward(EventPositionOf(*status));
}

void WarpPlayerToSpawnPart(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    // Selectors 1 to 6 name a spawn part; others become -1, which WarpPlayerToPart ignores.
    const int32_t selector = in.S32();
    if (in.Ok())
        WarpPlayerToPart(
            VillageSpawnPartId(selector, IsMultiplayerActive() && IsMultiplayerPlayStarted(), GameDataPlayerIndex()));
}

void WarpPlayerToHomePart(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    const bool shared = IsMultiplayerActive() && IsMultiplayerPlayStarted();
    // In shared play each player gets a part of its own, counted up from 630831: player index 2
    // goes to 630833. Otherwise the one part 630804 is used.
    WarpPlayerToPart(shared ? 630831 + GameDataPlayerIndex() : 630804);
}

void SavePlayerPlacement(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    CPlayerProfile* profile = GameDataPlayer();
    const CCharacterStatus* status = EventPlayerStatus();
    if (profile == nullptr || status == nullptr)
        return;
    // Position first, then rotation. RestorePlayerPlacement reads the six numbers back in this
    // order, so the two must change together.
    const float placement[6] = {status->position[0], status->position[1], status->position[2],
                                status->rotation[0], status->rotation[1], status->rotation[2]};
    profile->SetSavedPlacement(placement);
}

void RestorePlayerPlacement(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    const CPlayerProfile* profile = GameDataPlayer();
    CCharacterStatus* status = EventPlayerStatus();
    if (profile == nullptr || status == nullptr)
        return;
    // Written straight into the player's status instead of going through the actor reference as
    // the warps do. Elements 0 to 2 are the position and 3 to 5 the rotation.
    const float* placement = profile->GetSavedPlacement();
    for (int i = 0; i < 3; ++i) {
        status->position[i] = placement[i];
        status->rotation[i] = placement[3 + i];
    }
}

void SetPlayerEmotionIndirect(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t* emotion = in.Parameter();
    // The pointer is followed only after Ok has confirmed that the read succeeded.
    if (in.Ok())
        SetEmotion(*emotion);
}

CMapObject* FindObject(int32_t id) { return g_objectManager != nullptr ? g_objectManager->FindById(id) : nullptr; }

// An object without a position yields the origin. A caller for which that would be wrong has to
// test GetPosition itself, as PlayerFaceMapObject does.
Vector4 ObjectPosition(const CMapObject& object)
{
    const float* p = object.GetPosition();
    return p != nullptr ? Vector4{p[0], p[1], p[2], 1.0f} : Vector4{0, 0, 0, 1.0f};
}

void PlayerFaceMapObject(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t* id = in.Parameter();
    CCharacterStatus* status = EventPlayerStatus();
    const CMapObject* object = in.Ok() ? FindObject(*id) : nullptr;
    // An object without a position is refused here, because ObjectPosition would otherwise turn
    // the player toward the map's origin.
    if (status == nullptr || object == nullptr || object->GetPosition() == nullptr)
        return;
    status->rotation[1] = HeadingTowardPoint(status->rotation[1], EventPositionOf(*status), ObjectPosition(*object));
}

// Groups 17 and 87: map objects. The object's display bits are drawn,
// updated and collidable (display flags 7 set all three, as the facilities,
// gathering spots and hand-overs use them to show their objects), and 0x40
// is its solid bit. So hiding clears the display flags and showing sets all
// three, and no-collide clears the solid bit: taken the other way round,
// hide would show the object and no-collide would make it solid.
constexpr uint32_t kHiddenDisplay = 0, kShownDisplay = 7;

// The command speaks of no collision and the object of being solid, hence the inversion.
void SetNoCollide(CMapObject* object, bool on) { object->SetSolid(!on); }

// Whether the object can be examined is carried by its kHasDoor flag; the other flag bits are
// kept.
void SetExaminable(CMapObject* object, bool on)
{
    const uint16_t flags = object->GetFlags();
    object->SetFlags(static_cast<uint16_t>(on ? (flags | CMapObject::kHasDoor) : (flags & ~CMapObject::kHasDoor)));
}

// With advance the object is also updated once by zero time right after the motion starts. The
// commands differ in this: PlayMapObjectMotionIndirect passes false, the other two pass true.
void PlayObjectMotion(CMapObject* object, int32_t motion, bool loop, bool advance)
{
    object->PlayMotion(motion, loop);
    if (advance)
        object->Update(0.0f);
}

// The player's rotation: about X, then Z, then Y (row vectors).
Matrix44 PlayerRotation(const CCharacterStatus& status)
{
    const float a = status.rotation[0], h = status.rotation[1], c = status.rotation[2];
    Matrix44 rx, rz, ry;
    rx(1, 1) = std::cos(a);
    rx(1, 2) = std::sin(a);
    rx(2, 1) = -std::sin(a);
    rx(2, 2) = std::cos(a);
    rz(0, 0) = std::cos(c);
    rz(0, 1) = std::sin(c);
    rz(1, 0) = -std::sin(c);
    rz(1, 1) = std::cos(c);
    ry(0, 0) = std::cos(h);
    ry(0, 2) = -std::sin(h);
    ry(2, 0) = std::sin(h);
    ry(2, 2) = std::cos(h);
    // With row vectors the left factor acts first, so swapping factors would change the result as
    // soon as two of the angles are not 0.
    return Multiply(Multiply(rx, rz), ry);
}

// The object takes on the player's rotation in both cases. atPlayer only chooses the position: the
// player's own, or the one the object already has.
void PlaceObject(CMapObject* object, bool atPlayer)
{
    const CCharacterStatus* status = EventPlayerStatus();
    if (status == nullptr)
        return;
    Matrix44 m = PlayerRotation(*status);
    const Vector4 at = atPlayer ? EventPositionOf(*status) : ObjectPosition(*object);
    // The translation sits in row 3, which the rotation product leaves free.
    m(3, 0) = at.x;
    m(3, 1) = at.y;
    m(3, 2) = at.z;
    object->SetMatrix(&m);
}

void HideMapObject(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    // The lookup may run on a failed read; its result is then thrown away by the Ok test below.
    CMapObject* object = FindObject(in.S32());
    if (in.Ok() && object != nullptr)
        object->SetDisplayFlags(kHiddenDisplay);
}

void ShowMapObject(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    CMapObject* object = FindObject(in.S32());
    if (in.Ok() && object != nullptr)
        object->SetDisplayFlags(kShownDisplay);
}

void SetMapObjectNoCollide(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t id = in.S32();
    const int32_t value = in.S32();
    CMapObject* object = in.Ok() ? FindObject(id) : nullptr;
    // Only 1 switches collision off. Other values, not just 0, make the object solid again.
    if (object != nullptr)
        SetNoCollide(object, value == 1);
}

void SetMapObjectExaminable(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t id = in.S32();
    const int32_t value = in.S32();
    CMapObject* object = in.Ok() ? FindObject(id) : nullptr;
    // Here too only 1 switches on, and other values clear the flag.
    if (object != nullptr)
        SetExaminable(object, value == 1);
}

void PlayMapObjectMotion(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t id = in.S32();
    const int32_t motion = in.S32();
    const auto loop = static_cast<int8_t>(in.U8());
    CMapObject* object = in.Ok() ? FindObject(id) : nullptr;
    // A loop byte other than 1 plays the motion once.
    if (object != nullptr)
        PlayObjectMotion(object, motion, loop == 1, true);
}

void PlaceMapObjectAtPlayer(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    CMapObject* object = FindObject(in.S32());
    if (in.Ok() && object != nullptr)
        PlaceObject(object, true);
}

// Reads one parameter from the caller's reader and looks up the object it names. The pointer is
// tested here since it is followed before the caller gets to its Ok test; the caller then goes on
// reading from the same reader, so this call must keep its place among the reads.
CMapObject* ObjectByParameter(CEventArgReader& in)
{
    const int32_t* id = in.Parameter();
    return id != nullptr ? FindObject(*id) : nullptr;
}

void HideMapObjectIndirect(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    CMapObject* object = ObjectByParameter(in);
    if (in.Ok() && object != nullptr)
        object->SetDisplayFlags(kHiddenDisplay);
}

void ShowMapObjectIndirect(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    CMapObject* object = ObjectByParameter(in);
    if (in.Ok() && object != nullptr)
        object->SetDisplayFlags(kShownDisplay);
}

void SetMapObjectNoCollideIndirect(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    CMapObject* object = ObjectByParameter(in);
    // Read even when the object was not found; it is followed only after the Ok test.
    const int32_t* value = in.Parameter();
    if (in.Ok() && object != nullptr)
        SetNoCollide(object, *value == 1);
}

// Like the handler above, except that the value is a byte in the arguments themselves and only the
// object's id comes through a parameter.
void SetMapObjectNoCollideFixed(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    CMapObject* object = ObjectByParameter(in);
    const uint8_t value = in.U8();
    if (in.Ok() && object != nullptr)
        SetNoCollide(object, value == 1);
}

void PlayMapObjectMotionIndirect(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    CMapObject* object = ObjectByParameter(in);
    const int32_t* motion = in.Parameter();
    const int32_t* loop = in.Parameter();
    // Object, motion and loop all come through parameters, and no zero-time update follows the
    // start.
    if (in.Ok() && object != nullptr)
        PlayObjectMotion(object, *motion, *loop == 1, false);
}

// Mixed form: object and motion come through parameters, while the loop byte is stored in the
// arguments.
void PlayMapObjectMotionFixedLoop(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    CMapObject* object = ObjectByParameter(in);
    const int32_t* motion = in.Parameter();
    const uint8_t loop = in.U8();
    if (in.Ok() && object != nullptr)
        PlayObjectMotion(object, *motion, loop == 1, true);
}

void PlaceMapObjectAtPlayerIndirect(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    CMapObject* object = ObjectByParameter(in);
    if (in.Ok() && object != nullptr)
        PlaceObject(object, true);
}

// The object stays in its place and takes over the player's full rotation, not just the heading.
void TurnMapObjectLikePlayer(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    CMapObject* object = ObjectByParameter(in);
    if (in.Ok() && object != nullptr)
        PlaceObject(object, false);
}

// Group 140.
void SetMapPartObjectEnabled(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t id = in.S32();
    const uint8_t enabled = in.U8();
    CMapPartObject* part =
        in.Ok() && g_mapPartObjectManager != nullptr ? g_mapPartObjectManager->FindById(id) : nullptr;
    if (part == nullptr)
        return;
    // The command gives an enabled byte and the part stores the opposite, so 0 disables it and
    // other values enable it.
    part->SetDisabled(enabled == 0);
    // The player may stand on it: marked as moved, the body falls and finds
    // its contacts anew on its next move even while the player stands still.
    const CActorRef* player = EventPlayerRef();
    CHitBody* body =
        player != nullptr && player->GetComponents() != nullptr ? player->GetComponents()->GetHitBody() : nullptr;
    if (body != nullptr)
        body->MarkMoved();
}

// Group 8: scene requests and the village's region and map bits.
void RequestMapArea(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int16_t request = in.S16();
    const int16_t entry = in.S16();
    if (!in.Ok())
        return;
    // mapAreaParameter keeps its former value here; RequestMapAreaScene is the command that writes
    // it as well.
    g_sceneRequests.mapAreaRequest = request;
    GetEventServices().SetMapAreaEntry(entry);
}

void RequestQuestField(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int16_t request = in.S16();
    if (in.Ok())
        g_sceneRequests.questFieldRequest = request;
}

// One body for exits, points and regions: the template argument is the CVillageCore setter to
// call, chosen in FillMapAccessActions. The three commands therefore share one argument layout, a
// 32-bit id and then a byte.
template <void (CVillageCore::*Set)(int32_t, bool)>
void SetRegionEnabled(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t id = in.S32();
    const uint8_t enabled = in.U8();
    CVillageData* village = Village();
    if (in.Ok() && village != nullptr)
        (village->*Set)(id, enabled != 0);
}

void SetVillageFeatureBit(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    // Only the low byte of the 16-bit field counts as the bit number: 0x0105 selects bit 5.
    const uint32_t bit = in.U16() & 0xFFu;
    const uint8_t value = in.U8();
    CVillageData* village = Village();
    // Bits 0 to 30 exist, 31 in all; a higher number is ignored.
    if (in.Ok() && village != nullptr && bit <= 30)
        village->SetMapFlag31(static_cast<int32_t>(bit), value != 0);
}

// Takes no bit number, only the byte to set, since it serves a single flag.
void SetVillageFeatureBit39(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint8_t value = in.U8();
    CVillageData* village = Village();
    if (in.Ok() && village != nullptr)
        village->SetSpecialFlag(value != 0);
}

void SetVillageMapBit(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const uint32_t bit = in.U16() & 0xFFu;
    const uint8_t value = in.U8();
    CVillageData* village = Village();
    // The same scheme as for the feature bits, but with 17 bits: 0 to 16 are accepted, and 17
    // upwards is ignored.
    if (in.Ok() && village != nullptr && bit <= 16)
        village->SetMapOpen17(static_cast<int32_t>(bit), value != 0);
}

// Group 29: cut-scenes through the scene holder. The four bytes at +12 are
// not read; the end fade is always half a second.
void PlayCutScene(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t scene = in.S32();
    const int32_t startCut = in.S32();
    const int32_t point = in.S32();
    // Read only to step over these four bytes; without it loadFade would be taken from +12 instead
    // of +16.
    in.U32();
    const float loadFade = in.F32();
    CSceneHolder* holder = GetSceneHolder();
    if (in.Ok() && holder != nullptr)
        holder->RequestScene(scene, startCut, point, loadFade, 0.5f);
}

void PrepareVillageCastScene(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    CSceneHolder* holder = GetSceneHolder();
    // Tested first, so without a scene holder the talk files stay loaded and the UI flag keeps its
    // value.
    if (holder == nullptr)
        return;
    if (g_talkManager != nullptr)
        g_talkManager->UnloadTalkFiles();
    UiFlagSet(1, 0);
    holder->FillVillageCast();
}

void SetCastSceneFeaturedCat(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    CSceneHolder* holder = GetSceneHolder();
    // Cut to a signed 16-bit id. A result of 0 means there is no featured cat, and the scene's
    // parameter 0 is then left as it was.
    const int32_t cat = static_cast<int16_t>(GetEventServices().GetFeaturedCatId());
    if (holder != nullptr && cat != 0)
        holder->SetParam(0, cat);
}

// Groups 52 and 138.
void SetMapAreaFlagA(const EvdStepRecord*, const EvdArgs&, CEventInstance*) { g_mapAreaFlagA = 1; }

void RequestMapAreaSpecialSequence(const EvdStepRecord*, const EvdArgs&, CEventInstance*)
{
    g_mapAreaSpecialSequenceRequest = 1;
}

void RequestMovie(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t movie = in.S32();
    const int32_t entry = in.S32();
    if (!in.Ok())
        return;
    g_sceneRequests.movieRequest = movie;
    // The same entry that the map area commands set, so whichever of them runs last decides it.
    GetEventServices().SetMapAreaEntry(entry);
}

void ClearInGameSceneStepFlag(const EvdStepRecord*, const EvdArgs&, CEventInstance*) { g_inGameSceneStepFlag = 0; }

void SetSceneFollowUp(const EvdStepRecord*, const EvdArgs& args, CEventInstance* event)
{
    CEventArgReader in(args, event);
    const int32_t value = in.S32();
    const int32_t entry = in.S32();
    CSceneHolder* holder = GetSceneHolder();
    // Without a scene holder the entry is not changed either, so the following movie and its entry
    // are set together or not at all.
    if (!in.Ok() || holder == nullptr)
        return;
    holder->SetFollowingMovie(value);
    GetEventServices().SetMapAreaEntry(entry);
}

}  // namespace

// Two neighbouring selectors share one destination. In shared play each destination has a run of
// parts, one per player, and the runs start four apart, so player indexes 0 to 3 stay within their
// own run. Selector 3 with player index 2 gives 640897 + 2 = 640899; outside shared play it gives
// 640888.
int32_t VillageSpawnPartId(int32_t selector, bool sharedPlay, int32_t playerIndex)
{
    switch (selector) {
    case 1:
    case 2:
        return sharedPlay ? 640893 + playerIndex : 640887;
    case 3:
    case 4:
        return sharedPlay ? 640897 + playerIndex : 640888;
    case 5:
    case 6:
        return sharedPlay ? 640901 + playerIndex : 640889;
    default:
        return -1;
    }
}

// Rounding can push the dot product past 1 (a NaN heading): it is clamped
// before the arccos.
float HeadingTowardPoint(float heading, const Vector4& from, const Vector4& to)
{
    float dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (length > 0.0f) {
        dx /= length;
        dy /= length;
        dz /= length;
    }
    // The facing direction for the heading: 0 looks along +Z and a quarter turn looks along +X, as
    // in the warp matrix.
    const float fx = std::sin(heading), fz = std::cos(heading);
    const double dot = std::clamp(double{fx} * dx + double{fz} * dz, -1.0, 1.0);
    const auto angle = static_cast<float>(std::acos(dot));
    // The arccos gives only the size of the turn, and this sign gives its side. From heading 0 a
    // target along +X has a cross of 1 and a heading of +1.571; one along -X has -1 and -1.571.
    // Straight behind, the cross is 0 and the half turn is subtracted. The result is not wrapped
    // into a single turn.
    const float crossY = fz * dx - fx * dz;
    return crossY <= 0.0f ? heading - angle : heading + angle;
}

// Ids 3 and 11 both pop a camera, whether it came from a talk or a motion command.
void FillCameraActions(CEventCommandTable& table)
{
    table.Set(1, PlayMapCameraMotion);
    table.Set(2, FrameTalkCameraOnOrigin<false>);
    table.Set(3, PopCamera);
    table.Set(4, FrameTalkCameraOnOrigin<true>);
    table.Set(10, PlayMotionCamera);
    table.Set(11, PopCamera);
    table.Set(20, EnableCameraPoint);
    table.Set(25, PlayCameraPoint);
}

void FillScreenActions(CEventCommandTable& table)
{
    // These ids must match the rows of kScreens, because OpenScreen follows its row without a
    // test. The screens with handlers of their own are set below and have no row.
    SetScreens<1, 2, 3, 4, 5, 6, 16, 17, 18, 19, 20, 21, 30, 31, 32, 33, 34, 38, 39, 40, 41, 43, 44, 45, 49, 51>(table);
    table.Set(42, OpenPresentMenu);
    table.Set(46, OpenProductTotal);
    table.Set(47, OpenPage<29, 6>);
    table.Set(48, OpenPage<73, 68>);
    table.Set(50, OpenNpcTalkMenu);
    // These ids are given an entry but open nothing.
    for (uint32_t id : {10u, 11u, 12u, 13u, 14u, 15u, 35u, 36u, 37u})
        table.Set(id, NoOp);
}

void FillPlayerActions(CEventCommandTable& table)
{
    table.Set(1, SetPlayerEmotion);
    table.Set(2, ClearPlayerEmotion);
    table.Set(3, NoOp);
    table.Set(10, FreezePlayer);
    table.Set(11, UnfreezePlayer);
    table.Set(20, DropPlayerHeldItem);
    table.Set(21, PutDownPlayerCarried);
    table.Set(30, WarpPlayerToMapPart);
    table.Set(31, RequestMapAreaScene);
    table.Set(32, PlayPlayerBodyEmotion);
    table.Set(33, PlayerFaceSubjectCat);
    table.Set(35, WarpPlayerToSpawnPart);
    table.Set(36, WarpPlayerToHomePart);
    table.Set(40, SavePlayerPlacement);
    table.Set(41, RestorePlayerPlacement);
}

// Ids are not parallel to FillPlayerActions: 35 turns the player toward a map object here, while
// there it warps the player to a spawn part.
void FillIndirectPlayerActions(CEventCommandTable& table)
{
    table.Set(1, SetPlayerEmotionIndirect);
    table.Set(35, PlayerFaceMapObject);
}

void FillMapObjectActions(CEventCommandTable& table)
{
    table.Set(1, HideMapObject);
    table.Set(2, ShowMapObject);
    table.Set(3, SetMapObjectNoCollide);
    table.Set(4, SetMapObjectExaminable);
    table.Set(10, PlayMapObjectMotion);
    table.Set(15, PlaceMapObjectAtPlayer);
}

// Ids 1, 2, 3, 10 and 15 mirror the direct table. Id 4 does not: here it sets collision from a
// stored byte, there it sets whether the object can be examined. Ids 11 and 16 have no direct
// counterpart.
void FillIndirectMapObjectActions(CEventCommandTable& table)
{
    table.Set(1, HideMapObjectIndirect);
    table.Set(2, ShowMapObjectIndirect);
    table.Set(3, SetMapObjectNoCollideIndirect);
    table.Set(4, SetMapObjectNoCollideFixed);
    table.Set(10, PlayMapObjectMotionIndirect);
    table.Set(11, PlayMapObjectMotionFixedLoop);
    table.Set(15, PlaceMapObjectAtPlayerIndirect);
    table.Set(16, TurnMapObjectLikePlayer);
}

void FillMapPartObjectActions(CEventCommandTable& table) { table.Set(1, SetMapPartObjectEnabled); }

void FillMapAccessActions(CEventCommandTable& table)
{
    table.Set(1, RequestMapArea);
    table.Set(2, RequestQuestField);
    // The three setters must share the signature (int32_t, bool) to fit the template.
    table.Set(5, SetRegionEnabled<&CVillageCore::SetExitEnabled>);
    table.Set(6, SetRegionEnabled<&CVillageCore::SetPointEnabled>);
    table.Set(7, SetRegionEnabled<&CVillageCore::SetRegionEnabled>);
    table.Set(10, SetVillageFeatureBit);
    table.Set(11, SetVillageFeatureBit39);
    table.Set(16, SetVillageMapBit);
}

void FillCutSceneActions(CEventCommandTable& table)
{
    table.Set(1, PlayCutScene);
    table.Set(2, NoOp);
    table.Set(3, PrepareVillageCastScene);
    table.Set(4, SetCastSceneFeaturedCat);
}

void FillMapAreaFlagActions(CEventCommandTable& table)
{
    table.Set(1, SetMapAreaFlagA);
    table.Set(2, RequestMapAreaSpecialSequence);
}

void FillSceneTransitionActions(CEventCommandTable& table)
{
    table.Set(1, RequestMovie);
    table.Set(2, ClearInGameSceneStepFlag);
    table.Set(3, SetSceneFollowUp);
}

// All of these ids do nothing; the run is not continuous, with 10 following 5.
void FillReservedActions41(CEventCommandTable& table)
{
    for (uint32_t id : {1u, 2u, 3u, 4u, 5u, 10u})
        table.Set(id, NoOp);
}

void FillReservedActions42(CEventCommandTable& table)
{
    for (uint32_t id = 1; id <= 4; ++id)
        table.Set(id, NoOp);
}
