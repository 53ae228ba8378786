/*
 * Turns template records into shapes that hold whole dialogs, one or a list, and into mask shapes
 * that yield a clip rectangle. Building a dialog can create further dialog shapes below it, so
 * creation first checks the depth of the parent chain and then charges the outermost dialog's
 * allowance. A finished dialog shape owns its dialogs: it passes updates on to them and deletes
 * them when they are replaced or when it is destroyed. A mask draws nothing; its update clears the
 * clip, its draw computes it through the layer's matrix, and the clip calls then use that result.
 */
#include "layout/LayoutDialogShapes.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/util/LittleEndian.h"
#include "graphics/DrawContext2D.h"
#include "layout/Layout.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutManager.h"
#include "layout/LayoutPrimitiveShapes.h"
#include "layout/LayoutTransform.h"

#include <cmath>
#include <cstring>

int32_t LayoutNestingDepth(const CLayoutItem* item)
{
    // The item itself counts, so a null item gives 0 and one without a parent gives 1. The walk
    // ends at 17 (2 * 8 + 1), which is enough for TooDeep's test against 16 and also ends a parent
    // chain that loops.
    int32_t depth = 0;
    for (const CLayoutItem* i = item; i != nullptr && depth <= 2 * kMaxDialogNesting; i = i->GetParentItem())
        ++depth;
    return depth;
}

namespace {

// Two items (a control and its dialog) per level of embedding.
bool TooDeep(const CLayoutItem* item) { return LayoutNestingDepth(item) >= 2 * kMaxDialogNesting; }

// Counts n dialogs about to be embedded below item against the outermost
// dialog's allowance; an item outside any dialog counts against nothing.
bool CountEmbedded(CLayoutItem* item, int32_t n)
{
    // Climbs to the item without a parent; the step bound ends the climb even if the chain loops.
    // A null item leaves top null, the cast then gives null, and nothing is counted.
    CLayoutItem* top = item;
    for (int32_t steps = 0; top != nullptr && top->GetParentItem() != nullptr && steps <= 2 * kMaxDialogNesting;
         ++steps)
        top = top->GetParentItem();
    auto* root = dynamic_cast<CLayoutDialog*>(top);
    return root == nullptr || root->CountEmbeddedDialogs(n);
}

}  // namespace

CLayoutShape* CLayoutDialogShape::Create(CHeap* heap, CLayout* set, const uint8_t* record, CLayoutItem* item,
                                         CLayoutManager* owner)
{
    // The depth test comes before CountEmbedded, so a shape refused for its depth uses up none of
    // the allowance. A failure further down does not give the counted dialog back.
    if (set == nullptr || record == nullptr || TooDeep(item) || !CountEmbedded(item, 1))
        return nullptr;
    const uint32_t index = LoadLe16(record + 8);
    const uint8_t* templateRecord = set->GetFile().DialogRecord(index);
    if (templateRecord == nullptr || (owner != nullptr && owner->GetCreationValue() != 0))
        return nullptr;
    CLayoutDialog* dialog =
        set->NewDialogObject(set->GetFile().Name(templateRecord, drb::kDlgName), static_cast<int32_t>(index));
    if (dialog == nullptr)
        return nullptr;
    dialog->SetTemplateIndex(static_cast<int32_t>(index));
    // Both links must be set before the build, because the nested Create calls climb through the
    // parents to measure depth and find the outermost dialog. The cast gives null when the item is
    // no control; the host link still records it.
    dialog->SetEmbeddingItem(dynamic_cast<CLayoutControl*>(item));
    dialog->SetHostItem(item);
    if (!dialog->BuildUnnamed(templateRecord, set, owner)) {
        // Until the shape exists nothing else owns the dialog, so both failure paths from here on
        // must destroy it through the set that made it.
        set->DestroyDialog(dialog);
        return nullptr;
    }
    auto* shape = static_cast<CLayoutDialogShape*>(AllocFromHeap(sizeof(CLayoutDialogShape), heap));
    if (shape == nullptr) {
        set->DestroyDialog(dialog);
        return nullptr;
    }
    ::new (shape) CLayoutDialogShape(owner, dialog);
    shape->m_colorIndex = static_cast<int32_t>(LoadLe32(record + 12));
    shape->m_color = ReadShapeColor(record + 16);
    float rect[4];
    for (int32_t i = 0; i < 4; ++i)
        rect[i] = static_cast<int16_t>(LoadLe16(record + 2 * i));
    dialog->SetRect(rect);
    dialog->SetFitDrawing(record[10]);
    // The pivot and angle are read only when byte 11 is above 0 and byte 20 is 1; otherwise the
    // angle stays 0 and Draw takes the path without a matrix.
    if (record[11] > 0 && record[20] == 1) {
        shape->m_pivotX = static_cast<int16_t>(LoadLe16(record + 24));
        shape->m_pivotY = static_cast<int16_t>(LoadLe16(record + 26));
        const uint32_t bits = LoadLe32(record + 28);
        std::memcpy(&shape->m_angle, &bits, sizeof(float));
    }
    // Called last, so the dialog already has its rectangle and fit flag when it opens.
    dialog->OnOpen();
    return shape;
}

