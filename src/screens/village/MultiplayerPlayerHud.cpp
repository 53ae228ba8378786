/*
 * Keeps the other players' panels and the name plates up to date during shared play. StepOpen
 * opens the layouts once and caches their controls; StepMain then refreshes the panels from the
 * network members and the plates from a snapshot of the scene in m_scene. Panels are filled in the
 * order the other members are found, while plates are indexed by session index, so the two
 * numberings must not be mixed. All placing and hiding of plates works from the snapshot and not
 * from the actors.
 */
#include "screens/village/MultiplayerPlayerHud.h"

#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "field/TalkManager.h"
#include "gamedata/GameData.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/UiSystem.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetHandle.h"
#include "multiplayer/NetSession.h"
#include "save/PlayerProfile.h"
#include "world/CameraManager.h"
#include "world/SceneHolder.h"

#include <cstdio>

namespace {

constexpr const char* kPanelsLayout = "Marti_FE";
constexpr const char* kPlateTemplate = "player_nameplate";
constexpr const char* kItemNames[CMultiplayerPlayerHud::kPlayerItems] = {"player_01", "player_1", "player_2"};
constexpr int32_t kLastMemberSlot = 3;

// "name_txt_1".."name_txt_4" for plates 0..3.
void PlateLayoutName(int32_t index, char (&name)[16])
{
    // The remainder keeps the index in 0..3, so the suffix is a single digit: index 3 gives '4',
    // and index 4 would wrap round to '1'.
    std::snprintf(name, sizeof name, "name_txt_%c", char('1' + index % CMultiplayerPlayerHud::kPlates));
}

// Gives an empty string, never null, when the index is negative or no profile exists, at least as
// far as the lookup itself goes; the result can be passed on as text.
const char* PlayerName(int32_t sessionIndex)
{
    const CGameData* data = GetGameData();
    const CPlayerProfile* profile =
        data != nullptr && sessionIndex >= 0 ? data->GetPlayerAt(static_cast<uint32_t>(sessionIndex)) : nullptr;
    return profile != nullptr ? profile->GetName() : "";
}

// The next connected member other than the local one from slot *start up to
// the last slot, with its session index (-1 when the session block does not
// hold it). A player the block holds moves *start past its slot; one it does
// not leaves *start where it was.
const CNetMember* NextOtherPlayer(int32_t* start, int32_t* sessionIndex)
{
    const CNetMember* self = NetGetSelfMember();
    const CGameData* data = GetGameData();
    // With the local player in slot 0 and held members in 1 and 2, the first call returns slot 1
    // and sets *start to 2, the second returns slot 2 and sets it to 3, and the third finds nobody
    // and returns null.
    for (int32_t slot = *start; slot <= kLastMemberSlot; ++slot) {
        const CNetMember* member = NetGetMemberBySlot(slot);
        if (member == nullptr || !member->connected || member == self ||
            (self != nullptr && member->slot == self->slot))
            continue;
        *sessionIndex = data != nullptr ? data->FindSessionMember(slot) : -1;
        if (*sessionIndex >= 0)
            *start = slot + 1;
        return member;
    }
    *sessionIndex = -1;
    return nullptr;
}

// The network link of a remote player's character; null for other kinds.
const CNetHandle* NetLinkOf(const CCharacterStatus& status)
{
    // The two remote player kinds have no common base used here for the link, so each is tried in
    // turn.
    if (const auto* village = dynamic_cast<const CRemoteVillagePlayerStatus*>(&status))
        return &village->netObject;
    if (const auto* quest = dynamic_cast<const CRemoteQuestPlayerStatus*>(&status))
        return &quest->netObject;
    return nullptr;
}

// The record is reset first, so a missing actor, reference or status leaves the defaults with
// hasData false, and nothing stays from the character that used this place a frame earlier.
void ReadCharacter(const CActor* actor, NameplateCharacter* out)
{
    *out = NameplateCharacter{};
    const CActorRef* ref = actor != nullptr ? actor->GetRef() : nullptr;
    const CCharacterStatus* status = ref != nullptr ? ref->GetStatus() : nullptr;
    if (status == nullptr)
        return;
    out->hasData = true;
    out->flags = status->flags;
    out->active = ref->IsActive();
    const CNetHandle* link = NetLinkOf(*status);
    const CNetObject* object = link != nullptr ? NetResolveHandle(*link) : nullptr;
    // An object that resolves but is no longer alive still gives its netSlot, so a reader must
    // test linked before relying on the slot.
    out->linked = object != nullptr && object->alive;
    out->netSlot = object != nullptr ? object->playerIndex : -1;
    // Only the players' characters carry plates: the others' models are
    // not asked for their point.
    Vector4 point;
    if ((status->flags & kStatusFriendly) != 0 && ref->GetHeadPosition(&point)) {
        out->hasAnchor = true;
        out->anchor[0] = point.x;
        out->anchor[1] = point.y;
        out->anchor[2] = point.z;
    }
}

void ReadSceneFromWorld(NameplateScene* out)
{
    out->talkBusy = g_talkManager != nullptr && g_talkManager->IsBusy();
    out->cameraMoving = g_cameraManager != nullptr && g_cameraManager->IsCameraInTransition();
    const CSceneHolder* scenes = GetSceneHolder();
    // A next scene other than -1 already counts as busy, so plates are held back from the request
    // and not just from the scene's start.
    out->sceneBusy = scenes != nullptr && (scenes->GetNextScene() != -1 || scenes->IsBusy());
    // The snapshot is reused from frame to frame, so the count starts again at zero and entries
    // past it are old data.
    out->count = 0;
    const CCharacterManager* characters = CCharacterManager::Get();
    out->hasCharacters = characters != nullptr;
    if (characters == nullptr) {
        out->hasPlayer = false;
        return;
    }
    const CActor* player = characters->GetLocalPlayer();
    out->hasPlayer = player != nullptr;
    ReadCharacter(player, &out->player);
    // Characters past the capacity are dropped without a sign. The party is added before the
    // others, so the others are the first to lose their places.
    const auto add = [out](const CActor* actor) {
        if (out->count < NameplateScene::kCapacity)
            ReadCharacter(actor, &out->characters[out->count++]);
    };
    for (const CActor* actor : characters->GetParty())
        add(actor);
    for (const CActor* actor : characters->GetOthers())
        add(actor);
}

// Shared by every instance of the HUD; while null, UpdatePlates reads the real managers.
NameplateSceneReader s_reader = nullptr;

}  // namespace

