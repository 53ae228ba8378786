// Sets up one FLVER image as a model load does, then makes every lookup the
// model wrappers make (bones and dummies through a game model) and draws it
// into a list.
#include "EngineHeaps.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/util/LittleEndian.h"
#include "graphics/FlverFormat.h"
#include "graphics/FlverModel.h"
#include "graphics/GameModel.h"
#include "graphics/GeStateCache.h"
#include "graphics/MaterialManager.h"
#include "graphics/ModelDrawData.h"
#include "platform/display/GeList.h"
#include "platform/display/GeMemory.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// The heaps come first because the material manager is made in the game-resource heap.
bool BuildHeaps()
{
    if (!BuildEngineHeaps())
        return false;
    CMaterialParamNameMap names;
    CreateMaterialManager(kHeapGameResource)->RegisterBuiltinKinds(names);
    plat::GuInit();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built on the first input only. A failure is remembered too, so every later input then
    // returns at once.
    static bool ready = BuildHeaps();
    if (!ready || size > (4u << 20))
        return 0;
    // An empty input asks for 1 byte, so it still gets an image to hand to Setup, with a size of
    // 0.
    uint8_t* image = static_cast<uint8_t*>(AllocFromHeap(uint32_t(size > 0 ? size : 1), kHeapGameResource));
    if (image == nullptr)
        return 0;
    std::memcpy(image, data, size);
    CModelDrawData model;
    if (model.Setup(image, uint32_t(size), GetHeap(kHeapGameResource))) {
        const uint8_t* dummies[4];
        model.FindDummies(dummies, 4, 0, 0, 0);
        Vector4 low, high;
        for (int32_t i = 0; i < model.GetBoneCount(); ++i)
            model.GetBoneBox(i, Matrix44{}, &low, &high);
        for (int32_t i = 0; i < model.GetTextureNameCount(); ++i)
            (void)std::strlen(model.GetTextureName(i));
        {
            // Declared before the game model, so it is destroyed after it; both are gone before
            // the draw data they share is released.
            CFlverModel shared(GetHeap(kHeapGameResource));
            CGameModel game;
            if (shared.ShareDrawData(&model, "fuzz") != 0 &&
                game.SetupFromModel(&shared, GetHeap(kHeapGameResource)) != 0) {
                Matrix44 matrices[4];
                Vector4 position;
                // Every dummy's own reference id, as the owners ask for them.
                for (int32_t i = 0; i < model.GetDummyCount() && i < 64; ++i) {
                    // Dummy records lie back to back after the header, so record i starts at
                    // kHeaderSize + kDummySize * i.
                    const uint8_t* record = model.GetImage() + flver::kHeaderSize + flver::kDummySize * uint32_t(i);
                    // The id is signed: stored bytes FF FF give -1, not 65535.
                    auto reference = int16_t(LoadLe16(record + flver::kDummyReference));
                    game.GetDummyWorldMatrix(reference, &matrices[0]);
                    game.GetDummyWorldMatrices(matrices, 4, reference);
                    game.GetDummyWorldPosition(reference, &position);
                }
                // Asks one index past each end as well: with 3 bones, i takes -1, 0, 1, 2 and 3.
                for (int32_t i = -1; i <= game.GetBoneCount(); ++i) {
                    game.GetBoneWorldMatrix(i, &matrices[0]);
                    game.FindBoneByName(game.GetBoneName(i));
                }
                game.GetBounds(&low, &high);
                game.Update(0);
            }
        }
        // Recorded only: the list is never run.
        constexpr uint32_t kListBytes = 1u << 20;
        // Allocated once and recorded over by each input, so the arena does not shrink from run to
        // run.
        static void* list = plat::GeMainArenaAlloc(kListBytes, 64);
        plat::GuStart(plat::kGeContextCall, list, kListBytes);
        // Drops state remembered from the previous input's list, so that what is recorded depends
        // on this input alone.
        ResetGeState();
        model.DrawWith(nullptr, nullptr, nullptr);
        plat::GuFinish();
    }
    // Runs after a refused Setup too. The model points into the image, so it has to let go before
    // the image is freed.
    model.Release();
    FreeToOwnerHeap(image);
    return 0;
}
