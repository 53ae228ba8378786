// The village and its work places: the cats cast into this area at their
// posts, the visitors, in a multiplayer game the other players and the cats
// travelling with them, and last the local player.

#include "chr/actor/Actor.h"
#include "chr/actor/ActorComponents.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterSpawnParams.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "chr/manager/MapPlacement.h"
#include "chr/manager/SceneCharacterFiles.h"
#include "foundation/memory/HeapManager.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/cats/ResidentEntryList.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetSession.h"
#include "resource/CharacterRow.h"
#include "save/PlayerProfile.h"
#include "village/ResidentActivityList.h"
#include "village/rules/SharedRules.h"
#include "world/HitBody.h"
#include "world/MsbMap.h"

namespace {

// Stands in a record's or entry's spot for a cat without a post; such a cat is placed by the
// position and facing saved in its record, not by a map part.
constexpr int32_t kAnywhere = CCatRecord::kFreeSpot;
constexpr int32_t kPostPartType = 6;
constexpr int32_t kPlayerStartType = 4;
constexpr int32_t kFreeSpotType = 20;
constexpr int32_t kAreaHeadingKey = 50000;
constexpr int32_t kDefaultEmotion = 200;
constexpr int32_t kPairKind = 2;
constexpr uint32_t kPartnerOffset = 160;
constexpr uint32_t kModelNumberOffset = 4;
// Bounds each of the lists collected in SpawnArea, whatever the length of the activity lists.
constexpr uint32_t kListCapacity = 100;
constexpr int32_t kMaxMembers = 4;
constexpr uint8_t kTravelMark = 1;

using CEntryList = CInlineFixedVector<CResidentEntry, kListCapacity>;

// Null also when there is no village data, so callers need only the one test on the result.
CCatRecord* RosterRecord(int32_t id)
{
    CVillageData* village = GameDataVillage();
    return village != nullptr ? village->GetRoster().FindById(id) : nullptr;
}

// The order decides: an imported link wins over a guest link, and the row's own first byte counts
// only when both links are 0.
int32_t RowKind(const CCharacterRow& row)
{
    if (row.GetImportedLink() != 0)
        return row.GetKindIfImported();
    if (row.GetGuestLink() != 0)
        return row.GetKindIfGuestLinked();
    return row.GetRow().U8(0);
}

// Folds negative ids into the one key 0xFFFFFFFF; callers must ask IsValid before they read the
// row.
CCharacterRow RowOf(int32_t id) { return CCharacterRow(id >= 0 ? uint32_t(id) : 0xFFFFFFFFu); }

bool MultiplayerRunning() { return IsMultiplayerActive(); }

// Compares floats exactly on purpose of the spot search: a cat matches a spot only while it holds
// the very coordinates SavePlace copied from that point. Moved by the smallest amount, it no
// longer occupies the spot.
bool SamePosition(const float (&a)[3], const Vector4& b) { return a[0] == b.x && a[1] == b.y && a[2] == b.z; }

Vector4 SavedPosition(const CCatRecord& record)
{
    return Vector4{record.GetPosition(0), record.GetPosition(1), record.GetPosition(2), 1.0f};
}

// Changes the record alone. The actor follows only when PlaceAt reads the record back, so this has
// to run before PlaceAt.
void SavePlace(CCatRecord& record, const Vector4& position, float heading)
{
    record.SetPosition(position.x, position.y, position.z);
    record.SetFacing(heading);
}

// The position goes in first and the matrix is rebuilt after it; in the other order the matrix
// would still describe the old place.
void PlaceAt(CActor* actor, const CCatRecord& record)
{
    CActorRef* ref = actor->GetRef();
    if (ref == nullptr)
        return;
    ref->SetPosition(SavedPosition(record), record.GetFacing());
    ref->UpdateModelMatrix();
    // A cat left lying where it was thrown lies there again.
    ref->SetThrownMark(record.GetThrownByte() != 0);
}

}  // namespace

