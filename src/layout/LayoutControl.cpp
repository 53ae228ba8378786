/*
 * Builds the items of a dialog from layout file records and lets them draw, move, animate and take
 * commands. A control keeps its rectangle in its shape, so without a shape it has no position and
 * draws nothing. A plain control hands its commands on to the dialog its shape may hold, which is
 * how nested dialogs are reached. Buttons act on pad input only while they hold the focus, and the
 * cursor control places itself over an item named by id. The factory merely constructs a control
 * by type name; Build must follow before it has a shape or parameters.
 */
#include "layout/LayoutControl.h"

#include "foundation/memory/HeapAlloc.h"
#include "graphics/DrawContext2D.h"
#include "layout/Layout.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutManager.h"
#include "layout/LayoutShape.h"
#include "layout/LayoutTransform.h"

#include <cstring>

namespace {

const char* NameOr(const char* name) { return name != nullptr ? name : ""; }

}  // namespace

CLayoutControl::CLayoutControl() { CLayoutControl::Reset(); }

// Overrides in derived classes are out of reach once this destructor runs, so a derived control
// has to free its own resources in its own destructor.
CLayoutControl::~CLayoutControl() { CLayoutControl::Release(); }

// Pointers are dropped here without deleting anything, so a shape still held must be deleted
// first, as Release does. The control ends up visible and enabled, but no longer marked as built.
void CLayoutControl::Reset()
{
    m_flags = kReset | kVisible | kEnabled;
    m_id = 0;
    m_group = 0;
    m_dialog = nullptr;
    m_shape = nullptr;
    m_record = nullptr;
    m_parameters = nullptr;
    m_name = "";
    m_shapeType = "";
    m_controlType = "";
    CLayoutItem::Reset();
}

bool CLayoutControl::Build(const uint8_t* itemRecord, CLayout* set, CLayoutDialog* dialog)
{
    // The record, and the parameter bytes found below, are kept as pointers, so the layout's data
    // has to outlive the control.
    m_record = itemRecord;
    // This must be set before the shape is created, because GetManager finds the manager through
    // the dialog.
    m_dialog = dialog;
    AcquireTransform();
    if (itemRecord != nullptr && set != nullptr) {
        const CDrbFile& file = set->GetFile();
        m_name = file.Name(itemRecord, drb::kDlgoName);
        if (const uint8_t* shape = file.Ref(itemRecord, drb::kDlgoShape, DrbChunk::Shap))
            m_shapeType = NameOr(file.Name(shape, drb::kShapType));
        if (const uint8_t* control = file.Ref(itemRecord, drb::kDlgoControl, DrbChunk::Ctrl)) {
            m_controlType = NameOr(file.Name(control, drb::kCtrlType));
            m_parameters = file.Ref(control, drb::kCtrlParams, DrbChunk::Ctpr);
        }
        m_shape = set->CreateShape(file.Ref(itemRecord, drb::kDlgoShape, DrbChunk::Shap), this, GetManager());
    }
    m_flags |= kBuilt;
    return true;
}

void CLayoutControl::Draw(CDrawContext2D* layer)
{
    if (!IsVisible() || m_shape == nullptr || layer == nullptr)
        return;
    // The layer is shared with whatever is drawn next, so a colour the shape sets must not stay
    // behind.
    uint32_t saved = 0;
    layer->GetColor(&saved);
    m_shape->Draw(this, layer);
    layer->SetColor(saved);
}

void CLayoutControl::SetRect(const float (&rect)[4])
{
    if (m_shape == nullptr)
        return;
    m_shape->SetRect(rect);
    MarkTransformDirty();
}

// The size is kept and the corner moves: (10, 20, 110, 60) moved to (0, 80) becomes (0, 80, 100,
// 120). SetRect is virtual, so a cursor control also records the new place as its target.
void CLayoutControl::MoveTo(float x, float y)
{
    float rect[4];
    GetRect(rect);
    const float moved[4] = {x, y, x + rect[2] - rect[0], y + rect[3] - rect[1]};
    SetRect(moved);
}

void CLayoutControl::GetRect(float (&rect)[4]) const
{
    if (m_shape != nullptr) {
        m_shape->GetRect(rect);
        return;
    }
    rect[0] = rect[1] = rect[2] = rect[3] = 0;
}

bool CLayoutControl::IsFocusable() const { return (m_flags & (kVisible | kEnabled)) == (kVisible | kEnabled); }

CLayoutDialog* CLayoutControl::GetChildDialog() const { return m_shape != nullptr ? m_shape->GetChild(0) : nullptr; }

// True comes only from the child dialog; a control without one reports the command as not handled.
bool CLayoutControl::HandleCommand(int32_t command, int32_t value)
{
    CLayoutDialog* child = GetChildDialog();
    return child != nullptr && child->DispatchCommand(command, value, 0);
}

