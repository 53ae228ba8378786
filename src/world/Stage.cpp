/*
 * Runs the rules of one stage: how far along its route the camera is, where its walls lie, which
 * collection spot is active and whether its requirements are met. Build cuts the route into
 * stretches along x from arrangement rows and map entries, and LoadLimits gathers the walls and
 * gives the map to the camera control. Update only shows progress and moves the camera;
 * requirement totals are taken in Finish, to which other members' counts are added, and IsCleared
 * and IsLost judge those sums. Services that are not installed count as zero or are skipped.
 */
#include "world/Stage.h"

#include "world/CollectSpotManager.h"
#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "gamedata/records/PartyRecord.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetEventSync.h"
#include "multiplayer/NetSession.h"
#include "platform/host/CallTrace.h"
#include "resource/ParamManager.h"
#include "resource/QuestRow.h"
#include "world/MapObject.h"
#include "world/MsbMap.h"
#include "world/ObjectManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

namespace {

CStage* s_stage = nullptr;
StageCastServices s_cast;

constexpr int32_t kStartRole = 5;
constexpr int32_t kEndRole = 6;
constexpr int32_t kLeftWallRole = 21;
constexpr int32_t kRightWallRole = 22;
constexpr int32_t kResumePartType = 9;
constexpr int32_t kRoutePartType = 10;
constexpr int32_t kRoutePointType = 18;
// Byte offsets into an arrangement row, except kSpotChanceOffset, which is read from a quest row.
constexpr uint32_t kSelectorOffset = 0;
constexpr uint32_t kRoleOffset = 1;
constexpr uint32_t kIdOffset = 4;
constexpr uint32_t kWeightOffset = 15;
constexpr uint32_t kSpotChanceOffset = 41;
// The finished event carries one count byte per list; the item count event carries two int32
// values, the item and its count.
constexpr int32_t kFinishedEvent = 10;
constexpr int32_t kItemCountEvent = 24;

void SetUi(int32_t index, int32_t value)
{
    if (s_cast.setUiValue != nullptr)
        s_cast.setUiValue(index, value);
}

// Truncated, with what an int cannot hold clamped first.
int32_t ToInt(float value)
{
    // Tested first because clamp passes NaN through, and converting NaN to an int is undefined.
    if (std::isnan(value))
        return 0;
    // The upper bound is the largest float below 2^31. INT_MAX itself would round up to 2147483648
    // as a float, which an int cannot hold.
    return static_cast<int32_t>(std::clamp(value, static_cast<float>(INT_MIN), 2147483520.0f));
}

int32_t ArrangementRowCount()
{
    CParamManager* params = GetParamManager();
    // Without a manager there are no rows, so the loops over the table simply do not run.
    return params != nullptr ? params->GetRowCount(CStage::kArrangementTable) : 0;
}

CParamRowView ArrangementRow(int32_t index)
{
    CParamManager* params = GetParamManager();
    return params != nullptr ? params->GetRowViewByIndex(CStage::kArrangementTable, index) : CParamRowView{};
}

// The part of a type whose placement id is id: a type-9 part keeps it in
// its first type-data word, a type-10 part in its second.
MsbPartEntry FindPlacedPart(const CMsbMap* map, int32_t type, int32_t id)
{
    const uint32_t offset = type == kRoutePartType ? 4 : 0;
    const int32_t count = map != nullptr ? map->GetPartCount(type) : 0;
    for (int32_t i = 0; i < count; ++i) {
        const MsbPartEntry part = map->GetPartOfType(type, i);
        // The size is checked before the word is read: a type-10 part needs at least 8 bytes of
        // type data, a type-9 part 4.
        if (part && part.GetTypeDataBytes() >= offset + 4 && part.GetTypeDataS32(offset) == id)
            return part;
    }
    return {};
}

int32_t PointWord(const MsbPointEntry& point, uint32_t index)
{
    // Word 0 of a route point is its id and word 1 the part to resume at. Data too short for the
    // word gives -1.
    if (point.GetTypeDataBytes() < (index + 1) * 4)
        return -1;
    const uint8_t* p = point.GetTypeData() + index * 4;
    // Joined byte by byte, low byte first, so neither alignment nor host byte order matters: 2C 01
    // 00 00 gives 300.
    return static_cast<int32_t>(p[0] | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

int32_t SpotOfObject(int32_t objectId)
{
    if (g_objectManager == nullptr || g_collectSpotManager == nullptr)
        return -1;
    const CMapObject* object = g_objectManager->FindById(objectId);
    return object != nullptr ? g_collectSpotManager->FindByObject(static_cast<int32_t>(object->GetHandle())) : -1;
}

CStage::SpotLookup s_spotLookup = SpotOfObject;

// The collection spot of a weighted arrangement row's map object, -1 when
// the row is not weighted or its object or spot is missing.
int32_t ArrangedSpot(const CParamRowView& row)
{
    // The weight is a signed byte, so a stored 200 reads as -56 and leaves the row out. The
    // manager is tested here so that callers may use it unchecked once they have a spot of 0 or
    // more.
    if (!row || row.S8(kWeightOffset) <= 0 || g_collectSpotManager == nullptr)
        return -1;
    return s_spotLookup(row.S32(kIdOffset));
}

}  // namespace

// Null puts the default lookup through the object manager back.
void CStage::SetSpotLookup(SpotLookup lookup) { s_spotLookup = lookup != nullptr ? lookup : SpotOfObject; }

void SetStageCastServices(const StageCastServices& services) { s_cast = services; }
const StageCastServices& GetStageCastServices() { return s_cast; }

bool CStageRoute::Build(const CMsbMap* map)
{
    // Emptied first, so a build that fails leaves a route with no stretches.
    m_current = 0;
    m_count = 0;
    m_total = 0;
    bool haveStart = false;
    bool haveEnd = false;
    float start = -3.4028235e38f;
    float end = 3.4028235e38f;
    for (int32_t i = 0; i < ArrangementRowCount(); ++i) {
        const CParamRowView row = ArrangementRow(i);
        const int32_t role = row.U8(kRoleOffset);
        if (role != kStartRole && role != kEndRole)
            continue;
        const MsbPartEntry part = FindPlacedPart(map, kRoutePartType, row.S32(kIdOffset));
        if (!part)
            continue;
        if (role == kStartRole) {
            // When several rows of one role name a part that exists, the last one wins.
            start = part.GetPosition().x;
            haveStart = true;
        } else {
            end = part.GetPosition().x;
            haveEnd = true;
        }
    }
    // A null map also leaves here, since no part can be found in it; the code below uses the map
    // without a test.
    if (!haveStart || !haveEnd)
        return false;

    // The first four route points in map order, sorted by x (ties keep map
    // order).
    MsbPointEntry points[kPointRoom];
    int32_t kept = 0;
    const int32_t count = map->GetPointCount(kRoutePointType);
    for (int32_t i = 0; i < count && kept < kPointRoom; ++i) {
        const MsbPointEntry point = map->GetPointOfType(kRoutePointType, i);
        if (!point)
            continue;
        int32_t at = kept;
        // The strict comparison stops at an equal x, which is what keeps ties in map order.
        while (at > 0 && points[at - 1].GetPosition().x > point.GetPosition().x)
            --at;
        for (int32_t j = kept; j > at; --j)
            points[j] = points[j - 1];
        points[at] = point;
        ++kept;
    }
    for (int32_t i = 0; i < kept; ++i) {
        const float x = points[i].GetPosition().x;
        const int32_t resume = PointWord(points[i], 1);
        const MsbPartEntry part = FindPlacedPart(map, kResumePartType, resume);
        // A route point must say where the next stretch starts.
        if (!part) {
            m_count = 0;
            m_total = 0;
            return false;
        }
        // The stretch ends at the point and the next begins at the resume part, so the gap between
        // them is not counted. With a start at 0, a point at 100, its resume part at 150 and an
        // end at 400, the lengths are 100 and 250 and the total is 350.
        m_entries[m_count++] = {start, x - start, points[i], resume, -1, 0};
        m_total += x - start;
        start = part.GetPosition().x;
    }
    // The last stretch has no point, so no link can lead to it by id. It makes the entries one
    // more than the points kept.
    m_entries[m_count++] = {start, end - start, MsbPointEntry{}, -1, -1, 0};
    m_total += end - start;
    return true;
}

int32_t CStageRoute::Following(int32_t index) const
{
    const StageRouteEntry* entry = GetEntry(index);
    // A link overrides the order along x. One whose point is not on the route falls back to the
    // next index, which after the last stretch equals the count.
    if (entry != nullptr && entry->link >= 0) {
        const int32_t linked = FindIndexByPoint(entry->link);
        if (linked >= 0)
            return linked;
    }
    return index + 1;
}

// Moving on from the last stretch leaves the index at or past the count, which GetProgress takes
// as the whole route done.
void CStageRoute::Advance() { m_current = m_current < m_count ? Following(m_current) : m_current + 1; }

int32_t CStageRoute::GetCurrentResumePart() const
{
    const StageRouteEntry* entry = GetEntry(m_current);
    return entry != nullptr ? entry->resumePartId : -1;
}

MsbPointEntry CStageRoute::GetPoint(int32_t index) const
{
    const StageRouteEntry* entry = GetEntry(index);
    return entry != nullptr ? entry->point : MsbPointEntry{};
}

int32_t CStageRoute::FindIndexByPoint(int32_t pointId) const
{
    for (int32_t i = 0; i < m_count; ++i) {
        // The last stretch is passed over here because its point is empty.
        if (m_entries[i].point && PointWord(m_entries[i].point, 0) == pointId)
            return i;
    }
    return -1;
}

bool CStageRoute::SetLink(int32_t pointId, int32_t resumePartId, int32_t nextPointId)
{
    const int32_t index = FindIndexByPoint(pointId);
    // Both points are checked before anything is written, so a refused link changes nothing. A
    // negative next point is accepted and removes the link.
    if (index < 0 || (nextPointId >= 0 && FindIndexByPoint(nextPointId) < 0))
        return false;
    m_entries[index].resumePartId = resumePartId;
    m_entries[index].link = static_cast<int16_t>(nextPointId);
    return true;
}

void CStageRoute::MarkPassed(int32_t index)
{
    if (index < 0 || index >= m_count)
        return;
    m_entries[index].flags |= StageRouteEntry::kPassed;
    // Opens the stretch that really follows, link included, so a link set after this call does not
    // move the opening.
    const int32_t next = Following(index);
    if (next < m_count)
        m_entries[next].flags &= ~StageRouteEntry::kBlocked;
}

void CStageRoute::MarkBlocked(int32_t index)
{
    if (index < 0 || index >= m_count)
        return;
    // Blocking a stretch also takes back its passed mark.
    m_entries[index].flags =
        static_cast<int16_t>((m_entries[index].flags | StageRouteEntry::kBlocked) & ~StageRouteEntry::kPassed);
}

bool CStageRoute::IsPassed(int32_t index) const
{
    const StageRouteEntry* entry = GetEntry(index);
    return entry != nullptr && (entry->flags & StageRouteEntry::kPassed) != 0;
}

bool CStageRoute::IsBlocked(int32_t index) const
{
    const StageRouteEntry* entry = GetEntry(index);
    return entry != nullptr && (entry->flags & StageRouteEntry::kBlocked) != 0;
}

int32_t CStageRoute::GetProgress(float cameraX) const
{
    if (m_count == 0)
        return 0;
    // Past the last stretch there is no start to measure from, so the full length stands.
    if (m_current >= m_count)
        return GetTotalLength();
    float earlier = 0;
    for (int32_t i = 0; i < m_current; ++i)
        earlier += m_entries[i].length;
    // With stretches of 100 from x 0 and 250 from x 150, a camera at 200 in the second gives 200 -
    // 150 + 100 = 150. Earlier stretches are summed by index, so ones jumped over by a link count
    // too.
    return ToInt(cameraX - m_entries[m_current].startX + earlier);
}

int32_t CStageRoute::GetTotalLength() const { return ToInt(m_total); }

void CStage::Create()
{
    plat::TraceCall("CStage::Create");
    // A second call keeps the existing stage and its state.
    if (s_stage == nullptr)
        s_stage = NewInHeap<CStage>(kHeapGameResource);
}

void CStage::Destroy()
{
    if (s_stage == nullptr)
        return;
    plat::TraceCall("CStage::Destroy");
    DeleteInHeap(s_stage);
    s_stage = nullptr;
}

CStage* CStage::Get() { return s_stage; }

CStage::CStage() { Reset(); }

void CStage::Reset()
{
    m_state = kStateMade;
    // Only the flags are cleared. The stored requirements keep their old values, so they may be
    // read only where the flag is set.
    for (uint8_t& has : m_hasRequirement)
        has = 0;
    std::fill(std::begin(m_achieved), std::end(m_achieved), uint8_t{0});
    std::fill(std::begin(m_reported), std::end(m_reported), uint8_t{0});
    m_route = CStageRoute{};
    m_leftCount = m_rightCount = 0;
    m_pickedCount = 0;
    m_pickedObjectId = -1;
    for (auto& member : m_memberItemCounts)
        std::fill(std::begin(member), std::end(member), uint8_t{0});
    // The map survives a reset and is handed over again with the emptied route.
    m_cameraControl.Attach(&m_route, m_map);
}

void CStage::Update(float dt)
{
    // Taken before the camera moves, so the progress shown belongs to the position left by the
    // previous update.
    SetUi(kProgressValue, m_route.GetProgress(m_cameraControl.GetCamera().x));
    SetUi(kLengthValue, m_route.GetTotalLength());
    m_cameraControl.Update(dt);
}

void CStage::SetRequirement(List list, const StageRequirement& requirement)
{
    // The first requirement of a list holds until Reset; later ones are ignored.
    if (m_hasRequirement[list] != 0)
        return;
    m_requirements[list] = requirement;
    m_hasRequirement[list] = 1;
    // The lists share this one value, so the requirement set last is the one shown, while ids have
    // a value per list.
    SetUi(kRequiredValue, requirement.count);
    SetUi(kFirstIdValue + list, requirement.id);
}

void CStage::Start()
{
    plat::TraceCall("CStage::Start");
    // A finished stage does not start again without Reset.
    if (m_state == kStateMade)
        m_state = kStateRunning;
}

void CStage::CountProgress(uint8_t out[kListCount]) const
{
    CGameData* data = GetGameData();
    const CPartyBag* bag = data != nullptr ? &data->GetPartyRecord().GetBag() : nullptr;
    for (int32_t list = 0; list < kListCount; ++list) {
        int64_t n = 0;
        const int32_t id = m_requirements[list].id;
        // A list without a requirement reports 0, whatever id is left in it.
        if (m_hasRequirement[list] != 0) {
            switch (list) {
            case kItems:
                n = bag != nullptr ? bag->CountItem(CItemId(id)) : 0;
                break;
            case kItemKinds:
                n = bag != nullptr ? bag->CountItemKind(id) : 0;
                break;
            case kDefeats:
                n = s_cast.defeatCount != nullptr ? s_cast.defeatCount(id) : 0;
                break;
            default:
                n = s_cast.defeatKindCount != nullptr ? s_cast.defeatKindCount(id) : 0;
                break;
            }
        }
        // Counts travel as bytes, so 300 becomes 255 rather than wrapping to 44.
        out[list] = static_cast<uint8_t>(std::clamp<int64_t>(n, 0, 255));
    }
}

void CStage::AddCounts(const uint8_t counts[kListCount])
{
    // Adds to what is there and stops at 255: 200 and 100 give 255. Each report must therefore be
    // added only once.
    for (int32_t list = 0; list < kListCount; ++list)
        m_achieved[list] = static_cast<uint8_t>(std::min(255, m_achieved[list] + counts[list]));
}

void CStage::Finish()
{
    m_state = kStateFinished;
    uint8_t counts[kListCount];
    CountProgress(counts);
    // Finish adds the bag and defeat counts anew at each call, so it is to be called once between
    // resets.
    AddCounts(counts);
    if (IsMultiplayerActive()) {
        const CNetMember* self = NetGetSelfMember();
        // Without a member of its own in the session, the stage reports as slot 0.
        const int32_t member = self != nullptr ? self->slot : 0;
        if (member >= 0 && member < 4)
            m_reported[member] = 1;
        if (g_netEventSync != nullptr)
            g_netEventSync->SendGameEvent(kFinishedEvent, counts, kListCount, false);
    }
}

void CStage::OnMemberFinished(int32_t member, const uint8_t counts[kListCount])
{
    // The slot indexes m_reported, so a slot outside 0 to 3 is dropped together with its counts.
    if (member < 0 || member >= 4)
        return;
    AddCounts(counts);
    m_reported[member] = 1;
}

bool CStage::AreRequirementsMet() const
{
    // Quest rows ask for counts below 256: the low byte is compared.
    for (int32_t list = 0; list < kListCount; ++list) {
        if (m_hasRequirement[list] != 0 && m_achieved[list] < static_cast<uint8_t>(m_requirements[list].count))
            return false;
    }
    return true;
}

bool CStage::IsFinishedByAll() const
{
    // This stage must have finished itself; reports from the others do not stand in for it.
    if (m_state != kStateFinished)
        return false;
    for (int32_t slot = 0; slot < 4; ++slot) {
        // Slots with no member do not hold up the result, so a member who leaves is no longer
        // waited for.
        if (NetGetMemberBySlot(slot) != nullptr && m_reported[slot] == 0)
            return false;
    }
    return true;
}

bool CStage::IsCleared() const
{
    // In multiplayer the verdict waits for the last report, since the sums may still grow until
    // then.
    const bool finished = IsMultiplayerActive() ? IsFinishedByAll() : m_state == kStateFinished;
    return finished && AreRequirementsMet();
}

bool CStage::IsLost() const
{
    // An empty gauge loses at once, even before the stage finishes. IsCleared does not look at the
    // gauge, so with the requirements met both can be true.
    if (s_cast.questGaugeValue != nullptr && s_cast.questGaugeValue() < 1)
        return true;
    const bool finished = IsMultiplayerActive() ? IsFinishedByAll() : m_state == kStateFinished;
    return finished && !AreRequirementsMet();
}

void CStage::OnItemCountChanged(int32_t item)
{
    // Alone, the bag holds the whole count, so it is only shown again.
    if (!IsMultiplayerActive()) {
        ShowItemCount();
        return;
    }
    CGameData* data = GetGameData();
    // Only the item asked for is sent to the others; changes to other items cause no traffic.
    if (m_hasRequirement[kItems] == 0 || m_requirements[kItems].id != item || data == nullptr)
        return;
    const auto count = static_cast<int32_t>(data->GetPartyRecord().GetBag().CountItem(CItemId(item)));
    const int32_t payload[2] = {item, count};
    if (g_netEventSync != nullptr)
        g_netEventSync->SendGameEvent(kItemCountEvent, payload, sizeof(payload), false);
    const CNetMember* self = NetGetSelfMember();
    // Stores the own count beside the others and refreshes the display through the same path.
    SetMemberItemCount(self != nullptr ? self->slot : 0, item, count);
}

void CStage::SetMemberItemCount(int32_t member, int32_t item, int32_t count)
{
    if (!IsMultiplayerActive() || member < 0 || member >= 4)
        return;
    if (m_hasRequirement[kItems] != 0 && m_requirements[kItems].id == item)
        m_memberItemCounts[member][0] = static_cast<uint8_t>(std::clamp(count, 0, 255));
    // Shown again even when the item did not match; the stored counts are then unchanged.
    ShowItemCount();
}

void CStage::ShowItemCount() const
{
    CGameData* data = GetGameData();
    // A required item takes precedence over a required kind. The kind is counted from this game's
    // own bag, also in multiplayer.
    if (m_hasRequirement[kItems] == 0) {
        if (m_hasRequirement[kItemKinds] != 0 && data != nullptr)
            SetUi(kCountValue,
                  static_cast<int32_t>(data->GetPartyRecord().GetBag().CountItemKind(m_requirements[kItemKinds].id)));
        return;
    }
    int32_t count = 0;
    if (IsMultiplayerActive()) {
        // Sums the last count stored for each member: 3, 5, 0 and 2 show 10. A member with nothing
        // stored adds 0.
        for (const auto& member : m_memberItemCounts)
            count += member[0];
    } else if (data != nullptr) {
        count = static_cast<int32_t>(data->GetPartyRecord().GetBag().CountItem(CItemId(m_requirements[kItems].id)));
    }
    SetUi(kCountValue, count);
}

void CStage::ShowDefeatCount() const
{
    // Both defeat lists write the same value, so the first takes precedence when both are
    // required.
    if (m_hasRequirement[kDefeats] != 0) {
        SetUi(kCountValue, s_cast.defeatCount != nullptr ? s_cast.defeatCount(m_requirements[kDefeats].id) : 0);
    } else if (m_hasRequirement[kDefeatKinds] != 0) {
        SetUi(kCountValue,
              s_cast.defeatKindCount != nullptr ? s_cast.defeatKindCount(m_requirements[kDefeatKinds].id) : 0);
    }
}

void CStage::LoadLimits(const CMsbMap* map)
{
    m_map = map;
    // Attached again because the camera control was last given the previous map.
    m_cameraControl.Attach(&m_route, m_map);
    m_leftCount = m_rightCount = 0;
    for (int32_t i = 0; i < ArrangementRowCount(); ++i) {
        const CParamRowView row = ArrangementRow(i);
        const int32_t role = row.U8(kRoleOffset);
        if (role != kLeftWallRole && role != kRightWallRole)
            continue;
        const int32_t selector = row.U8(kSelectorOffset);
        // Selector 1 looks among type-9 parts and 2 among type-10 parts; a row with another
        // selector is skipped.
        const int32_t type = selector == 1 ? kResumePartType : selector == 2 ? kRoutePartType : -1;
        const MsbPartEntry part = type >= 0 ? FindPlacedPart(map, type, row.S32(kIdOffset)) : MsbPartEntry{};
        if (!part)
            continue;
        // Walls beyond the room are dropped in row order, before sorting, so those kept need not
        // be the nearest.
        if (role == kLeftWallRole && m_leftCount < kWallRoom)
            m_leftWalls[m_leftCount++] = part;
        else if (role == kRightWallRole && m_rightCount < kWallRoom)
            m_rightWalls[m_rightCount++] = part;
    }
    // Left walls rise in x and right walls fall, so both limit searches run inward and can stop at
    // the first wall past the position.
    std::stable_sort(m_leftWalls, m_leftWalls + m_leftCount, [](const MsbPartEntry& a, const MsbPartEntry& b) {
        return a.GetPosition().x < b.GetPosition().x;
    });
    std::stable_sort(m_rightWalls, m_rightWalls + m_rightCount, [](const MsbPartEntry& a, const MsbPartEntry& b) {
        return a.GetPosition().x > b.GetPosition().x;
    });
}

float CStage::GetLeftLimit(const Vector4& position) const
{
    // Starts from the position itself, so with no wall on that side the limit is where the caller
    // stands.
    float limit = position.x;
    for (int32_t i = 0; i < m_leftCount; ++i) {
        const float x = m_leftWalls[i].GetPosition().x;
        // With walls at 10, 50 and 90 and a position of 60, the limit moves to 10, then 50, and 90
        // ends the search. A wall exactly at the position counts.
        if (x > position.x)
            break;
        limit = x;
    }
    return limit;
}

float CStage::GetRightLimit(const Vector4& position) const
{
    float limit = position.x;
    for (int32_t i = 0; i < m_rightCount; ++i) {
        const float x = m_rightWalls[i].GetPosition().x;
        // The mirror case: the same walls run 90, 50, 10, so from 60 the limit becomes 90 and 50
        // ends the search.
        if (x < position.x)
            break;
        limit = x;
    }
    return limit;
}

void CStage::PickArrangedSpot(int32_t questId, int32_t roll, int32_t random)
{
    const CQuestRow quest(static_cast<uint32_t>(questId));
    // An unknown quest leaves the earlier pick and the spots as they were.
    if (!quest.IsValid())
        return;
    m_pickedCount = 0;
    m_pickedObjectId = -1;
    int32_t total = 0;
    for (int32_t i = 0; i < ArrangementRowCount(); ++i) {
        const CParamRowView row = ArrangementRow(i);
        if (ArrangedSpot(row) >= 0)
            total += row.S8(kWeightOffset);
    }
    // Also keeps the remainder below from dividing by zero. The earlier pick is already forgotten
    // here.
    if (total <= 0)
        return;
    // The total stands for no pick: the running sum can reach it but not exceed it, so a roll that
    // misses the chance switches all the arranged spots off.
    int32_t pick = total;
    if (roll < quest.GetRow().U8(kSpotChanceOffset)) {
        pick = random % total;
        // The remainder keeps the sign of a negative random number: with a total of 100, -5
        // becomes 95.
        if (pick < 0)
            pick += total;
    }
    int32_t sum = 0;
    bool picked = false;
    for (int32_t i = 0; i < ArrangementRowCount(); ++i) {
        const CParamRowView row = ArrangementRow(i);
        const int32_t spot = ArrangedSpot(row);
        if (spot < 0)
            continue;
        sum += row.S8(kWeightOffset);
        // Weights 10, 30 and 60 sum to 10, 40 and 100, so a pick of 35 takes the second row. A row
        // is thus chosen in proportion to its weight.
        if (!picked && sum > pick) {
            picked = true;
            g_collectSpotManager->Reset(spot);
            g_collectSpotManager->Activate(spot);
            m_pickedCount = 1;
            m_pickedObjectId = row.S32(kIdOffset);
        } else {
            g_collectSpotManager->Deactivate(spot);
        }
    }
}

void CStage::ActivateArrangedSpot(uint16_t objectId)
{
    m_pickedCount = 0;
    for (int32_t i = 0; i < ArrangementRowCount(); ++i) {
        const CParamRowView row = ArrangementRow(i);
        const int32_t spot = ArrangedSpot(row);
        if (spot < 0)
            continue;
        // Chooses by object id instead of by weight. Several rows may name the object, and
        // m_pickedCount then counts each of them.
        if (row.S32(kIdOffset) == objectId) {
            g_collectSpotManager->Reset(spot);
            g_collectSpotManager->Activate(spot);
            ++m_pickedCount;
        } else {
            g_collectSpotManager->Deactivate(spot);
        }
    }
    // The id is kept only if a row matched; otherwise the arranged spots are all off and the id is
    // -1.
    m_pickedObjectId = m_pickedCount > 0 ? objectId : -1;
}