// Indexed by m_step: StepOpen is entry 0 and moves on to entry 1, where the HUD stays.
const CMultiplayerPlayerHud::StepFn CMultiplayerPlayerHud::kSteps[2] = {&CMultiplayerPlayerHud::StepOpen,
                                                                        &CMultiplayerPlayerHud::StepMain};
const CMultiplayerPlayerHud::DrawFn CMultiplayerPlayerHud::kDraws[1] = {nullptr};

CMultiplayerPlayerHud::CMultiplayerPlayerHud() : CStepSequence(127, kSteps, kDraws) {}

void CMultiplayerPlayerHud::SetSceneReader(NameplateSceneReader reader) { s_reader = reader; }

void CMultiplayerPlayerHud::StepOpen(float)
{
    if (g_menuManager != nullptr) {
        g_menuManager->SelectSet("Village");
        char name[16];
        for (int32_t i = 0; i < kPlates; ++i) {
            PlateLayoutName(i, name);
            g_menuManager->OpenLayout(name, kPlateTemplate, 0);
            m_plateLayouts[i] = g_menuManager->FindLayout(name);
            // Plate i carries the name of session index i, the same index UpdatePlates gets from
            // FindSessionMember. It stays hidden until a character claims it.
            m_plates[i] = DialogFindItem(m_plateLayouts[i], "name_txt");
            LayoutShow(m_plates[i], false);
            LayoutSetText(m_plates[i], PlayerName(i));
        }
        g_menuManager->OpenLayout(kPanelsLayout, kPanelsLayout, 0);
        m_panels = g_menuManager->FindLayout(kPanelsLayout);
    }
    int32_t start = 0;
    for (int32_t i = 0; i < kPlayerItems; ++i) {
        PlayerItem& entry = m_items[i];
        entry.item = DialogFindItem(m_panels, kItemNames[i]);
        int32_t sessionIndex = -1;
        // The start slot is carried through the loop, so each panel goes on from where the
        // previous one stopped. Panels without a player are hidden.
        if (NextOtherPlayer(&start, &sessionIndex) == nullptr) {
            LayoutShow(entry.item, false);
            continue;
        }
        CLayoutDialog* panel = entry.item != nullptr ? entry.item->GetChildDialog() : nullptr;
        if (sessionIndex < 0 || panel == nullptr)
            continue;
        LayoutSetText(DialogFindItem(panel, "txt_player"), PlayerName(sessionIndex));
        entry.flag = DialogFindItem(panel, "flag");
        entry.trade = DialogFindItem(panel, "Trade_Icon");
        entry.race = DialogFindItem(panel, "Race_Icon");
        LayoutShow(entry.flag, false);
        LayoutShow(entry.trade, false);
        LayoutShow(entry.race, false);
    }
    m_step = 1;
}