// Needs m_area and m_areaId to describe the area already; without a map nothing is touched.
// entryKey selects the point where the local player and a carried cat appear. A startPlaceId of 0
// or more moves the player on to that post, if the map has it.
void CCharacterManager::SpawnArea(int32_t entryKey, int32_t startPlaceId)
{
    const CMsbMap* map = m_area;
    if (map == nullptr)
        return;
    // Cleared before anything else can leave the method, so the previous area's heading does not
    // stay valid when this map has no heading point.
    m_areaHeadingValid = 0;
    const bool multiplayer = MultiplayerRunning();
    const CResidentActivityList* activity = g_residentActivityList;

    // 1. Collect.
    CEntryList placement, travel;
    CInlineFixedVector<int32_t, kListCapacity> ids;
    // Without an activity list both entry lists stay empty and only the players are spawned.
    if (activity != nullptr) {
        for (uint32_t i = 0; i < activity->m_castList.Count(); ++i) {
            const CResidentEntry& entry = activity->m_castList.At(i);
            // The mark counts only in multiplayer. In a single-player game a marked entry falls
            // through to the ordinary test below and is placed like the others.
            if (uint8_t(entry.castByte58) == kTravelMark && multiplayer) {
                travel.PushBack(entry);
                continue;
            }
            // A free cat belongs here by its map id; a posted cat belongs here when this map holds
            // its post, and its map id is not consulted.
            const bool here =
                entry.spot == kAnywhere ? entry.mapId == m_areaId : bool(map->FindType6PartById(entry.spot));
            // The id is added only if the placement list took the entry, so no files are asked for
            // on behalf of a cat that will not be spawned.
            if (here && placement.PushBack(entry))
                ids.PushBack(entry.catId);
        }
        // Applicants are matched by post alone; the map id plays no part for them.
        for (uint32_t i = 0; i < activity->m_applicantList.Count(); ++i) {
            const CResidentEntry& entry = activity->m_applicantList.At(i);
            if (map->FindType6PartById(entry.spot) && placement.PushBack(entry))
                ids.PushBack(entry.catId);
        }
    }

    // 2. The players' rows.
    const CGameData* game = GetGameData();
    if (multiplayer && game != nullptr) {
        for (int32_t member = 0; member < kMaxMembers; ++member) {
            // An unfilled member number gives a negative index, which must be caught before the
            // cast to unsigned turns it into a huge one.
            const int32_t index = game->FindSessionMember(member);
            const CPlayerProfile* profile = index >= 0 ? game->GetPlayerAt(uint32_t(index)) : nullptr;
            if (profile != nullptr && profile->GetCharacterRowId() >= 0)
                ids.PushBack(profile->GetCharacterRowId());
        }
    } else if (const CPlayerProfile* profile = GameDataPlayer();
               profile != nullptr && profile->GetCharacterRowId() >= 0) {
        ids.PushBack(profile->GetCharacterRowId());
    }

    // 3. A table that fits everyone.
    // The local player always needs its slot, also while a session's member
    // count is not known yet (0).
    const int32_t members = game != nullptr ? game->GetSessionMemberCount() : 0;
    // A count of 0 or 1 gives one slot, a count of 3 gives three. With 10 placed and 2 travelling
    // cats, three players make a table of 15.
    const uint32_t players = multiplayer && members > 1 ? uint32_t(members) : 1u;
    // Has to precede the first creation, because RegisterAndCreate refuses an actor that finds no
    // free handle. If it fails, the area stays without characters.
    if (!PrepareSpawn(placement.Count() + players + travel.Count(), GetHeap(kHeapGameResource)))
        return;

    // 4. Every file in one batch.
    CSceneFileBatch batch;
    // The batch is filled before the first character is made and released only after the last one,
    // the local player.
    PreloadPlayerFiles(batch);
    PreloadCharacterFiles(batch, ids);

    // 5.-7.
    for (const CResidentEntry& entry : placement)
        SpawnPlacementEntry(entry, entryKey);
    if (multiplayer) {
        for (const CResidentEntry& entry : travel)
            SpawnTravelEntry(entry, entryKey);
        // Peers share the first player start of the map; without one the loop condition keeps them
        // all out. members is 0 when there is no game data, so the body never reaches a null game.
        const MsbPartEntry start = map->GetPartOfType(kPlayerStartType, 0);
        const CNetMember* self = NetGetSelfMember();
        for (int32_t index = 0; start && index < members; ++index) {
            const CNetMember* member = NetGetMemberBySlot(game->GetSessionMemberId(index));
            // The local player is skipped here because step 8 makes it, with its entry point and
            // start place; making it here too would double it.
            if (member == nullptr || member == self || !member->connected)
                continue;
            const CCharacterPlacement place = PlacementFromPart(start);
            // A session's character synchroniser would switch the peer
            // record's held and linked characters off; this host's shared
            // play keeps none.
            CreatePeerPlayer(0, &place, map, kDefaultEmotion, member);
        }
    }

    // 8. The local player.
    if (const MsbPartEntry start = map->GetPartOfType(kPlayerStartType, 0)) {
        // Record 0 carries the local player's mood, matching the characterId 0 that
        // CreateFromMapPart gives a village player. Without the record the default emotion is
        // used.
        const CCatRecord* player = RosterRecord(0);
        const int32_t emotion = player != nullptr ? player->GetMood() : kDefaultEmotion;
        CreateFromMapPart(start, map, true, entryKey, startPlaceId, emotion);
    }

    // 9.-10.
    ReleaseSceneFiles(batch);
    EquipCharacters(GetHeap(kHeapGameResource));

    // 11.
    if (const MsbPointEntry heading = FindEntryPoint(*map, kAreaHeadingKey))
        SetAreaHeading(heading.GetRotation().y);
}

