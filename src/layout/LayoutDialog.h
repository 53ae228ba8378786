#pragma once

#include "foundation/util/SortedPairMap.h"
#include "layout/LayoutItem.h"
#include "layout/LayoutList.h"

#include <cstdint>

class CLayout;
class CLayoutControl;
class CLayoutSchedule;
class CLayoutShape;
class CDrawContext2D;

// One instance of a dialog template: a rectangle with its own shape, the
// items of the template in drawing order, a focused item with focus groups,
// a command dispatcher, and eight schedule slots.
class CLayoutDialog : public CLayoutItem
{
public:
    static constexpr int32_t kScheduleSlots = 8;
    static constexpr int32_t kScheduleReferences = 5;
    static constexpr uint32_t kNameCapacity = 32;  // 31 characters
    static constexpr int32_t kMaxMasks = 300;

    explicit CLayoutDialog(int32_t templateIndex = -1);
    ~CLayoutDialog() override;

    // From the dialog's design space to the screen, through the embedding
    // control of an embedded dialog.
    void TransformToScreen(float (&rect)[4]) override;
    void BringToFront() override;
    void SendToBack() override;
    void Reset() override;
    void Release() override;
    CLayoutManager* GetManager() override { return m_manager; }
    CLayoutItem* GetParentItem() const override;
    void Update(float dt) override;

    // Builds the own shape, the items, focus groups and schedule references
    // from the "DLG" record. False only when a derived build refuses.
    virtual bool Build(const char* instanceName, const uint8_t* templateRecord, CLayout* set, CLayoutManager* manager);
    bool BuildUnnamed(const uint8_t* templateRecord, CLayout* set, CLayoutManager* manager)
    {
        return Build("", templateRecord, set, manager);
    }
    // Draws the own shape and the visible items through the layer (matrix
    // drawing, or fit drawing when the fit flag is set), leaving the layer's
    // colour, matrix and matrix flag as they were.
    virtual void Draw(CDrawContext2D* layer);
    virtual bool SetFocus(CLayoutControl* item);
    virtual bool SetFocusById(int32_t id);
    virtual bool OnCommand(int32_t /*command*/, int32_t /*value*/, int32_t /*extra*/) { return false; }
    virtual void OnOpen() {}
    virtual bool IsBlockingSchedulePlaying() const;
    virtual bool DispatchCommand(int32_t command, int32_t value, int32_t extra);
    virtual void RememberGroupFocus(int32_t group, int32_t itemId);
    // Slots outside 0..7 and references outside 0..4 are refused (false).
    virtual bool PlayPrimaryAnimation(int32_t slot);
    virtual bool PlayOpenAnimation(int32_t variant, int32_t slot);
    virtual bool PlayVariantAnimation(int32_t variant, int32_t slot);

    void SetRect(const float (&rect)[4]);
    void MoveTo(float x, float y);
    void GetRect(float (&rect)[4]) const;
    void GetDesignRect(float (&rect)[4]) const;
    void SetDesignRect(const float (&rect)[4]);
    uint8_t SetVisible(uint8_t visible);
    uint8_t IsVisible() const { return m_visible; }
    void SetAlpha(uint8_t alpha);
    uint8_t GetAlpha() const { return m_alpha; }

    CLayoutControl* FindItem(const char* name) const;
    // Formats the arguments printf-style into a 256-byte text (longer ones
    // are cut) and sets it as the named item's text; false when the dialog
    // has no such item.
    bool SetTextF(const char* itemName, const char* format, ...) __attribute__((format(printf, 3, 4)));
    CLayoutControl* FindItemById(int32_t id) const;
    int32_t FindItemIndex(const char* name) const;
    // Null outside the list.
    CLayoutControl* GetItem(int32_t index) const;
    int32_t GetItemCount() const { return static_cast<int32_t>(m_items.Count()); }
    CLayoutControl* GetFocus() const { return m_focus; }
    void SetFocusRaw(CLayoutControl* item) { m_focus = item; }
    const char* GetName() const { return m_name; }
    int32_t GetTemplateIndex() const { return m_templateIndex; }
    void SetTemplateIndex(int32_t index) { m_templateIndex = index; }
    const uint8_t* GetTemplateRecord() const { return m_template; }
    CLayoutShape* GetOwnShape() const { return m_ownShape; }
    // Counts n more dialogs embedded somewhere below this one, the outermost
    // dialog of a build; false (nothing counted) past kMaxEmbeddedDialogs.
    // Nesting alone is bounded by depth, but dialog lists of dialog lists
    // multiply at every level, so a file could ask for billions.
    static constexpr int32_t kMaxEmbeddedDialogs = 256;
    bool CountEmbeddedDialogs(int32_t n);
    CLayoutControl* GetEmbeddingItem() const { return m_embeddingItem; }
    void SetEmbeddingItem(CLayoutControl* item) { m_embeddingItem = item; }
    // The item a dialog is built inside of when that is no control (a
    // dialog's own shape): counted for the nesting bound only.
    void SetHostItem(CLayoutItem* item) { m_hostItem = item; }
    int32_t GetFitDrawing() const { return m_fitDrawing; }
    void SetFitDrawing(int32_t fit) { m_fitDrawing = fit; }
    uint32_t GetFocusGroupCount() const { return m_focusGroups.Size(); }
    // The item id remembered for a group, 0 when the group is unknown.
    int32_t GetGroupFocus(int32_t group) const;
    CLayoutSchedule* GetScheduleReference(int32_t i, bool* reversed) const;