void CMultiplayerPlayerHud::StepMain(float)
{
    const bool visible = UiFlagGet(kShownFlag) != 0 && IsMultiplayerPlayStarted();
    // Visibility is applied before the activity test below, so the layouts follow the flag even on
    // frames that skip the updates.
    LayoutSetVisible(m_panels, visible);
    for (CLayoutDialog* plate : m_plateLayouts)
        LayoutSetVisible(plate, visible);
    if (!IsMultiplayerActive())
        return;
    UpdatePlayerItems();
    UpdatePlates();
}

void CMultiplayerPlayerHud::UpdatePlayerItems()
{
    int32_t start = 0;
    // The members are walked afresh each frame, so a panel belongs to a position and not to a
    // player: with the local player in slot 0, when the member in slot 1 leaves, the one in slot 2
    // moves from the second panel to the first. The name is therefore written again every time.
    for (PlayerItem& entry : m_items) {
        int32_t sessionIndex = -1;
        const CNetMember* member = NextOtherPlayer(&start, &sessionIndex);
        if (member == nullptr) {
            LayoutShow(entry.item, false);
            continue;
        }
        LayoutShow(entry.item, true);
        const CNetPlayerSync* state = member->sync;
        // A member known to the network but lacking a session index or sync record still has its
        // panel shown; its icons and name are left as they were.
        if (sessionIndex < 0 || state == nullptr)
            continue;
        LayoutShow(entry.flag, state->busyA != 0 || state->busyB != 0);
        // Any of the low four status bits lights the icon: 0x12 does, 0x10 does not.
        LayoutShow(entry.race, (state->status & 0xf) != 0);
        LayoutShow(entry.trade, state->trading != 0);
        CLayoutDialog* panel = entry.item != nullptr ? entry.item->GetChildDialog() : nullptr;
        LayoutSetText(DialogFindItem(panel, "txt_player"), PlayerName(sessionIndex));
    }
}

