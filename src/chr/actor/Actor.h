#pragma once

#include "app/handle/HandleTable.h"

#include <cstdint>

class CActorComponents;
class CActorRef;
class CGameModel;
class CCharacterLoaderBase;
class CHeap;
class CKindDataHolder;
struct CCharacterSpawnParams;

// The one extra part every kind makes; its start does nothing.
class CActorExtraPart
{
public:
    virtual ~CActorExtraPart() = default;
    virtual void Start() {}
};

// y of model node 50 minus y of node 26; 0 without the model or either node.
float GetNodeHeight(const CGameModel* model);

// A character: it owns its loader, parts container, view, kind data, body
// model and extra part. Kinds fill in Create and a few hooks.
class CActor : public CHandleItem
{
public:
    CActor() = default;
    CActor(const CActor&) = delete;
    CActor& operator=(const CActor&) = delete;
    ~CActor() override { DestroyParts(); }

    // False on the first failing step; the caller deletes the actor, whose
    // destructor releases whatever was made.
    virtual bool Create(const char* name, CHeap* heap, const CCharacterSpawnParams& params) = 0;
    // The kinds differ in UpdateKindData, which this runs.
    void UpdateBehaviour(float dt) { UpdateKindData(dt); }
    virtual void PreUpdate(float dt) { PreUpdateComponents(dt); }
    virtual void Update(float dt);
    virtual void Draw();
    virtual void AttachWeapon(int32_t, CHeap*) {}
    virtual void AttachWeaponAt(int32_t, CHeap*, int32_t, int32_t) {}
    CActorRef* GetRef() const { return m_ref; }
    CActorComponents* GetComponents() const { return m_components; }
    CCharacterLoaderBase* GetLoader() const { return m_loader; }
    CKindDataHolder* GetKindData() const { return m_holder; }
    CGameModel* GetBodyModel() const { return m_bodyModel; }
    // Deletes, each when present, holder, view, container, loader, extra
    // part and body model.
    virtual void DestroyParts();
    // A game model over the loader's model resource (an empty one without
    // model data); null when the heap is full.
    virtual CGameModel* CreateBodyModel(CHeap* heap, const CCharacterSpawnParams& params);
    virtual CActorExtraPart* CreateExtraPart(CHeap* heap);
    virtual void UpdateKindData(float dt);
    virtual void PreUpdateComponents(float dt);
    virtual void UpdateComponents(float dt);

protected:
    // The common steps of Create, in their order around the kinds' own
    // steps; each answers false on failure.
    bool CreateHolderAndExtra(CHeap* heap, int32_t controllerKind);
    bool LoadWith(CCharacterLoaderBase* loader, const char* name, CHeap* heap, const CCharacterSpawnParams& params);
    bool CreateContainerAndModel(CHeap* heap, const CCharacterSpawnParams& params);
    bool SetupComponents(const char* name, CHeap* heap, const CCharacterSpawnParams& params);
    bool CreateView(CHeap* heap);

    CCharacterLoaderBase* m_loader = nullptr;
    CActorComponents* m_components = nullptr;
    CActorRef* m_ref = nullptr;
    CKindDataHolder* m_holder = nullptr;
    CGameModel* m_bodyModel = nullptr;
    CActorExtraPart* m_extra = nullptr;
};
