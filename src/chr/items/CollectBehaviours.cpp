/*
 * Carries out gathering at collect spots through three behaviours, all created by one maker. The
 * plain point turns an action code into a gather type, draws from a drop source with a budget, and
 * retires the spot once that is spent. The character point moves its spot with a carrying enemy
 * and follows the show and hide requests of that enemy's collection signal. The parent point
 * creates child spots, places them on request and counts its shakes. Attach ties a behaviour to
 * its spot and must come first; the character and parent points then advance a state machine in
 * Update.
 */
#include "chr/items/CollectBehaviours.h"

#include "chr/actor/Actor.h"
#include "chr/actor/ActorComponents.h"
#include "chr/actor/ActorRef.h"
#include "chr/actor/SmallActionParts.h"
#include "chr/items/DropItemSource.h"
#include "chr/manager/CharacterManager.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "resource/ParamRowHelpers.h"

namespace {

// CollectPointParam fields of gather types 1-5: drop row at 8 + 4 (t - 1),
// action code at 10 + 4 (t - 1).
uint32_t DropRowOffset(int32_t type) { return type == 0 ? CCollectSpot::kRowTypeZeroDrop : 8 + 4 * uint32_t(type - 1); }
// Valid from type 1: type 3 has its code at byte 18 and its drop row at byte 16. Type 0 has no
// code column, so TypeOfCode tests it apart.
uint32_t CodeOffset(int32_t type) { return 10 + 4 * uint32_t(type - 1); }

CActor* Resolve(int32_t handle)
{
    // A handle of -1 and a missing manager both give null, so callers need a single test.
    const CCharacterManager* manager = CCharacterManager::Get();
    return manager != nullptr && handle != -1 ? manager->Resolve(EntityHandle(handle)) : nullptr;
}

// The carrying character's collection signal (slot 28); null without it.
CCollectSignalPart* SignalOf(int32_t handle)
{
    CActor* actor = Resolve(handle);
    return actor != nullptr && actor->GetComponents() != nullptr ? actor->GetComponents()->GetCollectSignal() : nullptr;
}

}  // namespace

CCollectPoint::~CCollectPoint() { DeleteInHeap(m_source); }

void CCollectPoint::Attach(CCollectSpot* spot)
{
    m_spot = spot;
    // The pointer is overwritten, so a point that holds a source must be detached before it is
    // attached again.
    m_source = NewInHeap<CDropItemSource>(kHeapGameResource, 0);
    if (m_source != nullptr && spot != nullptr)
        m_source->SetRemaining(spot->GetRow().S16(CCollectSpot::kRowBudget));
}

void CCollectPoint::Detach()
{
    DeleteInHeap(m_source);
    // The destructor deletes the source as well, so the pointer must not outlive it.
    m_source = nullptr;
}

bool CCollectPoint::IsGatherable() const { return m_source != nullptr && m_source->HasRemaining(); }

bool CCollectPoint::HasRemaining() const { return IsGatherable(); }

bool CCollectPoint::Refill()
{
    if (m_source == nullptr || m_spot == nullptr)
        return false;
    // Sets the full budget instead of adding to what is left. The spot's marker and active state
    // aren't touched.
    m_source->SetRemaining(m_spot->GetRow().S16(CCollectSpot::kRowBudget));
    return true;
}

int32_t CCollectPoint::TypeOfCode(int32_t actionCode) const
{
    const CParamRowView row = m_spot != nullptr ? m_spot->GetRow() : CParamRowView{};
    if (!row)
        return -1;
    // Tested before the columns, so this code means type 0 even if a column repeats it.
    if (actionCode == kTypeZeroCode)
        return 0;
    // If two types share a code, the lower type wins.
    for (int32_t type = 1; type < kGatherTypes; ++type)
        if (row.S16(CodeOffset(type)) == actionCode)
            return type;
    return -1;
}

int32_t CCollectPoint::GatherDrop(int32_t gatherer, int32_t actionCode, const Vector4*)
{
    return Gather(gatherer, actionCode, false);
}

int32_t CCollectPoint::GatherToHand(int32_t gatherer, int32_t actionCode, const Vector4*)
{
    return Gather(gatherer, actionCode, true);
}