// Makes one cat. A posted cat takes its place from the map part; a free one is made at a
// provisional place and then moved to where its record says. Whatever is missing ends this entry
// only, and the caller goes on with the next.
void CCharacterManager::SpawnPlacementEntry(const CResidentEntry& entry, int32_t entryKey)
{
    const CMsbMap* map = m_area;
    const CCharacterRow row = RowOf(entry.catId);
    if (!row.IsValid())
        return;
    CCatRecord* record = RosterRecord(entry.catId);
    // Inconsistent village data (the village rules make entries from
    // roster records): the entry is skipped and the spawn goes on.
    if (RowKind(row) == kPairKind) {
        // Only a positive number names a partner; 0 and negative values count as none, and the
        // entry is then skipped.
        const int32_t partnerId = row.GetRow().S32(kPartnerOffset);
        const CCatRecord* partner = partnerId > 0 ? RosterRecord(partnerId) : nullptr;
        if (partner == nullptr || record == nullptr)
            return;
        // The record keeps no secondary state byte to take from the partner;
        // the state it takes.
        record->SetState(partner->GetState());
        record->ResetHitFlagUnlessHeld();
    }
    const int32_t model = ResolvePlayerCharacterId(row.GetRow().S16(kModelNumberOffset));

    if (entry.spot != kAnywhere) {
        const MsbPartEntry post = map->FindType6PartById(entry.spot);
        if (!post)
            return;
        // A posted entry can do without a roster record, since the part gives the place and the
        // entry itself a mood. The free-spot path below cannot, because the position is kept in
        // the record.
        const int32_t emotion = record != nullptr ? record->GetMood() : entry.mood;
        // A cat at its post stands there: it lies thrown no more.
        if (record != nullptr)
            record->SetThrownByte(0);
        const CCharacterPlacement place = PlacementFromPart(post);
        CreateResident(model, &place, map, entry.catId, emotion);
        return;
    }
    if (record == nullptr)
        return;
    // CreateResident refuses a null part, so the first post serves as a stand-by place until
    // PlaceAt moves the cat at the end.
    const MsbPartEntry firstPost = map->GetPartOfType(kPostPartType, 0);
    if (!firstPost)
        return;
    const CCharacterPlacement place = PlacementFromPart(firstPost);
    CActor* actor = CreateResident(model, &place, map, entry.catId, record->GetMood());
    if (actor == nullptr)
        return;
    // In these two areas no new place is chosen; a free cat goes straight to its saved position.
    const bool workPlace = m_areaId == 500 || m_areaId == 600;
    if (!workPlace && g_residentActivityList != nullptr) {
        // The carried cat is set down at the point the player enters by. If the map lacks that
        // point, the saved place stays in force.
        if (entry.catId == g_residentActivityList->m_carriedCharacter) {
            if (const MsbPointEntry point = FindEntryPoint(*map, entryKey))
                SavePlace(*record, point.GetPosition(), point.GetRotation().y);
        } else if (!MultiplayerRunning()) {
            // The nearest free spot; taken spots are those where a cat of
            // an earlier placement entry stands.
            const Vector4 saved = SavedPosition(*record);
            // An empty best means no free spot has been found yet; if it is still empty after the
            // loop, the record keeps its saved place.
            MsbPointEntry best;
            float bestDistance = 0.0f;
            for (int32_t i = 0; i < map->GetPointCount(kFreeSpotType); ++i) {
                const MsbPointEntry spot = map->GetPointOfType(kFreeSpotType, i);
                if (!spot)
                    continue;
                const Vector4 p = spot.GetPosition();
                bool taken = false;
                // Looks through the characters registered so far and stops at the first one on the
                // spot. The cat being placed is left out, or it could block a spot with its own
                // provisional position.
                for (uint32_t h = 0; h < m_handles.GetCount() && !taken; ++h) {
                    const CActor* other = GetSlot(h);
                    const CCharacterStatus* status =
                        other != nullptr && other != actor && other->GetRef() ? other->GetRef()->GetStatus() : nullptr;
                    taken = status != nullptr && SamePosition(status->position, p);
                }
                if (taken)
                    continue;
                const float dx = p.x - saved.x, dy = p.y - saved.y, dz = p.z - saved.z;
                // Squared distances order the spots just as real ones would, without a root. From
                // a saved place at the origin, spots at (3, 0, 4) and (0, 0, 6) give 25 and 36, so
                // the first wins.
                const float d = dx * dx + dy * dy + dz * dz;
                // The test on best admits the first free spot at any distance, since bestDistance
                // starts at 0 and nothing could be below it. The strict comparison keeps the
                // earlier spot on a tie.
                if (!best || d < bestDistance) {
                    best = spot;
                    bestDistance = d;
                }
            }
            // Writing the choice into the record makes it last: at the next search this spot lies
            // at distance 0 and wins again if it is free.
            if (best)
                SavePlace(*record, best.GetPosition(), best.GetRotation().y);
        }
    }
    PlaceAt(actor, *record);
}

