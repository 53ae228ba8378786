#pragma once

#include "layout/LayoutItem.h"

#include <cstdint>

class CDrawContext2D;
class CHeap;
class CLayout;
class CLayoutDialog;
class CLayoutShape;

// An item of a dialog: a control made from a "DLGO" record with the shape of
// that record. The control classes by type name derive from it. A control
// whose shape embeds a dialog forwards its commands into that dialog.
class CLayoutControl : public CLayoutItem
{
public:
    CLayoutControl();
    ~CLayoutControl() override;

    // Keeps the record and dialog, makes the shape (a null shape is kept
    // going without) and takes a transform. False refuses the item.
    virtual bool Build(const uint8_t* itemRecord, CLayout* set, CLayoutDialog* dialog);
    // Draws the shape when visible, leaving the layer's colour as it was.
    virtual void Draw(CDrawContext2D* layer);
    virtual void SetRect(const float (&rect)[4]);
    void MoveTo(float x, float y);
    // The shape's rectangle; (0, 0, 0, 0) without a shape.
    virtual void GetRect(float (&rect)[4]) const;
    // Visible and enabled.
    virtual bool IsFocusable() const;
    // The dialog a "Dialog" shape holds; null otherwise.
    virtual CLayoutDialog* GetChildDialog() const;
    // True when the control handled the command: the plain control passes it
    // to its child dialog.
    virtual bool HandleCommand(int32_t command, int32_t value);
    // Advances the item animations and the shape.
    void Update(float dt) override;
    // Counts the control in or out of its dialog's animating items.
    bool OnAnimatingChanged(bool animating) override;

    void TransformToScreen(float (&rect)[4]) override;
    // Masks keep their place at the head of the list.
    void BringToFront() override;
    // Moves the control to the head of its dialog's list (drawn first).
    void SendToBack() override;
    void Reset() override;
    // Forgets a child dialog at the manager, deletes the shape, then Reset.
    void Release() override;
    CLayoutManager* GetManager() override;
    CLayoutItem* GetParentItem() const override;

    int32_t GetId() const { return m_id; }
    void SetId(int32_t id) { m_id = id; }
    int32_t GetGroup() const { return m_group; }
    void SetGroup(int32_t group) { m_group = group; }
    CLayoutDialog* GetDialog() const { return m_dialog; }
    CLayoutShape* GetShape() const { return m_shape; }
    const uint8_t* GetItemRecord() const { return m_record; }
    // The "CTRL" record's parameter bytes, null without them.
    const uint8_t* GetParameters() const { return m_parameters; }
    // The name of the item's record, "" without one.
    const char* GetName() const { return m_name; }
    // The type names of the record's "SHAP" and "CTRL" records, "" without a record.
    const char* GetShapeTypeName() const { return m_shapeType; }
    const char* GetControlTypeName() const { return m_controlType; }
    bool IsVisible() const { return (m_flags & kVisible) != 0; }
    // The previous visible bit.
    bool SetVisible(bool visible);
    // The shape's SetText; false without a shape.
    bool SetText(const char* text);
    // Where the control is shown this frame: GetRect through the animations.
    void GetAnimatedRect(float (&rect)[4]) const;
    Evaluation EvaluateAnimations() const;

protected:
    static constexpr uint8_t kReset = 0x01, kVisible = 0x02, kEnabled = 0x04, kBuilt = 0x08;

    int32_t m_id = 0;
    int32_t m_group = 0;
    CLayoutDialog* m_dialog = nullptr;
    CLayoutShape* m_shape = nullptr;
    uint8_t m_flags = 0;
    const uint8_t* m_record = nullptr;
    const uint8_t* m_parameters = nullptr;
    const char* m_name = "";
    const char* m_shapeType = "";
    const char* m_controlType = "";
};

// A control that moves the focus along its four links on pad input and
// reports decides to its dialog (0x8002 check, 0x8004 decide).
class CLayoutButton : public CLayoutControl
{
public:
    static constexpr int32_t kPadCommand = 0x180;
    static constexpr int32_t kDecideCheck = 0x8002, kDecide = 0x8004;
    static constexpr uint32_t kParameterSize = 25;

    // Reads id, group, links and the decide-check flag from the parameters.
    bool Build(const uint8_t* itemRecord, CLayout* set, CLayoutDialog* dialog) override;
    bool HandleCommand(int32_t command, int32_t value) override;

    // Link 0 up, 1 down, 2 left, 3 right; below 1 is no link.
    int32_t GetLink(int32_t direction) const { return direction >= 0 && direction < 4 ? m_links[direction] : 0; }
    void SetLink(int32_t direction, int32_t link)
    {
        if (direction >= 0 && direction < 4)
            m_links[direction] = link;
    }
    bool GetDecideCheck() const { return m_decideCheck != 0; }
    void SetDecideCheck(bool on) { m_decideCheck = on ? 1 : 0; }

private:
    int32_t m_links[4] = {0, 0, 0, 0};
    int8_t m_decideCheck = 0;
};

// The highlight that follows the focus: its "Dialog" shape holds a small
// cursor dialog with the move animation (variant 0). When an item of the
// followed group gains the focus the cursor jumps over it, and every other
// move after the first also plays the animation and tells its own dialog
// (0x8008). Without a cursor dialog it never animates nor updates.
class CLayoutCursorControl : public CLayoutControl
{
public:
    static constexpr int32_t kSnap = 4, kIdle = 3, kMoved = 0;
    static constexpr int32_t kInstantCommand = 0x8001, kStartedCommand = 0x8008;

    // Reads the followed focus group from the parameters.
    bool Build(const uint8_t* itemRecord, CLayout* set, CLayoutDialog* dialog) override;
    void Update(float dt) override;
    void SetRect(const float (&rect)[4]) override;
    bool HandleCommand(int32_t command, int32_t value) override;

    // Only when idle: the cursor dialog takes the variant and a schedule of
    // it then plays; the state becomes the variant. False changes nothing.
    bool StartCursorAnimation(int32_t variant);

    int32_t GetState() const { return m_state; }
    int32_t GetFollowedGroup() const { return m_followedGroup; }
    void SetFollowedGroup(int32_t group) { m_followedGroup = group; }

private:
    int32_t m_state = kSnap;
    float m_target[4] = {0, 0, 0, 0};
    int32_t m_followedGroup = 0;
};

// Makes controls from item records by the type name of their "CTRL" record
// (exact comparison), in the factory's heap.
class CControlFactory
{
public:
    explicit CControlFactory(CHeap* heap) : m_heap(heap) {}
    virtual ~CControlFactory() = default;
    // Null for an unknown type name or a full heap; the value is not used.
    virtual CLayoutControl* Create(const uint8_t* itemRecord, CLayout* set);
    CHeap* GetHeap() const { return m_heap; }

protected:
    CHeap* m_heap;
};
