#pragma once

#include <cstdint>

class CHeap;
class CLayout;
class CLayoutDialog;
class CLayoutItem;
class CLayoutManager;
class CDrawContext2D;

// What every visible piece of a layout draws with: made from an item's
// "SHAP" record, owned by that item, drawn by it through the 2D layer. The
// base answers the getters with zeros, null and false and ignores setters.
class CLayoutShape
{
public:
    explicit CLayoutShape(CLayoutManager* owner) : m_owner(owner) {}
    virtual ~CLayoutShape() = default;
    CLayoutShape(const CLayoutShape&) = delete;
    CLayoutShape& operator=(const CLayoutShape&) = delete;

    virtual void Draw(CLayoutItem* item, CDrawContext2D* layer) = 0;
    virtual void SetRect(const float (&/*rect*/)[4]) {}
    virtual void SetColor(const uint32_t* /*color*/) {}
    virtual void SetCornerColor(const uint32_t* /*color*/, int32_t /*corner*/) {}
    virtual void SetColorIndex(int32_t /*index*/) {}
    virtual void SetTextureIndex(int32_t /*index*/) {}
    virtual void SetTextureRect(const int16_t (&/*rect*/)[4]) {}
    virtual void SetFont(int32_t /*font*/) {}
    virtual void SetTextureSource(CLayout* /*set*/) {}
    virtual void GetRect(float (&rect)[4]) const;
    virtual void GetColor(uint32_t* color) const;
    virtual void GetCornerColor(uint32_t* color, int32_t /*corner*/) const { GetColor(color); }
    virtual int32_t GetTextureIndex() const { return 0; }
    virtual void GetTextureRect(int16_t (&rect)[4]) const;
    virtual CLayout* GetTextureSource() const { return nullptr; }
    virtual int32_t GetFont() const { return 0; }
    virtual int32_t GetTextParam() const { return 0; }
    virtual int32_t GetScrollParamA() const { return 0; }
    virtual int32_t GetScrollParamB() const { return 0; }
    virtual const char* GetDisplayText() const { return nullptr; }
    virtual int32_t GetCharSpacing() const { return 0; }
    virtual void Update(float /*dt*/) {}
    virtual bool SetText(const char* /*text*/) { return false; }
    virtual bool ReloadText(CLayoutManager* /*manager*/) { return false; }
    virtual CLayoutDialog* GetChild(int32_t /*n*/) const { return nullptr; }
    virtual void ReplaceChild(CLayoutDialog* /*dialog*/, int32_t /*n*/) {}
    virtual int32_t GetChildCount() const { return 0; }
    virtual bool IsMask() const { return false; }
    // True: the owning dialog passes Update to all its items.
    virtual bool NeedsUpdate() const { return false; }
    virtual void SetRotation(float /*radians*/) {}
    virtual float GetRotation() const { return 0; }
    virtual void SetRotationDegrees(int32_t /*degrees*/) {}
    virtual int32_t GetRotationDegrees() const { return 0; }

    CLayoutManager* GetOwner() const { return m_owner; }

private:
    CLayoutManager* m_owner;
};

// Makes the shape of a "SHAP" record from the set's heap: the type name is
// looked up among the thirteen kinds (exact comparison). Null for an unknown
// name, a failed allocation or a kind whose creator refuses the record.
CLayoutShape* CreateLayoutShape(CLayout* set, const uint8_t* shapeRecord, CLayoutItem* item, CLayoutManager* owner);

// index ≤ 0: the literal colour; above 0: the owner's colour number index.
void ResolveShapeColor(const CLayoutShape* shape, uint32_t* out, int32_t index, const uint32_t* literal);

// Re-places rect inside a parent that changed from oldParent to newParent,
// keeping the edges that lay on the old parent's edges; extents (truncated
// towards zero) give the sizes and insets of the others.
void FitRectToParent(int32_t (&out)[4], const int32_t (&newParent)[4], const int32_t (&oldParent)[4],
                     const int32_t (&rect)[4], const float (&extent)[4]);