// Unlike a placement entry, a travelling cat is made even when its place is in another area; it is
// then switched inactive instead of being left out.
void CCharacterManager::SpawnTravelEntry(const CResidentEntry& entry, int32_t entryKey)
{
    const CMsbMap* map = m_area;
    const CCharacterRow row = RowOf(entry.catId);
    CCatRecord* record = RosterRecord(entry.catId);
    if (!row.IsValid() || record == nullptr)
        return;
    const int32_t model = ResolvePlayerCharacterId(row.GetRow().S16(kModelNumberOffset));
    // The record decides whether the cat is free, the entry which post it has. The entry's own
    // spot may also be kAnywhere, which leads to the free path as well.
    const int32_t post = record->GetSpot() == kAnywhere ? kAnywhere : entry.spot;
    const uint8_t mark = uint8_t(entry.castByte58);
    if (post == kAnywhere) {
        const MsbPartEntry firstPost = map->GetPartOfType(kPostPartType, 0);
        if (!firstPost)
            return;
        const CCharacterPlacement place = PlacementFromPart(firstPost);
        CActor* actor = CreateResident(model, &place, map, entry.catId, record->GetMood());
        if (actor == nullptr || actor->GetRef() == nullptr)
            return;
        CActorRef* ref = actor->GetRef();
        // Shown only if the record places the cat in this area; a carried cat is switched on again
        // below, whatever map its record names.
        ref->SetActive(record->GetMapId() == m_areaId);
        if (g_residentActivityList != nullptr && entry.catId == g_residentActivityList->m_carriedCharacter)
            if (const MsbPointEntry point = FindEntryPoint(*map, entryKey)) {
                SavePlace(*record, point.GetPosition(), point.GetRotation().y);
                ref->SetActive(true);
            }
        PlaceAt(actor, *record);
        ref->SetInteractionMark(mark);
        return;
    }
    const MsbPartEntry part = map->FindType6PartById(post);
    // When the post is not on this map, the player start merely supplies the part that creation
    // needs, and the cat is deactivated afterwards.
    const MsbPartEntry where = part ? part : map->GetPartOfType(kPlayerStartType, 0);
    if (!where)
        return;
    const CCharacterPlacement place = PlacementFromPart(where);
    CActor* actor = CreateResident(model, &place, map, entry.catId, record->GetMood());
    if (actor == nullptr || actor->GetRef() == nullptr)
        return;
    actor->GetRef()->SetInteractionMark(mark);
    if (!part)
        actor->GetRef()->SetActive(false);
}