// The gather is this behaviour's own test: the spot's active byte is not
// asked again, so callers reach only spots they found gatherable.
int32_t CCollectPoint::Gather(int32_t gatherer, int32_t actionCode, bool toHand)
{
    const int32_t type = TypeOfCode(actionCode);
    if (type < 0 || !IsGatherable() || m_spot == nullptr)
        return 0;
    const CParamRowView row = m_spot->GetRow();
    if (!row)
        return 0;
    const int32_t dropRow = row.S16(DropRowOffset(type));
    const int32_t result = toHand ? m_source->GiveToCharacter(gatherer, m_spot->position, type, dropRow)
                                  : m_source->Drop(gatherer, m_spot->position, type, dropRow);
    // Asked again because the draw above may have used up the budget.
    if (m_source->HasRemaining())
        return result;
    m_spot->HideMarker();
    const int32_t depleted = row.S16(CCollectSpot::kRowDepletedMotion);
    // A negative motion takes the spent spot away. From 0 up it names the motion the object plays,
    // and the spot isn't deactivated here.
    if (depleted < 0)
        m_spot->Deactivate();
    else
        m_spot->PlayObjectMotion(depleted, false);
    return result;
}

CCharacterCollectPoint::~CCharacterCollectPoint() = default;

void CCharacterCollectPoint::Attach(CCollectSpot* spot)
{
    CCollectPoint::Attach(spot);
    m_state = kLooking;
    m_character = -1;
    m_ownSpot = spot;
}

void CCharacterCollectPoint::Detach()
{
    m_state = kLooking;
    m_key = 0;
    m_character = -1;
    m_ownSpot = nullptr;
    CCollectPoint::Detach();
}

// Items left aren't enough: while the spot is still emerging it can't be gathered.
bool CCharacterCollectPoint::IsGatherable() const { return CCollectPoint::IsGatherable() && m_state == kShown; }

// Returns true if it has set a new state, which the caller must then leave alone. A lost character
// leads back to kLooking, a hide request to kHidden with the same character.
bool CCharacterCollectPoint::HideCheck()
{
    if (Resolve(m_character) == nullptr) {
        m_character = -1;
        if (m_ownSpot != nullptr)
            m_ownSpot->Deactivate();
        m_state = kLooking;
        return true;
    }
    CCollectSignalPart* signal = SignalOf(m_character);
    if (signal != nullptr && signal->GetState() == CCollectSignalPart::kHide) {
        if (m_ownSpot != nullptr)
            m_ownSpot->Deactivate();
        // A handled request is cleared, or the next update would act on it again.
        signal->Clear();
        m_state = kHidden;
        return true;
    }
    return false;
}

void CCharacterCollectPoint::Update(float)
{
    if (m_ownSpot == nullptr)
        return;
    switch (m_state) {
    case kLooking: {
        const CCharacterManager* manager = CCharacterManager::Get();
        const CActor* actor = manager != nullptr ? manager->FindEnemyByKey(m_key) : nullptr;
        if (actor != nullptr && actor->GetHandle() != kNoHandle) {
            // The handle is kept instead of the pointer, so Resolve can tell on later updates that
            // the character is gone.
            m_character = int32_t(actor->GetHandle());
            m_state = kHidden;
        }
        return;
    }
    case kHidden: {
        CActor* actor = Resolve(m_character);
        if (actor == nullptr) {
            m_character = -1;
            m_ownSpot->Deactivate();
            m_state = kLooking;
            return;
        }
        CCollectSignalPart* signal = SignalOf(m_character);
        if (signal == nullptr || signal->GetState() != CCollectSignalPart::kShow) {
            // Consumes a hide request that arrives while the spot is already hidden.
            HideCheck();
            return;
        }
        Matrix44 node;
        if (actor->GetRef() != nullptr && actor->GetRef()->GetNodeMatrix(signal->GetNode(), &node)) {
            // Placed before activation, so the spot isn't active at its old place. The position is
            // row 3 of the node matrix.
            m_ownSpot->PlaceAt({node(3, 0), node(3, 1), node(3, 2), 1.0f}, node);
            m_ownSpot->Activate();
            m_ownSpot->PlayObjectMotion(kEmergeMotion, false);
            m_state = kEmerging;
        }
        // Cleared even if the node wasn't found; the spot then stays hidden until the signal asks
        // to show it again.
        signal->Clear();
        return;
    }
    case kEmerging:
        // HideCheck goes first, because kShown would otherwise overwrite the state it sets.
        if (!HideCheck() && m_ownSpot->IsObjectMotionFinished()) {
            m_state = kShown;
            m_ownSpot->PlayObjectMotion(kIdleMotion, true);
        }
        return;
    default:
        // A shown spot just watches for a hide request or the loss of its character.
        HideCheck();
        return;
    }
}

