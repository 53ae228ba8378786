/*
 * Queues draw submissions in fixed-size buckets and draws them sorted at the end of the frame.
 * BeginFrame supplies the camera from which DepthKey derives sort keys, Submit appends to a
 * bucket's parallel item and key arrays, and Flush sorts, draws and empties them. Flush also drops
 * the camera, so depth submissions work only between the two calls, while plain ones need just the
 * storage. The arrays of all buckets share one heap block made by the constructor.
 */
#include "graphics/RenderManager.h"

#include "foundation/memory/HeapAlloc.h"
#include "graphics/Camera.h"
#include "graphics/DrawSystem.h"
#include "graphics/GeStateCache.h"
#include "platform/display/GeList.h"

#include <cmath>
#include <cstring>

uintptr_t g_meshLastBound[4] = {};

namespace {

RenderSubmitObserver s_submitObserver = nullptr;

CRenderManager* s_renderManager = nullptr;

// One bucket's fixed settings. A null begin or end means that Flush makes no state call at that
// point.
struct Bucket
{
    // Walks the sorted order backwards, from the highest key to the lowest. Equal keys then draw
    // last submitted first; in the other buckets they keep submission order.
    bool nearestFirst;
    void (*begin)(int32_t bucket);
    void (*end)(int32_t bucket);
    int32_t capacity;
};

void OpaqueBegin(int32_t) { BeginOpaqueState(); }
void OpaqueEnd(int32_t) { EndOpaqueState(); }
void LitDepthBegin(int32_t) { BeginLitDepthState(); }
void TranslucentBegin(int32_t) { BeginTranslucentState(); }
void TranslucentEnd(int32_t) { EndTranslucentState(); }
void OverlayBegin(int32_t) { BeginOverlayState(); }
void OverlayEnd(int32_t) { EndOverlayState(); }

constexpr Bucket kBuckets[CRenderManager::kBucketCount] = {
    {true, BeginClipFreeState, EndClipFreeState, 16},
    {false, BeginClipFreeState, EndClipFreeState, 16},
    {true, OpaqueBegin, OpaqueEnd, 1024},
    {false, LitDepthBegin, nullptr, 1024},
    {false, TranslucentBegin, TranslucentEnd, 256},
    {false, LitDepthBegin, nullptr, 1024},
    {false, TranslucentBegin, TranslucentEnd, 1024},
    {true, OverlayBegin, OverlayEnd, 16},
    {false, nullptr, nullptr, 16},
    {true, OverlayBegin, OverlayEnd, 16},
    {true, nullptr, nullptr, 1024},
};

// Bucket numbers in drawing order; a bucket number indexes kBuckets and the manager's arrays, not
// this list.
constexpr int32_t kProcessingOrder[CRenderManager::kBucketCount] = {2, 0, 1, 3, 4, 5, 6, 7, 8, 9, 10};
// Sizes both index lists of the sort, so no bucket's capacity may exceed it.
constexpr int32_t kMaxCapacity = 1024;

constexpr int32_t TotalSlots()
{
    int32_t total = 0;
    for (const Bucket& bucket : kBuckets)
        total += bucket.capacity;
    return total;
}
// The constructor allocates by kTotalSlots but carves by the table's capacities; a mismatch would
// run past the block or waste part of it.
static_assert(TotalSlots() == CRenderManager::kTotalSlots);

// The sort's second index list (a scratchpad buffer on the console).
uint16_t s_sortScratch[kMaxCapacity];

// Stable two-pass radix sort of the indices 0..count−1 by their 11-bit keys;
// the result lands in order, equal keys in submission order.
void SortByKey(const int32_t* keys, int32_t count, uint16_t* order)
{
    for (int32_t i = 0; i < count; ++i)
        order[i] = uint16_t(i);
    uint16_t* from = order;
    uint16_t* to = s_sortScratch;
    // Low byte first, then the high byte: key 0x123 is placed by 0x23, then by 0x01. Two passes
    // also bring the result back from the scratch list into order.
    for (int32_t shift = 0; shift < 16; shift += 8) {
        int32_t sums[256] = {};
        for (int32_t i = 0; i < count; ++i)
            ++sums[keys[from[i]] >> shift & 0xFF];
        for (int32_t d = 1; d < 256; ++d)
            sums[d] += sums[d - 1];
        // Going backwards while the end positions count down keeps equal digits in their earlier
        // order, which the second pass relies on.
        for (int32_t i = count - 1; i >= 0; --i)
            to[--sums[keys[from[i]] >> shift & 0xFF]] = from[i];
        uint16_t* swap = from;
        from = to;
        to = swap;
    }
}

}  // namespace

void CRenderItem::Submit()
{
    if (CRenderManager* manager = GetRenderManager())
        manager->Submit(7, this, 0, 0, 0);
}

