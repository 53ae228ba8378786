#pragma once

#include "graphics/MathTypes.h"
#include "graphics/ViewFrustum.h"

#include <cstdint>

class CCamera;

// Anything that can be submitted to the render buckets: models, effects,
// fades, the screen tint, menu layers.
class CRenderItem
{
public:
    // Draws the item; arguments points to the two words stored with its
    // submission (an instance and a matrix for models).
    virtual void Draw(const uintptr_t* arguments) = 0;
    virtual ~CRenderItem() = default;
    // Submits the item; the base submits it to bucket 7 with key 0 and no
    // arguments.
    virtual void Submit();
};

// One submission of a bucket; its key lives in a parallel array.
struct RenderSubmission
{
    CRenderItem* item;
    uintptr_t arguments[2];
};

// Test seam: sees every submission a bucket accepts, as it is made (checks
// of what a frame draws); null for none.
using RenderSubmitObserver = void (*)(int32_t bucket, const RenderSubmission& submission);
void SetRenderSubmitObserver(RenderSubmitObserver observer);

// The mesh renderer's four last-bound words (texture and material), cleared
// before every bucket so that its first item binds in full.
extern uintptr_t g_meshLastBound[4];

// Collects the frame's render items in eleven buckets and, at frame end,
// sorts each bucket by its 11-bit key, sets the bucket's engine state, draws
// the items and restores a known state. One instance in the system heap.
class CRenderManager
{
public:
    static constexpr int32_t kBucketCount = 11;
    static constexpr int32_t kMaxKey = 2047;
    static constexpr int32_t kTotalSlots = 5456;

    CRenderManager();
    ~CRenderManager();
    CRenderManager(const CRenderManager&) = delete;
    CRenderManager& operator=(const CRenderManager&) = delete;

    // False when the bucket storage could not be had (every submission is
    // then dropped).
    bool IsValid() const { return m_storage != nullptr; }

    // Opens the frame; with a camera the frustum is set up from it and the
    // camera handed to the draw system.
    void BeginFrame(CCamera* camera);
    // Appends the item with its two argument words and key. False (dropped)
    // for a bucket outside 0..10, a key outside 0..2047 or a full bucket.
    bool Submit(int32_t bucket, CRenderItem* item, uintptr_t argument1, uintptr_t argument2, int32_t key);
    // The key from the position's view depth between the frame camera's near
    // (2047) and far (0) planes, pushed nearer by bias; clamped, never
    // dropped for its key. Nothing without a frame camera.
    bool SubmitByDepth(int32_t bucket, CRenderItem* item, uintptr_t argument1, uintptr_t argument2,
                       const Vector4& position, float bias);
    // Draws every bucket in the order 2, 0, 1, 3 .. 10 and empties them;
    // closes the frame and forgets the camera.
    void Flush();

    bool IsFrameOpen() const { return m_frameOpen != 0; }
    CCamera* GetFrameCamera() const { return m_frameCamera; }
    CViewFrustum& GetFrustum() { return m_frustum; }
    // Items in the bucket this frame (0 outside 0..10).
    int32_t GetCount(int32_t bucket) const;
    // The key a depth submission of the position would get with the frame
    // camera; −1 without one.
    int32_t DepthKey(const Vector4& position, float bias) const;

private:
    CCamera* m_frameCamera = nullptr;
    CViewFrustum m_frustum;
    uint8_t m_frameOpen = 0;
    void* m_storage = nullptr;
    RenderSubmission* m_items[kBucketCount] = {};
    int32_t* m_keys[kBucketCount] = {};
    int32_t m_counts[kBucketCount] = {};
};

// The manager made at graphics start-up (system heap); returns the existing
// one when there is one, null when the allocation fails. The graphics
// shutdown keeps it; DestroyRenderManager deletes it (before its heap goes).
CRenderManager* CreateRenderManager();
void DestroyRenderManager();
CRenderManager* GetRenderManager();
