#pragma once

#include "layout/LayoutShape.h"

#include <cstdint>

// Shapes without primitives of their own: an embedded dialog ("Dialog",
// "FormSprite"), a list of embedded dialogs ("DialogCollect") and a mask
// ("Mask") whose clip rectangle the owning dialog applies to one item.

// Embedded dialogs nest at most this deep; a template reaching further
// (one that embeds itself, directly or through others) makes no shape there.
constexpr int32_t kMaxDialogNesting = 8;

// The number of items an item is drawn inside of.
int32_t LayoutNestingDepth(const CLayoutItem* item);

class CLayoutDialogShape : public CLayoutShape
{
public:
    // Null without the template, a dialog or room.
    static CLayoutShape* Create(CHeap* heap, CLayout* set, const uint8_t* record, CLayoutItem* item,
                                CLayoutManager* owner);
    ~CLayoutDialogShape() override;

    // Tints by the shape's colour and turns about the pivot by the stored
    // angle (a stored angle 0 draws unturned).
    void Draw(CLayoutItem* item, CDrawContext2D* layer) override;
    void SetRect(const float (&rect)[4]) override;
    void GetRect(float (&rect)[4]) const override;
    void SetColor(const uint32_t* color) override { m_color = *color; }
    void SetCornerColor(const uint32_t* color, int32_t) override { m_color = *color; }
    void SetColorIndex(int32_t index) override { m_colorIndex = index; }
    void GetColor(uint32_t* color) const override;
    void GetCornerColor(uint32_t* color, int32_t) const override { GetColor(color); }
    void Update(float dt) override;
    CLayoutDialog* GetChild(int32_t) const override { return m_dialog; }
    void ReplaceChild(CLayoutDialog* dialog, int32_t n) override;
    int32_t GetChildCount() const override { return m_dialog != nullptr ? 1 : 0; }
    bool NeedsUpdate() const override { return true; }
    // The stored angle is the turn drawn: SetRotation stores 6.283904 − x.
    void SetRotation(float radians) override { m_angle = kTurn - radians; }
    float GetRotation() const override { return kTurn - m_angle; }
    void SetRotationDegrees(int32_t degrees) override;
    int32_t GetRotationDegrees() const override;
    float GetStoredAngle() const { return m_angle; }

private:
    static constexpr float kTurn = 6.283904f;
    static constexpr float kDegreeTurn = 6.283184f;

    CLayoutDialogShape(CLayoutManager* owner, CLayoutDialog* dialog) : CLayoutShape(owner), m_dialog(dialog) {}

    int32_t m_colorIndex = 0;
    uint32_t m_color = 0;
    CLayoutDialog* m_dialog;
    int16_t m_pivotX = 0;
    int16_t m_pivotY = 0;
    float m_angle = 0;
};

class CLayoutDialogCollectShape : public CLayoutShape
{
public:
    // Null when any template is missing or any dialog fails; nothing made
    // is kept then.
    static CLayoutShape* Create(CHeap* heap, CLayout* set, const uint8_t* record, CLayoutItem* item,
                                CLayoutManager* owner);
    ~CLayoutDialogCollectShape() override;

    void Draw(CLayoutItem*, CDrawContext2D*) override {}
    void Update(float dt) override;
    CLayoutDialog* GetChild(int32_t n) const override;
    void ReplaceChild(CLayoutDialog* dialog, int32_t n) override;
    int32_t GetChildCount() const override { return m_count; }
    bool NeedsUpdate() const override { return true; }

private:
    CLayoutDialogCollectShape(CLayoutManager* owner, CHeap* heap, CLayoutDialog** dialogs, int32_t count)
        : CLayoutShape(owner), m_heap(heap), m_dialogs(dialogs), m_count(count)
    {
    }

    CHeap* m_heap;
    CLayoutDialog** m_dialogs;
    int32_t m_count;
};

class CLayoutMaskShape : public CLayoutShape
{
public:
    static constexpr uint32_t kTargetCapacity = 256;
    static constexpr float kNoClip = 3.4028235e38f;

    CLayoutMaskShape(CLayoutManager* owner, CLayout* set, const uint8_t* record);

    // Computes the clip rectangle through the layer's matrix.
    void Draw(CLayoutItem* item, CDrawContext2D* layer) override;
    void SetRect(const float (&rect)[4]) override;
    void GetRect(float (&rect)[4]) const override;
    // Forgets the clip: a mask not drawn this frame clips nothing.
    void Update(float dt) override;
    bool IsMask() const override { return true; }
    bool NeedsUpdate() const override { return true; }

    void BeginClip(CDrawContext2D* layer) const;
    void EndClip(CDrawContext2D* layer) const;
    const char* GetTargetName() const { return m_target; }
    void GetClipRect(float (&rect)[4]) const;

private:
    char m_target[kTargetCapacity] = {};
    int16_t m_parameter;
    int16_t m_rect[4];
    uint8_t m_extra[10];
    float m_clip[4] = {0, 0, 0, 0};
};