CLayoutDialogShape::~CLayoutDialogShape() { DeleteInHeap(m_dialog); }

void CLayoutDialogShape::Draw(CLayoutItem* item, CDrawContext2D* layer)
{
    // The dialog is null after ReplaceChild was given null.
    if (m_dialog == nullptr)
        return;
    uint32_t previous = 0;
    layer->GetColor(&previous);
    uint32_t c = 0;
    GetColor(&c);
    c = item->EvaluateItemAnimationColor(c, 0);
    layer->SetColor(layout::MultiplyColors(previous, c));
    // Only an exact 0 skips the matrix. SetRotationDegrees(360) stores 0, while
    // SetRotationDegrees(0) stores about 6.283184 and takes the turning path.
    if (m_angle == 0) {
        m_dialog->Draw(layer);
    } else {
        const int32_t dirty = layer->GetMatrixDirty();
        float saved[16];
        // Copied by value, since the matrix is needed again after the layer has been given another
        // one.
        std::memcpy(saved, layer->GetMatrixConst(), sizeof(saved));
        float rect[4];
        m_dialog->GetRect(rect);
        // The pivot is relative to the rectangle's first corner: a left edge of 100 and a pivot of
        // 20 turn about x = 120. Moving that point to the origin, turning and moving back keeps it
        // in place.
        const float cx = rect[0] + m_pivotX, cy = rect[1] + m_pivotY;
        LayoutMatrix turn;
        layout::Identity(turn);
        layout::PostTranslate(turn, -cx, -cy);
        layout::PostRotate(turn, m_angle);
        layout::PostTranslate(turn, cx, cy);
        float m[16];
        layout::Multiply(m, turn, saved);
        layer->SetMatrix(m);
        layer->SetMatrixDirty(1);
        m_dialog->Draw(layer);
        layer->SetMatrix(saved);
        layer->SetMatrixDirty(dirty);
    }
    layer->SetColor(previous);
}

void CLayoutDialogShape::SetRect(const float (&rect)[4])
{
    if (m_dialog != nullptr)
        m_dialog->SetRect(rect);
}

void CLayoutDialogShape::GetRect(float (&rect)[4]) const
{
    if (m_dialog != nullptr) {
        m_dialog->GetRect(rect);
        return;
    }
    CLayoutShape::GetRect(rect);
}

void CLayoutDialogShape::GetColor(uint32_t* color) const { ResolveShapeColor(this, color, m_colorIndex, &m_color); }

void CLayoutDialogShape::Update(float dt)
{
    if (m_dialog != nullptr)
        m_dialog->Update(dt);
}