void CLayoutControl::Update(float dt)
{
    if (HasAnimationTable())
        AdvanceItemAnimations(dt);
    if (m_shape != nullptr)
        m_shape->Update(dt);
}

// The dialog keeps a plain count, so every start reported here needs its matching end while
// m_dialog is still the same.
bool CLayoutControl::OnAnimatingChanged(bool animating)
{
    if (m_dialog != nullptr) {
        if (animating)
            m_dialog->IncrementAnimatingItems();
        else
            m_dialog->DecrementAnimatingItems();
    }
    return CLayoutItem::OnAnimatingChanged(animating);
}

// A control without a shape counts as no mask and is moved.
void CLayoutControl::BringToFront()
{
    if (m_dialog != nullptr && (m_shape == nullptr || !m_shape->IsMask()))
        m_dialog->MoveItemToEnd(this);
}

void CLayoutControl::SendToBack()
{
    // Taking the control out of the list would leave it to nobody; it goes
    // to the head instead.
    if (m_dialog != nullptr && (m_shape == nullptr || !m_shape->IsMask()))
        m_dialog->MoveItemToStart(this);
}

// The order matters: the child dialog is reached through the shape, so the manager must forget it
// before the shape is deleted, and Reset comes last because it clears the pointers used until
// then.
void CLayoutControl::Release()
{
    CLayoutItem::Release();
    if (CLayoutDialog* child = GetChildDialog())
        if (CLayoutManager* manager = child->GetManager())
            manager->ForgetDialog(child);
    DeleteInHeap(m_shape);
    m_shape = nullptr;
    Reset();
}

CLayoutManager* CLayoutControl::GetManager() { return m_dialog != nullptr ? m_dialog->GetManager() : nullptr; }

CLayoutItem* CLayoutControl::GetParentItem() const { return m_dialog; }

// Returning the old state lets a caller hide a control for a while and then put it back as it was.
bool CLayoutControl::SetVisible(bool visible)
{
    const bool previous = IsVisible();
    m_flags = static_cast<uint8_t>(visible ? m_flags | kVisible : m_flags & ~kVisible);
    return previous;
}

bool CLayoutControl::SetText(const char* text) { return m_shape != nullptr && m_shape->SetText(text); }

void CLayoutControl::GetAnimatedRect(float (&rect)[4]) const
{
    float in[4];
    GetRect(in);
    ApplyItemAnimationsToRect(rect, in);
}

CLayoutItem::Evaluation CLayoutControl::EvaluateAnimations() const
{
    float rect[4];
    GetRect(rect);
    return EvaluateItemAnimations(rect);
}

// The rectangle goes from item to dialog space first and the dialog takes it on from there;
// without a dialog it stays unchanged.
void CLayoutControl::TransformToScreen(float (&rect)[4])
{
    if (m_dialog == nullptr)
        return;
    m_dialog->TransformItemToDialog(this, rect);
    m_dialog->TransformToScreen(rect);
}

bool CLayoutButton::Build(const uint8_t* itemRecord, CLayout* set, CLayoutDialog* dialog)
{
    if (!CLayoutControl::Build(itemRecord, set, dialog))
        return false;
    // The file check keeps these 25 bytes inside "CTPR"; without the record
    // the button keeps id 0 and no links.
    if (const uint8_t* p = GetParameters()) {
        m_id = static_cast<int32_t>(LoadLe32(p));
        m_group = static_cast<int32_t>(LoadLe32(p + 4));
        // The four links take bytes 8 to 23, which puts the decide-check flag at byte 24.
        for (int32_t i = 0; i < 4; ++i)
            m_links[i] = static_cast<int32_t>(LoadLe32(p + 8 + 4 * i));
        m_decideCheck = static_cast<int8_t>(p[24]);
    }
    return true;
}

// Pad input is refused without the focus, and then it does not reach the child dialog either.
bool CLayoutButton::HandleCommand(int32_t command, int32_t value)
{
    if (command != kPadCommand)
        return CLayoutControl::HandleCommand(command, value);
    if (m_dialog == nullptr || m_dialog->GetFocus() != this)
        return false;
    // Decide is tested before the directions, so a press of both at once does not move the focus.
    // When the check command is enabled and the dialog answers true, the press is used up and
    // kDecide is not sent.
    if ((value & 0x10) != 0) {
        if (m_decideCheck != 0 && m_dialog->OnCommand(kDecideCheck, m_id, 0))
            return true;
        return m_dialog->OnCommand(kDecide, m_id, 0);
    }
    static constexpr int32_t kDirections[4] = {0x01, 0x02, 0x04, 0x08};
    // Only the first set direction counts, in the order up, down, left, right. With 0x05 up is
    // tried; if its link is missing or the focus change fails, the input goes to the child dialog
    // and left is not tried.
    for (int32_t i = 0; i < 4; ++i) {
        if ((value & kDirections[i]) == 0)
            continue;
        if (m_links[i] >= 1 && m_dialog->SetFocusById(m_links[i]))
            return true;
        return CLayoutControl::HandleCommand(command, value);
    }
    return CLayoutControl::HandleCommand(command, value);
}

