/*
 * Keeps spawned effect instances in a slot table reached through handles, and in a doubly linked
 * live list threaded through an inline node array. Spawn takes a slot and a node, links the node
 * at the tail and attaches elements from record 0; Walk and DrawWalk then go from head to tail,
 * resolving each node's handle through Find. Slots and nodes are separate resources, so a removal
 * has to unlink the node, free the slot and delete the instance. The generation stored in a slot
 * is what tells a stale handle from a live one.
 */
#include "sfx/SfxPlayer.h"

#include "foundation/memory/HeapAlloc.h"
#include "graphics/GraphicsSystem.h"
#include "sfx/SfxElementFactory.h"
#include "sfx/SfxInstance.h"
#include "sfx/SfxManager.h"
#include "sfx/SfxParamBinder.h"

#include <new>

namespace {

int32_t s_generation = 0;

}  // namespace

int32_t NextSfxGeneration()
{
    // Zero is skipped on the wrap because FreeSlot uses it to mark a slot nobody holds; stopping
    // at 0x7FFF keeps bit 31 of a handle clear.
    s_generation = s_generation >= 0x7FFF ? 1 : s_generation + 1;
    return s_generation;
}

CSfxPlayer::CSfxPlayer() { ClearTables(); }

CSfxPlayer::~CSfxPlayer() { KillAll(); }

// Forgets the slots without deleting what they point to, so callers run KillAll first. The shared
// generation counter is not reset, so handles from before do not match the first slots handed out
// afterwards.
void CSfxPlayer::ClearTables()
{
    for (int32_t i = 0; i < m_slotCount; ++i) {
        m_slots[i] = nullptr;
        m_generations[i] = 0;
    }
    m_slotCount = 0;
    m_freeCount = 0;
    m_freeNodeCount = kCapacity;
    // Filled in descending order because TakeNode pops from the end: entry 1,023 holds node 0, so
    // node 0 is taken first, then node 1.
    for (int32_t i = 0; i < kCapacity; ++i)
        m_freeNodes[i] = kCapacity - 1 - i;
    m_head = m_tail = kNone;
    m_liveCount = 0;
}

void CSfxPlayer::OpenTable()
{
    if (m_tableOpen)
        return;
    // Spawn does not test m_tableOpen, so instances may exist while the table is closed; they must
    // go before ClearTables drops their pointers.
    KillAll();
    ClearTables();
    m_tableOpen = true;
}

void CSfxPlayer::CloseTable()
{
    if (!m_tableOpen)
        return;
    CloseAll();
    ClearTables();
    m_tableOpen = false;
}

CSfxInstance* CSfxPlayer::Find(SfxHandle handle) const
{
    if (handle == kSfxHandleEmpty)
        return nullptr;
    uint32_t index = SfxHandleIndex(handle);
    // A freed slot has generation 0 and its next user gets a new number, so an old handle fails
    // here. The index is checked first to keep the array read in range.
    if (index >= static_cast<uint32_t>(m_slotCount) || m_generations[index] != SfxHandleGeneration(handle))
        return nullptr;
    return m_slots[index];
}

bool CSfxPlayer::IsAlive(SfxHandle handle) const { return Find(handle) != nullptr; }

SfxHandle CSfxPlayer::AddSlot()
{
    uint32_t index;
    // Freed slots are used before the table grows, so m_slotCount is the highest number of slots
    // in use at once since the last clear.
    if (m_freeCount > 0) {
        index = static_cast<uint32_t>(m_freeIndices[--m_freeCount]);
    } else {
        if (m_slotCount >= kCapacity)
            return kSfxHandleEmpty;
        index = static_cast<uint32_t>(m_slotCount++);
        m_slots[index] = nullptr;
    }
    int32_t generation = NextSfxGeneration();
    m_generations[index] = generation;
    // Generation 5 in slot 3 gives 0x00050003. The slot still holds null here, so the handle
    // resolves to nothing until Spawn stores the instance.
    return (static_cast<uint32_t>(generation) << 16) | index;
}