void CMultiplayerPlayerHud::UpdatePlates()
{
    if (s_reader != nullptr)
        s_reader(&m_scene);
    else
        ReadSceneFromWorld(&m_scene);
    if (!m_scene.hasCharacters)
        return;
    // Every plate is hidden first and the loop shows only those earned this frame, so a character
    // that has gone needs no handling of its own.
    for (CLayoutControl* plate : m_plates)
        LayoutShow(plate, false);
    // Asked once ahead of the loop because the call itself counts down; asking per character would
    // use up the hold-off within one frame.
    const bool heldOff = !TalkHoldOffPassed();
    const CGameData* data = GetGameData();
    // An installed reader fills count itself, so it is limited here to what the array can hold.
    const int32_t count = m_scene.count < NameplateScene::kCapacity ? m_scene.count : NameplateScene::kCapacity;
    for (int32_t i = 0; i < count; ++i) {
        const NameplateCharacter& character = m_scene.characters[i];
        if ((character.flags & kStatusFriendly) == 0)
            continue;
        int32_t plate = -1;
        bool trading = false;
        if ((character.flags & kStatusLocalPlayer) != 0)
            plate = GameDataPlayerIndex();
        // For a linked network copy this replaces an index set above. An unlinked copy that is not
        // the local player keeps -1 and so gets no plate.
        if ((character.flags & kStatusNetworkCopy) != 0 && character.linked) {
            const int32_t slot = character.netSlot;
            // A character no peer owns has no session index (the block's
            // empty entries read as slot -1).
            plate = data != nullptr && slot >= 0 ? data->FindSessionMember(slot) : -1;
            if (plate >= 0) {
                const CNetMember* member = NetGetMemberBySlot(slot);
                if (member == nullptr || !member->connected) {
                    LayoutShow(GetPlate(plate), false);
                    continue;
                }
                trading = member->sync != nullptr && member->sync->trading != 0;
            }
        }
        // GetPlate returns null outside 0..3, which makes -1 a valid way to say that the character
        // has no plate.
        CLayoutControl* control = GetPlate(plate);
        if (control == nullptr || heldOff || !ShowsNameplateFor(character))
            continue;
        if (!character.hasAnchor)
            continue;
        LayoutShow(control, true);
        PlacePlate(control, character.anchor, trading);
    }
}

bool CMultiplayerPlayerHud::TalkHoldOffPassed()
{
    // A busy talk refills the counter to 5 each frame. After it ends, five calls still return
    // false while the counter falls to 0, and the sixth returns true.
    if (m_scene.talkBusy) {
        m_holdOff = kHoldOffFrames;
        return false;
    }
    if (m_holdOff > 0) {
        --m_holdOff;
        return false;
    }
    return true;
}

bool CMultiplayerPlayerHud::ShowsNameplateFor(const NameplateCharacter& character) const
{
    if (m_scene.cameraMoving || !m_scene.hasPlayer)
        return false;
    // The script flag is read from the local player and not from the character, so a held player
    // hides the plates of everybody.
    if (!m_scene.player.hasData || !character.hasData || (m_scene.player.flags & kStatusHeldByScript) != 0 ||
        UiFlagGet(kTalkMenuFlag) != 0)
        return false;
    if (m_scene.sceneBusy)
        return false;
    return character.active && (character.flags & kStatusDrawn) != 0;
}

void CMultiplayerPlayerHud::PlacePlate(CLayoutControl* plate, const float (&anchor)[3], bool trading)
{
    float x = 0, y = 0;
    WorldToScreen(&x, &y, anchor);
    const uint32_t colour = trading ? kTradingColour : kPlainColour;
    LayoutSetColor(plate, &colour);
    // The rectangle is left, top, right, bottom. The screen point is cut to whole pixels first: a
    // point at 320.7, 200.2 and a plate 100 wide and 20 high give 320 - 50 = 270 and 200 - 20 =
    // 180.
    float rect[4];
    plate->GetRect(rect);
    // The plate stands on the point, centred over it.
    plate->MoveTo(float(int32_t(x)) - (rect[2] - rect[0]) * 0.5f, float(int32_t(y)) - (rect[3] - rect[1]));
}

void CMultiplayerPlayerHud::OnRemove()
{
    // The cached controls lie inside the layouts closed below, so they are forgotten along with
    // them.
    for (CLayoutControl*& plate : m_plates)
        plate = nullptr;
    for (PlayerItem& entry : m_items)
        entry = PlayerItem{};
    if (g_menuManager != nullptr) {
        char name[16];
        for (int32_t i = 0; i < kPlates; ++i) {
            PlateLayoutName(i, name);
            // Only layouts that are found get closed, so removal also works when StepOpen never
            // opened them.
            if (g_menuManager->FindLayout(name) != nullptr)
                g_menuManager->CloseLayout(name, 1, true);
        }
        if (g_menuManager->FindLayout(kPanelsLayout) != nullptr)
            g_menuManager->CloseLayout(kPanelsLayout, 1, true);
    }
    for (CLayoutDialog*& layout : m_plateLayouts)
        layout = nullptr;
    m_panels = nullptr;
}
