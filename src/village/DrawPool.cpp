/*
 * A lottery's results are drawn in batches into a ring, and rare ids that fall too close together
 * are moved apart before they are handed out. Init chooses the lottery, works out each id's share
 * of the total weight, then fills and spreads the ring; Next pops one id and repeats the last two
 * steps when the ring runs low. The shares live in a small map kept sorted by id, and Spread
 * compares them with the threshold to tell which ids are rare. Spreading reorders the ring but
 * neither adds nor drops an id.
 */
#include "village/DrawPool.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/util/RandomGenerator.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/facilities/FacilityKinds.h"
#include "village/FacilityStates.h"
#include "village/Lottery.h"

namespace {

constexpr int32_t kSlotFacility = 4;
constexpr int32_t kGameRandom = 7;
// A node is moved at most this often in one spread: the walk meets moved
// nodes again, and this keeps it finite whatever the ring holds.
constexpr int32_t kMaxMovesPerNode = 100;

// The ring's ids as a doubly linked list over a fixed block of nodes.
struct SpreadList
{
    int16_t id[CDrawPool::kRingSize];
    int32_t next[CDrawPool::kRingSize];
    int32_t prev[CDrawPool::kRingSize];
    int32_t moves[CDrawPool::kRingSize];
    int32_t head = -1;
    int32_t tail = -1;

    // The neighbours are joined first, with head or tail standing in where there is none. Only
    // then are the node's own links cleared, since both joins read them.
    void Unlink(int32_t n)
    {
        (prev[n] >= 0 ? next[prev[n]] : head) = next[n];
        (next[n] >= 0 ? prev[next[n]] : tail) = prev[n];
        next[n] = prev[n] = -1;
    }
    void Append(int32_t n)
    {
        prev[n] = tail;
        next[n] = -1;
        (tail >= 0 ? next[tail] : head) = n;
        tail = n;
    }
    // The node must be unlinked and the target must be in the list. The tail never changes here,
    // as the node always lands in front of another one.
    void InsertBefore(int32_t n, int32_t before)
    {
        prev[n] = prev[before];
        next[n] = before;
        (prev[before] >= 0 ? next[prev[before]] : head) = n;
        prev[before] = n;
    }
};

}  // namespace

// The returned position then holds the entry that followed the erased one, or equals the new End
// when the last was erased.
int32_t CSortedProbabilityMap::Erase(int32_t position)
{
    if (position < 0 || position >= m_count)
        return End();
    for (int32_t i = position + 1; i < m_count; ++i)
        m_entries[i - 1] = m_entries[i];
    --m_count;
    return position;
}

void CSortedProbabilityMap::Insert(const Entry& entry)
{
    // This test precedes the key search, so a full map does not replace a held key either.
    if (IsFull())
        return;
    int32_t at = 0;
    while (at < m_count && m_entries[at].key < entry.key)
        ++at;
    if (at < m_count && m_entries[at].key == entry.key) {
        m_entries[at] = entry;
        return;
    }
    // Shifting from the end backwards copies each entry before its place is overwritten.
    for (int32_t i = m_count; i > at; --i)
        m_entries[i] = m_entries[i - 1];
    m_entries[at] = entry;
    ++m_count;
}

