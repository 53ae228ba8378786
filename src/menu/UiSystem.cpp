/*
 * Holds the UI flags and values that the menus share and drives the menu frame. The constructor
 * makes the model registry and texture loader and hooks them into the layouts and the gallery;
 * CreateMenuSystems then adds the managers and the 2D layer, and needs the UI system to exist.
 * Update advances these parts, Submit hands the object to the render manager, and Draw paints the
 * layouts before the overlay screens. The free functions at the end reach the flags and values
 * through g_uiSystem, or answer village questions from the game data.
 */
#include "menu/UiSystem.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "menu/LayoutModelControl.h"
#include "menu/MenuGalleryGrid.h"
#include "menu/Menu2DLayer.h"
#include "menu/MenuManager.h"
#include "menu/MenuModelRegistry.h"
#include "menu/MenuTextureLoader.h"
#include "menu/OverlayManager.h"
#include "platform/host/CallTrace.h"
#include "village/HoldMask.h"

CUiSystem* g_uiSystem = nullptr;

void CUiValueTable::SetDefaults()
{
    Set(48, 3);
    Set(49, 3);
    Set(15, 8000);
    Set(8, 1);
    // The message box answers 0 or 1 through this value, so -1 cannot be mistaken for an answer.
    Set(92, -1);
}

namespace {

// The gallery's thumbnail requests as the menu texture loader answers them.
GalleryThumbnailHooks MenuLoaderThumbnailHooks()
{
    // Each hook asks for the loader when it is called instead of keeping a pointer. While there is
    // none, the hooks answer -1, false or null.
    GalleryThumbnailHooks hooks;
    hooks.request = [](const char* path, int32_t loadParameter, int32_t loadFlag) {
        CMenuTextureLoader* loader = GetMenuTextureLoader();
        return loader != nullptr ? loader->Request(path, loadParameter, loadFlag) : -1;
    };
    hooks.remove = [](int32_t handle) {
        CMenuTextureLoader* loader = GetMenuTextureLoader();
        return loader != nullptr ? loader->Remove(handle) : -1;
    };
    hooks.isLoaded = [](int32_t handle) {
        CMenuTextureLoader* loader = GetMenuTextureLoader();
        const CMenuTextureRequest* request = loader != nullptr ? loader->Lookup(handle) : nullptr;
        return request != nullptr && request->IsLoaded();
    };
    hooks.getTexture = [](int32_t handle) -> CTextureResource* {
        CMenuTextureLoader* loader = GetMenuTextureLoader();
        const CMenuTextureRequest* request = loader != nullptr ? loader->Lookup(handle) : nullptr;
        // Does not ask whether loading has finished; that question belongs to isLoaded.
        return request != nullptr ? request->GetTexture() : nullptr;
    };
    return hooks;
}

}  // namespace

// Each hook is installed only when the object behind it could be made, so a failed allocation
// leaves that feature unhooked.
CUiSystem::CUiSystem()
{
    m_values.SetDefaults();
    m_modelRegistry = NewInHeap<CMenuModelRegistry>(kHeapGameResource);
    m_textureLoader = NewInHeap<CMenuTextureLoader>(kHeapGameResource);
    // The layouts' "Model" controls draw these views at their place.
    if (m_modelRegistry != nullptr)
        SetMenuModelDrawer([] {
            if (CMenuModelRegistry* registry = GetMenuModelRegistry())
                registry->Draw();
        });
    // The gallery's thumbnails come through this loader.
    if (m_textureLoader != nullptr)
        SetGalleryThumbnailHooks(MenuLoaderThumbnailHooks());
}

CUiSystem::~CUiSystem()
{
    // The hooks come off before the objects they reach are deleted. The tests match the
    // constructor's, so only hooks installed there are removed.
    if (m_modelRegistry != nullptr)
        SetMenuModelDrawer(nullptr);
    if (m_textureLoader != nullptr)
        SetGalleryThumbnailHooks(GalleryThumbnailHooks{});
    DeleteInHeap(m_textureLoader);
    DeleteInHeap(m_modelRegistry);
}

void CUiSystem::Create()
{
    plat::TraceCall("CUiSystem::Create");
    if (g_uiSystem == nullptr)
        g_uiSystem = NewInHeap<CUiSystem>(kHeapGameResource);
}

void CUiSystem::Destroy()
{
    plat::TraceCall("CUiSystem::Destroy");
    DeleteInHeap(g_uiSystem);
    // Cleared after the delete, so the flags and values can still be reached through g_uiSystem
    // while the destructor body runs.
    g_uiSystem = nullptr;
}

void CUiSystem::CreateMenuSystems()
{
    plat::TraceCall("CUiSystem::CreateMenuSystems");
    if (g_uiSystem == nullptr)
        return;
    CMenuManager::Create();
    if (g_menuManager != nullptr)
        g_menuManager->Init(GetHeap(kHeapGameResource));
    COverlayManager::Create();
    // An existing layer is kept, so a repeated call does not lose the pointer to it.
    if (g_uiSystem->m_layer == nullptr)
        g_uiSystem->m_layer = NewInHeap<CMenu2DLayer>(kHeapGameResource);
}

// Takes the parts down in the reverse order of their creation, so the overlay screens are gone
// before the menu manager. Call it before Destroy, because the destructor does not delete m_layer.
// The two managers are destroyed even when there is no UI system.
void CUiSystem::DestroyMenuSystems()
{
    plat::TraceCall("CUiSystem::DestroyMenuSystems");
    if (g_uiSystem != nullptr) {
        DeleteInHeap(g_uiSystem->m_layer);
        g_uiSystem->m_layer = nullptr;
    }
    COverlayManager::Destroy();
    CMenuManager::Destroy();
}

