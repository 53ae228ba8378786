#pragma once

#include "layout/LayoutItem.h"

#include <cstdint>

class CHeap;
class CLayout;
class CLayoutDialog;
class CLayoutShape;
class CMenu2DLayer;

// An item of a dialog: a control made from a "DLGO" record with the shape of
// that record. The control classes by type name derive from it.
class CLayoutControl : public CLayoutItem
{
public:
    CLayoutControl() = default;
    ~CLayoutControl() override;

    // Keeps the record and dialog, makes the shape (a null shape is kept
    // going without) and takes a transform. False refuses the item.
    virtual bool Build(const uint8_t* itemRecord, CLayout* set, CLayoutDialog* dialog);
    virtual void Draw(CMenu2DLayer* /*layer*/) {}
    virtual void SetRect(const float (&rect)[4]);
    virtual void GetRect(float (&rect)[4]) const;
    virtual bool IsFocusable() const { return false; }
    virtual CLayoutDialog* GetChildDialog() const { return nullptr; }
    // True when the control handled the command.
    virtual bool HandleCommand(int32_t /*command*/, int32_t /*value*/) { return false; }
    // Advances the item animations and the shape.
    void Update(float dt) override;
    // Counts the control in or out of its dialog's animating items.
    bool OnAnimatingChanged(bool animating) override;

    void TransformToScreen(float (&/*rect*/)[4]) override {}
    void BringToFront() override;
    void SendToBack() override;
    void Release() override;
    CLayoutManager* GetManager() override;

    int32_t GetId() const { return m_id; }
    int32_t GetGroup() const { return m_group; }
    CLayoutDialog* GetDialog() const { return m_dialog; }
    CLayoutShape* GetShape() const { return m_shape; }
    const uint8_t* GetItemRecord() const { return m_record; }
    // The name of the item's record, "" without one.
    const char* GetName() const { return m_name; }
    // The type names of the record's "SHAP" and "CTRL" records, "" without a record.
    const char* GetShapeTypeName() const { return m_shapeType; }
    const char* GetControlTypeName() const { return m_controlType; }

protected:
    int32_t m_id = 0;
    int32_t m_group = 0;
    CLayoutDialog* m_dialog = nullptr;
    CLayoutShape* m_shape = nullptr;
    const uint8_t* m_record = nullptr;
    const char* m_name = "";
    const char* m_shapeType = "";
    const char* m_controlType = "";
    float m_rect[4] = {0, 0, 0, 0};
};

// Makes controls from item records by the type name of their "CTRL" record.
class CControlFactory
{
public:
    explicit CControlFactory(CHeap* heap) : m_heap(heap) {}
    virtual ~CControlFactory() = default;
    // Null for an unknown type name; the control classes are not built yet,
    // so every type answers null.
    virtual CLayoutControl* Create(const uint8_t* itemRecord, CLayout* set);

protected:
    CHeap* m_heap;
};