// Moves an existing cat to its place and reports the area of that place, or -1 if none is found.
// True does not mean that the cat moved: it also covers an unknown cat, another area or a missing
// actor. False comes only without an area, or without an activity list for a posted cat.
bool CCharacterManager::PlaceCatAtPost(int32_t catId, int32_t* outAreaId)
{
    if (m_area == nullptr)
        return false;
    int32_t unused = -1;
    // Binding to a local when the caller passes null lets the rest write the area without testing
    // the pointer again.
    int32_t& area = outAreaId != nullptr ? *outAreaId : unused;
    area = -1;
    const CCatRecord* record = RosterRecord(catId);
    if (record == nullptr)
        return true;
    Vector4 position;
    float heading = 0.0f;
    bool thrown = false;
    if (record->GetSpot() == kAnywhere) {
        area = record->GetMapId();
        if (area != m_areaId)
            return true;
        position = SavedPosition(*record);
        heading = record->GetFacing();
        thrown = record->GetThrownByte() != 0;
    } else {
        if (g_residentActivityList == nullptr)
            return false;
        const CResidentEntryList& cast = g_residentActivityList->m_castList;
        bool found = false;
        // Takes the first cast entry with the same spot, whichever cat it names, because only the
        // area of the post is wanted.
        for (uint32_t i = 0; i < cast.Count() && !found; ++i)
            if (cast.At(i).spot == record->GetSpot()) {
                area = cast.At(i).mapId;
                found = true;
            }
        // The area found has already been handed out here, so a caller learns where the cat
        // belongs even though nothing moves.
        if (!found || area <= 0 || area != m_areaId)
            return true;
        const MsbPartEntry post = m_area->FindType6PartById(record->GetSpot());
        if (!post)
            return true;
        position = post.GetPosition();
        heading = post.GetRotation().y;
    }
    CActor* actor = Resolve(EntityHandle(FindHandleByCharacterId(catId)));
    if (actor == nullptr || actor->GetRef() == nullptr)
        return true;
    // thrown is still false for a posted cat, so moving it to its post also clears the mark on the
    // actor.
    actor->GetRef()->SetPosition(position, heading);
    actor->GetRef()->SetThrownMark(thrown);
    // The place becomes the body's resting one, so it does not drift back.
    if (CActorComponents* parts = actor->GetComponents(); parts != nullptr && parts->GetHitBody() != nullptr)
        parts->GetHitBody()->SyncPosition();
    return true;
}