void CSfxPlayer::FreeSlot(uint32_t index)
{
    m_generations[index] = 0;
    m_slots[index] = nullptr;
    // Callers pass the index of a handle that has just resolved, which keeps an index from
    // entering the free list twice.
    m_freeIndices[m_freeCount++] = static_cast<int32_t>(index);
}

int32_t CSfxPlayer::TakeNode()
{
    if (m_freeNodeCount == 0)
        return kNone;
    return m_freeNodes[--m_freeNodeCount];
}

// A neighbour of kNone means the node is at that end of the list, so the head or tail moves
// instead. The slot and the instance are left to the caller.
void CSfxPlayer::Unlink(int32_t node)
{
    Node& n = m_nodes[node];
    if (n.prev != kNone)
        m_nodes[n.prev].next = n.next;
    else
        m_head = n.next;
    if (n.next != kNone)
        m_nodes[n.next].prev = n.prev;
    else
        m_tail = n.prev;
    n.handle = kSfxHandleEmpty;
    m_freeNodes[m_freeNodeCount++] = node;
    --m_liveCount;
}

void CSfxPlayer::DeleteInstance(CSfxInstance* instance) { DeleteInHeap(instance); }

SfxHandle CSfxPlayer::Spawn(int32_t effectId, const SfxSpawnRecord& record)
{
    // Testing for a free node up front is what lets TakeNode's result go unchecked further down.
    if (m_freeNodeCount == 0 || m_binder == nullptr || !m_binder->FindEffect(effectId))
        return kSfxHandleEmpty;
    CSfxInstance* instance = NewInHeap<CSfxInstance>(GetSfxHeap(), this, effectId);
    if (instance == nullptr)
        return kSfxHandleEmpty;
    SfxHandle handle = AddSlot();
    if (handle == kSfxHandleEmpty) {
        DeleteInstance(instance);
        return kSfxHandleEmpty;
    }
    // The flag goes in before the node is filled, because Remove compares the stored handle as a
    // whole.
    if (m_playerIndex == 1)
        handle |= kSfxHandlePlayerB;

    int32_t node = TakeNode();
    m_nodes[node] = Node{handle, m_tail, kNone};
    if (m_tail != kNone)
        m_nodes[m_tail].next = node;
    else
        m_head = node;
    m_tail = node;
    ++m_liveCount;
    // Stored before Attach runs, so the handle already resolves while the elements are being made.
    m_slots[SfxHandleIndex(handle)] = instance;

    instance->SetScale(record.scale);
    if (record.spawnValue >= 0)
        instance->SetSpawnValue(record.spawnValue, record.spawnColour);
    SfxSpawnContext context;
    context.rotation = record.rotation != nullptr ? *record.rotation : kSfxIdentityRotation;
    context.position = record.position != nullptr ? *record.position : Vector4{0, 0, 0, 1};
    context.effectId = effectId;
    context.recordIndex = 0;
    // The effect's direction is the +Z axis turned by the spawn rotation; with no rotation given
    // it stays +Z.
    context.direction = SfxRotate(context.rotation, Vector4{0, 0, 1, 0});
    CSfxElement::Attach(instance, context, &instance->GetEffectContext(), nullptr);
    return handle;
}

bool CSfxPlayer::StopByHandle(SfxHandle handle)
{
    CSfxInstance* instance = Find(handle);
    if (instance == nullptr)
        return false;
    // Holders are tested before the state, so a held instance gets the soft request; only an
    // unheld one must be running to be asked.
    if (instance->GetHolderCount() > 0)
        instance->RequestSoftStop();
    else if (instance->GetState() == CSfxInstance::kStateRunning)
        instance->RequestStop();
    return true;
}

void CSfxPlayer::Bind(CSfxHandle* object, SfxHandle handle)
{
    // Constructs the handle in place, so object must be storage in which no live handle needs
    // destroying.
    if (object != nullptr)
        ::new (object) CSfxHandle(handle, this);
}

