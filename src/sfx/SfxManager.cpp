/*
 * Runs the game's effects through two players and owns what they share. CreateSfxManager allocates
 * the manager and runs Setup; after that Update, Draw and every spawn go by the mode. Stop and
 * BindHandle take the player from the handle instead, so a handle still reaches its player after a
 * mode change. The manager, the sub-heap and its block are file statics, and GetSfxHeap picks the
 * effect heap from them at each call. Teardown removes users before what they use: players first,
 * then the binder, then the pool and the caches.
 */
#include "sfx/SfxManager.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapIds.h"
#include "foundation/memory/HeapManager.h"
#include "graphics/GraphicsSystem.h"
#include "resource/SfxModelSetManager.h"
#include "sfx/BufferHeap.h"
#include "sfx/SfxDrawSupport.h"
#include "sfx/SfxParamBinder.h"
#include "sfx/SfxPlayer.h"
#include "sfx/SfxPool.h"
#include "sfx/SfxResourceSets.h"

namespace {

CSfxManager* s_sfxManager = nullptr;
// Set together by CreateSfxSubHeap and cleared together by DestroySfxSubHeap, so a non-null
// s_subHeap means that the block is held too.
CBufferHeap* s_subHeap = nullptr;
void* s_subHeapBlock = nullptr;

constexpr const char* kParamBinderPath = "game:/sfx/sfx_param.bnd";
constexpr int32_t kSharedSpriteLightSet = 3;

}  // namespace

// The binder is lent, not owned: both players get the same pointer, which may be null when its
// allocation failed. Null comes back when the heap has no room for the player.
CSfxPlayer* CSfxManager::CreatePlayer(int32_t index, CSfxParamBinder* binder)
{
    CSfxPlayer* player = NewInHeap<CSfxPlayer>(kHeapGameResource);
    if (player == nullptr)
        return nullptr;
    player->SetPlayerIndex(index);
    player->OpenTable();
    player->SetBinder(binder);
    return player;
}

void CSfxManager::Setup()
{
    GetSfxSharedSprite().lightSet = kSharedSpriteLightSet;
    CSfxModelSetManager::Create();
    if (g_sfxModelSetManager != nullptr)
        g_sfxModelSetManager->AllocateBuckets();
    if (CreateSfxResourceSets())
        GetSfxResourceSets()->LoadSystemSet();
    m_binder = NewInHeap<CSfxParamBinder>(kHeapGameResource);
    // Comes before the binder's Load, which answers false while there is no parameter manager.
    CSfxParamManager::Create();
    if (m_binder != nullptr) {
        m_binder->Reset();
        m_binder->Load(kParamBinderPath);
    }
    m_playerA = CreatePlayer(0, m_binder);
    m_playerB = CreatePlayer(1, m_binder);
    m_warmUpA = true;
    m_warmUpB = true;
    m_mode = 0;
}

void CSfxManager::Teardown()
{
    // Goes over the addresses of the members so that each pointer can be nulled here. The players
    // go before the binder because they point to it and running effects read their records in the
    // files it holds.
    for (CSfxPlayer** player : {&m_playerA, &m_playerB}) {
        if (*player == nullptr)
            continue;
        (*player)->KillAll();
        (*player)->CloseTable();
        DeleteInHeap(*player);
        *player = nullptr;
    }
    if (m_binder != nullptr) {
        m_binder->ReleaseAll();
        DeleteInHeap(m_binder);
        m_binder = nullptr;
    }
    // ReleaseAll has destroyed the parameter manager already when there was a binder. This call
    // covers a Setup that made the manager but found no room for the binder.
    CSfxParamManager::Destroy();
    GetSfxPool().Destroy();
    if (GetSfxResourceSets() != nullptr) {
        GetSfxResourceSets()->ReleaseSystemSet();
        DestroySfxResourceSets();
    }
    if (g_sfxModelSetManager != nullptr) {
        g_sfxModelSetManager->FreeBuckets();
        CSfxModelSetManager::Destroy();
    }
}