// Takes ownership of the new dialog and deletes the old one. Passing the current dialog must do
// nothing, or it would be deleted and then stored. The rectangle, embedding item and fit flag are
// read before the deletion; without an old dialog the new one gets zeros and null.
void CLayoutDialogShape::ReplaceChild(CLayoutDialog* dialog, int32_t)
{
    if (dialog == m_dialog)
        return;
    float rect[4] = {0, 0, 0, 0};
    CLayoutControl* embedding = nullptr;
    int32_t fit = 0;
    if (m_dialog != nullptr) {
        m_dialog->GetRect(rect);
        embedding = m_dialog->GetEmbeddingItem();
        fit = m_dialog->GetFitDrawing();
        DeleteInHeap(m_dialog);
    }
    m_dialog = dialog;
    if (dialog != nullptr) {
        dialog->SetRect(rect);
        dialog->SetFitDrawing(fit);
        dialog->SetEmbeddingItem(embedding);
    }
}

void CLayoutDialogShape::SetRotationDegrees(int32_t degrees)
{
    // Stores the complement of the turn: 90 degrees become 270 * 6.283184 / 360, about 4.712.
    // GetRotationDegrees inverts this with the same constant, so the two must change together; the
    // radian pair uses kTurn instead.
    m_angle = static_cast<float>(360 - degrees) * kDegreeTurn / 360.0f;
}

int32_t CLayoutDialogShape::GetRotationDegrees() const
{
    return static_cast<int32_t>(360.0f - m_angle * 360.0f / kDegreeTurn);
}

CLayoutShape* CLayoutDialogCollectShape::Create(CHeap* heap, CLayout* set, const uint8_t* record, CLayoutItem* item,
                                                CLayoutManager* owner)
{
    if (set == nullptr || record == nullptr || TooDeep(item))
        return nullptr;
    // The file check keeps the N indices inside "SHPR".
    const int32_t count = LoadLe16(record);
    // The whole list is charged at once, before any allocation, so a list over the allowance
    // builds none of its dialogs.
    if (!CountEmbedded(item, count))
        return nullptr;
    CLayoutDialog** dialogs = nullptr;
    if (count > 0) {
        dialogs = static_cast<CLayoutDialog**>(AllocFromHeap(sizeof(CLayoutDialog*) * size_t(count), heap));
        if (dialogs == nullptr)
            return nullptr;
        // Cleared first because fail() walks all the entries, including those not reached yet.
        for (int32_t i = 0; i < count; ++i)
            dialogs[i] = nullptr;
    }
    const auto fail = [&]() -> CLayoutShape* {
        for (int32_t i = 0; i < count; ++i)
            DeleteInHeap(dialogs[i]);
        if (dialogs != nullptr)
            FreeToOwnerHeap(dialogs);
        return nullptr;
    };
    for (int32_t i = 0; i < count; ++i) {
        // The indices follow the 16-bit count, two bytes each, so entry 2 is read at byte 6.
        const uint32_t index = LoadLe16(record + 2 + 2 * i);
        const uint8_t* templateRecord = set->GetFile().DialogRecord(index);
        if (templateRecord == nullptr)
            return fail();
        dialogs[i] = NewInHeap<CLayoutDialog>(heap, static_cast<int32_t>(index));
        if (dialogs[i] == nullptr)
            return fail();
        // Embedded before the build, so nesting is counted through it.
        dialogs[i]->SetEmbeddingItem(dynamic_cast<CLayoutControl*>(item));
        dialogs[i]->SetHostItem(item);
        if (!dialogs[i]->BuildUnnamed(templateRecord, set, owner))
            return fail();
    }
    void* block = AllocFromHeap(sizeof(CLayoutDialogCollectShape), heap);
    if (block == nullptr)
        return fail();
    return ::new (block) CLayoutDialogCollectShape(owner, heap, dialogs, count);
}

CLayoutDialogCollectShape::~CLayoutDialogCollectShape()
{
    for (int32_t i = 0; i < m_count; ++i)
        DeleteInHeap(m_dialogs[i]);
    if (m_dialogs != nullptr)
        FreeToOwnerHeap(m_dialogs);
}