    // False when the item is null or the list cannot grow (it is dropped).
    bool AddItem(CLayoutControl* item);
    bool InsertItemAfter(CLayoutControl* existing, CLayoutControl* item);
    void MoveItemToEnd(CLayoutControl* item);
    void MoveItemToStart(CLayoutControl* item);
    void RemoveItem(CLayoutControl* item);

    // Schedule slots (0..7; other slots are refused).
    bool PlaySchedule(CLayoutSchedule* schedule, int32_t slot, float time, float speed);
    bool PlayScheduleReversed(CLayoutSchedule* schedule, int32_t slot, float time, float speed);
    void StopSchedule(int32_t slot);
    void SeekSchedule(float frame, int32_t slot);
    void AdvanceSchedule(int32_t slot, float dt);
    // Slot −1: whether any slot plays.
    bool IsAnimPlaying(int32_t slot) const;
    float GetScheduleTime(int32_t slot) const;

    // (ox, oy, sx, sy) mapping design onto the screen rectangle, with the
    // dialog's own animations; a zero design extent maps with scale 1.
    void ComputeDesignMapping(const float (&design)[4], float (&mapping)[4], uint32_t* color) const;
    // The cached dialog transform D (recomputed when dirty); false without a
    // held transform.
    bool ComputeDialogTransform();
    // The cached transform of an item (its animation matrix); false without
    // a held transform.
    bool ComputeItemTransform(CLayoutControl* item);
    // The item's rectangle as the drawing uses it: less the template's
    // top-left corner in an embedded dialog.
    void GetItemLocalRect(const CLayoutControl* item, float (&rect)[4]) const;
    // A rectangle in an item's own space into the dialog's design space.
    void TransformItemToDialog(CLayoutControl* item, float (&rect)[4]) const;
    int32_t GetMaskCount() const { return m_maskCount; }
    void SetMaskCount(int32_t count) { m_maskCount = count; }

    void IncrementAnimatingItems() { ++m_animatingItems; }
    void DecrementAnimatingItems() { --m_animatingItems; }
    int32_t GetAnimatingItems() const { return m_animatingItems; }

private:
    struct ScheduleSlot
    {
        uint8_t flags;  // bit 0 stopped, bit 1 blocking, bit 2 looping
        CLayoutSchedule* schedule;
        float time;
        float speed;
    };
    struct ScheduleTable
    {
        uint8_t flags;  // bit 0 some slot plays, bit 1 a playing slot blocks
        ScheduleSlot slots[kScheduleSlots];
    };
    struct ScheduleReference
    {
        CLayoutSchedule* schedule;
        uint8_t reversed;
    };

    bool PlayReference(int32_t reference, bool invert, int32_t slot);
    ScheduleTable* Table();
    void UpdateScheduleFlags();
    void StopSlot(int32_t slot);
    void DeleteItems();
    void DrawMatrix(CDrawContext2D* layer);
    void DrawFit(CDrawContext2D* layer);
    // Fit drawing's target of an item; false when it is empty or the item
    // has no extent.
    bool FitTarget(CLayoutControl* item, const float (&edges)[4], int32_t (&target)[4]) const;
    void FitEdgeSizes(float (&edges)[4]) const;
    // Sorts the mask items by target; the number of masks in use.
    int32_t PrepareMasks(int32_t (&targets)[kMaxMasks]);
    void DrawItem(CLayoutControl* item, int32_t index, CDrawContext2D* layer, int32_t& nextMask,
                  const int32_t (&targets)[kMaxMasks], int32_t maskCount);

    float m_screenRect[4];
    float m_designRect[4];
    CLayoutList<CLayoutControl*> m_items;
    CHeap* m_heap;
    int32_t m_templateIndex;
    const uint8_t* m_template = nullptr;
    CLayoutShape* m_ownShape = nullptr;
    CLayoutControl* m_embeddingItem = nullptr;
    CLayoutItem* m_hostItem = nullptr;
    CSortedPairMap<16> m_focusGroups;
    CLayoutControl* m_focus = nullptr;
    uint8_t m_visible = 1;
    uint8_t m_alpha = 255;
    int32_t m_maskCount = 0;
    int32_t m_fitDrawing = 0;
    int32_t m_openVariant = -1;
    ScheduleReference m_references[kScheduleReferences] = {};
    CLayoutManager* m_manager = nullptr;
    char m_name[kNameCapacity] = {};
    uint8_t m_itemsNeedUpdates = 0;
    int32_t m_animatingItems = 0;
    ScheduleTable* m_schedules = nullptr;
    int32_t m_scheduleSlotCount = 0;
    int32_t m_embeddedDialogs = 0;
};