CRenderManager::CRenderManager()
{
    const size_t bytes = size_t(kTotalSlots) * (sizeof(RenderSubmission) + sizeof(int32_t));
    m_storage = AllocFromHeap(bytes, kHeapSystem);
    if (m_storage == nullptr)
        return;
    std::memset(m_storage, 0, bytes);
    auto* cursor = static_cast<uint8_t*>(m_storage);
    // Each bucket takes its submissions, then its keys. The capacities are multiples of 16, so the
    // 4-byte keys leave the next bucket's pointers aligned.
    for (int32_t b = 0; b < kBucketCount; ++b) {
        m_items[b] = reinterpret_cast<RenderSubmission*>(cursor);
        cursor += sizeof(RenderSubmission) * size_t(kBuckets[b].capacity);
        m_keys[b] = reinterpret_cast<int32_t*>(cursor);
        cursor += sizeof(int32_t) * size_t(kBuckets[b].capacity);
    }
}

CRenderManager::~CRenderManager() { FreeToOwnerHeap(m_storage); }

void CRenderManager::BeginFrame(CCamera* camera)
{
    m_frameCamera = camera;
    if (camera != nullptr) {
        m_frustum.SetCamera(camera);
        m_frustum.Setup();
        g_drawSystem.SetCamera(camera);
    }
    m_frameOpen = 1;
}

void SetRenderSubmitObserver(RenderSubmitObserver observer) { s_submitObserver = observer; }

bool CRenderManager::Submit(int32_t bucket, CRenderItem* item, uintptr_t argument1, uintptr_t argument2, int32_t key)
{
    if (bucket < 0 || bucket >= kBucketCount || m_storage == nullptr || key < 0 || key > kMaxKey)
        return false;
    int32_t& count = m_counts[bucket];
    if (count >= kBuckets[bucket].capacity)
        return false;
    m_items[bucket][count] = RenderSubmission{item, {argument1, argument2}};
    m_keys[bucket][count] = key;
    // Called before the count goes up, so GetCount does not yet include this submission.
    if (s_submitObserver != nullptr)
        s_submitObserver(bucket, m_items[bucket][count]);
    ++count;
    return true;
}

int32_t CRenderManager::DepthKey(const Vector4& position, float bias) const
{
    if (m_frameCamera == nullptr)
        return -1;
    const Vector4 view = TransformPoint(m_frameCamera->view, Vector4{position.x, position.y, position.z, 1});
    const float nearZ = m_frameCamera->nearZ, farZ = m_frameCamera->farZ;
    // The camera looks along −z, so −view.z is the depth. With near 1, far 101 and bias 0, depth
    // 51 gives (51 − 101) / (1 − 101) × 2048 = 1024; a bias of 10 raises it to 1228.
    const float key = (-view.z - farZ - bias) / (nearZ - farZ) * 2048.0f;
    // NaN and large values are caught before the integer cast, which is undefined for them. The
    // near plane itself gives 2048 and is clamped here.
    if (std::isnan(key) || key > float(kMaxKey))
        return kMaxKey;
    if (key < 0)
        return 0;
    return int32_t(key);
}

bool CRenderManager::SubmitByDepth(int32_t bucket, CRenderItem* item, uintptr_t argument1, uintptr_t argument2,
                                   const Vector4& position, float bias)
{
    const int32_t key = DepthKey(position, bias);
    return key >= 0 && Submit(bucket, item, argument1, argument2, key);
}

void CRenderManager::Flush()
{
    for (int32_t bucket : kProcessingOrder) {
        const int32_t count = m_counts[bucket];
        if (count == 0)
            continue;
        const Bucket& row = kBuckets[bucket];
        uint16_t order[kMaxCapacity];
        SortByKey(m_keys[bucket], count, order);
        if (row.begin != nullptr)
            row.begin(bucket);
        // Cleared after begin and before the first Draw, so no binding from the previous bucket is
        // taken as current.
        std::memset(g_meshLastBound, 0, sizeof(g_meshLastBound));
        const RenderSubmission* items = m_items[bucket];
        if (row.nearestFirst) {
            for (int32_t i = count - 1; i >= 0; --i)
                items[order[i]].item->Draw(items[order[i]].arguments);
        } else {
            for (int32_t i = 0; i < count; ++i)
                items[order[i]].item->Draw(items[order[i]].arguments);
        }
        if (row.end != nullptr)
            row.end(bucket);
        // Leaves blending off for the next bucket, even one whose begin is null.
        if (g_geStateCache != nullptr) {
            g_geStateCache->Disable(plat::kGuBlend);
            g_geStateCache->SetBlendFunc(0, 2, 3, 0, 0);
        }
    }
    // An item submitted from within a Draw is drawn in this flush only if its bucket comes later
    // in the order; otherwise this reset discards it.
    std::memset(m_counts, 0, sizeof(m_counts));
    m_frameCamera = nullptr;
    m_frustum.SetCamera(nullptr);
    m_frameOpen = 0;
}

int32_t CRenderManager::GetCount(int32_t bucket) const
{
    return bucket >= 0 && bucket < kBucketCount ? m_counts[bucket] : 0;
}

CRenderManager* CreateRenderManager()
{
    // A manager whose storage allocation failed is still kept and returned; IsValid tells the
    // difference.
    if (s_renderManager == nullptr)
        s_renderManager = NewInHeap<CRenderManager>(kHeapSystem);
    return s_renderManager;
}

void DestroyRenderManager()
{
    DeleteInHeap(s_renderManager);
    s_renderManager = nullptr;
}

CRenderManager* GetRenderManager() { return s_renderManager; }