void CLayoutDialogCollectShape::Update(float dt)
{
    for (int32_t i = 0; i < m_count; ++i)
        if (m_dialogs[i] != nullptr)
            m_dialogs[i]->Update(dt);
}

CLayoutDialog* CLayoutDialogCollectShape::GetChild(int32_t n) const
{
    return n >= 0 && n < m_count ? m_dialogs[n] : nullptr;
}

void CLayoutDialogCollectShape::ReplaceChild(CLayoutDialog* dialog, int32_t n)
{
    // A slot emptied by passing null stays empty, as later calls for it return here. Unlike the
    // single dialog's version, only the embedding item is carried over, not the rectangle or fit
    // flag.
    if (n < 0 || n >= m_count || m_dialogs[n] == nullptr || m_dialogs[n] == dialog)
        return;
    if (dialog != nullptr)
        dialog->SetEmbeddingItem(m_dialogs[n]->GetEmbeddingItem());
    DeleteInHeap(m_dialogs[n]);
    m_dialogs[n] = dialog;
}

CLayoutMaskShape::CLayoutMaskShape(CLayoutManager* owner, CLayout* set, const uint8_t* record)
    : CLayoutShape(owner), m_parameter(static_cast<int8_t>(record[12]))
{
    for (int32_t i = 0; i < 4; ++i)
        m_rect[i] = static_cast<int16_t>(LoadLe16(record + 2 * i));
    std::memcpy(m_extra, record + 13, sizeof(m_extra));
    const uint32_t target = LoadLe32(record + drb::kMaskTarget);
    if (const char* name = target != 0 && set != nullptr ? set->StringAt(target) : nullptr) {
        // strncpy adds no terminator when the name fills the space, so the last byte is set by
        // hand; longer names are cut to 255 characters. A target of 0 leaves the name empty.
        std::strncpy(m_target, name, kTargetCapacity - 1);
        m_target[kTargetCapacity - 1] = 0;
    }
}

void CLayoutMaskShape::Draw(CLayoutItem*, CDrawContext2D* layer)
{
    LayoutMatrix m;
    // Works on a copy, so the layer's matrix is unchanged. The result goes to m_clip and m_rect
    // keeps the untransformed rectangle, so drawing again does not transform twice.
    std::memcpy(m.m, layer->GetMatrixConst(), sizeof(m.m));
    float rect[4] = {float(m_rect[0]), float(m_rect[1]), float(m_rect[2]), float(m_rect[3])};
    layout::TransformRect(m, rect);
    for (int32_t i = 0; i < 4; ++i)
        m_clip[i] = rect[i];
}

void CLayoutMaskShape::SetRect(const float (&rect)[4])
{
    // The cast drops fractions toward zero (10.9 becomes 10, -10.9 becomes -10), and values must
    // fit 16 bits. The clip keeps its old value until the next Draw.
    for (int32_t i = 0; i < 4; ++i)
        m_rect[i] = static_cast<int16_t>(rect[i]);
}

void CLayoutMaskShape::GetRect(float (&rect)[4]) const
{
    for (int32_t i = 0; i < 4; ++i)
        rect[i] = m_rect[i];
}

void CLayoutMaskShape::Update(float)
{
    for (float& v : m_clip)
        v = kNoClip;
}

// Pushes whatever the last Draw or Update left in m_clip, so Draw has to run first in the frame.
// Each call needs a matching EndClip to pop the rectangle again.
void CLayoutMaskShape::BeginClip(CDrawContext2D* layer) const { layer->PushClip(m_clip); }

void CLayoutMaskShape::EndClip(CDrawContext2D* layer) const { layer->PopClip(); }

void CLayoutMaskShape::GetClipRect(float (&rect)[4]) const
{
    for (int32_t i = 0; i < 4; ++i)
        rect[i] = m_clip[i];
}