// The binary search relies on the key order that Insert keeps. A miss returns the current size, so
// callers compare with End and not with -1.
int32_t CSortedProbabilityMap::Find(int16_t key) const
{
    int32_t lo = 0;
    int32_t hi = m_count - 1;
    while (lo <= hi) {
        const int32_t mid = (lo + hi) / 2;
        if (m_entries[mid].key == key)
            return mid;
        if (m_entries[mid].key < key)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return End();
}

CDrawPool::~CDrawPool() { Reset(); }

void CDrawPool::Init(int32_t facilitySlot, int32_t facilityType, int32_t step, int32_t tableKind, bool wide,
                     uint8_t thresholdPercent)
{
    // A pool used before keeps no lottery behind.
    DeleteInHeap(m_lottery);
    m_lottery = nullptr;
    int32_t rowId = -1;
    if (facilitySlot >= 0 && GetGameData() != nullptr) {
        CVillageData* village = GameDataVillage();
        CFacilityKind* facility = village != nullptr ? village->GetFacility(kSlotFacility) : nullptr;
        if (facility != nullptr)
            rowId = facility->GetSlotValue(facilitySlot);
    }
    // Reached with -1 when there is no slot, no village or no facility, or when the slot itself
    // holds -1.
    if (rowId == -1)
        rowId = FacilityLotteryRowId(facilityType, step);
    m_lottery = NewInHeap<CLotteryTable>(kHeapGameResource, tableKind, rowId);
    m_wide = wide ? 1 : 0;
    m_threshold = thresholdPercent;

    const int32_t entries = wide ? CLotteryTable::kWideEntries : CLotteryTable::kNarrowEntries;
    uint32_t sum = 0;
    for (int32_t i = 0; i < entries && m_lottery != nullptr; ++i)
        sum += m_lottery->GetWeight(i);
    // No weight at all: no shares (and no division by 0).
    if (sum != 0) {
        // A sum above 0 can only come from an existing lottery, so the loop below needs no null
        // test.
        const float inverse = 1.0f / static_cast<float>(sum);
        for (int32_t i = 0; i < entries; ++i) {
            const float share = inverse * static_cast<float>(m_lottery->GetWeight(i));
            if (share <= 0.0f)
                continue;
            const int16_t id = m_lottery->GetId(i);
            // An id listed more than once gets the sum of its shares: weights 10 and 30 out of 100
            // make 0.4.
            const int32_t at = m_probabilities.Find(id);
            if (at != m_probabilities.End())
                m_probabilities.At(at).value += share;
            else
                m_probabilities.Insert({id, share});
        }
    }
    Fill();
    Spread();
}

void CDrawPool::Reset()
{
    DeleteInHeap(m_lottery);
    m_lottery = nullptr;
    m_head = m_tail = m_count = 0;
}

int16_t CDrawPool::Next()
{
    // Read before any refill, because Spread lays the whole ring out again from index 0.
    const int16_t id = m_ring[m_head];
    if (m_count > 0) {
        m_head = (m_head + 1) % kRingSize;
        --m_count;
    }
    // Counted after the pop: taking an id from 25 leaves 24, so 76 are drawn. The 24 left over are
    // spread again together with the new ones.
    if (m_count < kRefillBelow) {
        Fill();
        Spread();
    }
    return id;
}

int32_t CDrawPool::GetRowId() const { return m_lottery != nullptr ? m_lottery->GetRowId() : -1; }

int32_t CDrawPool::GetTableKind() const { return m_lottery != nullptr ? m_lottery->GetKind() : -1; }

int16_t CDrawPool::PeekAt(int32_t i) const
{
    // Wraps round the ring: with the head at 98, entry 3 is at index 1.
    return i >= 0 && i < m_count ? m_ring[(m_head + i) % kRingSize] : int16_t{-1};
}

void CDrawPool::Push(int16_t id)
{
    if (m_count >= kRingSize)
        return;
    m_ring[m_tail] = id;
    m_tail = (m_tail + 1) % kRingSize;
    ++m_count;
}

void CDrawPool::Fill()
{
    // Without a lottery the ring is filled with -1, so the loop still ends.
    while (m_count < kRingSize)
        Push(m_lottery != nullptr ? static_cast<int16_t>(DrawWeightedLottery(*m_lottery, m_wide != 0)) : int16_t{-1});
}

void CDrawPool::Spread()
{
    SpreadList list;
    for (int32_t n = 0; n < m_count; ++n) {
        list.id[n] = PeekAt(n);
        list.moves[n] = 0;
        list.next[n] = list.prev[n] = -1;
        list.Append(n);
    }
    const float threshold = static_cast<float>(m_threshold) * 0.01f;
    CRandomGenerator& random = GetRandomGenerator(kGameRandom);
    for (int32_t e = 0; e < m_probabilities.Size(); ++e) {
        const CSortedProbabilityMap::Entry entry = m_probabilities.At(e);
        if (!(entry.value > 0.0f && entry.value < threshold))
            continue;
        // The period is the average distance between two drawings of this id, and the gap is drawn
        // from a quarter of it upwards. A share of 0.125 gives a period of 8 and a lower bound of
        // 2.
        const uint32_t period = static_cast<uint32_t>(1.0f / entry.value);
        uint32_t gap = RandomRangeInt(random, period / 4, period);
        if (gap == 0)
            gap = 1;
        int64_t last = -1;
        int64_t i = 0;
        for (int32_t node = list.head; node >= 0; ++i) {
            // Taken before the node moves, because Unlink clears its links.
            const int32_t successor = list.next[node];
            if (list.id[node] != entry.key) {
                node = successor;
                continue;
            }
            // The first occurrence stays where it is, as does one far enough from the last kept
            // one. A node that has used up its moves is accepted wherever it stands, which ends
            // the walk.
            if (last < 0 || i - last >= int64_t(gap) || list.moves[node] >= kMaxMovesPerNode) {
                last = i;
                node = successor;
                continue;
            }
            // With a gap of 5, the last kept node at step 10 and this one at step 12, ahead is 3.
            // The node passes its successor and up to three more, and lands at the latest just
            // before the tail.
            int64_t ahead = int64_t(gap) - (i - last);
            ++list.moves[node];
            const int32_t second = successor >= 0 ? list.next[successor] : -1;
            // With at most one node behind it, the node simply goes to the end, where the walk may
            // meet it again.
            if (second < 0) {
                list.Unlink(node);
                list.Append(node);
            } else {
                int32_t target = second;
                while (list.next[target] >= 0 && ahead > 0) {
                    target = list.next[target];
                    --ahead;
                }
                list.Unlink(node);
                list.InsertBefore(node, target);
            }
            node = successor;
        }
    }
    // Push refuses ids while the count is 100, so the ring must be emptied before the new order is
    // written back.
    m_head = m_tail = m_count = 0;
    for (int32_t node = list.head; node >= 0; node = list.next[node])
        Push(list.id[node]);
}
