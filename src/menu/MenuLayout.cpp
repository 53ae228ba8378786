/*
 * Decides which class is built for a dialog or control when a menu layout is loaded. The registry
 * holds one creator per registered template name, and the dialog factory asks it first, falling
 * back to the plain menu dialog for a name that yields no widget. The control factory singles out
 * controls of type "Model" and leaves the others to its base. CMenuLayout ties both factories to
 * one heap and receives the registry through a holder.
 */
#include "menu/MenuLayout.h"

#include "foundation/memory/HeapAlloc.h"
#include "layout/DrbFile.h"
#include "layout/LayoutMenuDialog.h"
#include "menu/LayoutModelControl.h"
#include "menu/MenuDownloadList.h"
#include "menu/MenuGalleryGrid.h"
#include "menu/MenuHighlightDialog.h"
#include "menu/MenuImportCatList.h"
#include "menu/MenuItemPanel.h"
#include "menu/MenuItemTrade.h"
#include "menu/MenuMultiplayMenu.h"
#include "menu/MenuMusicList.h"
#include "menu/MenuPagedList.h"
#include "menu/MenuPartyMembers.h"
#include "menu/MenuRoomList.h"
#include "menu/MenuValueBox.h"
#include "menu/MenuWoodFrame.h"
#include "menu/UiSystem.h"

#include <cstring>

namespace {

constexpr int32_t kDownloadListValue = 106, kMusicListValue = 109;

template <typename Widget>
class CWidgetCreator final : public CNamedDialogCreator
{
public:
    using CNamedDialogCreator::CNamedDialogCreator;

protected:
    // Runs for each match, so every dialog gets its own widget; Widget must be constructible
    // without arguments.
    CLayoutDialog* Make(CHeap* heap) const override { return NewInHeap<Widget>(heap); }
};

// One of two widgets by a UI value: Set while it is not 0, else Unset.
template <typename Set, typename Unset, int32_t kValue>
class CValueWidgetCreator final : public CNamedDialogCreator
{
public:
    using CNamedDialogCreator::CNamedDialogCreator;

protected:
    CLayoutDialog* Make(CHeap* heap) const override
    {
        // The value is read when the dialog is built, not when the creator is registered. It must
        // therefore be set before the layout is loaded, and changing it later does not alter a
        // dialog that already exists.
        if (UiValueGet(kValue) != 0)
            return NewInHeap<Set>(heap);
        return NewInHeap<Unset>(heap);
    }
};

template <typename Set, typename Unset, int32_t kValue>
void AddValueWidget(CLayoutHandlerList& list, const char* name)
{
    // If the creator cannot be allocated the name is simply not registered, and dialogs of that
    // name fall through to the plain one.
    if (auto* creator = NewInHeap<CValueWidgetCreator<Set, Unset, kValue>>(list.GetHeap(), name))
        list.Add(creator);
}

template <typename Widget>
void AddWidget(CLayoutHandlerList& list, const char* name)
{
    if (auto* creator = NewInHeap<CWidgetCreator<Widget>>(list.GetHeap(), name))
        list.Add(creator);
}

}  // namespace

CNamedDialogCreator::CNamedDialogCreator(const char* name)
{
    // strncpy adds no terminator when the name fills the copied length, so the last byte of m_name
    // has to be zero beforehand. A longer name is cut and then no longer matches its full form in
    // Create.
    if (name != nullptr)
        std::strncpy(m_name, name, kNameCapacity - 1);
}

CLayoutDialog* CNamedDialogCreator::Create(const char* name, CHeap* heap) const
{
    // The comparison is exact and case-sensitive. Null means that this creator does not answer for
    // the name, and the list goes on to its next one.
    if (name == nullptr || std::strcmp(name, m_name) != 0)
        return nullptr;
    return Make(heap);
}

CLayoutHandlerList::CLayoutHandlerList(CHeap* heap, CLayoutHandlerList* parent)
    : m_heap(heap), m_parent(parent), m_creators(heap)
{
    m_creators.Reserve(kInitialCapacity);
}

CLayoutHandlerList::~CLayoutHandlerList()
{
    // The list owns its creators, but neither the parent list nor the dialogs they made.
    for (uint32_t i = 0; i < m_creators.Count(); ++i)
        DeleteInHeap(m_creators[i]);
}

bool CLayoutHandlerList::Add(CNamedDialogCreator* creator)
{
    if (creator == nullptr)
        return false;
    // Add takes ownership even when it fails: the creator is deleted here, so the caller must not
    // use or delete it after false.
    if (!m_creators.Append(creator)) {
        DeleteInHeap(creator);
        return false;
    }
    return true;
}

