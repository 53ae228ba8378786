#pragma once

#include "layout/Layout.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutList.h"

#include <cstdint>

class CHeap;
class CLayoutDialog;
class CLayoutManager;

// Makes one widget dialog for exactly one dialog name (byte comparison).
class CNamedDialogCreator
{
public:
    static constexpr int32_t kNameCapacity = 32;  // 31 characters

    explicit CNamedDialogCreator(const char* name);
    virtual ~CNamedDialogCreator() = default;
    CNamedDialogCreator(const CNamedDialogCreator&) = delete;
    CNamedDialogCreator& operator=(const CNamedDialogCreator&) = delete;

    // The widget in heap when name is this creator's; null otherwise or when
    // the heap has no room.
    CLayoutDialog* Create(const char* name, CHeap* heap) const;
    const char* GetName() const { return m_name; }

protected:
    virtual CLayoutDialog* Make(CHeap* heap) const = 0;

private:
    char m_name[kNameCapacity] = {};
};

// An ordered list of dialog creators in one heap, with an optional parent
// asked when none of its own answers.
class CLayoutHandlerList
{
public:
    static constexpr uint32_t kInitialCapacity = 16;

    CLayoutHandlerList(CHeap* heap, CLayoutHandlerList* parent);
    // Deletes every creator.
    virtual ~CLayoutHandlerList();
    CLayoutHandlerList(const CLayoutHandlerList&) = delete;
    CLayoutHandlerList& operator=(const CLayoutHandlerList&) = delete;

    // Takes ownership; false (the creator is deleted) when it cannot be stored.
    bool Add(CNamedDialogCreator* creator);
    // The first creator's widget in the list's heap, else the parent's; null
    // at the end of the chain.
    CLayoutDialog* Create(const char* name) const;
    uint32_t Count() const { return m_creators.Count(); }
    CHeap* GetHeap() const { return m_heap; }

private:
    CHeap* m_heap;
    CLayoutHandlerList* m_parent;
    CLayoutList<CNamedDialogCreator*> m_creators;
};

// The widget creators of the menu framework, by dialog name.
class CMenuWidgetRegistry : public CLayoutHandlerList
{
public:
    explicit CMenuWidgetRegistry(CHeap* heap);
    CLayoutDialog* Lookup(const char* name) const { return Create(name); }
};

// Owns the registry for the menu manager's life.
class CMenuWidgetRegistryHolder
{
public:
    // The registry in heap (null when it has no room).
    explicit CMenuWidgetRegistryHolder(CHeap* heap);
    ~CMenuWidgetRegistryHolder();
    CMenuWidgetRegistryHolder(const CMenuWidgetRegistryHolder&) = delete;
    CMenuWidgetRegistryHolder& operator=(const CMenuWidgetRegistryHolder&) = delete;

    CMenuWidgetRegistry* Get() const { return m_registry; }

private:
    CMenuWidgetRegistry* m_registry = nullptr;
};

// Dialogs of menu layouts: a registered widget by name (in the registry's
// heap), else a plain menu dialog ("Cursor_" names and all others) in the
// factory's heap.
class CMenuLayoutDialogFactory : public CDialogFactory
{
public:
    static constexpr const char* kCursorPrefix = "Cursor_";

    CMenuLayoutDialogFactory(CHeap* heap, CMenuWidgetRegistryHolder* holder) : m_heap(heap), m_holder(holder) {}
    CLayoutDialog* Create(const char* templateName, int32_t templateIndex) override;

private:
    CHeap* m_heap;
    CMenuWidgetRegistryHolder* m_holder;
};

// Controls of menu layouts: "Model" controls draw the menu model views,
// every other type comes from the plain control table.
class CMenuLayoutControlFactory : public CControlFactory
{
public:
    using CControlFactory::CControlFactory;
    CLayoutControl* Create(const uint8_t* itemRecord, CLayout* set) override;
};

// The layout set the menu manager makes: its dialogs and controls come from
// the menu factories.
class CMenuLayout : public CLayout
{
public:
    CMenuLayout(CHeap* heap, CLayoutManager* manager, CMenuWidgetRegistryHolder* holder);

    CDialogFactory* DialogFactoryHook() override { return &m_dialogFactory; }
    CControlFactory* ControlFactoryHook() override { return &m_controlFactory; }

private:
    CMenuLayoutDialogFactory m_dialogFactory;
    CMenuLayoutControlFactory m_controlFactory;
};