bool CLayoutCursorControl::Build(const uint8_t* itemRecord, CLayout* set, CLayoutDialog* dialog)
{
    if (!CLayoutControl::Build(itemRecord, set, dialog))
        return false;
    // The file check keeps these 4 bytes inside "CTPR".
    if (const uint8_t* p = GetParameters())
        m_followedGroup = static_cast<int32_t>(LoadLe32(p));
    return true;
}

// The target is stored apart from the shape so that Update can restore it after the move
// animation.
void CLayoutCursorControl::SetRect(const float (&rect)[4])
{
    for (int32_t i = 0; i < 4; ++i)
        m_target[i] = rect[i];
    CLayoutControl::SetRect(rect);
}

// The two tests run in order: the cursor dialog must first accept the variant, and only then does
// asking for a playing animation say anything about it. Variant 0 equals kMoved, the state Update
// looks for.
bool CLayoutCursorControl::StartCursorAnimation(int32_t variant)
{
    if (m_state != kIdle)
        return false;
    CLayoutDialog* cursor = GetChildDialog();
    if (cursor == nullptr || !cursor->OnCommand(0x8007, variant, 0) || !cursor->IsAnimPlaying(-1))
        return false;
    m_state = variant;
    return true;
}

// Starting from kSnap, the first matching focus change only places the cursor and leaves it idle.
// The second places it and starts the animation, giving kMoved; the third finds it not idle,
// places it without animating and makes it idle again.
bool CLayoutCursorControl::HandleCommand(int32_t command, int32_t value)
{
    if (command == kInstantCommand) {
        m_state = kSnap;
        return CLayoutControl::HandleCommand(command, value);
    }
    if (command != 7 || GetChildDialog() == nullptr || m_dialog == nullptr)
        return CLayoutControl::HandleCommand(command, value);
    CLayoutControl* item = m_dialog->FindItemById(value);
    // Items of another group leave the cursor where it is, though its child dialog still gets the
    // command.
    if (item == nullptr || item->GetGroup() != m_followedGroup)
        return CLayoutControl::HandleCommand(command, value);
    float target[4];
    // The animated rectangle is used, so the cursor lands where the item is shown at this moment
    // and not at its resting place.
    item->GetAnimatedRect(target);
    if (m_state != kSnap) {
        SetRect(target);
        if (StartCursorAnimation(0)) {
            m_dialog->DispatchCommand(kStartedCommand, 0, 0);
            return false;
        }
    } else {
        SetRect(target);
    }
    m_state = kIdle;
    return CLayoutControl::HandleCommand(command, value);
}

void CLayoutCursorControl::Update(float dt)
{
    CLayoutDialog* cursor = GetChildDialog();
    if (cursor == nullptr)
        return;
    // The move animation has played out: stay on the target.
    if (!cursor->IsAnimPlaying(-1) && m_state == kMoved) {
        const float target[4] = {m_target[0], m_target[1], m_target[2], m_target[3]};
        CLayoutControl::SetRect(target);
    }
    CLayoutControl::Update(dt);
}

namespace {

// Each instance has the same signature, so the table below can hold the constructors of different
// classes as plain function pointers.
template <typename T>
CLayoutControl* Make(CHeap* heap)
{
    return NewInHeap<T>(heap);
}

struct ControlKind
{
    const char* name;
    CLayoutControl* (*create)(CHeap* heap);
};

// Several type names share the plain control, which forwards commands to its child dialog. A new
// control class needs an entry here, or Create returns null for its name.
constexpr ControlKind kControlKinds[] = {
    {"Static", Make<CLayoutControl>},
    {"Button", Make<CLayoutButton>},
    {"SliderCtrl", Make<CLayoutControl>},
    {"ListCtrl", Make<CLayoutControl>},
    {"GridCtrl", Make<CLayoutControl>},
    {"Cursor", Make<CLayoutCursorControl>},
    {"FocusLinkDispCtrl", Make<CLayoutControl>},
};

}  // namespace

// The new control is handed over unbuilt; the caller builds it and deletes it if that fails, as
// the button list does with its clones.
CLayoutControl* CControlFactory::Create(const uint8_t* itemRecord, CLayout* set)
{
    if (itemRecord == nullptr || set == nullptr)
        return nullptr;
    const CDrbFile& file = set->GetFile();
    const uint8_t* control = file.Ref(itemRecord, drb::kDlgoControl, DrbChunk::Ctrl);
    if (control == nullptr)
        return nullptr;
    const char* type = file.Name(control, drb::kCtrlType);
    // strcmp must not be given a null pointer, so a record without a type name ends here.
    if (type == nullptr)
        return nullptr;
    for (const ControlKind& kind : kControlKinds)
        if (std::strcmp(kind.name, type) == 0)
            return kind.create(m_heap);
    return nullptr;
}