CLayoutDialog* CLayoutHandlerList::Create(const char* name) const
{
    // The first creator that returns a dialog wins, so the order of adding decides between equal
    // names.
    for (uint32_t i = 0; i < m_creators.Count(); ++i) {
        if (CLayoutDialog* dialog = m_creators[i]->Create(name, m_heap))
            return dialog;
    }
    // Own creators come before the parent's, so a child list can override a name. The parent
    // builds in its own heap, not in this list's.
    return m_parent != nullptr ? m_parent->Create(name) : nullptr;
}

CMenuWidgetRegistry::CMenuWidgetRegistry(CHeap* heap) : CLayoutHandlerList(heap, nullptr)
{
    // These names must equal the template names in the layout data letter for letter; a mismatch
    // raises no error and just yields a plain dialog.
    AddWidget<CMenuPagedList>(*this, "List");
    AddWidget<CMenuItemPanel>(*this, "Item_menu_L_set");
    AddWidget<CMenuItemPanel>(*this, "Item_menu_R1_2");
    AddWidget<CMenuItemPanel>(*this, "Warehouse_L");
    AddWidget<CMenuItemPanel>(*this, "Warehouse_R");
    AddWidget<CMenuValueBox>(*this, "Item_Number");
    AddWidget<CMenuHighlightDialog>(*this, "Village_menu");
    AddWidget<CMenuHighlightDialog>(*this, "Layout_Option");
    AddWidget<CMenuPagedList>(*this, "Motion_Expression_MenuSet");
    AddWidget<CMenuMultiplayMenu>(*this, "Layout_Multiplay");
    AddWidget<CMenuRoomList>(*this, "Multi_Play_Menu");
    AddWidget<CMenuPartyMembers>(*this, "Multi_Play_Menu_Details");
    // A second party-member list under the same name: never reached.
    AddWidget<CMenuPartyMembers>(*this, "Multi_Play_Menu_Details");
    AddWidget<CMenuItemTrade>(*this, "ItemTrademenu");
    AddWidget<CMenuWoodFrame>(*this, "Dialog_1b");
    // While UI value 106 is 0 this name gives the gallery grid, and any other value gives the
    // download list.
    AddValueWidget<CMenuDownloadList, CMenuGalleryGrid, kDownloadListValue>(*this, "Download_contents_menu_L");
    AddValueWidget<CMenuMusicList, CLayoutMenuDialog, kMusicListValue>(*this, "Item_L3");
    AddWidget<CMenuImportCatList>(*this, "sabri_Kemi_select");
}

CMenuWidgetRegistryHolder::CMenuWidgetRegistryHolder(CHeap* heap)
{
    // The first heap is where the registry is placed, the second is its constructor argument, from
    // which the creators and widgets are allocated.
    m_registry = NewInHeap<CMenuWidgetRegistry>(heap, heap);
}

CMenuWidgetRegistryHolder::~CMenuWidgetRegistryHolder() { DeleteInHeap(m_registry); }

CLayoutDialog* CMenuLayoutDialogFactory::Create(const char* templateName, int32_t templateIndex)
{
    // Both the holder and its registry may be null; all names then get the plain dialog.
    if (m_holder != nullptr && m_holder->Get() != nullptr) {
        if (CLayoutDialog* widget = m_holder->Get()->Lookup(templateName)) {
            widget->SetTemplateIndex(templateIndex);
            return widget;
        }
    }
    // "Cursor_" names and every other name get the plain menu dialog.
    CMenuDialogFactory plain(m_heap);
    // The template index is set on this path as well, so callers find it on a dialog from either
    // source.
    CLayoutDialog* dialog = plain.Create(templateName, templateIndex);
    if (dialog != nullptr)
        dialog->SetTemplateIndex(templateIndex);
    return dialog;
}

CLayoutControl* CMenuLayoutControlFactory::Create(const uint8_t* itemRecord, CLayout* set)
{
    if (itemRecord != nullptr && set != nullptr) {
        const CDrbFile& file = set->GetFile();
        // The type is read from the control chunk the item record refers to. A null record or set,
        // a missing reference or another type ends in the base factory below.
        if (const uint8_t* control = file.Ref(itemRecord, drb::kDlgoControl, DrbChunk::Ctrl)) {
            const char* type = file.Name(control, drb::kCtrlType);
            if (type != nullptr && std::strcmp(type, "Model") == 0)
                return NewInHeap<CLayoutModelControl>(m_heap);
        }
    }
    return CControlFactory::Create(itemRecord, set);
}

// The base CLayout is constructed before the two factory members, so its constructor must not
// build dialogs through them. The holder is passed on as a plain pointer and has to outlive the
// layout's use of the dialog factory.
CMenuLayout::CMenuLayout(CHeap* heap, CLayoutManager* manager, CMenuWidgetRegistryHolder* holder)
    : CLayout(heap, manager), m_dialogFactory(heap, holder), m_controlFactory(heap)
{
}
