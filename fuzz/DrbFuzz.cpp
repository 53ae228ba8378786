// Menu layout files: registered from a file as a layout set, every template
// opened as a layout and played and updated as the menus do.
#include "FuzzEnvironment.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "graphics/DrawContext2D.h"
#include "graphics/TextWriterBase.h"
#include "layout/Layout.h"
#include "layout/LayoutAnimation.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutManager.h"
#include "layout/LayoutSchedule.h"

#include <string>
#include <vector>

namespace {

// A 2D context and text writer that take every request and draw nothing,
// so every shape's drawing runs.
class CNullWriter : public CTextWriterBase
{
public:
    // Begin and End both answer 1 and keep no state, so calls may come in whatever order the
    // layout code makes them.
    int32_t Begin(int32_t, float, float, float) override { return 1; }
    int32_t End() override { return 1; }
    // The one request here that reads what it is given: TouchString walks the text to its
    // terminator, so a string running out of its memory is read past the end here.
    void Draw(const float (&)[4], const char* text, float) override { fuzzenv::TouchString(text); }
    void SetColor(uint32_t) override {}
    void SetAlignment(int32_t) override {}
    void SetBlendMode(int32_t) override {}
    // Both sizes are written, so the caller never works with unset floats; the text itself is not
    // read.
    void Measure(float (&size)[2], const char*) override { size[0] = size[1] = 0; }
    void SetLineSpacing(int32_t) override {}
    void SetClipRect(const float (&)[4]) override {}
    void ClearClipRect() override {}
    void SetTextParam(int32_t) override {}
    void SetCharSpacing(int32_t) override {}
    void SetShadow(bool) override {}
    void SetShadowColor(uint32_t) override {}
    void SetShadowShape(int32_t, int32_t, int32_t) override {}
};

// Colour, matrix and dirty flag are kept because the getters hand them back to the drawing code;
// every other request is dropped.
class CNullContext : public CDrawContext2D
{
public:
    CNullContext()
    {
        // Builds the identity: the diagonal of a 4x4 matrix sits at 0, 5, 10 and 15, the multiples
        // of 5.
        for (int32_t i = 0; i < 16; ++i)
            m_matrix[i] = (i % 5) == 0 ? 1.0f : 0.0f;
    }
    void SetColor(uint32_t color) override { m_color = color; }
    void GetColor(uint32_t* color) const override { *color = m_color; }
    void SetBlendMode(int32_t) override {}
    void SetTexture(CTextureResource*) override {}
    void DrawFrameThin(const float (&)[4], uint32_t) override {}
    void DrawGouraudFrameThin(const float (&)[4], const uint32_t (&)[4]) override {}
    void DrawFrame(const float (&)[4], uint32_t, float) override {}
    void DrawGouraudFrame(const float (&)[4], const uint32_t (&)[4], float) override {}
    void FillRect(const float (&)[4], uint32_t) override {}
    void FillGouraudRect(const float (&)[4], const uint32_t (&)[4]) override {}
    void DrawSprite(const float (&)[4], const int32_t (&)[4], uint32_t) override {}
    void DrawGouraudSprite(const float (&)[4], const int32_t (&)[4], const uint32_t (&)[4]) override {}
    void DrawSpriteQuad(const float (&)[4], const int16_t (&)[4][2], uint32_t) override {}
    void DrawGouraudSpriteQuad(const float (&)[4], const int16_t (&)[4][2], const uint32_t (&)[4]) override {}
    void SetMatrix(const float (&matrix)[16]) override
    {
        // The 16 floats are copied, so the caller's array need not outlive the call. The dirty
        // flag stays as it was; only SetMatrixDirty changes it.
        for (int32_t i = 0; i < 16; ++i)
            m_matrix[i] = matrix[i];
    }
    const float* GetMatrixConst() const override { return m_matrix; }
    // Gives out the stored array itself: a write through it shows in GetMatrixConst with no
    // SetMatrix call.
    float* GetMatrix() override { return m_matrix; }
    void SetMatrixDirty(int32_t flag) override { m_flag = flag; }
    int32_t GetMatrixDirty() const override { return m_flag; }
    // Every call answers the same member writer. The context owns it, so it must not be deleted by
    // the caller, and EndText has nothing to give back.
    CTextWriterBase* BeginText(int32_t, float, float, float) override { return &m_writer; }
    void EndText() override {}

private:
    float m_matrix[16];
    uint32_t m_color = 0xFFFFFFFFu;
    int32_t m_flag = 0;
    CNullWriter m_writer;
};

// Reads the set's tables directly first, then opens its dialogs, plays, updates and draws them,
// and closes them again. The set must stay registered throughout, as names and records are read
// out of its file.
void WalkSet(CLayoutManager& manager, CLayout& set)
{
    const CDrbFile& file = set.GetFile();
    for (uint32_t i = 0; i < file.Count(DrbChunk::Texi); ++i)
        fuzzenv::TouchString(file.Name(file.TextureRecord(i), drb::kTexiFile));
    for (int32_t i = 0; i < set.GetAnimationCount(); ++i)
        if (const CLayoutAnimation* animation = set.GetAnimation(i)) {
            fuzzenv::TouchString(animation->GetName());
            const float rect[4] = {0, 0, 64, 32}, scale[2] = {1, 1};
            uint32_t color = kLayoutDefaultColor;
            float angle = 0;
            // Times before the start, at it, between two whole frames, exactly at the end and far
            // beyond it. Colour and angle are not reset between them, so each call gets what the
            // last one left.
            for (float t : {-1.0f, 0.0f, 7.5f, static_cast<float>(animation->GetLength()), 1e9f})
                animation->Evaluate(t, rect, scale, &color, &angle);
        }
    // Copies of at most 64 names, used for opening, finding and closing alike. Duplicates stay in,
    // so a name listed twice is opened twice and closed twice.
    std::vector<std::string> names;
    for (uint32_t i = 0; i < file.Count(DrbChunk::Dlg) && i < 64; ++i) {
        names.emplace_back(file.Name(file.DialogRecord(i), drb::kDlgName));
        // The unchecked list-parameter path of a button-list dialog.
        if (const uint8_t* control = file.Ref(file.DialogRecord(i), drb::kDlgControl, DrbChunk::Ctrl)) {
            const uint8_t* list = file.Ref(control, drb::kCtrlParams, DrbChunk::Ctpr);
            // The read takes bytes 12 to 15 of the block, so 16 bytes of room are the least that
            // will do; with 15 it is skipped.
            if (file.Room(DrbChunk::Ctpr, list) >= 16)
                fuzzenv::TouchString(LoadLe32(list + 12) == 1 ? "vertical" : "horizontal");
        }
    }
    for (const std::string& name : names) {
        manager.OpenLayout(name.c_str(), name.c_str(), 0);
        // The result of OpenLayout is not looked at: whether the dialog exists is decided by this
        // lookup, and a refused one is passed over.
        CLayoutDialog* dialog = manager.FindLayout(name.c_str());
        if (dialog == nullptr)
            continue;
        for (int32_t i = 0; i < dialog->GetItemCount(); ++i) {
            CLayoutControl* item = dialog->GetItem(i);
            fuzzenv::TouchString(item->GetName());
            item->SetText("fuzz");
            float rect[4] = {0, 0, 16, 16};
            item->TransformToScreen(rect);
        }
        // No update runs between these calls, so each meets the dialog in the state the one before
        // left.
        dialog->PlayPrimaryAnimation(0);
        dialog->PlayOpenAnimation(-1, 1);
        dialog->PlayVariantAnimation(2, 2);
        dialog->DispatchCommand(0x180, 1, 0);
        dialog->DispatchCommand(0x180, 0x10, 0);
    }
    // 39 short steps and one of 2.0 at frame 20, about 3.3 in all: the long one makes animations
    // jump over many keys at once.
    for (int32_t frame = 0; frame < 40; ++frame)
        manager.UpdateLayouts(frame == 20 ? 2.0f : 1.0f / 30);
    CNullContext context;
    manager.DrawLayouts(&context);
    for (const std::string& name : names)
        manager.CloseLayout(name.c_str(), 0, true);
    // Purging follows the last close and comes before the caller releases the set the dialogs were
    // opened from.
    manager.PurgeClosedLayouts();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    // Must come before the first HeapsUsed: the first call allocates caches and staging buffers,
    // which would otherwise count as kept by this input.
    fuzzenv::Init();
    const uint64_t before = fuzzenv::HeapsUsed();
    {
        const std::string path = fuzzenv::WriteHostFile("menu/fuzz.drb", data, size);
        CHeap* heap = GetHeap(kHeapGameResource);
        // The heap is given twice: once as the place for the manager itself, once as its
        // constructor's argument.
        CLayoutManager* manager = NewInHeap<CLayoutManager>(heap, heap);
        if (manager != nullptr) {
            manager->Init(nullptr);
            // A refused file skips both the walk and ReleaseSet, but the manager is still deleted
            // below.
            if (manager->RegisterSet("Fuzz", path.c_str(), nullptr) == 1) {
                if (CLayout* set = manager->FindSet("Fuzz"))
                    WalkSet(*manager, *set);
                manager->ReleaseSet("Fuzz", false);
            }
            DeleteInHeap(manager);
        }
    }
    // Only valid after DeleteInHeap, since the manager itself lies in a counted heap.
    fuzzenv::CheckHeapsBack(before, "a layout file");
    return 0;
}
