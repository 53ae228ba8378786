/*
 * Keeps up to 96 gathering spots in a fixed array and drives them by handle. Each creator goes
 * through Make, which takes the next element, registers it in the handle table and lets the
 * creator fill it in and attach a behaviour; a failure gives the element back. Update works out
 * whether the camera shows each spot and then runs its behaviour, which holds the gathering rules.
 * Spots reach their map objects through the installed ICollectSpotObjects, and behaviours come
 * from the installed maker, so a maker must be in place before a spot can be made.
 */
#include "world/CollectSpotManager.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapManager.h"
#include "resource/ParamRowHelpers.h"
#include "world/MsbEntry.h"

CCollectSpotManager* g_collectSpotManager = nullptr;

namespace {

ICollectSpotObjects* s_objects = nullptr;
// Fallback whose Make functions return null, so callers of Maker() need no null test and creation
// simply answers -1.
const CCollectBehaviourMaker s_noBehaviours;
const CCollectBehaviourMaker* s_maker = nullptr;

const CCollectBehaviourMaker& Maker() { return s_maker != nullptr ? *s_maker : s_noBehaviours; }

constexpr int32_t kNode150 = 150;
constexpr int32_t kNode151 = 151;

// Given to the handle registry as this kind's position callback. The downcast holds because Make
// adds nothing but spots to the table.
void SpotPosition(const CHandleItem* item, float* out)
{
    const Vector4& p = static_cast<const CCollectSpot*>(item)->position;
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

CParamRowView PointRow(int32_t id)
{
    // The sign is tested before the cast: an id of -1 would otherwise become row 4294967295.
    return id >= 0 ? LookUpParamRow(CCollectSpot::kParamTable, uint32_t(id)) : CParamRowView{};
}

}  // namespace

void SetCollectSpotObjects(ICollectSpotObjects* objects) { s_objects = objects; }
ICollectSpotObjects* GetCollectSpotObjects() { return s_objects; }

const CCollectBehaviourMaker& GetCollectBehaviourMaker() { return Maker(); }
void SetCollectBehaviourMaker(const CCollectBehaviourMaker* maker) { s_maker = maker; }

// ---- spot

CCollectSpot::~CCollectSpot() { DestroyBehaviour(); }

ICollectSpotObjects* CCollectSpot::Objects() const
{
    // Looked up again on each use, because the spot keeps only a handle and its object may be gone
    // by now.
    return s_objects != nullptr && s_objects->Exists(m_objectHandle) ? s_objects : nullptr;
}

CParamRowView CCollectSpot::GetRow() const { return PointRow(m_parameterId); }

// Reads position, so a creator must set that first; a child or character spot still at the origin
// gets marker x 0.
void CCollectSpot::ResetViewData()
{
    projCenter = projLeft = projRight = 0.0f;
    viewDummy150 = viewDummy151 = windowDummy150 = windowDummy151 = kLowest;
    viewFlags = 0;
    // The markers stand at the spot until the camera places them.
    markerX[0] = markerX[1] = position.x;
}

// Clears what an earlier use of the element left, its behaviour included. View data is not touched
// here: creators call ResetViewData once the position is known.
void CCollectSpot::Begin(int32_t parameterId, int32_t objectHandle)
{
    DestroyBehaviour();
    m_parameterId = parameterId;
    m_objectHandle = objectHandle;
    m_parentFlag = 0;
    m_flags = 0;
    m_active = 0;
    m_inView = 0;
    m_resetCount = 0;
    position = {0, 0, 0, 1};
}

void CCollectSpot::SetBehaviour(CCollectBehaviour* behaviour)
{
    // Stored before Attach runs, so code reached from the attach already finds the behaviour on
    // the spot. The previous one must have been destroyed, as Begin does, since the pointer is
    // simply overwritten.
    m_behaviour = behaviour;
    if (m_behaviour != nullptr)
        m_behaviour->Attach(this);
}

void CCollectSpot::DestroyBehaviour()
{
    if (m_behaviour == nullptr)
        return;
    m_behaviour->Detach();
    DeleteInHeap(m_behaviour);
    // Nulling the pointer lets this run twice, as it does when the manager's destructor is
    // followed by each spot's own.
    m_behaviour = nullptr;
}

void CCollectSpot::Update(float dt)
{
    m_inView = s_objects != nullptr && s_objects->IsShownByCamera(position) ? 1 : 0;
    Vector4 a, b;
    // A spot whose own position is out of view still counts as seen if one of two object nodes is
    // shown. Of the two, only the one with the smaller world x is tested: at x 4 and 7, the node
    // at 4. s_objects needs no test inside, since a node position is found only through it.
    if (m_inView == 0 && GetObjectNodePosition(kNode150, &a) && GetObjectNodePosition(kNode151, &b)) {
        const Vector4& nearer = a.x < b.x ? a : b;
        if (s_objects->IsShownByCamera(nearer))
            m_inView = 1;
    }
    if (m_behaviour != nullptr)
        m_behaviour->Update(dt);
}

bool CCollectSpot::IsGatherable() const
{
    return m_active != 0 && m_behaviour != nullptr && m_behaviour->IsGatherable();
}

// Unlike the gather calls, this ignores the active state, so a hidden spot can still report
// something left.
bool CCollectSpot::HasRemaining() const { return m_behaviour != nullptr && m_behaviour->HasRemaining(); }

// A cat's gather names its spot by a target word it kept: a spot hidden
// since then (a child not yet placed, a depleted point) gives nothing.
int32_t CCollectSpot::GatherDrop(int32_t gatherer, int32_t actionCode, const Vector4* at)
{
    return m_active != 0 && m_behaviour != nullptr ? m_behaviour->GatherDrop(gatherer, actionCode, at) : 0;
}

int32_t CCollectSpot::GatherToHand(int32_t gatherer, int32_t actionCode, const Vector4* at)
{
    return m_active != 0 && m_behaviour != nullptr ? m_behaviour->GatherToHand(gatherer, actionCode, at) : 0;
}

bool CCollectSpot::Activate()
{
    // Set before the refill, so the behaviour already sees an active spot. Without a behaviour the
    // spot is still shown and active, but the answer is false.
    m_active = 1;
    if (ICollectSpotObjects* objects = Objects())
        objects->SetDisplayFlags(m_objectHandle, kDisplayShown);
    return m_behaviour != nullptr && m_behaviour->Refill();
}

void CCollectSpot::Deactivate()
{
    HideMarker();
    m_active = 0;
    if (ICollectSpotObjects* objects = Objects())
        objects->SetDisplayFlags(m_objectHandle, 0);
}

void CCollectSpot::PlayObjectMotion(int32_t motion, bool loop)
{
    if (ICollectSpotObjects* objects = Objects())
        objects->PlayMotion(m_objectHandle, motion, loop);
}

bool CCollectSpot::IsObjectMotionFinished() const
{
    const ICollectSpotObjects* objects = Objects();
    // A missing object counts as finished, so a caller waiting for the motion to end does not wait
    // forever.
    return objects == nullptr || objects->IsMotionFinished(m_objectHandle);
}

// Moves the spot even when it has no object. The position and the matrix are taken as given and
// not compared, so the caller must keep them in step.
void CCollectSpot::PlaceAt(const Vector4& at, const Matrix44& matrix)
{
    position = {at.x, at.y, at.z, 1.0f};
    if (ICollectSpotObjects* objects = Objects())
        objects->SetMatrix(m_objectHandle, matrix);
}

// Gives both corners as the spot's position when there is no box, so the outputs are always set.
// Otherwise the model's box is enlarged and moved to the spot, without the object's rotation.
void CCollectSpot::GetBounds(Vector4* first, Vector4* second) const
{
    *first = *second = position;
    const ICollectSpotObjects* objects = Objects();
    Vector4 boxFirst, boxSecond;
    if (objects == nullptr || !objects->GetBox(m_objectHandle, &boxFirst, &boxSecond))
        return;
    // The second corner out comes from the box's first stored corner.
    const auto scaled = [this](const Vector4& c) {
        // With scale 1.2, position x 10 and stored corners at x -1 and 2, the first stored corner
        // gives second.x 8.8 and the other gives first.x 12.4.
        return Vector4{c.x * m_boundsScale + position.x, c.y * m_boundsScale + position.y,
                       c.z * m_boundsScale + position.z, 1.0f};
    };
    *second = scaled(boxFirst);
    *first = scaled(boxSecond);
}

bool CCollectSpot::GetObjectNodeMatrix(int32_t node, Matrix44* out) const
{
    const ICollectSpotObjects* objects = Objects();
    return objects != nullptr && objects->GetNodeMatrix(m_objectHandle, node, out);
}

bool CCollectSpot::GetObjectNodePosition(int32_t node, Vector4* out) const
{
    Matrix44 m;
    // On failure out is left as it was, so callers must check the result before reading it.
    if (!GetObjectNodeMatrix(node, &m))
        return false;
    *out = {m(3, 0), m(3, 1), m(3, 2), 1.0f};
    return true;
}

void CCollectSpot::PlayFoundMotion()
{
    // Motion 0 is a valid motion; a negative number means the row has none.
    const int32_t motion = GetRow().S16(kRowFoundMotion);
    if (GetRow() && motion >= 0)
        PlayObjectMotion(motion, false);
    // Set even when no motion was played, so the flag tells that this step has run, not that the
    // object moved.
    m_flags |= kFlagFoundMotionPlayed;
}

void CCollectSpot::ShowMarker()
{
    if (ICollectSpotObjects* objects = Objects())
        objects->ShowMarker(m_objectHandle);
}

void CCollectSpot::HideMarker()
{
    if (ICollectSpotObjects* objects = Objects())
        objects->HideMarker(m_objectHandle);
}

bool CCollectSpot::IsMarkerShown() const
{
    const ICollectSpotObjects* objects = Objects();
    return objects != nullptr && objects->IsMarkerShown(m_objectHandle);
}

void CCollectSpot::TriggerMarker()
{
    if (ICollectSpotObjects* objects = Objects())
        objects->TriggerMarker(m_objectHandle);
}

// ---- manager

CCollectSpotManager::CCollectSpotManager()
{
    m_handles.Create(kSpotCount, GetHeap(kHeapGameResource), kHandleKind);
    // The registry keeps a pointer to the table, so the destructor unregisters it before anything
    // is torn down.
    RegisterHandleOwner(kHandleKindCollectionSpot, &m_handles, SpotPosition);
}

CCollectSpotManager::~CCollectSpotManager()
{
    UnregisterHandleOwner(kHandleKindCollectionSpot);
    // Behaviours are detached while every spot in the array still exists; the spots' own
    // destructors then find nothing to destroy.
    for (CCollectSpot& spot : m_spots)
        spot.DestroyBehaviour();
}

void CCollectSpotManager::Create()
{
    if (g_collectSpotManager == nullptr)
        g_collectSpotManager = NewInHeap<CCollectSpotManager>(kHeapGameResource);
}

void CCollectSpotManager::Destroy()
{
    DeleteInHeap(g_collectSpotManager);
    g_collectSpotManager = nullptr;
}

// Runs init on the next free element and answers its handle, or -1 when the array is full, the
// table refuses the spot or init returns false. The handle exists before init runs, so init and
// the behaviour it attaches can already use it.
template <typename Init>
int32_t CCollectSpotManager::Make(Init&& init)
{
    if (m_count >= kSpotCount)
        return -1;
    CCollectSpot& spot = m_spots[m_count];
    const EntityHandle handle = m_handles.Add(&spot);
    if (handle == kNoHandle)
        return -1;
    // Counted before its init: a parent makes its children while it attaches,
    // and they take the elements after it.
    ++m_count;
    // A refused spot gives back its count, behaviour and handle. For a plain spot refused with 5
    // made, element 5 is tried, the count goes to 6 and back to 5, and the next creation takes
    // element 5 again.
    if (!init(spot)) {
        --m_count;
        spot.DestroyBehaviour();
        m_handles.Remove(&spot);
        return -1;
    }
    return int32_t(handle);
}

int32_t CCollectSpotManager::AddPlainSpot(const MsbPartEntry* part, int32_t parameterId, int32_t objectHandle)
{
    return Make([&](CCollectSpot& spot) {
        const CParamRowView row = PointRow(parameterId);
        // Checked before Begin, so a refused part leaves the element's fields alone. The type data
        // is only required to be present; nothing is read from it here.
        if (part == nullptr || !*part || part->GetTypeData() == nullptr || !row)
            return false;
        spot.Begin(parameterId, objectHandle);
        if (row.S16(CCollectSpot::kRowFoundMotion) >= 0)
            spot.m_flags |= CCollectSpot::kFlagHasFoundMotion;
        spot.m_active = 1;
        spot.position = part->GetPosition();
        spot.position.w = 1.0f;
        spot.SetBehaviour(Maker().MakePoint());
        spot.ResetViewData();
        return spot.m_behaviour != nullptr;
    });
}

int32_t CCollectSpotManager::AddParentSpot(const MsbPartEntry* part, int32_t parameterId, int32_t objectHandle)
{
    return Make([&](CCollectSpot& spot) {
        const CParamRowView row = PointRow(parameterId);
        if (part == nullptr || !*part || !row)
            return false;
        spot.Begin(parameterId, objectHandle);
        if (row.S16(CCollectSpot::kRowFoundMotion) >= 0)
            spot.m_flags |= CCollectSpot::kFlagHasFoundMotion;
        spot.m_active = 1;
        spot.m_parentFlag = 1;
        spot.position = part->GetPosition();
        spot.position.w = 1.0f;
        CollectSpotPlacement placement;
        placement.layerMask = part->GetDrawLayerMask();
        placement.secondValue = part->GetSecondValue();
        placement.lightSlot = part->HasCommon() ? part->GetCommon().lightSlot : 0;
        // Comes before the attach, unlike in the other creators, so the parent's position and view
        // data are in place while its children are being made.
        spot.ResetViewData();
        // Attaching makes the children, each a spot of its own.
        spot.SetBehaviour(Maker().MakeParentPoint(placement));
        return spot.m_behaviour != nullptr;
    });
}

int32_t CCollectSpotManager::AddChildSpot(int32_t parameterId, int32_t objectHandle)
{
    return Make([&](CCollectSpot& spot) {
        if (!PointRow(parameterId))
            return false;
        spot.Begin(parameterId, objectHandle);
        // Called for its effect on the object: Begin has already cleared the active state, but the
        // object and its marker must also be hidden until Activate shows them.
        spot.Deactivate();
        spot.SetBehaviour(Maker().MakePoint());
        spot.ResetViewData();
        return spot.m_behaviour != nullptr;
    });
}

int32_t CCollectSpotManager::AddCharacterSpot(int32_t parameterId, int32_t objectHandle, int32_t characterKey)
{
    return Make([&](CCollectSpot& spot) {
        if (!PointRow(parameterId))
            return false;
        spot.Begin(parameterId, objectHandle);
        spot.Deactivate();
        spot.SetBehaviour(Maker().MakeCharacterPoint(characterKey));
        spot.ResetViewData();
        return spot.m_behaviour != nullptr;
    });
}

void CCollectSpotManager::Update(float dt)
{
    // Walks the handle table's slots rather than the array; a slot whose handle finds no spot is
    // skipped.
    for (uint32_t i = 0; i < m_handles.GetCount(); ++i)
        if (CCollectSpot* spot = GetSpot(int32_t(m_handles.GetSlotHandle(i))))
            spot->Update(dt);
}

int32_t CCollectSpotManager::FindByObject(int32_t objectHandle) const
{
    // Several spots may share an object handle, and the lowest element wins. A spot whose init is
    // still running is already counted and can be found.
    for (int32_t i = 0; i < m_count; ++i)
        if (m_spots[i].m_objectHandle == objectHandle)
            return int32_t(m_spots[i].GetHandle());
    return -1;
}

CCollectSpot* CCollectSpotManager::GetSpot(int32_t handle) const
{
    return m_handles.LookupAs<CCollectSpot>(EntityHandle(handle));
}

CCollectSpot* CCollectSpotManager::GetSpotAt(int32_t index) const
{
    return index >= 0 && index < m_count ? const_cast<CCollectSpot*>(&m_spots[index]) : nullptr;
}

bool CCollectSpotManager::IsGatherable(int32_t handle) const
{
    const CCollectSpot* spot = GetSpot(handle);
    return spot != nullptr && spot->IsGatherable();
}

void CCollectSpotManager::Reset(int32_t handle)
{
    if (CCollectSpot* spot = GetSpot(handle))
        spot->Reset();
}

bool CCollectSpotManager::Activate(int32_t handle)
{
    CCollectSpot* spot = GetSpot(handle);
    return spot != nullptr && spot->Activate();
}

void CCollectSpotManager::Deactivate(int32_t handle)
{
    if (CCollectSpot* spot = GetSpot(handle))
        spot->Deactivate();
}

// Finds or adds in one call: asking for (3, 12) twice appends a record the first time and returns
// the same one the second. Records stay in place once added, so the pointer remains good for the
// manager's life.
CollectSpotRecord* CCollectSpotManager::FindRecord(int32_t type, int32_t id)
{
    if (type != 0 && type != 3 && type != 4)
        return nullptr;
    for (int32_t i = 0; i < m_recordCount; ++i)
        if (m_records[i].type == type && m_records[i].id == id)
            return &m_records[i];
    if (m_recordCount >= kSpotCount)
        return nullptr;
    // The handle starts at -1, meaning that no object has been filled in yet.
    m_records[m_recordCount] = {type, id, -1};
    return &m_records[m_recordCount++];
}