void CUiSystem::Update(float dt)
{
    plat::TraceCall("CUiSystem::Update");
    // Read before the overlays run, so a change they make to the mask counts from the next frame.
    const uint32_t holdMask = GetSeHoldMask();
    if (g_menuManager != nullptr)
        g_menuManager->PurgeClosedLayouts();
    if (g_overlayManager != nullptr)
        g_overlayManager->Update(dt);
    // A held frame still purges closed layouts and updates the overlay screens; layouts, models
    // and texture loading wait.
    if (holdMask != 0)
        return;
    if (g_menuManager != nullptr)
        g_menuManager->UpdateLayouts(dt);
    if (m_modelRegistry != nullptr)
        m_modelRegistry->Update(dt);
    if (m_textureLoader != nullptr)
        m_textureLoader->Update();
}

void CUiSystem::Submit()
{
    plat::TraceCall("CUiSystem::Submit");
    if (CRenderManager* render = GetRenderManager())
        render->Submit(kRenderBucket, this, 0, 0, 0);
}

void CUiSystem::Draw(const uintptr_t*)
{
    // Without the layer nothing is drawn, overlay screens included, since both draws must sit
    // between Begin and End.
    if (m_layer == nullptr)
        return;
    m_layer->Begin();
    if (g_menuManager != nullptr)
        g_menuManager->DrawLayouts(m_layer);
    if (g_overlayManager != nullptr)
        g_overlayManager->Draw();
    m_layer->End();
}

void UiFlagSet(int32_t flag, int32_t value)
{
    if (g_uiSystem != nullptr)
        g_uiSystem->SetFlagAt(flag, value);
}

// 0 means either a clear flag or no UI system; callers cannot tell the two apart.
uint8_t UiFlagGet(int32_t flag) { return g_uiSystem != nullptr ? g_uiSystem->FlagAt(flag) : 0; }

void UiValueSet(int32_t index, int32_t value)
{
    if (g_uiSystem != nullptr)
        g_uiSystem->SetValueAt(index, value);
}

// Without a UI system each value reads 0, even 92, whose default is -1.
int32_t UiValueGet(int32_t index) { return g_uiSystem != nullptr ? g_uiSystem->ValueAt(index) : 0; }

namespace {

constexpr uint32_t kMenuFlag974 = 974;
constexpr uint32_t kMenuFlag975 = 975;
constexpr uint32_t kMenuFlag979 = 979;

// The progress record of the local player's own village; null without game
// data.
const CVillageProgress* OwnProgress()
{
    const CGameData* data = GetGameData();
    return data != nullptr ? data->GetVillageProgress() : nullptr;
}

bool OwnFlag(uint32_t flag)
{
    // Missing game data counts as a clear flag.
    const CVillageProgress* progress = OwnProgress();
    return progress != nullptr && progress->GetFlags().Test(flag);
}

}  // namespace

namespace {

// Bit of album card index's state flags; 0 without the card.
int32_t AlbumCardBit(int32_t index, int32_t bit)
{
    const CGameData* data = GetGameData();
    const CVillageCard* card = data != nullptr ? data->GetVillageCardAlbum().CardAt(index) : nullptr;
    // The whole chain is the condition of the ?:, so a card that is absent or unused gives 0. For
    // bit 2 the mask is 4: state flags of 6 give 1, and flags of 3 give 0.
    return card != nullptr && card->IsUsed() && (card->GetStateFlags() & (1 << bit)) != 0 ? 1 : 0;
}

}  // namespace

// Album cards (index 0..99) carry the four facts in bits 0..3 of their state
// flags; a negative index asks the own village.
int32_t TestVillageMenuBit0(int32_t index)
{
    if (index >= 0)
        return AlbumCardBit(index, 0);
    const CVillageProgress* progress = OwnProgress();
    // Read live from the progress record, whereas a card answers from the bits stored in it.
    return progress != nullptr && progress->IsStoryCleared() ? 1 : 0;
}

int32_t TestVillageMenuBit1(int32_t index)
{
    if (index >= 0)
        return AlbumCardBit(index, 1);
    const CVillageData* village = GameDataVillage();
    // Any grade from 1 up counts; grade 0 and missing village data both give 0.
    return village != nullptr && village->GetKitchenSecondGrade() > 0 ? 1 : 0;
}

int32_t TestVillageMenuBit2(int32_t index)
{
    if (index >= 0)
        return AlbumCardBit(index, 2);
    // The card's bit 2 corresponds to progress flag 974 of the own village.
    return OwnFlag(kMenuFlag974) ? 1 : 0;
}

// The own village's race-course byte 4 + 4: course 4 open.
int32_t TestVillageMenuBit3(int32_t index)
{
    if (index >= 0)
        return AlbumCardBit(index, 3);
    const CVillageData* village = GameDataVillage();
    return village != nullptr && village->GetRaceCourseRecord().IsCourseOpen(4) != 0 ? 1 : 0;
}

// This test and the next take no index: they ask the own village alone and have no album card
// form.
int32_t TestVillageFlag975() { return OwnFlag(kMenuFlag975) ? 1 : 0; }
int32_t TestVillageFlag979() { return OwnFlag(kMenuFlag979) ? 1 : 0; }
