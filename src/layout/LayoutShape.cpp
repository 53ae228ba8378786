/*
 * Builds the drawing object of a layout item by comparing the type name in its shape record with a
 * table of names and creator functions. The chosen creator gets the set's heap, the set, the
 * parameter block, the item and the owning manager, and either returns a new shape or null. Beside
 * this factory stand two helpers, one choosing between a literal colour and a numbered one, the
 * other re-placing a rectangle when its parent changes size. The base class's larger default
 * getters are here too.
 */
#include "layout/LayoutShape.h"

#include "foundation/memory/HeapAlloc.h"
#include "layout/Layout.h"
#include "layout/LayoutDialogShapes.h"
#include "layout/LayoutPrimitiveShapes.h"
#include "layout/LayoutTextShape.h"
#include "layout/LayoutAnimation.h"
#include "layout/LayoutManager.h"

#include <climits>
#include <cstring>

namespace {

using ShapeCreator = CLayoutShape* (*)(CHeap* heap, CLayout* set, const uint8_t* params, CLayoutItem* item,
                                       CLayoutManager* owner);

template <bool kScroll>
CLayoutShape* MakeText(CHeap* heap, CLayout* set, const uint8_t* p, CLayoutItem*, CLayoutManager* owner)
{
    // The parameter block goes on unchecked because Create itself refuses a null one.
    return CLayoutTextShape::Create(heap, set, p, owner, kScroll);
}

CLayoutShape* MakeNull(CHeap* heap, CLayout*, const uint8_t* p, CLayoutItem*, CLayoutManager* owner)
{
    return p != nullptr ? NewInHeap<CLayoutNullShape>(heap, owner, p) : nullptr;
}

template <bool kFilled>
CLayoutShape* MakeMono(CHeap* heap, CLayout*, const uint8_t* p, CLayoutItem*, CLayoutManager* owner)
{
    return p != nullptr ? NewInHeap<CLayoutMonoShape>(heap, owner, p, kFilled) : nullptr;
}

template <bool kFilled>
CLayoutShape* MakeGouraud(CHeap* heap, CLayout*, const uint8_t* p, CLayoutItem*, CLayoutManager* owner)
{
    return p != nullptr ? NewInHeap<CLayoutGouraudShape>(heap, owner, p, kFilled) : nullptr;
}

template <typename T>
CLayoutShape* MakeWithSet(CHeap* heap, CLayout* set, const uint8_t* p, CLayoutItem*, CLayoutManager* owner)
{
    return p != nullptr ? NewInHeap<T>(heap, owner, set, p) : nullptr;
}

struct ShapeKind
{
    const char* name;
    ShapeCreator create;
};

// Names must stay unique, since the first match wins. A creator is not told which name matched, so
// entries that share a function differ only where a template argument tells them apart.
constexpr ShapeKind kShapeKinds[] = {
    {"Sprite", MakeWithSet<CLayoutSpriteShape>},
    {"Text", MakeText<false>},
    {"Null", MakeNull},
    {"MonoFrame", MakeMono<false>},
    {"GouraudFrame", MakeGouraud<false>},
    {"MonoRect", MakeMono<true>},
    {"GouraudRect", MakeGouraud<true>},
    {"GouraudSprite", MakeWithSet<CLayoutGouraudSpriteShape>},
    {"FormSprite", CLayoutDialogShape::Create},
    {"Dialog", CLayoutDialogShape::Create},
    {"ScrollText", MakeText<true>},
    {"Mask", MakeWithSet<CLayoutMaskShape>},
    {"DialogCollect", CLayoutDialogCollectShape::Create},
};

}  // namespace

void CLayoutShape::GetRect(float (&rect)[4]) const { rect[0] = rect[1] = rect[2] = rect[3] = 0; }

void CLayoutShape::GetColor(uint32_t* color) const { *color = kLayoutDefaultColor; }

void CLayoutShape::GetTextureRect(int16_t (&rect)[4]) const { rect[0] = rect[1] = rect[2] = rect[3] = 0; }

CLayoutShape* CreateLayoutShape(CLayout* set, const uint8_t* shapeRecord, CLayoutItem* item, CLayoutManager* owner)
{
    if (set == nullptr || shapeRecord == nullptr)
        return nullptr;
    const CDrbFile& file = set->GetFile();
    const char* type = file.Name(shapeRecord, drb::kShapType);
    // A null block is not refused here; that is left to the creator.
    const uint8_t* params = file.Ref(shapeRecord, drb::kShapParams, DrbChunk::Shpr);  // null without "SHPR"
    for (const ShapeKind& kind : kShapeKinds)
        if (std::strcmp(kind.name, type) == 0)
            return kind.create(set->GetHeap(), set, params, item, owner);
    return nullptr;
}

void ResolveShapeColor(const CLayoutShape* shape, uint32_t* out, int32_t index, const uint32_t* literal)
{
    // A positive index needs an owner to look it up. Index 3 on a shape without one therefore
    // yields the literal, just as index 0 does.
    if (index <= 0 || shape == nullptr || shape->GetOwner() == nullptr) {
        *out = *literal;
        return;
    }
    shape->GetOwner()->GetColorByIndex(out, index);
}

void FitRectToParent(int32_t (&out)[4], const int32_t (&newParent)[4], const int32_t (&oldParent)[4],
                     const int32_t (&rect)[4], const float (&extent)[4])
{
    // Truncated towards zero, saturating (NaN as 0).
    const auto truncate = [](float v) {
        // NaN is the one value unequal to itself. It would pass both range tests below and reach a
        // cast whose result is undefined.
        if (!(v == v))
            return 0;
        // This is the largest float below 2^31, so every value that reaches the cast from above
        // fits in 32 bits.
        if (v >= 2147483520.0f)
            return INT32_MAX;
        if (v <= -2147483648.0f)
            return INT32_MIN;
        return static_cast<int32_t>(v);
    };
    const int32_t e[4] = {truncate(extent[0]), truncate(extent[1]), truncate(extent[2]), truncate(extent[3])};
    // One axis: near and far edge of rect against the old parent.
    const auto axis = [&](int32_t nearEdge, int32_t farEdge) {
        const bool nearOn = rect[nearEdge] == oldParent[nearEdge];
        const bool farOn = rect[farEdge] == oldParent[farEdge];
        const int32_t parentNear = newParent[nearEdge], parentFar = newParent[farEdge];
        // A rectangle touching both old edges stretches with the parent and ignores its extents.
        if (nearOn && farOn) {
            out[nearEdge] = parentNear;
            out[farEdge] = parentFar;
        } else if (nearOn) {
            // With one edge attached, the extent at that edge's index is the size, not an inset.
            out[nearEdge] = parentNear;
            out[farEdge] = parentNear + e[nearEdge];
        } else if (farOn) {
            // Example: old parent 0..100, new parent 0..150, rect 10..100 and a far extent of 90
            // give 60..150.
            out[nearEdge] = parentFar - e[farEdge];
            out[farEdge] = parentFar;
        } else {
            // With neither edge attached both extents are insets: 10 and 20 in a new parent 0..150
            // give 10..130.
            out[nearEdge] = parentNear + e[nearEdge];
            out[farEdge] = parentFar - e[farEdge];
        }
    };
    axis(0, 2);
    axis(1, 3);
}