void CSfxManager::Update(float dt)
{
    m_frustum.SetCamera(g_graphicsSystem.GetCurrentCamera());
    m_frustum.Setup();
    // Effect time runs at 30 frames a second: a dt of 1/60 s gives a step of 0.5 frames.
    float frames = dt * 30.0f;
    if (m_mode == 1) {
        if (m_playerB != nullptr) {
            m_playerB->Update(frames);
            if (m_warmUpB) {
                // The extra steps have the size of the normal one, so the first update moves the
                // effects by ten steps: at dt = 1/30 s they are 10 frames old instead of 1.
                for (int32_t i = 0; i < kWarmUpSteps; ++i)
                    m_playerB->Update(frames);
                m_warmUpB = false;
            }
        }
        if (m_playerA != nullptr) {
            m_playerA->UpdateOverlay(frames);
            if (m_warmUpA) {
                for (int32_t i = 0; i < kWarmUpSteps; ++i)
                    m_playerA->UpdateOverlay(frames);
            }
        }
    } else if (m_playerA != nullptr) {
        m_playerA->Update(frames);
        if (m_warmUpA) {
            for (int32_t i = 0; i < kWarmUpSteps; ++i)
                m_playerA->Update(frames);
        }
    }
    // Cleared whichever branch ran, since player A is stepped in both modes. Player B's flag is
    // cleared only in mode 1, so it stays armed through any number of mode 0 updates.
    m_warmUpA = false;
}

void CSfxManager::Draw()
{
    if (m_mode == 1) {
        if (m_playerB != nullptr)
            m_playerB->Draw();
        if (m_playerA != nullptr)
            m_playerA->DrawOverlay();
    } else if (m_playerA != nullptr) {
        m_playerA->Draw();
    }
}

void CSfxManager::SetMode(int32_t mode)
{
    if (mode == 0 || mode == 1)
        m_mode = mode;
}

void CSfxManager::ClearCurrent()
{
    CSfxPlayer* player = CurrentPlayer();
    if (player == nullptr)
        return;
    player->KillAll();
    // The warm-up goes with the player that was emptied; the other player keeps both its instances
    // and its flag.
    if (player == m_playerB)
        m_warmUpB = true;
    else
        m_warmUpA = true;
}

SfxHandle CSfxManager::SpawnAt(int32_t effectId, const Vector4* position, const Vector4* rotation)
{
    CSfxPlayer* player = CurrentPlayer();
    if (player == nullptr)
        return kSfxHandleEmpty;
    SfxSpawnRecord record;
    record.position = position;
    record.rotation = rotation;
    record.scale = 1.0f;
    record.spawnValue = -1;
    return player->Spawn(effectId, record);
}

SfxHandle CSfxManager::SpawnAtFlagged(int32_t effectId, const Vector4* position, const Vector4* rotation)
{
    return SpawnAt(effectId, position, rotation);
}

SfxHandle CSfxManager::SpawnMatrix(int32_t effectId, int32_t spawnValue, uint32_t colour, const Matrix44& matrix)
{
    CSfxPlayer* player = CurrentPlayer();
    if (player == nullptr)
        return kSfxHandleEmpty;
    // Row 3 holds the translation in this row-vector layout. The record only points at these two
    // locals, so they have to stay in scope until Spawn returns.
    Vector4 position{matrix(3, 0), matrix(3, 1), matrix(3, 2), 1.0f};
    Vector4 rotation = SfxRotationOfMatrix(matrix);
    SfxSpawnRecord record;
    record.position = &position;
    record.rotation = &rotation;
    record.scale = 1.0f;
    record.spawnValue = spawnValue;
    record.spawnColour = colour;
    return player->Spawn(effectId, record);
}

SfxHandle CSfxManager::SpawnAtMatrix(int32_t effectId, const Matrix44& matrix)
{
    return SpawnMatrix(effectId, -1, 0, matrix);
}

SfxHandle CSfxManager::SpawnAtMatrixFlagged(int32_t effectId, const Matrix44& matrix)
{
    return SpawnAtMatrix(effectId, matrix);
}