void CSfxPlayer::Walk(float frames, bool overlayOnly)
{
    m_clock += frames;
    int32_t node = m_head;
    while (node != kNone) {
        // Read before stepping, since Unlink may give this node back for reuse. An instance
        // spawned while the tail is stepped waits for the next walk.
        int32_t next = m_nodes[node].next;
        SfxHandle handle = m_nodes[node].handle;
        CSfxInstance* instance = Find(handle);
        if (instance != nullptr && (!overlayOnly || instance->GetOverlayRun() != 0)) {
            if (instance->GetState() == CSfxInstance::kStateRunning) {
                instance->Step(frames);
                // An instance that ends during this step is not deleted in the same walk; the
                // ended branch sees it on the next one.
                instance->StepTree(frames);
            } else if (instance->GetState() == CSfxInstance::kStateEnded) {
                instance->StepTree(frames);
                // While references remain, an ended instance stays listed and its tree keeps being
                // stepped.
                if (instance->GetReferenceCount() == 0) {
                    Unlink(node);
                    instance->Detach();
                    FreeSlot(SfxHandleIndex(handle));
                    DeleteInstance(instance);
                }
            }
        }
        node = next;
    }
}

void CSfxPlayer::Update(float frames) { Walk(frames, false); }

void CSfxPlayer::UpdateOverlay(float frames) { Walk(frames, true); }

void CSfxPlayer::DrawWalk(bool overlayOnly)
{
    // The layer mask is read once, so one walk tests all instances against the same layers.
    uint32_t layers = static_cast<uint32_t>(g_graphicsSystem.GetDrawLayerMask());
    for (int32_t node = m_head; node != kNone; node = m_nodes[node].next) {
        CSfxInstance* instance = Find(m_nodes[node].handle);
        if (instance == nullptr || (overlayOnly && instance->GetOverlayRun() == 0))
            continue;
        if ((instance->GetDrawMask() & layers) != 0)
            instance->DrawTree();
    }
}

void CSfxPlayer::Draw() { DrawWalk(false); }

void CSfxPlayer::DrawOverlay() { DrawWalk(true); }

void CSfxPlayer::Remove(SfxHandle handle)
{
    CSfxInstance* instance = Find(handle);
    if (instance == nullptr)
        return;
    instance->DestroyTree();
    // An instance does not know its node, so the list is searched for the handle.
    for (int32_t node = m_head; node != kNone;) {
        int32_t next = m_nodes[node].next;
        if (m_nodes[node].handle == handle)
            Unlink(node);
        node = next;
    }
    DeleteInstance(instance);
    FreeSlot(SfxHandleIndex(handle));
}

void CSfxPlayer::KillAll()
{
    // The head node goes whatever its handle resolves to, so a node whose
    // instance is gone cannot stall the loop. Each live instance has one
    // node, so its removal needs no scan of the rest; a stray second node
    // resolves to nothing once the slot is freed and goes in its turn.
    while (m_head != kNone) {
        SfxHandle handle = m_nodes[m_head].handle;
        Unlink(m_head);
        if (CSfxInstance* instance = Find(handle)) {
            instance->DestroyTree();
            DeleteInstance(instance);
            FreeSlot(SfxHandleIndex(handle));
        }
    }
}

SfxRecord CSfxPlayer::GetRecord(int32_t effectId, int32_t recordIndex) const
{
    return m_binder != nullptr ? m_binder->GetRecord(effectId, recordIndex) : SfxRecord();
}

CSfxElement* CSfxPlayer::CreateElement(int32_t effectId, int32_t recordIndex) const
{
    return SfxCreateElement(GetRecord(effectId, recordIndex));
}

SfxHandle CSfxPlayer::GetFirstHandle() const { return m_head != kNone ? m_nodes[m_head].handle : kSfxHandleEmpty; }
