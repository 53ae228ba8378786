#include "layout/LayoutControl.h"

#include "foundation/memory/HeapAlloc.h"
#include "layout/Layout.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"

CLayoutControl::~CLayoutControl() { CLayoutControl::Release(); }

bool CLayoutControl::Build(const uint8_t* itemRecord, CLayout* set, CLayoutDialog* dialog)
{
    m_record = itemRecord;
    m_dialog = dialog;
    if (itemRecord != nullptr && set != nullptr) {
        const CDrbFile& file = set->GetFile();
        m_name = file.Name(itemRecord, drb::kDlgoName);
        m_shapeType = file.Name(file.Ref(itemRecord, drb::kDlgoShape, DrbChunk::Shap), drb::kShapType);
        m_controlType = file.Name(file.Ref(itemRecord, drb::kDlgoControl, DrbChunk::Ctrl), drb::kCtrlType);
        m_shape = set->CreateShape(file.Ref(itemRecord, drb::kDlgoShape, DrbChunk::Shap), this, GetManager());
    }
    AcquireTransform();
    return true;
}

void CLayoutControl::SetRect(const float (&rect)[4])
{
    for (int32_t i = 0; i < 4; ++i)
        m_rect[i] = rect[i];
    if (m_shape != nullptr)
        m_shape->SetRect(rect);
    MarkTransformDirty();
}

void CLayoutControl::GetRect(float (&rect)[4]) const
{
    if (m_shape != nullptr) {
        m_shape->GetRect(rect);
        return;
    }
    for (int32_t i = 0; i < 4; ++i)
        rect[i] = m_rect[i];
}

void CLayoutControl::Update(float dt)
{
    AdvanceItemAnimations(dt);
    if (m_shape != nullptr)
        m_shape->Update(dt);
}

bool CLayoutControl::OnAnimatingChanged(bool animating)
{
    CLayoutItem::OnAnimatingChanged(animating);
    if (m_dialog != nullptr) {
        if (animating)
            m_dialog->IncrementAnimatingItems();
        else
            m_dialog->DecrementAnimatingItems();
    }
    return true;
}

void CLayoutControl::BringToFront()
{
    if (m_dialog != nullptr)
        m_dialog->MoveItemToEnd(this);
}

void CLayoutControl::SendToBack()
{
    if (m_dialog != nullptr)
        m_dialog->MoveItemToStart(this);
}

void CLayoutControl::Release()
{
    CLayoutItem::Release();
    DeleteInHeap(m_shape);
    m_shape = nullptr;
}

CLayoutManager* CLayoutControl::GetManager() { return m_dialog != nullptr ? m_dialog->GetManager() : nullptr; }

CLayoutControl* CControlFactory::Create(const uint8_t*, CLayout*) { return nullptr; }
