#pragma once

#include <cstdint>

class CLayoutAnimation;
class CLayoutManager;
class CTextureResource;

// One 4×4 float matrix, the unit of the layout manager's matrix pool.
struct LayoutMatrix
{
    float m[16];
};
static_assert(sizeof(LayoutMatrix) == 64);

using LayoutTextureRelease = void (*)(CTextureResource* texture);

// The root of everything in a layout (dialogs and their controls): a cached
// transform and colour with their dirty marks, and up to eight item
// animations with their own time and speed.
class CLayoutItem
{
public:
    static constexpr int32_t kAnimationSlots = 8;

    CLayoutItem();
    virtual ~CLayoutItem() = default;
    CLayoutItem(const CLayoutItem&) = delete;
    CLayoutItem& operator=(const CLayoutItem&) = delete;

    // Hooks the primitive shapes pass their values through just before
    // drawing; empty here.
    virtual void ColorHook(uint32_t& /*color*/) {}
    virtual void CornerColorHook(uint32_t (&/*colors*/)[4]) {}
    virtual void RectHook(float (&/*rect*/)[4]) {}
    virtual void TextureRectHook(int16_t (&/*rect*/)[4]) {}
    virtual void TextureQuadHook(int16_t (&/*corners*/)[8]) {}
    virtual void TextureHook(CTextureResource*& /*texture*/) {}
    virtual void SetTextureHook(CTextureResource*& /*texture*/, LayoutTextureRelease& /*release*/) {}
    // Marks the animation dirty; the result is what the animation calls
    // hand back.
    virtual bool OnAnimatingChanged(bool animating);
    // From the item's own space to screen space.
    virtual void TransformToScreen(float (&rect)[4]) = 0;
    virtual void BringToFront() = 0;
    virtual void SendToBack() = 0;
    // Forgets the animation table without freeing it (Release first), marks
    // transform and colour dirty and resets a held transform to identity.
    virtual void Reset();
    // Gives back the transform and the animation table.
    virtual void Release();
    // Takes a transform from the manager's matrix pool; drawing needs one.
    virtual void AcquireTransform();
    virtual CLayoutManager* GetManager() = 0;
    // The item this one is drawn inside: a control's dialog, an embedded
    // dialog's control; null at the top.
    virtual CLayoutItem* GetParentItem() const { return nullptr; }
    // Advances the item animations by dt seconds.
    virtual void Update(float dt) { AdvanceItemAnimations(dt); }

    // Item animations. Slots outside 0..7 are refused (false / nothing /
    // null). PlayItemAnimation answers what UpdateItemAnimationFlags does; it
    // is false when no table can be had.
    bool PlayItemAnimation(const CLayoutAnimation* animation, int32_t slot, float time, float speed);
    void ClearItemAnimation(int32_t slot);
    void StopItemAnimation(int32_t slot);
    void ResumeItemAnimation(int32_t slot);
    void SetItemAnimationFrame(float frame, int32_t slot);
    const CLayoutAnimation* GetItemAnimation(int32_t slot) const;
    float GetItemAnimationTime(int32_t slot) const;
    bool IsItemAnimationStopped(int32_t slot) const;
    bool IsAnimating() const;
    bool HasAnimationTable() const { return m_animations != nullptr; }
    bool IsDirty() const;
    void AdvanceItemAnimations(float dt);

    struct Evaluation
    {
        float offset[2] = {0, 0};
        float scale[2] = {1, 1};
        uint32_t color = 0xFFFFFFFFu;
        float angle = 0;
        int32_t pivot = 0;
    };
    // Runs every playing slot over rect (moved and scaled by each in turn).
    Evaluation EvaluateItemAnimations(float (&rect)[4]) const;
    // in scaled about its top-left corner by the combined scale, then moved
    // by the combined offset.
    void ApplyItemAnimationsToRect(float (&out)[4], const float (&in)[4]) const;
    uint32_t EvaluateItemAnimationColor(uint32_t color, int32_t corner) const;
    void EvaluateItemAnimationScale(float* x, float* y) const;

    static void MakeScaleTranslate(const float (&txyS)[4], LayoutMatrix& out);
    // The corners (x0, y0), (x1, y0), (x1, y1), (x0, y1) of rect into
    // corners[(start + i) % 4].
    static void RectCorners(int16_t (&corners)[4][2], const int16_t (&rect)[4], int32_t start);

    LayoutMatrix* GetTransform() const { return m_transform; }
    bool IsTransformDirty() const { return m_transformDirty != 0; }
    bool IsColorDirty() const { return m_colorDirty != 0; }
    void MarkTransformDirty() { m_transformDirty = 1; }
    void MarkColorDirty() { m_colorDirty = 1; }
    void ClearDirty() { m_transformDirty = m_colorDirty = m_animationDirty = 0; }
    uint32_t GetCachedColor() const { return m_color; }
    bool GetCachedRotated() const { return m_rotated != 0; }
    // Keeps the colour and rotated flag computed with the transform and
    // clears the dirty marks.
    void StoreCache(uint32_t color, bool rotated)
    {
        m_color = color;
        m_rotated = rotated ? 1 : 0;
        ClearDirty();
    }

private:
    struct AnimationSlot
    {
        const CLayoutAnimation* animation;
        float speed;
        float time;
    };
    struct AnimationTable
    {
        uint8_t stoppedMask;
        uint8_t flags;  // bit 0: some slot plays and is not stopped
        uint8_t slotCount;
        AnimationSlot slots[kAnimationSlots];
    };

    // Recomputes the animating flag (notifying a change) and frees the table
    // once no slot holds an animation.
    bool UpdateItemAnimationFlags();
    void FreeAnimationTable();

    LayoutMatrix* m_transform = nullptr;
    AnimationTable* m_animations = nullptr;
    uint8_t m_transformDirty = 1;
    uint8_t m_colorDirty = 1;
    uint8_t m_rotated = 0;
    uint8_t m_animationDirty = 0;
    uint32_t m_color = 0;
};
