/*
 * Holds the steps shared by character kinds for building, updating and releasing an actor. Later
 * build steps use what earlier ones stored: the loader supplies the model resource, the container
 * needs the loader and the body model, and the view is given the container, loader, holder and
 * extra part. A failed step returns false and leaves its partial results in the members, where
 * DestroyParts finds them. The per-frame methods forward to the container and the kind data,
 * skipping whatever was not made.
 */
#include "chr/actor/Actor.h"

#include "chr/actor/ActorComponents.h"
#include "chr/actor/ActorRef.h"
#include "chr/actor/KindDataHolder.h"
#include "chr/kinds/CharacterLoader.h"
#include "chr/kinds/CharacterSpawnParams.h"
#include "foundation/memory/HeapAlloc.h"
#include "graphics/GameModel.h"
#include "resource/ChrModelBinder.h"
#include "resource/FlverModelResource.h"

namespace {

// The light set of a village map's own light (its parts' usual slot).
constexpr int32_t kBodyLightSet = 0;

}  // namespace

void CActor::Update(float dt)
{
    // The components go first, so PostUpdate sees the state they reached this frame.
    UpdateComponents(dt);
    if (m_holder != nullptr)
        m_holder->PostUpdate();
}

void CActor::Draw()
{
    if (m_components != nullptr)
        m_components->Draw(m_loader);
}

void CActor::DestroyParts()
{
    DeleteInHeap(m_holder);
    m_holder = nullptr;
    DeleteInHeap(m_ref);
    m_ref = nullptr;
    // The container borrows the loader and the body model, so it is deleted before both of them.
    DeleteInHeap(m_components);
    m_components = nullptr;
    DeleteInHeap(m_loader);
    m_loader = nullptr;
    DeleteInHeap(m_extra);
    m_extra = nullptr;
    DeleteInHeap(m_bodyModel);
    m_bodyModel = nullptr;
}

float GetNodeHeight(const CGameModel* model)
{
    Matrix44 top, base;
    if (model == nullptr || model->GetDummyWorldMatrix(50, &top) == 0 || model->GetDummyWorldMatrix(26, &base) == 0)
        return 0.0f;
    // Row 3 of the matrix holds the translation, so (3, 1) is world y: a top at 1.6 and a base at
    // 0.1 give 1.5.
    return top(3, 1) - base(3, 1);
}

CGameModel* CActor::CreateBodyModel(CHeap* heap, const CCharacterSpawnParams&)
{
    CGameModel* model = NewInHeap<CGameModel>(heap);
    const CChrModelBinder* resource = m_loader != nullptr ? m_loader->GetModel() : nullptr;
    if (model != nullptr && resource != nullptr && resource->GetModel() != nullptr)
        model->SetupFromResource(resource->GetModel(), heap);
    return model;
}

CActorExtraPart* CActor::CreateExtraPart(CHeap* heap) { return NewInHeap<CActorExtraPart>(heap); }

void CActor::UpdateKindData(float dt)
{
    if (m_holder != nullptr && m_ref != nullptr)
        m_holder->Update(*m_ref, dt);
}

void CActor::PreUpdateComponents(float dt)
{
    if (m_components != nullptr)
        m_components->PreUpdate(m_loader, m_holder, dt);
}

void CActor::UpdateComponents(float dt)
{
    if (m_components != nullptr)
        m_components->Update(m_loader, m_holder, dt);
}

bool CActor::CreateHolderAndExtra(CHeap* heap, int32_t controllerKind)
{
    m_holder = NewInHeap<CKindDataHolder>(heap, heap);
    if (m_holder == nullptr)
        return false;
    m_holder->SetKind(controllerKind);
    m_extra = CreateExtraPart(heap);
    // The holder stays in its member on this failure, to be released with the actor.
    if (m_extra == nullptr)
        return false;
    m_extra->Start();
    return true;
}

bool CActor::CreateContainerAndModel(CHeap* heap, const CCharacterSpawnParams& params)
{
    m_components = NewInHeap<CActorComponents>(heap);
    if (m_components == nullptr)
        return false;
    m_bodyModel = CreateBodyModel(heap, params);
    if (m_bodyModel == nullptr)
        return false;
    // Without a light set of its own a body would draw under whatever lights
    // the model before it left on: lit by the map's own light instead.
    m_bodyModel->SetLightSet(kBodyLightSet);
    return true;
}

bool CActor::LoadWith(CCharacterLoaderBase* loader, const char* name, CHeap* heap, const CCharacterSpawnParams& params)
{
    // Stored before loading, so that a loader whose Load fails is still released by DestroyParts.
    m_loader = loader;
    return loader != nullptr && loader->Load(name, heap, params);
}

bool CActor::SetupComponents(const char* name, CHeap* heap, const CCharacterSpawnParams& params)
{
    const CActorSetupRecord setup{this, m_bodyModel, params.emotionId, params.heightOffset, params.startStateIndex};
    // Uses m_components without a test: CreateContainerAndModel must have succeeded first.
    return m_components->Setup(name, params.placePart, heap, params.entryPoint, m_loader, m_holder, setup) != 0;
}

bool CActor::CreateView(CHeap* heap)
{
    m_ref = NewInHeap<CActorRef>(heap, GetHandle(), m_components, m_loader, m_holder, m_extra);
    return m_ref != nullptr;
}