void CParentCollectPoint::Attach(CCollectSpot* spot)
{
    m_spot = spot;
    const CParamRowView row = spot != nullptr ? spot->GetRow() : CParamRowView{};
    ICollectSpotObjects* objects = GetCollectSpotObjects();
    // A negative child row leaves the child view empty, and the loop below then makes no children.
    const int32_t childRow = row.S16(CCollectSpot::kRowChildRow);
    const CParamRowView child =
        childRow >= 0 ? LookUpParamRow(CCollectSpot::kParamTable, uint32_t(childRow)) : CParamRowView{};
    // The children the spot keeps; a row naming more is refused the rest.
    int32_t count = row.S16(CCollectSpot::kRowChildCount);
    if (count > kChildRoom)
        count = kChildRoom;
    for (int32_t i = 0; i < count && objects != nullptr && g_collectSpotManager != nullptr && child; ++i) {
        const int32_t object = objects->MakeObject(child.S32(CCollectSpot::kRowObjectId), m_placement);
        if (object != -1)
            m_children[i] = g_collectSpotManager->AddChildSpot(childRow, object);
    }
    // Here the budget counts shakes. At 0 the point starts out empty; a negative budget never runs
    // out, because Update lowers it only while it is above 0.
    m_remaining = row.S16(CCollectSpot::kRowBudget);
    if (m_remaining == 0 && spot != nullptr) {
        spot->PlayObjectMotion(3, true);
        m_state = kEmpty;
    }
}

int32_t CParentCollectPoint::Shake()
{
    // Accepted only at rest: a call during the motions of the last shake, or once the point is
    // empty, returns 0 and costs nothing.
    if (m_state != kIdle || m_spot == nullptr)
        return 0;
    m_spot->PlayObjectMotion(1, false);
    m_state = kShaking;
    return 1;
}

void CParentCollectPoint::Update(float)
{
    ICollectSpotObjects* objects = GetCollectSpotObjects();
    if (m_spot == nullptr || objects == nullptr || !objects->Exists(m_spot->GetObjectHandle()))
        return;
    int32_t pairs[CParentCollectPoint::kChildRoom][2];
    // Requests are served before the state is looked at, so children can appear in every state. A
    // pair holds the child's index and the node of the parent's object to use.
    const int32_t count = objects->TakeDropRequests(m_spot->GetObjectHandle(), pairs, kChildRoom);
    for (int32_t i = 0; i < count; ++i) {
        CCollectSpot* child =
            g_collectSpotManager != nullptr ? g_collectSpotManager->GetSpot(GetChild(pairs[i][0])) : nullptr;
        Matrix44 node;
        if (child == nullptr || !m_spot->GetObjectNodeMatrix(pairs[i][1], &node))
            continue;
        // The position passed is the parent's own, unlike the character point, which takes it from
        // the node matrix.
        child->PlaceAt(m_spot->position, node);
        child->Activate();
    }
    switch (m_state) {
    case kShaking:
        if (!m_spot->IsObjectMotionFinished())
            return;
        // A shake is charged when its motion ends. With a budget of 2 the first leaves 1 and goes
        // on to kSettling, and the second leaves 0 and ends in kEmpty, which Update doesn't leave.
        if (m_remaining > 0)
            --m_remaining;
        if (m_remaining != 0) {
            m_spot->PlayObjectMotion(2, false);
            m_state = kSettling;
        } else {
            m_spot->PlayObjectMotion(3, true);
            m_state = kEmpty;
        }
        return;
    case kSettling:
        if (m_spot->IsObjectMotionFinished()) {
            m_spot->PlayObjectMotion(0, true);
            m_state = kIdle;
        }
        return;
    default:
        return;
    }
}

// One stateless maker is built at the first call and shared by later ones. Its methods allocate a
// new behaviour from the game resource heap at each call.
const CCollectBehaviourMaker& GetCollectPointMaker()
{
    class CMaker final : public CCollectBehaviourMaker
    {
    public:
        CCollectBehaviour* MakePoint() const override { return NewInHeap<CCollectPoint>(kHeapGameResource); }
        CCollectBehaviour* MakeParentPoint(const CollectSpotPlacement& placement) const override
        {
            return NewInHeap<CParentCollectPoint>(kHeapGameResource, placement);
        }
        CCollectBehaviour* MakeCharacterPoint(int32_t key) const override
        {
            return NewInHeap<CCharacterCollectPoint>(kHeapGameResource, key);
        }
    };
    static const CMaker maker;
    return maker;
}
