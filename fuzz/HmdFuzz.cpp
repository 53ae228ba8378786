#include "FuzzEnvironment.h"
#include "world/HitModelShape.h"
#include "world/HitQuery.h"
#include "resource/HmdModel.h"

#include <cstddef>
#include <cstdint>

// Loads the input as a hit model the way the hit-model cache does, reads
// every part and then sweeps a sphere through the placed model, so the tree
// walk and the face tests read everything the load let through.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzenv::Init();
    if (size > (1u << 20))
        return 0;
    uint64_t before = fuzzenv::HeapsUsed();
    {
        CHmdModel model;
        if (model.Load(data, static_cast<uint32_t>(size), "fuzz.hmd", true)) {
            for (int32_t i = 0; i < model.GetPartCount(); ++i) {
                const CHmdPart* part = model.GetPart(i);
                Vector4 sink = part->GetCentre();
                sink = part->GetMin();
                sink = part->GetMax();
                (void)sink;
                (void)part->GetPartId();
            }
            if (CHmdModelData* modelData = model.CreateModelData()) {
                CHitModelShape shape;
                shape.Set(modelData, Matrix44{}, 1);
                CHitCapsule mover;
                mover.SetSegment(Vector4{modelData->boxMin.x, modelData->boxMax.y + 1.0f, modelData->boxMin.z, 1},
                                 Vector4{modelData->boxMax.x, modelData->boxMin.y - 1.0f, modelData->boxMax.z, 1}, 0,
                                 0.5f);
                CHitResult result;
                CHitMeshQuery(mover, &result, &shape).Run();
                DeleteInHeap(modelData);
            }
        }
    }
    fuzzenv::CheckHeapsBack(before, "hmd");
    return 0;
}