SfxHandle CSfxManager::SpawnAtMatrixLinked(int32_t effectId, int32_t spawnValue, const uint32_t* colour,
                                           const Matrix44& matrix)
{
    return SpawnMatrix(effectId, spawnValue, colour != nullptr ? *colour : 0, matrix);
}

bool CSfxManager::Stop(SfxHandle handle)
{
    CSfxPlayer* player = PlayerOf(handle);
    return player != nullptr && player->StopByHandle(handle);
}

void CSfxManager::BindHandle(CSfxHandle* object, SfxHandle handle)
{
    if (CSfxPlayer* player = PlayerOf(handle))
        player->Bind(object, handle);
}

void CSfxManager::CreateParticlePool(int32_t kind)
{
    static constexpr int32_t kBlocks[4] = {64, 32, 64, 64};
    if (kind >= 0 && kind < 4)
        GetSfxPool().Create(kBlocks[kind]);
    else
        GetSfxPool().Destroy();
}

void CSfxManager::DestroyParticlePool() { GetSfxPool().Destroy(); }

int32_t CSfxManager::GetParticleBlockCount() const { return GetSfxPool().GetBlockCount(); }

bool CreateSfxManager()
{
    if (s_sfxManager != nullptr)
        return true;
    s_sfxManager = NewInHeap<CSfxManager>(kHeapGameResource);
    if (s_sfxManager == nullptr)
        return false;
    // Setup reports nothing: a part that found no room stays null, and the methods check for that
    // before they use it. True therefore means that the manager exists, not that every part does.
    s_sfxManager->Setup();
    return true;
}

void DestroySfxManager()
{
    CSfxManager* manager = s_sfxManager;
    if (manager == nullptr)
        return;
    manager->Teardown();
    DeleteInHeap(manager);
    // Cleared last, so GetSfxManager still answers the manager while Teardown runs.
    s_sfxManager = nullptr;
}

CSfxManager* GetSfxManager() { return s_sfxManager; }

CHeap* GetSfxHeap()
{
    // The game-resource heap is looked up each time rather than kept: a
    // kept pointer would outlive a rebuilt heap table.
    return s_subHeap != nullptr ? static_cast<CHeap*>(s_subHeap) : ::GetHeap(kHeapGameResource);
}

void CreateSfxSubHeap()
{
    CHeap* resourceHeap = ::GetHeap(kHeapGameResource);
    // GetSfxHeap differs from the resource heap only while a sub-heap is in place, so this
    // comparison also turns away a second call.
    if (resourceHeap == nullptr || GetSfxHeap() != resourceHeap)
        return;
    void* block = AllocFromHeap(kSfxSubHeapSize, resourceHeap);
    CBufferHeap* heap = block != nullptr ? NewInHeap<CBufferHeap>(resourceHeap) : nullptr;
    // The statics are written only after the block, the heap object and Init have all succeeded.
    // On a failure both pieces go back and GetSfxHeap keeps answering the resource heap.
    if (heap == nullptr || !heap->Init(block, kSfxSubHeapSize, 16)) {
        DeleteInHeap(heap);
        resourceHeap->Free(block);
        return;
    }
    s_subHeap = heap;
    s_subHeapBlock = block;
}

void DestroySfxSubHeap()
{
    if (s_subHeap == nullptr)
        return;
    // Effects spawned in the sub-heap cannot outlive it.
    if (s_sfxManager != nullptr) {
        // Both players are emptied whatever the mode, as either may hold instances from the
        // sub-heap.
        for (int32_t i = 0; i < 2; ++i) {
            if (CSfxPlayer* player = s_sfxManager->GetPlayer(i))
                player->KillAll();
        }
    }
    // When the heap refuses, the statics stay set and later effects still come from it. Otherwise
    // the heap object goes first and the block it managed after it.
    if (!s_subHeap->Destroy())
        return;
    DeleteInHeap(s_subHeap);
    FreeToOwnerHeap(s_subHeapBlock);
    s_subHeap = nullptr;
    s_subHeapBlock = nullptr;
}

void CopySfxColor(uint32_t* destination, const uint32_t* source)
{
    if (destination != nullptr && source != nullptr)
        *destination = *source;
}
